#pragma once
// The five stores that add to the base only their choice of backing store
// per access code: the private devmode ("OEMDM_MUST"), printer-wide values
// outside the devmode ("OEMDM"), memory only ("TEMPORARY"), and the user's
// document and printer properties ("EXTERNAL").
#include "storage/preservation/preservation.h"

namespace Qvpf {

// Keeps its values in the devmode itself; only favourites reach a store.
class CPreservation_Devmode : public CPreservation {
 public:
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
};

class CPreservation_NonDev : public CPreservation {
 public:
  bool LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer, const char* storageClass,
                  const char* featureType, const char* featureProperty, bool writeCache) override;
  void Load(HANDLE printer, DWORD code, DWORD kind) override;
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
  // Per-user values only while the printing-preferences sheet is open.
  bool ReadUserValue(const std::u16string& section, const std::u16string& keyword, std::u16string* out) override;
  bool ReadPrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                            std::u16string* out) override;
  bool WritePrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                             const std::u16string& text) override;
  virtual void LoadUserPreferences();

 private:
  void MigrateSpecialPagesSummary();
  TextMap preferences_;
};

class CPreservation_Temp : public CPreservation {
 public:
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
};

class CPreservation_UserInfo_DocProp : public CPreservation {
 public:
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
};

class CPreservation_UserInfo_UserOnly : public CPreservation {
 public:
  bool WriteValue(DWORD code, const std::string& keyword, const std::string& text) override;
  bool ReadValue(DWORD code, const std::string& keyword, std::string* text) override;
};

// Models whose older drivers kept some values under other sections.
bool IsRelocatedValueModel(CDeviceDescription_PlugIn* description);

}  // namespace Qvpf
