/*
 * Turns trapezoids, hairlines, bitmaps, scaled masks and glyph runs into inclusive pixel spans,
 * handed one at a time to the caller's emitter. No state outlives a call. A nonzero answer from
 * the emitter ends the walk at once and reaches the caller as nonzero; 0 means the walk finished,
 * even if nothing was visible. Edges are stepped from the shape's first row even when that row
 * lies above the page, so clipping does not shift the visible part.
 */
#include "PageManager/pm_shape_rules.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "PageManager/pm_coverage.h"

namespace {

// Clamps in 64 bits before narrowing, so large offsets cannot wrap. Runs off the page stay off it:
// with width 100, columns 150..160 become 101..101 and -50..-10 become -2..-2.
int32_t Column(int64_t v, int32_t width) { return static_cast<int32_t>(std::clamp<int64_t>(v, -2, width + 1)); }

// A span between u and v in either order, floor rule.
int32_t Between(const PM_SpanEmitter& emit, int32_t row, double u, double v, int32_t width, int32_t height) {
  if (row < 0 || row >= height) return 0;
  return emit(row, PM_FloorCover(std::min(u, v), width), PM_FloorCover(std::max(u, v), width));
}

float Single(double v) { return static_cast<float>(v); }

}  // namespace

// The gap between one row's edge and the next row's opposite edge changes linearly, so testing the
// first and last rows covers those between. Left 0, right 2 and both steps 5 is steep: row 0 ends
// at 2, row 1 starts at 5.
bool PM_TrapezoidIsSteep(const PM_Trapezoid& t) {
  const double n = static_cast<double>(t.lastRow) - t.firstRow;
  if (n <= 0) return false;
  const double xl0 = t.left, xr0 = t.right;
  if (t.leftStep > 0 && t.rightStep > 0)
    return xr0 < xl0 + t.leftStep || (n + 1) * t.leftStep + xl0 > n * t.rightStep + xr0;
  if (t.leftStep < 0 && t.rightStep < 0)
    return xl0 > xr0 + t.rightStep || n * t.leftStep + xl0 > (n + 1) * t.rightStep + xr0;
  return false;
}

int32_t PM_TrapezoidSpans(const PM_Trapezoid& t, bool centred, int32_t width, int32_t height,
                          const PM_SpanEmitter& emit) {
  const int32_t y0 = t.firstRow;
  const int32_t y1 = t.lastRow;
  if (y1 < y0) return 0;
  if (centred) {
    double xl = t.left, xr = t.right;
    const int32_t last = std::min(y1, height - 1);
    for (int64_t row = y0; row <= last; ++row, xl += t.leftStep, xr += t.rightStep) {
      // Skipping happens inside the loop so that the edges still advance over rows above the page.
      if (row < 0) continue;
      const int32_t c0 = PM_CentreCover(xl, width);
      const int32_t c1 = PM_CentreCover(xr, width) - 1;
      // Edges that round to the same column cover nothing: 2.6 and 3.4 give c0 = 3 and c1 = 2.
      if (c1 >= c0 && emit(static_cast<int32_t>(row), c0, c1)) return 1;
    }
    return 0;
  }
  if (y0 == y1) return y0 >= 0 && y0 < height ? emit(y0, PM_FloorCover(t.left, width), PM_FloorCover(t.right, width)) : 0;
  const bool steep = PM_TrapezoidIsSteep(t);
  const bool rising = t.leftStep > 0;  // with steep: both steps of this sign
  // Edges of the previous, current and next row, summed a row at a time.
  double xl = t.left, xr = t.right;
  double pl = xl, pr = xr;
  // Only the loop is cut at the page bottom. The joins below test y1, so the last visible row
  // still reaches towards a hidden row under it.
  const int32_t last = std::min(y1, height - 1);
  auto mid = [](double a, double b) { return static_cast<double>(Single((a + b) / 2)); };
  for (int64_t row = y0; row <= last; ++row) {
    const double nl = xl + t.leftStep, nr = xr + t.rightStep;
    if (row >= 0) {
      double a = xl, b = xr;
      // Neighbouring rows both widen to the midpoint of their gap. With left 0, right 2 and steps
      // 5, row 0 extends to 3.5 and row 1 starts at 3.5, so they meet in column 3. The shape's
      // outer ends are not extended, and min and max only ever widen a row.
      if (steep && rising) {
        if (row != y0) a = std::min(xl, mid(pr, xl));
        if (row != y1) b = std::max(xr, mid(xr, nl));
      } else if (steep) {
        // Mirror case: the previous row's left edge lies to the right of this row's right edge.
        if (row != y0) b = std::max(xr, mid(pl, xr));
        if (row != y1) a = std::min(xl, mid(xl, nr));
      }
      if (emit(static_cast<int32_t>(row), PM_FloorCover(a, width), PM_FloorCover(b, width))) return 1;
    }
    pl = xl;
    pr = xr;
    xl = nl;
    xr = nr;
  }
  return 0;
}

