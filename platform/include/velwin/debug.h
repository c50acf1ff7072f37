#pragma once
// Debugger output without a debugger: OutputDebugString texts are kept in
// the process (the newest 1000 pieces) for tests and hosts to read, and
// printed to stderr as well when the environment variable
// VEL_DEBUG_STDERR is set (not "0").
#include <string>
#include <vector>

#include "velwin/export.h"
#include "velwin/win_types.h"

// The A form reads its text in the ANSI code page. A null text is ignored.
VELWIN_API void WINAPI OutputDebugStringA(LPCSTR lpOutputString);
VELWIN_API void WINAPI OutputDebugStringW(LPCWSTR lpOutputString);

namespace velwin::debug {

// The texts passed, oldest first, each as one piece (no line splitting).
VELWIN_EXPORT std::vector<std::u16string> Output();
VELWIN_EXPORT void ClearOutput();

}  // namespace velwin::debug
