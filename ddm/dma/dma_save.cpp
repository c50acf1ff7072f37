// Saving a DM-access session: the DEVMODE through the spooler, the blocks
// into printer data or the user's key, the user-setting information and
// the lists of named records.
#include <cstdio>
#include <cstring>

#include "ansi_text.h"
#include "ddm_results.h"
#include "dma/dma_session.h"
#include "dma/dma_store.h"
#include "velwin/module.h"
#include "velwin/spooler.h"

namespace Qvps::ddm {
namespace {

constexpr char kSenderValue[] = "DQZ_FAX_SENDER";

class PrinterHold {
 public:
  PrinterHold(const DmaRecord& r, bool full) {
    std::u16string name = r.printerName[0] ? Wide(r.printerName) : std::u16string(r.printerNameW);
    PRINTER_DEFAULTSW all{nullptr, nullptr, PRINTER_ALL_ACCESS};
    if (!OpenPrinterW(name.data(), &printer_, full ? &all : nullptr)) printer_ = nullptr;
  }
  ~PrinterHold() {
    if (printer_) ClosePrinter(printer_);
  }
  HANDLE get() const { return printer_; }

 private:
  HANDLE printer_ = nullptr;
};

bool UnderWow64() {
  using IsWow64Fn = BOOL(WINAPI*)(HANDLE, BOOL*);
  HMODULE kernel = GetModuleHandleW(u"kernel32");
  auto isWow64 = kernel ? velwin::ProcAs<IsWow64Fn>(GetProcAddress(kernel, "IsWow64Process")) : nullptr;
  BOOL wow = FALSE;
  return isWow64 && isWow64(reinterpret_cast<HANDLE>(-1), &wow) && wow;
}

// The printer's attribute flags, from level 4, else level 5.
std::optional<DWORD> PrinterAttributes(HANDLE printer) {
  for (DWORD level : {4u, 5u}) {
    DWORD needed = 0;
    GetPrinterW(printer, level, nullptr, 0, &needed);
    if (needed == 0) continue;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(printer, level, buffer.data(), needed, &needed)) continue;
    return level == 4 ? reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data())->Attributes
                      : reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data())->Attributes;
  }
  return std::nullopt;
}

// The record's name as the module gives it; empty when it cannot.
std::string RecordName(const DmaEntries& e, const BYTE* record, LONG kind) {
  LONG size = 0;
  if (e.getNameFromInfo(record, kind, &size, nullptr) != kTooSmall || size <= 0) return {};
  std::string name(static_cast<size_t>(size), 0);
  if (e.getNameFromInfo(record, kind, &size, name.data()) != kOk) return {};
  name.resize(std::strlen(name.c_str()));
  return name;
}

// The printer's key opened for writing; it gets the printer's attribute
// flags as its default value when it has none.
UserKey CreatePrinterKey(const std::string& path, HANDLE printer) {
  UserKey key = UserKey::Create(path);
  if (key && !key.Has("")) {
    if (auto attributes = PrinterAttributes(printer))
      key.Write("", REG_BINARY, {reinterpret_cast<const BYTE*>(&*attributes), sizeof *attributes});
  }
  return key;
}

}  // namespace

bool DmaSession::WriteDevmode(HANDLE printer) {
  auto* devmode = reinterpret_cast<DEVMODEW*>(record_.devmode);
  if (record_.driverKind == kUserModeDriver) {
    PRINTER_INFO_9W info{devmode};
    return SetPrinterW(printer, record_.mode == kModeUser ? 9 : 8, reinterpret_cast<BYTE*>(&info), 0);
  }
  if (record_.driverKind == kKernelModeDriver) {
    DWORD needed = 0;
    GetPrinterW(printer, 2, nullptr, 0, &needed);
    if (needed == 0) return false;
    std::vector<BYTE> buffer(needed);
    if (!GetPrinterW(printer, 2, buffer.data(), needed, &needed)) return false;
    auto* info = reinterpret_cast<PRINTER_INFO_2W*>(buffer.data());
    info->pDevMode = devmode;
    info->pSecurityDescriptor = nullptr;
    return SetPrinterW(printer, 2, buffer.data(), 0);
  }
  // Drivers of kind 0 keep an ANSI DEVMODE, which this spooler does not take.
  return false;
}

bool DmaSession::StoreUserSetting() {
  if (!entries_.getUserSetting) return true;
  LONG size = 0;
  if (entries_.getUserSetting(Handle(), nullptr, &size) != kTooSmall || size < 0) return false;
  std::vector<BYTE> data(static_cast<size_t>(size));
  if (entries_.getUserSetting(Handle(), data.data(), &size) != kOk || static_cast<size_t>(size) > data.size())
    return false;
  data.resize(static_cast<size_t>(size));
  if (printerKey_.empty()) return false;
  {
    UserKey current = UserKey::Open(printerKey_);
    const bool stored = current && current.Has("UserSettingInfo");
    const bool unchanged = data.size() <= record_.userSettingSize &&
                           std::memcmp(data.data(), record_.userSetting, data.size()) == 0;
    if (!stored && unchanged && !UnderWow64()) return true;
  }
  PrinterHold printer(record_, false);
  UserKey key = CreatePrinterKey(printerKey_, printer.get());
  return key && key.Write("UserSettingInfo", REG_BINARY, data);
}

