/*
 * Resamples an image into device order, for eight orientations and sources of 1, 4, 8 or 24 bits
 * per pixel. Setup turns the matrix into source steps per output column and row, plus averaging
 * windows when smoothing is on. PrepareWalk expands the steps into offset tables, Drive visits the
 * output row by row, and the lambdas in Nearest and Smoothed supply the pixel values. Rows go to
 * one large buffer or through a row buffer to a file. RunFromFile uses the same tables but has its
 * own loop, which reads source pixels from a file.
 */
#include "image_transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Imager/src/memory/img_memory.h"
#include "image_terms.h"

namespace {

// The direction in which a window grows along one source axis; 0 keeps it still there, as on the
// axis that a column or row step does not touch.
int16_t Sign(float v) { return IMG_TinyTerm(v) ? 0 : v < 0 ? -1 : 1; }
// For these codes an output column step moves along source y and a row step along source x.
bool Transposed(uint32_t code) { return code == 9 || code == 27 || code == 109 || code == 127; }
bool StartsAtRowEnd(uint32_t code) { return code == 18 || code == 27 || code == 118 || code == 127; }
// Together with StartsAtRowEnd this picks the corner where the walk begins: 18 and 127 start at
// the last pixel of the last row, 0 and 109 at the first pixel of the first.
bool StartsAtLastRow(uint32_t code) { return code == 18 || code == 100 || code == 9 || code == 127; }
bool KnownOrientation(uint32_t code) {
  switch (code) {
    case 0: case 9: case 18: case 27: case 100: case 109: case 118: case 127: return true;
    default: return false;
  }
}

// Bits per pixel of the source; 24 for three channels.
int32_t SourceBits(const IMG_ImageTransform* r) { return r->colourKind == 0 ? 24 : r->depth; }

// Bytes a source row needs for its width.
uint64_t RowNeed(const IMG_ImageTransform* r) {
  // Three channels need 3 x width bytes whether interleaved or planar, because a planar row keeps
  // its channel runs side by side. Packed widths round up to whole bytes: 10 pixels take 2 bytes
  // at 1 bit and 5 at 4 bits.
  const uint64_t w = r->width;
  switch (SourceBits(r)) {
    case 24: return 3 * w;
    case 1: return (w + 7) / 8;
    case 4: return (w + 1) / 2;
    default: return w;
  }
}

// Start pixel in source coordinates.
void StartPixel(const IMG_ImageTransform* r, int64_t* x, int64_t* y) {
  *x = StartsAtRowEnd(r->orientation) ? int64_t(r->width) - 1 : 0;
  *y = StartsAtLastRow(r->orientation) ? int64_t(r->height) - 1 : 0;
}

bool Integral(float step) { return std::fabs(double(step) - std::trunc(double(step))) < IMG_EPSILON; }

// Offsets of n steps, each product truncated toward zero (or whole steps
// counted when the step is integral: the same numbers without rounding).
std::vector<int64_t> Offsets(float step, uint32_t n) {
  std::vector<int64_t> o(n);
  const bool whole = Integral(step);
  const int64_t unit = int64_t(std::trunc(double(step)));
  // A step of 2.5 gives 0, 2, 5, 7 and one of 0.5 gives 0, 0, 1, 1. Truncating instead of rounding
  // down keeps mirrored walks symmetrical: -0.5 gives 0, 0, -1, -1, so source pixels are still
  // used twice.
  for (uint32_t i = 0; i < n; ++i) o[i] = whole ? int64_t(i) * unit : int64_t(std::trunc(double(i) * double(step)));
  return o;
}

// Reads pixels by source coordinates without a bounds check; the coordinates must have passed
// InsideRow or the clipping in Window.
struct Source {
  const IMG_ImageTransform* r;
  const uint8_t* base;
  const uint8_t* Row(int64_t y) const { return base + uint64_t(y) * r->stride; }
  // The leftmost pixel is the high bit: x = 10 is bit 5 of byte 1.
  uint32_t Bit(int64_t x, int64_t y) const { return (Row(y)[x >> 3] >> (7 - (x & 7))) & 1; }
  uint32_t Nibble(int64_t x, int64_t y) const {
    const uint8_t b = Row(y)[x >> 1];
    return (x & 1) ? b & 15 : b >> 4;
  }
  uint32_t Byte(int64_t x, int64_t y) const { return Row(y)[x]; }
  uint32_t Channel(int64_t x, int64_t y, int c) const {
    // At width 100, channel 2 of planar pixel x = 5 is byte 205 of the row.
    return r->interleaved ? Row(y)[3 * x + c] : Row(y)[x + int64_t(c) * r->width];
  }
};

// What one output pixel is: a bit, one byte or three bytes.
enum class Out { kBit, kByte, kColour };

struct Value {
  uint8_t v[3];
};

// State of one run. The start pixel is x0, y0; cdx and cdy are offsets by output column, rdx and
// rdy by output row, and a source position is the sum of start, column and row offset.
struct Walk {
  IMG_ImageTransform* r;
  IMG_ImageStep step;
  int64_t x0, y0;
  std::vector<int64_t> cdx, cdy, rdx, rdy;
  int64_t colMinX, colMaxX, colMinY, colMaxY;
};

// One test covers the whole row, since the min and max fields bound its column offsets. It also
// catches a matrix whose signs disagree with the orientation code: starting at the last source
// column with a positive step would run past the row's end.
bool InsideRow(const Walk& w, uint32_t j) {
  const int64_t x = w.x0 + w.rdx[j], y = w.y0 + w.rdy[j];
  return x + w.colMinX >= 0 && x + w.colMaxX < w.r->width && y + w.colMinY >= 0 && y + w.colMaxY < w.r->height;
}

// Drives the output rows; pixel(i, j, x, y, windowW, windowH) gives each
// output pixel's value.
template <typename Pixel>
int32_t Drive(Walk& w, Out kind, Pixel pixel) {
  IMG_ImageTransform* r = w.r;
  // A fourBytes pixel takes four bytes of room but only three are written; the fourth keeps what
  // the buffer held.
  const uint32_t bytes = kind == Out::kColour ? (r->fourBytes ? 4 : 3) : 1;
  const uint64_t rowNeed = kind == Out::kBit ? (uint64_t(r->outWidth) + 7) / 8 : uint64_t(r->outWidth) * bytes;
  if (rowNeed > r->outRowBytes) return -1;
  const bool smoothing = r->smoothing != 0;
  uint8_t* out = r->outBuffer ? r->outBuffer : r->rowBuffer;
  uint8_t* previousRow = nullptr;
  for (uint32_t j = 0; j < r->outHeight; ++j) {
    const bool lastRow = j + 1 == r->outHeight;
    uint16_t wh = smoothing ? (lastRow ? w.step.lastRowWindow : w.step.windowH) : 1;
    // Ten source rows at step 0.5 are used up after 20 output rows, so a 21st repeats the 20th.
    // This comes before InsideRow, which would reject that row. With a row buffer nothing is
    // copied, because the buffer still holds the last row and is simply written again.
    if (smoothing && wh == 0 && j > 0) {
      // The source has no lines left for this row: the previous one again.
      if (r->outBuffer) std::memcpy(out, previousRow, r->outRowBytes);
    } else {
      // The first row has nothing to repeat, so it falls back to the regular window, or to 1.
      if (wh == 0) wh = std::max<uint16_t>(w.step.windowH, 1);
      if (!InsideRow(w, j)) return -1;
      Value previous{};
      for (uint32_t i = 0; i < r->outWidth; ++i) {
        const bool lastCol = i + 1 == r->outWidth;
        uint16_t ww = smoothing ? (lastCol ? w.step.lastColWindow : w.step.windowW) : 1;
        Value v = previous;
        if (!(smoothing && ww == 0 && i > 0)) {
          if (ww == 0) ww = std::max<uint16_t>(w.step.windowW, 1);
          const int64_t x = w.x0 + w.cdx[i] + w.rdx[j], y = w.y0 + w.cdy[i] + w.rdy[j];
          if (!pixel(x, y, ww, wh, v)) return -1;
        }
        previous = v;
        if (kind == Out::kBit) {
          const uint8_t mask = uint8_t(0x80 >> (i & 7));
          // Bits are changed one at a time, so those past outWidth in the last byte stay as they
          // were.
          out[i >> 3] = v.v[0] ? uint8_t(out[i >> 3] | mask) : uint8_t(out[i >> 3] & ~mask);
        } else {
          uint8_t* p = out + size_t(i) * bytes;
          p[0] = v.v[0];
          if (kind == Out::kColour) {
            p[1] = v.v[1];
            p[2] = v.v[2];
          }
        }
      }
    }
    if (r->outBuffer) {
      previousRow = out;
      out += r->outRowBytes;
    } else if (IMG_File_Write(r->services ? r->services->memory : nullptr, r->rowBuffer, 1, r->outRowBytes,
                              r->outFile) != r->outRowBytes) {
      return -1;
    }
  }
  return 0;
}

// Sums a window, its pixels clipped to the source; add(x, y) per pixel.
template <typename Add>
uint64_t Window(const Walk& w, int64_t x, int64_t y, uint16_t ww, uint16_t wh, Add add) {
  // The window grows from (x, y) in the direction of the walk, so a mirrored walk gathers leftward
  // or upward. Its first pixel has passed InsideRow and both sizes are at least 1, so the count is
  // never 0 and the averaging lambdas can divide by it.
  uint64_t count = 0;
  for (int64_t b = 0; b < wh; ++b)
    for (int64_t a = 0; a < ww; ++a) {
      const int64_t px = x + a * w.step.colSignX + b * w.step.rowSignX;
      const int64_t py = y + a * w.step.colSignY + b * w.step.rowSignY;
      if (px < 0 || py < 0 || px >= w.r->width || py >= w.r->height) continue;
      add(px, py);
      ++count;
    }
  return count;
}

// Takes one source pixel for each output pixel; the window sizes that Drive passes are ignored.
int32_t Nearest(Walk& w, const Source& s) {
  IMG_ImageTransform* r = w.r;
  if (r->colourKind == 0)
    return Drive(w, Out::kColour, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
      for (int c = 0; c < 3; ++c) v.v[c] = uint8_t(s.Channel(x, y, c));
      return true;
    });
  switch (r->depth) {
    case 1: {
      const bool one = r->polarity == 1;
      if (r->outputDepth == 8)
        return Drive(w, Out::kByte, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
          // Polarity 1 turns set bits into 0 and clear bits into 255; other values swap the two.
          // The 1-bit output below keeps the same sense, with 1 where this one gives 0.
          v.v[0] = (s.Bit(x, y) != 0) == one ? 0 : 255;
          return true;
        });
      if (r->outputDepth == 1)
        return Drive(w, Out::kBit, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
          v.v[0] = uint8_t(one ? s.Bit(x, y) : !s.Bit(x, y));
          return true;
        });
      return -1;
    }
    case 4:
      return Drive(w, Out::kByte, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
        // The nibble goes out unscaled, as 0 to 15 in a whole byte, with no palette applied.
        v.v[0] = uint8_t(s.Nibble(x, y));
        return true;
      });
    case 8:
      if (r->keepIndex)
        return Drive(w, Out::kByte, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
          v.v[0] = uint8_t(s.Byte(x, y));
          return true;
        });
      return Drive(w, Out::kColour, [&](int64_t x, int64_t y, uint16_t, uint16_t, Value& v) {
        // The byte is inverted and repeated: 40 becomes 215 in all three channels.
        v.v[0] = v.v[1] = v.v[2] = uint8_t(255 - s.Byte(x, y));
        return true;
      });
    default:
      return -1;
  }
}

