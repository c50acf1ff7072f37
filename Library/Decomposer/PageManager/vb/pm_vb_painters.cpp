// Band-buffer span painters: solid colour, tiled pattern, sampled image and
// blended byte image, three bytes a pixel.
#include <algorithm>
#include <cstring>

#include "PageManager/vb/pm_vb_generator.h"
#include "Renderer/rnd_renderer.h"

namespace {

// The pattern over pixels x0..x1 of row y into out (three bytes a pixel,
// out[0] being pixel x0); mask cells that are clear leave out as it is.
void Tile(const PM_VBPatternRaster& p, int32_t y, int32_t x0, int32_t x1, uint8_t* out) {
  const int32_t j = ((y - p.phaseY) % p.height + p.height) % p.height;
  int32_t i = ((x0 - p.phaseX) % p.width + p.width) % p.width;
  const uint8_t* row = p.cells + static_cast<size_t>(j) * p.width * (p.kind == 2 ? 3 : 1);
  for (int32_t x = x0; x <= x1; ++x, out += 3) {
    if (p.kind == 2) {
      std::memcpy(out, row + 3 * i, 3);
    } else if (row[i] == 0xFF) {
      std::memcpy(out, p.foreground, 3);
    } else if (p.kind == 1) {
      std::memcpy(out, p.background, 3);
    }
    if (++i == p.width) i = 0;
  }
}

// Walks the image's destination columns x0..x1 of row y, handing each the
// source pixel (bytes bytes a pixel) it shows; false when the row cannot be
// had.
template <typename Put>
bool ImageRow(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, int32_t bytes, Put put) {
  PM_VBImageRaster& r = *g->paint.image;
  const double ry = static_cast<double>(static_cast<int64_t>(r.ratioY * 65536.0));
  int32_t sy = static_cast<int32_t>(static_cast<float>(((y - r.y) + 0.5) * ry / 65536.0));
  sy = std::clamp<int32_t>(sy, 0, r.sourceHeight - 1);
  if (PM_VBRasterManager_EnsureRow(g->rasters, sy)) return false;
  const uint8_t* row = r.window + static_cast<size_t>(sy - r.firstHeld) * r.sourceWidth * bytes;
  // Only the image's own columns are painted.
  x0 = std::max<int32_t>(x0, r.x);
  x1 = std::min<int32_t>(x1, r.x + r.width - 1);
  if (r.ratioX == 1.0) {
    for (int32_t x = x0; x <= x1; ++x) put(x, row + static_cast<size_t>(x - r.x) * bytes);
    return true;
  }
  const int64_t q = static_cast<int64_t>(r.ratioX * 65536.0);
  int64_t phase = q >> 1;
  int32_t source = 0;
  for (int32_t x = r.x; x <= x1; ++x) {
    if (x >= x0) put(x, row + static_cast<size_t>(std::min<int32_t>(source, r.sourceWidth - 1)) * bytes);
    phase += q;
    if (phase & 0x10000) {
      ++source;
      phase -= 0x10000;
    }
  }
  return true;
}

// Combines the span x0..x1 of the row with the same span of the source line
// (and, for a ternary code, of the pattern line).
void Combine(uint8_t* row, const uint8_t* source, const uint8_t* pattern, int32_t x0, int32_t x1, uint8_t code) {
  const uint32_t count = 3u * static_cast<uint32_t>(x1 - x0 + 1);
  const size_t at = static_cast<size_t>(3) * x0;
  if (pattern)
    RND_Rop3_Span8(nullptr, count, row + at, source + at, pattern + at, code);
  else
    RND_Rop2_Span8(nullptr, count, row + at, source + at, code);
}

}  // namespace

int32_t PM_VBPaintSolid(PM_VBGenerator* g, int32_t, int32_t x0, int32_t x1, uint8_t* row) {
  for (uint8_t* p = row + 3 * x0; p <= row + 3 * x1; p += 3) std::memcpy(p, g->paint.colour, 3);
  return 0;
}

int32_t PM_VBPaintPattern(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  if (x1 >= x0) Tile(*g->paint.pattern, y, x0, x1, row + 3 * x0);
  return 0;
}

int32_t PM_VBPaintImage(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  ImageRow(g, y, x0, x1, 3, [&](int32_t x, const uint8_t* pixel) { std::memcpy(row + 3 * x, pixel, 3); });
  return 0;
}

