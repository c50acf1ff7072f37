/*
 * Answers the Win32 locale and UI language queries from one constant table, with machine settings
 * choosing the row that stands for the user. A query turns its LCID into a row, reads one column
 * and hands it out as text or as a DWORD. The user, system and thread defaults come from the same
 * row, while the UI language has a setting of its own and falls back to that row. Settings are
 * looked up on each call and no result is kept here, so two calls can differ if a setting changes
 * between them.
 */
#include "velwin/locale.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <string>
#include <string_view>

#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"
#include "velwin/win_error.h"

using namespace velwin;

namespace {

// One row of the table. The strings are literals and the rows are constant, so pointers to either
// stay valid for the whole run and nobody frees them.
struct LocaleInfo {
  LANGID id;
  const char16_t* name;
  const char16_t* iso639;
  const char16_t* iso3166;
  // The numeric columns must not be negative: GetLocaleInfoW uses a negative number to mark an
  // item that has only text.
  int country_code;
  int measure;  // 0 metric, 1 U.S.
  const char16_t* decimal;
  const char16_t* thousand;
  int date_order;  // 0 M/D/Y, 1 D/M/Y, 2 Y/M/D
  int ansi_cp;
  int oem_cp;
  const char16_t* english_language;
  const char16_t* english_country;
};

// The first row is the fallback when no setting names a known locale, so its place matters.
// Lookups stop at the first match, so a new row needs an identifier and a name that no other row
// has.
constexpr LocaleInfo kLocales[] = {
    {0x0409, u"en-US", u"en", u"US", 1, 1, u".", u",", 0, 1252, 437, u"English", u"United States"},
    {0x0809, u"en-GB", u"en", u"GB", 44, 0, u".", u",", 1, 1252, 850, u"English", u"United Kingdom"},
    {0x0407, u"de-DE", u"de", u"DE", 49, 0, u",", u".", 1, 1252, 850, u"German", u"Germany"},
    {0x040C, u"fr-FR", u"fr", u"FR", 33, 0, u",", u"\u00A0", 1, 1252, 850, u"French", u"France"},
    {0x0410, u"it-IT", u"it", u"IT", 39, 0, u",", u".", 1, 1252, 850, u"Italian", u"Italy"},
    {0x0C0A, u"es-ES", u"es", u"ES", 34, 0, u",", u".", 1, 1252, 850, u"Spanish", u"Spain"},
    {0x0413, u"nl-NL", u"nl", u"NL", 31, 0, u",", u".", 1, 1252, 850, u"Dutch", u"Netherlands"},
    {0x0416, u"pt-BR", u"pt", u"BR", 55, 0, u",", u".", 1, 1252, 850, u"Portuguese", u"Brazil"},
    {0x0411, u"ja-JP", u"ja", u"JP", 81, 0, u".", u",", 2, 932, 932, u"Japanese", u"Japan"},
    {0x0804, u"zh-CN", u"zh", u"CN", 86, 0, u".", u",", 2, 936, 936, u"Chinese", u"China"},
    {0x0404, u"zh-TW", u"zh", u"TW", 886, 0, u".", u",", 2, 950, 950, u"Chinese", u"Taiwan"},
    {0x0412, u"ko-KR", u"ko", u"KR", 82, 0, u".", u",", 2, 949, 949, u"Korean", u"Korea"},
    {0x0419, u"ru-RU", u"ru", u"RU", 7, 0, u",", u"\u00A0", 1, 1251, 866, u"Russian", u"Russia"},
    {0x0415, u"pl-PL", u"pl", u"PL", 48, 0, u",", u"\u00A0", 1, 1250, 852, u"Polish", u"Poland"},
    {0x0405, u"cs-CZ", u"cs", u"CZ", 420, 0, u",", u"\u00A0", 1, 1250, 852, u"Czech", u"Czech Republic"},
    {0x040E, u"hu-HU", u"hu", u"HU", 36, 0, u",", u"\u00A0", 2, 1250, 852, u"Hungarian", u"Hungary"},
    {0x0408, u"el-GR", u"el", u"GR", 30, 0, u",", u".", 1, 1253, 737, u"Greek", u"Greece"},
    {0x0402, u"bg-BG", u"bg", u"BG", 359, 0, u",", u"\u00A0", 1, 1251, 866, u"Bulgarian", u"Bulgaria"},
    {0x041F, u"tr-TR", u"tr", u"TR", 90, 0, u",", u".", 1, 1254, 857, u"Turkish", u"Turkey"},
    {0x041E, u"th-TH", u"th", u"TH", 66, 0, u".", u",", 1, 874, 874, u"Thai", u"Thailand"},
    {0x0422, u"uk-UA", u"uk", u"UA", 380, 0, u",", u"\u00A0", 1, 1251, 866, u"Ukrainian", u"Ukraine"},
    {0x0418, u"ro-RO", u"ro", u"RO", 40, 0, u",", u".", 1, 1250, 852, u"Romanian", u"Romania"},
    {0x0421, u"id-ID", u"id", u"ID", 62, 0, u",", u".", 1, 1252, 850, u"Indonesian", u"Indonesia"},
    {0x042A, u"vi-VN", u"vi", u"VN", 84, 0, u",", u".", 1, 1258, 1258, u"Vietnamese", u"Vietnam"},
    {0x007F, u"", u"iv", u"IV", 1, 0, u".", u",", 0, 1252, 437, u"Invariant Language", u"Invariant Country"},
};

// Matches the whole 16-bit identifier. A bare language such as 0x0007 finds nothing, although
// 0x0407 is in the table.
const LocaleInfo* FindLocale(LANGID id) {
  for (const auto& info : kLocales)
    if (info.id == id) return &info;
  return nullptr;
}

// A setting names a locale by LCID ("0x0411", "1041") or by name ("ja-JP").
const LocaleInfo* LocaleFromSetting(std::string_view name) {
  // A missing setting and an empty one both give null, which lets the caller use its own fallback.
  const auto value = GetMachineSetting(name);
  if (!value || value->empty()) return nullptr;
  std::string_view text = *value;
  int base = 10;
  // from_chars does not accept a "0x" prefix, so it is cut off here and turned into the base.
  if (text.starts_with("0x") || text.starts_with("0X")) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned number = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number, base);
  // Only a text that is a number to its last character counts as an LCID: "1041" gives 0x0411,
  // while "ja-JP" goes on to the name search. Numbers above 0xFFFF are refused before the cast,
  // which would otherwise cut 0x10409 down to 0x0409.
  if (ec == std::errc() && end == text.data() + text.size()) {
    return number <= 0xFFFF ? FindLocale(static_cast<LANGID>(number)) : nullptr;
  }
  // Names compare without regard to case, so "ru-ru" finds ru-RU. A row with an empty name is
  // skipped here and can be reached only by its identifier.
  const std::u16string wide = ToUtf16(*value);
  for (const auto& info : kLocales)
    if (*info.name && EqualNoCase(wide, info.name)) return &info;
  return nullptr;
}

