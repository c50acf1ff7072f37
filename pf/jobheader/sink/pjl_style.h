#pragma once
// The command style of a job header and the page-description language kind
// it ends with.
#include "velwin/win_types.h"

namespace Qvpf {

// 0 nothing; 1 short commands ("@CODE=value", "@PL>..."); 2 "@PJL SET"
// lines only; 3 "@PJL SET" lines and job attributes (the default).
using PjlStyle = LONG;
inline constexpr PjlStyle kPjlStyleNone = 0;
inline constexpr PjlStyle kPjlStyleShort = 1;
inline constexpr PjlStyle kPjlStyleSet = 2;
inline constexpr PjlStyle kPjlStyleJobAttr = 3;

// 0 PostScript, 1 PCL XL, 2 DQZ, 3 RQTM.
inline constexpr LONG kPdlPostScript = 0;
inline constexpr LONG kPdlPcl = 1;
inline constexpr LONG kPdlDqz = 2;
inline constexpr LONG kPdlRqtm = 3;

}  // namespace Qvpf
