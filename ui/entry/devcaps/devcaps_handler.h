#pragma once
// The capability handler: one answer object per capability class, made on
// first use, and the cache they share. Other code (the property sheets, the
// settings-management escape, printer events) makes a handler for one
// Precompute: that is the interface to call after a device configuration
// change.
#include <memory>
#include <vector>

#include "devcaps/devcaps.h"

namespace Qvpf {

// The capability indexes the callers precompute, one per answer class.
inline constexpr WORD kPrecomputeSix[] = {2, 6, 5, 22, 7, 30};
inline constexpr WORD kPrecomputeEight[] = {2, 6, 5, 22, 7, 30, 13, 32};

class CDevCaps_Handler {
 public:
  CDevCaps_Handler(IDeviceModelMgr* manager, bool ps, HANDLE printer, bool stampPrinter);
  virtual ~CDevCaps_Handler();
  CDevCaps_Handler(const CDevCaps_Handler&) = delete;
  CDevCaps_Handler& operator=(const CDevCaps_Handler&) = delete;

  // Mode 0 before the settings model is prepared for the call, 1 after.
  virtual bool Answer(int mode, WORD index, void* output, DWORD coreResult, DWORD* result);
  // Recomputes the listed capabilities into the printer (1) or user (2)
  // store; with onlyIfChanged, only those whose device data changed, and the
  // change features are reset afterwards.
  virtual void Precompute(const WORD* indexes, size_t count, int storeMode, bool onlyIfChanged);

  CDevCaps* FindCaps(WORD index);
  void ResetChangeFeatures();
  static bool NeedsDeviceRefresh(HANDLE printer, IDeviceModelMgr* manager);
  CDevCapsCache* Cache() const { return cache_.get(); }

 protected:
  CDevCaps_Handler(bool ps, HANDLE printer);
  CDevCaps* CreateCaps(WORD index);

  IDeviceModelMgr* manager_ = nullptr;
  std::vector<std::unique_ptr<CDevCaps>> caps_;
  bool ps_;
  HANDLE printer_;
  std::unique_ptr<CDevCapsCache> cache_;
};

// Answers from the printer's default devmode (GetPrinter level 8) with a
// settings model of its own; without a readable default devmode, from the
// caller's.
class CDevCaps_HandlerForDevice : public CDevCaps_Handler {
 public:
  CDevCaps_HandlerForDevice(CDeviceModelMgr* manager, bool ps, HANDLE printer);
  ~CDevCaps_HandlerForDevice() override;

 private:
  std::vector<BYTE> devmode_;
  std::unique_ptr<CDeviceModelMgr> own_;
};

// The settings-management server's renewal after a save: the six
// precomputed capabilities of the printer, into its store (scope 1) or the
// user's (2).
void RenewDdmCapabilities(IDeviceModelMgr* manager, bool isPostScript, HANDLE printer, int scope);

}  // namespace Qvpf
