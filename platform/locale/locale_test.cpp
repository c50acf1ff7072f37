/*
 * Tests the locale functions through their public calls, with machine settings choosing the
 * configured locale. Two helpers wrap GetLocaleInfoW, one for text answers and one for numbers,
 * and the results are compared with literal expectations. A table of settings drives the broad
 * test; the others cover explicit LCIDs, buffer sizes with their errors, and the list of UI
 * languages. A setting stays in force for the calls that follow it in the same test, so the order
 * of writes matters.
 */
#include <gtest/gtest.h>

#include <string>

#include "velwin/last_error.h"
#include "velwin/locale.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/win_error.h"

namespace {

using Locale = velwin::testing::SysRootTest;

// A failed call becomes a text with the last decimal digit of the error, so a mismatch shows which
// error it was: ERROR_INVALID_PARAMETER, 87, reads "<error 7>".
std::u16string Info(LCID lcid, LCTYPE type) {
  WCHAR buffer[80] = {};
  const int n = GetLocaleInfoW(lcid, type, buffer, 80);
  if (n == 0) return u"<error " + std::u16string(1, static_cast<char16_t>(u'0' + GetLastError() % 10)) + u">";
  // The returned count must cover the text and its terminator.
  EXPECT_EQ(static_cast<size_t>(n), std::u16string(buffer).size() + 1);
  return buffer;
}

// The start value is one that no tested item has, so a call that writes nothing cannot pass. The
// size 2 counts WCHARs, which together hold one DWORD.
DWORD Number(LCID lcid, LCTYPE type) {
  DWORD value = 0xFFFFFFFF;
  EXPECT_EQ(GetLocaleInfoW(lcid, type | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&value), 2), 2);
  return value;
}

// The settings come in the accepted spellings: hexadecimal with either digit case, decimal, and
// names with either case. The null row stands for no setting, and the unknown name must give the
// same answers.
TEST_F(Locale, AnswersPerConfiguredLocale) {
  const struct {
    const char* setting;
    LANGID id;
    const char16_t* country;
    const char16_t* measure;
    const char16_t* decimal;
    const char16_t* thousand;
    const char16_t* date;
    const char16_t* language;
    const char16_t* region;
    const char16_t* ansi;
    const char16_t* display;
  } cases[] = {
      {nullptr, 0x0409, u"1", u"1", u".", u",", u"0", u"en", u"US", u"1252", u"English (United States)"},
      {"0x0407", 0x0407, u"49", u"0", u",", u".", u"1", u"de", u"DE", u"1252", u"German (Germany)"},
      {"1041", 0x0411, u"81", u"0", u".", u",", u"2", u"ja", u"JP", u"932", u"Japanese (Japan)"},
      {"ru-ru", 0x0419, u"7", u"0", u",", u"\u00A0", u"1", u"ru", u"RU", u"1251", u"Russian (Russia)"},
      {"en-GB", 0x0809, u"44", u"0", u".", u",", u"1", u"en", u"GB", u"1252", u"English (United Kingdom)"},
      {"zh-TW", 0x0404, u"886", u"0", u".", u",", u"2", u"zh", u"TW", u"950", u"Chinese (Taiwan)"},
      {"uk-UA", 0x0422, u"380", u"0", u",", u"\u00A0", u"1", u"uk", u"UA", u"1251", u"Ukrainian (Ukraine)"},
      {"0x40e", 0x040E, u"36", u"0", u",", u"\u00A0", u"2", u"hu", u"HU", u"1250", u"Hungarian (Hungary)"},
      {"1048", 0x0418, u"40", u"0", u",", u".", u"1", u"ro", u"RO", u"1250", u"Romanian (Romania)"},
      {"id-ID", 0x0421, u"62", u"0", u",", u".", u"1", u"id", u"ID", u"1252", u"Indonesian (Indonesia)"},
      {"0x042A", 0x042A, u"84", u"0", u",", u".", u"1", u"vi", u"VN", u"1258", u"Vietnamese (Vietnam)"},
      {"bogus", 0x0409, u"1", u"1", u".", u",", u"0", u"en", u"US", u"1252", u"English (United States)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting ? c.setting : "default");
    // The null row writes nothing, so it has to stay first; after any other row an earlier setting
    // would still apply. The "bogus" row works the other way round: it follows a valid setting and
    // shows that the default returns.
    if (c.setting) {
      ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", c.setting));
    }
    EXPECT_EQ(GetUserDefaultLCID(), LCID{c.id});
    EXPECT_EQ(GetSystemDefaultLCID(), LCID{c.id});
    EXPECT_EQ(GetThreadLocale(), LCID{c.id});
    EXPECT_EQ(GetUserDefaultLangID(), c.id);
    EXPECT_EQ(GetUserDefaultUILanguage(), c.id) << "the UI language follows the locale unless set";
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), c.country);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IMEASURE), c.measure);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL), c.decimal);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND), c.thousand);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_IDATE), c.date);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SISO639LANGNAME), c.language);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT, LOCALE_SISO3166CTRYNAME), c.region);
    EXPECT_EQ(Info(LOCALE_SYSTEM_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE), c.ansi);
    // Asks by explicit identifier, where the neighbouring checks go through the default LCIDs, so
    // both ways must reach the same row.
    EXPECT_EQ(Info(c.id, LOCALE_SLANGUAGE), c.display);
    EXPECT_EQ(Info(LOCALE_USER_DEFAULT | 0, LOCALE_ICOUNTRY | LOCALE_NOUSEROVERRIDE), c.country);
    // The expected digits are plain ASCII, so they can be narrowed character by character and
    // parsed: u"49" becomes 49.
    EXPECT_EQ(Number(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY), static_cast<DWORD>(std::stoi(std::string(c.country, c.country + std::char_traits<char16_t>::length(c.country)))));
  }
}

