#pragma once
// Code pages: conversion between 8-bit texts and UTF-16, the machine's ANSI
// and OEM code pages, lead bytes of the double-byte pages, and the small
// wsprintf-style formatter.
#include <cstdarg>

#include "velwin/export.h"
#include "velwin/win_types.h"

using LPCCH = const CHAR*;
using LPCWCH = const WCHAR*;

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_COMPOSITECHECK 0x00000200
#define WC_NO_BEST_FIT_CHARS 0x00000400

// Supported pages: 437, 850, 874, 932, 936, 949, 950, 1250-1258, 20127 and
// 65001, plus the CP_ACP/CP_OEMCP/CP_THREAD_ACP aliases. Conversions never
// map "best fit": a character that the page lacks always becomes the default
// character (and sets *lpUsedDefaultChar), whether or not
// WC_NO_BEST_FIT_CHARS is given. Invalid bytes become U+FFFD for UTF-8 and
// '?' for the other pages unless MB_ERR_INVALID_CHARS asks for
// ERROR_NO_UNICODE_TRANSLATION. MB_COMPOSITE, MB_USEGLYPHCHARS,
// WC_COMPOSITECHECK, WC_DISCARDNS, WC_SEPCHARS and WC_DEFAULTCHAR are not
// supported (ERROR_INVALID_FLAGS).
VELWIN_API int WINAPI MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCCH lpMultiByteStr, int cbMultiByte,
                                          LPWSTR lpWideCharStr, int cchWideChar);
VELWIN_API int WINAPI WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWCH lpWideCharStr, int cchWideChar,
                                          LPSTR lpMultiByteStr, int cbMultiByte, LPCCH lpDefaultChar,
                                          LPBOOL lpUsedDefaultChar);

// Machine settings "text.acp" (default 1252) and "text.oemcp" (default 437);
// a value that names no supported page gives the default.
VELWIN_API UINT WINAPI GetACP();
VELWIN_API UINT WINAPI GetOEMCP();

VELWIN_API BOOL WINAPI IsValidCodePage(UINT CodePage);
VELWIN_API BOOL WINAPI IsDBCSLeadByte(BYTE TestChar);
VELWIN_API BOOL WINAPI IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

// wsprintf conversions: %[-][#][0][width][.precision][h|l|ll|I64|I]type with
// types c C d i u x X o p s S; in the wide form %s and %c are wide, %S, %C,
// %hs and %hc narrow (ANSI code page). No floating point, no '*'. Output is
// cut at 1023 characters plus the terminator; returns the characters stored.
VELWIN_API int WINAPI wvsprintfW(LPWSTR lpOutput, LPCWSTR lpFormat, va_list arglist);
