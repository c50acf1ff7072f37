#pragma once
// One key path under HKEY_CURRENT_USER with typed writers, readers, deletion
// and enumeration. Every call opens the key, does its work and closes it
// again: no handle stays open between calls.
#include <map>
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class CCurrentUserRegAccess {
 public:
  explicit CCurrentUserRegAccess(std::u16string path) : path_(std::move(path)) {}
  virtual ~CCurrentUserRegAccess() = default;

  // Writers create the key (and missing parents) when it does not exist.
  // Each string with its NUL, then one more; an empty list stores one NUL.
  virtual bool SetMultiSz(const std::u16string& name, const std::vector<std::u16string>& values);
  virtual bool SetDword(const std::u16string& name, DWORD value);
  virtual bool SetBinary(const std::u16string& name, const BYTE* bytes, DWORD count);
  // REG_SZ with its terminating NUL.
  virtual bool SetString(const std::u16string& name, const std::u16string& value);

  // REG_MULTI_SZ only, not empty; the list is emptied first.
  virtual bool GetMultiSz(const std::u16string& name, std::vector<std::u16string>* values);
  // Any type of at most 4 bytes (a shorter value is zero-extended).
  virtual bool GetDword(const std::u16string& name, DWORD* value);
  // REG_BINARY only. Without a buffer: the size in *count. With one: *count
  // is its capacity; a larger value fails.
  virtual bool GetBinary(const std::u16string& name, BYTE* buffer, DWORD* count);
  // REG_SZ only; a value of size 0 is an empty text.
  virtual bool GetString(const std::u16string& name, std::u16string* value);

  // Fails when the child has children of its own.
  virtual bool DeleteSubKey(const std::u16string& child);
  virtual bool DeleteValue(const std::u16string& name);
  // Lists are emptied first; true when the key opened. Entries longer than
  // the usual buffers are read with a larger one rather than ending the list.
  virtual bool EnumSubKeys(std::vector<std::u16string>* names);
  // Every named value read as UTF-16 text up to its first NUL; the unnamed
  // value is skipped.
  virtual bool EnumValues(std::map<std::u16string, std::u16string>* values);
  // The unnamed value is listed as an empty name.
  virtual bool EnumValueNames(std::vector<std::u16string>* names);
  virtual bool KeyExists();

  const std::u16string& Path() const { return path_; }

 private:
  std::u16string path_;
};

bool RegSetUserDword(const std::u16string& path, const std::u16string& name, DWORD value);
bool RegGetUserDword(const std::u16string& path, const std::u16string& name, DWORD* out);

}  // namespace Qvpf
