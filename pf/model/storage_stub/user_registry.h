#pragma once
// Per-user values of a printer under HKEY_CURRENT_USER: the printer's key is
// the description's per-user key and the printer's identity text.
#include <string>
#include <utility>

#include "description/forms/current_user_reg.h"
#include "velwin/win_types.h"

namespace Qvpf {

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path);
std::u16string MakeFavoriteSubKey(const std::u16string& name);
bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value);
bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value);

}  // namespace Qvpf
