// Bitmap to run lists, and the path checks shared by the glyph parts.
#include <cstring>

#include "Imager/Font/glyphs/glyph_cache.h"

// The row counts and the pairs share one allocation that starts at rowCounts. Every failure
// returns 1 and leaves *runs as it was.
int32_t IMG_GlyphRuns_FromBitmap(IMG_MemoryContext* memory, const IMG_GlyphImage* bitmap, IMG_GlyphImage* runs) {
  if (!memory || !bitmap || !runs || (bitmap->rows && !bitmap->bits)) return 1;
  const uint32_t rowBytes = (uint32_t(bitmap->width) + 7) / 8;
  // The source's own stride: never read past a row's bytes.
  const uint32_t stride = bitmap->bytesPerRow ? bitmap->bytesPerRow : rowBytes;
  if (stride < rowBytes) return 1;
  const uint32_t padded = bitmap->rows + (bitmap->rows & 1u);
  // A pair takes 4 bytes, so this cap keeps the list smaller than the bitmap's own bits; at most
  // limit - 1 pairs are stored. An 8 by 8 bitmap has a limit of 2, so its second run already
  // fails.
  const uint32_t limit = rowBytes * bitmap->rows / 4;
  const uint32_t blockSize = padded * (rowBytes + 2);
  auto* block = static_cast<uint16_t*>(IMG_Memory_Alloc(memory, blockSize ? blockSize : 2));
  if (!block) return 1;
  uint16_t* counts = block;
  uint16_t* pairs = block + padded;
  uint32_t total = 0;
  for (uint32_t r = 0; r < bitmap->rows; ++r) {
    const uint8_t* row = bitmap->bits + size_t(r) * stride;
    uint16_t inRow = 0;
    int32_t first = -1;
    // x goes one column past the row, where ink is false, so a run that touches the right edge is
    // closed too. Ink in columns 1 and 2 closes at x = 3 as the pair 1, 2.
    for (uint32_t x = 0; x <= bitmap->width; ++x) {
      const bool ink = x < bitmap->width && (row[x >> 3] & (0x80 >> (x & 7)));
      if (ink && first < 0) first = int32_t(x);
      if (!ink && first >= 0) {
        if (total + 1 >= limit) {
          IMG_Memory_Free(memory, block);
          return 1;
        }
        pairs[2 * total] = uint16_t(first);
        pairs[2 * total + 1] = uint16_t(x - 1);
        ++total;
        ++inRow;
        first = -1;
      }
    }
    counts[r] = inRow;
  }
  if (padded != bitmap->rows) counts[padded - 1] = 0;
  *runs = IMG_GlyphImage{bitmap->yOffset, bitmap->xOffset, bitmap->rows, bitmap->width, 1, 0, uint16_t(padded),
                         uint16_t(total), counts, pairs, nullptr, 0};
  return 0;
}

bool IMG_GlyphPath_IsConsistent(const IMG_GlyphPath& path) {
  if (path.codeCount && !path.codes) return false;
  // Surplus points are accepted; a move, a line and a quadratic need 1 + 1 + 2 = 4.
  uint32_t needed = 0;
  for (int i = 0; i < path.codeCount; ++i) needed += uint32_t(IMG_GlyphPath_PointsOf(IMG_GlyphPath_Code(path, i)));
  return needed <= path.pointCount && (needed == 0 || path.points);
}
