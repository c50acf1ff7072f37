// Span painters with raster operations (32-bit lines): the object's pixels
// are built in scratch lines, combined with a copy of the line by the
// object's code, tagged by what the operation changed and written back.
#include <algorithm>
#include <cstring>

#include "Renderer/src/rnd_raster_support.h"
#include "Renderer/src/rnd_state.h"

namespace {

// Both pointers are line starts and x1 is inclusive: 4..7 copies 16 bytes at the same offset in
// each line.
void Copy(uint32_t* to, const uint32_t* from, int32_t x0, int32_t x1) {
  std::memcpy(to + x0, from + x0, size_t(x1 - x0 + 1) * 4);
}

// Masks the result, sets the tags (unless tag is -1) and writes it back.
void Finish(RND_DLRenderer* r, int32_t x0, int32_t x1, int32_t tag, uint32_t* line, const uint32_t* pattern,
            uint32_t code) {
  uint32_t* result = r->resultScratch;
  if (tag == -1) {
    for (int32_t x = x0; x <= x1; ++x) result[x] &= r->componentMask;
  } else {
    // Must come before the copy below: marking compares the result with the old pixels in line,
    // and afterwards nothing would differ.
    RND_TagLine_MarkRop32(r, x0, x1, tag, line, result, r->sourceScratch, pattern, code);
  }
  Copy(line, result, x0, x1);
}

// A missing cache entry counts like a band that is not ready; missingRows then carries the
// failure, as the caller returns 0 either way.
bool RowsReady(RND_DLRenderer* r, const PM_DLRaster* image) {
  const auto* e = static_cast<const RND_RasterEntry*>(image->image.cacheEntry);
  if (e && e->bandReady) return true;
  r->missingRows = 1;
  return false;
}

}  // namespace

// Tags the stretches of pixels that pass one test, by default that the result differs from the
// line. Without tagRule and pattern, code 6 (exclusive-or) toggles the tags of changed pixels, and
// code 8 (and) sets tag 0 where the result equals the source. With a pattern the code is a ternary
// one, in which 6 and 8 are other operations.
int32_t RND_TagLine_MarkRop32(RND_DLRenderer* r, int32_t x0, int32_t x1, int32_t tag, const uint32_t* line,
                              uint32_t* result, const uint32_t* source, const uint32_t* pattern, uint32_t code) {
  for (int32_t x = x0; x <= x1; ++x) result[x] &= r->componentMask;
  const uint8_t c = static_cast<uint8_t>(code);
  enum { kChanged, kXorChanged, kEqualsSource } rule = kChanged;
  if (!r->tagRule && !pattern && c == 6) rule = kXorChanged;
  if (!r->tagRule && !pattern && c == 8) rule = kEqualsSource;
  auto hit = [&](int32_t x) { return rule == kEqualsSource ? result[x] == source[x] : result[x] != line[x]; };
  for (int32_t x = x0; x <= x1;) {
    if (!hit(x)) {
      ++x;
      continue;
    }
    // Neighbouring hits are gathered into one call: changes at 2, 3, 4 and 8 give the stretches
    // 2..4 and 8..8.
    int32_t end = x;
    while (end + 1 <= x1 && hit(end + 1)) ++end;
    if (rule == kXorChanged) {
      RND_TagLine_Xor(r, x, end, tag);
    } else {
      RND_TagLine_Fill(r, x, end, rule == kEqualsSource ? 0 : tag);
    }
    x = end + 1;
  }
  return 0;
}

int32_t RND_PaintRopSolid32(RND_DLRenderer* r, uint64_t paint, int32_t, int32_t x0, int32_t x1, void* line,
                            int32_t tag) {
  const uint32_t word = static_cast<uint32_t>(paint);
  // The top byte of the word is the operation and the rest the colour: 0x06123456 is code 6 with
  // colour 0x00123456.
  const uint8_t code = static_cast<uint8_t>(word >> 24);
  const uint32_t colour = word & 0x00FFFFFF;
  auto* px = static_cast<uint32_t*>(line);
  // Code 12 copies the source, so no scratch line is needed; here the whole span is tagged, even
  // pixels that keep their value.
  if (code == 12) {
    for (int32_t x = x0; x <= x1; ++x) px[x] = colour;
    if (tag != -1) RND_TagLine_Fill(r, x0, x1, tag);
    return 0;
  }
  Copy(r->resultScratch, px, x0, x1);
  // The colour is spread over a whole line because the marking in Finish may compare the result
  // with sourceScratch pixel by pixel.
  std::fill(r->sourceScratch + x0, r->sourceScratch + x1 + 1, colour);
  RND_Rop2_Span32(r, uint32_t(x1 - x0 + 1), r->resultScratch + x0, r->sourceScratch + x0, code);
  Finish(r, x0, x1, tag, px, nullptr, code);
  return 0;
}

