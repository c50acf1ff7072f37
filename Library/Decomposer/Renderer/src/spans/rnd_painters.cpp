// Span painters without raster operations: solid colours, tiled patterns
// and image rows, on 32-bit and 8-bit lines, each ending with a tag fill.
#include <algorithm>
#include <cstring>

#include "Renderer/src/rnd_raster_support.h"
#include "Renderer/src/rnd_state.h"

namespace {

// An 8-bit line takes the first colour byte alone; a 32-bit line takes all four through memcpy,
// which needs no alignment and keeps the machine's byte order.
template <typename T>
T ColourOf(const uint8_t colour[4]) {
  if constexpr (sizeof(T) == 1) {
    return colour[0];
  } else {
    uint32_t word;
    std::memcpy(&word, colour, 4);
    return word;
  }
}

// The span includes both ends, and line points at pixel 0, so x indexes it directly. Nothing is
// clipped here: the caller must keep the span on the line.
template <typename T>
int32_t Solid(RND_DLRenderer* r, T colour, int32_t x0, int32_t x1, void* line, int32_t tag) {
  T* px = static_cast<T*>(line);
  for (int32_t x = x0; x <= x1; ++x) px[x] = colour;
  if (tag != -1) RND_TagLine_Fill(r, x0, x1, tag);
  return 0;
}

// A C++ remainder takes the sign of the dividend, so pixels left of the origin need the period
// added: -3 with period 8 becomes 5. The period must be above 0.
int32_t Phase(int32_t value, int32_t period) {
  const int32_t m = value % period;
  return m < 0 ? m + period : m;
}

template <typename T>
int32_t Pattern(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line, int32_t tag) {
  const PM_DLRaster* raster = RND_Raster(paint);
  const PM_DLPatternRaster& pt = raster->pattern;
  T* px = static_cast<T*>(line);
  // An empty pattern would divide by zero in Phase, so it paints nothing; the tag fill below still
  // runs.
  if (pt.width != 0 && pt.height != 0 && x1 >= x0) {
    const int32_t w = pt.width;
    // Only the first column needs a division; the loops then step i and wrap it at the width.
    int32_t i = Phase(x0 - pt.originX, w);
    const int32_t j = Phase(y - pt.originY, pt.height);
    const T first = ColourOf<T>(pt.firstColour), second = ColourOf<T>(pt.secondColour);
    if (raster->kind == 2) {
      // Colour cells: words on 32-bit lines, bytes on 8-bit lines.
      const T* row = reinterpret_cast<const T*>(pt.data) + size_t(j) * w;
      for (int32_t x = x0; x <= x1; ++x) {
        T cell;
        std::memcpy(&cell, row + i, sizeof cell);
        px[x] = cell;
        if (++i == w) i = 0;
      }
    } else {
      const uint8_t* row = pt.data + size_t(j) * w;
      const bool twoColour = raster->kind == 1;
      for (int32_t x = x0; x <= x1; ++x) {
        // Only 0xFF counts as set, not 0xFE. Other cells take the second colour for kind 1 and
        // otherwise leave the pixel as it is.
        if (row[i] == 0xFF) {
          px[x] = first;
        } else if (twoColour) {
          px[x] = second;
        }
        if (++i == w) i = 0;
      }
    }
  }
  if (tag != -1) RND_TagLine_Fill(r, x0, x1, tag);
  return 0;
}

int32_t SourceRow(const RND_RasterEntry* e, const PM_DLImageRaster& im, int32_t y) {
  const int32_t step = static_cast<int32_t>(e->yScale * 65536.0);
  return static_cast<int32_t>(static_cast<float>((y - im.y + 0.5) * step / 65536.0));
}

template <typename T>
int32_t Image(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line, int32_t tag) {
  PM_DLRaster* raster = RND_Raster(paint);
  const PM_DLImageRaster& im = raster->image;
  auto* e = static_cast<RND_RasterEntry*>(im.cacheEntry);
  const int32_t row = e ? SourceRow(e, im, y) : -1;
  // A span starting left of the image would give a negative source offset. The result is 0 as on
  // success, so missingRows is what tells the caller; pixels, tags and repeat state stay
  // unchanged.
  if (!e || !e->bandReady || row < e->firstRow || row > e->lastRow || x0 < im.x) {
    // The rows of this band were never loaded: nothing to read.
    r->missingRows = 1;
    return 0;
  }
  const T* source = reinterpret_cast<const T*>(e->band) + size_t(row - e->firstRow) * im.sourceWidth;
  T* px = static_cast<T*>(line);
  const int32_t last = im.sourceWidth - 1;
  if (e->xScale == 1.0) {
    const int32_t n = std::min(x1, im.x + last) - x0 + 1;
    if (n > 0) std::memcpy(px + x0, source + (x0 - im.x), size_t(n) * sizeof(T));
  } else {
    const int64_t q = static_cast<int64_t>(e->xScale * 65536.0);
    // Starting half a step in and adding the offset lets a span begin anywhere in the image: at
    // xScale 0.5, three pixels in, 16384 + 3 * 32768 = 114688 is index 1, phase 49152.
    const int64_t start = q / 2 + int64_t(x0 - im.x) * q;
    int64_t index = start >> 16, phase = start & 0xFFFF;
    for (int32_t x = x0; x <= x1; ++x) {
      // Beyond the source width the last pixel is repeated, so the read stays within the row.
      px[x] = source[index < last ? index : last];
      phase += q;
      index += phase >> 16;
      phase &= 0xFFFF;
    }
  }
  if (r->repeatDetection) {
    if (e->lastValid) {
      const bool same = y == e->lastY + 1 && x0 == e->lastX0 && x1 == e->lastX1 && row == SourceRow(e, im, e->lastY);
      raster->repeat = same ? 1 : 0;
    } else {
      raster->repeat = 0;
    }
    e->lastValid = 1;
  } else {
    // A line painted without detection must not serve as the predecessor when detection is turned
    // on again.
    e->lastValid = 0;
  }
  e->lastY = y;
  e->lastX0 = x0;
  e->lastX1 = x1;
  if (tag != -1) RND_TagLine_Fill(r, x0, x1, tag);
  return 0;
}

}  // namespace

