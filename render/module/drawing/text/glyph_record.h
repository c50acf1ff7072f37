#pragma once
// The data block of one glyph as the graphics library takes it with
// RQ_DrawDataFont: an outline (points in device pixels from the glyph
// origin, with type codes) or a 1-bit bitmap. Little-endian, no padding
// between fields, the length a multiple of 4.
#include <cstdint>
#include <span>
#include <vector>

#include "velwin/winddi.h"

inline constexpr uint8_t kGlyphOutline = 1;
inline constexpr uint32_t kGlyphBitmap = 2;

// Type codes of an outline.
inline constexpr uint8_t kGlyphMoveTo = 1;
inline constexpr uint8_t kGlyphLineTo = 2;
inline constexpr uint8_t kGlyphBezier = 4;  // one code for three points
inline constexpr uint8_t kGlyphClose = 5;
inline constexpr uint8_t kGlyphEnd = 6;

inline constexpr uint8_t kGlyphBitmapPadding = 0x11;

// One record of a glyph's path as the engine enumerates it.
struct GlyphPathPiece {
  FLONG flags = 0;
  std::span<const POINTFIX> points;
};

// An outline ready for its record: x, y pairs in device pixels and one type
// code per figure start, line point, Bezier triple and closed figure, the
// end code last.
struct GlyphOutline {
  std::vector<float> points;
  std::vector<uint8_t> codes;
};

// The path as points and codes; false for a Bezier record whose point count
// is not a multiple of 3.
bool ConvertGlyphPath(std::span<const GlyphPathPiece> pieces, GlyphOutline* outline);

// Record lengths: the fields rounded up to a multiple of 4.
uint32_t OutlineRecordLength(uint32_t points, uint32_t codes);
uint32_t BitmapRecordLength(uint32_t height, uint32_t rowBytes);

// The outline record; empty when the outline has more points or codes than
// its 16-bit counts hold.
std::vector<uint8_t> BuildOutlineRecord(const GlyphOutline& outline, uint8_t emboldening, bool italic,
                                        float sizeInPoints);

// Whether a glyph bitmap fits the bitmap record: its row bytes are one byte
// and its height and width 16 bits. Wider glyphs go out as outlines.
bool FitsBitmapRecord(const GLYPHBITS& bits);
// The bitmap record of byte-aligned rows; empty when FitsBitmapRecord fails.
std::vector<uint8_t> BuildBitmapRecord(const GLYPHBITS& bits);
