#pragma once
// Result codes of the driver-data management exports, and the numbers
// every back end shares.
#include "velwin/win_types.h"

namespace Qvps::ddm {

enum DdmResult : LONG {
  kOk = 1,
  kNoSuchId = -1,
  kIsString = -2,
  kIsValue = -3,
  kTooSmall = -5,
  kTooLong = -6,
  kIsFont = -7,
  kWrongSize = -8,
  kNotThisSession = -9,
  kFailed = -10,
  kNoTmbData = -11,
  kNotSupported = -12,
  kWrongDataKind = -19,
  kOtherPrinter = -24,
  kBusy = -25,
};

inline constexpr DWORD kInterfaceVersion = 0x2030001;
// Setting ID answered for any handle with the interface version.
inline constexpr WORD kVersionId = 0xA003;
// Modes of a session: the printer's shared settings or the current user's.
inline constexpr WORD kModeShared = 0;
inline constexpr WORD kModeUser = 1;
// Printer names are shorter than this, in characters.
inline constexpr size_t kNameCapacity = 260;

// Setting types of the settings block and their attribute codes.
enum SettingType : SHORT { kTypeValue = 1, kTypeString = 2, kTypeFont = 3 };
enum AttributeType : DWORD { kAttributeValue = 0, kAttributeString = 1, kAttributeFont = 2 };

// Data kinds of the named data sets.
inline constexpr LONG kKindWatermark = 2;
inline constexpr LONG kKindMargin = 4;

// DEVMODE flags of the Ex calls.
inline constexpr DWORD kFlagAnsiDevmode = 1;
inline constexpr DWORD kFlagDocProperties = 2;

}  // namespace Qvps::ddm
