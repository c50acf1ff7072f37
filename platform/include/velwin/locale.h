#pragma once
// Locale answers of the emulated machine: the user locale comes from the
// machine setting "locale.lcid" (an LCID such as "0x0411" or "1041", or a
// name such as "ja-JP"; default en-US), the UI language from
// "locale.uilanguage" (same forms; default the user locale's language).
// The system locale is the user locale: the machine has one user.
#include "velwin/export.h"
#include "velwin/win_types.h"

using LCTYPE = DWORD;
using PZZWSTR = WCHAR*;

#define MAKELANGID(p, s) (static_cast<WORD>((static_cast<WORD>(s) << 10) | static_cast<WORD>(p)))
#define PRIMARYLANGID(lgid) (static_cast<WORD>(lgid) & 0x3ff)
#define SUBLANGID(lgid) (static_cast<WORD>(lgid) >> 10)
#define MAKELCID(lgid, srtid) (static_cast<DWORD>((static_cast<DWORD>(static_cast<WORD>(srtid)) << 16) | static_cast<DWORD>(static_cast<WORD>(lgid))))
#define LANGIDFROMLCID(lcid) (static_cast<WORD>(lcid))

#define LANG_NEUTRAL 0x00
#define LANG_INVARIANT 0x7f
#define SUBLANG_NEUTRAL 0x00
#define SUBLANG_DEFAULT 0x01
#define SUBLANG_SYS_DEFAULT 0x02
#define SORT_DEFAULT 0x0

#define LOCALE_NEUTRAL 0x0000
#define LOCALE_INVARIANT 0x007f
#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800
#define LOCALE_CUSTOM_DEFAULT 0x0c00
#define LOCALE_CUSTOM_UNSPECIFIED 0x1000
#define LOCALE_CUSTOM_UI_DEFAULT 0x1400

// LCTYPE modifiers.
#define LOCALE_NOUSEROVERRIDE 0x80000000
#define LOCALE_USE_CP_ACP 0x40000000
#define LOCALE_RETURN_NUMBER 0x20000000

// The items answered.
#define LOCALE_ILANGUAGE 0x00000001
#define LOCALE_SLANGUAGE 0x00000002
#define LOCALE_SLOCALIZEDDISPLAYNAME 0x00000002
#define LOCALE_ICOUNTRY 0x00000005
#define LOCALE_IDEFAULTCODEPAGE 0x0000000B
#define LOCALE_IMEASURE 0x0000000D
#define LOCALE_SDECIMAL 0x0000000E
#define LOCALE_STHOUSAND 0x0000000F
#define LOCALE_IDATE 0x00000021
#define LOCALE_SISO639LANGNAME 0x00000059
#define LOCALE_SISO3166CTRYNAME 0x0000005A
#define LOCALE_SNAME 0x0000005c
#define LOCALE_SENGLANGUAGE 0x00001001
#define LOCALE_SENGLISHLANGUAGENAME 0x00001001
#define LOCALE_SENGCOUNTRY 0x00001002
#define LOCALE_SENGLISHCOUNTRYNAME 0x00001002
#define LOCALE_IDEFAULTANSICODEPAGE 0x00001004

#define MUI_LANGUAGE_ID 0x4
#define MUI_LANGUAGE_NAME 0x8

// Known locales: en-US, en-GB, de-DE, fr-FR, it-IT, es-ES, nl-NL, pt-BR,
// ja-JP, zh-CN, zh-TW, ko-KR, ru-RU, pl-PL, cs-CZ, hu-HU, el-GR, bg-BG,
// tr-TR, th-TH, uk-UA, ro-RO, id-ID, vi-VN and the invariant locale. LOCALE_SLANGUAGE answers the
// English display name whatever the UI language.
VELWIN_API int WINAPI GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData);

VELWIN_API LCID WINAPI GetUserDefaultLCID();
VELWIN_API LCID WINAPI GetSystemDefaultLCID();
VELWIN_API LCID WINAPI GetThreadLocale();
VELWIN_API LANGID WINAPI GetUserDefaultLangID();
VELWIN_API LANGID WINAPI GetSystemDefaultLangID();
VELWIN_API LANGID WINAPI GetUserDefaultUILanguage();
VELWIN_API LANGID WINAPI GetSystemDefaultUILanguage();

// One language: the UI language, as a name ("ja-JP") or as four hexadecimal
// digits ("0411"), in a list ended by two zeros. dwFlags 0 means names.
VELWIN_API BOOL WINAPI GetUserPreferredUILanguages(DWORD dwFlags, PULONG pulNumLanguages, PZZWSTR pwszLanguagesBuffer,
                                                   PULONG pcchLanguagesBuffer);
