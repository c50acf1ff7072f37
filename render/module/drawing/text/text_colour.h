#pragma once
// The colour side of text: the direction of a string, and whether a colour
// counts as red text for the user's red-text emphasis.
#include <cstdint>
#include <span>

#include "velwin/winddi.h"

// Hue, saturation and lightness on a 0 to 255 scale.
struct Hsl {
  int hue = 0, saturation = 0, lightness = 0;
};
// False for grey (no hue).
bool ColourToHsl(uint32_t colour, Hsl* hsl);

// 0 undetermined (also fewer than 2 glyphs), 1 horizontal, 2 vertical.
inline constexpr int kTextDirectionNone = 0;
inline constexpr int kTextDirectionHorizontal = 1;
inline constexpr int kTextDirectionVertical = 2;
int GetTextDirection(FLONG accel, std::span<const GLYPHPOS> glyphs);

// Red text: not only spaces, along one direction, and a colour (0x00RRGGBB)
// of red hue, strong saturation and middle lightness.
bool IsRedText(uint32_t colour, std::span<const char16_t> text, FLONG accel, std::span<const GLYPHPOS> glyphs);
