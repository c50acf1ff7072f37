#pragma once
// The spooler's forms database: the built-in paper forms (index = DMPAPER
// number), user forms shared by the whole machine and printer forms tied to
// one printer.
#include <cstddef>

#include "velwin/win_types.h"

#define FORM_USER 0x00000000
#define FORM_BUILTIN 0x00000001
#define FORM_PRINTER 0x00000002

#pragma pack(push, 8)

struct FORM_INFO_1W {
  DWORD Flags;
  LPWSTR pName;
  SIZEL Size;        // thousandths of a millimetre
  RECTL ImageableArea;
};
using PFORM_INFO_1W = FORM_INFO_1W*;
using LPFORM_INFO_1W = FORM_INFO_1W*;

#pragma pack(pop)

static_assert(sizeof(FORM_INFO_1W) == 40);
static_assert(offsetof(FORM_INFO_1W, pName) == 8);
static_assert(offsetof(FORM_INFO_1W, Size) == 16);
static_assert(offsetof(FORM_INFO_1W, ImageableArea) == 24);

// A form is chosen by name in a DEVMODE, whose dmFormName holds 32
// characters with the closing zero: longer names are refused
// (ERROR_INVALID_FORM_NAME), since no setting could select them.
inline constexpr size_t kMaxFormNameLength = 31;

VELWIN_API BOOL WINAPI AddFormW(HANDLE hPrinter, DWORD Level, LPBYTE pForm);
VELWIN_API BOOL WINAPI DeleteFormW(HANDLE hPrinter, LPCWSTR pFormName);
VELWIN_API BOOL WINAPI GetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm, DWORD cbBuf,
                                LPDWORD pcbNeeded);
VELWIN_API BOOL WINAPI SetFormW(HANDLE hPrinter, LPCWSTR pFormName, DWORD Level, LPBYTE pForm);
VELWIN_API BOOL WINAPI EnumFormsW(HANDLE hPrinter, DWORD Level, LPBYTE pForm, DWORD cbBuf, LPDWORD pcbNeeded,
                                  LPDWORD pcReturned);
