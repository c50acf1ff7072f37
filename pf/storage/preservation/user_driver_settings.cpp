#include "storage/preservation/user_driver_settings.h"

#include <cstring>

#include "description/driver/printer_data.h"
#include "description/fdcache/feature_cache_value.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "storage/preservation/admin_handle.h"
#include "storage/preservation/package.h"
#include "storage/preservation/simple_stores.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/spooler.h"
#include "velwin/win_time.h"

namespace Qvpf {
namespace {

const std::u16string kShared = u"DriverSettings";
const std::u16string kUpdateTime = u"UpdateTime";

bool IsZero(const SYSTEMTIME& t) {
  static const SYSTEMTIME zero{};
  return std::memcmp(&t, &zero, sizeof t) == 0;
}

}  // namespace

CPreservation_UserDriverSettings::CPreservation_UserDriverSettings(bool deviceOptions)
    : name_(deviceOptions ? u"DeviceOptions" : u"DeviceCommunication"),
      subkey_(kShared + u"\\" + name_) {}

bool CPreservation_UserDriverSettings::LoadLayout(CDeviceDescription_PlugIn* description, HANDLE printer,
                                                  const char* storageClass, const char* featureType,
                                                  const char* featureProperty, bool writeCache) {
  SetPrinter(printer);
  if (description && !IsFeatureCacheIdMatch(printer, description->GetKey())) {
    if (IsFeatureCacheConsistent(printer)) MigrateStoredData(description, printer, 0);
    WithAdminHandle(printer, [&](HANDLE admin) { DeleteSourceData(admin, 0); });
  }
  if (description && IsUserCopyOutdated(printer, description->GetKey())) {
    MigrateStoredData(description, printer, 1);
    DeleteSourceData(printer, 1);
  }
  return CPreservation::LoadLayout(description, printer, storageClass, featureType, featureProperty, writeCache);
}

bool CPreservation_UserDriverSettings::IsUserCopyOutdated(HANDLE printer, DWORD cacheKey) {
  std::vector<BYTE> id;
  if (!ReadPrinterUserBlob(printer, subkey_, std::u16string(kFeatureCacheIdName), &id)) return false;
  // A stamp too short to hold a key cannot name this description.
  if (id.size() < 4) return true;
  const DWORD key = DWORD{id[0]} | DWORD{id[1]} << 8 | DWORD{id[2]} << 16 | DWORD{id[3]} << 24;
  return key != cacheKey;
}

bool CPreservation_UserDriverSettings::MigrateStoredData(CDeviceDescription_PlugIn* description, HANDLE printer,
                                                         DWORD source) {
  auto readList = [&](const std::u16string& name, std::vector<std::u16string>* list) {
    return source == 0 ? GetPrinterDataMultiSz(printer, u"", name, list)
                       : ReadPrinterUserMultiSz(printer, subkey_, name, list);
  };
  auto readBlock = [&](const std::u16string& name, std::vector<BYTE>* block) {
    return source == 0 ? GetPrinterDataBinary(printer, u"", name, block)
                       : ReadPrinterUserBlob(printer, subkey_, name, block);
  };
  std::vector<std::u16string> keywords;
  const bool current = readList(name_ + u"FeatureKeywordCache_Ex", &keywords);
  if (!current && !readList(name_ + u"FeatureKeywordCache", &keywords)) return false;
  std::vector<BYTE> cache;
  const std::u16string cacheName = u"FeatureDataCache_User" + name_ + (current ? u"_Ex" : u"");
  if (!readBlock(cacheName, &cache) || cache.empty()) return false;
  if (!LoadPackageLayout(description, keywords, cache.data(), static_cast<DWORD>(cache.size()))) return false;
  const std::u16string packageName = u"PackageData_" + name_ + (current ? u"_Ex" : u"");
  DWORD size = GetPackageSize();
  std::vector<BYTE> block(size);
  bool read = false;
  if (size != 0) {
    if (source == 0) {
      SetPrinter(printer);
      read = ReadPrinterDataBinary(subkey_, packageName, &size, block.data());
    } else {
      std::vector<BYTE> stored;
      read = ReadPrinterUserBlob(printer, subkey_, packageName, &stored) && stored.size() == size;
      if (read) {
        MaskBytes(stored.data(), size);
        block = std::move(stored);
      }
    }
  }
  if (!read) return false;
  CollectPackageTexts(
      *this, block.data(),
      [&](const std::u16string& keyword, std::u16string* text) {
        const bool found = source == 0 ? GetPrinterDataString(printer, subkey_, keyword, text)
                                       : ReadPrinterUserString(printer, subkey_, keyword, text);
        return found && !text->empty();
      },
      source == 0 ? &pendingPrinter_ : &pendingUser_);
  return true;
}

bool CPreservation_UserDriverSettings::DeleteStoredData(HANDLE printer, const char*, const char*, const char*) {
  return DeleteSourceData(printer, 0);
}

bool CPreservation_UserDriverSettings::DeleteSourceData(HANDLE printer, DWORD source) {
  const std::u16string oldCache = u"FeatureDataCache_User" + name_;
  const std::u16string oldList = name_ + u"FeatureKeywordCache";
  const std::u16string oldPackage = u"PackageData_" + name_;
  if (source == 0) {
    DeletePrinterDataValue(printer, subkey_, oldPackage);
    DeletePrinterDataValue(printer, u"", oldCache);
    DeletePrinterDataValue(printer, u"", oldList);
    return true;
  }
  if (source == 1) {
    DeletePrinterUserValue(printer, subkey_, oldPackage);
    DeletePrinterUserValue(printer, subkey_, oldList);
    DeletePrinterUserValue(printer, subkey_, oldCache);
    DeletePrinterUserValue(printer, subkey_, std::u16string(kFeatureCacheIdName));
    return true;
  }
  return false;
}

void CPreservation_UserDriverSettings::OnLayoutBuilt(HANDLE printer, const FeatureLayoutEntry* entries,
                                                     DWORD count) {
  // Plain keywords: see the printer data store.
  std::vector<std::u16string> keywords;
  for (DWORD i = 0; i < count; ++i) {
    const DxdNodeRef node{0, entries[i].node};
    const char* keyword = GetDescription()->GetNodeValue(&node);
    keywords.push_back(Utf8ToWString(keyword ? keyword : ""));
  }
  SetPrinterDataMultiSz(printer, u"", name_ + u"FeatureKeywordCache_Ex", keywords);
}

void CPreservation_UserDriverSettings::ReadUpdateTimes(SYSTEMTIME* printerTime, SYSTEMTIME* userTime) {
  *printerTime = {};
  *userTime = {};
  DWORD size = sizeof(SYSTEMTIME);
  if (!GetPrinterDataBinaryBuf(GetPrinter(), subkey_, kUpdateTime, &size, reinterpret_cast<BYTE*>(printerTime)) ||
      size != sizeof(SYSTEMTIME))
    *printerTime = {};
  std::u16string key;
  if (GetPrinterUserKeyPath(GetPrinter(), &key)) {
    DWORD count = sizeof(SYSTEMTIME);
    if (!CCurrentUserRegAccess(key + u"\\" + subkey_).GetBinary(kUpdateTime, reinterpret_cast<BYTE*>(userTime),
                                                                 &count) ||
        count != sizeof(SYSTEMTIME))
      *userTime = {};
  }
}

void CPreservation_UserDriverSettings::Load(HANDLE printer, DWORD code, DWORD kind) {
  CPreservation::Load(printer, code, kind);
  SYSTEMTIME printerTime, userTime;
  ReadUpdateTimes(&printerTime, &userTime);
  if (IsZero(userTime)) {
    stamp_ = printerTime;
    userCopyNewer_ = false;
  } else if (IsZero(printerTime)) {
    stamp_ = userTime;
    userCopyNewer_ = true;
  } else {
    FILETIME p{}, u{};
    const bool converted = SystemTimeToFileTime(&printerTime, &p) && SystemTimeToFileTime(&userTime, &u);
    userCopyNewer_ = converted && CompareFileTime(&u, &p) > 0;
    stamp_ = userCopyNewer_ ? userTime : printerTime;
  }
}

bool CPreservation_UserDriverSettings::LoadPackage() {
  if (!Area()) return false;
  auto fromPrinter = [&] {
    DWORD size = AreaSize();
    return ReadPrinterDataBinary(subkey_, PackageName(), &size, Area());
  };
  auto fromUser = [&] {
    std::vector<BYTE> stored;
    if (!ReadPrinterUserBlob(GetPrinter(), subkey_, PackageName(), &stored) || stored.size() != AreaSize() ||
        stored.empty())
      return false;
    MaskBytes(stored.data(), AreaSize());
    std::memcpy(Area(), stored.data(), AreaSize());
    return true;
  };
  bool read = false;
  if (GetAccessCode() == kAccessPrinterData) read = fromPrinter();
  else if (GetAccessCode() == kAccessDeviceSettings) read = (userCopyNewer_ && fromUser()) || fromPrinter();
  if (!read) return false;
  packageLoaded_ = true;
  MarkPackageLoaded(*this);
  return true;
}

HRESULT CPreservation_UserDriverSettings::SetValue(BYTE* area, const char* keyword, const char* text) {
  if (!packageLoaded_ && keyword && FindFeature(keyword, nullptr)) LoadPackage();
  const HRESULT hr = CPreservation::SetValue(area, keyword, text);
  if (hr == S_OK) GetSystemTime(&stamp_);
  return hr;
}

HRESULT CPreservation_UserDriverSettings::GetValue(BYTE* area, const char* keyword, const char** out) {
  if (!packageLoaded_ && keyword && FindFeature(keyword, nullptr)) LoadPackage();
  return CPreservation::GetValue(area, keyword, out);
}

bool CPreservation_UserDriverSettings::IsPrinterDataWritable() const {
  const DWORD kind = GetKind();
  return printerDataWritable_ && (kind == 0 || kind == 7 || kind == 8 || kind == 9);
}

bool CPreservation_UserDriverSettings::WritePrinterPackage() {
  PackageImage image;
  if (!MakePackageImage(*this, &image)) return false;
  bool ok = true;
  for (const auto& [keyword, text] : image.secrets)
    ok = SetPrinterDataString(GetPrinter(), subkey_, keyword, text) && ok;
  return WritePrinterDataBinary(subkey_, PackageName(), image.bytes.data(), static_cast<DWORD>(image.bytes.size())) &&
         ok;
}

bool CPreservation_UserDriverSettings::WriteUserPackage() {
  if (AreaSize() == 0) return true;  // nothing to keep
  PackageImage image;
  if (!MakePackageImage(*this, &image)) return false;
  bool ok = true;
  for (const auto& [keyword, text] : image.secrets)
    ok = WritePrinterUserString(GetPrinter(), subkey_, keyword, text) && ok;
  MaskBytes(image.bytes.data(), static_cast<DWORD>(image.bytes.size()));
  ok = WritePrinterUserBlob(GetPrinter(), subkey_, PackageName(), image.bytes.data(),
                            static_cast<DWORD>(image.bytes.size())) &&
       ok;
  if (!ok) return false;
  std::vector<BYTE> id;
  const DWORD key = GetDescription() ? GetDescription()->GetKey() : 0;
  const bool same = ReadPrinterUserBlob(GetPrinter(), subkey_, std::u16string(kFeatureCacheIdName), &id) &&
                    id.size() >= 4 &&
                    (DWORD{id[0]} | DWORD{id[1]} << 8 | DWORD{id[2]} << 16 | DWORD{id[3]} << 24) == key;
  if (!same) CopyLayoutCacheToUser();
  return true;
}

void CPreservation_UserDriverSettings::CopyLayoutCacheToUser() {
  std::vector<BYTE> bytes;
  if (GetPrinterDataBinary(GetPrinter(), u"", kFeatureCacheIdName, &bytes))
    WritePrinterUserBinary(GetPrinter(), subkey_, std::u16string(kFeatureCacheIdName), bytes);
  std::vector<std::u16string> list;
  const std::u16string listName = name_ + u"FeatureKeywordCache_Ex";
  if (GetPrinterDataMultiSz(GetPrinter(), u"", listName, &list))
    WritePrinterUserMultiSz(GetPrinter(), subkey_, listName, list);
  const std::u16string cacheName = u"FeatureDataCache_User" + name_ + u"_Ex";
  if (GetPrinterDataBinary(GetPrinter(), u"", cacheName, &bytes))
    WritePrinterUserBinary(GetPrinter(), subkey_, cacheName, bytes);
}

bool CPreservation_UserDriverSettings::WritePackage(DWORD code) {
  switch (code) {
    case kAccessPrinterData:
      return AreaSize() == 0 || WritePrinterPackage();
    case kAccessUser:
      return WriteUserPackage();
    case kAccessDeviceSettings:
      if (IsPrinterDataWritable() && AreaSize() != 0 && !WritePrinterPackage()) printerDataWritable_ = false;
      return WriteUserPackage();
    default:
      return false;
  }
}

bool CPreservation_UserDriverSettings::SaveUpdateTime(DWORD code) {
  bool ok = true;
  const auto* bytes = reinterpret_cast<const BYTE*>(&stamp_);
  if (IsPrinterDataWritable())
    ok = SetPrinterDataBinary(GetPrinter(), subkey_, kUpdateTime, bytes, sizeof stamp_);
  if (code != kAccessPrinterData)
    ok = WritePrinterUserBlob(GetPrinter(), subkey_, kUpdateTime, bytes, sizeof stamp_) && ok;
  return ok;
}

bool CPreservation_UserDriverSettings::SaveAll(HANDLE printer, DWORD code) {
  if (printer != savedPrinter_) {
    savedPrinter_ = printer;
    printerDataWritable_ = true;
  }
  if (code == kAccessNone) return CPreservation::SaveAll(printer, code);
  CPreservation::SaveAll(printer, code);  // single values are not written here
  const bool package = WritePackage(code);
  if (Features().empty() || (code != kAccessPrinterData && code != kAccessDeviceSettings)) return package;
  // The stamp only follows a package that was written.
  return package && SaveUpdateTime(code);
}

bool CPreservation_UserDriverSettings::FlushPending() {
  bool ok = true;
  if (!pendingPrinter_.empty()) {
    LoadValuesFromMap(&pendingPrinter_);
    ok = WritePackage(kAccessPrinterData) && ok;
    pendingPrinter_.clear();
  }
  if (!pendingUser_.empty()) {
    LoadValuesFromMap(&pendingUser_);
    ok = WritePackage(kAccessUser) && ok;
    pendingUser_.clear();
  }
  return ok;
}

void CPreservation_UserDriverSettings::ResetStates() {
  CPreservation::ResetStates();
  packageLoaded_ = false;
}

bool CPreservation_UserDriverSettings::WriteValue(DWORD, const std::string&, const std::string&) { return true; }

bool CPreservation_UserDriverSettings::PrinterSideValue(const std::u16string& keyword, std::u16string* value) {
  static const char16_t* const kTrayPrefixes[] = {u"PaperColor_Tray", u"PaperDirection_Tray", u"PaperLength_Tray",
                                                  u"PaperSize_Tray",  u"PaperType_Tray",      u"PaperWidth_Tray"};
  std::u16string sharedName = keyword;
  if (IsRelocatedValueModel(GetDescription()))
    for (const char16_t* prefix : kTrayPrefixes)
      if (keyword.rfind(prefix, 0) == 0) sharedName = MapTrayKeyword(keyword);
  std::u16string own, shared;
  GetPrinterDataString(GetPrinter(), subkey_, keyword, &own);
  GetPrinterDataString(GetPrinter(), kShared, sharedName, &shared);
  if (!own.empty()) *value = own;
  else if (!shared.empty()) *value = shared;
  else return GetDefaultValue(keyword, value);
  return true;
}

std::u16string CPreservation_UserDriverSettings::MapTrayKeyword(const std::u16string& keyword) {
  const size_t digit = keyword.find_first_of(u"0123456789");
  if (digit == std::u16string::npos) return keyword;
  unsigned long n = 0;
  for (size_t i = digit; i < keyword.size() && keyword[i] >= u'0' && keyword[i] <= u'9' && n < 100000; ++i)
    n = n * 10 + (keyword[i] - u'0');
  std::string composition;
  const bool known = ReadValue(kAccessDeviceSettings, "TrayComposition", &composition);
  if (known) {
    if (composition == "4TrayHC") {
      if (n == 0) n = 1;
      else if (n == 3 || n == 4) n += 2;
      else if (n >= 5) n += 1;
    } else {
      if (n == 0) n = 1;
      else if (n >= 5) n += 1;
    }
  }
  return keyword.substr(0, digit) + Utf8ToWString(std::to_string(n));
}

bool CPreservation_UserDriverSettings::ReadValue(DWORD code, const std::string& keyword, std::string* text) {
  const std::u16string k = Utf8ToWString(keyword);
  std::u16string value;
  switch (code) {
    case kAccessDefaults:
      if (!GetDefaultValue(k, &value)) return false;
      break;
    case kAccessPrinterData:
      if (!PrinterSideValue(k, &value)) return false;
      break;
    case kAccessDeviceSettings: {
      std::u16string printerSide, user;
      const DWORD before = GetLoadState();
      const bool printerFound = PrinterSideValue(k, &printerSide);
      const bool printerFromDefault = GetLoadState() == CFeatureOnDevmode::kStateDefault && before != GetLoadState();
      const bool userFound = ReadPrinterUserString(GetPrinter(), subkey_, k, &user);
      if (userFound && (userCopyNewer_ || !printerFound || printerFromDefault)) {
        value = user;
        SetLoadState(before);  // a stored value, not the default looked at first
      } else if (printerFound) value = printerSide;
      else return false;
      break;
    }
    default:
      return false;
  }
  *text = WStringToUtf8(value);
  return true;
}

}  // namespace Qvpf
