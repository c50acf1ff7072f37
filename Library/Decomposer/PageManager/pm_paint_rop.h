#pragma once
// Raster-operation codes of paints.
#include <cstdint>

// The binary code by which a pattern paint combines with the page when the
// paint came with a ternary code (bit p*4 + s*2 + d). A fill has no source
// image: the paint is its own source, so only the combinations with s = p
// count -- bits 0, 1 (p = s = 0) and 6, 7 (p = s = 1) -- and they are the
// binary code's bits s*2 + d. The painters of pattern paints combine by a
// binary code, and a ternary code read as one would paint nothing above 15
// and the wrong thing below.
inline uint8_t PM_PatternPaintRop(uint8_t ternary) {
  return static_cast<uint8_t>((ternary & 0x03) | ((ternary >> 4) & 0x0C));
}