// Never fails: an absent or unknown setting, such as "bogus", yields the first row of the table.
const LocaleInfo& UserLocale() {
  const LocaleInfo* info = LocaleFromSetting("locale.lcid");
  return info ? *info : kLocales[0];
}

// An explicit UI language wins; without a usable one the answer follows the user locale.
const LocaleInfo& UiLanguage() {
  const LocaleInfo* info = LocaleFromSetting("locale.uilanguage");
  return info ? *info : UserLocale();
}

// The locale an LCID argument means; null when it is not known.
const LocaleInfo* ResolveLcid(LCID lcid) {
  // The symbolic LCIDs have no rows of their own, so they must be handled before the table lookup.
  switch (lcid) {
    case LOCALE_NEUTRAL:
    case LOCALE_USER_DEFAULT:
    case LOCALE_SYSTEM_DEFAULT:
    case LOCALE_CUSTOM_DEFAULT:
    case LOCALE_CUSTOM_UNSPECIFIED:
      return &UserLocale();
    case LOCALE_CUSTOM_UI_DEFAULT:
      return &UiLanguage();
    default:
      // Sort identifiers (bits 16-19) do not change these answers.
      if (lcid > 0xFFFFF) return nullptr;
      // Keeps the low 16 bits: 0x10407 becomes 0x0407 and finds the German row.
      return FindLocale(LANGIDFROMLCID(lcid));
  }
}

std::u16string Decimal(int value) { return ToUtf16(std::to_string(value)); }

// The mask limits the output to four digits, which fit the buffer with their terminator. Leading
// zeros stay: 0x0411 gives "0411".
std::u16string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value & 0xFFFF);
  return ToUtf16(text);
}

// Writes a text with its terminator under the usual size protocol.
int Deliver(std::u16string_view text, LPWSTR out, int capacity) {
  // Sizes count the terminator, and a size query returns the same number as the copy that follows
  // it: "English" needs 8. A buffer that is too small is left untouched.
  const int needed = static_cast<int>(text.size()) + 1;
  if (capacity == 0) return needed;
  if (capacity < needed) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = 0;
  return needed;
}

}  // namespace

