/*
 * Reads a string value in two calls, one for its type and byte size and one for its data, into a
 * buffer slightly larger than the limit. The overload taking a path opens the key, uses the first
 * form and closes the key again whether or not the read succeeded.
 */
#include "fax_registry.h"

#include <vector>

namespace fax {

std::optional<std::u16string> ReadStringValue(HKEY key, const char16_t* name, size_t limit) {
  DWORD type = 0;
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  if (type != REG_SZ && type != REG_EXPAND_SZ) return std::nullopt;
  // Room for the text, its terminator and one unit more: a longer value
  // shows as one that fills it.
  std::vector<char16_t> data(limit + 2, 0);
  DWORD got = static_cast<DWORD>(data.size() * sizeof(char16_t));
  // Both sides count bytes: a limit of 263 gives 265 units, so 530 bytes.
  if (size > got) return std::nullopt;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got) != ERROR_SUCCESS)
    return std::nullopt;
  // Registry text may be stored with or without its terminating zero, so trailing zeros go before
  // the length is judged.
  std::u16string value(data.data(), got / sizeof(char16_t));
  while (!value.empty() && value.back() == 0) value.pop_back();
  if (value.empty() || value.size() > limit) return std::nullopt;
  return value;
}

std::optional<std::u16string> ReadStringValue(HKEY root, const std::u16string& path, const char16_t* name,
                                              size_t limit) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  auto value = ReadStringValue(key, name, limit);
  RegCloseKey(key);
  return value;
}

}  // namespace fax
