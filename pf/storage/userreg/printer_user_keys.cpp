/*
 * Builds the path of a printer's per-user registry key and reads, writes and deletes what lies
 * under it. Value access goes through SubKeyPath, which joins base key, identity and subkey;
 * writes also pass EnsurePrinterUserKey, so the first one purges orphans, creates the key and
 * stamps it with the printer's attributes. That stamp later decides which printer keys may be
 * deleted. Favourites are subkeys with hex-encoded names, listed into a CFavoriteRegInfo. No state
 * is held here between calls; it lives in the registry and the printer's data.
 */
#include "storage/userreg/printer_user_keys.h"

#include <algorithm>

#include "description/driver/printer_data.h"
#include "description/dxdset/dxd_singleton.h"
#include "description/text/string_convert.h"
#include "description/userreg/current_user_reg.h"
#include "storage/userreg/favorite_reg_info.h"
#include "velwin/last_error.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

constexpr const char16_t* kDontShowKey = u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DontShowMeThisDialogAgain";

std::u16string BaseKey(HANDLE printer) { return CDXDSingleton::GetInstance()->GetUserRegistrySubKey(printer); }

// The printer key + "\" + subkey, after the printer key exists when asked.
bool SubKeyPath(HANDLE printer, const std::u16string& subkey, bool create, std::u16string* path) {
  std::u16string printerKey;
  if (!GetPrinterUserKeyPath(printer, &printerKey)) return false;
  // Reads and value deletions pass create as false, so they never make a printer key.
  if (create && !EnsurePrinterUserKey(printer, printerKey)) return false;
  *path = printerKey + u"\\" + subkey;
  return true;
}

bool IsHexName(std::u16string_view name) {
  // Four digits stand for one UTF-16 unit: "0041" passes, "004" does not. An empty name passes as
  // zero units.
  if (name.size() % 4 != 0) return false;
  return std::all_of(name.begin(), name.end(), [](char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
  });
}

// The 4-byte stamp of a printer key; false when it has none of that size.
bool ReadStamp(HKEY base, const std::u16string& name, DWORD* stamp) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(base, name.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
  BYTE bytes[4] = {};
  DWORD size = sizeof bytes;
  DWORD type = 0;
  // The stamp is the key's unnamed default value. Data longer than the buffer fails with
  // ERROR_MORE_DATA and so counts as no stamp.
  const LSTATUS rc = RegQueryValueExW(key, nullptr, nullptr, &type, bytes, &size);
  RegCloseKey(key);
  if (rc != ERROR_SUCCESS || size == 0) return false;
  *stamp = DWORD{bytes[0]} | DWORD{bytes[1]} << 8 | DWORD{bytes[2]} << 16 | DWORD{bytes[3]} << 24;
  return true;
}

// The child lies beside the printer keys, directly under the base key, so its removal affects
// every printer that shares that base. A missing child gives false.
bool DeleteBaseChild(HANDLE printer, const char16_t* child) {
  HKEY base = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, BaseKey(printer).c_str(), 0, KEY_ALL_ACCESS, &base) != ERROR_SUCCESS)
    return false;
  const LSTATUS rc = RegDeleteTreeW(base, child);
  RegCloseKey(base);
  return rc == ERROR_SUCCESS;
}

}  // namespace

bool GetPrinterUserKeyPath(HANDLE printer, std::u16string* path) {
  std::u16string id;
  // Asking for the path can itself give the printer an identity, even on behalf of a read. An
  // empty identity is refused because the path would be the same for all printers of this base
  // key.
  if (!path || !GetOrCreatePrinterId(printer, &id) || id.empty()) return false;
  *path = BaseKey(printer) + u"\\" + id;
  return true;
}

bool ReadPrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::u16string* value) {
  std::u16string path;
  return value && SubKeyPath(printer, subkey, false, &path) && CCurrentUserRegAccess(path).GetString(name, value);
}

bool ReadPrinterUserDword(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD* value) {
  std::u16string path;
  return value && SubKeyPath(printer, subkey, false, &path) && CCurrentUserRegAccess(path).GetDword(name, value);
}

bool ReadPrinterUserMultiSz(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            std::vector<std::u16string>* values) {
  std::u16string path;
  return values && SubKeyPath(printer, subkey, false, &path) &&
         CCurrentUserRegAccess(path).GetMultiSz(name, values);
}

