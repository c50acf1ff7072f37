/*
 * Exercises the converters, parsers and editors with values at and just past their limits. The
 * code page tests use the fixture because they change a machine setting; the rest need no setup.
 * Parser tables preset the out value to 77, which makes a write on refusal visible.
 */
#include "description/text/string_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

using CodePageTest = velwin::testing::SysRootTest;

TEST_F(CodePageTest, ConvertsUpToTheFirstNulAndAnsiFollowsTheMachinePage) {
  // The literal is split before "e" because a hexadecimal escape takes every hex digit that
  // follows and would swallow it.
  EXPECT_EQ(Utf8ToWString("Gr\xC3\xBC\xC3\x9F" "e"), u"Grüße");
  EXPECT_EQ(WStringToUtf8(u"日本"), "\xE6\x97\xA5\xE6\x9C\xAC");
  // The explicit length of 5 carries the embedded NUL into the view; built from a plain literal,
  // the view would already end at "ab".
  EXPECT_EQ(Utf8ToWString(std::string_view("ab\0cd", 5)), u"ab");
  EXPECT_EQ(WStringToUtf8(std::u16string_view(u"ab\0cd", 5)), "ab");
  EXPECT_EQ(Utf8ToWString(""), u"");

  EXPECT_EQ(WStringToAnsi(u"é"), "\xE9");  // 1252 by default
  EXPECT_EQ(Utf8ToAnsi("\xC3\xA9"), "\xE9");
  EXPECT_EQ(AnsiToUtf8("\xE9"), "\xC3\xA9");
  // From here on the ANSI functions must follow page 932, which shows that the page is looked up
  // at each call and not kept from the earlier conversions.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  EXPECT_EQ(AnsiToWString("\x93\xfa\x96\x7b"), u"日本");
  EXPECT_EQ(MultiByteToWString("\x93\xfa", 932), u"日");
  EXPECT_EQ(WStringToMultiByte(u"本", 932), "\x96\x7b");
  // A code page the machine does not have converts to nothing.
  EXPECT_EQ(MultiByteToWString("abc", 12345), u"");
  EXPECT_EQ(WStringToMultiByte(u"abc", 12345), "");
}

TEST(AllocWideFromMultiByte, CountsTheNulAndIsFreedByFreeAndNull) {
  WCHAR* wide = nullptr;
  EXPECT_EQ(AllocWideFromMultiByte("abc", CP_UTF8, &wide), 4);
  ASSERT_NE(wide, nullptr);
  EXPECT_EQ(std::u16string(wide), u"abc");
  FreeAndNull(&wide);
  EXPECT_EQ(wide, nullptr);

  // The pointer starts at a local array, so an unchanged address proves that the failed size query
  // wrote nothing. It must not go to FreeAndNull, as the array did not come from new[].
  WCHAR sentinel[1] = {};
  WCHAR* untouched = sentinel;
  EXPECT_EQ(AllocWideFromMultiByte("abc", 12345, &untouched), 0);  // size query fails
  EXPECT_EQ(untouched, sentinel);
}

// In 32 bits 9999999999 would wrap to 1410065407, which is larger than the previous step's
// 999999999, so a test for a falling value would miss it. 18446744073709551617 is 2^64 + 1 and
// would wrap to 1 even in 64 bits.
TEST(NumberParsers, UnsignedDecimalRefusesEveryValuePast32Bits) {
  struct Case {
    const char* text;
    bool ok;
    DWORD value;
  } cases[] = {
      {"0", true, 0},
      {"", true, 0},
      {nullptr, true, 0},
      {"4294967295", true, 4294967295u},
      {"4294967296", false, 0},
      // Wraps that land above the previous step's value.
      {"9999999999", false, 0},
      {"42949672950", false, 0},
      {"18446744073709551617", false, 0},
      {"12a", false, 0},
      {"-1", false, 0},
      {" 1", false, 0},
  };
  for (const auto& c : cases) {
    DWORD value = 77;
    EXPECT_EQ(ParseUnsignedDecimal(c.text, &value), c.ok) << (c.text ? c.text : "(null)");
    EXPECT_EQ(value, c.ok ? c.value : 77u) << (c.text ? c.text : "(null)");
  }
}

// Both ends of the range are tried with their first value outside. The twenty nines would overflow
// 64 bits if the limit were checked only after the last digit.
TEST(NumberParsers, SignedDecimalKeepsTheLimitsOfInt32) {
  struct Case {
    const char* text;
    bool ok;
    LONG value;
  } cases[] = {
      {"-2147483648", true, INT32_MIN},
      {"2147483647", true, INT32_MAX},
      {"2147483648", false, 0},
      {"-2147483649", false, 0},
      {"-9999999999", false, 0},
      {"-99999999999999999999", false, 0},
      {"-", true, 0},
      {nullptr, true, 0},
      {"-007", true, -7},
      {"-0", true, 0},
      {"--1", false, 0},
      {"-1x", false, 0},
      {"12", true, 12},
  };
  for (const auto& c : cases) {
    LONG value = 77;
    EXPECT_EQ(ParseSignedDecimal(c.text, &value), c.ok) << (c.text ? c.text : "(null)");
    EXPECT_EQ(value, c.ok ? c.value : 77) << (c.text ? c.text : "(null)");
  }
}

