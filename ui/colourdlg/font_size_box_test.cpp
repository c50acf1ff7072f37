// The font-size box's reading of a typed size and its half-point snap.
#include <gtest/gtest.h>

#include "font_size_box.h"

namespace Qvpf {
namespace {

// Sizes of 4 to 50 points, at most 7 characters.
TEST(FontSizeText, AcceptsOneDecimalWithinTheRange) {
  struct Case {
    const char16_t* text;
    const char16_t* separator;
    bool valid;
    int tenths;
  };
  // Several cases sit in pairs on a limit: "50.0" passes and "50.1" fails, "4" passes and "3.9"
  // fails, and "00010.5" has exactly 7 characters where "000010.5" has 8. The same text also
  // changes its validity with the separator, as "10.5" does. The text "1O" ends in a letter, not a
  // zero.
  const Case cases[] = {
      {u"10", u".", true, 100},         {u"10.5", u".", true, 105},     {u"10,7", u",", true, 107},
      {u"4", u".", true, 40},           {u"50", u".", true, 500},       {u"50.0", u".", true, 500},
      {u"10,5", u".", false, 0},        {u"10.5", u",", false, 0},      {u"1O", u".", false, 0},
      {u"10pt", u".", false, 0},        {u"-10", u".", false, 0},       {u"1.0.5", u".", false, 0},
      {u"10.25", u".", false, 0},       {u".5", u".", false, 0},        {u"", u".", false, 0},
      {u"3.9", u".", false, 0},         {u"50.1", u".", false, 0},      {u"99", u".", false, 0},
      {u"00010.5", u".", true, 105},    {u"000010.5", u".", false, 0},  {u"99999999999", u".", false, 0},
  };
  for (const Case& c : cases) {
    int tenths = 0;
    // The minimum length is 0, so the empty text passes the length check and has to be refused by
    // a later one.
    const bool valid = ReadFontSizeText(c.text, c.separator, 0, 7, 4, 50, &tenths);
    const std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(valid, c.valid) << shown;
    // The expected tenths of a refused text are just a filler and are not compared.
    if (valid) {
      EXPECT_EQ(tenths, c.tenths) << shown;
    }
  }
}

TEST(FontSizeText, SnapsDownToTheHalfPoint) {
  // The pair 499 and 495 shows that the snap goes down even one tenth below a whole point.
  const std::pair<int, int> cases[] = {{100, 100}, {101, 100}, {103, 100}, {104, 100}, {105, 105},
                                       {106, 105}, {107, 105}, {109, 105}, {40, 40},   {499, 495}};
  for (const auto& [typed, kept] : cases) EXPECT_EQ(SnapToHalfPoint(typed), kept) << typed;
}

}  // namespace
}  // namespace Qvpf
