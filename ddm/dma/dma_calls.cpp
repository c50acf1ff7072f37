/*
 * Carries out the calls on an open DmaSession: it copies the DEVMODE, record, TMB data, font table
 * and name lists out, checks or takes in what callers hand back, and passes other work to the
 * driver module's entries. The session's DmaRecord is the shared state, and its buffers are
 * replaced through StoreBuffer. Calls that fill a caller's buffer are usually made twice, first to
 * get kTooSmall and the size, then to get the bytes. UpdateDeviceOptions and SaveForUser also save
 * the session.
 */
#include "dma/dma_calls.h"

#include <cstdlib>
#include <cstring>

#include "ansi_text.h"
#include "devmode_convert.h"
#include "dma/dma_store.h"
#include "escapes/escape_request.h"
#include "velwin/devmode.h"
#include "velwin/files.h"

namespace Qvps::ddm::dma {
namespace {

constexpr WORD kModuleVersionId = 3;
constexpr WORD kDocPropFileId = 374;
// Two texts of 512 bytes fill the first 1024 bytes of the device options block; two DWORD sizes
// follow, so the variable data starts at 1032.
constexpr size_t kOptionTextChars = 512;
constexpr size_t kOptionsBlock = 1024;
constexpr size_t kOptionsHeader = 1032;

bool IsListKind(LONG kind) {
  return kind == kListStamps || kind == kListSenders || kind == kListMargins || kind == kListSenders2;
}

// For driver kind 0 the ANSI flag changes nothing: the DEVMODE goes in and out as it is stored.
// The cast is there because the record is read through a non-const session.
bool Converts(const DmaSession& s) { return const_cast<DmaSession&>(s).Record().driverKind != 0; }

// The DEVMODE in the asked form, without the payload.
bool DevmodeForm(DmaSession& s, bool ansi, std::vector<BYTE>* out) {
  // devmodeSize counts the DEVMODE alone, although the same buffer goes on with the payload.
  const std::span<const BYTE> devmode(s.Record().devmode, s.Record().devmodeSize);
  if (!ansi || !Converts(s)) {
    out->assign(devmode.begin(), devmode.end());
    return true;
  }
  return WideToAnsiDevmode(devmode, s.Record().printerName, out);
}

// Must agree with what DevmodeForm produces, since callers allocate by this number: a wide DEVMODE
// of 1220 bytes needs 1156 in ANSI form.
LONG NeededDevmodeSize(DmaSession& s, bool ansi) {
  const LONG wide = static_cast<LONG>(s.Record().devmodeSize);
  return ansi && Converts(s) ? AnsiDevmodeSize(wide) : wide;
}

// A null buffer with size 0 asks for the size; a null buffer with any other size is an error. A
// buffer that is too small gets kTooSmall with *size left as it was.
LONG CopyDevmode(DmaSession& s, LONG* size, void* buffer, bool ansi) {
  const LONG needed = NeededDevmodeSize(s, ansi);
  if (!buffer && *size == 0) {
    *size = needed;
    return kTooSmall;
  }
  if (!buffer) return kFailed;
  if (*size < needed) return kTooSmall;
  std::vector<BYTE> form;
  // The ANSI form is sized by dmDriverExtra, the needed size by devmodeSize. If the two disagree
  // the copy is refused, so the caller never gets fewer or more bytes than announced.
  if (!DevmodeForm(s, ansi, &form) || static_cast<LONG>(form.size()) != needed) return kFailed;
  std::memcpy(buffer, form.data(), form.size());
  return kOk;
}

// A string setting through the module: size query, then the bytes.
bool ReadString(DmaSession& s, WORD id, std::vector<BYTE>* value) {
  LONG size = 0;
  // With no buffer the module must answer kTooSmall and a positive size; any other answer, even
  // kOk, counts as failure.
  if (s.Entries().getString(s.Handle(), id, nullptr, &size) != kTooSmall || size <= 0) return false;
  value->assign(static_cast<size_t>(size), 0);
  return s.Entries().getString(s.Handle(), id, value->data(), &size) == kOk;
}

// The session's temporary document-properties file, made on first use
// with a name that fits `capacity` bytes.
bool DocPropFile(DmaSession& s, size_t capacity, std::string* name) {
  // A name made earlier is reused, but still has to fit this call's capacity. The capacity
  // includes the terminator, so 20 bytes admit a name of 19.
  DmaRecord& r = s.Record();
  if (r.tempFileName) {
    *name = reinterpret_cast<const char*>(r.tempFileName);
    return name->size() < capacity;
  }
  WCHAR folder[MAX_PATH] = {}, file[MAX_PATH] = {};
  if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, u"ddm", 0, file) == 0) return false;
  *name = Ansi(std::u16string_view(file));
  if (name->size() >= capacity) {
    // GetTempFileNameW with a unique number of 0 has already created the file, so a name that is
    // too long must not leave it behind.
    DeleteFileW(file);
    return false;
  }
  DWORD ignored = 0;
  return StoreBuffer(&r.tempFileName, &ignored,
                     {reinterpret_cast<const BYTE*>(name->c_str()), name->size() + 1});
}

}  // namespace

