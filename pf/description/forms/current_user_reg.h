#pragma once
// Per-user registry access under HKEY_CURRENT_USER: an accessor of one key
// path that opens the key for each call, and DWORD values by path.
#include <string>
#include <utility>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class CCurrentUserRegAccess {
 public:
  explicit CCurrentUserRegAccess(std::u16string path) : path_(std::move(path)) {}
  virtual ~CCurrentUserRegAccess() = default;

  // REG_SZ only; a value of size 0 is an empty text.
  virtual bool GetString(const std::u16string& name, std::u16string* value);
  // Creates the key when it does not exist; REG_SZ with its zero.
  virtual bool SetString(const std::u16string& name, const std::u16string& value);
  virtual bool DeleteValue(const std::u16string& name);
  // Fails when the child has children of its own.
  virtual bool DeleteSubKey(const std::u16string& child);
  // The child keys in enumeration order; false when the key cannot be opened.
  virtual bool EnumSubKeys(std::vector<std::u16string>* out);
  virtual bool KeyExists();

  const std::u16string& Path() const { return path_; }

 private:
  std::u16string path_;
};

bool RegSetUserDword(const std::u16string& path, const std::u16string& name, DWORD value);
bool RegGetUserDword(const std::u16string& path, const std::u16string& name, DWORD* out);

}  // namespace Qvpf
