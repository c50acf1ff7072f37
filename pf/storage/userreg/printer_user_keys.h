#pragma once
// The current user's key of a printer: base key of the driver family +
// "\" + the printer's identity ("PRNID"), with one subkey per store or
// caller; its creation stamp, the purge of keys of deleted local printers,
// and the keys of the printer's favourites.
#include <map>
#include <string>
#include <vector>

#include "velwin/win_types.h"

namespace Qvpf {

class CFavoriteRegInfo;

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path);

bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value);
bool ReadPrinterUserDword(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD* value);
bool ReadPrinterUserMultiSz(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            std::vector<std::u16string>* values);
// The bytes are inserted at the front of the vector; an empty value fails.
bool ReadPrinterUserBinary(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::vector<BYTE>* bytes);
// The value's bytes (an empty vector for a value of size 0); false when
// missing.
bool ReadPrinterUserBlob(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                         std::vector<BYTE>* bytes);

bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value);
bool WritePrinterUserDword(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD value);
bool WritePrinterUserMultiSz(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                             const std::vector<std::u16string>& values);
bool WritePrinterUserBinary(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::vector<BYTE>& bytes);
bool WritePrinterUserBlob(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                          const BYTE* bytes, DWORD count);
// The printer key is not created for this.
bool DeletePrinterUserValue(HANDLE printer, const std::u16string& subkey, const std::u16string& name);

// Creates the printer key with its stamp (the printer's attribute bits) on
// the first write, purging keys of deleted local printers first.
bool EnsurePrinterUserKey(HANDLE printer, const std::u16string& printerKey);
// Deletes the keys of local printers that no longer exist. Nothing is
// deleted unless every installed printer could be asked for its identity.
bool PurgeOrphanPrinterUserKeys(HANDLE printer);
// Deletes the listed printer keys whose stamp carries the local bit; false
// when a listed key stays because it belongs to a printer that is not local.
bool DeleteLocalPrinterUserKeys(HANDLE printer, const std::vector<std::u16string>& names);
std::vector<std::u16string> EnumPrinterUserKeys(HANDLE printer);
bool RemovePrinterUserData(HANDLE printer);
bool DeleteUserWatermarks(HANDLE printer);
bool DeleteUserCustomForms(HANDLE printer);

// "Favorite\" + the name as four lower-case hexadecimal digits per unit.
std::u16string MakeFavoriteSubKey(const std::u16string& name);
// Empty when the printer has no identity: such a path would be shared by
// every printer of the driver family.
std::u16string GetFavoriteKeyPath(HANDLE printer);
// A name whose key the favourites list can show (encoded below 255 units).
bool IsListableFavoriteName(const std::u16string& name);
void EnumFavoriteKeys(CFavoriteRegInfo* favorites);

}  // namespace Qvpf
