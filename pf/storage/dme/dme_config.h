#pragma once
// DEVMODE emulation: how DEVMODEs written for another printer model map onto
// this one (trays, media types, collation, which dmFields bits count), read
// from the section "DME,<n>" of the driver's pre-configuration file.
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

// Reads section "DME,<number>" of the file. Null when the file does not
// exist or memory runs out; a file without the section gives a table with
// enabled 0 and the start values. Release with DmeFreeConfig.
DmeTable* DmeLoadConfig(LPCWSTR path, int number);
// Frees the table and nulls the pointer; a null table is ignored.
void DmeFreeConfig(DmeTable** table);
