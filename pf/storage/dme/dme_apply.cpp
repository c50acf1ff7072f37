// What a DEVMODE-emulation table does to an application's DEVMODE.
#include <cstring>

#include "storage/dme/dme_config.h"
#include "velwin/msgbox.h"

namespace {

bool Usable(const DmeTable* table) { return table && table->entries && table->entryCount == kDmeEntryCount; }

}  // namespace

DWORD DmeMapValue(const DmeEntry& entry, DWORD value) {
  for (WORD i = 0; i < entry.itemCount; ++i)
    if (entry.items[i].changed && entry.items[i].in == value) return entry.items[i].out;
  for (WORD i = 0; i < entry.itemCount; ++i)
    if (entry.items[i].in == value) return entry.items[i].out;
  return entry.defaultValue != 0 ? static_cast<DWORD>(static_cast<WORD>(entry.defaultValue)) : value;
}

int DmeGetEntryMode(const DmeTable* table, int index, SHORT* mode) {
  if (!Usable(table)) return kDmeNoTable;
  if (index < 1 || index > 4 || !mode) return kDmeBadIndex;
  *mode = table->entries[index].merge;
  return kDmeOk;
}

int DmeApplyToDevmode(const DmeTable* table, DEVMODEW* devmode) {
  if (!Usable(table)) return kDmeNoTable;
  if (!devmode) return kDmeBadIndex;
  devmode->dmCollate =
      static_cast<short>(DmeMapValue(table->entries[kDmeCollate], static_cast<DWORD>(static_cast<WORD>(devmode->dmCollate))));
  devmode->dmDefaultSource = static_cast<short>(
      DmeMapValue(table->entries[kDmeBin], static_cast<DWORD>(static_cast<WORD>(devmode->dmDefaultSource))));
  devmode->dmMediaType = DmeMapValue(table->entries[kDmeMedia], devmode->dmMediaType);
  return kDmeOk;
}

int DmeUpdateDmFields(const DmeTable* table, DWORD fields, SHORT collate, DWORD* out) {
  if (!Usable(table)) return kDmeNoTable;
  if (!out) return kDmeBadIndex;
  const DmeEntry& f = table->entries[kDmeFields];
  for (WORD i = 0; i < f.itemCount; ++i) {
    if (f.items[i].in == 1) fields &= ~f.items[i].out;
    if (f.items[i].in == 2) fields |= f.items[i].out;
  }
  switch (table->entries[kDmeCollate].merge) {
    case 1:
      fields |= DM_COLLATE;
      break;
    case 0:
      fields &= ~DWORD{DM_COLLATE};
      break;
    case 2:
      if (DmeMapValue(table->entries[kDmeCollate], static_cast<DWORD>(static_cast<WORD>(collate))) == 0)
        fields |= DM_COLLATE;
      else
        fields &= ~DWORD{DM_COLLATE};
      break;
    default:
      break;
  }
  const struct {
    WORD entry;
    DWORD bits;
  } kBits[] = {{kDmeResolution, DM_PRINTQUALITY | DM_YRESOLUTION}, {kDmeBin, DM_DEFAULTSOURCE}, {kDmeMedia, DM_MEDIATYPE}};
  for (const auto& b : kBits) {
    if (table->entries[b.entry].merge == 1)
      fields |= b.bits;
    else
      fields &= ~b.bits;
  }
  *out = fields;
  return kDmeOk;
}

int DmeGetSourceList(const DmeTable* table, DWORD* count, DWORD** pairs) {
  if (!Usable(table)) return kDmeNoTable;
  if (!count || !pairs) return kDmeBadIndex;
  *count = 0;
  *pairs = nullptr;
  const DmeEntry& bin = table->entries[kDmeBin];
  DWORD changed = 0;
  for (WORD i = 0; i < bin.itemCount; ++i) changed += bin.items[i].changed ? 1 : 0;
  if (changed == 0) return kDmeOk;
  auto* list = static_cast<DWORD*>(GlobalAlloc(GMEM_FIXED, changed * 2 * sizeof(DWORD)));
  if (!list) return kDmeNoMemory;
  DWORD at = 0;
  for (WORD i = 0; i < bin.itemCount; ++i) {
    if (!bin.items[i].changed) continue;
    list[at++] = bin.items[i].out;
    list[at++] = bin.items[i].in;
  }
  *count = changed;
  *pairs = list;
  return kDmeOk;
}