// Appends to `names` and skips slots whose flag does not mark them present. A kind without a list
// yields no names and still succeeds; one record the module cannot name fails the whole call.
bool ListNames(DmaSession& s, LONG kind, std::vector<std::string>* names) {
  const DmaList* list = s.ListOf(kind);
  for (DWORD i = 0; list && i < list->count; ++i) {
    if (!IsPresent(list->flags[i])) continue;
    const BYTE* record = list->records + size_t{i} * list->recordSize;
    LONG size = 0;
    if (s.Entries().getNameFromInfo(record, kind, &size, nullptr) != kTooSmall || size <= 0) return false;
    std::string name(static_cast<size_t>(size), 0);
    if (s.Entries().getNameFromInfo(record, kind, &size, name.data()) != kOk) return false;
    // The reported size may count the terminator; cutting at the first zero keeps it out of the
    // string.
    name.resize(std::strlen(name.c_str()));
    names->push_back(std::move(name));
  }
  return true;
}

// Kind 1 is answered by probing, the other kinds by the module's enumIds. *size is in bytes, two
// for each ID, while *count is in IDs: three IDs need a size of 6.
LONG SupportIdList(DmaSession& s, LONG kind, LONG* size, WORD* count, WORD* ids) {
  if (!size || !count) return kFailed;
  const DmaEntries& e = s.Entries();
  if (kind == 1) {
    // An ID counts as supported if it reads as a value, or if a size query for a string or a font
    // answers kTooSmall.
    auto supported = [&](WORD id) {
      LONG value = 0, bytes = 0;
      if (e.getValue(s.Handle(), id, &value) == kOk) return true;
      bytes = 0;
      if (e.getString(s.Handle(), id, nullptr, &bytes) == kTooSmall) return true;
      bytes = 0;
      return e.getFont(s.Handle(), id, nullptr, &bytes) == kTooSmall;
    };
    LONG n = 0;
    // The counter is wider than a WORD because a WORD would wrap from 0xFFFF to 0 and the loop
    // would never end.
    for (DWORD id = 1; id <= 0xFFFF; ++id) n += supported(static_cast<WORD>(id)) ? 1 : 0;
    if (!ids || *size < 2 * n) {
      *size = 2 * n;
      return kTooSmall;
    }
    LONG at = 0;
    // The IDs are probed a second time, and the bound on `at` keeps the writes within the n IDs
    // the buffer was checked for.
    for (DWORD id = 1; id <= 0xFFFF && at < n; ++id)
      if (supported(static_cast<WORD>(id))) ids[at++] = static_cast<WORD>(id);
    *count = static_cast<WORD>(at);
    return kOk;
  }
  if (!e.enumIds) return kNotSupported;
  WORD n = 0;
  if (e.enumIds(s.Handle(), kind, &n, nullptr) != kTooSmall) return kFailed;
  if (!ids || *size < 2 * LONG{n}) {
    *count = n;
    *size = 2 * LONG{n};
    return kTooSmall;
  }
  // The module writes items of 8 bytes with the ID in the first WORD; only that WORD goes to the
  // caller.
  std::vector<BYTE> items(size_t{n} * 8);
  WORD got = n;
  const LONG result = e.enumIds(s.Handle(), kind, &got, items.data());
  if (result != kOk) return result;
  // The module sets `got` itself, so it is capped at the number of items allocated.
  got = std::min(got, n);
  for (WORD i = 0; i < got; ++i) std::memcpy(&ids[i], items.data() + size_t{i} * 8, sizeof(WORD));
  *count = got;
  return kOk;
}

