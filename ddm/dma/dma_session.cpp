/*
 * Opens, fills and releases the session record that a driver's DM-access module works on. OpenCore
 * finds the driver's files, binds the module, then reads the DEVMODE, the printer data, the key
 * names and the data blocks, in that order, since each stage relies on fields set by the earlier
 * ones. The module receives the address of the record as its handle, so what it is to see must be
 * in the record before it is called. The "N_Dev" payload is copied behind the DEVMODE in one
 * allocation, while devmodeSize goes on counting the DEVMODE alone. A required step that fails
 * ends the open and the destructor releases what was gathered; lists and the font table may stay
 * empty.
 */
#include "dma/dma_session.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "ansi_text.h"
#include "dma/dma_store.h"
#include "escapes/escape_record.h"
#include "spooler_query.h"
#include "velwin/debug.h"
#include "velwin/files.h"
#include "velwin/gdi.h"
#include "velwin/module.h"
#include "velwin/msgbox.h"
#include "velwin/registry.h"
#include "velwin/spooler.h"

namespace Qvps::ddm {

// From() casts a handle straight back to a session, which holds only while record_ sits at offset
// zero. A virtual method or a data member with other access would stop the build here.
static_assert(std::is_standard_layout_v<DmaSession>, "the handle is the address of the first member");

namespace {

// OpenCore reads this setting to learn where the user's blocks are stored, then sets it to 1 for a
// user session and 0 for a shared one.
constexpr WORD kPerUserId = 439;
// ReadLists asks for this one: with a user-mode driver, an answer other than 1 moves the margins
// from the registry key to printer data.
constexpr WORD kMarginPlaceId = 4110;
// String resource ids. The override wins over the plain base string, and the fax key replaces the
// base for the sender lists only when the check string contains "Fax".
constexpr UINT kBaseKeyString = 1192;
constexpr UINT kBaseKeyOverride = 1193;
constexpr UINT kFaxKeyString = 2155;
constexpr UINT kFaxCheckString = 6001;
// With the terminator this fills the 260 characters CopyName writes to, so a key that passes the
// length check is not cut.
constexpr size_t kKeyChars = 259;
constexpr size_t kPrinterIdBytes = 16;
constexpr size_t kDeviceNameChars = 32;


// Building a std::string from a null pointer is undefined, so null becomes an empty string here.
std::string Text(LPCSTR text) { return text ? std::string(text) : std::string(); }

// Cuts silently and always terminates: of a 300-character name, 259 are copied and to[259] becomes
// 0. Callers that can't accept a cut name must check its length first.
void CopyName(const std::string& from, CHAR (&to)[260]) {
  const size_t n = std::min(from.size(), sizeof to - 1);
  std::memcpy(to, from.data(), n);
  to[n] = 0;
}

bool DriverFiles(HANDLE printer, DmaDriverFiles* files) {
  std::vector<BYTE> driver = SpoolerQuery([&](BYTE* out, DWORD size, DWORD* needed) {
    return GetPrinterDriverA(printer, nullptr, 3, out, size, needed);
  });
  std::vector<BYTE> info = SpoolerQuery([&](BYTE* out, DWORD size, DWORD* needed) {
    return GetPrinterA(printer, 2, out, size, needed);
  });
  if (driver.empty() || info.empty()) return false;
  // The strings of this structure lie in the same buffer, so they are copied into files while
  // driver is still alive.
  const auto* d = reinterpret_cast<const DRIVER_INFO_3A*>(driver.data());
  // Versions 0 and 1024 both become kind 0, which selects the shorter layouts (stamp at 148,
  // "N_Dev" header of 16 bytes). The two other known versions are kept as they are, and an unknown
  // one is refused because its layouts can't be chosen.
  if (d->cVersion == 0 || d->cVersion == 1024)
    files->kind = 0;
  else if (d->cVersion == kKernelModeDriver || d->cVersion == kUserModeDriver)
    files->kind = d->cVersion;
  else
    return false;
  if (!d->pConfigFile || !d->pName || !d->pEnvironment || !d->pDependentFiles) return false;
  files->configFile = d->pConfigFile;
  files->driverName = d->pName;
  files->environment = d->pEnvironment;
  // A list of strings one after another, ended by an empty one: "a.dll\0b.dll\0\0" gives two
  // entries, and a list that starts with 0 gives none.
  for (LPCSTR p = d->pDependentFiles; *p; p += std::strlen(p) + 1) files->dependentFiles.emplace_back(p);
  return !files->configFile.empty() && !files->driverName.empty();
}

using UpgradedPrinterDataFn = BOOL(WINAPI*)(HANDLE printer, BYTE* buffer, DWORD* size, DWORD reserved);

}  // namespace

// The copy is made before the old buffer is freed, so data may even view that old buffer. A null
// size is for callers that keep the count themselves, as for the DEVMODE, whose allocation is
// longer than devmodeSize.
bool StoreBuffer(BYTE** buffer, DWORD* size, std::span<const BYTE> data) {
  BYTE* fresh = nullptr;
  // malloc(0) may return null, which would look like lack of memory. Empty data therefore skips it
  // and leaves a null buffer of size 0, which counts as success.
  if (!data.empty()) {
    fresh = static_cast<BYTE*>(std::malloc(data.size()));
    if (!fresh) return false;
    std::memcpy(fresh, data.data(), data.size());
  }
  std::free(*buffer);
  *buffer = fresh;
  if (size) *size = static_cast<DWORD>(data.size());
  return true;
}

// The pointer is reset after the free, so a second call on the same buffer does nothing.
void FreeBuffer(BYTE** buffer, DWORD* size) {
  std::free(*buffer);
  *buffer = nullptr;
  if (size) *size = 0;
}

// The record size is cleared too. Whoever needs it on an empty list must set it again, as
// ReadFaxAddresses does.
void EmptyList(DmaList* list) {
  FreeBuffer(&list->flags, nullptr);
  FreeBuffer(&list->records, nullptr);
  list->count = 0;
  list->recordSize = 0;
}

// Both buffers are built in a list of their own first, so a failure leaves the caller's list as it
// was.
bool FillList(DmaList* list, DWORD recordSize, const std::vector<std::vector<BYTE>>& records) {
  // One flag byte for each record, and the records joined without gaps. Record i is found at i *
  // recordSize, so each must be exactly that long: with 40 bytes, record 2 starts at 80.
  std::vector<BYTE> flags(records.size(), kRecordPresent), bytes;
  for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
  DmaList fresh{};
  if (!StoreBuffer(&fresh.flags, nullptr, flags) || !StoreBuffer(&fresh.records, nullptr, bytes)) {
    EmptyList(&fresh);
    return false;
  }
  // The old buffers are released before the assignment overwrites their pointers. The new ones
  // then belong to *list, so fresh must not be emptied as well.
  EmptyList(list);
  *list = fresh;
  list->count = static_cast<DWORD>(records.size());
  list->recordSize = recordSize;
  return true;
}

// The constructor does nothing that can fail and leaves all pointers null, so a session that
// OpenCore gave up halfway can go through the normal destructor.
DmaSession* DmaSession::Open(LPCSTR name, LPCWSTR wideName, WORD mode) {
  if (!name && !wideName) return nullptr;
  if (mode != kModeShared && mode != kModeUser) return nullptr;
  auto* session = new (std::nothrow) DmaSession;
  if (!session) return nullptr;
  if (!session->OpenCore(name, wideName, mode)) {
    delete session;
    return nullptr;
  }
  return session;
}

DmaSession* DmaSession::From(void* handle) {
  if (!handle) return nullptr;
  WORD mark = 0;
  // The leading word is copied out before the handle's type is known: an escape session carries
  // the mark there, a DM-access session the start of its record.
  std::memcpy(&mark, handle, sizeof mark);
  return mark == kEscapeMark ? nullptr : reinterpret_cast<DmaSession*>(handle);
}

// The destructor is private, so callers outside the class release a session here. Null is
// accepted, since delete ignores it.
void DmaSession::Close(DmaSession* session) { delete session; }

bool DmaSession::OpenCore(LPCSTR name, LPCWSTR wideName, WORD mode) {
  // If both names are given the wide one wins and the ANSI form is derived from it.
  const std::u16string wide = wideName ? std::u16string(wideName) : Wide(Text(name));
  const std::string ansi = wideName ? Ansi(wide) : Text(name);
  // The two forms can differ in length, as one character may take several ANSI bytes, so both are
  // measured. The comparison with >= leaves room for a terminator.
  if (wide.size() >= kNameCapacity || ansi.size() >= kNameCapacity || wide.empty()) return false;
  HANDLE printer = nullptr;
  // OpenPrinterW wants a writable string, hence the copy.
  std::u16string openName = wide;
  if (!OpenPrinterW(openName.data(), &printer, nullptr)) return false;
  // Closes the printer on every return below. The session keeps no printer handle, so the reading
  // steps take it as an argument.
  struct PrinterClose {
    HANDLE h;
    ~PrinterClose() { ClosePrinter(h); }
  } closer{printer};

  CopyName(ansi, record_.printerName);
  // No terminator is copied: the record starts zeroed, which supplies it. The field stays empty
  // when the caller gave an ANSI name.
  if (wideName) std::memcpy(record_.printerNameW, wide.data(), wide.size() * sizeof(WCHAR));
  record_.mode = mode;

  DmaDriverFiles files;
  if (!DriverFiles(printer, &files)) return false;
  record_.driverKind = files.kind;
  CopyName(files.driverName, record_.driverName);
  const std::string resources = FindResourceModule(files);
  HMODULE module = DdmLoadDmAccessModule(files);
  if (!module) return false;
  // Stored before the functions are bound, so that the destructor unloads the module if binding
  // fails.
  record_.module = module;
  if (!DdmBindDmaFunctions(module, &entries_)) return false;
  // The session calls through entries_; the copy in the record is what the module can see.
  std::memcpy(record_.entries, &entries_, sizeof entries_);

  if (!ReadDevmode(printer)) return false;
  // The stamp is the word right behind the DEVMODE's fixed part, at 220 for the wide structure.
  // ReadDevmode has already refused anything too short to hold it.
  const size_t stampAt = record_.driverKind == 0 ? 148 : sizeof(DEVMODEW);
  std::memcpy(&record_.devmodeStamp, record_.devmode + stampAt, sizeof(WORD));
  if (!ReadPrinterData(printer, files)) return false;
  std::memcpy(&record_.printerDataStamp, record_.printerData + 2, sizeof(WORD));
  // Equal stamps show that the DEVMODE and the printer data belong together. The check comes
  // before the module is asked for any setting, since it would work on both blocks.
  if (record_.printerDataStamp != record_.devmodeStamp) return false;
  record_.version = kInterfaceVersion;
  record_.recordSize = sizeof record_;
  if (!ReadKeyNames(resources, printer)) return false;
  record_.dc = wideName ? CreateDCW(nullptr, wide.c_str(), nullptr, nullptr)
                        : CreateDCA(nullptr, ansi.c_str(), nullptr, nullptr);
  if (!record_.dc) return false;

  // The stored flag must be read before it is overwritten: perUser_ decides where ReadBlocks
  // looks, whatever mode this session has. Only the low byte counts, so 0x101 also means per user.
  if (record_.driverKind == kUserModeDriver) {
    LONG perUser = 0;
    if (entries_.getValue(Handle(), kPerUserId, &perUser) == kOk) perUser_ = (perUser & 0xFF) == 1;
    entries_.setValue(Handle(), kPerUserId, mode == kModeUser ? 1 : 0);
  }
  if (!ReadBlocks(printer)) return false;
  return true;
}

bool DmaSession::ReadDevmode(HANDLE printer) {
  const size_t stampAt = record_.driverKind == 0 ? 148 : sizeof(DEVMODEW);
  // The wide call takes the driver's name in a device-name buffer.
  WCHAR device[kDeviceNameChars] = {};
  const std::u16string driver = Wide(record_.driverName);
  // At most 31 characters are copied, so the last element stays 0 and ends the name.
  std::memcpy(device, driver.data(), std::min(driver.size(), kDeviceNameChars - 1) * sizeof(WCHAR));
  // With mode 0 the call returns the number of bytes the driver needs instead of IDOK.
  const LONG size = DocumentPropertiesW(nullptr, printer, device, nullptr, nullptr, 0);
  if (size <= 0 || static_cast<size_t>(size) < stampAt + sizeof(WORD)) return false;
  std::vector<BYTE> devmode(static_cast<size_t>(size));
  // A shared session on a user-mode driver takes the printer's global DEVMODE from level 8; the
  // other cases ask the driver through DocumentPropertiesW.
  if (record_.driverKind == kUserModeDriver && record_.mode == kModeShared) {
    std::vector<BYTE> info = SpoolerQuery([&](BYTE* out, DWORD cb, DWORD* needed) {
      return GetPrinterW(printer, 8, out, cb, needed);
    });
    if (info.empty()) return false;
    const auto* dm = reinterpret_cast<const PRINTER_INFO_8W*>(info.data())->pDevMode;
    // The global DEVMODE must hold all the bytes the driver's size says.
    if (!dm || DWORD{dm->dmSize} + dm->dmDriverExtra < devmode.size()) return false;
    std::memcpy(devmode.data(), dm, devmode.size());
  } else if (DocumentPropertiesW(nullptr, printer, device, reinterpret_cast<DEVMODEW*>(devmode.data()), nullptr,
                                 DM_IN_BUFFER | DM_OUT_BUFFER) != IDOK) {
    return false;
  }
  if (!StoreBuffer(&record_.devmode, nullptr, devmode)) return false;
  // Set by hand because TakeNDev later makes the allocation longer, while this must go on marking
  // where the DEVMODE ends.
  record_.devmodeSize = static_cast<DWORD>(devmode.size());
  return true;
}

// Prefers the block that the configuration module's own export hands out, and falls back to the
// chunked "PrinterData" when there is no such module, export or block.
bool DmaSession::ReadPrinterData(HANDLE printer, const DmaDriverFiles& files) {
  std::vector<BYTE> block;
  if (files.kind != 0) {
    // The altered search path lets the module find its own dependencies in its folder.
    if (HMODULE config = LoadLibraryExW(Wide(files.configFile).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH)) {
      auto upgraded = velwin::ProcAs<UpgradedPrinterDataFn>(GetProcAddress(config, "GetUpgradedPrinterData"));
      DWORD size = 0;
      if (upgraded && upgraded(printer, nullptr, &size, 0) && size > 0) {
        block.assign(size, 0);
        // A failed fill, or a size beyond the buffer, clears the block so that the chunked copy is
        // tried; a smaller size trims it.
        if (!upgraded(printer, block.data(), &size, 0) || size > block.size()) block.clear();
        else block.resize(size);
      }
      FreeLibrary(config);
    }
  }
  if (block.empty()) {
    auto stored = ReadChunkedBlock(printer, "PrinterData");
    if (stored) block = std::move(*stored);
  }
  // The block's stamp is its word at byte 2.
  if (block.size() < 4) return false;
  return StoreBuffer(&record_.printerData, &record_.printerDataSize, block);
}

bool DmaSession::ReadKeyNames(const std::string& resourceModule, HANDLE printer) {
  std::string base = ModuleString(resourceModule, kBaseKeyOverride);
  if (base.empty()) base = ModuleString(resourceModule, kBaseKeyString);
  std::string fax = base;
  const std::string faxKey = ModuleString(resourceModule, kFaxKeyString);
  if (ModuleString(resourceModule, kFaxCheckString).find("Fax") != std::string::npos && !faxKey.empty()) fax = faxKey;
  const std::string senders = fax + "Sendova\\SenderInfo", senders2 = fax + "Sendova\\SenderInfo2";
  // senders2 is the longest of the three sender strings built on fax, so this check covers senders
  // as well.
  if (base.size() > kKeyChars || senders2.size() > kKeyChars) return false;
  CopyName(base, record_.userKey);
  CopyName(senders, record_.senderKey);
  CopyName(senders2, record_.senderKey2);
  OutputDebugStringA((base + "\n" + senders + "\n" + senders2 + "\n").c_str());
  // The printer's own key: the base and the printer's id in hexadecimal.
  BYTE id[kPrinterIdBytes] = {};
  DWORD type = 0, needed = 0;
  std::u16string idName = u"PRNID";
  // The id must be exactly 16 bytes. Otherwise printerKey_ stays empty, which is no error: the
  // code that uses the key takes it as "no user storage for this printer".
  if (!base.empty() && GetPrinterDataW(printer, idName.data(), &type, id, sizeof id, &needed) == ERROR_SUCCESS &&
      needed == sizeof id)
    printerKey_ = base + PrinterIdSuffix(id);
  return true;
}

// The length field must lie inside the header, as it does for the class's pairs: 12 + 4 = 16 and
// 20 + 4 = 24 for "N_Dev".
bool DmaSession::LocatePayload(std::span<const BYTE> block, size_t headerLength, size_t lengthAt,
                               size_t* payloadLength) const {
  if (block.size() < headerLength) return false;
  DWORD length = 0;
  std::memcpy(&length, block.data() + lengthAt, sizeof length);
  // Subtracting from the block size can't overflow, whereas header plus length could. With 30
  // bytes and a header of 24, a length of 6 passes and 7 fails.
  if (length > block.size() - headerLength) return false;
  *payloadLength = length;
  return true;
}

// The length comes from the header in nDev, but the bytes returned are the copy behind the
// DEVMODE. The view is lost as soon as that buffer is replaced.
std::span<BYTE> DmaSession::Payload() {
  size_t length = 0;
  if (!record_.nDev || !LocatePayload({record_.nDev, record_.nDevSize}, NDevHeaderLength(), NDevLengthAt(), &length))
    return {};
  return {record_.devmode + record_.devmodeSize, length};
}

std::optional<std::vector<BYTE>> DmaSession::ReadUserBlock(HANDLE printer, const std::string& name) const {
  if (perUser_ && !printerKey_.empty()) {
    UserKey key = UserKey::Open(printerKey_);
    // A value missing from the user's key falls back to the printer's block, but one that is there
    // and can't be read does not.
    if (key && key.Has(name)) return key.Read(name);
  }
  return ReadChunkedBlock(printer, name);
}

// Here the driver kind and the session's mode choose the place, not perUser_ as in reading. In the
// user's key "N_Dev" gets a companion "N_DevSize" with its length.
bool DmaSession::WriteUserBlock(HANDLE printer, const std::string& name, std::span<const BYTE> data) const {
  if (record_.driverKind == kUserModeDriver && record_.mode == kModeUser) {
    if (printerKey_.empty()) return false;
    UserKey key = UserKey::Create(printerKey_);
    const DWORD size = static_cast<DWORD>(data.size());
    return key && key.Write(name, REG_BINARY, data) &&
           key.Write(name + "Size", REG_DWORD, {reinterpret_cast<const BYTE*>(&size), sizeof size});
  }
  return WriteChunkedBlock(printer, name, data);
}

bool DmaSession::TakeNDev(std::span<const BYTE> nDev) {
  size_t payload = 0;
  if (!LocatePayload(nDev, NDevHeaderLength(), NDevLengthAt(), &payload)) return false;
  if (!StoreBuffer(&record_.nDev, &record_.nDevSize, nDev)) return false;
  // Copies only the DEVMODE part, so a payload from an earlier call is replaced rather than
  // followed by a second one. The DEVMODE must therefore be loaded first.
  std::vector<BYTE> buffer(record_.devmode, record_.devmode + record_.devmodeSize);
  buffer.insert(buffer.end(), nDev.begin() + static_cast<long>(NDevHeaderLength()),
                nDev.begin() + static_cast<long>(NDevHeaderLength() + payload));
  return StoreBuffer(&record_.devmode, nullptr, buffer);
}

DmaSession* DmaSession::Make(const DmaEntries& entries, DWORD driverKind, const char* driverName,
                             std::span<const BYTE> devmode, std::span<const BYTE> printerData,
                             std::span<const BYTE> nDev) {
  const size_t stampAt = driverKind == 0 ? 148 : sizeof(DEVMODEW);
  if (devmode.size() < stampAt + sizeof(WORD) || printerData.size() < 4) return nullptr;
  auto* session = new (std::nothrow) DmaSession;
  if (!session) return nullptr;
  DmaRecord& r = session->record_;
  session->entries_ = entries;
  std::memcpy(r.entries, &entries, sizeof entries);
  r.driverKind = driverKind;
  CopyName(Text(driverName), r.driverName);
  r.version = kInterfaceVersion;
  r.recordSize = sizeof r;
  bool made = StoreBuffer(&r.devmode, nullptr, devmode);
  r.devmodeSize = static_cast<DWORD>(devmode.size());
  // The order counts: TakeNDev appends to the stored DEVMODE and needs its size, and
  // ReadFaxAddresses reads what lies behind the payload in nDev.
  made = made && StoreBuffer(&r.printerData, &r.printerDataSize, printerData) && session->TakeNDev(nDev) &&
         session->ReadFaxAddresses();
  if (!made) {
    delete session;
    return nullptr;
  }
  std::memcpy(&r.devmodeStamp, r.devmode + stampAt, sizeof(WORD));
  std::memcpy(&r.printerDataStamp, r.printerData + 2, sizeof(WORD));
  return session;
}

bool DmaSession::ReadBlocks(HANDLE printer) {
  auto nDev = ReadUserBlock(printer, "N_Dev");
  if (!nDev || !TakeNDev(*nDev)) return false;

  if (perUser_) {
    auto check = velwin::ProcAs<DmaCheckNonDevFn>(GetProcAddress(static_cast<HMODULE>(record_.module), "DMA_CheckAndUpdateNonDev"));
    if (check) check(printer, Handle(), &record_.nDev, &record_.nDevSize);
  }
  // A missing block is fine and leaves the field empty; only lack of memory ends the open.
  if (auto tmb = ReadUserBlock(printer, "TMBInfo"); tmb && !StoreBuffer(&record_.tmb, &record_.tmbSize, *tmb))
    return false;
  if (auto sp = ReadUserBlock(printer, "SPInfo"); sp && !StoreBuffer(&record_.spInfo, &record_.spInfoSize, *sp))
    return false;
  if (!ReadUserSetting()) return false;
  ReadLists(printer);
  ReadFontTable(printer);
  return ReadFaxAddresses();
}

// First gives the module the settings saved in the user's key, then takes a copy of what the
// module now holds into the record. Either half is skipped if the module lacks the function.
bool DmaSession::ReadUserSetting() {
  if (!entries_.setUserSetting) return true;
  if (!printerKey_.empty()) {
    UserKey key = UserKey::Open(printerKey_);
    if (key && key.Has("UserSettingInfo")) {
      auto data = key.Read("UserSettingInfo");
      if (!data || entries_.setUserSetting(Handle(), data->data(), static_cast<LONG>(data->size())) != kOk)
        return false;
    }
  }
  if (!entries_.getUserSetting) return true;
  LONG size = 0;
  // A size query is expected to answer kTooSmall; any other answer, kOk included, fails the open.
  if (entries_.getUserSetting(Handle(), nullptr, &size) != kTooSmall || size <= 0) return false;
  std::vector<BYTE> copy(static_cast<size_t>(size));
  // The module may report fewer bytes than it asked for, but not more than the buffer holds.
  if (entries_.getUserSetting(Handle(), copy.data(), &size) != kOk || size < 0 ||
      static_cast<size_t>(size) > copy.size())
    return false;
  copy.resize(static_cast<size_t>(size));
  return StoreBuffer(&record_.userSetting, &record_.userSettingSize, copy);
}

void DmaSession::ReadLists(HANDLE printer) {
  auto load = [&](LONG kind, const std::string& key) {
    // The record length is the module's to say. Zero, or no such function, means the kind is not
    // served and its list stays empty.
    const LONG size = entries_.queryStructSize ? entries_.queryStructSize(kind) : 0;
    if (size <= 0 || key.empty()) return;
    FillList(ListOf(kind), static_cast<DWORD>(size), LoadListKey(key, static_cast<size_t>(size)));
  };
  // Starts at 1, the value for "in the key", and the module is asked only when the driver is a
  // user-mode one.
  LONG place = 1;
  const bool marginsInKey = record_.driverKind != kUserModeDriver ||
                            entries_.getValue(Handle(), kMarginPlaceId, &place) != kOk || place == 1;
  if (marginsInKey) {
    load(kListMargins, printerKey_.empty() ? std::string() : printerKey_ + "\\Paper Margin");
  } else if (entries_.queryStructSize && entries_.queryStructSize(kListMargins) > 0) {
    const DWORD size = static_cast<DWORD>(entries_.queryStructSize(kListMargins));
    auto array = ReadChunkedBlock(printer, "PaperMarginArray");
    // Only whole records are accepted: with a size of 40, 80 bytes give two margins and 90 bytes
    // give none.
    if (array && array->size() % size == 0) {
      std::vector<std::vector<BYTE>> records;
      for (size_t at = 0; at < array->size(); at += size)
        records.emplace_back(array->begin() + static_cast<long>(at), array->begin() + static_cast<long>(at + size));
      FillList(&record_.margins, size, records);
    }
  }
  load(kListStamps, printerKey_.empty() ? std::string() : printerKey_ + "\\Stamps");
  // The sender keys do not hang on the printer's id, so these lists load even when printerKey_ is
  // empty.
  load(kListSenders, record_.senderKey);
  load(kListSenders2, record_.senderKey2);
}

void DmaSession::ReadFontTable(HANDLE printer) {
  std::optional<std::vector<BYTE>> table;
  if (record_.driverKind != 0) {
    table = ReadChunkedBlock(printer, "FontSubTable");
  } else {
    // For kind 0 the table is one plain registry value, not a chunked block, and is read from the
    // printer's key directly.
    const std::u16string path =
        u"System\\CurrentControlSet\\Control\\Print\\Printers\\" + Wide(record_.printerName) + u"\\PrinterDriverData";
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
      DWORD type = 0, size = 0;
      if (RegQueryValueExW(key, u"FontSubTable", nullptr, &type, nullptr, &size) == ERROR_SUCCESS) {
        table.emplace(size);
        if (RegQueryValueExW(key, u"FontSubTable", nullptr, &type, table->data(), &size) != ERROR_SUCCESS)
          table.reset();
      }
      RegCloseKey(key);
    }
  }
  if (table) StoreBuffer(&record_.fontTable, &record_.fontTableSize, *table);
}

