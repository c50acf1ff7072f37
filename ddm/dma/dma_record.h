#pragma once
// The DM-access session's record. The driver's DM-access module works on
// it directly (it reads the DEVMODE buffer and fills list slots through
// it), so the layout is an interface shared with the module. The 32-bit
// layout has the same fields with 4-byte pointers, which natural alignment
// places as the 32-bit library does.
#include <cstddef>
#include <cstdint>

#include "velwin/win_types.h"

namespace Qvps::ddm {

// A list of fixed-size records: one flag byte per record (bit 0 present,
// bit 1 deleted), then count x size record bytes.
template <typename Pointer>
struct DmaListLayout {
  DWORD count;
  DWORD recordSize;
  Pointer flags;
  Pointer records;
};

inline constexpr BYTE kRecordPresent = 1;
inline constexpr BYTE kRecordDeleted = 2;
inline constexpr bool IsPresent(BYTE flags) { return (flags & kRecordPresent) && !(flags & kRecordDeleted); }

inline constexpr int kDmaEntryCount = 25;

template <typename Handle, typename Pointer>
struct DmaRecordLayout {
  WORD devmodeStamp;               // word at byte 220 of the DEVMODE (148 for kind 0)
  WORD printerDataStamp;           // word at byte 2 of the printer-data block
  CHAR printerName[260];
  CHAR driverName[260];
  Pointer devmode;                 // DEVMODE, then the "N_Dev" payload
  Pointer printerData;
  DWORD version;
  DWORD recordSize;
  Pointer faxHeader;
  DmaListLayout<Pointer> faxAddresses;  // kind 5
  DmaListLayout<Pointer> margins;       // kind 4
  DmaListLayout<Pointer> stamps;        // kind 2
  DmaListLayout<Pointer> senders;       // kind 3
  DmaListLayout<Pointer> senders2;      // kind 7
  WORD mode;
  DWORD driverKind;
  DWORD devmodeSize;               // without the appended payload
  DWORD printerDataSize;
  Pointer nDev;
  DWORD nDevSize;
  Pointer tmb;
  DWORD tmbSize;
  Pointer fontTable;
  DWORD fontTableSize;
  Pointer tempFileName;
  Handle module;
  Pointer entries[kDmaEntryCount];
  Pointer userSetting;
  DWORD userSettingSize;
  Pointer spInfo;
  DWORD spInfoSize;
  WCHAR printerNameW[260];
  CHAR userKey[260];
  CHAR senderKey[260];
  CHAR senderKey2[260];
  Handle dc;
};

using DmaList = DmaListLayout<BYTE*>;
using DmaRecord = DmaRecordLayout<HANDLE, BYTE*>;
using DmaRecord32 = DmaRecordLayout<uint32_t, uint32_t>;

static_assert(sizeof(DmaList) == 24 && sizeof(DmaListLayout<uint32_t>) == 16);
static_assert(sizeof(DmaRecord) == 2296 && sizeof(DmaRecord32) == 2092);
static_assert(offsetof(DmaRecord, devmode) == 528 && offsetof(DmaRecord, faxAddresses) == 560);
static_assert(offsetof(DmaRecord, mode) == 680 && offsetof(DmaRecord, entries) == 760);
static_assert(offsetof(DmaRecord, printerNameW) == 988 && offsetof(DmaRecord, dc) == 2288);

// What the module gets of the blocks that travel with a document: the
// "N_Dev" block, the "TMBInfo" block, the fax-address image and the
// "SPInfo" block, each {data, length} in two pointer-sized slots.
struct DdmDocPart {
  BYTE* data;
  ULONG_PTR length;
};
struct DdmDocPropInfo {
  DdmDocPart nDev, tmb, fax, spInfo;
};
// Modules below this version know only the first three parts.
inline constexpr WORD kDocPropFourPartsVersion = 0x5200;

// The list kinds, and the fax-address header's size kind.
inline constexpr LONG kListStamps = 2;
inline constexpr LONG kListSenders = 3;
inline constexpr LONG kListMargins = 4;
inline constexpr LONG kListFaxAddresses = 5;
inline constexpr LONG kFaxHeaderKind = 6;
inline constexpr LONG kListSenders2 = 7;

// Driver kinds: the driver information's version field.
inline constexpr DWORD kKernelModeDriver = 2;
inline constexpr DWORD kUserModeDriver = 3;

}  // namespace Qvps::ddm