// The plain call hands out the stored form, without ANSI conversion and without involving the
// module.
LONG ExtractDevmode(DmaSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  return CopyDevmode(s, size, buffer, false);
}

// Copies the DEVMODE like the plain call, then has the module take the session's blocks out as
// document properties. With kFlagDocProperties the module's file setting points to the session's
// temporary file meanwhile.
LONG ExtractDevmodeEx(DmaSession& s, LONG* size, void* buffer, DWORD flags) {
  if (!size) return kFailed;
  const DmaEntries& e = s.Entries();
  if (!e.extractDocProp || !e.extractOneTime) return kNotSupported;
  // A pure size query (no buffer, size 0) extracts nothing, so it needs neither the temporary file
  // nor the changed setting.
  const bool docProp = (flags & kFlagDocProperties) && (buffer || *size != 0);
  std::vector<BYTE> kept;
  if (docProp) {
    if (!ReadString(s, kDocPropFileId, &kept)) return kFailed;
    std::string file;
    // The setting's present size, terminator included, is the limit for the temporary name that
    // replaces it.
    if (!DocPropFile(s, kept.size(), &file) ||
        e.setString(s.Handle(), kDocPropFileId, file.c_str(), static_cast<LONG>(file.size() + 1)) != kOk)
      return kFailed;
  }
  LONG result = CopyDevmode(s, size, buffer, flags & kFlagAnsiDevmode);
  std::vector<BYTE> image;
  if (result == kOk) {
    DmaRecord& r = s.Record();
    const std::span<BYTE> payload = s.Payload();
    // The payload in use lies behind the DEVMODE. It is copied over the one in the "N_Dev" block,
    // behind that block's header, so that the module extracts the current data.
    std::memcpy(r.nDev + s.NDevHeaderLength(), payload.data(), payload.size());
    // `image` is declared outside this block's calls because info.fax and oneTime.fax only point
    // into it.
    image = s.FaxImage();
    LONG version = 0;
    // If the version cannot be read it stays 0.
    e.getValue(s.Handle(), kModuleVersionId, &version);
    const WORD moduleVersion = static_cast<WORD>(version);
    DdmDocPropInfo info{};
    info.nDev = {r.nDev, s.NDevHeaderLength() + payload.size()};
    info.tmb = {r.tmb, r.tmbSize};
    info.fax = {image.empty() ? nullptr : image.data(), image.size()};
    // From this module version on the SP info goes along as a fourth part. The Ex entries are used
    // only if the module has them; otherwise the plain ones get the same structure.
    const bool fourParts = moduleVersion >= kDocPropFourPartsVersion;
    if (fourParts) info.spInfo = {r.spInfo, r.spInfoSize};
    result = fourParts && e.extractDocPropEx ? e.extractDocPropEx(s.Handle(), &info) : e.extractDocProp(s.Handle(), &info);
    // The one-time extraction gets the fax image alone, and runs only if there is one and the
    // first extraction succeeded.
    if (result == kOk && !image.empty()) {
      DdmDocPropInfo oneTime{};
      oneTime.fax = info.fax;
      result = fourParts && e.extractOneTimeEx ? e.extractOneTimeEx(s.Handle(), &oneTime)
                                               : e.extractOneTime(s.Handle(), &oneTime);
    }
  }
  // The setting is put back whatever happened in between.
  if (docProp && e.setString(s.Handle(), kDocPropFileId, kept.data(), static_cast<LONG>(kept.size())) != kOk)
    result = kFailed;
  return result;
}

