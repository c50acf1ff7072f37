#include "favorite_command.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "description/crypt/string_crypt.h"
#include "description/text/string_convert.h"
#include "description/text/text_helpers.h"
#include "description/userreg/current_user_reg.h"
#include "model/datamgr/data_mgr.h"
#include "storage/userreg/printer_user_keys.h"

namespace Qvpf {
namespace {

const char16_t kLayoutVersion[] = u"6.13.0.4";
const char16_t kVersionValue[] = u"DriverVersion";
const char16_t kOrderValue[] = u"Order";
const char16_t kCommentValue[] = u"Comment";

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The stored value naming the form a paper-size feature was saved with.
std::string FormCompanion(const std::string& feature) {
  if (feature == "PaperSize") return "SelectedFormName";
  if (feature == "OutputPaperSize") return "SelectedOutputFormCRC";
  const std::string prefix = "MarginsEntry", suffix = "_PaperSize";
  if (feature.size() == prefix.size() + 1 + suffix.size() && feature.compare(0, prefix.size(), prefix) == 0 &&
      feature.compare(prefix.size() + 1, suffix.size(), suffix) == 0) {
    const char n = feature[prefix.size()];
    if (n >= '1' && n <= '6') return prefix + n + "_SelectedFormName";
  }
  return {};
}

// A stored checksum: decimal text of the 16 bits, which the settings keep
// signed, so "-1" and "65535" name the same checksum.
bool ParseChecksum(const std::string& text, WORD* out) {
  long long n = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, n);
  if (ec != std::errc() || ptr != end || n < -32768 || n > 65535) return false;
  *out = static_cast<WORD>(n);
  return true;
}

}  // namespace

CUICmd_Favorite::CUICmd_Favorite(IDataMgr* dm) : CUICmd_DefaultBase(dm, 1), dm_(dm) {
  HANDLE printer = dm_ ? dm_->GetPrinter() : nullptr;
  path_ = printer ? GetFavoriteKeyPath(printer) : std::u16string();
  if (path_.empty()) return;
  if (CCurrentUserRegAccess(path_).KeyExists()) {
    UpgradeStore();
  } else {
    InitializeStore();
  }
  BuildFeatureList(&features_);
}

std::u16string CUICmd_Favorite::SubKey(const std::u16string& name) const {
  return path_ + u"\\" + WStringToHex4(name);
}