int32_t PM_VBPaintMask(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  const uint8_t* colour = g->paint.colour;
  ImageRow(g, y, x0, x1, 1, [&](int32_t x, const uint8_t* coverage) {
    const int32_t c = *coverage;
    uint8_t* p = row + 3 * x;
    if (c == 0) return;
    for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((colour[i] * c + p[i] * (255 - c)) / 255);
  });
  return 0;
}

int32_t PM_VBPaintRopSolid(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  if (g->paint.rop == RND_ROP2_COPY_SOURCE) return PM_VBPaintSolid(g, y, x0, x1, row);
  if (x1 < x0) return 0;
  for (uint8_t* p = g->sourceLine + 3 * x0; p <= g->sourceLine + 3 * x1; p += 3) std::memcpy(p, g->paint.colour, 3);
  Combine(row, g->sourceLine, nullptr, x0, x1, g->paint.rop);
  return 0;
}

// A pattern raster carries a binary code (the generator turned a ternary
// one into the binary code of the fill). A mask pattern combines its set
// cells only; its clear cells are no part of the paint.
int32_t PM_VBPaintRopPattern(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  const PM_VBPatternRaster& p = *g->paint.pattern;
  if (p.rop == RND_ROP2_COPY_SOURCE) return PM_VBPaintPattern(g, y, x0, x1, row);
  if (x1 < x0) return 0;
  const size_t bytes = static_cast<size_t>(3) * (x1 - x0 + 1);
  uint8_t* line = g->sourceLine + 3 * x0;
  std::memset(line, 0, bytes);
  Tile(p, y, x0, x1, line);
  if (p.kind != 0) {
    Combine(row, g->sourceLine, nullptr, x0, x1, p.rop);
    return 0;
  }
  uint8_t* before = g->patternLine + 3 * x0;
  std::memcpy(before, row + 3 * x0, bytes);
  Combine(row, g->sourceLine, nullptr, x0, x1, p.rop);
  const uint8_t* cells = p.cells + static_cast<size_t>(((y - p.phaseY) % p.height + p.height) % p.height) * p.width;
  int32_t i = ((x0 - p.phaseX) % p.width + p.width) % p.width;
  for (int32_t x = x0; x <= x1; ++x) {
    if (cells[i] != 0xFF) std::memcpy(row + 3 * x, before + 3 * (x - x0), 3);
    if (++i == p.width) i = 0;
  }
  return 0;
}

int32_t PM_VBPaintRopImage(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  PM_VBImageRaster& r = *g->paint.image;
  if (!r.pattern && r.rop == RND_ROP2_COPY_SOURCE) return PM_VBPaintImage(g, y, x0, x1, row);
  // Only the image's own columns are combined.
  x0 = std::max<int32_t>(x0, r.x);
  x1 = std::min<int32_t>(x1, r.x + r.width - 1);
  if (x1 < x0) return 0;
  uint8_t* source = g->sourceLine;
  // A row that cannot be had leaves the page as it is.
  if (!ImageRow(g, y, x0, x1, 3, [&](int32_t x, const uint8_t* pixel) { std::memcpy(source + 3 * x, pixel, 3); }))
    return 0;
  if (!r.pattern) {
    Combine(row, source, nullptr, x0, x1, r.rop);
    return 0;
  }
  // Cells a mask pattern leaves clear read as all ones, as the display-list
  // renderer reads them.
  uint8_t* line = g->patternLine + 3 * x0;
  std::memset(line, 0xFF, static_cast<size_t>(3) * (x1 - x0 + 1));
  Tile(*r.pattern, y, x0, x1, line);
  Combine(row, source, g->patternLine, x0, x1, r.rop);
  return 0;
}

int32_t PM_VBChoosePainter(PM_VBGenerator* g) {
  const PM_VBPaintState& p = g->paint;
  const bool copy = p.patternFlag == 0 && p.rop == RND_ROP2_COPY_SOURCE;
  if (p.image) {
    g->painter = g->byteImage == 1 ? PM_VBPaintMask : copy ? PM_VBPaintImage : PM_VBPaintRopImage;
  } else if (p.pattern) {
    g->painter = copy ? PM_VBPaintPattern : PM_VBPaintRopPattern;
  } else {
    g->painter = copy ? PM_VBPaintSolid : PM_VBPaintRopSolid;
  }
  return 0;
}
