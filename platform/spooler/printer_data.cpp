// Printer data: values under keys of a printer ("PrinterDriverData" and its
// subkeys), names compared without regard to case. These calls return their
// error code instead of setting the last error.
#include <algorithm>

#include "spooler/spooler_internal.h"

namespace velwin::spooler {

namespace {

constexpr std::u16string_view kDriverDataKey = u"PrinterDriverData";

// Splits a key path at backslashes; empty components are refused.
bool KeyComponents(std::u16string_view path, std::vector<std::u16string>* parts) {
  parts->clear();
  size_t start = 0;
  while (true) {
    const size_t end = std::min(path.find(u'\\', start), path.size());
    if (end == start) return false;
    parts->emplace_back(path.substr(start, end - start));
    if (end == path.size()) return true;
    start = end + 1;
  }
}

std::u16string Join(const std::vector<std::u16string>& parts, size_t count) {
  std::u16string path;
  for (size_t i = 0; i < count; ++i) {
    if (i) path += u'\\';
    path += parts[i];
  }
  return path;
}

struct KeyRow {
  std::u16string path;
  std::string fold;
};

std::vector<KeyRow> AllKeys(int64_t printer_id) {
  store::Statement q(Database(), "SELECT path, path_fold FROM spl_keys WHERE printer_id = ? ORDER BY path_fold");
  q.Bind(1, printer_id);
  std::vector<KeyRow> keys;
  while (q.Step()) keys.push_back({ToUtf16(q.Text(0)), q.Text(1)});
  return keys;
}

bool KeyExists(int64_t printer_id, const std::string& fold) {
  store::Statement q(Database(), "SELECT 1 FROM spl_keys WHERE printer_id = ? AND path_fold = ?");
  q.Bind(1, printer_id).Bind(2, fold);
  return q.Step();
}

bool IsBelow(const std::string& path, const std::string& key) {
  return path.size() > key.size() && path.compare(0, key.size(), key) == 0 && path[key.size()] == '\\';
}

// Checks the handle for a printer-data call; ERROR_SUCCESS when usable.
DWORD CheckHandle(HANDLE h, bool write, std::shared_ptr<PrinterHandle>* out) {
  auto handle = FindPrinterHandleQuietly(h);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (handle->server) return ERROR_NOT_SUPPORTED;  // the server's own settings are not kept
  if (write && !handle->admin) return ERROR_ACCESS_DENIED;
  if (!PrinterExists(handle->printer_id)) return ERROR_PRINTER_DELETED;
  *out = std::move(handle);
  return ERROR_SUCCESS;
}

DWORD GetValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
               LPDWORD pcbNeeded) {
  if (!pKeyName || !*pKeyName || !pValueName || !pcbNeeded) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<PrinterHandle> handle;
  if (DWORD error = CheckHandle(h, false, &handle)) return error;
  store::Statement q(Database(),
                     "SELECT type, data FROM spl_values WHERE printer_id = ? AND key_fold = ? AND name_fold = ?");
  q.Bind(1, handle->printer_id).Bind(2, Fold(WideView(pKeyName))).Bind(3, Fold(WideView(pValueName)));
  if (!q.Step()) return ERROR_FILE_NOT_FOUND;
  const auto data = q.Blob(1);
  if (pType) *pType = static_cast<DWORD>(q.Int(0));
  *pcbNeeded = static_cast<DWORD>(data.size());
  if (nSize < data.size()) return ERROR_MORE_DATA;
  if (!data.empty()) {
    if (!pData) return ERROR_INVALID_PARAMETER;
    std::memcpy(pData, data.data(), data.size());
  }
  return ERROR_SUCCESS;
}

DWORD SetValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  if (!pKeyName || !pValueName || (!pData && cbData)) return ERROR_INVALID_PARAMETER;
  std::vector<std::u16string> parts;
  if (!KeyComponents(WideView(pKeyName), &parts)) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<PrinterHandle> handle;
  if (DWORD error = CheckHandle(h, true, &handle)) return error;
  auto& db = Database();
  store::Transaction tx(db);
  // The key and every key above it come into being as on the registry.
  store::Statement key(db, "INSERT OR IGNORE INTO spl_keys(printer_id, path, path_fold) VALUES(?, ?, ?)");
  for (size_t n = 1; n <= parts.size(); ++n) {
    const auto path = Join(parts, n);
    key.Bind(1, handle->printer_id).Bind(2, ToUtf8(path)).Bind(3, Fold(path)).Run();
  }
  const auto name = WideView(pValueName);
  store::Statement put(db,
                       "INSERT INTO spl_values(printer_id, key_fold, name, name_fold, type, data, seq) "
                       "VALUES(?1, ?2, ?3, ?4, ?5, ?6, "
                       "(SELECT coalesce(max(seq), 0) + 1 FROM spl_values WHERE printer_id = ?1 AND key_fold = ?2)) "
                       "ON CONFLICT(printer_id, key_fold, name_fold) DO UPDATE SET "
                       "type = excluded.type, data = excluded.data");
  put.Bind(1, handle->printer_id).Bind(2, Fold(Join(parts, parts.size()))).Bind(3, ToUtf8(name)).Bind(4, Fold(name));
  put.Bind(5, int64_t{Type}).BindBlob(6, std::span<const uint8_t>(pData, cbData)).Run();
  tx.Commit();
  return ERROR_SUCCESS;
}