// Each row gets the columns between the points where the line enters and leaves it. Needs y0 <=
// y1; x may run either way because Between sorts its ends.
int32_t PM_HairlineSpans(const PM_Line& line, int32_t width, int32_t height, const PM_SpanEmitter& emit) {
  const double x0 = line.x0, y0 = line.y0, x1 = line.x1, y1 = line.y1;
  const int32_t r0 = PM_TruncCover(y0, height);
  const int32_t r1 = PM_TruncCover(y1, height);
  if (r0 == r1) return Between(emit, r0, x0, x1, width, height);
  if (y1 - y0 <= 1) {
    // The line crosses a single row boundary, at xm. From (0, 2.5) to (3, 3.25) xm is 2, so row 2
    // gets 0..2 and row 3 gets 2..3.
    const double xm = x0 + (std::floor(y1) - y0) * (x1 - x0) / (y1 - y0);
    if (Between(emit, r0, x0, xm, width, height)) return 1;
    return Between(emit, r1, xm, x1, width, height);
  }
  const double s = (x1 - x0) / (y1 - y0);
  double b0 = std::floor(y0 + 1);
  const double b1 = std::floor(y1);
  // g is x at the first row boundary below the start, h is x at the last boundary at or above the
  // end.
  double g = x0 + (b0 - y0) * s;
  const double h = x1 + (b1 - y1) * s;
  if (Between(emit, r0, x0, g, width, height)) return 1;
  // Rows above the page only move the line; far ones in one step.
  if (b0 < -1) {
    g += (-1 - b0) * s;
    b0 = -1;
  }
  const double stop = std::min(b1, static_cast<double>(height));
  for (double i = b0; i < stop; i += 1) {
    const double next = g + s;
    if (Between(emit, static_cast<int32_t>(i), g, next, width, height)) return 1;
    g = next;
  }
  // Holds when y1 is a whole number or the line is vertical. The end column is then also put on
  // the row above the end.
  if (h == x1) {
    const int32_t c = PM_FloorCover(x1, width);
    const int32_t above = PM_TruncCover(y1 - 1, height);
    if (above >= 0 && above < height && emit(above, c, c)) return 1;
    if (r1 >= 0 && r1 < height && emit(r1, c, c)) return 1;
  }
  return Between(emit, r1, h, x1, width, height);
}

namespace {

// The last, partial word of a row: its bytes, the first in the top bits.
uint64_t TailBits(const uint8_t* p, uint32_t bytes) {
  // Reads exactly the given bytes, since an eight-byte load could run past the end of the bitmap.
  uint64_t word = 0;
  uint32_t j = 0;
  if (bytes >= 4) {
    uint32_t half;
    std::memcpy(&half, p, 4);
    word = uint64_t(__builtin_bswap32(half)) << 32;
    j = 4;
  }
  for (; j < bytes; ++j) word |= uint64_t(p[j]) << (56 - 8 * j);
  return word;
}

}  // namespace

