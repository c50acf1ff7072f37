#include "devcaps/devcaps_cache.h"

#include <cstring>

#include "description/driver/printer_data.h"
#include "description/userreg/current_user_reg.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"

namespace Qvpf {
namespace {

constexpr char16_t kCapabilitiesKey[] = u"DriverSettings\\Capabilities";
constexpr char16_t kFormsKey[] = u"SYSTEM\\CurrentControlSet\\Control\\Print\\Forms";

template <typename T>
bool FromBytes(const std::vector<BYTE>& bytes, T* out) {
  if (bytes.size() != sizeof(T)) return false;
  std::memcpy(out, bytes.data(), sizeof(T));
  return true;
}

bool IsZero(const FILETIME& t) { return t.dwLowDateTime == 0 && t.dwHighDateTime == 0; }

bool ReadUserBinary(const std::u16string& path, const std::u16string& name, std::vector<BYTE>* out) {
  CCurrentUserRegAccess key(path);
  DWORD size = 0;
  if (!key.GetBinary(name, nullptr, &size)) return false;
  out->resize(size);
  if (!key.GetBinary(name, out->data(), &size)) return false;
  out->resize(size);
  return true;
}

}  // namespace

bool GetFormDbTime(FILETIME* out) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kFormsKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  const LSTATUS status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr, nullptr, out);
  RegCloseKey(key);
  return status == ERROR_SUCCESS;
}

CDevCapsCache::CDevCapsCache(HANDLE printer, bool stampPrinter) : printer_(printer), stampPrinter_(stampPrinter) {
  GetSystemTimeAsFileTime(&created_);
}

bool CDevCapsCache::ReadData(const std::vector<BYTE>& stored, DWORD result, DWORD elementSize, BYTE* output) {
  // Whatever the store says, never more than the answer's own length.
  if (result > kMaxEntries || stored.size() != static_cast<size_t>(result) * elementSize) return false;
  if (!stored.empty()) std::memcpy(output, stored.data(), stored.size());
  return true;
}

bool CDevCapsCache::WriteUserEntry(const std::u16string& name, const BYTE* data, DWORD size, DWORD result,
                                   bool stamp) {
  std::u16string base, path;
  if (!GetUserBaseKey(&base)) return false;
  GetUserEntryPath(&path, base, name);
  CCurrentUserRegAccess key(path);
  if (data) {
    if (!key.SetBinary(u"Data", data, size)) return false;
  } else {
    // A new count: data of another length no longer belongs to it.
    std::vector<BYTE> stored;
    if (ReadUserBinary(path, u"Data", &stored) && stored.size() != size) key.DeleteValue(u"Data");
  }
  const bool written = key.SetDword(u"Result", result);
  if (written && stamp) StampUserEntryNow(name);
  return written;
}

bool CDevCapsCache::ReadUserEntry(const std::u16string& name, BYTE* output, DWORD elementSize, DWORD* result) {
  std::u16string base, path;
  if (!result || !GetUserBaseKey(&base)) return false;
  GetUserEntryPath(&path, base, name);
  DWORD value = 0;
  if (!CCurrentUserRegAccess(path).GetDword(u"Result", &value)) return false;
  if (output && elementSize) {
    std::vector<BYTE> stored;
    if (!ReadUserBinary(path, u"Data", &stored) || !ReadData(stored, value, elementSize, output)) return false;
  }
  *result = value;
  return true;
}

bool CDevCapsCache::WritePrinterEntry(const std::u16string& name, const BYTE* data, DWORD size, DWORD result) {
  std::u16string path;
  GetPrinterEntryPath(&path, name);
  if (data) {
    if (!SetPrinterDataBinary(printer_, path, u"Data", data, size)) return false;
  } else {
    std::vector<BYTE> stored;
    if (GetPrinterDataBinary(printer_, path, u"Data", &stored) && stored.size() != size)
      DeletePrinterDataValue(printer_, path, u"Data");
  }
  return SetPrinterDataDword(printer_, path, u"Result", result);
}

bool CDevCapsCache::ReadPrinterEntry(const std::u16string& name, BYTE* output, DWORD elementSize, DWORD* result) {
  if (!result) return false;
  std::u16string path;
  GetPrinterEntryPath(&path, name);
  DWORD value = 0;
  if (!GetPrinterDataDword(printer_, path, u"Result", &value)) return false;
  if (output && elementSize) {
    std::vector<BYTE> stored;
    if (!GetPrinterDataBinary(printer_, path, u"Data", &stored) || !ReadData(stored, value, elementSize, output))
      return false;
  }
  *result = value;
  return true;
}

bool CDevCapsCache::IsUserEntryFresh(const std::u16string& name) {
  std::u16string base, path;
  if (!GetUserBaseKey(&base)) return false;
  GetUserEntryPath(&path, base, name);
  std::vector<BYTE> bytes;
  SYSTEMTIME stored{};
  if (!ReadUserBinary(path, u"UpdateTime", &bytes) || !FromBytes(bytes, &stored)) return false;
  SYSTEMTIME now{};
  GetSystemTime(&now);
  if (now.wYear != stored.wYear || now.wMonth != stored.wMonth || now.wDay != stored.wDay || now.wHour != stored.wHour)
    return false;
  // Unsigned: a stamp in the future is stale.
  const DWORD elapsed = DWORD{now.wMinute} * 60u + now.wSecond - (DWORD{stored.wMinute} * 60u + stored.wSecond);
  return elapsed <= 10;
}

