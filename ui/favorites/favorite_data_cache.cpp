#include "favorite_data_cache.h"

#include <cstdlib>

#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "model/datamgr/data_mgr.h"

namespace Qvpf {

bool CFavoriteFromReg::GetValue(const std::string& feature, std::u16string* value) {
  bool isDefault = false;
  if (CUICmd_Favorite(dm_).ReadValue(name_, feature, value, &isDefault)) return true;
  value->clear();
  return false;
}

void CFavoriteFromReg::RemoveValue(const std::string& feature) {
  CUICmd_Favorite command(dm_);
  CCurrentUserRegAccess(command.Path() + u"\\" + WStringToHex4(name_)).DeleteValue(Utf8ToWString(feature));
}

bool CFavoriteFromFile::GetValue(const std::string& feature, std::u16string* value) {
  auto it = entry_->features.find(feature);
  if (it == entry_->features.end()) {
    value->clear();
    return false;
  }
  *value = it->second;
  return true;
}

void CFavoriteFromFile::RemoveValue(const std::string& feature) { entry_->features.erase(feature); }

CFavoriteDataCache::CFavoriteDataCache(IDataMgr* dm) : dm_(dm), command_(dm) {
  std::vector<std::u16string> names;
  command_.ReadOrderedNames(&names);
  for (const auto& name : names) {
    auto entry = std::make_unique<FavoriteEntry>();
    entry->storedName = entry->currentName = name;
    command_.GetComment(name, &entry->comment);
    entries_.push_back(std::move(entry));
  }
  std::string changed;
  std::u16string selected;
  if (dm_->GetOption("IsFavoriteChanged", &changed) == S_OK && changed == "False" &&
      dm_->GetOptionW("FavoriteCurrentSelName", &selected) == S_OK)
    current_ = FindIndex(selected);
}

FavoriteEntry* CFavoriteDataCache::Current() const {
  return current_ >= 0 && current_ < static_cast<int>(entries_.size()) ? entries_[current_].get() : nullptr;
}

bool CFavoriteDataCache::MoveCurrent(int step) {
  const int other = current_ + step;
  if (!Current() || other < 0 || other >= static_cast<int>(entries_.size())) return false;
  std::swap(entries_[current_], entries_[other]);
  current_ = other;
  return true;
}

void CFavoriteDataCache::GetNames(std::vector<std::u16string>* names) const {
  names->clear();
  for (const auto& e : entries_) names->push_back(e->currentName);
}

bool CFavoriteDataCache::Contains(const std::u16string& name) const {
  for (const auto& e : entries_)
    if (e->currentName == name) return true;
  return false;
}

int CFavoriteDataCache::FindIndex(const std::u16string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i]->currentName == name) return static_cast<int>(i);
  return 0;
}

void CFavoriteDataCache::AddEntry(std::unique_ptr<FavoriteEntry> entry) {
  const bool taken = Contains(entry->currentName);
  entries_.push_back(std::move(entry));
  if (taken) current_ = static_cast<int>(entries_.size()) - 1;
}

std::u16string CFavoriteDataCache::DefaultFavoriteName() { return command_.GetDefaultFavoriteName(); }

bool CFavoriteDataCache::DeleteCurrent() {
  FavoriteEntry* selected = Current();
  if (!selected || command_.ContainsName(selected->currentName)) return true;
  const std::u16string name = selected->currentName;
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if ((*it)->currentName == name) {
      entries_.erase(it);
      break;
    }
  }
  const std::u16string fallback = DefaultFavoriteName();
  bool result = true;
  if (command_.FindStoredName(name)) {
    result = command_.DeleteEntry(name);
    std::u16string selectedName;
    if (dm_->GetOptionW("FavoriteCurrentSelName", &selectedName) == S_OK && selectedName == name)
      dm_->SetOptionW("FavoriteCurrentSelName", fallback);
  }
  current_ = FindIndex(fallback);
  return result;
}

bool CFavoriteDataCache::GetEntryValues(std::map<std::string, std::u16string>* values) {
  FavoriteEntry* e = Current();
  if (!e) return false;
  values->clear();
  if (!command_.FindStoredName(e->currentName)) {
    *values = e->features;
    return true;
  }
  std::vector<std::string> features;
  if (!command_.GetStoredFeatures(e->currentName, &features)) return false;
  for (const auto& feature : features) {
    std::u16string value;
    bool isDefault = false;
    if (!command_.ReadValue(e->currentName, feature, &value, &isDefault)) return false;
    (*values)[feature] = value;
  }
  return true;
}

bool CFavoriteDataCache::IsExternalFeature(const std::string& feature) {
  std::vector<std::string> values;
  return dm_->GetFeatureAttribute(feature, "*OEMDataType:", &values) == S_OK && !values.empty() &&
         values.front() == "EXTERNAL";
}

bool CFavoriteDataCache::GetValue(const std::string& feature, std::u16string* value, bool* isDefault) {
  FavoriteEntry* e = Current();
  const bool stored = e && command_.FindStoredName(e->currentName);
  if (!e && !stored) return false;
  if (command_.ReadValue(e->currentName, feature, value, isDefault)) return true;
  if (IsExternalFeature(feature)) {
    std::u16string current;
    dm_->GetOptionW(feature, &current);
    *value = current;
    if (isDefault) *isDefault = command_.IsDefaultValue(feature, current);
  } else if (stored) {
    *value = command_.GetDefaultValue(feature);
    if (isDefault) *isDefault = true;
  } else {
    auto it = e->features.find(feature);
    if (it == e->features.end()) {
      *value = command_.GetDefaultValue(feature);
      if (isDefault) *isDefault = true;
    } else {
      *value = it->second;
      if (isDefault) *isDefault = false;
    }
    if (feature == "Duplex" && isDefault) *isDefault = *value == command_.GetDefaultValue("Duplex");
  }
  return true;
}

bool CFavoriteDataCache::GetValueUtf8(const std::string& feature, std::string* value, bool* isDefault) {
  std::u16string wide;
  if (!GetValue(feature, &wide, isDefault)) return false;
  *value = WStringToUtf8(wide);
  return true;
}

bool CFavoriteDataCache::GetIntValue(const std::string& feature, int* value) {
  std::string text;
  bool isDefault = false;
  if (!GetValueUtf8(feature, &text, &isDefault)) return false;
  const bool hex = text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  *value = static_cast<int>(std::strtol(text.c_str() + (hex ? 2 : 0), nullptr, hex ? 16 : 10));
  return true;
}

std::u16string CFavoriteDataCache::JoinNonZeroValues(const std::vector<std::string>& features) {
  std::u16string text;
  for (const auto& feature : features) {
    int value = 0;
    if (!GetIntValue(feature, &value) || value == 0) continue;
    if (!text.empty()) text += u",";
    text += Utf8ToWString(std::to_string(value));
  }
  return text;
}

}  // namespace Qvpf