std::string CUICmd_Favorite::FirstAttribute(const std::string& feature, const std::string& keyword) {
  std::vector<std::string> values;
  if (dm_->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return {};
  return values.front();
}

bool CUICmd_Favorite::WriteOrder(const std::u16string& name, DWORD order) {
  return CCurrentUserRegAccess(SubKey(name)).SetString(kOrderValue, Utf8ToWString(std::to_string(order)));
}

bool CUICmd_Favorite::InitializeStore() {
  if (!CCurrentUserRegAccess(path_).SetString(kVersionValue, kLayoutVersion)) return false;
  std::vector<std::u16string> names;
  GetDefaultNames(&names);
  for (DWORD i = 0; i < names.size(); ++i)
    if (!WriteOrder(names[i], i)) return false;
  return true;
}

bool CUICmd_Favorite::UpgradeStore() {
  std::u16string version;
  if (CCurrentUserRegAccess(path_).GetString(kVersionValue, &version) && version == kLayoutVersion) return true;
  std::vector<std::u16string> names, builtIns, kept;
  ReadOrderedNames(&names);
  GetDefaultNames(&builtIns);
  for (const auto& name : names) {
    if (name.empty()) continue;
    if (IsCompleteEntry(name) || std::find(builtIns.begin(), builtIns.end(), name) != builtIns.end()) {
      kept.push_back(name);
    } else if (!CCurrentUserRegAccess(path_).DeleteSubKey(WStringToHex4(name))) {
      return false;
    }
  }
  for (DWORD i = 0; i < kept.size(); ++i)
    if (!WriteOrder(kept[i], i)) return false;
  DWORD next = static_cast<DWORD>(kept.size());
  for (const auto& name : builtIns)
    if (std::find(kept.begin(), kept.end(), name) == kept.end() && !WriteOrder(name, next++)) return false;
  return CCurrentUserRegAccess(path_).SetString(kVersionValue, kLayoutVersion);
}

bool CUICmd_Favorite::IsLasting(const std::string& feature) {
  return feature == "Booklet" || CUICmd_DefaultBase::IsLasting(feature);
}

void CUICmd_Favorite::BuildFeatureList(std::vector<std::string>* list) {
  list->clear();
  dm_->EnumFeatures(list);
  RemoveInvocationFeatures(list);
  KeepDataFeatures(list);
  KeepLastingFeatures(list);
  FilterBySheetOrigin(list);
  RemoveExternalFeatures(list);
  std::string pdl;
  if (dm_->GetOption("PDLKind", &pdl) == S_OK && pdl == "DQZ" && !Contains(*list, "WarningDisplaying"))
    list->push_back("WarningDisplaying");
  list->erase(std::remove(list->begin(), list->end(), "SealvanMarking"), list->end());
  RemoveHeaderFooterFeatures(list);
}

const std::vector<std::string>& CUICmd_Favorite::GetFeatureList() { return features_; }

std::u16string CUICmd_Favorite::GetDefaultFavoriteName() {
  std::u16string name;
  const std::string option = FirstAttribute("FavoriteDefaultList", "DefaultOption");
  if (!option.empty()) dm_->GetOptionDisplayName("FavoriteDefaultList", option, &name);
  return name;
}

bool CUICmd_Favorite::FindStoredName(const std::u16string& name) {
  std::vector<std::u16string> subkeys;
  if (!CCurrentUserRegAccess(path_).EnumSubKeys(&subkeys)) return false;
  const std::u16string hex = WStringToHex4(name);
  return std::any_of(subkeys.begin(), subkeys.end(), [&](const auto& k) { return k == hex; });
}

DWORD CUICmd_Favorite::GetStoredCount() {
  std::vector<std::u16string> subkeys;
  CCurrentUserRegAccess(path_).EnumSubKeys(&subkeys);
  return static_cast<DWORD>(subkeys.size());
}

bool CUICmd_Favorite::ReadOrderedNames(std::vector<std::u16string>* names) {
  names->clear();
  std::vector<std::u16string> subkeys;
  if (!CCurrentUserRegAccess(path_).EnumSubKeys(&subkeys)) return false;
  const size_t n = subkeys.size();
  std::vector<std::pair<DWORD, size_t>> orders;  // parsed order, enumeration index
  bool broken = false;
  std::vector<bool> taken(n, false);
  for (size_t i = 0; i < n; ++i) {
    std::u16string text;
    CCurrentUserRegAccess(path_ + u"\\" + subkeys[i]).GetString(kOrderValue, &text);
    const DWORD order = ParseUnsignedAuto(WStringToUtf8(text).c_str());
    orders.emplace_back(order, i);
    // Two favourites added at once by two processes can share an order.
    broken = broken || order >= n || taken[order];
    if (order < n) taken[order] = true;
  }
  if (broken) {
    // An order out of range or taken twice: the favourites are numbered
    // again in the order they had (ties in enumeration order) rather than
    // thrown away or hidden behind one another.
    std::stable_sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t slot = 0; slot < n; ++slot) {
      const std::u16string& key = subkeys[orders[slot].second];
      CCurrentUserRegAccess(path_ + u"\\" + key).SetString(kOrderValue, Utf8ToWString(std::to_string(slot)));
      orders[slot].first = static_cast<DWORD>(slot);
    }
  }
  names->assign(n, std::u16string());
  for (const auto& [order, index] : orders) (*names)[order] = Hex4ToWString(subkeys[index]);
  return true;
}

void CUICmd_Favorite::GetDefaultNames(std::vector<std::u16string>* names) {
  names->clear();
  std::vector<std::string> options;
  dm_->EnumOptions("FavoriteDefaultList", &options, 0);
  const bool customized = dm_->GetDeviceModelMgr() && dm_->GetDeviceModelMgr()->IsDriverCustomized();
  for (const auto& option : options) {
    if (customized && option != "Standard" && option != "Previous") continue;
    std::u16string display;
    if (!dm_->GetOptionDisplayName("FavoriteDefaultList", option, &display) || display.empty())
      display = Utf8ToWString(option);
    names->push_back(display);
  }
}

std::u16string CUICmd_Favorite::GetPreviousName() {
  std::u16string display;
  if (!dm_->GetOptionDisplayName("FavoriteDefaultList", "Previous", &display) || display.empty())
    display = u"Previous";
  return display;
}

