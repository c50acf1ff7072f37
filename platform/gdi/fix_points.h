#pragma once
// Device coordinates as the drawing engine's 28.4 fixed points.
#include "velwin/winddi_types.h"

namespace velwin::gdi {

// Device coordinates the engine's 28.4 points hold with room for curves.
inline constexpr LONG kMaxFixCoordinate = 1 << 26;

inline bool FitsFixPoint(LONG v) { return v > -kMaxFixCoordinate && v < kMaxFixCoordinate; }

inline POINTFIX FixPoint(LONG x, LONG y) { return POINTFIX{LTOFX(x), LTOFX(y)}; }

}  // namespace velwin::gdi
