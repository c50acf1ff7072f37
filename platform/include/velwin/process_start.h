#pragma once
// Starting other programs. A program's Windows path maps into the system
// root like any file (a Z:\ path reaches the host's own programs); it is
// started with posix_spawn and runs on its own: nobody waits for it, and it
// is reaped when it ends.
#include <string>
#include <string_view>

#include "velwin/export.h"
#include "velwin/win_types.h"

struct STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX;
  DWORD dwY;
  DWORD dwXSize;
  DWORD dwYSize;
  DWORD dwXCountChars;
  DWORD dwYCountChars;
  DWORD dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput;
  HANDLE hStdOutput;
  HANDLE hStdError;
};
using LPSTARTUPINFOW = STARTUPINFOW*;
// dwFlags: wShowWindow is meant.
#define STARTF_USESHOWWINDOW 0x00000001
static_assert(sizeof(STARTUPINFOW) == 104);

struct PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
};
using LPPROCESS_INFORMATION = PROCESS_INFORMATION*;
static_assert(sizeof(PROCESS_INFORMATION) == 24);

// The program is lpApplicationName, else the first argument of the command
// line; the arguments are the command line split by CommandLineToArgvW's
// rules (the program receives them as its argv). No environment block and
// no folder give the caller's own. Creation flags, handle inheritance and
// the start-up information are accepted and not acted on (the started
// program gets no console or window settings). Both handles of the answer
// are closed with CloseHandle. A program that cannot be started fails with
// ERROR_FILE_NOT_FOUND (missing), ERROR_ACCESS_DENIED (not executable) or
// ERROR_BAD_EXE_FORMAT.
VELWIN_API BOOL WINAPI CreateProcessW(LPCWSTR lpApplicationName, LPWSTR lpCommandLine,
                                      LPSECURITY_ATTRIBUTES lpProcessAttributes,
                                      LPSECURITY_ATTRIBUTES lpThreadAttributes, BOOL bInheritHandles,
                                      DWORD dwCreationFlags, LPVOID lpEnvironment, LPCWSTR lpCurrentDirectory,
                                      LPSTARTUPINFOW lpStartupInfo, LPPROCESS_INFORMATION lpProcessInformation);

// ShellExecuteW's answers at or below 32 are errors.
#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_NOASSOC 31

// Opens an address ("scheme:..."; verb "open" or none) with the command
// that HKEY_LOCAL_MACHINE\Software\Classes\<scheme>\shell\open\command
// names, "%1" in it standing for the address (appended as one more
// argument when there is none); a program (a name ending in ".exe") is
// started itself. lpParameters are appended. Other files and verbs are not
// associated here: SE_ERR_NOASSOC. Above 32 when the program was started.
VELWIN_API HINSTANCE WINAPI ShellExecuteW(HWND hwnd, LPCWSTR lpOperation, LPCWSTR lpFile, LPCWSTR lpParameters,
                                          LPCWSTR lpDirectory, INT nShowCmd);

namespace velwin {

// An argument quoted so that CommandLineToArgvW gives it back unchanged
// (untouched when it holds no blank, tab or quote and is not empty).
VELWIN_EXPORT std::u16string QuoteArgument(std::u16string_view arg);

}  // namespace velwin