bool CUICmd_Favorite::IsPrevious(const std::u16string& name) { return name == GetPreviousName(); }

bool CUICmd_Favorite::ContainsName(const std::u16string& name) {
  std::vector<std::u16string> names;
  GetDefaultNames(&names);
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool CUICmd_Favorite::IsCompleteEntry(const std::u16string& name) {
  std::u16string comment;
  return CCurrentUserRegAccess(SubKey(name)).GetString(kCommentValue, &comment);
}

void CUICmd_Favorite::GetSelectableNames(std::vector<std::u16string>* names) {
  std::vector<std::u16string> all;
  ReadOrderedNames(&all);
  names->clear();
  for (const auto& name : all)
    if (!name.empty() && IsCompleteEntry(name)) names->push_back(name);
}

bool CUICmd_Favorite::ReorderEntries(const std::vector<std::u16string>& names) {
  std::vector<std::u16string> stored;
  ReadOrderedNames(&stored);
  if (stored.size() != names.size()) return false;
  for (const auto& name : names)
    if (std::find(stored.begin(), stored.end(), name) == stored.end()) return false;
  for (DWORD i = 0; i < names.size(); ++i)
    if (!WriteOrder(names[i], i)) return false;
  return true;
}

bool CUICmd_Favorite::AddEntry(const std::u16string& name) {
  if (!IsListableFavoriteName(name) || FindStoredName(name)) return false;
  return WriteOrder(name, GetStoredCount());
}

bool CUICmd_Favorite::DeleteEntry(const std::u16string& name) {
  if (ContainsName(name)) return false;
  std::vector<std::u16string> names;
  ReadOrderedNames(&names);
  auto it = std::find(names.begin(), names.end(), name);
  if (name.empty() || it == names.end()) return false;
  if (!CCurrentUserRegAccess(path_).DeleteSubKey(WStringToHex4(name))) return false;
  for (auto after = std::next(it); after != names.end(); ++after) {
    if (after->empty()) continue;
    std::u16string text;
    if (!CCurrentUserRegAccess(SubKey(*after)).GetString(kOrderValue, &text)) return false;
    const DWORD order = ParseUnsignedAuto(WStringToUtf8(text).c_str());
    if (order == 0 || !WriteOrder(*after, order - 1)) return false;
  }
  return true;
}

bool CUICmd_Favorite::RenameEntry(const std::u16string& from, const std::u16string& to) {
  if (!FindStoredName(from) || ContainsName(from) || FindStoredName(to) || !IsListableFavoriteName(to)) return false;
  std::map<std::u16string, std::u16string> values;
  if (!CCurrentUserRegAccess(SubKey(from)).EnumValues(&values)) return false;
  CCurrentUserRegAccess target(SubKey(to));
  for (const auto& [name, value] : values)
    if (!target.SetString(name, value)) return false;
  return CCurrentUserRegAccess(path_).DeleteSubKey(WStringToHex4(from));
}

bool CUICmd_Favorite::ClearEntryValues(const std::u16string& name) {
  if (!FindStoredName(name) || (ContainsName(name) && !IsPrevious(name))) return false;
  std::vector<std::string> features;
  if (!GetStoredFeatures(name, &features)) return false;
  CCurrentUserRegAccess key(SubKey(name));
  for (const auto& feature : features) {
    std::u16string value;
    const std::u16string valueName = Utf8ToWString(feature);
    if (key.GetString(valueName, &value) && !key.DeleteValue(valueName)) return false;
  }
  return true;
}

bool CUICmd_Favorite::IsEncrypted(const std::string& feature) { return FirstAttribute(feature, "*Security:") == "Encrypt"; }

bool CUICmd_Favorite::SaveValue(const std::u16string& name, const std::string& feature, const std::u16string& value) {
  if (!FindStoredName(name) || (ContainsName(name) && !IsPrevious(name))) return false;
  CCurrentUserRegAccess key(SubKey(name));
  const std::u16string valueName = Utf8ToWString(feature);
  if (IsDefaultValue(feature, value) && feature != "Duplex") {
    std::u16string old;
    return !key.GetString(valueName, &old) || key.DeleteValue(valueName);
  }
  if (IsEncrypted(feature)) {
    std::string sealed;
    EncryptStringToBase64(sealed, WStringToUtf8(value));
    if (sealed.empty() && !value.empty()) return false;
    return key.SetString(valueName, Utf8ToWString(sealed));
  }
  return key.SetString(valueName, value);
}

bool CUICmd_Favorite::SavePaperSizeValue(const std::u16string& name, const std::string& feature,
                                         const std::u16string& value) {
  if (!FindStoredName(name) || (ContainsName(name) && !IsPrevious(name))) return false;
  if (!SaveValue(name, feature, value) || !SaveValue(name, "SelectedFormName", value)) return false;
  std::string type;
  dm_->GetOption("SelectedFormType", &type);
  return SaveValue(name, "SelectedFormType", Utf8ToWString(type));
}

bool CUICmd_Favorite::FormMatches(const std::string& feature, const std::string& option,
                                  const std::u16string& stored) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (dm_->GetOptionAttributeRaw(feature.c_str(), option.c_str(), "FormName", &type, &data, &size) != S_OK || !data)
    return false;
  if (feature == "OutputPaperSize") {
    WORD crc = 0;
    return ParseChecksum(WStringToUtf8(stored), &crc) && crc == Crc16Checksum(data, size);
  }
  return std::u16string(reinterpret_cast<const char16_t*>(data), size / 2) == stored;
}