DWORD DeleteValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName) {
  if (!pKeyName || !*pKeyName || !pValueName) return ERROR_INVALID_PARAMETER;
  std::shared_ptr<PrinterHandle> handle;
  if (DWORD error = CheckHandle(h, true, &handle)) return error;
  auto& db = Database();
  store::Statement erase(db, "DELETE FROM spl_values WHERE printer_id = ? AND key_fold = ? AND name_fold = ?");
  erase.Bind(1, handle->printer_id).Bind(2, Fold(WideView(pKeyName))).Bind(3, Fold(WideView(pValueName))).Run();
  return db.Changes() ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
}

}  // namespace

}  // namespace velwin::spooler

using namespace velwin;
using namespace velwin::spooler;

DWORD WINAPI GetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData,
                               DWORD nSize, LPDWORD pcbNeeded) {
  return GuardedStatus([&] { return GetValue(hPrinter, pKeyName, pValueName, pType, pData, nSize, pcbNeeded); });
}

DWORD WINAPI SetPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData,
                               DWORD cbData) {
  return GuardedStatus([&] { return SetValue(hPrinter, pKeyName, pValueName, Type, pData, cbData); });
}

DWORD WINAPI DeletePrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPCWSTR pValueName) {
  return GuardedStatus([&] { return DeleteValue(hPrinter, pKeyName, pValueName); });
}

DWORD WINAPI GetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
                             LPDWORD pcbNeeded) {
  const std::u16string key(kDriverDataKey);
  return GetPrinterDataExW(hPrinter, key.c_str(), pValueName, pType, pData, nSize, pcbNeeded);
}

DWORD WINAPI SetPrinterDataW(HANDLE hPrinter, LPWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  const std::u16string key(kDriverDataKey);
  return SetPrinterDataExW(hPrinter, key.c_str(), pValueName, Type, pData, cbData);
}

DWORD WINAPI DeletePrinterDataW(HANDLE hPrinter, LPWSTR pValueName) {
  const std::u16string key(kDriverDataKey);
  return DeletePrinterDataExW(hPrinter, key.c_str(), pValueName);
}