bool CDevCapsCache::ReadUserTime(const std::u16string& path, const std::u16string& value, FILETIME* out) {
  std::vector<BYTE> bytes;
  return ReadUserBinary(path, value, &bytes) && FromBytes(bytes, out);
}

bool CDevCapsCache::ReadPrinterTime(const std::u16string& subkey, const std::u16string& value, FILETIME* out) {
  std::vector<BYTE> bytes;
  return GetPrinterDataBinary(printer_, subkey, value, &bytes) && FromBytes(bytes, out);
}

bool CDevCapsCache::IsUserLongEntryValid(const std::u16string& baseKey, const std::u16string& name, bool paper) {
  printerStampSeen_ = {};
  std::u16string userPath, printerPath;
  GetUserEntryPath(&userPath, baseKey, name);
  GetPrinterEntryPath(&printerPath, name);
  FILETIME user{}, printer{};
  const bool userRead = ReadUserTime(userPath, u"UpdateTime", &user);
  const bool printerRead = ReadPrinterTime(printerPath, u"UpdateTime", &printer);
  if (printerRead) printerStampSeen_ = printer;
  bool valid = userRead && printerRead && CompareFileTime(&user, &printer) == 0;
  if (!valid || !paper) return valid;
  formTimeUnsettled_ = true;
  formTimeSeen_ = {};
  FILETIME stored{};
  const bool storedRead = ReadUserTime(baseKey + u"\\" + kCapabilitiesKey, u"FormDBTime", &stored);
  valid = false;
  FILETIME forms{}, now{};
  if (!GetFormDbTime(&forms)) return false;
  GetSystemTimeAsFileTime(&now);
  if (CompareFileTime(&now, &forms) > 0) {
    formTimeUnsettled_ = false;
    if (storedRead && CompareFileTime(&forms, &stored) == 0)
      valid = true;
    else
      formTimeSeen_ = forms;
  }
  return valid;
}

bool CDevCapsCache::IsFormDbUnchanged() {
  FILETIME stored{};
  if (!ReadPrinterTime(kCapabilitiesKey, u"FormDBTime", &stored)) return false;
  formTimeUnsettled_ = true;
  FILETIME forms{}, now{};
  if (!GetFormDbTime(&forms)) return false;
  GetSystemTimeAsFileTime(&now);
  if (CompareFileTime(&now, &forms) <= 0) return false;
  formTimeUnsettled_ = false;
  return CompareFileTime(&forms, &stored) == 0;
}

void CDevCapsCache::GetUserEntryPath(std::u16string* path, const std::u16string& baseKey, const std::u16string& name) {
  *path = baseKey + u"\\" + kCapabilitiesKey + u"\\" + name;
}

void CDevCapsCache::GetPrinterEntryPath(std::u16string* path, const std::u16string& name) {
  *path = std::u16string(kCapabilitiesKey) + u"\\" + name;
}

bool CDevCapsCache::StampPrinterEntry(const std::u16string& name) {
  if (!stampPrinter_) return true;
  std::u16string path;
  GetPrinterEntryPath(&path, name);
  return SetPrinterDataBinary(printer_, path, u"UpdateTime", reinterpret_cast<const BYTE*>(&created_),
                              sizeof created_);
}

void CDevCapsCache::StampUserEntryFromPrinter(const std::u16string& name) {
  if (IsZero(printerStampSeen_)) return;
  std::u16string base, path;
  if (!GetUserBaseKey(&base)) return;
  GetUserEntryPath(&path, base, name);
  CCurrentUserRegAccess(path).SetBinary(u"UpdateTime", reinterpret_cast<const BYTE*>(&printerStampSeen_),
                                        sizeof printerStampSeen_);
}

bool CDevCapsCache::WritePrinterFormDbTime() {
  FILETIME forms{};
  if (!GetFormDbTime(&forms)) return false;
  return SetPrinterDataBinary(printer_, kCapabilitiesKey, u"FormDBTime", reinterpret_cast<const BYTE*>(&forms),
                              sizeof forms);
}

void CDevCapsCache::WriteUserFormDbTime() {
  std::u16string base;
  if (IsZero(formTimeSeen_) || !GetUserBaseKey(&base)) return;
  CCurrentUserRegAccess(base + u"\\" + kCapabilitiesKey)
      .SetBinary(u"FormDBTime", reinterpret_cast<const BYTE*>(&formTimeSeen_), sizeof formTimeSeen_);
}

bool CDevCapsCache::IsLocalPrinter() {
  PrinterInfoHolder holder;
  holder.printer = printer_;
  holder.level = 4;
  if (!LoadPrinterInfo(holder) || !holder.buffer) return false;
  const auto* info = reinterpret_cast<const PRINTER_INFO_4W*>(holder.buffer.get());
  return (info->Attributes & PRINTER_ATTRIBUTE_LOCAL) != 0;
}

bool CDevCapsCache::GetUserBaseKey(std::u16string* path) {
  return GetPrinterUserKeyPath(printer_, path) && CCurrentUserRegAccess(*path).KeyExists();
}

void CDevCapsCache::StampUserEntryNow(const std::u16string& name) {
  std::u16string base, path;
  if (!GetUserBaseKey(&base)) return;
  GetUserEntryPath(&path, base, name);
  SYSTEMTIME now{};
  GetSystemTime(&now);
  CCurrentUserRegAccess(path).SetBinary(u"UpdateTime", reinterpret_cast<const BYTE*>(&now), sizeof now);
}

}  // namespace Qvpf