// Takes back a DEVMODE handed out by this session. The Ex form then also fetches the document
// property blocks from the module and stores those that are not empty.
LONG ReplaceDevmode(DmaSession& s, LONG size, const void* devmode, DWORD flags, bool ex) {
  const DmaEntries& e = s.Entries();
  if (ex && !e.replaceDocProp) return kNotSupported;
  if (!devmode) return kFailed;
  DmaRecord& r = s.Record();
  const bool ansi = (flags & kFlagAnsiDevmode) && Converts(s);
  // The size must match exactly, in the form the flags name; a larger buffer is refused too.
  if (size != NeededDevmodeSize(s, ansi)) return kWrongSize;
  // Except for driver kind 0, the stamp is the first WORD of the private part: at 156 in the ANSI
  // form, at 220 in the wide one.
  const size_t stampAt = r.driverKind == 0 ? 148 : ansi ? sizeof(DEVMODEA) : sizeof(DEVMODEW);
  const auto* bytes = static_cast<const BYTE*>(devmode);
  WORD stamp = 0;
  if (stampAt + sizeof stamp > static_cast<size_t>(size)) return kNotThisSession;
  std::memcpy(&stamp, bytes + stampAt, sizeof stamp);
  // The stamp ties a DEVMODE to its session, so one taken from another session with a different
  // stamp is turned away before anything is overwritten.
  if (stamp != r.devmodeStamp) return kNotThisSession;
  std::vector<BYTE> wide;
  if (ansi) {
    if (!AnsiToWideDevmode({bytes, static_cast<size_t>(size)}, r.printerName, &wide) ||
        wide.size() != r.devmodeSize)
      return kFailed;
  } else {
    wide.assign(bytes, bytes + size);
  }
  // The sizes are equal here, so this overwrites the DEVMODE in place and leaves the payload
  // behind it untouched.
  std::memcpy(r.devmode, wide.data(), wide.size());
  if (!ex) return kOk;

  DdmDocPropInfo info{};
  // The first call passes empty parts to learn their lengths. Anything but kTooSmall ends the
  // exchange and becomes the result.
  LONG result = e.replaceDocProp(s.Handle(), &info);
  if (result != kTooSmall) return result;
  std::vector<BYTE> parts[4];
  DdmDocPart* slots[4] = {&info.nDev, &info.tmb, &info.fax, &info.spInfo};
  for (int i = 0; i < 4; ++i) {
    // Each length comes from the module and is limited before memory is allocated for it.
    if (slots[i]->length > kMaxChunkedBlock) return kFailed;
    parts[i].assign(slots[i]->length, 0);
    slots[i]->data = parts[i].empty() ? nullptr : parts[i].data();
  }
  result = e.replaceDocProp(s.Handle(), &info);
  if (result != kOk) return result;
  // The new "N_Dev" block gives the payload behind the DEVMODE.
  if (!parts[0].empty()) {
    size_t payload = 0;
    // Checks the payload length held in the block's header before the iterators below rely on it.
    if (!s.LocatePayload(parts[0], s.NDevHeaderLength(), s.NDevLengthAt(), &payload)) return kFailed;
    std::vector<BYTE> buffer(r.devmode, r.devmode + r.devmodeSize);
    buffer.insert(buffer.end(), parts[0].begin() + static_cast<long>(s.NDevHeaderLength()),
                  parts[0].begin() + static_cast<long>(s.NDevHeaderLength() + payload));
    // No size is stored for the DEVMODE buffer: devmodeSize leaves out the payload and so does not
    // change.
    if (!StoreBuffer(&r.devmode, nullptr, buffer) || !StoreBuffer(&r.nDev, &r.nDevSize, parts[0])) return kFailed;
  }
  // An empty part means no new data; the session keeps the block it has.
  if (!parts[1].empty() && !StoreBuffer(&r.tmb, &r.tmbSize, parts[1])) return kFailed;
  if (!parts[3].empty() && !StoreBuffer(&r.spInfo, &r.spInfoSize, parts[3])) return kFailed;
  if (!parts[2].empty() && !s.TakeFaxImage(parts[2])) return kFailed;
  return kOk;
}

