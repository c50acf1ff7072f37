#pragma once
// Message boxes without a screen, and message formatting.
//
// No window is ever shown: a box's answer comes from a policy that tests and
// hosts set (by default the box's default button), and every box is recorded
// so that a test can assert which message came and what its answer did.
// With the environment variable VEL_MSGBOX_STDERR set (not "0") each box is
// also printed to stderr.
#include <cstdarg>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velwin/export.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"
#include "velwin/win_types.h"


// Buttons.
#define MB_OK 0x00000000u
#define MB_OKCANCEL 0x00000001u
#define MB_ABORTRETRYIGNORE 0x00000002u
#define MB_YESNOCANCEL 0x00000003u
#define MB_YESNO 0x00000004u
#define MB_RETRYCANCEL 0x00000005u
#define MB_CANCELTRYCONTINUE 0x00000006u
#define MB_TYPEMASK 0x0000000Fu
// Icons.
#define MB_ICONHAND 0x00000010u
#define MB_ICONERROR MB_ICONHAND
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x00000020u
#define MB_ICONEXCLAMATION 0x00000030u
#define MB_ICONWARNING MB_ICONEXCLAMATION
#define MB_ICONASTERISK 0x00000040u
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x000000F0u
// Default button.
#define MB_DEFBUTTON1 0x00000000u
#define MB_DEFBUTTON2 0x00000100u
#define MB_DEFBUTTON3 0x00000200u
#define MB_DEFBUTTON4 0x00000300u
#define MB_DEFMASK 0x00000F00u
// Modality and placement: recorded, without effect here.
#define MB_APPLMODAL 0x00000000u
#define MB_SYSTEMMODAL 0x00001000u
#define MB_TASKMODAL 0x00002000u
#define MB_HELP 0x00004000u
#define MB_NOFOCUS 0x00008000u
#define MB_SETFOREGROUND 0x00010000u
#define MB_DEFAULT_DESKTOP_ONLY 0x00020000u
#define MB_TOPMOST 0x00040000u
#define MB_RIGHT 0x00080000u
#define MB_RTLREADING 0x00100000u

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7
#define IDCLOSE 8
#define IDHELP 9
#define IDTRYAGAIN 10
#define IDCONTINUE 11

// Returns the pressed button, or 0 (last error set) for an invalid style or
// when the policy answers with a button the box does not have. A null
// caption is "Error", as on Windows.
VELWIN_API int WINAPI MessageBoxW(HWND hWnd, LPCWSTR lpText, LPCWSTR lpCaption, UINT uType);

// Plays the sound of a kind of message (MB_ICONHAND, MB_ICONQUESTION,
// MB_ICONEXCLAMATION, MB_ICONASTERISK, MB_OK, or 0xFFFFFFFF for a simple
// beep): no sound here, the beep is journaled (velwin::msgbox::Beeps).
VELWIN_API BOOL WINAPI MessageBeep(UINT uType);

// The box with "don't show this again". Once that choice was made for
// pszRegVal (compared without case) the function returns iDefault without a
// box. The choice is kept only when the box was not cancelled. -1 on error.
VELWIN_API int WINAPI SHMessageBoxCheckW(HWND hwnd, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int iDefault,
                                         LPCWSTR pszRegVal);

namespace velwin::msgbox {

struct Record {
  HWND owner = nullptr;
  std::u16string text;
  std::u16string caption;
  UINT type = 0;
  int answer = 0;
  // SHMessageBoxCheckW only: the value name and whether "don't show again"
  // was ticked.
  std::u16string check_value;
  bool checked = false;
};

// Decides the answer of each box (the record has everything but the
// answer). An empty function restores the default: the default button.
VELWIN_EXPORT void SetPolicy(std::function<int(const Record&)> policy);
// Decides whether "don't show again" is ticked on a SHMessageBoxCheckW box
// (called after the answer is known). Default: never.
VELWIN_EXPORT void SetCheckPolicy(std::function<bool(const Record&)> policy);

// The box's default button: MB_DEFBUTTONn of its buttons, the first when n
// is beyond them; 0 for an invalid style.
VELWIN_EXPORT int DefaultAnswer(UINT type);
// The buttons a box of that style has (none for an invalid style): an
// answer that is not among them makes MessageBoxW return 0.
VELWIN_EXPORT std::vector<int> ButtonsOf(UINT type);

// The boxes shown in this process, oldest first (the newest 1000 are kept).
VELWIN_EXPORT std::vector<Record> Records();
VELWIN_EXPORT void ClearRecords();

// The sounds MessageBeep was asked for in this process, oldest first (the
// newest 1000 are kept); an observer (empty: none) sees each as it comes.
VELWIN_EXPORT std::vector<UINT> Beeps();
VELWIN_EXPORT void ClearBeeps();
VELWIN_EXPORT void SetBeepObserver(std::function<void(UINT type)> observer);
// A beep's sound by name: "simple" (0xFFFFFFFF), "error", "question",
// "warning", "information"; "default" for MB_OK and any other value.
VELWIN_EXPORT const char* BeepName(UINT type);

}  // namespace velwin::msgbox

// Local memory (what FORMAT_MESSAGE_ALLOCATE_BUFFER returns): velwin/memory.h.

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100u
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200u
#define FORMAT_MESSAGE_FROM_STRING 0x00000400u
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800u
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000u
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000u
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FFu

// Inserts %1..%99, each optionally with a printf conversion "!fmt!" (default
// "!s!", a wide string; conversions as wvsprintfW), and the escapes %0 (end,
// no line break), %n (CR LF), %r, %t, %%, %., %! and "% ".
//
// Arguments: with FORMAT_MESSAGE_ARGUMENT_ARRAY a DWORD_PTR array, else a
// va_list of the calling variadic function. Neither carries a count, so this
// entry point reads exactly the arguments the pattern names, as Windows
// does: a pattern from outside input (resource texts) may name more inserts
// than the caller has, so such callers use velwin::FormatMessageArgs, which
// refuses that with ERROR_INVALID_PARAMETER. Inserts without Arguments are
// refused too.
//
// FORMAT_MESSAGE_FROM_SYSTEM knows the common ERROR_* texts (also as
// HRESULT_FROM_WIN32 values) in English; modules have no message tables
// (FROM_HMODULE alone gives ERROR_RESOURCE_TYPE_NOT_FOUND). Line-width
// control (FORMAT_MESSAGE_MAX_WIDTH_MASK) is not supported
// (ERROR_INVALID_FLAGS).
VELWIN_API DWORD WINAPI FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId,
                                      LPWSTR lpBuffer, DWORD nSize, va_list* Arguments);

namespace velwin {

// Formats a pattern with a counted argument array: an insert beyond args
// fails with ERROR_INVALID_PARAMETER instead of reading past them. Sets the
// last error and returns false on failure.
VELWIN_EXPORT bool FormatMessageArgs(std::u16string_view pattern, std::span<const DWORD_PTR> args,
                                     std::u16string* out);

}  // namespace velwin