// Average of palette colours over a window, entries chosen by index(x, y).
template <typename Index>
int32_t PaletteAverage(Walk& w, const uint8_t* palette, Index index) {
  // Entries are three bytes each, so index 2 starts at byte 6. Colours are averaged and not
  // indices, because the mean of two indices could name an unrelated colour.
  return Drive(w, Out::kColour, [&, palette](int64_t x, int64_t y, uint16_t ww, uint16_t wh, Value& v) {
    uint64_t sum[3] = {};
    const uint64_t n = Window(w, x, y, ww, wh, [&](int64_t px, int64_t py) {
      const uint8_t* e = palette + 3 * size_t(index(px, py));
      sum[0] += e[0];
      sum[1] += e[1];
      sum[2] += e[2];
    });
    // The division truncates: 10 and 13 average to 11.
    for (int c = 0; c < 3; ++c) v.v[c] = uint8_t(sum[c] / n);
    return true;
  });
}

int32_t Smoothed(Walk& w, const Source& s) {
  IMG_ImageTransform* r = w.r;
  const uint8_t* palette = r->palette;
  if (r->colourKind == 0)
    return Drive(w, Out::kColour, [&](int64_t x, int64_t y, uint16_t ww, uint16_t wh, Value& v) {
      uint64_t sum[3] = {};
      const uint64_t n = Window(w, x, y, ww, wh, [&](int64_t px, int64_t py) {
        for (int c = 0; c < 3; ++c) sum[c] += s.Channel(px, py, c);
      });
      for (int c = 0; c < 3; ++c) v.v[c] = uint8_t(sum[c] / n);
      return true;
    });
  if (r->depth == 1) {
    if (r->smoothing == 1) {
      // Any mark in the window survives; which bit value is the mark
      // follows the palette when there is one.
      const bool markIsClear =
          palette && uint32_t(palette[3]) + palette[4] + palette[5] > uint32_t(palette[0]) + palette[1] + palette[2];
      return Drive(w, Out::kBit, [&](int64_t x, int64_t y, uint16_t ww, uint16_t wh, Value& v) {
        bool mark = false;
        // With entry 0 black and entry 1 white, 765 exceeds 0, so clear bits are the marks and a
        // single one in the window sets the output bit. Without a palette, set bits are the marks.
        Window(w, x, y, ww, wh, [&](int64_t px, int64_t py) { mark |= (s.Bit(px, py) == 0) == markIsClear; });
        v.v[0] = mark;
        return true;
      });
    }
    if (!palette) return -1;
    if (r->paletteColour == 1) return PaletteAverage(w, palette, [&](int64_t x, int64_t y) { return s.Bit(x, y); });
    const bool blackWhite = palette[0] == 0 && palette[3] == 255;
    // This writes to the caller's transform, so the changed polarity outlives the run.
    if (r->orientation == 0 && blackWhite) r->polarity = 0;
    const bool one = r->polarity == 1;
    uint32_t clear, set;
    if (r->orientation == 0 && (blackWhite || (palette[0] == 255 && palette[3] == 0))) {
      clear = one ? 0 : 255;
      set = one ? 255 : 0;
    } else {
      clear = 255u - (one ? palette[0] : palette[3]);
      set = 255u - (one ? palette[3] : palette[0]);
    }
    return Drive(w, Out::kByte, [&](int64_t x, int64_t y, uint16_t ww, uint16_t wh, Value& v) {
      uint64_t bits = 0;
      const uint64_t n = Window(w, x, y, ww, wh, [&](int64_t px, int64_t py) { bits += s.Bit(px, py); });
      // The two levels are weighted by their bit counts: one set bit in four, with clear = 255 and
      // set = 0, gives 765 / 4 = 191.
      v.v[0] = uint8_t((bits * set + (n - bits) * clear) / n);
      return true;
    });
  }
  if (r->depth == 4) {
    if (!palette) return -1;
    return PaletteAverage(w, palette, [&](int64_t x, int64_t y) { return s.Nibble(x, y); });
  }
  if (r->depth != 8) return -1;
  if (!r->keepIndex) {
    if (!palette) return -1;
    return PaletteAverage(w, palette, [&](int64_t x, int64_t y) { return s.Byte(x, y); });
  }
  if (r->colourKind == 3 && !palette) return -1;
  if (r->colourKind != 1 && r->colourKind != 3) return -1;
  const bool levels = r->colourKind == 3;
  return Drive(w, Out::kByte, [&](int64_t x, int64_t y, uint16_t ww, uint16_t wh, Value& v) {
    uint64_t sum = 0;
    const uint64_t n = Window(w, x, y, ww, wh, [&](int64_t px, int64_t py) {
      const uint32_t b = s.Byte(px, py);
      // Here the palette is a table of single bytes, one level per index, unlike the three-byte
      // entries of PaletteAverage. Colour kind 1 averages the source bytes as they are.
      sum += levels ? palette[b] : b;
    });
    v.v[0] = uint8_t(sum / n);
    return true;
  });
}