bool DmaSession::ReadFaxAddresses() {
  size_t payload = 0;
  if (!LocatePayload({record_.nDev, record_.nDevSize}, NDevHeaderLength(), NDevLengthAt(), &payload)) return false;
  const size_t used = NDevHeaderLength() + payload;
  // What follows the payload is the fax image. With a header of 24, a payload of 100 and a block
  // of 200, it is the last 76 bytes.
  if (record_.nDevSize > used) return TakeFaxImage({record_.nDev + used, record_.nDevSize - used});
  if (!entries_.queryStructSize) return true;
  const LONG headerSize = entries_.queryStructSize(kFaxHeaderKind);
  const LONG recordSize = entries_.queryStructSize(kListFaxAddresses);
  if (headerSize <= 0 || recordSize <= 0) return false;
  DWORD ignored = 0;
  // No image in the block: the header becomes zeros in the module's length. Its size has no field
  // in the record, so it is asked for again where needed.
  if (!StoreBuffer(&record_.faxHeader, &ignored, std::vector<BYTE>(static_cast<size_t>(headerSize), 0))) return false;
  EmptyList(&record_.faxAddresses);
  record_.faxAddresses.recordSize = static_cast<DWORD>(recordSize);
  return true;
}

bool DmaSession::TakeFaxImage(std::span<const BYTE> image) {
  if (!entries_.queryStructSize) return false;
  const LONG headerSize = entries_.queryStructSize(kFaxHeaderKind);
  const LONG recordSize = entries_.queryStructSize(kListFaxAddresses);
  if (headerSize <= 0 || recordSize <= 0 || image.size() < static_cast<size_t>(headerSize)) return false;
  DWORD ignored = 0;
  if (!StoreBuffer(&record_.faxHeader, &ignored, image.first(static_cast<size_t>(headerSize)))) return false;
  LONG count = 0;
  // Without a usable count the header is still kept, with an empty list.
  if (!entries_.getFaxAddressNum || entries_.getFaxAddressNum(record_.faxHeader, &count) != kOk || count < 0)
    count = 0;
  // Only the records that are really there.
  const size_t available = (image.size() - static_cast<size_t>(headerSize)) / static_cast<size_t>(recordSize);
  count = static_cast<LONG>(std::min(static_cast<size_t>(count), available));
  std::vector<std::vector<BYTE>> records;
  for (LONG i = 0; i < count; ++i) {
    const auto from = image.begin() + headerSize + i * recordSize;
    records.emplace_back(from, from + recordSize);
  }
  return FillList(&record_.faxAddresses, static_cast<DWORD>(recordSize), records);
}

