// The value texts of the favourite tree's leaves.
#include "favorite_value_nodes.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

// The stored integer's scale goes with the feature: a shift of -25 is in tenths of a millimetre,
// so -2.5 mm or -0.098 inches, shown as -0.10, while a creep of 5 is in hundredths, so 0.05 mm. An
// unknown unit such as Point gives an empty text for a shift.
TEST(FavoriteNodeText, NumbersInTheUsersUnit) {
  const struct {
    const char* feature;
    int value;
    const char* units;
    std::u16string text;
  } cases[] = {
      {"UpDownShift", -25, "Millimeter", u"-2.5"},
      {"UpDownShift", -25, "Inches", u"-0.10"},
      {"MarginsEntry3_Top", 125, "Millimeter", u"12.5"},
      {"wmHorizontal", 254, "Millimeter", u"25"},
      {"wmHorizontal", 254, "Inches", u"1.0"},
      {"CreepSize", 5, "Millimeter", u"0.05"},
      {"CreepSize", 5, "Inches", u"0.002"},
      // The tab shift is always in millimetres.
      {"TabMarginShiftValue", 30, "Inches", u"3.0"},
      {"UpDownShift", 25, "Point", u""},
      {"ScaleHorizontal", 10000, "Millimeter", u"100.00"},
      {"ScaleVertical", 12345, "Inches", u"123.45"},
      {"Copies", 3, "Inches", u"3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FavoriteNumberText(c.feature, c.value, c.units), c.text) << c.feature << " " << c.value << " " << c.units;
}

// Placeholder, bracketed unit and line break go from a caption, but an unclosed bracket stays.
TEST(FavoriteNodeText, CaptionsAndTimes) {
  EXPECT_EQ(CleanNumberCaption(u"Shift %s [mm]\nup"), u"Shift  up");
  EXPECT_EQ(CleanNumberCaption(u"Open [bracket"), u"Open [bracket");
  // The hour sits above the low byte and the minute in it, and neither is padded: 9 and 5 give
  // 9:5.
  EXPECT_EQ(DelayedPrintTimeText(9 << 8 | 5), u"9:5");
  EXPECT_EQ(DelayedPrintTimeText(23 << 8 | 59), u"23:59");
  // Hour 24, minute 60, a negative value and hour 256 are all out of range.
  for (int outside : {24 << 8, 60, -1, 0x10000}) EXPECT_EQ(DelayedPrintTimeText(outside), u"") << outside;
}

}  // namespace
}  // namespace Qvpf
