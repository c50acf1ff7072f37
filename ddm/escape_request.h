#pragma once
// One request of the settings-management escape (0x1200) on a printer's
// device context, answered in place by the driver's user-interface plug-in.
#include "velwin/win_types.h"

namespace Qvps::ddm {

inline constexpr LONG kCombinedParam = 0x10000000;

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
