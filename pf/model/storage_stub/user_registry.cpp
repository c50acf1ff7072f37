#include "model/storage_stub/user_registry.h"

#include <vector>

#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"
#include "velwin/registry.h"

namespace Qvpf {

bool CCurrentUserRegAccess::SetString(const std::u16string& name, const std::u16string& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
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
  std::vector<BYTE> bytes(size + sizeof(char16_t));
  if (rc == ERROR_SUCCESS && type == REG_SZ && size > 0)
    rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  // Up to the first zero or the end of the data.
  const auto* text = reinterpret_cast<const char16_t*>(bytes.data());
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

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path) {
  std::u16string id;
  if (!path || !GetOrCreatePrinterId(printer, &id)) return false;
  *path = CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer) + u"\\" + id;
  return true;
}

std::u16string MakeFavoriteSubKey(const std::u16string& name) { return u"Favorite\\" + name; }

bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value) {
  std::u16string path;
  if (!GetPrinterUserKeyPath(printer, &path)) return false;
  path += u"\\" + subkey;
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr) !=
      ERROR_SUCCESS)
    return false;
  const LONG rc = RegSetValueExW(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value) {
  std::u16string path;
  if (!value || !GetPrinterUserKeyPath(printer, &path)) return false;
  path += u"\\" + subkey;
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  DWORD type = 0, size = 0;
  LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
  std::vector<BYTE> bytes(size + sizeof(char16_t));
  if (rc == ERROR_SUCCESS && type == REG_SZ) rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return false;
  *value = reinterpret_cast<const char16_t*>(bytes.data());
  return true;
}

}  // namespace Qvpf