bool CUICmd_Favorite::ValidateFormEntries(const std::u16string& name, const std::string& feature,
                                          std::u16string* value) {
  const std::string companion = FormCompanion(feature);
  if (companion.empty()) return false;
  std::u16string stored;
  bool isDefault = false;
  if (!ReadValue(name, companion, &stored, &isDefault) || stored.empty()) return false;
  if (!value->empty() && FormMatches(feature, WStringToUtf8(*value), stored)) return true;
  value->clear();
  std::vector<std::string> options;
  dm_->EnumOptions(feature, &options, 0);
  for (const auto& option : options) {
    if (option.empty() || option == "NotDefined" || !FormMatches(feature, option, stored)) continue;
    *value = Utf8ToWString(option);
    SaveValue(name, feature, *value);
    return true;
  }
  return false;
}

bool CUICmd_Favorite::SavePreviousOnApply(IDataMgr* dm) {
  std::string pdl, protectedProcess;
  if (!dm) return false;
  if (dm->GetOption("PDLKind", &pdl) == S_OK && pdl == "PS") return true;
  if (dm->GetOption("IsIEProtectedProcess", &protectedProcess) == S_OK && protectedProcess == "True") return true;
  CUICmd_Favorite store(dm);
  if (!store.IsOpen()) return false;
  const std::u16string previous = store.GetPreviousName();
  if (!store.ClearEntryValues(previous)) return false;
  for (const auto& feature : store.GetFeatureList())
    if (!store.SaveValue(previous, feature, store.CurrentValue(feature))) return false;
  return true;
}

bool CUICmd_Favorite::BuiltInAttribute(const std::u16string& name, const std::string& feature,
                                       std::u16string* value) {
  std::string option;
  if (!GetDefaultOptionKeyword(name, &option)) return false;
  std::vector<std::string> values;
  if (dm_->GetOptionAttribute("FavoriteDefaultList", option, "*" + feature + ":", &values) != S_OK || values.empty())
    return false;
  *value = Utf8ToWString(values.front());
  return true;
}

bool CUICmd_Favorite::ReadValue(const std::u16string& name, const std::string& feature, std::u16string* value,
                                bool* isDefault) {
  value->clear();
  if (isDefault) *isDefault = false;
  if (!FindStoredName(name)) return false;
  bool found = false;
  if (ContainsName(name) && !IsPrevious(name)) {
    found = BuiltInAttribute(name, feature, value);
  } else {
    std::u16string stored;
    found = CCurrentUserRegAccess(SubKey(name)).GetString(Utf8ToWString(feature), &stored);
    if (found && IsEncrypted(feature)) {
      std::string plain;
      DecryptStringFromBase64(plain, WStringToUtf8(stored));
      stored = Utf8ToWString(plain);
    }
    if (found) *value = stored;
  }
  if (!found) {
    if (feature == "Duplex" && !(ContainsName(name) && !IsPrevious(name))) {
      *value = IsPrevious(name) ? GetDefaultValue("Duplex") : u"None";
      found = true;
    } else {
      *value = GetDefaultValue(feature);
      if (isDefault) *isDefault = true;
      return false;
    }
  }
  if (feature == "Duplex" && isDefault) *isDefault = *value == GetDefaultValue("Duplex");
  return found;
}

