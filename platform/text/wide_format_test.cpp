/*
 * Checks wvsprintfW against literal expected text through one variadic wrapper, which also holds
 * the returned count to the length of the text written.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "velwin/testing/temp_root.h"
#include "velwin/text.h"

namespace {

using WideFormat = velwin::testing::SysRootTest;

// The buffer has room beyond 1023 characters and the terminator, so the cut tested below is
// wvsprintfW's own.
std::u16string Format(const WCHAR* format, ...) {
  WCHAR buffer[1100];
  va_list args;
  va_start(args, format);
  const int n = wvsprintfW(buffer, format, args);
  va_end(args);
  EXPECT_EQ(static_cast<size_t>(n), std::u16string(buffer).size());
  return buffer;
}

TEST_F(WideFormat, Conversions) {
  // The width counts the sign: -42 under %05d becomes -0042.
  EXPECT_EQ(Format(u"%d|%5d|%-5d|%05d|%+d|%i", -42, 42, 42, -42, 7, 3), u"-42|   42|42   |-0042|+7|3");
  EXPECT_EQ(Format(u"%u|%lu|%x|%X|%#x|%08lX", 4294967295u, 7ul, 255, 255, 255, 0xBEEFu), u"4294967295|7|ff|FF|0xff|0000BEEF");
  EXPECT_EQ(Format(u"%I64d|%I64u", -5000000000LL, 10000000000ULL), u"-5000000000|10000000000");
  EXPECT_EQ(Format(u"[%s][%ls][%S][%hs][%.2s][%6s][%-4s]", u"wide", u"ls", "narrow", "hs", u"abc", u"r", u"l"),
            u"[wide][ls][narrow][hs][ab][     r][l   ]");
  EXPECT_EQ(Format(u"%c%C%%%s", u'\u00E9', 'x', static_cast<const WCHAR*>(nullptr)), u"\u00E9x%(null)");
  EXPECT_EQ(Format(u"UICommand:%s %d", u"Open", 260), u"UICommand:Open 260");
}

TEST_F(WideFormat, NarrowTextUsesTheAnsiPage) {
  // Byte 0x80 is the euro sign in code page 1252.
  EXPECT_EQ(Format(u"%S", "\x80"), u"€");
}

TEST_F(WideFormat, OutputIsCutAt1023Characters) {
  const std::u16string long_text(1500, u'x');
  // "ab" takes two of the 1023 characters, so 1021 of the 1500 remain.
  const std::u16string out = Format(u"ab%s", long_text.c_str());
  EXPECT_EQ(out.size(), 1023u);
  EXPECT_EQ(out.substr(0, 3), u"abx");
}

}  // namespace
