// Decimal number texts, the inch and point conversions and the rounding at
// the last shown digit, by tables.
#include "decimal_text.h"

#include <gtest/gtest.h>

namespace Qvpf {
namespace {

TEST(DecimalText, ParseByTable) {
  struct Case {
    const char16_t* text;
    int scale;
    int digits;
    const char16_t* separator;
    bool more;
    bool ok;
    int value;
  };
  const Case cases[] = {
      {u"25,4", 10, 1, u",", false, true, 254},
      {u"25", 10, 1, u",", false, true, 250},
      {u"25,45", 10, 1, u",", false, false, 0},  // two fraction digits
      {u"25,45", 10, 1, u",", true, true, 254},  // allowed: cut to the scale
      {u",5", 10, 1, u",", false, false, 0},     // separator first
      {u"2,5,1", 10, 3, u",", false, false, 0},  // a second separator
      {u"-,5", 10, 1, u",", false, true, -5},    // minus zero point five
      {u"-0,5", 10, 1, u",", false, true, -5},
      {u"-12", 10, 1, u",", false, true, -120},
      {u"1.00", 100, 2, u".", false, true, 100},
      {u"1.5", 100, 2, u".", false, true, 150},  // padded on the right
      {u"72", 1, 0, u".", false, true, 72},
      {u"72.", 1, 0, u".", false, true, 72},
      {u"72.5", 1, 0, u".", false, false, 0},
      {u"", 10, 1, u",", false, false, 0},
      {u"-", 10, 1, u",", false, false, 0},
      {u"12a", 10, 1, u",", false, false, 0},
      {u"99999999999", 10, 1, u",", false, false, 0},  // beyond the int range
      {u"214748365", 10, 1, u",", false, false, 0},    // so is the scaled number
  };
  for (const Case& c : cases) {
    int value = 0;
    EXPECT_EQ(ParseDecimalText(c.text, &value, c.scale, c.digits, c.separator, c.more), c.ok)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    if (c.ok) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST(DecimalText, FormatByTable) {
  struct Case {
    int value;
    int scale;
    int digits;
    bool drop;
    const char16_t* text;
  };
  const Case cases[] = {
      {254, 10, 1, false, u"25,4"}, {-5, 10, 1, false, u"-0,5"}, {-5, 10, 0, false, u"0"},
      {120, 10, 1, true, u"12"},    {120, 10, 1, false, u"12,0"}, {125, 100, 1, false, u"1,2"},  // cut, not rounded
      {100, 100, 2, false, u"1,00"}, {7, 1000, 3, false, u"0,007"}, {72, 1, 0, false, u"72"},
      {5, 10, 2, false, u"0,50"},  // more digits than the scale holds
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDecimalText(c.value, c.scale, c.digits, u",", c.drop), c.text);
}

TEST(DecimalText, UnitConversionsByTable) {
  struct Case {
    int shown;
    int (*toStored)(int);
    int stored;
  };
  // One inch is 25.4 mm; 1.01 inch rounds up from 256.54; 73 points are
  // 257.5 tenths but the point conversion cuts before it rounds.
  const Case cases[] = {{100, InchesToStored, 254}, {101, InchesToStored, 257}, {-100, InchesToStored, -254},
                        {72, PointsToStored, 254},  {73, PointsToStored, 257},  {-73, PointsToStored, -257},
                        {0, InchesToStored, 0},
                        // Beyond the int range: held at its end, not wrapped.
                        {2000000000, InchesToStored, 2147483647}, {-2000000000, InchesToStored, -2147483647}};
  for (const Case& c : cases) EXPECT_EQ(c.toStored(c.shown), c.stored) << c.shown;
  EXPECT_EQ(StoredToInches(254), 100);
  EXPECT_EQ(StoredToInches(257), 101);
  EXPECT_EQ(StoredToInches(-254), -100);
  EXPECT_EQ(StoredToPoints(254), 72);
  EXPECT_EQ(StoredToPoints(257), 73);
  EXPECT_EQ(StoredToPoints(-257), -73);
}

TEST(DecimalText, ClampAndRoundByTable) {
  struct Case {
    int value, maximum, minimum, scale, digits, result;
  };
  const Case cases[] = {
      {125, 1000, 0, 100, 1, 130},    // shown as 1.3
      {995, 1000, 0, 100, 1, 1000},   // shown as 10.0
      {998, 999, 0, 100, 1, 998},     // half more would pass the maximum
      {-125, 0, -1000, 100, 1, -130}, {-998, 0, -999, 100, 1, -998},
      {0, 1000, -1000, 100, 1, 0},    {2000, 1000, 0, 100, 1, 1000},  // clamped first
      {-5, 1000, 10, 100, 1, 15},     {254, 1000, 0, 10, 1, 254},     // no digit to round
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClampAndRoundValue(c.value, c.maximum, c.minimum, c.scale, c.digits), c.result) << c.value;
  EXPECT_EQ(FormatDecimalText(ClampAndRoundValue(125, 1000, 0, 100, 1), 100, 1, u".", false), u"1.3");
  EXPECT_EQ(FormatDecimalText(ClampAndRoundValue(995, 1000, 0, 100, 1), 100, 1, u".", false), u"10.0");
}

}  // namespace
}  // namespace Qvpf