bool CUICmd_Favorite::SetComment(const std::u16string& name, const std::u16string& comment) {
  if (!FindStoredName(name) || ContainsName(name)) return false;
  return CCurrentUserRegAccess(SubKey(name)).SetString(kCommentValue, comment);
}

bool CUICmd_Favorite::GetComment(const std::u16string& name, std::u16string* comment) {
  if (!FindStoredName(name)) return false;
  if (ContainsName(name)) {
    std::string option;
    std::vector<std::string> values;
    if (!GetDefaultOptionKeyword(name, &option) ||
        dm_->GetOptionAttribute("FavoriteDefaultList", option, "*Comment:", &values) != S_OK || values.empty())
      return false;
    *comment = Utf8ToWString(values.front());
    return true;
  }
  return CCurrentUserRegAccess(SubKey(name)).GetString(kCommentValue, comment);
}

bool CUICmd_Favorite::GetDefaultOptionKeyword(const std::u16string& displayName, std::string* keyword) {
  std::vector<std::string> options;
  dm_->EnumOptions("FavoriteDefaultList", &options, 0);
  for (const auto& option : options) {
    std::u16string display;
    if (!dm_->GetOptionDisplayName("FavoriteDefaultList", option, &display) || display.empty())
      display = Utf8ToWString(option);
    if (display == displayName) {
      *keyword = option;
      return true;
    }
  }
  return false;
}

bool CUICmd_Favorite::GetStoredFeatures(const std::u16string& name, std::vector<std::string>* features) {
  features->clear();
  if (!FindStoredName(name)) return false;
  if (ContainsName(name) && !IsPrevious(name)) {
    for (const auto& feature : features_) {
      std::u16string value;
      if (BuiltInAttribute(name, feature, &value)) features->push_back(feature);
    }
  } else {
    std::vector<std::u16string> names;
    CCurrentUserRegAccess(SubKey(name)).EnumValueNames(&names);
    for (const auto& valueName : names) {
      const std::string feature = WStringToUtf8(valueName);
      if (Contains(features_, feature)) features->push_back(feature);
    }
  }
  if (!Contains(*features, "Duplex")) features->push_back("Duplex");
  return true;
}

bool CUICmd_Favorite::IsDefaultValue(const std::string& feature, const std::u16string& value) {
  return value == GetDefaultValue(feature);
}

std::u16string CUICmd_Favorite::GetDefaultValue(const std::string& feature) {
  if (IsByteArrayFeature(feature)) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (dm_->GetFeatureAttributeRaw(feature.c_str(), "DefaultOption", &type, &data, &size) != S_OK || !data)
      return {};
    return Utf8ToWString(BytesToHex(data, size));
  }
  return Utf8ToWString(FirstAttribute(feature, "DefaultOption"));
}

std::u16string CUICmd_Favorite::CurrentValue(const std::string& feature) {
  if (IsByteArrayFeature(feature)) {
    DWORD size = 0;
    std::vector<BYTE> bytes;
    if (dm_->GetBinaryValue(feature, nullptr, &size) == E_OUTOFMEMORY) bytes.resize(size);
    size = static_cast<DWORD>(bytes.size());
    if (dm_->GetBinaryValue(feature, bytes.data(), &size) != S_OK) return GetDefaultValue(feature);
    return Utf8ToWString(BytesToHex(bytes.data(), bytes.size()));
  }
  std::string value;
  dm_->GetOption(feature, &value);
  return Utf8ToWString(value);
}

bool CUICmd_Favorite::ApplyValue(const std::string& feature, const std::u16string& value) {
  if (IsByteArrayFeature(feature)) {
    const std::string hex = WStringToUtf8(value);
    DWORD size = 0;
    if (HexToBytes(hex, nullptr, &size) != E_OUTOFMEMORY && !hex.empty()) return false;
    std::vector<BYTE> bytes(size);
    if (HexToBytes(hex, bytes.data(), &size) != S_OK) return false;
    return dm_->SetBinaryValue(feature, bytes.data(), static_cast<DWORD>(bytes.size())) == S_OK;
  }
  return dm_->SetOption(feature, WStringToUtf8(value)) == S_OK;
}

}  // namespace Qvpf