// Copies the record byte for byte. The pointers in the copy still refer to the session's buffers,
// which the caller does not come to own.
LONG ExtractRecord(DmaSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  constexpr LONG kSize = sizeof(DmaRecord);
  if (!buffer && *size == 0) {
    *size = kSize;
    return kTooSmall;
  }
  if (!buffer) return kFailed;
  if (*size < kSize) return kTooSmall;
  std::memcpy(buffer, &s.Record(), kSize);
  return kOk;
}

LONG ReplaceRecord(DmaSession& s, LONG size, const void* record) {
  if (size != static_cast<LONG>(sizeof(DmaRecord))) return kWrongSize;
  if (!record) return kFailed;
  DmaRecord given;
  std::memcpy(&given, record, sizeof given);
  const DmaRecord& own = s.Record();
  // Both stamps and the driver name must match. The comparison is bounded by the field, so a name
  // without a terminator is not read past its end.
  if (given.devmodeStamp != own.devmodeStamp || given.printerDataStamp != own.printerDataStamp ||
      std::strncmp(given.driverName, own.driverName, sizeof given.driverName) != 0)
    return kNotThisSession;
  // Every other field is a handle, a pointer or size of the session's own
  // buffers, a key or a name it was opened with: a copy taken earlier (or
  // from another session) holds nothing the session may take over.
  return kOk;
}

LONG GetTmbData(DmaSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  DmaRecord& r = s.Record();
  size_t length = 0;
  // The block is a header followed by the data, and the header holds the data's length; only the
  // data is handed out.
  if (!r.tmb || !s.LocatePayload({r.tmb, r.tmbSize}, s.InfoHeaderLength(), s.InfoLengthAt(), &length)) return kFailed;
  if (length == 0) return kNoTmbData;
  // Tested before the buffer, so a size of 0 with a null buffer works as a size query, while a
  // null buffer with a sufficient size fails.
  if (*size < static_cast<LONG>(length)) {
    *size = static_cast<LONG>(length);
    return kTooSmall;
  }
  if (!buffer) return kFailed;
  std::memcpy(buffer, r.tmb + s.InfoHeaderLength(), length);
  return kOk;
}

