#include "description/customize/customize.h"

#include <cstring>
#include <vector>

#include "interface/device_model_interface.h"
#include "interface/feature_attribute_source.h"

namespace Qvpf {

void CCustomizeState::ParseFlags(CCustomizeState* state, const char* word) {
  if (!state || !word) return;
  if (std::strcmp(word, "DefaultOption") == 0) {
    state->flags |= kDefault;
  } else if (std::strcmp(word, "NotChange") == 0) {
    state->flags |= kDefault | kFixed;
  } else if (std::strcmp(word, "None") == 0) {
    state->flags = kNone;
  }
}

bool CCustomizeInfo::FirstValue(const char* feature, const char* attribute, std::string* out) {
  if (!feature) return false;
  if (manager_) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (manager_->GetFeatureAttributeRaw(feature, attribute, &type, &data, &size) != S_OK || !data ||
        type != kAttrText)
      return false;
    *out = reinterpret_cast<const char*>(data);
    return true;
  }
  if (lite_) {
    // The lite access knows the default only by its description keyword.
    const char* keyword = std::strcmp(attribute, "DefaultOption") == 0 ? "*DefaultOption:" : attribute;
    std::vector<std::string> values;
    if (lite_->GetFeatureAttribute(feature, keyword, &values) != S_OK || values.empty()) return false;
    *out = values.front();
    return true;
  }
  return false;
}

bool CCustomizeInfo::ReadCustomizeFlag(const char* feature, CCustomizeState* state) {
  std::string word;
  if (!state || !FirstValue(feature, "*CustomizeFlag:", &word)) return false;
  CCustomizeState::ParseFlags(state, word.c_str());
  return true;
}

uint16_t CCustomizeInfo::Flags(const char* feature) {
  CCustomizeState state;
  return ReadCustomizeFlag(feature, &state) ? state.flags : 0;
}

bool CCustomizeInfo::IsAtCustomDefault(const char* feature, const char* option) {
  std::string custom, current;
  return option && manager_ && FirstValue(feature, "DefaultOption", &custom) && custom == option &&
         manager_->GetOption(feature, &current) == S_OK && current == option;
}

bool CCustomizeInfo::IsLocked(const char* feature) { return (Flags(feature) & CCustomizeState::kFixed) != 0; }

bool CCustomizeInfo::HasCustomDefault(const char* feature) {
  return (Flags(feature) & CCustomizeState::kDefault) != 0;
}

bool CCustomizeInfo::GetCustomDefault(const char* feature, std::string* out) {
  if (!out || !HasCustomDefault(feature)) return false;
  return FirstValue(feature, "DefaultOption", out);
}

bool CCustomizeInfo::IsLockedToOption(const char* feature, const char* option) {
  std::string fixed;
  return option && IsLocked(feature) && GetCustomDefault(feature, &fixed) && fixed == option;
}

}  // namespace Qvpf