bool PrepareWalk(IMG_ImageTransform* r, Walk& w) {
  // Setup has to come first: it checks the orientation and row size and supplies the steps that
  // the tables are built from.
  if (IMG_ImageTransform_Setup(r, &w.step) != 0) return false;
  w.r = r;
  StartPixel(r, &w.x0, &w.y0);
  w.cdx = Offsets(w.step.colStepX, r->outWidth);
  w.cdy = Offsets(w.step.colStepY, r->outWidth);
  w.rdx = Offsets(w.step.rowStepX, r->outHeight);
  w.rdy = Offsets(w.step.rowStepY, r->outHeight);
  auto range = [](const std::vector<int64_t>& v, int64_t* lo, int64_t* hi) {
    *lo = v.empty() ? 0 : *std::min_element(v.begin(), v.end());
    *hi = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
  };
  // Scanning for the extremes handles negative steps without a special case.
  range(w.cdx, &w.colMinX, &w.colMaxX);
  range(w.cdy, &w.colMinY, &w.colMaxY);
  return true;
}

}  // namespace

int32_t IMG_ImageTransform_Setup(IMG_ImageTransform* r, IMG_ImageStep* step) {
  if (!r || !step || !r->matrix || !KnownOrientation(r->orientation)) return -1;
  const int32_t bits = SourceBits(r);
  if (bits != 24 && bits != 1 && bits != 4 && bits != 8) return -1;
  // Rows must hold their pixels: the walk reads up to the width's last one.
  if (r->width > 0 && RowNeed(r) > r->stride) return -1;
  *step = IMG_ImageStep{};
  const uint32_t code = r->orientation;
  int64_t x, y;
  StartPixel(r, &x, &y);
  uint64_t start = r->data + uint64_t(y) * r->stride;
  // Counted from the low end of the byte: 7 is the leftmost 1-bit pixel and 1 the high nibble.
  step->startBit = bits == 1 ? 7 : bits == 4 ? 1 : 0;
  if (StartsAtRowEnd(code)) {
    if (bits == 1 || bits == 4) {
      const int64_t perByte = 8 / bits;
      // Padding is counted in pixels. At 1 bit, width 10 and stride 4 leave 32 - 10 = 22, so the
      // last pixel lies 22 / 8 = 2 bytes before the row's final byte, in byte 1, at bit 22 % 8 =
      // 6.
      const int64_t padding = perByte * r->stride - r->width;
      if (padding < 0 || padding > 127) return -1;
      step->startBit = int8_t(padding % perByte);
      start += r->stride - 1 - uint64_t(padding / perByte);
    } else {
      start += bits == 24 && r->interleaved ? 3 * uint64_t(x) : uint64_t(x);
    }
  }
  step->start = start;
  const IMG_Matrix* m = r->matrix;
  // The matrix maps source to device, so reciprocals of its terms are source steps per device
  // pixel: a = 4 gives 0.25.
  if (Transposed(code)) {
    step->rowStepX = IMG_InverseTerm(m->b);
    step->colStepY = IMG_InverseTerm(m->c);
    step->transposed = 1;
  } else {
    step->colStepX = IMG_InverseTerm(m->a);
    step->rowStepY = IMG_InverseTerm(m->d);
  }
  if (r->smoothing != 0) {
    step->colSignX = Sign(step->colStepX);
    step->colSignY = Sign(step->colStepY);
    step->rowSignX = Sign(step->rowStepX);
    step->rowSignY = Sign(step->rowStepY);
    // The offset of the last output pixel; whatever the source still holds from there on becomes
    // the last window. Width 100 with 40 columns at step 2.5 reaches 97 and leaves 3.
    const double lastX = double(r->outHeight - 1) * step->rowStepX + double(r->outWidth - 1) * step->colStepX;
    const double lastY = double(r->outHeight - 1) * step->rowStepY + double(r->outWidth - 1) * step->colStepY;
    const int64_t colWindow = int64_t(r->width) - std::abs(int64_t(std::trunc(lastX)));
    const int64_t rowWindow = int64_t(r->height) - std::abs(int64_t(std::trunc(lastY)));
    const auto clamp16 = [](int64_t v) { return uint16_t(std::clamp<int64_t>(v, 0, 0xFFFF)); };
    // When transposed, columns advance along source y, so the last column takes what is left of
    // the height.
    step->lastColWindow = clamp16(step->transposed ? rowWindow : colWindow);
    step->lastRowWindow = clamp16(step->transposed ? colWindow : rowWindow);
    // Rounding up covers fractional steps: 2.5 gives a window of 3, so neighbouring windows may
    // share a pixel, and 0.5 gives 1.
    int64_t ww = int64_t(std::ceil(std::max(std::fabs(step->colStepX), std::fabs(step->colStepY))));
    int64_t wh = int64_t(std::ceil(std::max(std::fabs(step->rowStepX), std::fabs(step->rowStepY))));
    // A maxWindow of 0 means no cap. The cap applies to the regular windows; the last column and
    // row were sized above without it.
    if (r->maxWindow != 0) {
      ww = std::min<int64_t>(ww, r->maxWindow);
      wh = std::min<int64_t>(wh, r->maxWindow);
    }
    ww = std::min<int64_t>(ww, step->transposed ? r->height : r->width);
    wh = std::min<int64_t>(wh, step->transposed ? r->width : r->height);
    step->windowW = clamp16(ww);
    step->windowH = clamp16(wh);
  }
  return 0;
}

