/*
 * Reads and changes keys and DWORD values under HKEY_CURRENT_USER. The class works on the key at
 * path_, while the free functions take their path with each call. Every operation opens its own
 * key and closes it again, so no handle outlives a call.
 */
#include "description/forms/current_user_reg.h"

#include "velwin/registry.h"

namespace Qvpf {

bool CCurrentUserRegAccess::DeleteSubKey(const std::u16string& child) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  // RegDeleteKeyW refuses a key that still has subkeys; the result is then false.
  const LONG rc = RegDeleteKeyW(key, child.c_str());
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

bool CCurrentUserRegAccess::EnumSubKeys(std::vector<std::u16string>* out) {
  if (!out) return false;
  out->clear();
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  for (DWORD i = 0;; ++i) {
    WCHAR name[256];
    // Passes the buffer size in and gets the name's length back, so it must be reset each round.
    DWORD length = 256;
    if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    out->emplace_back(name, length);
  }
  RegCloseKey(key);
  return true;
}

bool CCurrentUserRegAccess::KeyExists() {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool RegSetUserDword(const std::u16string& path, const std::u16string& name, DWORD value) {
  HKEY key = nullptr;
  // Creates the path when it is missing, so a first write needs no preparation.
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG rc = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

bool RegGetUserDword(const std::u16string& path, const std::u16string& name, DWORD* out) {
  HKEY key = nullptr;
  if (!out || RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD value = 0, size = 4;
  // A value longer than four bytes fails here, and *out stays untouched.
  const LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return false;
  *out = value;
  return true;
}

}  // namespace Qvpf