std::vector<BYTE> DmaSession::FaxImage() const {
  std::vector<BYTE> image;
  if (!record_.faxHeader || !entries_.queryStructSize || !entries_.getFaxAddressNum) return image;
  const LONG headerSize = entries_.queryStructSize(kFaxHeaderKind);
  LONG count = 0;
  if (headerSize <= 0 || entries_.getFaxAddressNum(record_.faxHeader, &count) != kOk) return image;
  image.assign(record_.faxHeader, record_.faxHeader + headerSize);
  const DmaList& list = record_.faxAddresses;
  // Records whose flag is not set are left out, so a deleted address disappears from the image
  // although its bytes are still in the list.
  for (DWORD i = 0; i < list.count; ++i)
    if (IsPresent(list.flags[i]))
      image.insert(image.end(), list.records + size_t{i} * list.recordSize,
                   list.records + size_t{i + 1} * list.recordSize);
  return image;
}

// Null for an unknown kind, which a caller passing on a kind from outside must check.
DmaList* DmaSession::ListOf(LONG kind) {
  switch (kind) {
    case kListStamps: return &record_.stamps;
    case kListSenders: return &record_.senders;
    case kListMargins: return &record_.margins;
    case kListFaxAddresses: return &record_.faxAddresses;
    case kListSenders2: return &record_.senders2;
    default: return nullptr;
  }
}

DmaSession::~DmaSession() {
  if (record_.module) FreeLibrary(static_cast<HMODULE>(record_.module));
  // Fields that were not reached are still null, which FreeBuffer accepts, so this works for a
  // session at any stage of the open.
  for (BYTE** buffer : {&record_.devmode, &record_.printerData, &record_.nDev, &record_.tmb, &record_.spInfo,
                        &record_.faxHeader, &record_.fontTable, &record_.userSetting})
    FreeBuffer(buffer, nullptr);
  for (DmaList* list : {&record_.faxAddresses, &record_.margins, &record_.stamps, &record_.senders, &record_.senders2})
    EmptyList(list);
  // The file is removed before the buffer goes, because the buffer holds its name.
  if (record_.tempFileName) {
    DeleteFileW(Wide(reinterpret_cast<const char*>(record_.tempFileName)).c_str());
    FreeBuffer(&record_.tempFileName, nullptr);
  }
  if (record_.dc) DeleteDC(static_cast<HDC>(record_.dc));
}

}  // namespace Qvps::ddm
