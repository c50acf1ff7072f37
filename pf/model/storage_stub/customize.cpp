/*
 * Reads a feature's customization word through the device model manager, turns it into flag bits
 * and answers questions about locking and custom defaults from them. Nothing is cached, so each
 * question asks the manager again, and a missing or non-text attribute counts as no flags.
 */
#include "model/storage_stub/customize.h"

#include <cstring>

#include "model/manager/device_model_mgr.h"

namespace Qvpf {

void CCustomizeState::ParseFlags(CCustomizeState* state, const char* word) {
  if (!state || !word) return;
  if (std::strcmp(word, "DefaultOption") == 0) {
    state->flags |= kDefault;
  } else if (std::strcmp(word, "NotChange") == 0) {
    // A fixed feature gets the default bit too, so GetCustomDefault also works for locked
    // features.
    state->flags |= kDefault | kFixed;
  } else if (std::strcmp(word, "None") == 0) {
    // Assigns instead of adding, which clears bits set by an earlier word.
    state->flags = kNone;
  }
}

uint16_t CCustomizeInfo::Flags(const char* feature) {
  if (!manager_ || !feature) return 0;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (manager_->GetFeatureAttributeRaw(feature, "*CustomizeFlag:", &type, &data, &size) != S_OK || !data) return 0;
  if (type != kAttrText) return 0;
  CCustomizeState state;
  CCustomizeState::ParseFlags(&state, reinterpret_cast<const char*>(data));
  return state.flags;
}

bool CCustomizeInfo::IsLocked(const char* feature) { return (Flags(feature) & CCustomizeState::kFixed) != 0; }

bool CCustomizeInfo::HasCustomDefault(const char* feature) {
  return (Flags(feature) & CCustomizeState::kDefault) != 0;
}

bool CCustomizeInfo::GetCustomDefault(const char* feature, std::string* out) {
  if (!out || !HasCustomDefault(feature)) return false;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // manager_ needs no check here: HasCustomDefault is true only after Flags has found it non-null.
  if (manager_->GetFeatureAttributeRaw(feature, "DefaultOption", &type, &data, &size) != S_OK || !data ||
      type != kAttrText)
    return false;
  *out = reinterpret_cast<const char*>(data);
  return true;
}

bool CCustomizeInfo::IsLockedToOption(const char* feature, const char* option) {
  std::string fixed;
  return option && IsLocked(feature) && GetCustomDefault(feature, &fixed) && fixed == option;
}

}  // namespace Qvpf
