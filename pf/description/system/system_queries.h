#pragma once
// Questions about the process and the user, and which DeviceCapabilities
// indexes the plug-in answers itself.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvpf {

// The first of "%TMP%\", "%TEMP%\", "%windir%\" that expands; false (out
// holding the last expansion tried) when none does.
bool GetTempFolderFromEnvironment(std::u16string& out);
// The process is the spooler's 32-bit print host "splwow64".
bool IsSplwow64Process();
// Winlogon's "DefaultUserName" when it is 1 to 256 bytes; out unchanged
// otherwise.
bool GetWinlogonDefaultUserName(std::u16string& out);
// full: 0 for the Unidrv core, which asks the plug-in more.
bool IsDevCapHandledByPlugin(WORD index, BOOL full);

namespace detail {
// The program-name test of IsSplwow64Process on a given command line.
bool IsSplwow64CommandLine(LPCWSTR commandLine);
}  // namespace detail

}  // namespace Qvpf