int32_t RND_PaintSolid32(RND_DLRenderer* r, uint64_t paint, int32_t, int32_t x0, int32_t x1, void* line,
                         int32_t tag) {
  return Solid<uint32_t>(r, static_cast<uint32_t>(paint), x0, x1, line, tag);
}

// The mask drops unwanted bits of the colour: 0xAB345678 under 0x00FFFFFF paints 0x00345678.
int32_t RND_PaintSolidMasked32(RND_DLRenderer* r, uint64_t paint, int32_t, int32_t x0, int32_t x1, void* line,
                               int32_t tag) {
  return Solid<uint32_t>(r, static_cast<uint32_t>(paint) & r->solidMask, x0, x1, line, tag);
}

int32_t RND_PaintSolid8(RND_DLRenderer* r, uint64_t paint, int32_t, int32_t x0, int32_t x1, void* line,
                        int32_t tag) {
  return Solid<uint8_t>(r, static_cast<uint8_t>(paint), x0, x1, line, tag);
}

int32_t RND_PaintPattern32(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                           int32_t tag) {
  return Pattern<uint32_t>(r, paint, y, x0, x1, line, tag);
}

int32_t RND_PaintPattern8(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                          int32_t tag) {
  return Pattern<uint8_t>(r, paint, y, x0, x1, line, tag);
}

int32_t RND_PaintImage32(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                         int32_t tag) {
  return Image<uint32_t>(r, paint, y, x0, x1, line, tag);
}

int32_t RND_PaintImage8(RND_DLRenderer* r, uint64_t paint, int32_t y, int32_t x0, int32_t x1, void* line,
                        int32_t tag) {
  return Image<uint8_t>(r, paint, y, x0, x1, line, tag);
}
