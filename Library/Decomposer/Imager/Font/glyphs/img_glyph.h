#pragma once
// Glyphs as the font parts hand them around: finished images (run lists or
// one-bit bitmaps), cache keys and outlines.
#include <cstdint>

// Form 0: runs (row counts and first/last column pairs per row); form 1:
// bitmap (rows of bytesPerRow bytes, most significant bit leftmost, 1 =
// ink); -1: no image (a lookup that missed, a glyph not stored).
struct IMG_GlyphImage {
  float yOffset;  // added to the glyph's device y for the top row
  float xOffset;  // added to the glyph's device x for the left column
  uint16_t rows;
  uint16_t width;  // pixels (runs) or row length in bits (bitmap)
  uint8_t format;  // runs: 1, one bit per pixel
  uint16_t bytesPerRow;
  uint16_t paddedRows;  // rows rounded up to even
  uint16_t runCount;
  uint16_t* rowCounts;  // paddedRows entries, the padding entry 0
  uint16_t* runs;       // runCount pairs: first, last column (inclusive)
  uint8_t* bits;
  int32_t form;
};

// A glyph's identity in the cache. Code fonts: id 0 and the fields as
// named. Data glyphs: the caller's id and five words (see
// IMG_GlyphKey_ForData); the rest zero.
struct IMG_GlyphKey {
  uint32_t id;
  int32_t angle;
  int32_t weight;
  int32_t width;
  int32_t height;
  uint8_t italic;
  uint8_t fontFlags;
  uint8_t pitchAndFamily;
  uint8_t charset;
  uint8_t codeHigh;
  uint8_t codeLow;
  uint8_t faceNameSize;
  const uint8_t* faceName;
};

// m0..m3 of the glyph's matrix, each times 65536 and truncated.
IMG_GlyphKey IMG_GlyphKey_ForData(uint32_t id, double m0, double m1, double m2, double m3, int32_t embolden);

// Outline input of the rasteriser: path codes packed two to a byte (the
// first in the high nibble) and points in device pixels, y down.
enum : uint8_t {
  IMG_GLYPH_MOVE = 1,
  IMG_GLYPH_LINE = 2,
  IMG_GLYPH_QUADRATIC = 3,
  IMG_GLYPH_CUBIC = 4,
  IMG_GLYPH_CLOSE = 5,
  IMG_GLYPH_END = 6,
};
struct IMG_GlyphPoint {
  float x;
  float y;
};
struct IMG_GlyphPath {
  uint16_t codeCount;
  uint16_t pointCount;
  const uint8_t* codes;
  const IMG_GlyphPoint* points;
};

// The points a path code takes.
inline int IMG_GlyphPath_PointsOf(uint8_t code) {
  return code == IMG_GLYPH_MOVE || code == IMG_GLYPH_LINE ? 1
         : code == IMG_GLYPH_QUADRATIC                    ? 2
         : code == IMG_GLYPH_CUBIC                        ? 3
                                                          : 0;
}
inline uint8_t IMG_GlyphPath_Code(const IMG_GlyphPath& path, int i) {
  const uint8_t b = path.codes[i / 2];
  return i % 2 == 0 ? uint8_t(b >> 4) : uint8_t(b & 0x0F);
}
// True when the codes never ask for more points than the path has.
bool IMG_GlyphPath_IsConsistent(const IMG_GlyphPath& path);