LONG SetTmbData(DmaSession& s, LONG size, const void* data) {
  DmaRecord& r = s.Record();
  if (!r.tmb || size <= 0 || !data || r.tmbSize < s.InfoHeaderLength()) return kFailed;
  // The old header is kept and only its length field changes. For 100 bytes of data the new block
  // is the header plus 100 bytes, whatever the old data's length was.
  std::vector<BYTE> block(r.tmb, r.tmb + s.InfoHeaderLength());
  const DWORD length = static_cast<DWORD>(size);
  std::memcpy(block.data() + s.InfoLengthAt(), &length, sizeof length);
  block.insert(block.end(), static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
  return StoreBuffer(&r.tmb, &r.tmbSize, block) ? kOk : kFailed;
}

// Hands out the fonts as ANSI strings, each with its terminator, and one more zero at the end: "A"
// and "B" take 5 bytes. A wide table is converted string by string.
LONG GetFontTable(DmaSession& s, LONG* size, void* buffer) {
  if (!size) return kFailed;
  DmaRecord& r = s.Record();
  std::string table;
  if (!r.fontTable) {
    // Without a table the answer is an empty list of two zero bytes.
    table.assign(2, '\0');
  } else if (r.driverKind == 0) {
    const char* at = reinterpret_cast<const char*>(r.fontTable);
    const char* end = at + r.fontTableSize;
    while (at < end && *at) {
      // The search stops at the end of the table, so a last string without a terminator is still
      // taken whole.
      const size_t n = strnlen(at, static_cast<size_t>(end - at));
      table.append(at, n).push_back('\0');
      at += n + 1;
    }
    table.push_back('\0');
  } else {
    const auto* at = reinterpret_cast<const WCHAR*>(r.fontTable);
    const auto* end = at + r.fontTableSize / sizeof(WCHAR);
    while (at < end && *at) {
      size_t n = 0;
      while (at + n < end && at[n]) ++n;
      const std::string ansi = Ansi(std::u16string_view(at, n));
      // The piece is never empty here, so an empty result means the conversion failed.
      if (ansi.empty()) return kFailed;
      table.append(ansi).push_back('\0');
      at += n + 1;
    }
    table.push_back('\0');
  }
  if (!buffer || *size < static_cast<LONG>(table.size())) {
    *size = static_cast<LONG>(table.size());
    return kTooSmall;
  }
  std::memcpy(buffer, table.data(), table.size());
  return kOk;
}

// The reverse of GetFontTable: ANSI strings come in and are stored as they are for driver kind 0,
// as wide text otherwise. "Arial" with its two zeros is 7 bytes and is stored as 7 or 14.
LONG SetFontTable(DmaSession& s, LONG size, const void* data) {
  if (!data || size < 0) return kFailed;
  DmaRecord& r = s.Record();
  const char* at = static_cast<const char*>(data);
  const char* end = at + size;
  std::vector<BYTE> table;
  while (at < end && *at) {
    const size_t n = strnlen(at, static_cast<size_t>(end - at));
    if (r.driverKind == 0) {
      table.insert(table.end(), at, at + n);
      table.push_back(0);
    } else {
      const std::u16string wide = Wide(std::string_view(at, n));
      if (wide.empty()) return kFailed;
      const auto* bytes = reinterpret_cast<const BYTE*>(wide.data());
      table.insert(table.end(), bytes, bytes + wide.size() * sizeof(WCHAR));
      table.insert(table.end(), 2, 0);
    }
    at += n + 1;
  }
  // The zero that ends the list is one character of the stored form, so one byte or two.
  table.insert(table.end(), r.driverKind == 0 ? 1 : 2, 0);
  return StoreBuffer(&r.fontTable, &r.fontTableSize, table) ? kOk : kFailed;
}

LONG GetSupportNameList(DmaSession& s, LONG kind, LONG* size, void* buffer) {
  // Fax addresses have no names to list: the answer is an empty list of two zero bytes, without
  // asking the module.
  if (kind == kListFaxAddresses) {
    if (!size) return kFailed;
    if (*size < 2 || !buffer) {
      *size = 2;
      return kTooSmall;
    }
    std::memset(buffer, 0, 2);
    return kOk;
  }
  if (!IsListKind(kind)) return kWrongDataKind;
  if (!s.Entries().getNameFromInfo) return kNotSupported;
  if (!size) return kFailed;
  std::vector<std::string> names;
  if (!ListNames(s, kind, &names)) return kFailed;
  std::string list;
  for (const auto& name : names) list.append(name).push_back('\0');
  list.push_back('\0');
  // An empty list also gets two zeros, while "A" and "BC" make 2 + 3 + 1 = 6 bytes.
  if (names.empty()) list.push_back('\0');
  if (!buffer || *size < static_cast<LONG>(list.size())) {
    *size = static_cast<LONG>(list.size());
    return kTooSmall;
  }
  std::memcpy(buffer, list.data(), list.size());
  return kOk;
}

// Lets the module apply the data to the list as it stands, and adds a slot for a second try only
// if the module's answer calls for it.
LONG ApplyData(DmaSession& s, LONG kind, LPCSTR name) {
  const DmaEntries& e = s.Entries();
  if (!e.applyData || !e.queryStructSize || (kind == kListFaxAddresses && !e.setFaxAddressNum)) return kNotSupported;
  // For fax addresses `name` may be a number in place of a pointer; a low word of 0 goes straight
  // to a new slot.
  const bool newFax = kind == kListFaxAddresses && (reinterpret_cast<ULONG_PTR>(name) & 0xFFFF) == 0;
  if (!newFax) {
    const LONG first = e.applyData(s.Handle(), kind, 0, name);
    // Only these two results lead on to a new slot; any other, success included, is final.
    if (first != -21 && first != -22) return first;
  }
  DmaList* list = s.ListOf(kind);
  if (!list) return kWrongDataKind;
  // The record size is asked for once, before the first slot, and stays set even if the module
  // then refuses the data.
  if (list->recordSize == 0) {
    const LONG size = e.queryStructSize(kind);
    if (size <= 0) return kFailed;
    list->recordSize = static_cast<DWORD>(size);
  }
  // One more slot, zero; the old arrays come back if the module refuses.
  const DmaList old = *list;
  std::vector<BYTE> flags(old.flags, old.flags + old.count), records(old.records, old.records + size_t{old.count} * old.recordSize);
  flags.push_back(0);
  records.insert(records.end(), old.recordSize, 0);
  DmaList grown = old;
  // Cleared so that the grown list shares no array with `old`, which must stay intact in case it
  // has to be put back.
  grown.flags = nullptr;
  grown.records = nullptr;
  if (!StoreBuffer(&grown.flags, nullptr, flags) || !StoreBuffer(&grown.records, nullptr, records)) {
    std::free(grown.flags);
    std::free(grown.records);
    return kFailed;
  }
  grown.count = old.count + 1;
  *list = grown;
  // The larger list must already be in the session at this point, because the module gets only the
  // handle, not the new slot.
  const LONG result = e.applyData(s.Handle(), kind, 1, name);
  if (result == kOk) {
    // The old arrays are released only now that the module has accepted the new slot and they
    // cannot be needed again.
    std::free(old.flags);
    std::free(old.records);
    if (kind == kListFaxAddresses) e.setFaxAddressNum(s.Handle(), 1, 1);
  } else {
    std::free(list->flags);
    std::free(list->records);
    *list = old;
  }
  return result;
}

LONG DeleteAllData(DmaSession& s, LONG kind) {
  if (kind != kListFaxAddresses) return kWrongDataKind;
  if (!s.Entries().setFaxAddressNum) return kNotSupported;
  // The list is emptied before the module is told, and stays empty even if the module then reports
  // a failure.
  EmptyList(&s.Record().faxAddresses);
  return s.Entries().setFaxAddressNum(s.Handle(), 0, 0) == kOk ? kOk : kFailed;
}

// Sends both texts, the DEVMODE and the printer data to the driver in one block, which the escape
// changes in place, then stores and saves what came back.
LONG UpdateDeviceOptions(DmaSession& s, LPCSTR first, LPCSTR second) {
  // At most 511 bytes each, so the zeroed block leaves a terminator behind both texts.
  if (!first || !second || std::strlen(first) >= kOptionTextChars || std::strlen(second) >= kOptionTextChars)
    return kFailed;
  DmaRecord& r = s.Record();
  // With a DEVMODE of 1220 bytes and 300 bytes of printer data the block has 2552 bytes, and the
  // printer data starts at 2252.
  std::vector<BYTE> block(kOptionsHeader + r.devmodeSize + r.printerDataSize, 0);
  std::memcpy(block.data(), first, std::strlen(first));
  std::memcpy(block.data() + kOptionTextChars, second, std::strlen(second));
  std::memcpy(block.data() + kOptionsBlock, &r.devmodeSize, sizeof(DWORD));
  std::memcpy(block.data() + kOptionsBlock + 4, &r.printerDataSize, sizeof(DWORD));
  std::memcpy(block.data() + kOptionsHeader, r.devmode, r.devmodeSize);
  std::memcpy(block.data() + kOptionsHeader + r.devmodeSize, r.printerData, r.printerDataSize);
  LONG size = static_cast<LONG>(block.size());
  const LONG result =
      DdmSendEscape(static_cast<HDC>(r.dc), 3, kItemDeviceOptions, &size, block.data(), kCombinedParam);
  // A failure is passed on as it is, before either buffer is touched or anything is saved.
  if (result != kOk) return result;
  // Both parts are read back at the offsets and lengths they were sent with, so the driver can
  // change their contents but not their sizes.
  std::memcpy(r.devmode, block.data() + kOptionsHeader, r.devmodeSize);
  std::memcpy(r.printerData, block.data() + kOptionsHeader + r.devmodeSize, r.printerDataSize);
  return s.Save(true);
}

LONG SaveForUser(DmaSession& s) {
  // A user mode driver's session on the shared settings is refused here, before Save is reached.
  if (s.Record().driverKind == kUserModeDriver && s.Record().mode == kModeShared) return kFailed;
  return s.Save(false);
}

}  // namespace Qvps::ddm::dma