// "00x1" has no prefix at its start, so it is read as decimal and refused at the "x". Nine digits
// after "0x" are refused, while eight reach the full 32 bits.
TEST(NumberParsers, HexForms) {
  struct Case {
    const char* text;
    bool ok;
    DWORD value;
  } cases[] = {
      {"0x1F", true, 31},       {"0X1f", true, 31},        {"0x", false, 0},        {"0xFFFFFFFF", true, 0xFFFFFFFF},
      {"0x123456789", false, 0}, {"0x1g", false, 0},       {"42", true, 42},        {"0", true, 0},
      {"x1", false, 0},         {"00x1", false, 0},
  };
  for (const auto& c : cases) {
    DWORD value = 77;
    EXPECT_EQ(ParseHexOrDecimal(c.text, &value), c.ok) << c.text;
    EXPECT_EQ(value, c.ok ? c.value : 77u) << c.text;
  }
  EXPECT_FALSE(ParseHexOrDecimal("1", nullptr));
  DWORD value = 5;
  // An empty digit string is accepted as 0 here, although ParseHexOrDecimal refuses a bare "0x"
  // above.
  EXPECT_TRUE(ParseHexDigits("", &value));
  EXPECT_EQ(value, 0u);
  EXPECT_TRUE(ParseHexDigits("deadBEEF", &value));
  EXPECT_EQ(value, 0xDEADBEEFu);
  EXPECT_FALSE(ParseHexDigits("123456789", &value));
}

// Unlike the strict parsers, this one stops at the first character that does not fit and keeps
// what it has: "12abc" gives 12, and "abc" gives 0.
TEST(NumberParsers, UnsignedAutoReadsAsA32BitStrtoul) {
  EXPECT_EQ(ParseUnsignedAuto("0x10"), 16u);
  EXPECT_EQ(ParseUnsignedAuto("0X1fz"), 31u);
  EXPECT_EQ(ParseUnsignedAuto("010"), 10u);  // base 10, not octal
  EXPECT_EQ(ParseUnsignedAuto("12abc"), 12u);
  EXPECT_EQ(ParseUnsignedAuto("abc"), 0u);
  EXPECT_EQ(ParseUnsignedAuto("4294967295"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseUnsignedAuto("5000000000"), 0xFFFFFFFFu);  // saturates, never wraps
  EXPECT_EQ(ParseUnsignedAuto("-1"), 0xFFFFFFFFu);
  EXPECT_EQ(ParseUnsignedAuto(nullptr), 0u);
  EXPECT_EQ(IntToString(-42), "-42");
  EXPECT_EQ(IntToString(INT32_MIN), "-2147483648");
}

// The cases cover a bracketed mnemonic, a plain one, an escaped "&&", and a group that is never
// closed, where the bracket stays and only the "&" goes.
TEST(TextEditing, Mnemonics) {
  struct Case {
    std::u16string_view in, out;
  } cases[] = {
      {u"Print(&P)", u"Print"}, {u"&Save", u"Save"}, {u"Fish && Chips", u"Fish & Chips"},
      {u"Open(&", u"Open("},    {u"A(&B)C(&D)", u"AC"}, {u"(&x", u"(x"}, {u"&", u""}, {u"a&&&b", u"a&b"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveMnemonics(c.in), c.out);
  // Only the line feed is removed; the carriage return stays.
  EXPECT_EQ(RemoveNewlines(u"a\r\nb\nc"), u"a\rbc");
  EXPECT_EQ(ToUpperAscii("ab\xE9z1"), "AB\xE9Z1");
}

TEST(HexForms, WideAndByteTexts) {
  EXPECT_EQ(WStringToHex4(u"A"), u"0041");
  EXPECT_EQ(WStringToHex4(u"日\xFFFF"), u"65e5ffff");
  EXPECT_EQ(Hex4ToWString(u"65e5FFFF"), u"日\xFFFF");
  // The "g" spoils the second group only, so the "A" decoded before it is kept.
  EXPECT_EQ(Hex4ToWString(u"0041004g"), u"A");
  EXPECT_EQ(Hex4ToWString(u"004"), u"");
  EXPECT_EQ(Hex4ToWString(u"00410000"), u"A");  // a zero unit adds nothing
  const BYTE bytes[] = {0x00, 0x0a, 0xff};
  EXPECT_EQ(BytesToHex(bytes, 3), "000aff");

  std::array<BYTE, 4> out{};
  DWORD count = 4;
  // Three digits make two bytes, the last from the single "1". The unchanged count of 4 below is
  // the capacity, not the number of bytes written.
  EXPECT_EQ(HexToBytes("0a1", out.data(), &count), S_OK);
  EXPECT_EQ(out[0], 0x0a);
  EXPECT_EQ(out[1], 0x01);
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(HexToBytes("zz", out.data(), &count), E_FAIL);
  // With room for one byte, the two-byte text must fail and report 2, the size to retry with.
  count = 1;
  EXPECT_EQ(HexToBytes("0a0b", out.data(), &count), E_OUTOFMEMORY);
  EXPECT_EQ(count, 2u);
}

}  // namespace
}  // namespace Qvpf
