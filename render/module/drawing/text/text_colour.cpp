// The red-text test.
#include "module/drawing/text/text_colour.h"

#include <algorithm>

namespace {

// Only the ordinary and the ideographic space count; a tab or any other character makes the string
// more than spaces.
bool IsSpace(char16_t c) { return c == u' ' || c == u'\u3000'; }

}  // namespace

bool ColourToHsl(uint32_t colour, Hsl* hsl) {
  const int r = static_cast<int>((colour >> 16) & 0xFF);
  const int g = static_cast<int>((colour >> 8) & 0xFF);
  const int b = static_cast<int>(colour & 0xFF);
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  // Grey leaves hsl unwritten. Leaving here also keeps the divisors below above zero: d, sum and
  // 510 - sum are all positive once max exceeds min.
  if (max == min) return false;
  const int sum = max + min;
  const int d = max - min;
  hsl->lightness = ((sum + 1) * 255) / 510;
  hsl->saturation = hsl->lightness <= 127 ? (d * 255 + sum / 2) / sum : (d * 255 + (510 - sum) / 2) / (510 - sum);
  const int rd = ((max - r) * 42 + d / 2) / d;
  const int gd = ((max - g) * 42 + d / 2) / d;
  const int bd = ((max - b) * 42 + d / 2) / d;
  // Red sits at 0, green at 85 and blue at 170. For 0xFF0010, bd is 39 and gd is 42, so the hue is
  // -3, wrapped to 252.
  int hue = r == max ? bd - gd : g == max ? 85 + rd - bd : 170 + gd - rd;
  if (hue < 0) hue += 255;
  if (hue > 255) hue -= 255;
  hsl->hue = hue;
  return true;
}

int GetTextDirection(FLONG accel, std::span<const GLYPHPOS> glyphs) {
  if (glyphs.size() < 2) return kTextDirectionNone;
  // The flags win over the positions, which are compared only when neither flag is set.
  if (accel & SO_HORIZONTAL) return kTextDirectionHorizontal;
  if (accel & SO_VERTICAL) return kTextDirectionVertical;
  const POINTL first = glyphs.front().ptl;
  if (std::all_of(glyphs.begin(), glyphs.end(), [&](const GLYPHPOS& g) { return g.ptl.y == first.y; }))
    return kTextDirectionHorizontal;
  if (std::all_of(glyphs.begin(), glyphs.end(), [&](const GLYPHPOS& g) { return g.ptl.x == first.x; }))
    return kTextDirectionVertical;
  return kTextDirectionNone;
}

bool IsRedText(uint32_t colour, std::span<const char16_t> text, FLONG accel, std::span<const GLYPHPOS> glyphs) {
  // True for an empty string as well, so text without characters is never red.
  if (std::all_of(text.begin(), text.end(), IsSpace)) return false;
  // A single glyph has no direction but is let through; only longer strings must follow an axis.
  if (glyphs.size() >= 2 && GetTextDirection(accel, glyphs) == kTextDirectionNone) return false;
  Hsl hsl;
  if (!ColourToHsl(colour, &hsl)) return false;
  // Red lies on both sides of the point where the hue wraps, hence two ranges joined by "or".
  const bool redHue = hsl.hue <= 8 || hsl.hue >= 250;
  return redHue && hsl.saturation >= 220 && hsl.lightness >= 118 && hsl.lightness <= 148;
}