int32_t RND_PaintPatternRop2_32(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                                int32_t tag, uint8_t code) {
  const PM_DLPatternRaster& pt = RND_Raster(paint)->pattern;
  auto* px = static_cast<uint32_t*>(line);
  // An empty pattern paints nothing and would make the remainders below divide by zero; the span
  // is tagged all the same.
  if (pt.width != 0 && pt.height != 0) {
    uint32_t fg;
    std::memcpy(&fg, pt.firstColour, 4);
    const int32_t w = pt.width;
    // The remainder of a negative number is negative in C++, hence the second step: x0 3, origin 5
    // and width 4 give -2, then 2.
    int32_t i = ((x0 - pt.originX) % w + w) % w;
    const int32_t j = ((y - pt.originY) % pt.height + pt.height) % pt.height;
    const uint8_t* row = pt.data + size_t(j) * w;
    for (int32_t x = x0; x <= x1;) {
      if (row[i] != 0xFF) {
        ++x;
        if (++i == w) i = 0;
        continue;
      }
      const int32_t start = x;
      // A stretch of set cells may run on across the edge of the tile, because i wraps while x
      // continues.
      while (x <= x1 && row[i] == 0xFF) {
        ++x;
        if (++i == w) i = 0;
      }
      RND_Rop2_Solid32(r, uint32_t(x - start), px + start, fg, code);
    }
  }
  if (tag != -1) RND_TagLine_Fill(r, x0, x1, tag);
  return 0;
}

int32_t RND_PaintRopPattern32(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                              int32_t tag) {
  const PM_DLRaster* raster = RND_Raster(paint);
  const uint8_t code = raster->rop;
  if (code == 12) return RND_PaintPattern32(r, paint, y, x0, x1, line, tag);
  auto* px = static_cast<uint32_t*>(line);
  Copy(r->resultScratch, px, x0, x1);
  // For kind 0 the operation touches the set cells alone, so it runs cell by cell on the copy;
  // other kinds operate on the whole span.
  if (raster->kind == 0) {
    RND_PaintPatternRop2_32(r, paint, y, x0, x1, r->resultScratch, -1, code);
    // The source of a mask pattern is its colour on the set cells; the clear
    // cells were not operated on and must never compare equal.
    std::fill(r->sourceScratch + x0, r->sourceScratch + x1 + 1, 0u);
    RND_PaintPattern32(r, paint, y, x0, x1, r->sourceScratch, -1);
    const int32_t w = raster->pattern.width, h = raster->pattern.height;
    if (w != 0 && h != 0) {
      const uint8_t* row = raster->pattern.data + size_t(((y - raster->pattern.originY) % h + h) % h) * w;
      int32_t i = ((x0 - raster->pattern.originX) % w + w) % w;
      for (int32_t x = x0; x <= x1; ++x) {
        // The result here is the masked old pixel, and its complement differs in every bit:
        // 0x00123456 gives 0xFFEDCBA9. Left at 0, a black pixel would pass the equals-source test.
        if (row[i] != 0xFF) r->sourceScratch[x] = ~(px[x] & r->componentMask);
        if (++i == w) i = 0;
      }
    }
  } else {
    // Pixels the pattern painter leaves alone enter the operation as 0.
    std::fill(r->sourceScratch + x0, r->sourceScratch + x1 + 1, 0u);
    RND_PaintPattern32(r, paint, y, x0, x1, r->sourceScratch, -1);
    RND_Rop2_Span32(r, uint32_t(x1 - x0 + 1), r->resultScratch + x0, r->sourceScratch + x0, code);
  }
  Finish(r, x0, x1, tag, px, nullptr, code);
  return 0;
}

int32_t RND_PaintRopImage32(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                            int32_t tag) {
  const PM_DLRaster* raster = RND_Raster(paint);
  const uint8_t code = raster->rop;
  const PM_DLRaster* pattern = raster->image.pattern;
  if (!pattern && code == 12) return RND_PaintImage32(r, paint, y, x0, x1, line, tag);
  // Leaves line and tags as they were if the rows are missing.
  if (!RowsReady(r, raster)) return 0;
  auto* px = static_cast<uint32_t*>(line);
  const uint32_t n = uint32_t(x1 - x0 + 1);
  Copy(r->resultScratch, px, x0, x1);
  RND_PaintImage32(r, paint, y, x0, x1, r->sourceScratch, -1);
  if (pattern) {
    // Pixels the pattern painter does not write count as all ones in the ternary operation.
    std::fill(r->patternScratch + x0, r->patternScratch + x1 + 1, 0xFFFFFFFFu);
    RND_PaintPattern32(r, reinterpret_cast<uintptr_t>(pattern), y, x0, x1, r->patternScratch, -1);
    RND_Rop3_Span32(r, n, r->resultScratch + x0, r->sourceScratch + x0, r->patternScratch + x0, code);
    Finish(r, x0, x1, tag, px, r->patternScratch, code);
  } else {
    RND_Rop2_Span32(r, n, r->resultScratch + x0, r->sourceScratch + x0, code);
    // The null pattern tells the marking that this is a two-operand code.
    Finish(r, x0, x1, tag, px, nullptr, code);
  }
  return 0;
}
