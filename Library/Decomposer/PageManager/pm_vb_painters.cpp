// Band-buffer span painters: solid colour, tiled pattern, sampled image and
// blended byte image, three bytes a pixel.
#include <algorithm>
#include <cstring>

#include "pm_vb_generator.h"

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

// The pattern with a code that copies it: binary 12, or the ternary pattern
// copy 0xF0 (read literally as a binary code it would leave the page, and
// a pattern fill would paint nothing).
int32_t PM_VBPaintRopPattern(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row) {
  return PM_VBPaintPattern(g, y, x0, x1, row);
}

int32_t PM_VBChoosePainter(PM_VBGenerator* g) {
  const PM_VBPaintState& p = g->paint;
  const bool copy = p.patternFlag == 0 && p.rop == 12;
  if (p.image && g->byteImage == 1) {
    g->painter = PM_VBPaintMask;
  } else if (p.image) {
    // Images are painted with the copy class only: combining them by a
    // raster operation needs the operations on spans of the renderer.
    g->painter = copy ? PM_VBPaintImage : nullptr;
  } else if (p.pattern) {
    g->painter = copy                                           ? PM_VBPaintPattern
                 : (p.pattern->rop == 12 || p.pattern->rop == 0xF0) ? PM_VBPaintRopPattern
                                                                    : nullptr;
  } else {
    g->painter = copy ? PM_VBPaintSolid : nullptr;
  }
  return g->painter ? 0 : 1;
}
