#include "storage/preservation/printer_data_store.h"

#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "description/text/string_convert.h"
#include "storage/preservation/admin_handle.h"
#include "storage/preservation/package.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

const std::u16string kSection = u"DriverSettings";
const std::u16string kPackage = u"PackageData_DriverSettings_Ex";
const std::u16string kOldPackage = u"PackageData_DriverSettings";
const std::u16string kKeywords = u"DriverSettingsFeatureKeywordCache_Ex";
const std::u16string kOldKeywords = u"DriverSettingsFeatureKeywordCache";
const std::u16string kCache = u"FeatureDataCache_PrinterData_Ex";
const std::u16string kOldCache = u"FeatureDataCache_PrinterData";

}  // namespace

bool CPreservation_PrinterData_PS::LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer,
                                              const char* storageClass, const char* featureType,
                                              const char* featureProperty, bool writeCache) {
  SetPrinter(printer);
  if (description && !IsFeatureCacheIdMatch(printer, description->GetKey())) {
    if (IsFeatureCacheConsistent(printer)) MigrateStoredData(description, printer);
    WithAdminHandle(printer, [&](HANDLE admin) {
      DeleteStoredData(admin, storageClass, featureType, featureProperty);
    });
  }
  return CPreservation::LoadLayout(description, printer, storageClass, featureType, featureProperty, writeCache);
}

bool CPreservation_PrinterData_PS::MigrateStoredData(CDeviceDescription_PlugIn* description, HANDLE printer) {
  std::vector<std::u16string> keywords;
  bool current = GetPrinterDataMultiSz(printer, u"", kKeywords, &keywords);
  if (!current && !GetPrinterDataMultiSz(printer, u"", kOldKeywords, &keywords)) return false;
  std::vector<BYTE> cache;
  if (!GetPrinterDataBinary(printer, u"", current ? kCache : kOldCache, &cache) || cache.empty()) return false;
  if (!LoadPackageLayout(description, keywords, cache.data(), static_cast<DWORD>(cache.size()))) return false;
  DWORD size = GetPackageSize();
  std::vector<BYTE> block(size);
  if (size == 0 || !ReadPrinterDataBinary(kSection, current ? kPackage : kOldPackage, &size, block.data()))
    return false;
  CollectPackageTexts(
      *this, block.data(),
      [&](const std::u16string& keyword, std::u16string* text) {
        return GetPrinterDataString(printer, kSection, keyword, text) && !text->empty();
      },
      &pending_);
  return true;
}

bool CPreservation_PrinterData_PS::DeleteStoredData(HANDLE printer, const char*, const char*, const char*) {
  DeletePrinterDataValue(printer, kSection, kOldPackage);
  DeletePrinterDataValue(printer, u"", kOldCache);
  DeletePrinterDataValue(printer, u"", kOldKeywords);
  return true;
}

void CPreservation_PrinterData_PS::OnLayoutBuilt(HANDLE printer, const FeatureLayoutEntry* entries, DWORD count) {
  // The keywords are stored plain: encrypting a list of known words would
  // hand out known plaintext of the string key.
  std::vector<std::u16string> keywords;
  for (DWORD i = 0; i < count; ++i) {
    const DxdNodeRef node{0, entries[i].node};
    const char* keyword = GetDescription()->GetNodeValue(&node);
    keywords.push_back(Utf8ToWString(keyword ? keyword : ""));
  }
  SetPrinterDataMultiSz(printer, u"", kKeywords, keywords);
}

bool CPreservation_PrinterData_PS::LoadPackage() {
  if (GetAccessCode() != kAccessPrinterData || !Area()) return false;
  DWORD size = AreaSize();
  if (!ReadPrinterDataBinary(kSection, kPackage, &size, Area())) return false;
  packageLoaded_ = true;
  MarkPackageLoaded(*this);
  return true;
}

bool CPreservation_PrinterData_PS::WritePackage() {
  PackageImage image;
  if (!MakePackageImage(*this, &image)) return false;
  bool ok = true;
  for (const auto& [keyword, text] : image.secrets)
    ok = SetPrinterDataString(GetPrinter(), kSection, keyword, text) && ok;
  return WritePrinterDataBinary(kSection, kPackage, image.bytes.data(), static_cast<DWORD>(image.bytes.size())) && ok;
}

HRESULT CPreservation_PrinterData_PS::SetValue(BYTE* area, const char* keyword, const char* text) {
  if (!packageLoaded_ && keyword && FindFeature(keyword, nullptr)) LoadPackage();
  return CPreservation::SetValue(area, keyword, text);
}

HRESULT CPreservation_PrinterData_PS::GetValue(BYTE* area, const char* keyword, const char** out) {
  if (!packageLoaded_ && keyword && FindFeature(keyword, nullptr)) LoadPackage();
  return CPreservation::GetValue(area, keyword, out);
}

bool CPreservation_PrinterData_PS::SaveAll(HANDLE printer, DWORD code) {
  const bool values = CPreservation::SaveAll(printer, code);
  if (code != kAccessPrinterData) return values;
  // An empty layout has no package to write.
  const bool package = AreaSize() == 0 || WritePackage();
  // The mirror shows what was saved: it takes the store's values of its
  // settings (else it would write its own stale ones, and they would
  // override the saved values at the next load).
  for (const auto& [keyword, feature] : Features()) {
    const std::u16string name = Utf8ToWString(keyword);
    const char* text = nullptr;
    if (CDevicePortal::IsPortalSetting(name) && CPreservation::GetValue(nullptr, keyword.c_str(), &text) == S_OK && text)
      portal_.SetValue(name, Utf8ToWString(text));
  }
  return values && package && portal_.SaveToPrinterData(printer);
}

void CPreservation_PrinterData_PS::Load(HANDLE printer, DWORD code, DWORD kind) {
  if (code == kAccessPrinterData) portal_.LoadFromPrinterData(printer);
  CPreservation::Load(printer, code, kind);
}

bool CPreservation_PrinterData_PS::FlushPending() {
  if (pending_.empty()) return true;
  LoadValuesFromMap(&pending_);
  const bool written = WritePackage();
  pending_.clear();
  return written;
}

void CPreservation_PrinterData_PS::ResetStates() {
  CPreservation::ResetStates();
  packageLoaded_ = false;
}

bool CPreservation_PrinterData_PS::WriteValue(DWORD, const std::string&, const std::string&) { return true; }

bool CPreservation_PrinterData_PS::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  const std::u16string k = Utf8ToWString(keyword);
  std::u16string value;
  bool found = false;
  if (code == kAccessPrinterData)
    found = GetPrinterDataString(GetPrinter(), kSection, k, &value) || GetDefaultValue(k, &value);
  else if (code == kAccessDefaults)
    found = GetDefaultValue(k, &value);
  if (!found) return false;
  std::u16string portal;
  if (portal_.GetValue(k, &portal)) {
    CFeatureOnDevmode* feature = nullptr;
    // A secret reaches LoadValue protected like every stored secret, unless
    // it replaces a default (which LoadValue takes as plain text).
    if (FindFeature(keyword, &feature) && feature->IsEncrypted() && !portal.empty() &&
        GetLoadState() != CFeatureOnDevmode::kStateDefault)
      portal = Utf8ToWString(Protect(*feature, WStringToUtf8(portal)));
    value = portal;
  }
  *text = WStringToUtf8(value);
  return true;
}

}  // namespace Qvpf
