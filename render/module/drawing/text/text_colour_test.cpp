// Red-text test: hue, saturation and lightness at the edges of the red
// range, strings of spaces, and strings that run along no axis.
#include "module/drawing/text/text_colour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace text_colour_test {

// Only the position is filled in, since the direction and red tests read nothing else of a glyph.
std::vector<GLYPHPOS> Along(std::initializer_list<POINTL> points) {
  std::vector<GLYPHPOS> glyphs;
  for (const POINTL& p : points) glyphs.push_back({0, nullptr, p});
  return glyphs;
}

// The flagged cases use positions on a slope, which alone would give no direction, so they pass
// only if the flag is looked at first. The single glyph is flagged too and still gives none,
// because the count is checked before the flags.
TEST(TextColour, DirectionFromFlagsOrPositions) {
  struct Case {
    const char* name;
    FLONG accel;
    std::vector<GLYPHPOS> glyphs;
    int direction;
  } cases[] = {
      {"one glyph", SO_HORIZONTAL, Along({{5, 5}}), kTextDirectionNone},
      {"horizontal flag", SO_HORIZONTAL, Along({{0, 0}, {10, 10}}), kTextDirectionHorizontal},
      {"vertical flag", SO_VERTICAL, Along({{0, 0}, {10, 10}}), kTextDirectionVertical},
      {"one baseline", 0, Along({{0, 7}, {10, 7}, {30, 7}}), kTextDirectionHorizontal},
      {"one column", 0, Along({{4, 0}, {4, 10}, {4, 30}}), kTextDirectionVertical},
      {"turned", 0, Along({{0, 0}, {10, -6}, {20, -12}}), kTextDirectionNone},
  };
  for (const Case& c : cases) EXPECT_EQ(GetTextDirection(c.accel, c.glyphs), c.direction) << c.name;
}

TEST(TextColour, RedTextByHueSaturationAndLightness) {
  const std::u16string text = u"Red";
  // A level line of three glyphs, so the direction never refuses and the colour alone decides.
  const std::vector<GLYPHPOS> line = Along({{0, 0}, {10, 0}, {20, 0}});
  struct Case {
    // Most colours sit just inside or outside one limit. 0xC04040 has hue 0 and lightness 128,
    // both in range, and fails only because its saturation is 129, below 220.
    uint32_t colour;
    bool red;
  } cases[] = {
      {0xFF0000, true},   // pure red
      {0xFF2020, true},   // lightness 144
      {0xFF4040, false},  // lightness 160: too light
      {0xE00000, false},  // lightness 112: too dark
      {0xA00000, false},  // dark red
      {0xFF3000, true},   // hue 8
      {0xFF3800, false},  // hue 9: orange
      {0xFF0010, true},   // hue 252
      {0xFF0030, false},  // hue 247
      {0xC04040, false},  // saturation too low
      {0x808080, false},  // grey has no hue
      {0x0000FF, false},
      {0x00FF00, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsRedText(c.colour, text, 0, line), c.red) << std::hex << c.colour;
}

TEST(TextColour, SpacesAndUnalignedStringsAreNeverRed) {
  // The colour is pure red in all these cases, so the outcome depends only on the characters, the
  // flags and the positions. The sloping line is refused without a flag and accepted with the
  // horizontal one.
  const std::vector<GLYPHPOS> line = Along({{0, 0}, {10, 0}});
  const std::vector<GLYPHPOS> slope = Along({{0, 0}, {10, -5}});
  struct Case {
    const char* name;
    std::u16string text;
    FLONG accel;
    std::vector<GLYPHPOS> glyphs;
    bool red;
  } cases[] = {
      {"spaces", u"  ", 0, line, false},
      {"ideographic spaces", u"\u3000 ", 0, line, false},
      {"a letter among spaces", u" x", 0, line, true},
      {"along no axis", u"ab", 0, slope, false},
      {"along no axis but flagged horizontal", u"ab", SO_HORIZONTAL, slope, true},
      {"one glyph", u"a", 0, Along({{3, 9}}), true},
  };
  for (const Case& c : cases) EXPECT_EQ(IsRedText(0xFF0000, c.text, c.accel, c.glyphs), c.red) << c.name;
}

}  // namespace text_colour_test
