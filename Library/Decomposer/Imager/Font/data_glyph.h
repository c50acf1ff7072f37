#pragma once
// Caller-built glyphs: the data glyph record (an outline in glyph units or a
// one-bit bitmap), checked before use, and their rendering in run or bitmap
// form under the page's matrix.
#include <cstddef>
#include <cstdint>

#include "Imager/Font/glyphs/glyph_raster.h"

// The record's fields; pointers into the caller's bytes.
struct IMG_DataGlyph {
  uint8_t format;  // 1 outline, 2 bitmap
  uint8_t embolden;
  uint8_t reserved;
  uint8_t flags;
  uint32_t presence;
  // Outline.
  float emSize;
  uint16_t pointCount;
  uint16_t codeCount;
  const uint8_t* points;  // pointCount x (x, y) floats, unaligned
  const uint8_t* codes;
  // Bitmap.
  float xOffset;
  float yOffset;
  uint16_t rows;
  uint16_t width;
  uint8_t bytesPerRow;
  const uint8_t* bits;
};

// Reads and checks a record of at most size bytes (SIZE_MAX when the caller
// vouches for it): 0, or 1 for a bad record (format, reserved byte, flags,
// codes needing more points than given, a bitmap wider than its rows, a
// record longer than size). An empty glyph (presence 0) reads as valid.
int32_t IMG_DataGlyph_Read(const uint8_t* bytes, size_t size, IMG_DataGlyph* glyph);

struct IMG_DataGlyphRenderer {
  IMG_MemoryContext* memory;
  IMG_GlyphRaster* raster;
};
IMG_DataGlyphRenderer* IMG_DataGlyphRenderer_Create(IMG_MemoryContext* memory, IMG_GlyphRaster* raster);
void IMG_DataGlyphRenderer_Destroy(IMG_DataGlyphRenderer* renderer);
// Runs: image->form 0 (rows or width 0 for an empty glyph), or -1 when a
// bitmap glyph gives no runs (ask for the bitmap form). m: m0..m3 of the
// matrix. 0, or 1 for a bad glyph or a failure.
int32_t IMG_DataGlyphRenderer_Runs(IMG_DataGlyphRenderer* renderer, const IMG_DataGlyph* glyph, const double m[4],
                                   IMG_GlyphImage* image);
int32_t IMG_DataGlyphRenderer_Bitmap(IMG_DataGlyphRenderer* renderer, const IMG_DataGlyph* glyph, const double m[4],
                                     IMG_GlyphImage* image);
// Frees what a rendering gave.
void IMG_DataGlyphRenderer_Free(IMG_DataGlyphRenderer* renderer, IMG_GlyphImage* image);

// Turns a bitmap image by a right angle and scales it by the matrix's axis
// lengths (nearest neighbour); out's bits come from the imager heap. 1 for a
// matrix that is skewed, degenerate or not a right-angle turn.
int32_t IMG_GlyphBitmap_Transform(IMG_MemoryContext* memory, const IMG_GlyphImage* in, IMG_GlyphImage* out,
                                  const double m[4]);
