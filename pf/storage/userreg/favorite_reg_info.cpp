/*
 * Keeps one printer's decoded favourite names in memory. EnumFavoriteKeys fills the list at
 * construction and again after each Delete that reaches the registry, so an index holds only until
 * then.
 */
#include "storage/userreg/favorite_reg_info.h"

#include "storage/userreg/printer_user_keys.h"
#include "description/text/string_convert.h"
#include "velwin/registry.h"

namespace Qvpf {

CFavoriteRegInfo::CFavoriteRegInfo(HANDLE printer) : keyPath_(GetFavoriteKeyPath(printer)) {
  // Called from the body because it reads keyPath_ and refills names_, which must both be
  // constructed first.
  EnumFavoriteKeys(this);
}

std::u16string CFavoriteRegInfo::GetName(DWORD index) const {
  return index < names_.size() ? names_[index] : std::u16string();
}

bool CFavoriteRegInfo::FindIndex(const std::u16string& name, DWORD* index) const {
  for (size_t i = 0; i < names_.size(); ++i) {
    if (names_[i] != name) continue;
    if (index) *index = static_cast<DWORD>(i);
    return true;
  }
  return false;
}

bool CFavoriteRegInfo::Delete(const std::u16string& name) {
  if (keyPath_.empty()) return false;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, keyPath_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  // A favourite whose key has children of its own stays.
  RegDeleteKeyW(key, WStringToHex4(name).c_str());
  RegCloseKey(key);
  // Runs even when the key stayed, so true means only that the favourites key opened.
  EnumFavoriteKeys(this);
  return true;
}

}  // namespace Qvpf
