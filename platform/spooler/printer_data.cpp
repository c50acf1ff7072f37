// Printer data: values under keys of a printer ("PrinterDriverData" and its
// subkeys), kept in the printer's registry key, names compared without
// regard to case. These calls return their error code instead of setting
// the last error.
#include "spooler/spooler_internal.h"

namespace velwin::spooler {

namespace {

// The handle of a printer-data call, checked; null with *error set. A
// server's printer keeps its data on the server.
std::shared_ptr<PrinterHandle> DataHandle(HANDLE h, bool write, DWORD* error) {
  auto handle = FindPrinterHandleQuietly(h);
  *error = !handle                  ? ERROR_INVALID_HANDLE
           : handle->server         ? ERROR_NOT_SUPPORTED  // the server's own settings are not kept
           : write && !handle->admin ? ERROR_ACCESS_DENIED
                                     : ERROR_SUCCESS;
  return *error == ERROR_SUCCESS ? handle : nullptr;
}

// The checked handle of a printer-data call and the database its printer
// is kept in; `error` is set when the handle refuses the call.
struct DataCall {
  std::shared_ptr<PrinterHandle> handle;
  store::Db* db = nullptr;
  DWORD error = ERROR_SUCCESS;
};

DataCall OpenDataCall(HANDLE h, bool write) {
  DataCall call;
  call.handle = DataHandle(h, write, &call.error);
  if (call.handle) call.db = &HandleDatabase(*call.handle);
  return call;
}

// The name of the handle's printer in its database; ERROR_SUCCESS when it
// is there. Run inside the call's transaction or snapshot.
DWORD LivePrinter(store::Db& db, const PrinterHandle& handle, std::u16string* printer) {
  *printer = PrinterName(db, handle.printer_id);
  return printer->empty() ? ERROR_PRINTER_DELETED : ERROR_SUCCESS;
}

// Splits a key path given by the caller; empty levels are refused.
bool KeyLevels(LPCWSTR key, std::vector<std::u16string_view>* levels) {
  return registry::SplitLevels(WideView(key), levels) == registry::PathError::kNone;
}

// The registry key of the key path a call names under its printer: *key is
// 0 when the path is not there; "" names the printer's own key. An error
// when the printer is gone (ERROR_PRINTER_DELETED) or the path is not one
// (ERROR_FILE_NOT_FOUND). Run inside the call's transaction or snapshot.
DWORD FindDataKey(const DataCall& call, LPCWSTR keyName, int64_t* key) {
  *key = 0;
  std::u16string printer;
  if (DWORD error = LivePrinter(*call.db, *call.handle, &printer)) return error;
  std::vector<std::u16string_view> levels;
  if (*keyName && !KeyLevels(keyName, &levels)) return ERROR_FILE_NOT_FOUND;
  *key = registry::FindMachineKey(*call.db, PrinterKeyLevels(printer, levels));
  return ERROR_SUCCESS;
}

DWORD GetValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName, LPDWORD pType, LPBYTE pData, DWORD nSize,
               LPDWORD pcbNeeded) {
  if (!pKeyName || !*pKeyName || !pValueName || !pcbNeeded) return ERROR_INVALID_PARAMETER;
  const DataCall call = OpenDataCall(h, false);
  if (call.error) return call.error;
  std::optional<registry::Value> value;
  {
    registry::ReadSnapshot snapshot(*call.db);
    int64_t key = 0;
    if (DWORD error = FindDataKey(call, pKeyName, &key)) return error;
    if (key) value = registry::GetValue(*call.db, key, WideView(pValueName));
  }
  if (!value) return ERROR_FILE_NOT_FOUND;
  if (pType) *pType = value->type;
  *pcbNeeded = static_cast<DWORD>(value->data.size());
  if (nSize < value->data.size()) return ERROR_MORE_DATA;
  if (!value->data.empty()) {
    if (!pData) return ERROR_INVALID_PARAMETER;
    std::memcpy(pData, value->data.data(), value->data.size());
  }
  return ERROR_SUCCESS;
}

DWORD SetValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName, DWORD Type, LPBYTE pData, DWORD cbData) {
  if (!pKeyName || !pValueName || (!pData && cbData)) return ERROR_INVALID_PARAMETER;
  std::vector<std::u16string_view> levels;
  if (!KeyLevels(pKeyName, &levels)) return ERROR_INVALID_PARAMETER;
  const auto name = WideView(pValueName);
  if (name.size() > registry::kMaxValueNameLength) return ERROR_INVALID_PARAMETER;
  const DataCall call = OpenDataCall(h, true);
  if (call.error) return call.error;
  store::Transaction tx(*call.db);
  std::u16string printer;
  if (DWORD error = LivePrinter(*call.db, *call.handle, &printer)) return error;
  // The key and every key above it come into being, as on the registry.
  const int64_t key = registry::CreateMachineKey(*call.db, PrinterKeyLevels(printer, levels));
  registry::SetValue(*call.db, key, name, Type, std::span<const uint8_t>(pData, cbData));
  tx.Commit();
  return ERROR_SUCCESS;
}

DWORD DeleteValue(HANDLE h, LPCWSTR pKeyName, LPCWSTR pValueName) {
  if (!pKeyName || !*pKeyName || !pValueName) return ERROR_INVALID_PARAMETER;
  const DataCall call = OpenDataCall(h, true);
  if (call.error) return call.error;
  store::Transaction tx(*call.db);
  int64_t key = 0;
  if (DWORD error = FindDataKey(call, pKeyName, &key)) return error;
  if (!key || !registry::DeleteValue(*call.db, key, WideView(pValueName))) return ERROR_FILE_NOT_FOUND;
  tx.Commit();
  return ERROR_SUCCESS;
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
    const DataCall call = OpenDataCall(hPrinter, false);
    if (call.error) return call.error;
    std::vector<registry::Value> values;
    {
      registry::ReadSnapshot snapshot(*call.db);
      int64_t key = 0;
      if (DWORD error = FindDataKey(call, pKeyName, &key)) return error;
      if (!key) return ERROR_FILE_NOT_FOUND;
      values = registry::Values(*call.db, key);
    }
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
    const DataCall call = OpenDataCall(hPrinter, false);
    if (call.error) return call.error;
    std::vector<std::u16string> names;
    {
      registry::ReadSnapshot snapshot(*call.db);
      int64_t key = 0;
      if (DWORD error = FindDataKey(call, pKeyName, &key)) return error;
      // "" names the printer's own key, which always counts as there.
      if (!key && *pKeyName) return ERROR_FILE_NOT_FOUND;
      if (key) names = registry::SubkeyNames(*call.db, key);
    }
    // The names of the key's immediate subkeys, as a list of strings closed
    // by an empty one.
    std::u16string list;
    for (const auto& name : names) {
      list += name;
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
    const DataCall call = OpenDataCall(hPrinter, true);
    if (call.error) return call.error;
    store::Transaction tx(*call.db);
    int64_t key = 0;
    if (DWORD error = FindDataKey(call, pKeyName, &key)) return error;
    // The key goes with its subkeys and all their values.
    if (!key) return ERROR_FILE_NOT_FOUND;
    registry::DeleteTree(*call.db, key);
    tx.Commit();
    return ERROR_SUCCESS;
  });
}