bool ReadPrinterUserBlob(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                         std::vector<BYTE>* bytes) {
  std::u16string path;
  if (!bytes || !SubKeyPath(printer, subkey, false, &path)) return false;
  CCurrentUserRegAccess access(path);
  DWORD size = 0;
  // The first call passes no buffer and only learns the size; it also tells a missing value
  // (false) from an empty one (size 0, true).
  if (!access.GetBinary(name, nullptr, &size)) return false;
  std::vector<BYTE> data(size);
  if (size && !access.GetBinary(name, data.data(), &size)) return false;
  // The second call may report fewer bytes than the first, so the vector is cut to what was really
  // read.
  data.resize(size);
  *bytes = std::move(data);
  return true;
}

bool ReadPrinterUserBinary(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                           std::vector<BYTE>* bytes) {
  std::vector<BYTE> data;
  // Reading into a local vector leaves the caller's bytes untouched on failure. On success the
  // stored bytes go in front: {9} with a stored "ab" becomes {'a', 'b', 9}.
  if (!bytes || !ReadPrinterUserBlob(printer, subkey, name, &data) || data.empty()) return false;
  bytes->insert(bytes->begin(), data.begin(), data.end());
  return true;
}

bool WritePrinterUserString(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::u16string& value) {
  std::u16string path;
  return SubKeyPath(printer, subkey, true, &path) && CCurrentUserRegAccess(path).SetString(name, value);
}

bool WritePrinterUserDword(HANDLE printer, const std::u16string& subkey, const std::u16string& name, DWORD value) {
  std::u16string path;
  return SubKeyPath(printer, subkey, true, &path) && CCurrentUserRegAccess(path).SetDword(name, value);
}

bool WritePrinterUserMultiSz(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                             const std::vector<std::u16string>& values) {
  std::u16string path;
  return SubKeyPath(printer, subkey, true, &path) && CCurrentUserRegAccess(path).SetMultiSz(name, values);
}

bool WritePrinterUserBinary(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                            const std::vector<BYTE>& bytes) {
  return WritePrinterUserBlob(printer, subkey, name, bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool WritePrinterUserBlob(HANDLE printer, const std::u16string& subkey, const std::u16string& name,
                          const BYTE* bytes, DWORD count) {
  std::u16string path;
  return SubKeyPath(printer, subkey, true, &path) && CCurrentUserRegAccess(path).SetBinary(name, bytes, count);
}

bool DeletePrinterUserValue(HANDLE printer, const std::u16string& subkey, const std::u16string& name) {
  std::u16string path;
  return SubKeyPath(printer, subkey, false, &path) && CCurrentUserRegAccess(path).DeleteValue(name);
}

bool EnsurePrinterUserKey(HANDLE printer, const std::u16string& printerKey) {
  HKEY key = nullptr;
  // A key that opens is taken as it is, without a purge or a new stamp, so ordinary writes don't
  // pay for enumerating and opening the printers.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, printerKey.c_str(), 0, KEY_WRITE, &key) == ERROR_SUCCESS) {
    RegCloseKey(key);
    return true;
  }
  // The result is ignored on purpose: a purge that had to stop early must not block the write that
  // needs this key.
  PurgeOrphanPrinterUserKeys(printer);
  if (RegCreateKeyExW(HKEY_CURRENT_USER, printerKey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                      nullptr, &key, nullptr) != ERROR_SUCCESS)
    return false;
  PrinterInfoHolder info{nullptr, printer, 5};
  bool stamped = false;
  if (LoadPrinterInfo(info)) {
    const DWORD attributes = reinterpret_cast<const PRINTER_INFO_5W*>(info.buffer.get())->Attributes;
    // Low byte first, the order in which ReadStamp joins them again: attributes of 0x40 are stored
    // as 40 00 00 00.
    const BYTE bytes[4] = {static_cast<BYTE>(attributes), static_cast<BYTE>(attributes >> 8),
                           static_cast<BYTE>(attributes >> 16), static_cast<BYTE>(attributes >> 24)};
    stamped = RegSetValueExW(key, nullptr, 0, REG_BINARY, bytes, 4) == ERROR_SUCCESS;
    FreePrinterInfo(info);
  }
  RegCloseKey(key);
  // False here makes SubKeyPath fail, so the value that was to be written is not stored.
  return stamped;
}

bool PurgeOrphanPrinterUserKeys(HANDLE printer) {
  // Any failure to learn the live identities ends the purge: a key of a
  // printer that exists must never be taken for an orphan.
  DWORD needed = 0, returned = 0;
  std::vector<std::u16string> live;
  // This call asks for the buffer size. With no local printers it succeeds outright; otherwise
  // ERROR_INSUFFICIENT_BUFFER is the expected answer, and any other error ends the purge.
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, nullptr, 0, &needed, &returned)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return false;
  }
  // Less than one record means there are no local printers. The live list then stays empty and
  // each stamped local key counts as an orphan.
  if (needed >= sizeof(PRINTER_INFO_4W)) {
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 4, buffer.data(), needed, &needed, &returned)) return false;
    const auto* infos = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) {
      std::u16string name = infos[i].pPrinterName ? infos[i].pPrinterName : u"";
      HANDLE other = nullptr;
      if (!OpenPrinterW(name.data(), &other, nullptr)) return false;
      std::u16string id;
      if (GetPrinterDataString(other, u"", u"PRNID", &id)) live.push_back(id);
      ClosePrinter(other);
    }
  }
  std::vector<std::u16string> names = EnumPrinterUserKeys(printer);
  // The names left over are only candidates. They can include watermarks, forms and the keys of
  // printer connections, which PRINTER_ENUM_LOCAL does not list; DeleteLocalPrinterUserKeys spares
  // those by their stamp.
  std::erase_if(names, [&](const std::u16string& n) { return std::find(live.begin(), live.end(), n) != live.end(); });
  if (!names.empty()) DeleteLocalPrinterUserKeys(printer, names);
  return true;
}

