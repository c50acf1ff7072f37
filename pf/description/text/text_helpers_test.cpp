#include "description/text/text_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/text.h"

namespace Qvpf {
namespace {

TEST(TextHelpers, UrlEncodeAndMessageHead) {
  EXPECT_EQ(UrlEncode("a b&c"), "a+b%26c");
  EXPECT_EQ(UrlEncode("\xE9-_.~"), "%E9%2D%5F%2E%7E");
  EXPECT_EQ(GetMessageHead(u"Paper %s is not loaded.\nLoad it."), u"Paper");
  EXPECT_EQ(GetMessageHead(u"Tray  \nsecond"), u"Tray");
  EXPECT_EQ(GetMessageHead(u"   "), u"   ");
  EXPECT_EQ(IsBlankText(u""), true);
  EXPECT_EQ(IsBlankText(u"\u3000 "), true);
  EXPECT_EQ(IsBlankText(u" a"), false);
}

TEST(TextHelpers, Crc16ReflectsEachInputByte) {
  EXPECT_EQ(Crc16Checksum(nullptr, 0), 0);
  const BYTE one = 0x01;
  EXPECT_EQ(Crc16Checksum(&one, 1), 0x0080);
  // Worked by hand: c = T[0] ^ R('A'=0x41)=0x82 -> 0x0082; then
  // T[0x00] ^ R('B'=0x42)=0x42 ^ 0x8200 -> 0x8242.
  const BYTE ab[] = {'A', 'B'};
  EXPECT_EQ(Crc16Checksum(ab, 2), 0x8242);
  // A third byte reaches the table: T[0x82] = 0xB1CA.
  const BYTE abc[] = {'A', 'B', 0x01};
  EXPECT_EQ(Crc16Checksum(abc, 3), 0xF34A);  // 0xB1CA ^ 0x80 ^ 0x4200
}

using MbcsTest = velwin::testing::SysRootTest;

TEST_F(MbcsTest, TruncateMbcsNeverKeepsHalfACharacter) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  char text[] = "a\x93\xfa\x96\x7b";  // a, two double-byte characters
  EXPECT_EQ(Qvps::TruncateMbcs(3, text), 1);
  EXPECT_STREQ(text, "a\x93\xfa");
  char text2[] = "a\x93\xfa\x96\x7b";
  Qvps::TruncateMbcs(4, text2);
  EXPECT_STREQ(text2, "a\x93\xfa");
  char text3[] = "abc";
  Qvps::TruncateMbcs(5, text3);
  EXPECT_STREQ(text3, "abc");
  char text4[] = "\x93";  // a lead byte without its trail stays one byte
  Qvps::TruncateMbcs(1, text4);
  EXPECT_STREQ(text4, "\x93");
  EXPECT_EQ(Qvps::TruncateMbcs(3, nullptr), 0);
}

TEST(TruncateAtCharBoundary, KeepsPairsAndVariationSequencesWhole) {
  const std::u16string pair = u"\U0001F600";
  const std::u16string selector = u"\U000E0100";  // DB40 DD00
  struct Case {
    std::u16string in;
    size_t n;
    bool force;
    std::u16string out;
    bool cut;
  } cases[] = {
      {pair, 1, true, u"", true},
      {u"ab", 5, false, u"ab", false},
      {u"abc", 2, false, u"ab", true},
      {u"a" + pair, 2, false, u"a", true},
      {u"a" + pair + u"b", 3, false, u"a" + pair, true},
      // Cut inside the selector: the base character goes with it.
      {u"x" + selector, 2, false, u"", true},
      {u"a" + pair + selector, 4, false, u"a", true},
      // A lone low surrogate is always dropped.
      {std::u16string(u"a\xDC00" u"b"), 3, false, u"ab", true},
      {u"", 3, true, u"", false},
      {u"abc", 0, true, u"abc", false},
  };
  for (auto& c : cases) {
    std::u16string s = c.in;
    EXPECT_EQ(TruncateAtCharBoundary(s, c.n, c.force), c.cut) << c.in.size() << "/" << c.n;
    EXPECT_EQ(s, c.out) << c.in.size() << "/" << c.n;
  }
}

TEST(TruncateToCodePageLength, Utf8AlwaysEnds) {
  struct Case {
    std::u16string in;
    UINT cp;
    size_t limit;
    std::u16string out;
    bool cut;
  } cases[] = {
      {u"日本", CP_UTF8, 4, u"日", true},
      {u"日本", CP_UTF8, 6, u"日本", false},
      {u"a\U0001F600", CP_UTF8, 4, u"a", true},
      // Nothing fits: an empty text, never an endless loop.
      {u"日", CP_UTF8, 2, u"", true},
      {u"日本", CP_UTF8, 0, u"", true},
      {u"\U0001F600", CP_UTF8, 3, u"", true},
      {u"abcdef", 1252, 3, u"abc", true},
      {u"abc", 1252, 0, u"", true},
      {u"", CP_UTF8, 0, u"", false},
  };
  for (auto& c : cases) {
    std::u16string s = c.in;
    EXPECT_EQ(TruncateToCodePageLength(s, c.cp, c.limit), c.cut) << c.limit;
    EXPECT_EQ(s, c.out) << c.limit;
  }
}

TEST(SelectMessageVariant, PicksTheKeyedVariant) {
  const std::u16string text = u"D\rA\rTA\rB\rTB";
  EXPECT_EQ(SelectMessageVariant("A", text), u"TA");
  EXPECT_EQ(SelectMessageVariant("B", text), u"TB");
  EXPECT_EQ(SelectMessageVariant("C", text), u"D");
  EXPECT_EQ(SelectMessageVariant("", text), u"D");
  EXPECT_EQ(SelectMessageVariant("C", u"D\r\rG.\rB\rTB"), u"G");
  EXPECT_EQ(SelectMessageVariant("", u"D\r\rG.\rB\rTB"), u"G.");  // exact match of the empty key
  EXPECT_EQ(SelectMessageVariant("C", u"Plain text"), u"Plain text");
  EXPECT_EQ(SelectMessageVariant("C", u"Head\r"), u"Head");
  EXPECT_EQ(SelectMessageVariant("C", u"Head\rKeyOnly"), u"Head");
  EXPECT_EQ(SelectMessageVariant("\xE6\x97\xA5", u"D\r日\rJ"), u"J");  // keys compared as UTF-8
}

}  // namespace
}  // namespace Qvpf
