#pragma once
// The request block of the management library's escape, answered in place,
// and the settings block it carries (little-endian, Windows layouts).
#include <cstddef>

#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr DWORD DDMESC_REQUEST = 0x1200;

struct DdmEscapeRequest {
  LONG result;     // written by the receiver; the sender presets it
  SHORT kind;      // 0 command, 1 query, 2 get data, 3 set data
  SHORT command;
  LONG param;
  LONG size;       // query answer, data capacity or data length
};
static_assert(sizeof(DdmEscapeRequest) == 16);
static_assert(offsetof(DdmEscapeRequest, size) == 12);

enum DdmRequestKind : SHORT { kDdmCommand = 0, kDdmQuery = 1, kDdmGetData = 2, kDdmSetData = 3 };

// Result codes written into the block.
enum DdmResult : LONG {
  kDdmOk = 1,
  kDdmUnsupportedInfoId = -4,
  kDdmAreaTooSmall = -5,
  kDdmWrongDevmodeSize = -8,
  kDdmFailed = -10,
  kDdmUnknownList = -12,
  kDdmNoPaperForMargin = -21,
  kDdmNoSuchWatermark = -22,
  kDdmPrinterNotOpened = -26,
  kDdmNoDeviceAddress = -28,
  kDdmSoftwareNotSupported = -35,
};

struct DdmSettingsHeader {
  WORD count;
  WORD reserved;
  LONG valueBytes;
};
static_assert(sizeof(DdmSettingsHeader) == 8);

struct DdmSettingEntry {
  SHORT id;      // public setting ID
  SHORT type;    // 1 integer, 2 string, 3 font
  LONG size;
  LONG offset;   // from the start of the value area
};
static_assert(sizeof(DdmSettingEntry) == 12);

enum DdmEntryType : SHORT { kDdmEntryInteger = 1, kDdmEntryString = 2, kDdmEntryFont = 3 };

}  // namespace Qvpf