bool DmaSession::StoreNamedList(LONG kind, const std::string& path) {
  DmaList* list = ListOf(kind);
  if (!list || list->count == 0) return true;
  if (path.empty()) return false;
  UserKey key = UserKey::Create(path);
  if (!key) return false;
  for (DWORD i = 0; i < list->count; ++i) {
    if (!(list->flags[i] & kRecordDeleted)) continue;
    const std::string name = RecordName(entries_, list->records + size_t{i} * list->recordSize, kind);
    if (!name.empty()) key.Delete(name);
  }
  for (DWORD i = 0; i < list->count; ++i) {
    if (!IsPresent(list->flags[i])) continue;
    const BYTE* record = list->records + size_t{i} * list->recordSize;
    const std::string name = RecordName(entries_, record, kind);
    if (name.empty() || !key.Write(name, REG_BINARY, {record, list->recordSize})) return false;
  }
  return true;
}

bool DmaSession::StoreNumberedList(LONG kind, const std::string& path) {
  DmaList* list = ListOf(kind);
  if (!list || list->count == 0) return true;
  UserKey key = UserKey::Create(path);
  if (!key) return false;
  auto old = key.Values();
  if (!old) return false;
  for (auto it = old->rbegin(); it != old->rend(); ++it) key.Delete(it->name);
  int number = 0;
  for (DWORD i = 0; i < list->count; ++i) {
    if (!IsPresent(list->flags[i])) continue;
    char name[sizeof kSenderValue + 12];
    std::snprintf(name, sizeof name, "%s%d", kSenderValue, ++number);
    if (!key.Write(name, REG_BINARY, {list->records + size_t{i} * list->recordSize, list->recordSize})) return false;
  }
  return true;
}

bool DmaSession::StoreMarginArray(HANDLE printer) {
  const DmaList& list = record_.margins;
  if (list.count == 0) return true;
  std::vector<BYTE> array;
  for (DWORD i = 0; i < list.count; ++i)
    if (IsPresent(list.flags[i]))
      array.insert(array.end(), list.records + size_t{i} * list.recordSize,
                   list.records + size_t{i + 1} * list.recordSize);
  return WriteChunkedBlock(printer, "PaperMarginArray", array);
}

LONG DmaSession::Save(bool full) {
  PrinterHold printer(record_, full);
  if (!printer.get()) return kFailed;
  const bool userOfSharedKind = !full && (record_.driverKind == 0 || record_.driverKind == kKernelModeDriver);
  if (!userOfSharedKind) {
    if (!WriteDevmode(printer.get())) return kFailed;
    // The payload goes back into the block, with the current fax addresses.
    size_t payload = 0;
    if (!LocatePayload({record_.nDev, record_.nDevSize}, NDevHeaderLength(), NDevLengthAt(), &payload))
      return kFailed;
    std::vector<BYTE> nDev(record_.nDev, record_.nDev + NDevHeaderLength());
    nDev.insert(nDev.end(), record_.devmode + record_.devmodeSize, record_.devmode + record_.devmodeSize + payload);
    if (entries_.queryStructSize && entries_.getFaxAddressNum) {
      const std::vector<BYTE> image = FaxImage();
      nDev.insert(nDev.end(), image.begin(), image.end());
    } else {
      nDev.insert(nDev.end(), record_.nDev + NDevHeaderLength() + payload, record_.nDev + record_.nDevSize);
    }
    if (!StoreBuffer(&record_.nDev, &record_.nDevSize, nDev)) return kFailed;
    if (!WriteUserBlock(printer.get(), "N_Dev", nDev)) return kFailed;
    if (record_.tmb && !WriteUserBlock(printer.get(), "TMBInfo", {record_.tmb, record_.tmbSize})) return kFailed;
    if (record_.spInfo && !WriteUserBlock(printer.get(), "SPInfo", {record_.spInfo, record_.spInfoSize}))
      return kFailed;
    if (full && !WriteChunkedBlock(printer.get(), "PrinterData", {record_.printerData, record_.printerDataSize}, true))
      return kFailed;
  }
  if (!StoreUserSetting()) return kFailed;
  if (entries_.getNameFromInfo) {
    const bool marginArray = record_.driverKind == kUserModeDriver && record_.mode == kModeShared;
    if (marginArray ? !StoreMarginArray(printer.get())
                    : !StoreNamedList(kListMargins, printerKey_.empty() ? "" : printerKey_ + "\\Paper Margin"))
      return kFailed;
    if (!StoreNamedList(kListStamps, printerKey_.empty() ? "" : printerKey_ + "\\Stamps")) return kFailed;
    if (!StoreNumberedList(kListSenders, record_.senderKey)) return kFailed;
    if (!StoreNumberedList(kListSenders2, record_.senderKey2)) return kFailed;
    if (full && record_.fontTable) {
      if (record_.driverKind == 0) {
        const std::u16string path = u"System\\CurrentControlSet\\Control\\Print\\Printers\\" +
                                    Wide(record_.printerName) + u"\\PrinterDriverData";
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE,
                            nullptr, &key, nullptr) == ERROR_SUCCESS) {
          RegSetValueExW(key, u"FontSubTable", 0, REG_BINARY, record_.fontTable, record_.fontTableSize);
          RegSetValueExW(key, u"FontSubTableSize", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&record_.fontTableSize),
                         sizeof record_.fontTableSize);
          RegCloseKey(key);
        }
      } else if (!WriteChunkedBlock(printer.get(), "FontSubTable", {record_.fontTable, record_.fontTableSize})) {
        return kFailed;
      }
    }
  }
  return kOk;
}

}  // namespace Qvps::ddm
