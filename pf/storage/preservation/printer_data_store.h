#pragma once
// The store of "PRINTERDATA": printer-wide values kept once per printer in
// its driver data as one masked package beside the keyword list of the
// layout it was written under; values are carried over by keyword when a
// new description brings a new layout. It also mirrors the job-accounting
// settings for programs outside the driver (CDevicePortal).
#include "storage/preservation/device_portal.h"
#include "storage/preservation/preservation.h"

namespace Qvpf {

class CPreservation_PrinterData_PS : public CPreservation {
 public:
  bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                  const char* featureType, const char* featureProperty, bool writeCache) override;
  void OnLayoutBuilt(HANDLE printer, const FeatureLayoutEntry* entries, DWORD count) override;
  HRESULT SetValue(BYTE* area, const char* keyword, const char* text) override;
  HRESULT GetValue(BYTE* area, const char* keyword, const char** out) override;
  bool SaveAll(HANDLE printer, DWORD code) override;
  void Load(HANDLE printer, DWORD code, DWORD kind) override;
  bool FlushPending() override;
  void ResetStates() override;
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
  bool DeleteStoredData(HANDLE printer, const char* storageClass, const char* featureType,
                        const char* featureProperty) override;
  virtual bool MigrateStoredData(CDeviceDescription_PlugIn* description, HANDLE printer);

  CDevicePortal& Portal() { return portal_; }

 private:
  bool LoadPackage();
  bool WritePackage();

  CDevicePortal portal_;
  bool packageLoaded_ = false;
  TextMap pending_;
};

}  // namespace Qvpf
