#pragma once
// The device-model manager of the settings-management interface: the
// shared manager that also answers settings by internal setting ID through
// its setting adapters, built at its first settings load.
#include <memory>
#include <unordered_map>
#include <vector>

#include "ddm/manager/ddm_adapter.h"
#include "ddm/manager/ddm_feature.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

class CDeviceModelMgrDdm : public CDeviceModelMgr {
 public:
  CDeviceModelMgrDdm();
  ~CDeviceModelMgrDdm() override;

  void LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) override;

  virtual HRESULT SetValueById(DEVMODEW* context, DWORD scope, WORD id, int value);
  virtual HRESULT GetValueById(DEVMODEW* context, DWORD scope, WORD id, int* value);
  virtual HRESULT SetStringById(DEVMODEW* context, DWORD scope, WORD id, const char* text, unsigned length);
  virtual HRESULT GetStringPtrById(DEVMODEW* context, DWORD scope, WORD id, LPCWSTR* text);
  virtual HRESULT GetStringById(DEVMODEW* context, DWORD scope, WORD id, char* buffer, unsigned* length);
  virtual HRESULT SetLogFontWById(WORD id, LOGFONTW font);
  virtual HRESULT SetLogFontAById(WORD id, LOGFONTA font);
  virtual HRESULT GetLogFontWById(WORD id, LOGFONTW* font);
  virtual HRESULT GetLogFontAById(WORD id, LOGFONTA* font);
  // Every adapter's IDs in registration order (an ID two adapters list
  // comes twice).
  virtual void GetSupportedIds(DdmIdList* ids);
  virtual unsigned GetDataTypeById(WORD id, int* type);
  virtual bool GetValueListById(WORD id, DdmValueList* values);
  virtual void BuildDdmAdapters();

  CDdmFeature* FeatureList() const { return features_.get(); }
  // The adapter serving the ID, or null.
  CDdmAdapter* FindAdapter(WORD id) const;
  const std::vector<std::unique_ptr<CDdmAdapter>>& Adapters() const { return adapters_; }
  // Appends the adapter and indexes its non-zero IDs; an ID already
  // indexed keeps its first adapter.
  void Register(std::unique_ptr<CDdmAdapter> adapter);

 private:
  std::unique_ptr<CDdmFeature> features_;
  std::vector<std::unique_ptr<CDdmAdapter>> adapters_;
  std::unordered_map<WORD, CDdmAdapter*> index_;
  bool built_ = false;
};

// Registers the adapters of the model on the manager (once per manager).
void RegisterDdmAdapters(CDeviceModelMgrDdm* manager);

}  // namespace Qvpf
