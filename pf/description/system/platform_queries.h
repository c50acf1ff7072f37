#pragma once
// What the user-interface plug-in asks about the system it runs on: the
// Windows version, the printing-defaults title in the user's language, the
// browser's protected mode, the user's name and the local address for the
// job information.
#include <string>
#include <string_view>

#include "velwin/win_types.h"

namespace Qvpf {

// version >= major.minor
bool IsWindowsVersionOrLater(DWORD major, DWORD minor);
// Once per process.
bool IsWindowsVistaOrLater();
// 0 unknown or before 5.0, 1 for 5.0, 2 for 5.1, 3 for 5.2, 4 for 6.x, 5 for
// 10.0 and later.
DWORD GetWindowsGeneration();

// Where the document property sheet was opened (kind 0 to 3 from the
// request): 0, 1 printing defaults by title, 2 not by title, 3, 4, 5, and
// 10 for an unknown kind. match gets 0, or the title match of kind 1.
// Systems before 5.1 decide by the module of the sheet's top-level window.
DWORD GetPropSheetOpenContext(HWND window, LPCWSTR driverName, DWORD kind, DWORD* match);
// The top of the window's GetParent chain was created by a module whose
// file name is exactly "SHELL32" (any folder and extension).
bool IsShell32TopWindow(HWND window);
// Looks for the printing-defaults title in the text of the window just
// below the top of the window's GetParent chain (the sheet's caption):
// false with match 3 (the system's own title) or 2 (the fixed list), true
// with match 1 when none occurs. An occurrence inside the driver's name
// does not count.
bool MatchPrintingDefaultsTitle(HWND window, LPCWSTR driverName, DWORD* match);

// The system's "Printing Defaults" title in the user's language (260
// characters with the terminator), from the print UI's resources.
bool LoadPrintingDefaultsTitle(WCHAR* buffer);
bool IsIEProtectedModeProcess();
bool GetCurrentUserName(std::u16string& out);

// Address codes of the two functions below.
enum : WORD {
  kAddrOk = 0,
  kAddrStartupFailed = 5,
  kAddrNoHostName = 6,
  kAddrHostNotResolved = 7,
  kAddrLibraryMissing = 8,
  kAddrNoAddress = 9,
  kAddrLoopbackOnly = 10,
  kAddrResolveFailed = 113,
};
// 1 with the dotted address, or 0 with an empty text and a code.
int GetLocalIPv4Address(std::string& out, WORD* code);
// 1 with the 16 address bytes as 32 lower-case hexadecimal digits, or 0
// with an empty text and a code.
int GetLocalIPv6Address(std::string& out, WORD* code);

namespace detail {
// The title test of the printing-defaults check: false with match 3 when
// the system's own title (systemTitle, may be empty) occurs, with match 2
// for an entry of the fixed list; true with match 1 when nothing occurs.
// An occurrence inside the driver's name does not count.
bool MatchTitleText(std::u16string_view title, std::u16string_view driverName, std::u16string_view systemTitle,
                    DWORD* match);
}  // namespace detail

}  // namespace Qvpf