int32_t IMG_ImageTransform_Run(IMG_ImageTransform* r) {
  if (!r) return -1;
  // Having nothing to do counts as success, and the output settings are not checked in that case.
  if (r->data == 0 || (r->width == 0 && r->height == 0) || (r->outWidth == 0 && r->outHeight == 0)) return 0;
  // An outBuffer receives the rows even if outFile is set as well. Without it, both the file and a
  // row buffer of outRowBytes are needed.
  if (r->outBuffer ? (r->outFile && !r->rowBuffer) : (!r->outFile || !r->rowBuffer)) return -1;
  Walk w;
  if (!PrepareWalk(r, w)) return -1;
  const Source s{r, reinterpret_cast<const uint8_t*>(uintptr_t(r->data))};
  return r->smoothing == 0 ? Nearest(w, s) : Smoothed(w, s);
}

int32_t IMG_ImageTransform_RunFromFile(IMG_ImageTransform* r) {
  if (!r) return -1;
  if (!r->sourceFile || (r->width == 0 && r->height == 0) || (r->outWidth == 0 && r->outHeight == 0)) return 0;
  if (!r->outFile || !r->rowBuffer) return -1;
  if (r->colourKind != 0 || !r->interleaved) return -1;
  Walk w;
  const uint32_t smoothing = r->smoothing;
  r->smoothing = 0;  // not applied to file sources
  const bool ready = PrepareWalk(r, w);
  // Restored before the check, so the caller's setting survives a failed preparation too.
  r->smoothing = smoothing;
  if (!ready) return -1;
  IMG_MemoryContext* memory = r->services ? r->services->memory : nullptr;
  const uint32_t bytes = r->fourBytes ? 4 : 3;
  if (uint64_t(r->outWidth) * bytes > r->outRowBytes) return -1;
  // Every read is checked: a short file fails the run.
  auto read = [&](uint64_t offset, uint8_t* to, uint32_t n) {
    // The seek takes an int32_t, so larger offsets are refused before the cast could change them.
    if (offset > 0x7FFFFFFF) return false;
    if (IMG_File_Seek(memory, r->sourceFile, int32_t(offset), SEEK_SET) != 0) return false;
    return IMG_File_Read(memory, to, 1, n, r->sourceFile) == n;
  };
  // Upright with a column step of 1, the source pixels of a row already lie in output order and
  // one read fetches them all. Four-byte output has to be spread out pixel by pixel, so it takes
  // the slower path.
  const bool wholeRows = !r->fourBytes && !w.step.transposed && Integral(w.step.colStepX) &&
                         int64_t(std::trunc(double(w.step.colStepX))) == 1 && Integral(w.step.rowStepY);
  for (uint32_t j = 0; j < r->outHeight; ++j) {
    if (!InsideRow(w, j)) return -1;
    const int64_t y = w.y0 + w.rdy[j];
    if (wholeRows) {
      const uint64_t offset = r->data + uint64_t(y) * r->stride + 3 * uint64_t(w.x0 + w.rdx[j]);
      if (!read(offset, r->rowBuffer, 3u * r->outWidth)) return -1;
    } else {
      for (uint32_t i = 0; i < r->outWidth; ++i) {
        const int64_t x = w.x0 + w.cdx[i] + w.rdx[j], py = y + w.cdy[i];
        if (!read(r->data + uint64_t(py) * r->stride + 3 * uint64_t(x), r->rowBuffer + size_t(i) * bytes, 3)) return -1;
      }
    }
    if (IMG_File_Write(memory, r->rowBuffer, 1, r->outRowBytes, r->outFile) != r->outRowBytes) return -1;
  }
  return 0;
}

// Mode 1 builds grey from the first channel alone, inverted: 200, 10, 30 becomes 55, 55, 55. Mode
// 0 changes nothing, and other modes give black.
int32_t IMG_Color_ApplyMonoMode(int32_t mode, uint8_t* rgb) {
  if (mode == 0) return 0;
  const uint8_t v = mode == 1 ? uint8_t(255 - rgb[0]) : 0;
  rgb[0] = rgb[1] = rgb[2] = v;
  return 0;
}

// Rounds each corner before subtracting, so rectangles that share a coordinate also share the
// rounded edge. From 0.6 to 2.4 the extent is 2 - 1 = 1, although the distance of 1.8 would round
// to 2.
int32_t IMG_Geometry_RoundedExtent(const IMG_Point* p, const IMG_Point* q, uint16_t* width, uint16_t* height) {
  // Halves go away from zero: 2.5 becomes 3 and -2.5 becomes -3.
  const auto round = [](float v) { return int32_t(v >= 0 ? double(v) + 0.5 : double(v) - 0.5); };
  *width = uint16_t(round(q->x) - round(p->x));
  *height = uint16_t(round(q->y) - round(p->y));
  return 0;
}
