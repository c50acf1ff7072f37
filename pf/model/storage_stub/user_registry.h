#pragma once
// Per-user values of a printer under HKEY_CURRENT_USER: the printer's key is
// the description's per-user key and the printer's identity text.
#include <string>
#include <utility>

#include "velwin/win_types.h"

namespace Qvpf {

// One key path under HKEY_CURRENT_USER; each operation opens the key for the
// call and closes it again.
class CCurrentUserRegAccess {
 public:
  explicit CCurrentUserRegAccess(std::u16string path) : path_(std::move(path)) {}
  // Creates the key when it does not exist; REG_SZ with its zero.
  virtual bool SetString(const std::u16string& name, const std::u16string& value);
  // REG_SZ only; a value of size 0 is an empty text.
  virtual bool GetString(const std::u16string& name, std::u16string* value);
  virtual bool DeleteValue(const std::u16string& name);
  virtual bool KeyExists();

 private:
  std::u16string path_;
};

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path);
std::u16string MakeFavoriteSubKey(const std::u16string& name);
bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value);
bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value);

}  // namespace Qvpf