// Here height comes before width, unlike in the other span functions.
int32_t PM_BitmapSpans(int32_t x, int32_t y, uint32_t rows, uint32_t columns, uint8_t polarity, const uint8_t* bits,
                       int32_t height, int32_t width, const PM_SpanEmitter& emit) {
  if (rows == 0 || columns == 0) return 0;
  // Rows are read 64 columns at a time with the painting bits set. A run
  // starts or ends where a column differs from the one left of it: those
  // columns are the set bits of word ^ (word >> 1, with the last column of
  // the word before on top), found by counting leading zeros. Glyph
  // bitmaps are mostly blank: a word all of the open run's kind is passed
  // over with a load and a compare.
  const uint64_t flip = polarity == 1 ? 0 : ~uint64_t(0);
  const uint64_t top = uint64_t(1) << 63;
  const size_t stride = (static_cast<size_t>(columns) + 7) / 8;
  const uint32_t full = columns / 64;  // words wholly inside the columns
  const uint32_t tailBytes = (columns % 64 + 7) / 8;
  // Keeps padding bits from painting, above all once flip has inverted them. For 70 columns the
  // tail is one byte and the mask keeps its top 6 bits. The test avoids a shift by 64, which is
  // undefined.
  const uint64_t tailMask = columns % 64 ? ~uint64_t(0) << (64 - columns % 64) : 0;
  // Only the rows on the page.
  const uint32_t first = static_cast<uint32_t>(std::clamp<int64_t>(-static_cast<int64_t>(y), 0, rows));
  // With y = -3, 10 rows and height 5, rows 3 up to but not including 8 are read. A bitmap wholly
  // off the page gives end = first.
  const uint32_t end = static_cast<uint32_t>(std::clamp<int64_t>(static_cast<int64_t>(height) - y, first, rows));
  for (uint32_t i = first; i < end; ++i) {
    if (columns % 8 == 0) {
      // Rows of whole bytes follow each other without a gap: blank rows are
      // one stretch of blank bytes, passed over eight at a time.
      const uint8_t* q = bits + stride * i;
      const uint8_t* limit = bits + stride * end;
      for (uint64_t word; q + 8 <= limit; q += 8) {
        std::memcpy(&word, q, 8);
        if (word != flip) break;
      }
      while (q < limit && static_cast<uint8_t>(*q ^ flip) == 0) ++q;
      if (q == limit) break;
      // Resumes at the row holding the first painting byte: with stride 4, byte 13 belongs to row
      // 3.
      i = static_cast<uint32_t>(static_cast<size_t>(q - bits) / stride);
    }
    const int64_t row = static_cast<int64_t>(y) + i;
    const uint8_t* p = bits + stride * i;
    if (columns % 8 != 0) {
      // A row without painting bits at all is passed over first.
      uint64_t any = tailBytes ? (TailBits(p + 8 * size_t(full), tailBytes) ^ flip) & tailMask : 0;
      for (uint32_t w = 0; w < full; ++w) {
        uint64_t word;
        std::memcpy(&word, p + 8 * size_t(w), 8);
        any |= word ^ flip;
      }
      if (any == 0) continue;
    }
    uint64_t fill = 0;  // all ones while a run is open
    int64_t start = 0;
    for (uint32_t w = 0; w <= full; ++w) {
      uint64_t word;
      if (w < full) {
        std::memcpy(&word, p + 8 * size_t(w), 8);
        word ^= flip;
        // No column changes in this word, so the run stays open or closed. All zeros and all ones
        // read the same in either byte order, so this can precede the swap.
        if (word == fill) continue;
        word = __builtin_bswap64(word);
      } else if (tailBytes) {
        word = (TailBits(p + 8 * size_t(w), tailBytes) ^ flip) & tailMask;
      } else {
        break;
      }
      // Bits 0111 0000 give edges at columns 1 and 4, hence the run 1..3. Putting fill on top
      // carries an open run across the word boundary.
      for (uint64_t edges = word ^ ((word >> 1) | (fill & top)); edges != 0;) {
        const int32_t k = std::countl_zero(edges);
        edges &= ~(top >> k);
        const int64_t c = 64 * int64_t(w) + k;
        if (!fill) {
          start = c;
        } else if (emit(static_cast<int32_t>(row), Column(x + start, width), Column(x + c - 1, width))) {
          return 1;
        }
        fill = ~fill;
      }
    }
    // Reached with an open run only when columns is a multiple of 64; otherwise the masked zeros
    // after the last column have already closed it.
    if (fill &&
        emit(static_cast<int32_t>(row), Column(x + start, width), Column(x + static_cast<int64_t>(columns) - 1, width)))
      return 1;
  }
  return 0;
}

