#pragma once
// DEVMODE emulation: how DEVMODEs written for another printer model map onto
// this one (trays, media types, collation, which dmFields bits count), read
// from the section "DME,1" of the driver's pre-configuration file.
#include "velwin/devmode.h"
#include "velwin/win_types.h"

// One mapping: an application's number (in) and the number the driver uses
// (out).
struct DmeItem {
  DWORD out;
  DWORD in;
  DWORD changed;  // 1 when out differs from in
};

struct DmeEntry {
  WORD identifier;
  SHORT merge;
  SHORT defaultValue;
  SHORT mode;
  SHORT windowsValue;  // 1: the items are the Windows-value list
  WORD itemCount;
  DmeItem* items;
};

struct DmeTable {
  DWORD enabled;     // the file has the section
  WORD formDbMode;   // key "formdb.mode" (0 when absent); kept with the table only
  WORD entryCount;   // always kDmeEntryCount
  DmeEntry* entries;
};

inline constexpr WORD kDmeEntryCount = 6;
// Entry indexes.
enum : WORD { kDmeFields = 0, kDmeCollate = 1, kDmeResolution = 2, kDmeBin = 3, kDmeMedia = 4, kDmeColor = 5 };

// Reads section "DME,1" of the file. Null when the file does not exist or
// memory runs out; a file without the section gives a table with enabled 0
// and the start values. Release with DmeFreeConfig.
DmeTable* DmeLoadConfig(LPCWSTR path);
// Frees the item lists, the entries and the table; a null table is ignored.
void DmeFreeConfig(DmeTable* table);

// Results of the operations below.
inline constexpr int kDmeOk = 1;
inline constexpr int kDmeNoTable = -1;
inline constexpr int kDmeBadIndex = -2;
inline constexpr int kDmeNoMemory = -3;

// The merge value of entry 1 to 4.
int DmeGetEntryMode(const DmeTable* table, int index, SHORT* mode);
// Maps dmCollate, dmDefaultSource and dmMediaType of the DEVMODE in place.
int DmeApplyToDevmode(const DmeTable* table, DEVMODEW* devmode);
// Which dmFields bits count after the emulation.
int DmeUpdateDmFields(const DmeTable* table, DWORD fields, SHORT collate, DWORD* out);
// The changed "bin" items as (out, in) pairs in one GlobalAlloc block that
// the caller frees with GlobalFree; count 0 and no block when none changed.
int DmeGetSourceList(const DmeTable* table, DWORD* count, DWORD** pairs);
// One value mapped through an entry: changed items first, then all, then
// the entry's default when it is not 0, else the value unchanged.
DWORD DmeMapValue(const DmeEntry& entry, DWORD value);
