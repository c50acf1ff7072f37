// Bi-level pages made up for the JBIG tests and benchmark: blank, black,
// text-like and halftone-like content, deterministic for a given seed.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace jbig_testing {

struct BiLevel {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint8_t> bits;  // rows of (width + 7) / 8 bytes, bit 7 leftmost

  BiLevel() = default;
  BiLevel(uint32_t w, uint32_t h) : width(w), height(h), bits(size_t{(w + 7) / 8} * h) {}
  uint32_t Stride() const { return (width + 7) / 8; }
  const uint8_t* Row(uint32_t y) const { return bits.data() + size_t{y} * Stride(); }
  uint8_t* Row(uint32_t y) { return bits.data() + size_t{y} * Stride(); }
  bool Get(uint32_t x, uint32_t y) const { return (Row(y)[x / 8] >> (7 - x % 8)) & 1; }
  void Set(uint32_t x, uint32_t y, bool black = true) {
    const auto mask = static_cast<uint8_t>(0x80 >> (x % 8));
    if (black)
      Row(y)[x / 8] |= mask;
    else
      Row(y)[x / 8] &= static_cast<uint8_t>(~mask);
  }
  void Fill(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    for (uint32_t y = y0; y < y1 && y < height; ++y)
      for (uint32_t x = x0; x < x1 && x < width; ++x) Set(x, y);
  }
};

inline BiLevel Blank(uint32_t w, uint32_t h) { return BiLevel(w, h); }

inline BiLevel Black(uint32_t w, uint32_t h) {
  BiLevel img(w, h);
  img.Fill(0, 0, w, h);
  return img;
}

// Lines of "words" of glyphs built from strokes, with margins and ragged
// line ends; `unit` is the stroke width in pixels (1 for small test images,
// 4 or so for a 600 dpi page).
inline BiLevel TextLike(uint32_t w, uint32_t h, uint32_t seed, uint32_t unit = 1) {
  BiLevel img(w, h);
  std::mt19937 rng(seed);
  const uint32_t cellW = 6 * unit, cellH = 9 * unit, lineH = 14 * unit;
  const uint32_t margin = w / 16;
  for (uint32_t top = unit * 2; top + cellH < h; top += lineH) {
    const uint32_t end = w - margin - (rng() % 4 == 0 ? rng() % (w / 2 + 1) : 0);
    for (uint32_t x = margin; x + cellW < end; x += cellW + unit) {
      if (rng() % 6 == 0) {  // space between words
        x += cellW;
        continue;
      }
      const uint32_t strokes = 1 + rng() % 3;
      for (uint32_t s = 0; s < strokes; ++s) {
        switch (rng() % 4) {
          case 0: {  // stem
            const uint32_t sx = x + rng() % (cellW - unit);
            img.Fill(sx, top + (rng() % 2) * 2 * unit, sx + unit, top + cellH);
            break;
          }
          case 1: {  // bar
            const uint32_t sy = top + rng() % (cellH - unit);
            img.Fill(x, sy, x + cellW - unit, sy + unit);
            break;
          }
          case 2:  // bowl
            img.Fill(x, top + 3 * unit, x + cellW - unit, top + 4 * unit);
            img.Fill(x, top + cellH - unit, x + cellW - unit, top + cellH);
            img.Fill(x, top + 3 * unit, x + unit, top + cellH);
            break;
          default:  // dot
            img.Fill(x + unit, top, x + 2 * unit, top + unit);
            break;
        }
      }
    }
  }
  return img;
}

// A smooth picture screened with an 8 x 8 ordered dither, with a little
// noise: the kind of page a halftone filter hands to the encoder.
inline BiLevel Halftone(uint32_t w, uint32_t h, uint32_t seed) {
  static constexpr uint8_t kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
      {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  BiLevel img(w, h);
  std::mt19937 rng(seed);
  for (uint32_t y = 0; y < h; ++y) {
    for (uint32_t x = 0; x < w; ++x) {
      const double v = 0.5 + 0.3 * std::sin(x / 97.0 + y / 211.0) * std::cos(y / 131.0) + 0.2 * x / w;
      const int level = static_cast<int>(v * 64) + static_cast<int>(rng() % 5) - 2;
      if (level > kBayer[y % 8][x % 8]) img.Set(x, y);
    }
  }
  return img;
}

// Independent random pixels, `percent` of them black.
inline BiLevel Noise(uint32_t w, uint32_t h, uint32_t seed, uint32_t percent) {
  BiLevel img(w, h);
  std::mt19937 rng(seed);
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x)
      if (rng() % 100 < percent) img.Set(x, y);
  return img;
}

}  // namespace jbig_testing
