/*
 * Builds a printer's per-user key path and reads or writes strings in subkeys below it through
 * CCurrentUserRegAccess. Both string functions resolve the path first and return false if that
 * fails, before touching the value.
 */
#include "model/storage_stub/user_registry.h"

#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"

namespace Qvpf {

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path) {
  std::u16string id;
  // The null check comes first, so no id is requested when there is nowhere to put the path.
  if (!path || !GetOrCreatePrinterId(printer, &id)) return false;
  *path = CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer) + u"\\" + id;
  return true;
}

// The result is relative, fit to be passed as the subkey of the string functions: name "A" gives
// "Favorite\A".
std::u16string MakeFavoriteSubKey(const std::u16string& name) { return u"Favorite\\" + name; }

bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value) {
  std::u16string path;
  return GetPrinterUserKeyPath(printer, &path) && CCurrentUserRegAccess(path + u"\\" + subkey).SetString(name, value);
}

bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value) {
  std::u16string path;
  return value && GetPrinterUserKeyPath(printer, &path) &&
         CCurrentUserRegAccess(path + u"\\" + subkey).GetString(name, value);
}

}  // namespace Qvpf