bool DeleteLocalPrinterUserKeys(HANDLE printer, const std::vector<std::u16string>& names) {
  HKEY base = nullptr;
  // False is reserved for a listed key that stays because it is not local, so a base key that
  // cannot be opened counts as true.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, BaseKey(printer).c_str(), 0, KEY_ALL_ACCESS, &base) != ERROR_SUCCESS)
    return true;
  bool result = true;
  for (const auto& name : names) {
    DWORD stamp = 0;
    if (!ReadStamp(base, name, &stamp)) continue;  // watermarks, forms, unstamped keys
    if (stamp & PRINTER_ATTRIBUTE_LOCAL) {
      // The whole tree has to go, since a printer key holds subkeys and RegDeleteKeyW refuses a
      // key that has any.
      RegDeleteTreeW(base, name.c_str());
    } else {
      // The loop goes on: one key that stays does not stop the deletion of the local ones after
      // it.
      result = false;
    }
  }
  RegCloseKey(base);
  return result;
}

std::vector<std::u16string> EnumPrinterUserKeys(HANDLE printer) {
  std::vector<std::u16string> names;
  CCurrentUserRegAccess(BaseKey(printer)).EnumSubKeys(&names);
  return names;
}

bool RemovePrinterUserData(HANDLE printer) {
  std::u16string id;
  // The identity is only read here, so a printer without one gives false instead of being given a
  // new one just for the removal.
  if (!GetPrinterDataString(printer, u"", u"PRNID", &id)) return false;
  // The dialog switches are stored under the identity and go only if the key was not held back by
  // its stamp. For a printer connection both stay, and the result is still true.
  if (DeleteLocalPrinterUserKeys(printer, {id}) && GetOrCreatePrinterId(printer, &id)) {
    CCurrentUserRegAccess dontShow(kDontShowKey);
    std::u16string text;
    if (dontShow.GetString(id, &text)) dontShow.DeleteValue(id);
    if (dontShow.GetString(id + u"IsInitialized", &text)) dontShow.DeleteValue(id + u"IsInitialized");
  }
  return true;
}

bool DeleteUserWatermarks(HANDLE printer) { return DeleteBaseChild(printer, u"WaterMark"); }
bool DeleteUserCustomForms(HANDLE printer) { return DeleteBaseChild(printer, u"CustomForms"); }

// Encoding keeps a backslash in a name from splitting the key path. "Ab" gives
// "Favorite\00410062".
std::u16string MakeFavoriteSubKey(const std::u16string& name) { return u"Favorite\\" + WStringToHex4(name); }

std::u16string GetFavoriteKeyPath(HANDLE printer) {
  std::u16string path;
  if (!GetPrinterUserKeyPath(printer, &path)) return {};
  return path + u"\\Favorite";
}

// 63 units encode to 252 digits and pass; 64 encode to 256 and fail.
bool IsListableFavoriteName(const std::u16string& name) { return !name.empty() && name.size() * 4 < 255; }

void EnumFavoriteKeys(CFavoriteRegInfo* favorites) {
  if (!favorites) return;
  // Cleared before any early return, so a printer without an identity or a failed listing shows no
  // names from an earlier run.
  favorites->Names().clear();
  if (favorites->KeyPath().empty()) return;
  std::vector<std::u16string> keys;
  if (!CCurrentUserRegAccess(favorites->KeyPath()).EnumSubKeys(&keys)) return;
  for (const auto& key : keys) {
    // The list shows names up to the size its buffer has always had.
    if (key.size() > 254) continue;
    // A key that is not made of whole hex groups, such as "004", still takes a position in the
    // list, with an empty name.
    favorites->Names().push_back(IsHexName(key) ? Hex4ToWString(key) : std::u16string());
  }
}

}  // namespace Qvpf
