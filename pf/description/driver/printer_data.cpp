#include "description/driver/printer_data.h"

#include <cstring>

#include "description/driver/driver_files.h"
#include "velwin/registry.h"
#include "velwin/rpc.h"
#include "velwin/spooler.h"
#include "velwin/win_error.h"

namespace Qvpf {

namespace {

constexpr char16_t kDriverDataKey[] = u"PrinterDriverData";
constexpr char16_t kPrinterIdValue[] = u"PRNID";
constexpr DWORD kStackStringBytes = 2048;

std::u16string KeyOf(std::u16string_view subkey) {
  std::u16string key = kDriverDataKey;
  if (!subkey.empty()) {
    key += u'\\';
    key += subkey;
  }
  return key;
}

// The spooler's answer about one value before it is read: its type and
// size, or nothing when it is absent or empty (an empty value reads as
// absent).
struct ValueShape {
  DWORD type = 0;
  DWORD size = 0;
};

bool QueryShape(HANDLE printer, const std::u16string& key, const std::u16string& name, ValueShape* shape) {
  DWORD type = REG_NONE, needed = 0;
  const DWORD status = GetPrinterDataExW(printer, key.c_str(), name.c_str(), &type, nullptr, 0, &needed);
  if (status != ERROR_MORE_DATA || needed == 0) return false;
  shape->type = type;
  shape->size = needed;
  return true;
}

bool ReadInto(HANDLE printer, const std::u16string& key, const std::u16string& name, BYTE* buffer, DWORD size,
              DWORD* read) {
  DWORD type = REG_NONE, needed = 0;
  if (GetPrinterDataExW(printer, key.c_str(), name.c_str(), &type, buffer, size, &needed) != ERROR_SUCCESS)
    return false;
  if (read) *read = needed;
  return true;
}

bool Write(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD type, const void* data,
           DWORD size) {
  const std::u16string key = KeyOf(subkey);
  const std::u16string value(name);
  return SetPrinterDataExW(printer, key.c_str(), value.c_str(), type,
                           static_cast<LPBYTE>(const_cast<void*>(data)), size) == ERROR_SUCCESS;
}

}  // namespace

bool GetPrinterDataString(HANDLE printer, std::u16string_view subkey, std::u16string_view name, std::u16string* out) {
  const std::u16string key = KeyOf(subkey), value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape) || shape.type != REG_SZ) return false;
  // Two spare bytes keep the text terminated whatever the value holds.
  alignas(WCHAR) BYTE local[kStackStringBytes];
  std::unique_ptr<BYTE[]> heap;
  BYTE* buffer = local;
  const size_t room = size_t{shape.size} + 2;
  if (room > sizeof(local)) {
    heap = std::make_unique<BYTE[]>(room);
    buffer = heap.get();
  }
  std::memset(buffer, 0, room);
  if (!ReadInto(printer, key, value, buffer, shape.size, nullptr)) return false;
  // The buffer is a run of UTF-16 units written by the spooler.
  std::u16string text;
  for (size_t i = 0; i + 1 < room; i += 2) {
    char16_t unit;
    std::memcpy(&unit, buffer + i, sizeof(unit));
    if (unit == 0) break;
    text.push_back(unit);
  }
  if (out) *out = std::move(text);
  return true;
}

bool GetPrinterDataMultiSz(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                           std::vector<std::u16string>* out) {
  if (out) out->clear();
  const std::u16string key = KeyOf(subkey), value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape) || shape.type != REG_MULTI_SZ) return false;
  std::u16string units((shape.size + 1) / 2 + 1, u'\0');
  if (!ReadInto(printer, key, value, reinterpret_cast<BYTE*>(units.data()), shape.size, nullptr)) return false;
  if (!out) return true;
  for (size_t at = 0; at < units.size() && units[at] != 0;) {
    const size_t end = units.find(u'\0', at);
    out->push_back(units.substr(at, end - at));
    at = end + 1;
  }
  return true;
}

bool GetPrinterDataDword(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD* out) {
  const std::u16string key = KeyOf(subkey), value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape) || shape.size > sizeof(DWORD)) return false;
  DWORD number = 0;
  if (!ReadInto(printer, key, value, reinterpret_cast<BYTE*>(&number), sizeof(number), nullptr)) return false;
  if (out) *out = number;
  return true;
}

bool GetPrinterDataBinary(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                          std::vector<BYTE>* out) {
  if (out) out->clear();
  const std::u16string key = KeyOf(subkey), value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape) || shape.type != REG_BINARY) return false;
  std::vector<BYTE> bytes(shape.size);
  DWORD read = 0;
  if (!ReadInto(printer, key, value, bytes.data(), shape.size, &read)) return false;
  bytes.resize(read);
  if (out) *out = std::move(bytes);
  return true;
}

