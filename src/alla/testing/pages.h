// Page rasters made up for the stream coder's digest test and benchmark:
// grey text, a mostly blank page, a grey photo, a dithered photo and a CMYK
// photo, deterministic for a given size and seed.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace alla::testing {

struct Page {
  const char* name = "";
  int32_t width = 0;
  int32_t height = 0;
  int32_t bits = 8;  // 8 grey, 32 CMYK
  std::vector<uint8_t> pixels;
  int32_t line_bytes() const { return width * bits / 8; }
};

namespace pages_detail {

// A glyph of a text face: strokes with anti-aliased edges, about 10 pt at
// 600 dpi.
inline std::vector<uint8_t> glyph(std::mt19937& rng, int w, int h) {
  std::vector<uint8_t> g(static_cast<size_t>(w) * h, 0);
  const int strokes = 2 + static_cast<int>(rng() % 3);
  for (int s = 0; s < strokes; ++s) {
    const double x0 = rng() % w, y0 = rng() % h, x1 = rng() % w, y1 = rng() % h;
    const double len = std::max(1.0, std::hypot(x1 - x0, y1 - y0));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const double t = std::clamp(((x - x0) * (x1 - x0) + (y - y0) * (y1 - y0)) / (len * len), 0.0, 1.0);
        const double d = std::hypot(x - (x0 + t * (x1 - x0)), y - (y0 + t * (y1 - y0)));
        const double ink = std::clamp(4.0 - d, 0.0, 1.0);
        uint8_t& p = g[static_cast<size_t>(y) * w + x];
        p = std::max<uint8_t>(p, static_cast<uint8_t>(ink * 255));
      }
  }
  return g;
}

inline void draw_text(Page& page, std::mt19937& rng, int top, int bottom, int left, int right) {
  constexpr int kGlyphW = 38, kGlyphH = 56, kLine = 90;
  std::vector<std::vector<uint8_t>> face;
  for (int i = 0; i < 60; ++i) face.push_back(glyph(rng, kGlyphW, kGlyphH));
  bottom = std::min(bottom, page.height);
  right = std::min(right, page.width);
  for (int y = std::max(top, 0); y + kGlyphH < bottom; y += kLine) {
    int x = std::max(left, 0);
    while (x + kGlyphW < right) {
      const int word = 2 + static_cast<int>(rng() % 8);
      for (int c = 0; c < word && x + kGlyphW < right; ++c, x += kGlyphW + 4) {
        const std::vector<uint8_t>& g = face[rng() % face.size()];
        for (int gy = 0; gy < kGlyphH; ++gy)
          std::memcpy(page.pixels.data() + static_cast<size_t>(y + gy) * page.width + x, g.data() + gy * kGlyphW,
                      kGlyphW);
      }
      x += 30;
    }
  }
}

// A smooth field with fine grain, 0..1.
inline double field(int x, int y, int ink) {
  const double u = x / 700.0, v = y / 900.0;
  switch (ink) {
    case 0: return 0.5 + 0.4 * std::sin(u + 0.7 * v);
    case 1: return 0.5 + 0.4 * std::sin(1.3 * u - v + 1);
    case 2: return 0.5 + 0.4 * std::cos(0.6 * u + 1.7 * v);
    default: return 0.2 + 0.2 * std::sin(3 * u) * std::cos(2 * v);
  }
}

}  // namespace pages_detail

inline Page grey_text_page(int32_t w, int32_t h, uint32_t seed = 1) {
  Page p{"grey text", w, h, 8, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)};
  std::mt19937 rng(seed);
  const int m = std::min(w, h) / 8;
  pages_detail::draw_text(p, rng, m, h - m, m, w - m);
  return p;
}

inline Page blank_page(int32_t w, int32_t h, uint32_t seed = 2) {
  Page p{"mostly blank", w, h, 8, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)};
  std::mt19937 rng(seed);
  pages_detail::draw_text(p, rng, h / 17, h / 17 + 160, w / 8, w * 3 / 5);  // a header line
  pages_detail::draw_text(p, rng, h - h / 14, h - h / 14 + 120, w / 2 - 180, w / 2 + 120);  // the page number
  return p;
}

// An 8-bit grey photo inside white margins.
inline Page grey_photo_page(int32_t w, int32_t h, uint32_t seed = 4) {
  Page p{"grey photo", w, h, 8, std::vector<uint8_t>(static_cast<size_t>(w) * h, 0)};
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> grain(-3, 3);
  const int m = std::min(w, h) / 16;
  for (int y = m; y < h - m; ++y)
    for (int x = m; x < w - m; ++x)
      p.pixels[static_cast<size_t>(y) * w + x] =
          static_cast<uint8_t>(std::clamp(pages_detail::field(x, y, 0) * 255 + grain(rng), 0.0, 255.0));
  return p;
}

// The grey photo screened to 0 and 255 with an 8 x 8 ordered dither.
inline Page dithered_photo_page(int32_t w, int32_t h, uint32_t seed = 5) {
  static constexpr uint8_t kBayer[8][8] = {
      {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26}, {12, 44, 4, 36, 14, 46, 6, 38},
      {60, 28, 52, 20, 62, 30, 54, 22}, {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
      {15, 47, 7, 39, 13, 45, 5, 37},  {63, 31, 55, 23, 61, 29, 53, 21}};
  Page p = grey_photo_page(w, h, seed);
  p.name = "dithered photo";
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t& v = p.pixels[static_cast<size_t>(y) * w + x];
      v = v / 4 > kBayer[y % 8][x % 8] ? 255 : 0;
    }
  return p;
}

// A CMYK photo: a smooth field per ink with fine grain, inside white margins.
inline Page cmyk_photo_page(int32_t w, int32_t h, uint32_t seed = 3) {
  Page p{"CMYK photo", w, h, 32, std::vector<uint8_t>(static_cast<size_t>(w) * h * 4, 0)};
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> grain(-3, 3);
  const int m = std::min(w, h) / 16;
  for (int y = m; y < h - m; ++y) {
    uint8_t* line = p.pixels.data() + static_cast<size_t>(y) * w * 4;
    for (int x = m; x < w - m; ++x)
      for (int c = 0; c < 4; ++c)
        line[x * 4 + c] = static_cast<uint8_t>(std::clamp(pages_detail::field(x, y, c) * 255 + grain(rng), 0.0, 255.0));
  }
  return p;
}

// A grey page as four inks: the grey in K, the others empty, the way a
// black-only page reaches a CMYK coder.
inline Page as_cmyk(const Page& grey) {
  Page p{grey.name, grey.width, grey.height, 32, std::vector<uint8_t>(grey.pixels.size() * 4, 0)};
  for (size_t i = 0; i < grey.pixels.size(); ++i) p.pixels[i * 4 + 3] = grey.pixels[i];
  return p;
}

}  // namespace alla::testing
