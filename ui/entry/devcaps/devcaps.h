#pragma once
// One DeviceCapabilities answer and the protocol every answer follows:
// from the stores before the settings model is prepared (mode 0), computed
// once it is (mode 1), and recomputed into the long-time stores when the
// device's configuration changes (Refresh).
#include <string>

#include "devcaps/devcaps_cache.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

// Store modes of the long-time entries.
enum : int { kStorePrinter = 1, kStoreUser = 2 };

class CDevCaps {
 public:
  CDevCaps(IDeviceModelMgr* manager, CDevCapsCache* cache, HRESULT resultCode)
      : manager_(manager), cache_(cache), resultCode_(resultCode) {}
  virtual ~CDevCaps() = default;
  CDevCaps(const CDevCaps&) = delete;
  CDevCaps& operator=(const CDevCaps&) = delete;

  virtual bool Answer(WORD index, int mode, void* output, DWORD coreResult, DWORD* result);
  virtual bool Refresh(WORD index, int storeMode, bool onlyIfChanged);
  virtual bool IsMyIndex(WORD index) = 0;
  virtual HRESULT GetResultCode(WORD) { return resultCode_; }
  virtual bool GetPdlKind(std::string* kind);
  virtual bool Compute(WORD index, void* output, DWORD coreResult, DWORD* result) = 0;
  virtual bool ComputeAndStore(WORD, void*, DWORD, DWORD*, int) { return false; }
  virtual bool GetValueName(WORD, std::u16string*) { return false; }
  // Bytes of the answer's output array (its count times its element size).
  virtual DWORD GetDataSize(WORD index, DWORD result) { return result * GetElementSize(index); }
  // Bytes of one element of the output array; 0 for single values.
  virtual DWORD GetElementSize(WORD) { return 0; }
  virtual bool ReadShortEntry(WORD index, void* output, DWORD coreResult, DWORD* result);
  virtual bool AnswerFromLongEntry(WORD index, void* output, DWORD coreResult, DWORD* result, int mode);
  virtual bool WriteShortEntry(WORD index, void* output, DWORD result);
  virtual bool WriteLongEntry(WORD index, const void* data, DWORD result, int storeMode);
  virtual bool IsChanged(WORD index, int storeMode);
  virtual bool IsCacheOnlyMode(int mode) { return mode == 0 && cache_ != nullptr; }

 protected:
  // The current option of a feature, or the core's value of that name.
  bool CurrentValue(const char* name, std::string* value);
  bool FeatureIsOn(const char* feature);

  IDeviceModelMgr* manager_;
  CDevCapsCache* cache_;
  HRESULT resultCode_;
};

inline constexpr char16_t kLongTimeSuffix[] = u"_LONGTIME";

}  // namespace Qvpf
