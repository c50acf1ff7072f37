/*
 * Each operation opens a key under HKEY_CURRENT_USER, does its work and closes the key before
 * returning, so no handle outlives a call. The class members use the key named by path_, the two
 * free functions a path passed in. Writing a value creates a missing key, while reading, listing
 * and deleting only open one and return false when that fails.
 */
#include "model/storage_stub/current_user_reg.h"

#include "velwin/registry.h"

namespace Qvpf {

bool CCurrentUserRegAccess::SetString(const std::u16string& name, const std::u16string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  // The byte count takes in the closing zero: "ab" is stored as (2 + 1) * 2 = 6 bytes.
  const LONG rc = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

bool CCurrentUserRegAccess::GetString(const std::u16string& name, std::u16string* value) {
  HKEY key = nullptr;
  if (!value || RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  // The spare zeroed character keeps the buffer non-empty and zero-ended, even when size is 0 or
  // the stored text lacks its own zero.
  std::vector<BYTE> bytes(size + sizeof(char16_t));
  if (rc == ERROR_SUCCESS && type == REG_SZ && size > 0)
    rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  // Up to the first zero or the end of the data.
  const auto* text = reinterpret_cast<const char16_t*>(bytes.data());
  // For "ab" held in 6 bytes units is 3, and the loop stops at length 2 on the stored zero.
  const size_t units = size / sizeof(char16_t);
  size_t length = 0;
  while (length < units && text[length]) ++length;
  value->assign(text, length);
  return true;
}

bool CCurrentUserRegAccess::DeleteValue(const std::u16string& name) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
  const LONG rc = RegDeleteValueW(key, name.c_str());
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

bool CCurrentUserRegAccess::DeleteSubKey(const std::u16string& child) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS) return false;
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
    // RegEnumKeyExW overwrites length with the length of the name it returns, so the buffer size
    // must be set anew for each key.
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
  // The size limits the read to the four bytes of value; longer data makes the query fail and
  // leaves *out untouched.
  DWORD value = 0, size = 4;
  const LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS) return false;
  *out = value;
  return true;
}

}  // namespace Qvpf