int32_t PM_ScaledMaskSpans(const PM_ScaledMask& m, int32_t width, int32_t height, const PM_SpanEmitter& emit) {
  if (m.sourceRows <= 0 || m.sourceColumns <= 0) return 0;
  if (m.destinationColumns == static_cast<uint32_t>(m.sourceColumns) &&
      m.destinationRows == static_cast<uint32_t>(m.sourceRows))
    return PM_BitmapSpans(m.x, m.y, static_cast<uint32_t>(m.sourceRows), static_cast<uint32_t>(m.sourceColumns),
                          m.polarity, m.bits, height, width, emit);
  const uint8_t paint = m.polarity == 1 ? 1 : 0;
  const size_t stride = (static_cast<size_t>(m.sourceColumns) + 7) / 8;
  // Source step per destination pixel in 16.16 fixed point: 3 columns over 4 give 49152. As the
  // destination is not smaller than the source, a step is at most 65536 and one carry per pixel is
  // enough.
  const int64_t hs = static_cast<int64_t>(static_cast<double>(m.sourceColumns) / m.destinationColumns * 65536.0);
  const int64_t vs = static_cast<int64_t>(static_cast<double>(m.sourceRows) / m.destinationRows * 65536.0);
  for (uint32_t i = 0; i < m.destinationRows; ++i) {
    const int64_t row = static_cast<int64_t>(m.y) + i;
    if (row < 0) continue;
    if (row >= height) break;
    // Samples at the row's centre; the minimum catches rounding up to sourceRows.
    const int64_t source = std::min<int64_t>(
        static_cast<int64_t>(Single((i + 0.5) * static_cast<double>(vs) / 65536.0)), m.sourceRows - 1);
    const uint8_t* p = m.bits + stride * static_cast<size_t>(source);
    // Starting half a step in samples pixel centres: 3 columns over 4 show source columns 0, 1, 1,
    // 2.
    int64_t phase = hs / 2;
    int64_t column = 0;
    int64_t start = -1;
    for (uint32_t j = 0; j < m.destinationColumns; ++j) {
      const bool on = column < m.sourceColumns && ((p[column >> 3] >> (7 - (column & 7))) & 1) == paint;
      if (on && start < 0) start = j;
      if (!on && start >= 0) {
        if (emit(static_cast<int32_t>(row), Column(m.x + start, width), Column(m.x + static_cast<int64_t>(j) - 1, width)))
          return 1;
        start = -1;
      }
      phase += hs;
      if (phase >= 65536) {
        phase -= 65536;
        ++column;
      }
    }
    if (start >= 0 && emit(static_cast<int32_t>(row), Column(m.x + start, width),
                           Column(m.x + static_cast<int64_t>(m.destinationColumns) - 1, width)))
      return 1;
  }
  return 0;
}

int32_t PM_GlyphRunSpans(const PM_BitmapSet& set, int32_t width, const PM_SpanEmitter& emit) {
  const int64_t x = static_cast<int32_t>(set.x);
  // The signed count is reread as unsigned, so up to 65535 runs are possible.
  const uint32_t total = static_cast<uint16_t>(set.count);
  uint32_t taken = 0;
  for (uint32_t j = 0; j < set.runRows; ++j) {
    const int64_t row = static_cast<int64_t>(set.y) + j;
    // taken runs on across rows and also counts skipped runs, so that later rows find their own.
    for (uint32_t k = 0; k < set.runCounts[j] && taken < total; ++k, ++taken) {
      const int16_t* run = set.runs + 2 * taken;
      // No height is passed in, so the bottom page edge is left to the emitter.
      if (row < 0 || row > INT32_MAX) continue;
      if (run[1] < run[0]) continue;
      if (emit(static_cast<int32_t>(row), Column(x + run[0], width), Column(x + run[1], width))) return 1;
    }
  }
  return 0;
}

bool PM_GlyphRunsInBox(const PM_BitmapSet& set) {
  if (set.runRows > set.rows) return false;
  const uint32_t total = static_cast<uint16_t>(set.count);
  uint32_t taken = 0;
  for (uint32_t j = 0; j < set.runRows; ++j)
    for (uint32_t k = 0; k < set.runCounts[j] && taken < total; ++k, ++taken) {
      const int16_t* run = set.runs + 2 * taken;
      // Empty runs are ignored, as in drawing. With 8 columns, run 0..7 passes and 0..8 fails.
      if (run[1] >= run[0] && (run[0] < 0 || static_cast<uint32_t>(run[1]) >= set.columns)) return false;
    }
  return true;
}
