// The stand-in DM-access module: answers the DMA_ entry points over the
// session record as a driver's module would, and journals every call.
#include "dma_standin.h"

#include <cstdio>
#include <iterator>
#include <cstdlib>
#include <string>

#include "dma/dma_record.h"
#include "velwin/crt.h"
#include "velwin/export.h"

using Qvps::ddm::DdmDocPropInfo;
using Qvps::ddm::DmaList;
using Qvps::ddm::DmaRecord;
namespace si = Qvps::ddm::standin;

namespace {

constexpr LONG kOk = 1, kNoId = -1, kIsString = -2, kIsValue = -3, kTooSmall = -5, kTooLong = -6, kIsFont = -7,
               kFailed = -10, kNeedSlot = -21, kNotFound = -22;

void Journal(const std::string& line) {
  const char* file = std::getenv("VEL_DMA_JOURNAL");
  if (!file || !*file) return;
  if (FILE* f = std::fopen(file, "a")) {
    std::fprintf(f, "%s\n", line.c_str());
    std::fclose(f);
  }
}

DmaRecord* R(void* session) { return static_cast<DmaRecord*>(session); }

const si::Slot* FindSlot(WORD id) {
  for (const si::Slot& s : si::kSlots)
    if (s.id == id) return &s;
  return nullptr;
}

// The slot's bytes in the payload behind the DEVMODE; null before the
// session holds its "N_Dev" block.
BYTE* SlotData(DmaRecord* r, WORD id) {
  if (!r->nDev || r->nDevSize < si::kNDevHeader || !r->devmode) return nullptr;
  DWORD length = 0;
  std::memcpy(&length, r->nDev + 20, sizeof length);
  if (length < si::PayloadSize()) return nullptr;
  return r->devmode + r->devmodeSize + si::SlotOffset(id);
}

BYTE* PrinterDataValue(DmaRecord* r, WORD id) {
  if (!r->printerData || r->printerDataSize < si::kPrinterDataSize) return nullptr;
  return r->printerData + (id == si::kPerUserId ? si::kPerUserAt : si::kMarginPlaceAt);
}

LONG Mismatch(const si::Slot& s) { return s.type == si::kValue ? kIsValue : s.type == si::kString ? kIsString : kIsFont; }

LONG GetData(void* session, WORD id, void* buffer, LONG* size, si::SlotType type, bool length) {
  const si::Slot* s = FindSlot(id);
  if (!s) return kNoId;
  if (s->type != type) return Mismatch(*s);
  if (!size) return kFailed;
  BYTE* data = SlotData(R(session), id);
  if (!data) return kFailed;
  const LONG needed = length ? static_cast<LONG>(strnlen(reinterpret_cast<const char*>(data), s->capacity - 1) + 1)
                             : static_cast<LONG>(s->capacity);
  if (!buffer || *size < needed) {
    *size = needed;
    return kTooSmall;
  }
  std::memcpy(buffer, data, static_cast<size_t>(needed));
  *size = needed;
  return kOk;
}

LONG SetData(void* session, WORD id, const void* value, LONG size, si::SlotType type) {
  const si::Slot* s = FindSlot(id);
  if (!s) return kNoId;
  if (s->type != type) return Mismatch(*s);
  if (!value || size < 0) return kFailed;
  if (static_cast<DWORD>(size) > s->capacity) return kTooLong;
  BYTE* data = SlotData(R(session), id);
  if (!data) return kFailed;
  std::memset(data, 0, s->capacity);
  std::memcpy(data, value, static_cast<size_t>(size));
  return kOk;
}

DmaList* ListOf(DmaRecord* r, LONG kind) {
  switch (kind) {
    case 2: return &r->stamps;
    case 3: return &r->senders;
    case 4: return &r->margins;
    case 5: return &r->faxAddresses;
    case 7: return &r->senders2;
    default: return nullptr;
  }
}

// Which settings a record of the list carries, after its name.
struct Field {
  WORD id;
  size_t at;
  size_t size;
};
std::vector<Field> FieldsOf(LONG kind) {
  switch (kind) {
    case 2: return {{201, 32, 28}, {200, 60, 4}};
    case 3: return {{400, 32, 4}};
    case 7: return {{410, 32, 4}};
    case 4: return {{300, 32, 4}, {301, 36, 4}};
    case 5: return {{500, 0, 40}};
    default: return {};
  }
}

void LoadRecord(DmaRecord* r, LONG kind, const BYTE* record) {
  for (const Field& f : FieldsOf(kind))
    if (BYTE* data = SlotData(r, f.id)) {
      std::memset(data, 0, FindSlot(f.id)->capacity);
      std::memcpy(data, record + f.at, f.size);
    }
}
void StoreRecord(DmaRecord* r, LONG kind, BYTE* record) {
  for (const Field& f : FieldsOf(kind))
    if (const BYTE* data = SlotData(r, f.id)) std::memcpy(record + f.at, data, f.size);
}

int FindRecord(DmaList* list, LPCSTR name) {
  if (!list || !name) return -1;
  for (DWORD i = 0; i < list->count; ++i) {
    const char* at = reinterpret_cast<const char*>(list->records + size_t{i} * list->recordSize);
    if (Qvps::ddm::IsPresent(list->flags[i]) && strncmp(at, name, si::kNameBytes) == 0) return static_cast<int>(i);
  }
  return -1;
}

std::string Text(LPCSTR name) {
  if (reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF) return "#" + std::to_string(reinterpret_cast<ULONG_PTR>(name));
  return name;
}

}  // namespace

