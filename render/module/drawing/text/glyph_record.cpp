// Glyph records for RQ_DrawDataFont.
#include "module/drawing/text/glyph_record.h"

#include <bit>
#include <cstring>
#include <limits>

namespace {

// Copies bytes as they lie in memory and does not grow the vector, so the record must have its
// full length before any field is written.
void PutLE(std::vector<uint8_t>& out, size_t at, const void* value, size_t size) {
  std::memcpy(out.data() + at, value, size);
}

// Callers name the type, as it fixes the field's width in the record. Copying bytes also avoids
// any need for aligned offsets.
template <typename T>
void Put(std::vector<uint8_t>& out, size_t at, T value) {
  static_assert(std::endian::native == std::endian::little, "records are written in memory order");
  PutLE(out, at, &value, sizeof value);
}

// Path coordinates are in sixteenths of a pixel: 24 becomes 1.5.
constexpr float kFixToPixel = 1.0f / 16.0f;

}  // namespace

bool ConvertGlyphPath(std::span<const GlyphPathPiece> pieces, GlyphOutline* outline) {
  // The outline may be reused, so old contents go first. After a failure it can hold part of a
  // path and must not be used.
  outline->points.clear();
  outline->codes.clear();
  for (const GlyphPathPiece& piece : pieces) {
    std::span<const POINTFIX> points = piece.points;
    if (piece.flags & PD_BEGINSUBPATH) {
      // The figure's start is the record's first point.
      if (points.empty()) return false;
      outline->codes.push_back(kGlyphMoveTo);
      outline->points.push_back(static_cast<float>(points[0].x) * kFixToPixel);
      outline->points.push_back(static_cast<float>(points[0].y) * kFixToPixel);
      // The start point is taken off, so the rest of the piece is read as lines or curves in the
      // usual way.
      points = points.subspan(1);
    }
    if (piece.flags & PD_BEZIERS) {
      if (points.size() % 3 != 0) return false;
      // A start point followed by six Bezier points gives 7 points but only three codes: one move
      // and two curves.
      outline->codes.insert(outline->codes.end(), points.size() / 3, kGlyphBezier);
    } else {
      outline->codes.insert(outline->codes.end(), points.size(), kGlyphLineTo);
    }
    for (const POINTFIX& p : points) {
      outline->points.push_back(static_cast<float>(p.x) * kFixToPixel);
      outline->points.push_back(static_cast<float>(p.y) * kFixToPixel);
    }
    // Closing needs both flags on the piece, and adds a code but no point.
    if ((piece.flags & PD_ENDSUBPATH) && (piece.flags & PD_CLOSEFIGURE)) outline->codes.push_back(kGlyphClose);
  }
  // Added even when there are no pieces, so a glyph without ink still gives a valid outline of 0
  // points and 1 code, 20 bytes long as a record.
  outline->codes.push_back(kGlyphEnd);
  return true;
}

// The header takes 16 bytes, a point 8 and a code half a byte. For 3 points and 5 codes that is 16
// + 24 + 3 = 43, rounded up to 44.
uint32_t OutlineRecordLength(uint32_t points, uint32_t codes) { return (16 + 8 * points + (codes + 1) / 2 + 3) & ~3u; }

// The rows follow 21 bytes of fields: 10 rows of 3 bytes make 51, rounded up to 52.
uint32_t BitmapRecordLength(uint32_t height, uint32_t rowBytes) { return (21 + height * rowBytes + 3) & ~3u; }

std::vector<uint8_t> BuildOutlineRecord(const GlyphOutline& outline, uint8_t emboldening, bool italic,
                                        float sizeInPoints) {
  const size_t points = outline.points.size() / 2;
  const size_t codes = outline.codes.size();
  constexpr size_t kMaxCount = std::numeric_limits<uint16_t>::max();
  // Checked before the counts are narrowed to 16 bits, where a larger one would wrap and no longer
  // match the data.
  if (points > kMaxCount || codes > kMaxCount) return {};
  const uint32_t length = OutlineRecordLength(static_cast<uint32_t>(points), static_cast<uint32_t>(codes));
  std::vector<uint8_t> record(length, 0);
  record[0] = kGlyphOutline;
  record[1] = emboldening;
  record[3] = italic ? 1 : 0;
  Put<uint32_t>(record, 4, length);
  Put<float>(record, 8, sizeInPoints);
  Put<uint16_t>(record, 12, static_cast<uint16_t>(points));
  Put<uint16_t>(record, 14, static_cast<uint16_t>(codes));
  if (points != 0) PutLE(record, 16, outline.points.data(), points * 8);
  // Two codes a byte, the first in the high nibble.
  const size_t codeAt = 16 + points * 8;
  for (size_t i = 0; i < codes; ++i) {
    const auto nibble = static_cast<uint8_t>(outline.codes[i] & 0x0F);
    // The record starts zeroed, so each nibble can be ORed in. Codes 1, 2, 6 become 0x12 0x60; an
    // odd count leaves the last low nibble 0.
    record[codeAt + i / 2] |= (i % 2 == 0) ? static_cast<uint8_t>(nibble << 4) : nibble;
  }
  return record;
}

bool FitsBitmapRecord(const GLYPHBITS& bits) {
  const LONG width = bits.sizlBitmap.cx, height = bits.sizlBitmap.cy;
  // A width of 2040 pixels needs 255 row bytes and fits; 2041 needs 256 and does not.
  return width >= 0 && height >= 0 && (width + 7) / 8 <= std::numeric_limits<uint8_t>::max() &&
         height <= std::numeric_limits<uint16_t>::max();
}

std::vector<uint8_t> BuildBitmapRecord(const GLYPHBITS& bits) {
  if (!FitsBitmapRecord(bits)) return {};
  const auto width = static_cast<uint32_t>(bits.sizlBitmap.cx);
  const auto height = static_cast<uint32_t>(bits.sizlBitmap.cy);
  const uint32_t rowBytes = (width + 7) / 8;
  const uint32_t length = BitmapRecordLength(height, rowBytes);
  // Laid out as the graphics library reads a bitmap glyph: the kind and
  // three zero bytes (no emboldening, no flags), the length, the top-left's
  // offset from the glyph origin as floats, then the rows right after
  // their byte count.
  std::vector<uint8_t> record(length, kGlyphBitmapPadding);
  // Written as 32 bits so that the three bytes after the kind become 0; the vector was filled with
  // the padding value, which should remain only behind the rows.
  Put<uint32_t>(record, 0, kGlyphBitmap);
  Put<uint32_t>(record, 4, length);
  Put<float>(record, 8, static_cast<float>(bits.ptlOrigin.x));
  Put<float>(record, 12, static_cast<float>(bits.ptlOrigin.y));
  Put<uint16_t>(record, 16, static_cast<uint16_t>(height));
  Put<uint16_t>(record, 18, static_cast<uint16_t>(width));
  record[20] = static_cast<uint8_t>(rowBytes);
  // A glyph without ink has no rows to copy, and its record is just the fields and padding.
  if (height * rowBytes != 0) PutLE(record, 21, bits.aj, size_t{height} * rowBytes);
  return record;
}
