#include "storage/preservation/simple_stores.h"

#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "description/query/feature_queries.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

const std::u16string kNonDev = u"NonDev";
const std::u16string kUserInfo = u"UserInfo";

bool Out(bool ok, const std::u16string& value, std::string* text) {
  if (ok) *text = WStringToUtf8(value);
  return ok;
}

}  // namespace

bool IsRelocatedValueModel(CDeviceDescription_PlugIn* description) {
  switch (GetModelId(description)) {
    case 1968: case 1984: case 2000: case 2048: case 2064: case 2080: case 2096: case 2144:
      return true;
    default:
      return false;
  }
}

// Devmode store.

bool CPreservation_Devmode::WriteValue(DWORD code, const std::string& keyword, const std::string& text) {
  // These two belong to the one document and never go into a favourite:
  // keeping them out is the save succeeding.
  if (keyword == "DocPropFileName" || keyword == "PrinterPreference") return code == kAccessFavorite;
  std::u16string subkey;
  if (code != kAccessFavorite || !FavoriteSubKey(&subkey)) return false;
  return WriteUserValue(subkey, Utf8ToWString(keyword), Utf8ToWString(text));
}

bool CPreservation_Devmode::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  if (keyword == "DocPropFileName" || keyword == "PrinterPreference") return false;
  std::u16string subkey, value;
  if (code != kAccessFavorite || !FavoriteSubKey(&subkey)) return false;
  return Out(ReadUserValueOrDefault(subkey, Utf8ToWString(keyword), &value), value, text);
}

// Non-devmode store.

bool CPreservation_NonDev::LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer,
                                      const char* storageClass, const char* featureType,
                                      const char* featureProperty, bool writeCache) {
  if (description && !IsFeatureCacheIdMatch(printer, description->GetKey())) {
    SetPrinter(printer);
    MigrateSpecialPagesSummary();
    PrinterInfoHolder info{nullptr, printer, 4};
    if (LoadPrinterInfo(info)) {
      const auto* p4 = reinterpret_cast<const PRINTER_INFO_4W*>(info.buffer.get());
      std::u16string name = p4->pPrinterName ? p4->pPrinterName : u"";
      PRINTER_DEFAULTSW defaults{nullptr, nullptr, PRINTER_ALL_ACCESS};
      HANDLE admin = nullptr;
      if (OpenPrinterW(name.data(), &admin, &defaults)) {
        DeletePrinterDataValue(admin, kNonDev, u"SpecialPagesSummary");
        ClosePrinter(admin);
      }
      FreePrinterInfo(info);
    }
  }
  return CPreservation::LoadLayout(description, printer, storageClass, featureType, featureProperty, writeCache);
}

void CPreservation_NonDev::MigrateSpecialPagesSummary() {
  DWORD size = 0;
  GetPrinterDataBinaryBuf(GetPrinter(), kNonDev, u"SpecialPagesSummary_Ex", &size, nullptr);
  if (size != 0) return;
  std::u16string old;
  if (GetPrinterDataString(GetPrinter(), kNonDev, u"SpecialPagesSummary", &old))
    WritePrinterDataValue(kNonDev, u"SpecialPagesSummary", old);
}

void CPreservation_NonDev::Load(HANDLE printer, DWORD code, DWORD kind) {
  preferences_.clear();
  // Kind 6 rereads the document-properties file as the base rereads for
  // kind 8: every value and the load state start again.
  CPreservation::Load(printer, code, kind == 6 ? 8 : kind);
}

void CPreservation_NonDev::LoadUserPreferences() {
  std::u16string key;
  if (!GetPrinterUserKeyPath(GetPrinter(), &key)) return;
  CCurrentUserRegAccess(key + u"\\" + kNonDev).EnumValues(&preferences_);
}

bool CPreservation_NonDev::ReadUserValue(const std::u16string& section, const std::u16string& keyword,
                                         std::u16string* out) {
  std::u16string preference;
  if (GetNamedValue(u"PrinterPreference", &preference) && preference == u"True") {
    if (preferences_.empty()) LoadUserPreferences();
    auto it = preferences_.find(keyword);
    if (it != preferences_.end()) {
      *out = it->second;
      return true;
    }
  }
  return ReadPrinterDataValue(section, keyword, out);
}

bool CPreservation_NonDev::ReadPrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                                std::u16string* out) {
  if (keyword == u"SpecialPagesSummary") {
    std::vector<BYTE> bytes;
    if (GetPrinterDataBinary(GetPrinter(), section, u"SpecialPagesSummary_Ex", &bytes) && !bytes.empty()) {
      *out = Utf8ToWString(BytesToHex(bytes.data(), bytes.size()));
      return true;
    }
  }
  return CPreservation::ReadPrinterDataValue(section, keyword, out);
}

