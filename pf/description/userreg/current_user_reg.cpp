#include "description/userreg/current_user_reg.h"

#include <cstring>

#include "velwin/registry.h"

namespace Qvpf {
namespace {

// An open key, closed when it goes.
class Key {
 public:
  ~Key() {
    if (key_) RegCloseKey(key_);
  }
  bool Create(const std::u16string& path) {
    return RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key_, nullptr) == ERROR_SUCCESS;
  }
  bool Open(const std::u16string& path, REGSAM access) {
    return RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, access, &key_) == ERROR_SUCCESS;
  }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

bool SetValue(const std::u16string& path, const std::u16string& name, DWORD type, const BYTE* data, DWORD size) {
  Key key;
  if (!key.Create(path)) return false;
  return RegSetValueExW(key.get(), name.c_str(), 0, type, data, size) == ERROR_SUCCESS;
}

// The value's type and bytes; false when the key or value is missing.
bool QueryValue(const std::u16string& path, const std::u16string& name, DWORD* type, std::vector<BYTE>* data) {
  Key key;
  if (!key.Open(path, KEY_READ)) return false;
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, type, nullptr, &size) != ERROR_SUCCESS) return false;
    data->assign(size, 0);
    const LSTATUS rc = RegQueryValueExW(key.get(), name.c_str(), nullptr, type, size ? data->data() : nullptr, &size);
    if (rc == ERROR_MORE_DATA) continue;  // it grew between the two calls
    if (rc != ERROR_SUCCESS) return false;
    data->resize(size);
    return true;
  }
  return false;
}

std::u16string TextOf(const std::vector<BYTE>& data) {
  const size_t units = data.size() / sizeof(char16_t);
  std::u16string text(units, u'\0');
  if (units) std::memcpy(text.data(), data.data(), units * sizeof(char16_t));
  const size_t end = text.find(u'\0');
  if (end != std::u16string::npos) text.resize(end);
  return text;
}

// Largest name and data of a key's children, for enumeration buffers.
void MaxLengths(HKEY key, DWORD* subKeyName, DWORD* valueName, DWORD* valueData) {
  DWORD maxSub = 0, maxName = 0, maxData = 0;
  if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, &maxSub, nullptr, nullptr, &maxName, &maxData,
                       nullptr, nullptr) == ERROR_SUCCESS) {
    *subKeyName = std::max(*subKeyName, maxSub + 1);
    *valueName = std::max(*valueName, maxName + 1);
    *valueData = std::max(*valueData, maxData);
  }
}

constexpr DWORD kMaxNameUnits = 32768;

// Enumerates a key's values; `each` gets name, type and data.
template <typename F>
void ForEachValue(HKEY key, DWORD nameUnits, DWORD dataBytes, F each) {
  std::u16string name(nameUnits, u'\0');
  std::vector<BYTE> data(dataBytes);
  for (DWORD index = 0;;) {
    DWORD nameCount = static_cast<DWORD>(name.size());
    DWORD dataCount = static_cast<DWORD>(data.size());
    DWORD type = 0;
    const LSTATUS rc =
        RegEnumValueW(key, index, name.data(), &nameCount, nullptr, &type, data.empty() ? nullptr : data.data(),
                      data.empty() ? nullptr : &dataCount);
    if (rc == ERROR_MORE_DATA) {
      // Grow what was short and read the same entry again.
      DWORD subKey = 0, wantName = static_cast<DWORD>(name.size()), wantData = static_cast<DWORD>(data.size());
      MaxLengths(key, &subKey, &wantName, &wantData);
      if (wantName <= name.size() && wantData <= data.size()) {
        if (name.size() >= kMaxNameUnits) return;
        wantName = static_cast<DWORD>(name.size() * 2);
        wantData = std::max<DWORD>(wantData, dataCount);
      }
      name.resize(std::min(wantName, kMaxNameUnits));
      data.resize(std::max<DWORD>(wantData, static_cast<DWORD>(data.size())));
      continue;
    }
    if (rc != ERROR_SUCCESS) return;
    each(std::u16string(name.data(), nameCount), type, std::vector<BYTE>(data.begin(), data.begin() + dataCount));
    ++index;
  }
}

}  // namespace

bool CCurrentUserRegAccess::SetMultiSz(const std::u16string& name, const std::vector<std::u16string>& values) {
  std::u16string joined;
  for (const auto& v : values) {
    joined += v;
    joined += u'\0';
  }
  joined += u'\0';
  return SetValue(path_, name, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(joined.data()),
                  static_cast<DWORD>(joined.size() * sizeof(char16_t)));
}

bool CCurrentUserRegAccess::SetDword(const std::u16string& name, DWORD value) {
  BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                   static_cast<BYTE>(value >> 24)};
  return SetValue(path_, name, REG_DWORD, bytes, 4);
}