int WINAPI GetLocaleInfoW(LCID Locale, LCTYPE LCType, LPWSTR lpLCData, int cchData) {
  // A null buffer is accepted only with size 0, which asks for the size needed. Deliver relies on
  // this check, as it tests neither for null nor for a negative size.
  if (cchData < 0 || (!lpLCData && cchData != 0)) return Fail(ERROR_INVALID_PARAMETER, 0);
  const LocaleInfo* info = ResolveLcid(Locale);
  if (!info) return Fail(ERROR_INVALID_PARAMETER, 0);
  // No user overrides exist, and every answer is already Unicode.
  const bool as_number = (LCType & LOCALE_RETURN_NUMBER) != 0;
  // The modifier bits must go before the switch, which compares against bare item values.
  const LCTYPE item = LCType & ~static_cast<LCTYPE>(LOCALE_NOUSEROVERRIDE | LOCALE_USE_CP_ACP | LOCALE_RETURN_NUMBER);

  // Each case fills in a number, a text or both; -1 means that the item has no numeric form.
  int number = -1;
  std::u16string text;
  switch (item) {
    // The one item that sets both, because its text is hexadecimal: 0x0411 reads "0411" as text
    // but 1041 as a number.
    case LOCALE_ILANGUAGE: number = info->id; text = Hex4(info->id); break;
    case LOCALE_ICOUNTRY: number = info->country_code; break;
    case LOCALE_IDEFAULTCODEPAGE: number = info->oem_cp; break;
    case LOCALE_IDEFAULTANSICODEPAGE: number = info->ansi_cp; break;
    case LOCALE_IMEASURE: number = info->measure; break;
    case LOCALE_IDATE: number = info->date_order; break;
    case LOCALE_SDECIMAL: text = info->decimal; break;
    case LOCALE_STHOUSAND: text = info->thousand; break;
    case LOCALE_SISO639LANGNAME: text = info->iso639; break;
    case LOCALE_SISO3166CTRYNAME: text = info->iso3166; break;
    case LOCALE_SNAME: text = info->name; break;
    case LOCALE_SENGLANGUAGE: text = info->english_language; break;
    case LOCALE_SENGCOUNTRY: text = info->english_country; break;
    case LOCALE_SLANGUAGE:
      text = info->english_language;
      if (info->id != LOCALE_INVARIANT) text += std::u16string(u" (") + info->english_country + u")";
      break;
    default:
      return Fail(ERROR_INVALID_FLAGS, 0);
  }
  if (as_number) {
    // Only the numeric items have a number; it is a DWORD in two WCHARs.
    if (number < 0) return Fail(ERROR_INVALID_FLAGS, 0);
    // Sizes are in WCHARs, not bytes: a 4-byte DWORD takes 2 of them, and the return value is that
    // count.
    constexpr int kChars = sizeof(DWORD) / sizeof(WCHAR);
    if (cchData == 0) return kChars;
    if (cchData < kChars) return Fail(ERROR_INSUFFICIENT_BUFFER, 0);
    const DWORD value = static_cast<DWORD>(number);
    // Copied bytewise because a WCHAR buffer need not be aligned for a DWORD.
    std::memcpy(lpLCData, &value, sizeof value);
    return kChars;
  }
  // Numeric items without a text of their own are written in decimal. A text item that is empty
  // still has number -1 and is delivered as an empty string.
  if (text.empty() && number >= 0) text = Decimal(number);
  return Deliver(text, lpLCData, cchData);
}

// The row's 16-bit identifier widens to an LCID whose sort bits are zero.
LCID WINAPI GetUserDefaultLCID() { return UserLocale().id; }
LCID WINAPI GetSystemDefaultLCID() { return UserLocale().id; }
LCID WINAPI GetThreadLocale() { return UserLocale().id; }
LANGID WINAPI GetUserDefaultLangID() { return UserLocale().id; }
LANGID WINAPI GetSystemDefaultLangID() { return UserLocale().id; }
LANGID WINAPI GetUserDefaultUILanguage() { return UiLanguage().id; }
LANGID WINAPI GetSystemDefaultUILanguage() { return UiLanguage().id; }

// The list holds exactly one language, the UI language. Sizes go in and out through
// pcchLanguagesBuffer, in characters with both terminators counted.
BOOL WINAPI GetUserPreferredUILanguages(DWORD dwFlags, PULONG pulNumLanguages, PZZWSTR pwszLanguagesBuffer,
                                        PULONG pcchLanguagesBuffer) {
  if (!pulNumLanguages || !pcchLanguagesBuffer) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // At most one of the two format flags may be given; with neither, the list holds names.
  if ((dwFlags & ~static_cast<DWORD>(MUI_LANGUAGE_ID | MUI_LANGUAGE_NAME)) ||
      dwFlags == (MUI_LANGUAGE_ID | MUI_LANGUAGE_NAME))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!pwszLanguagesBuffer && *pcchLanguagesBuffer != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);

  const LocaleInfo& ui = UiLanguage();
  std::u16string list = (dwFlags & MUI_LANGUAGE_ID) ? Hex4(ui.id) : std::u16string(ui.name);
  // One zero ends the entry and the second ends the list, so "ja-JP" takes 5 + 2 = 7 characters.
  list.push_back(0);
  list.push_back(0);
  const ULONG needed = static_cast<ULONG>(list.size());
  if (!pwszLanguagesBuffer) {
    *pulNumLanguages = 1;
    *pcchLanguagesBuffer = needed;
    return TRUE;
  }
  // The required size is stored before failing so that the caller can retry with a larger buffer;
  // the language count is not written.
  if (*pcchLanguagesBuffer < needed) {
    *pcchLanguagesBuffer = needed;
    return Fail(ERROR_INSUFFICIENT_BUFFER, FALSE);
  }
  std::copy(list.begin(), list.end(), pwszLanguagesBuffer);
  *pulNumLanguages = 1;
  *pcchLanguagesBuffer = needed;
  return TRUE;
}