bool CPreservation_NonDev::WritePrinterDataValue(const std::u16string& section, const std::u16string& keyword,
                                                 const std::u16string& text) {
  if (keyword != u"SpecialPagesSummary") return CPreservation::WritePrinterDataValue(section, keyword, text);
  const std::string hex = WStringToUtf8(text);
  DWORD count = 0;
  if (hex.empty() || HexToBytes(hex, nullptr, &count) == E_FAIL || count == 0) return false;
  std::vector<BYTE> bytes(count);
  if (HexToBytes(hex, bytes.data(), &count) != S_OK) return false;
  return SetPrinterDataBinary(GetPrinter(), section, u"SpecialPagesSummary_Ex", bytes.data(), count);
}

bool CPreservation_NonDev::WriteValue(DWORD code, const std::string& keyword, const std::string& text) {
  const std::u16string k = Utf8ToWString(keyword), t = Utf8ToWString(text);
  std::u16string subkey;
  switch (code) {
    case kAccessPrinterData: return WritePrinterDataValue(kNonDev, k, t);
    case kAccessUser: return WriteUserValue(kNonDev, k, t);
    case kAccessFavorite: return FavoriteSubKey(&subkey) && WriteUserValue(subkey, k, t);
    case kAccessDocPropFile: return WriteDocPropFileValue(kNonDev, k, t);
    default: return false;
  }
}

bool CPreservation_NonDev::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  const std::u16string k = Utf8ToWString(keyword);
  std::u16string value, subkey;
  switch (code) {
    case kAccessPrinterData: return Out(ReadPrinterDataValue(kNonDev, k, &value), value, text);
    case kAccessUser: return Out(ReadUserValue(kNonDev, k, &value), value, text);
    case kAccessFavorite:
      return FavoriteSubKey(&subkey) && Out(ReadUserValueOrDefault(subkey, k, &value), value, text);
    case kAccessDocPropFile: return Out(ReadDocPropFileValue(kNonDev, k, &value), value, text);
    case kAccessDefaults: return Out(GetDefaultValue(k, &value), value, text);
    default: return false;
  }
}

// Temporary store.

bool CPreservation_Temp::WriteValue(DWORD, const std::string&, const std::string&) { return false; }

bool CPreservation_Temp::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  std::u16string value;
  return code == kAccessNone && Out(GetDefaultValue(Utf8ToWString(keyword), &value), value, text);
}

// The user's document properties.

bool CPreservation_UserInfo_DocProp::WriteValue(DWORD code, const std::string& keyword, const std::string& text) {
  const std::u16string k = Utf8ToWString(keyword), t = Utf8ToWString(text);
  if (code == kAccessPrinterData) return WritePrinterDataValue(kUserInfo, k, t);
  if (code == kAccessUser) return WriteUserValue(kUserInfo, k, t);
  return false;
}

bool CPreservation_UserInfo_DocProp::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  const std::u16string k = Utf8ToWString(keyword);
  std::u16string value;
  if (code == kAccessDefaults) return Out(GetDefaultValue(k, &value), value, text);
  if (code != kAccessPrinterData && code != kAccessUser) return false;
  if (keyword == "MailNotify" && IsRelocatedValueModel(GetDescription())) {
    // Older drivers of these models kept it under "NonDev".
    const bool found = (code == kAccessUser && (ReadPrinterUserString(GetPrinter(), kUserInfo, k, &value) ||
                                                 ReadPrinterUserString(GetPrinter(), kNonDev, k, &value))) ||
                       GetPrinterDataString(GetPrinter(), kUserInfo, k, &value) ||
                       GetPrinterDataString(GetPrinter(), kNonDev, k, &value) || GetDefaultValue(k, &value);
    return Out(found, value, text);
  }
  if (code == kAccessPrinterData) return Out(ReadPrinterDataValue(kUserInfo, k, &value), value, text);
  return Out(ReadUserValue(kUserInfo, k, &value), value, text);
}

// The user's printer properties and print-time values.

bool CPreservation_UserInfo_UserOnly::WriteValue(DWORD code, const std::string& keyword, const std::string& text) {
  const std::u16string k = Utf8ToWString(keyword), t = Utf8ToWString(text);
  if (code == kAccessPrinterData) return WritePrinterDataValue(kUserInfo, k, t);
  if (code == kAccessUser) return WriteUserValue(kUserInfo, k, t);
  return false;
}

bool CPreservation_UserInfo_UserOnly::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  const std::u16string k = Utf8ToWString(keyword);
  std::u16string value;
  if (code == kAccessUser) return Out(ReadUserValue(kUserInfo, k, &value), value, text);
  if (code == kAccessDefaults) return Out(GetDefaultValue(k, &value), value, text);
  return false;
}

}  // namespace Qvpf
