#pragma once
// One request of the settings-management escape (0x1200) on a printer's
// device context, answered in place by the driver's user-interface plug-in.
#include "velwin/win_types.h"

namespace Qvps::ddm {

inline constexpr LONG kCombinedParam = 0x10000000;

// The driver's data items a request names.
inline constexpr SHORT kItemSettings = 1;
inline constexpr SHORT kItemDevmode = 2;
inline constexpr SHORT kItemFontTable = 3;
inline constexpr SHORT kItemTmb = 4;
inline constexpr SHORT kItemWatermarkNames = 5;
inline constexpr SHORT kItemWatermarkSet = 6;
inline constexpr SHORT kItemIndividual = 7;
inline constexpr SHORT kItemMarginNames = 9;
inline constexpr SHORT kItemMarginSet = 10;
inline constexpr SHORT kItemMarginValues = 11;
inline constexpr SHORT kItemDeviceOptions = 12;
inline constexpr SHORT kItemSoftwareSupport = 13;
inline constexpr SHORT kItemCustomizeFile = 15;
inline constexpr SHORT kItemOptionInfo = 16;
inline constexpr SHORT kItemFeatureProblem = 17;

// kind 0 command, 1 query (the answer into *size), 2 read and 3 write of
// *size bytes at data. The answer is the block's result: the preset -10
// (-12 with the combined parameter) when the receiver does not handle it.
LONG DdmSendEscape(HDC dc, SHORT kind, SHORT command, LONG* size, void* data, LONG param);

inline LONG SendCommand(HDC dc, SHORT command, LONG param) {
  return DdmSendEscape(dc, 0, command, nullptr, nullptr, param);
}
inline LONG SendQuery(HDC dc, SHORT command, LONG param, LONG* answer) {
  return DdmSendEscape(dc, 1, command, answer, nullptr, param);
}
inline LONG SendRead(HDC dc, SHORT command, LONG param, void* data, LONG size) {
  return DdmSendEscape(dc, 2, command, &size, data, param);
}
inline LONG SendWrite(HDC dc, SHORT command, LONG param, const void* data, LONG size) {
  return DdmSendEscape(dc, 3, command, &size, const_cast<void*>(data), param);
}

}  // namespace Qvps::ddm