bool GetPrinterDataBinaryBuf(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD* size,
                             BYTE* buffer) {
  if (!size) return false;
  const std::u16string key = KeyOf(subkey), value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape) || shape.type != REG_BINARY) return false;
  if (*size < shape.size || !buffer) {
    *size = shape.size;
    return false;
  }
  DWORD read = 0;
  if (!ReadInto(printer, key, value, buffer, shape.size, &read)) return false;
  *size = read;
  return true;
}

std::unique_ptr<BYTE[]> GetPrinterDataBlob(HANDLE printer, std::u16string_view name, DWORD* size) {
  const std::u16string key = kDriverDataKey, value(name);
  ValueShape shape;
  if (!QueryShape(printer, key, value, &shape)) return nullptr;
  auto block = std::make_unique<BYTE[]>(shape.size);
  DWORD read = 0;
  if (!ReadInto(printer, key, value, block.get(), shape.size, &read)) return nullptr;
  if (size) *size = read;
  return block;
}

bool SetPrinterDataString(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                          std::u16string_view value) {
  const std::u16string text(value);
  return Write(printer, subkey, name, REG_SZ, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
}

bool SetPrinterDataMultiSz(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                           const std::vector<std::u16string>& values) {
  std::u16string units;
  for (const auto& v : values) {
    units += v;
    units.push_back(u'\0');
  }
  units.push_back(u'\0');
  return Write(printer, subkey, name, REG_MULTI_SZ, units.data(), static_cast<DWORD>(units.size() * sizeof(WCHAR)));
}

bool SetPrinterDataDword(HANDLE printer, std::u16string_view subkey, std::u16string_view name, DWORD value) {
  return Write(printer, subkey, name, REG_DWORD, &value, sizeof(value));
}

bool SetPrinterDataVector(HANDLE printer, std::u16string_view subkey, std::u16string_view name,
                          std::vector<BYTE>& value) {
  const bool ok = Write(printer, subkey, name, REG_BINARY, value.data(), static_cast<DWORD>(value.size()));
  std::vector<BYTE>().swap(value);
  return ok;
}

bool SetPrinterDataBlob(HANDLE printer, std::u16string_view name, const BYTE* data, DWORD size) {
  if (name.empty() || !data || size == 0) return false;
  return Write(printer, u"", name, REG_BINARY, data, size);
}

bool SetPrinterDataBinary(HANDLE printer, std::u16string_view subkey, std::u16string_view name, const BYTE* data,
                          DWORD size) {
  if (name.empty() || !data || size == 0) return false;
  return Write(printer, subkey, name, REG_BINARY, data, size);
}

bool DeletePrinterDataValue(HANDLE printer, std::u16string_view subkey, std::u16string_view name) {
  if (name.empty()) return false;
  const std::u16string key = KeyOf(subkey), value(name);
  return DeletePrinterDataExW(printer, key.c_str(), value.c_str()) == ERROR_SUCCESS;
}

bool SetPrinterId(HANDLE printer, std::u16string_view id) {
  return SetPrinterDataString(printer, u"", kPrinterIdValue, id);
}

bool GetOrCreatePrinterId(HANDLE printer, std::u16string* id) {
  std::u16string stored;
  if (GetPrinterDataString(printer, u"", kPrinterIdValue, &stored)) {
    if (id) *id = std::move(stored);
    return true;
  }
  UUID uuid{};
  if (UuidCreate(&uuid) != RPC_S_OK) return false;
  RPC_WSTR text = nullptr;
  if (UuidToStringW(&uuid, &text) != RPC_S_OK || !text) return false;
  std::u16string made = GetDriverName(printer) + u":" + std::u16string(reinterpret_cast<const char16_t*>(text));
  RpcStringFreeW(&text);
  if (!SetPrinterId(printer, made)) return false;
  if (id) *id = std::move(made);
  return true;
}

bool LoadPrinterInfo(PrinterInfoHolder& holder) {
  holder.buffer.reset();
  DWORD needed = 0;
  GetPrinterW(holder.printer, holder.level, nullptr, 0, &needed);
  if (needed == 0) return false;
  auto buffer = std::make_unique<BYTE[]>(needed);
  if (!GetPrinterW(holder.printer, holder.level, buffer.get(), needed, &needed)) return false;
  holder.buffer = std::move(buffer);
  return true;
}

bool LoadJobInfo(JobInfoHolder& holder) {
  holder.buffer.reset();
  DWORD needed = 0;
  GetJobW(holder.printer, holder.jobId, holder.level, nullptr, 0, &needed);
  if (needed == 0) return false;
  auto buffer = std::make_unique<BYTE[]>(needed);
  if (!GetJobW(holder.printer, holder.jobId, holder.level, buffer.get(), needed, &needed)) return false;
  holder.buffer = std::move(buffer);
  return true;
}

void FreePrinterInfo(PrinterInfoHolder& holder) { holder.buffer.reset(); }

}  // namespace Qvpf