// Needs no settings, because an explicit LCID goes straight to the table.
TEST_F(Locale, ExplicitLcidsAndNames) {
  EXPECT_EQ(Info(0x0411, LOCALE_SNAME), u"ja-JP");
  // Hexadecimal with its leading zero, not the decimal 1041.
  EXPECT_EQ(Info(0x0411, LOCALE_ILANGUAGE), u"0411");
  EXPECT_EQ(Info(0x0411, LOCALE_SENGLANGUAGE), u"Japanese");
  EXPECT_EQ(Info(0x0804, LOCALE_SENGCOUNTRY), u"China");
  // 0x10407 is sort identifier 1 on top of 0x0407.
  EXPECT_EQ(Info(0x10407, LOCALE_ICOUNTRY), u"49") << "a sort identifier keeps the locale";
  EXPECT_EQ(Info(LOCALE_INVARIANT, LOCALE_SISO639LANGNAME), u"iv");
  EXPECT_EQ(Number(0x041E, LOCALE_IDEFAULTANSICODEPAGE), 874u);
  EXPECT_EQ(Number(0x0409, LOCALE_IMEASURE), 1u);
}

TEST_F(Locale, SizeProtocolAndErrors) {
  // Seven letters of "English" and the terminator.
  EXPECT_EQ(GetLocaleInfoW(0x0409, LOCALE_SENGLANGUAGE, nullptr, 0), 8);
  WCHAR small[2];
  // "1" plus the terminator fits two characters exactly, as the measurement
  // check reads it.
  EXPECT_EQ(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, small, 2), 2);
  EXPECT_EQ(std::u16string(small), u"1");
  // Every row must return 0 and set its own error. The rows separate a known item in too small a
  // buffer, a text item asked for as a number, an unknown item, an unknown locale, and a bad
  // pointer or size.
  const struct {
    LCID lcid;
    LCTYPE type;
    LPWSTR buffer;
    int size;
    DWORD error;
  } cases[] = {
      {0x0409, LOCALE_SENGLANGUAGE, small, 2, ERROR_INSUFFICIENT_BUFFER},
      {0x0409, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, small, 1, ERROR_INSUFFICIENT_BUFFER},
      {0x0409, LOCALE_SDECIMAL | LOCALE_RETURN_NUMBER, small, 2, ERROR_INVALID_FLAGS},
      {0x0409, 0x7777, small, 2, ERROR_INVALID_FLAGS},
      {0x0999, LOCALE_ICOUNTRY, small, 2, ERROR_INVALID_PARAMETER},
      {0x0409, LOCALE_ICOUNTRY, nullptr, 2, ERROR_INVALID_PARAMETER},
      {0x0409, LOCALE_ICOUNTRY, small, -1, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    // Cleared for each row so that the error of the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_EQ(GetLocaleInfoW(c.lcid, c.type, c.buffer, c.size), 0) << std::hex << c.type;
    EXPECT_EQ(GetLastError(), c.error) << std::hex << c.type;
  }
}

TEST_F(Locale, PreferredUiLanguages) {
  // The two settings differ on purpose: the UI calls must follow the second one while the language
  // identifier stays German.
  ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", "de-DE"));
  ASSERT_TRUE(velwin::SetMachineSetting("locale.uilanguage", "0x0411"));
  EXPECT_EQ(GetUserDefaultUILanguage(), 0x0411);
  EXPECT_EQ(GetSystemDefaultUILanguage(), 0x0411);
  EXPECT_EQ(GetUserDefaultLangID(), 0x0407);

  // Size 0 with a null buffer is the size query.
  ULONG count = 0, size = 0;
  ASSERT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
  EXPECT_EQ(count, 1u);
  // Five characters of "ja-JP" and two terminators.
  EXPECT_EQ(size, 7u);
  std::u16string buffer(size, u'x');
  ASSERT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size));
  // The explicit length keeps the embedded zeros in the comparison. The buffer was filled with
  // 'x', so both terminators must really have been written.
  EXPECT_EQ(buffer, std::u16string(u"ja-JP\0\0", 7));

  // An exact fit: four hexadecimal digits and two terminators. The seventh character is left over
  // from the call before and stays out of the comparison.
  size = 6;
  ASSERT_TRUE(GetUserPreferredUILanguages(MUI_LANGUAGE_ID, &count, buffer.data(), &size));
  EXPECT_EQ(buffer.substr(0, 6), std::u16string(u"0411\0\0", 6));

  size = 3;
  SetLastError(0);
  EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, buffer.data(), &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  // The failed call replaces the 3 passed in with the size it needs.
  EXPECT_EQ(size, 7u);

  // Both format flags together, then a bit that is neither of them.
  for (DWORD flags : {DWORD{MUI_LANGUAGE_ID | MUI_LANGUAGE_NAME}, DWORD{0x100}}) {
    size = 0;
    SetLastError(0);
    EXPECT_FALSE(GetUserPreferredUILanguages(flags, &count, nullptr, &size));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  }
  // A null buffer is refused when the size says that there is one; the next call leaves out the
  // count pointer instead.
  size = 4;
  EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, &count, nullptr, &size));
  EXPECT_FALSE(GetUserPreferredUILanguages(MUI_LANGUAGE_NAME, nullptr, buffer.data(), &size));
}

}  // namespace