bool CCurrentUserRegAccess::SetBinary(const std::u16string& name, const BYTE* bytes, DWORD count) {
  if (!bytes && count) return false;
  return SetValue(path_, name, REG_BINARY, bytes, count);
}

bool CCurrentUserRegAccess::SetString(const std::u16string& name, const std::u16string& value) {
  return SetValue(path_, name, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
}

bool CCurrentUserRegAccess::GetMultiSz(const std::u16string& name, std::vector<std::u16string>* values) {
  if (!values) return false;
  values->clear();
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!QueryValue(path_, name, &type, &data) || type != REG_MULTI_SZ || data.empty()) return false;
  const size_t units = data.size() / sizeof(char16_t);
  std::u16string all(units, u'\0');
  if (units) std::memcpy(all.data(), data.data(), units * sizeof(char16_t));
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(u'\0', at);
    if (end == std::u16string::npos) end = all.size();
    if (end == at) break;
    values->push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

bool CCurrentUserRegAccess::GetDword(const std::u16string& name, DWORD* value) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!value || !QueryValue(path_, name, &type, &data) || data.size() > 4) return false;
  DWORD number = 0;
  for (size_t i = 0; i < data.size(); ++i) number |= DWORD{data[i]} << (8 * i);
  *value = number;
  return true;
}

bool CCurrentUserRegAccess::GetBinary(const std::u16string& name, BYTE* buffer, DWORD* count) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!count || !QueryValue(path_, name, &type, &data) || type != REG_BINARY) return false;
  if (!buffer) {
    *count = static_cast<DWORD>(data.size());
    return true;
  }
  if (data.size() > *count) return false;
  if (!data.empty()) std::memcpy(buffer, data.data(), data.size());
  *count = static_cast<DWORD>(data.size());
  return true;
}

bool CCurrentUserRegAccess::GetString(const std::u16string& name, std::u16string* value) {
  DWORD type = 0;
  std::vector<BYTE> data;
  if (!value || !QueryValue(path_, name, &type, &data) || type != REG_SZ) return false;
  *value = TextOf(data);
  return true;
}

bool CCurrentUserRegAccess::DeleteSubKey(const std::u16string& child) {
  Key key;
  return key.Open(path_, KEY_ALL_ACCESS) && RegDeleteKeyW(key.get(), child.c_str()) == ERROR_SUCCESS;
}

bool CCurrentUserRegAccess::DeleteValue(const std::u16string& name) {
  Key key;
  return key.Open(path_, KEY_ALL_ACCESS) && RegDeleteValueW(key.get(), name.c_str()) == ERROR_SUCCESS;
}

bool CCurrentUserRegAccess::EnumSubKeys(std::vector<std::u16string>* names) {
  if (!names) return false;
  names->clear();
  Key key;
  if (!key.Open(path_, KEY_READ)) return false;
  std::u16string name(255, u'\0');
  for (DWORD index = 0;;) {
    DWORD count = static_cast<DWORD>(name.size());
    const LSTATUS rc = RegEnumKeyExW(key.get(), index, name.data(), &count, nullptr, nullptr, nullptr, nullptr);
    if (rc == ERROR_MORE_DATA && name.size() < kMaxNameUnits) {
      DWORD sub = static_cast<DWORD>(name.size() * 2), unusedName = 0, unusedData = 0;
      MaxLengths(key.get(), &sub, &unusedName, &unusedData);
      name.resize(std::min(sub, kMaxNameUnits));
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    names->emplace_back(name.data(), count);
    ++index;
  }
  return true;
}

bool CCurrentUserRegAccess::EnumValues(std::map<std::u16string, std::u16string>* values) {
  if (!values) return false;
  values->clear();
  Key key;
  if (!key.Open(path_, KEY_READ)) return false;
  ForEachValue(key.get(), 260, 33160, [&](std::u16string name, DWORD, const std::vector<BYTE>& data) {
    if (!name.empty()) (*values)[std::move(name)] = TextOf(data);
  });
  return true;
}

bool CCurrentUserRegAccess::EnumValueNames(std::vector<std::u16string>* names) {
  if (!names) return false;
  names->clear();
  Key key;
  if (!key.Open(path_, KEY_READ)) return false;
  ForEachValue(key.get(), 260, 0, [&](std::u16string name, DWORD, const std::vector<BYTE>&) {
    names->push_back(std::move(name));
  });
  return true;
}

bool CCurrentUserRegAccess::KeyExists() {
  Key key;
  return key.Open(path_, KEY_READ);
}

bool RegSetUserDword(const std::u16string& path, const std::u16string& name, DWORD value) {
  return CCurrentUserRegAccess(path).SetDword(name, value);
}

bool RegGetUserDword(const std::u16string& path, const std::u16string& name, DWORD* out) {
  return CCurrentUserRegAccess(path).GetDword(name, out);
}

}  // namespace Qvpf
