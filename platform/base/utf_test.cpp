#include <gtest/gtest.h>

#include "velwin/utf.h"

namespace {

TEST(Utf, RoundTripsAllPlanes) {
  const std::u16string text = u"A\u00e9\u4e2d\U0001F600z";
  const std::string utf8 = velwin::ToUtf8(text);
  EXPECT_EQ(utf8, "A\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80z");
  EXPECT_EQ(velwin::ToUtf16(utf8), text);
}

TEST(Utf, IllFormedInput) {
  struct Case {
    std::string utf8;
    std::u16string lenient;
  };
  const Case cases[] = {
      {"\xff", u"\ufffd"},
      {"a\xc3", u"a\ufffd"},             // truncated sequence
      {"\xc0\xaf", u"\ufffd"},           // overlong
      {"\xed\xa0\x80", u"\ufffd"},       // encoded surrogate
      {"\xf4\x90\x80\x80", u"\ufffd"},   // beyond U+10FFFF
      {"\xe4\xb8x", u"\ufffdx"},         // broken in the middle
  };
  for (const auto& c : cases) {
    EXPECT_EQ(velwin::ToUtf16(c.utf8), c.lenient);
    std::u16string out = u"kept";
    EXPECT_FALSE(velwin::ToUtf16Strict(c.utf8, &out));
    EXPECT_EQ(out, u"kept");
  }
  std::string out;
  EXPECT_FALSE(velwin::ToUtf8Strict(std::u16string(1, char16_t(0xD800)), &out));
  EXPECT_EQ(velwin::ToUtf8(std::u16string(1, char16_t(0xDC00))), "\xef\xbf\xbd");
}

TEST(Utf, CaseFolding) {
  EXPECT_TRUE(velwin::EqualNoCase(u"PrinterDriverData", u"PRINTERDRIVERDATA"));
  EXPECT_TRUE(velwin::EqualNoCase(u"\u00e9t\u00e9", u"\u00c9T\u00c9"));
  EXPECT_TRUE(velwin::EqualNoCase(u"\u0436\u0451", u"\u0416\u0401"));  // Cyrillic
  EXPECT_TRUE(velwin::EqualNoCase(u"\u0101\u013a", u"\u0100\u0139"));  // Latin Extended-A both pairings
  EXPECT_FALSE(velwin::EqualNoCase(u"a", u"b"));
  EXPECT_FALSE(velwin::EqualNoCase(u"\u00f7", u"\u00d7")) << "division and multiplication signs are not a pair";
  EXPECT_EQ(velwin::FoldChar(u'\u00ff'), u'\u0178');
}

}  // namespace