VEL_EXPORT_C LONG WINAPI DMA_GetValue(void* session, WORD id, LONG* value) {
  Journal("DMA_GetValue " + std::to_string(id));
  if (!value) return kFailed;
  if (id == si::kPerUserId || id == si::kMarginPlaceId) {
    BYTE* data = PrinterDataValue(R(session), id);
    if (!data) return kFailed;
    std::memcpy(value, data, sizeof *value);
    return kOk;
  }
  const si::Slot* s = FindSlot(id);
  if (!s) return kNoId;
  if (s->type != si::kValue) return Mismatch(*s);
  BYTE* data = SlotData(R(session), id);
  if (!data) return kFailed;
  std::memcpy(value, data, sizeof *value);
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_SetValue(void* session, WORD id, LONG value) {
  Journal("DMA_SetValue " + std::to_string(id) + " " + std::to_string(value));
  if (id == si::kPerUserId || id == si::kMarginPlaceId) {
    BYTE* data = PrinterDataValue(R(session), id);
    if (!data) return kFailed;
    std::memcpy(data, &value, sizeof value);
    return kOk;
  }
  if (id == 3) return kFailed;  // the module's own version
  return SetData(session, id, &value, sizeof value, si::kValue);
}

VEL_EXPORT_C LONG WINAPI DMA_GetStringData(void* session, WORD id, void* buffer, LONG* size) {
  Journal("DMA_GetStringData " + std::to_string(id));
  return GetData(session, id, buffer, size, si::kString, false);
}
VEL_EXPORT_C LONG WINAPI DMA_SetStringData(void* session, WORD id, const void* data, LONG size) {
  Journal("DMA_SetStringData " + std::to_string(id));
  return SetData(session, id, data, size, si::kString);
}
VEL_EXPORT_C LONG WINAPI DMA_GetLogFontData(void* session, WORD id, void* buffer, LONG* size) {
  Journal("DMA_GetLogFontData " + std::to_string(id));
  return GetData(session, id, buffer, size, si::kFont, false);
}
// Built also without one required entry point, and without the setter
// beside the user-setting getter: modules a session must not use.
#ifndef VEL_DMA_WITHOUT_FONT_SETTER
VEL_EXPORT_C LONG WINAPI DMA_SetLogFontData(void* session, WORD id, const void* data, LONG size) {
  Journal("DMA_SetLogFontData " + std::to_string(id));
  return SetData(session, id, data, size, si::kFont);
}
#endif
VEL_EXPORT_C LONG WINAPI DMA_GetStringData_StrLength(void* session, WORD id, void* buffer, LONG* size) {
  Journal("DMA_GetStringData_StrLength " + std::to_string(id));
  return GetData(session, id, buffer, size, si::kString, true);
}
VEL_EXPORT_C LONG WINAPI DMA_SetStringData_StrLength(void* session, WORD id, const void* data, LONG size) {
  Journal("DMA_SetStringData_StrLength " + std::to_string(id));
  return SetData(session, id, data, size, si::kString);
}

// The user's own settings: setting 100 behind a mark.
VEL_EXPORT_C LONG WINAPI DMA_GetUserSettingInfo(void* session, void* buffer, LONG* size) {
  Journal("DMA_GetUserSettingInfo");
  if (!size) return kFailed;
  if (!buffer || *size < 8) {
    *size = 8;
    return kTooSmall;
  }
  LONG value = 0;
  if (DMA_GetValue(session, 100, &value) != kOk) return kFailed;
  std::memcpy(buffer, "USI1", 4);
  std::memcpy(static_cast<BYTE*>(buffer) + 4, &value, 4);
  *size = 8;
  return kOk;
}
#ifndef VEL_DMA_WITHOUT_USER_SETTER
VEL_EXPORT_C LONG WINAPI DMA_SetUserSettingInfo(void* session, const void* data, LONG size) {
  Journal("DMA_SetUserSettingInfo " + std::to_string(size));
  if (!data || size != 8 || std::memcmp(data, "USI1", 4) != 0) return kFailed;
  LONG value = 0;
  std::memcpy(&value, static_cast<const BYTE*>(data) + 4, 4);
  return DMA_SetValue(session, 100, value);
}
#endif

// Looked up apart from the others, at open, for printers whose blocks live
// in the user's key.
VEL_EXPORT_C LONG WINAPI DMA_CheckAndUpdateNonDev(HANDLE printer, void*, BYTE** nDev, DWORD* size) {
  Journal(std::string("DMA_CheckAndUpdateNonDev ") + (printer && nDev && *nDev && size ? "blocks" : "none"));
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_QueryStructSize(LONG kind) { return si::RecordSize(kind); }

VEL_EXPORT_C LONG WINAPI DMA_GetNameFromInfo(const void* record, LONG kind, LONG* size, char* buffer) {
  if (!record || !size || si::RecordSize(kind) == 0 || kind == 6) return kFailed;
  const char* name = static_cast<const char*>(record);
  const LONG needed = static_cast<LONG>(strnlen(name, si::kNameBytes - 1) + 1);
  if (!buffer || *size < needed) {
    *size = needed;
    return kTooSmall;
  }
  std::memcpy(buffer, name, static_cast<size_t>(needed - 1));
  buffer[needed - 1] = 0;
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_AccessibleData(void* session, LONG kind, LPCSTR name) {
  Journal("DMA_AccessibleData " + std::to_string(kind) + " " + Text(name));
  DmaRecord* r = R(session);
  DmaList* list = ListOf(r, kind);
  if (!list) return kFailed;
  if (kind == 5) {
    // The 1-based position among the present addresses.
    DWORD wanted = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(name) & 0xFFFF), seen = 0;
    for (DWORD i = 0; i < list->count; ++i)
      if (Qvps::ddm::IsPresent(list->flags[i]) && ++seen == wanted) {
        LoadRecord(r, kind, list->records + size_t{i} * list->recordSize);
        return kOk;
      }
    return kNotFound;
  }
  const int at = FindRecord(list, name);
  if (at < 0) return kNotFound;
  LoadRecord(r, kind, list->records + size_t(at) * list->recordSize);
  return kOk;
}

// Step 0 changes a record of that name; without one it asks for a slot,
// which step 1 fills.
VEL_EXPORT_C LONG WINAPI DMA_ApplyData(void* session, LONG kind, LONG step, LPCSTR name) {
  Journal("DMA_ApplyData " + std::to_string(kind) + " " + std::to_string(step) + " " + Text(name));
  DmaRecord* r = R(session);
  DmaList* list = ListOf(r, kind);
  if (!list) return kFailed;
  if (step == 0) {
    if (kind == 5 || list->count == 0) return kNeedSlot;
    const int at = FindRecord(list, name);
    if (at < 0) return kNeedSlot;
    StoreRecord(r, kind, list->records + size_t(at) * list->recordSize);
    return kOk;
  }
  if (list->count == 0 || list->recordSize != static_cast<DWORD>(si::RecordSize(kind))) return kFailed;
  BYTE* slot = list->records + size_t{list->count - 1} * list->recordSize;
  if (kind != 5) {
    if (!name || reinterpret_cast<ULONG_PTR>(name) <= 0xFFFF || std::strlen(name) >= si::kNameBytes) return kFailed;
    std::memcpy(slot, name, std::strlen(name));
  }
  StoreRecord(r, kind, slot);
  list->flags[list->count - 1] = Qvps::ddm::kRecordPresent;
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_DeleteData(void* session, LONG kind, LPCSTR name) {
  Journal("DMA_DeleteData " + std::to_string(kind) + " " + Text(name));
  DmaList* list = ListOf(R(session), kind);
  const int at = FindRecord(list, name);
  if (at < 0) return kNotFound;
  list->flags[at] = Qvps::ddm::kRecordDeleted;
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_SetFaxAddressNum(void* session, LONG first, LONG second) {
  Journal("DMA_SetFaxAddressNum " + std::to_string(first) + " " + std::to_string(second));
  DmaRecord* r = R(session);
  if (!r->faxHeader) return kFailed;
  DWORD count = 0;
  std::memcpy(&count, r->faxHeader, sizeof count);
  count = first == 0 ? 0 : count + 1;
  std::memcpy(r->faxHeader, &count, sizeof count);
  return kOk;
}
VEL_EXPORT_C LONG WINAPI DMA_GetFaxAddressNum(const void* header, LONG* count) {
  if (!header || !count) return kFailed;
  DWORD n = 0;
  std::memcpy(&n, header, sizeof n);
  *count = static_cast<LONG>(n);
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_EnumDMAID_ByTargetInfo(void* session, LONG kind, WORD* count, void* items) {
  Journal("DMA_EnumDMAID_ByTargetInfo " + std::to_string(kind));
  (void)session;
  std::vector<WORD> ids;
  switch (kind) {
    case 1: ids = {100, 101, 102}; break;
    case 2: ids = {200, 201}; break;
    case 3: ids = {400}; break;
    case 4: ids = {300, 301}; break;
    case 5: ids = {500}; break;
    case 7: ids = {410}; break;
    default: return kFailed;
  }
  if (!count) return kFailed;
  if (!items || *count < ids.size()) {
    *count = static_cast<WORD>(ids.size());
    return kTooSmall;
  }
  auto* out = static_cast<BYTE*>(items);
  for (size_t i = 0; i < ids.size(); ++i) {
    const si::Slot* s = FindSlot(ids[i]);
    const DWORD flags = s->type == si::kString ? 1 : s->type == si::kFont ? 2 : 0;
    const WORD zero = 0;
    std::memcpy(out + i * 8, &ids[i], 2);
    std::memcpy(out + i * 8 + 2, &zero, 2);
    std::memcpy(out + i * 8 + 4, &flags, 4);
  }
  *count = static_cast<WORD>(ids.size());
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_QueryAttributes(void* session, WORD* count, const WORD* ids, void* records) {
  Journal("DMA_QueryAttributes");
  (void)session;
  if (!count) return kFailed;
  const WORD n = ids ? *count : static_cast<WORD>(std::size(si::kSlots));
  if (!records) {
    *count = n;
    return kTooSmall;
  }
  auto* out = static_cast<BYTE*>(records);
  for (WORD i = 0; i < n; ++i) {
    const si::Slot* s = ids ? FindSlot(ids[i]) : &si::kSlots[i];
    if (!s) return kNoId;
    const DWORD type = s->type, size = s->capacity;
    std::memcpy(out + i * 12, &s->id, 2);
    std::memcpy(out + i * 12 + 4, &type, 4);
    std::memcpy(out + i * 12 + 8, &size, 4);
  }
  *count = n;
  return kOk;
}

VEL_EXPORT_C LONG WINAPI DMA_QuerySWSupportInfo(void*, WORD id, void* third) {
  Journal("DMA_QuerySWSupportInfo " + std::to_string(id) + (third ? " third" : " null"));
  return id == 1 ? kOk : -4;
}

// The document's blocks go to the file setting 374 names, when it names one.
VEL_EXPORT_C LONG WINAPI DMA_ExtractDocPropEx(void* session, DdmDocPropInfo* info) {
  char file[261] = {};
  LONG size = sizeof file;
  DMA_GetStringData(session, 374, file, &size);
  Journal("DMA_ExtractDocProp nDev=" + std::to_string(info->nDev.length) + " tmb=" + std::to_string(info->tmb.length) +
          " fax=" + std::to_string(info->fax.length) + " sp=" + std::to_string(info->spInfo.length) +
          " file=" + (file[0] ? "set" : "none"));
  if (file[0]) {
    FILE* f = velsys_fopen(file, "wb");
    if (!f) return kFailed;
    std::fwrite(info->nDev.data, 1, info->nDev.length, f);
    std::fclose(f);
  }
  return kOk;
}
VEL_EXPORT_C LONG WINAPI DMA_ExtractDocProp(void* session, DdmDocPropInfo* info) {
  return DMA_ExtractDocPropEx(session, info);
}
VEL_EXPORT_C LONG WINAPI DMA_ExtractOneTime(void*, DdmDocPropInfo* info) {
  Journal("DMA_ExtractOneTime fax=" + std::to_string(info->fax.length));
  return kOk;
}

// The blocks as they stand: the "N_Dev" block with the current payload.
VEL_EXPORT_C LONG WINAPI DMA_ReplaceDocProp(void* session, DdmDocPropInfo* info) {
  DmaRecord* r = R(session);
  const size_t nDevLength = si::kNDevHeader + si::PayloadSize();
  Journal(std::string("DMA_ReplaceDocProp ") + (info->nDev.data ? "fill" : "size"));
  if (!info->nDev.data) {
    info->nDev.length = nDevLength;
    info->tmb.length = r->tmbSize;
    info->fax.length = 0;
    info->spInfo.length = r->spInfoSize;
    return kTooSmall;
  }
  if (info->nDev.length != nDevLength || !r->nDev || r->nDevSize < si::kNDevHeader) return kFailed;
  std::memcpy(info->nDev.data, r->nDev, si::kNDevHeader);
  std::memcpy(info->nDev.data + si::kNDevHeader, r->devmode + r->devmodeSize, si::PayloadSize());
  if (info->tmb.data) std::memcpy(info->tmb.data, r->tmb, info->tmb.length);
  if (info->spInfo.data) std::memcpy(info->spInfo.data, r->spInfo, info->spInfo.length);
  return kOk;
}
