#pragma once
// The store of "EXTERNAL_PRINTERDATA": the device's options or its
// communication settings, kept twice, in the printer's driver data for every
// user and in a copy under the current user's key of the printer; at load
// time the newer copy wins by the time stamp stored with each.
#include "storage/preservation/preservation.h"
#include "velwin/win_types.h"

namespace Qvpf {

class CPreservation_UserDriverSettings : public CPreservation {
 public:
  explicit CPreservation_UserDriverSettings(bool deviceOptions);

  bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                  const char* featureType, const char* featureProperty, bool writeCache) override;
  void OnLayoutBuilt(HANDLE printer, const FeatureLayoutEntry* entries, DWORD count) override;
  HRESULT SetValue(BYTE* area, const char* keyword, const char* text) override;
  HRESULT GetValue(BYTE* area, const char* keyword, const char** out) override;
  // True only when the package and its time stamps were written.
  bool SaveAll(HANDLE printer, DWORD code) override;
  void Load(HANDLE printer, DWORD code, DWORD kind) override;
  bool FlushPending() override;
  void ResetStates() override;
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
  bool DeleteStoredData(HANDLE printer, const char* storageClass, const char* featureType,
                        const char* featureProperty) override;

  // Source 0: the printer's driver data; 1: the per-user copy.
  virtual bool MigrateStoredData(CDeviceDescription_PlugIn* description, HANDLE printer, DWORD source);
  virtual bool IsUserCopyOutdated(HANDLE printer, DWORD cacheKey);
  virtual bool DeleteSourceData(HANDLE printer, DWORD source);

  const std::u16string& SubKey() const { return subkey_; }
  const std::u16string& NamePart() const { return name_; }
  bool UserCopyNewer() const { return userCopyNewer_; }
  const SYSTEMTIME& TimeStamp() const { return stamp_; }

 private:
  bool LoadPackage();
  bool WritePackage(DWORD code);
  bool WritePrinterPackage();
  bool WriteUserPackage();
  void CopyLayoutCacheToUser();
  bool SaveUpdateTime(DWORD code);
  void ReadUpdateTimes(SYSTEMTIME* printerTime, SYSTEMTIME* userTime);
  bool IsPrinterDataWritable() const;
  bool PrinterSideValue(const std::u16string& keyword, std::u16string* value);
  std::u16string MapTrayKeyword(const std::u16string& keyword);
  std::u16string PackageName() const { return u"PackageData_" + name_ + u"_Ex"; }

  std::u16string name_;
  std::u16string subkey_;
  SYSTEMTIME stamp_{};
  bool userCopyNewer_ = false;
  bool printerDataWritable_ = true;
  HANDLE savedPrinter_ = nullptr;
  bool packageLoaded_ = false;
  TextMap pendingPrinter_;
  TextMap pendingUser_;
};

}  // namespace Qvpf
