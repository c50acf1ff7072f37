#pragma once
// Support of the font parts' tests, fuzz targets and benchmark: an imager
// heap, glyph outlines read by FreeType straight from the face files, and
// FreeType's own one-bit rendering of them.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <string>
#include <vector>

#include "Imager/Font/glyphs/img_glyph.h"
#include "Imager/src/memory/img_memory.h"

namespace velgfx::font::testing {

inline constexpr char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr char kDejaVuSerif[] = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf";
inline constexpr char kIpaGothic[] = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// An imager memory context over blocks of its own.
class Heap {
 public:
  explicit Heap(uint32_t bytes = 8u << 20);
  ~Heap();
  IMG_MemoryContext* memory() { return memory_; }

 private:
  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* memory_ = nullptr;
};

// A path as the rasteriser takes it, owning its codes and points.
struct OwnedPath {
  std::vector<uint8_t> codes;
  std::vector<IMG_GlyphPoint> points;
  uint16_t codeCount = 0;
  void Add(uint8_t code, std::initializer_list<IMG_GlyphPoint> pts);
  IMG_GlyphPath path() const {
    return IMG_GlyphPath{codeCount, uint16_t(points.size()), codes.data(), points.data()};
  }
};

// One-bit picture, one byte a pixel (1 = ink).
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<uint8_t> pixels;
  uint8_t at(int32_t x, int32_t y) const {
    return x < 0 || y < 0 || x >= width || y >= height ? 0 : pixels[size_t(y) * width + x];
  }
};

class Face {
 public:
  Face(const char* file, int ppem);
  ~Face();
  FT_Face get() const { return face_; }
  FT_Library library() const { return library_; }
  // The glyph's unhinted outline in device pixels (y down).
  OwnedPath Outline(uint32_t character) const;
  // FreeType's one-bit rendering of the same outline on a grid whose top left
  // is (ox, oy) in device pixels.
  Picture Render(uint32_t character, int32_t ox, int32_t oy, int32_t width, int32_t height) const;

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

// A glyph image (runs or bitmap) as a picture.
Picture FromImage(const IMG_GlyphImage& image);

// Pixels that differ, and how many of them are not on an edge of the
// reference (a pixel all of whose eight neighbours have its own value).
struct Difference {
  int32_t differing = 0;
  int32_t inner = 0;
  int32_t ink = 0;    // ink pixels of the reference
  int32_t edges = 0;  // its edge pixels, inside and outside the ink
};
Difference Compare(const Picture& ours, const Picture& reference);
// Both pictures side by side ('#' ink in both, 'o' only ours, 'x' only the
// reference), for failure messages.
std::string Text(const Picture& ours, const Picture& reference);

}  // namespace velgfx::font::testing