DWORD WINAPI EnumPrinterDataExW(HANDLE hPrinter, LPCWSTR pKeyName, LPBYTE pEnumValues, DWORD cbEnumValues,
                                LPDWORD pcbEnumValues, LPDWORD pnEnumValues) {
  return GuardedStatus([&]() -> DWORD {
    if (!pKeyName || !*pKeyName || !pcbEnumValues || !pnEnumValues) return ERROR_INVALID_PARAMETER;
    *pnEnumValues = 0;
    std::shared_ptr<PrinterHandle> handle;
    if (DWORD error = CheckHandle(hPrinter, false, &handle)) return error;
    const auto key = Fold(WideView(pKeyName));
    if (!KeyExists(handle->printer_id, key)) return ERROR_FILE_NOT_FOUND;
    struct Value {
      std::u16string name;
      DWORD type;
      std::vector<uint8_t> data;
    };
    std::vector<Value> values;
    store::Statement q(Database(),
                       "SELECT name, type, data FROM spl_values WHERE printer_id = ? AND key_fold = ? ORDER BY seq");
    q.Bind(1, handle->printer_id).Bind(2, key);
    while (q.Step()) values.push_back({ToUtf16(q.Text(0)), static_cast<DWORD>(q.Int(1)), q.Blob(2)});
    const size_t fixed = sizeof(PRINTER_ENUM_VALUESW);
    const BOOL ok =
        PackResult(fixed * values.size(), pEnumValues, cbEnumValues, pcbEnumValues, [&](Packer& packer, BYTE* at) {
          for (size_t i = 0; i < values.size(); ++i) {
            auto* entry = reinterpret_cast<PRINTER_ENUM_VALUESW*>(at + i * fixed);
            entry->pValueName = packer.String(values[i].name);
            entry->cbValueName = static_cast<DWORD>((values[i].name.size() + 1) * sizeof(WCHAR));
            entry->dwType = values[i].type;
            entry->pData = values[i].data.empty() ? nullptr : packer.Bytes(values[i].data);
            entry->cbData = static_cast<DWORD>(values[i].data.size());
          }
        });
    if (!ok) return GetLastError() == ERROR_INSUFFICIENT_BUFFER ? ERROR_MORE_DATA : GetLastError();
    *pnEnumValues = static_cast<DWORD>(values.size());
    return ERROR_SUCCESS;
  });
}

DWORD WINAPI EnumPrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName, LPWSTR pSubkey, DWORD cbSubkey, LPDWORD pcbSubkey) {
  return GuardedStatus([&]() -> DWORD {
    if (!pKeyName || !pcbSubkey) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<PrinterHandle> handle;
    if (DWORD error = CheckHandle(hPrinter, false, &handle)) return error;
    const auto key = Fold(WideView(pKeyName));
    const bool top = key.empty();
    if (!top && !KeyExists(handle->printer_id, key)) return ERROR_FILE_NOT_FOUND;
    // The names of the key's immediate subkeys (the top keys for ""), as a
    // list of strings closed by an empty one.
    std::u16string list;
    for (const auto& row : AllKeys(handle->printer_id)) {
      if (top ? row.fold.find('\\') != std::string::npos
              : !IsBelow(row.fold, key) || row.fold.find('\\', key.size() + 1) != std::string::npos)
        continue;
      const size_t cut = row.path.find_last_of(u'\\');
      list += row.path.substr(cut == std::u16string::npos ? 0 : cut + 1);
      list.push_back(u'\0');
    }
    list.push_back(u'\0');
    const size_t bytes = list.size() * sizeof(WCHAR);
    *pcbSubkey = static_cast<DWORD>(bytes);
    if (cbSubkey < bytes || !pSubkey) return ERROR_MORE_DATA;
    std::memcpy(pSubkey, list.data(), bytes);
    return ERROR_SUCCESS;
  });
}

DWORD WINAPI DeletePrinterKeyW(HANDLE hPrinter, LPCWSTR pKeyName) {
  return GuardedStatus([&]() -> DWORD {
    if (!pKeyName || !*pKeyName) return ERROR_INVALID_PARAMETER;
    std::shared_ptr<PrinterHandle> handle;
    if (DWORD error = CheckHandle(hPrinter, true, &handle)) return error;
    const auto key = Fold(WideView(pKeyName));
    auto& db = Database();
    store::Transaction tx(db);
    if (!KeyExists(handle->printer_id, key)) return ERROR_FILE_NOT_FOUND;
    // The key goes with its subkeys and all their values.
    store::Statement erase_key(db, "DELETE FROM spl_keys WHERE printer_id = ? AND path_fold = ?");
    store::Statement erase_values(db, "DELETE FROM spl_values WHERE printer_id = ? AND key_fold = ?");
    for (const auto& row : AllKeys(handle->printer_id)) {
      if (row.fold != key && !IsBelow(row.fold, key)) continue;
      erase_key.Bind(1, handle->printer_id).Bind(2, row.fold).Run();
      erase_values.Bind(1, handle->printer_id).Bind(2, row.fold).Run();
    }
    tx.Commit();
    return ERROR_SUCCESS;
  });
}
