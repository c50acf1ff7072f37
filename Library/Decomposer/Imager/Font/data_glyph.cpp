/*
 * Checks caller-supplied glyph records and turns them into images, as runs or as a one-bit bitmap,
 * under a 2x2 matrix. IMG_DataGlyph_Read goes first and leaves pointers into the caller's bytes,
 * so those bytes must outlive the rendering calls. The render entry points then choose by format:
 * outline points are transformed and given to the rasteriser, while bitmap bits are copied and,
 * unless the matrix is the identity, go through IMG_GlyphBitmap_Transform. Runs of a bitmap glyph
 * are built from that bitmap. A finished image holds at most one heap block, which
 * IMG_DataGlyphRenderer_Free gives back.
 */
#include "Imager/Font/data_glyph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Imager/Font/font_manager.h"
#include "Imager/Font/glyphs/glyph_cache.h"

namespace {

constexpr double kTiny = 1e-7;

// Goes through memcpy because record fields can sit at any address, so a direct cast could read
// unaligned.
template <typename T>
T Read(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

bool Identity(const double m[4]) { return m[0] == 1 && m[1] == 0 && m[2] == 0 && m[3] == 1; }

// Within 1e-7 of an integer (either side) becomes that integer.
double Snap(double v) {
  // 1.99999999 is 1e-8 from 2 and becomes 2; 1.999 stays as it is.
  const double r = std::round(v);
  return std::fabs(v - r) <= kTiny ? r : v;
}

// The longer axis length, snapped; 0 when degenerate.
double MatrixScale(const double m[4]) {
  const double l = Snap(std::hypot(m[0], m[1])), h = Snap(std::hypot(m[2], m[3]));
  const double s = std::max(l, h);
  return s < kTiny ? 0 : s;
}

bool Bit(const IMG_GlyphImage& image, int32_t x, int32_t y) {
  // The high bit is the leftmost pixel: x = 10 reads byte 1 with mask 0x20. There is no range
  // check, so callers keep x and y inside the image.
  return image.bits[size_t(y) * image.bytesPerRow + x / 8] & (0x80 >> (x % 8));
}

}  // namespace

int32_t IMG_DataGlyph_Read(const uint8_t* bytes, size_t size, IMG_DataGlyph* g) {
  if (!bytes || !g || size < 8) return 1;
  *g = IMG_DataGlyph{};
  g->format = bytes[0];
  g->embolden = bytes[1];
  g->reserved = bytes[2];
  g->flags = bytes[3];
  g->presence = Read<uint32_t>(bytes + 4);
  // An empty glyph is accepted before the reserved byte, flags and format are looked at.
  if (g->presence == 0) return 0;
  if (g->reserved != 0 || g->flags > 15) return 1;
  size_t at = 8;
  if (g->format == 1) {
    if (size - at < 8) return 1;
    g->emSize = Read<float>(bytes + at);
    g->pointCount = Read<uint16_t>(bytes + at + 4);
    g->codeCount = Read<uint16_t>(bytes + at + 6);
    at += 8;
    // Codes are packed two to a byte, rounded up: 3 codes take 2 bytes.
    const size_t pointBytes = size_t(g->pointCount) * 8, codeBytes = (size_t(g->codeCount) + 1) / 2;
    // Subtracting from size, rather than adding to at, keeps the test from wrapping when size is
    // SIZE_MAX.
    if (size - at < pointBytes || size - at - pointBytes < codeBytes) return 1;
    g->points = bytes + at;
    g->codes = bytes + at + pointBytes;
    // Only the codes are walked here, so the path needs no points yet.
    const IMG_GlyphPath path{g->codeCount, g->pointCount, g->codes, nullptr};
    uint32_t needed = 0;
    // Sums the points each code consumes, so that a path cannot run past the point array when it
    // is rasterised. Spare points are allowed.
    for (int i = 0; i < path.codeCount; ++i) needed += uint32_t(IMG_GlyphPath_PointsOf(IMG_GlyphPath_Code(path, i)));
    return needed <= g->pointCount ? 0 : 1;
  }
  if (g->format == 2) {
    if (size - at < 13) return 1;
    g->xOffset = Read<float>(bytes + at);
    g->yOffset = Read<float>(bytes + at + 4);
    g->rows = Read<uint16_t>(bytes + at + 8);
    g->width = Read<uint16_t>(bytes + at + 10);
    g->bytesPerRow = bytes[at + 12];
    at += 13;
    // The width may fall short of the row's bits but not exceed them: 2 bytes per row allow up to
    // 16 pixels.
    if (size_t(g->width) > size_t(g->bytesPerRow) * 8) return 1;
    if (size - at < size_t(g->rows) * g->bytesPerRow) return 1;
    if (!std::isfinite(g->xOffset) || !std::isfinite(g->yOffset) || std::fabs(g->xOffset) > 1e6f ||
        std::fabs(g->yOffset) > 1e6f)
      return 1;
    g->bits = bytes + at;
    return 0;
  }
  return 1;
}

IMG_DataGlyphRenderer* IMG_DataGlyphRenderer_Create(IMG_MemoryContext* memory, IMG_GlyphRaster* raster) {
  if (!memory || !raster) return nullptr;
  auto* r = static_cast<IMG_DataGlyphRenderer*>(IMG_Memory_Alloc(memory, sizeof(IMG_DataGlyphRenderer)));
  // The rasteriser is borrowed: destroying the renderer frees this struct alone.
  if (r) *r = IMG_DataGlyphRenderer{memory, raster};
  return r;
}

void IMG_DataGlyphRenderer_Destroy(IMG_DataGlyphRenderer* r) {
  if (r) IMG_Memory_Free(r->memory, r);
}

void IMG_DataGlyphRenderer_Free(IMG_DataGlyphRenderer* r, IMG_GlyphImage* image) {
  if (!r || !image) return;
  // In run form the counts and runs share one block that starts at rowCounts, so runs is never
  // freed by itself.
  void* block = image->form == 1 ? static_cast<void*>(image->bits) : static_cast<void*>(image->rowCounts);
  if (block) IMG_Memory_Free(r->memory, block);
  // Cleared pointers mean that a second call on the same image finds nothing to free.
  image->bits = nullptr;
  image->rowCounts = image->runs = nullptr;
}

namespace {

// The outline form of a data glyph: rasterised under the matrix.
int32_t Outline(IMG_DataGlyphRenderer* r, const IMG_DataGlyph* g, const double m[4], int32_t flags,
                IMG_GlyphImage* image) {
  *image = IMG_GlyphImage{};
  // Set before the empty return, so that a glyph without points still reports the requested form.
  image->form = flags == IMG_RASTER_RUNS ? 0 : 1;
  if (g->pointCount == 0) return 0;
  float em = g->emSize;
  int32_t embolden = g->embolden, pen = 0;
  bool penGiven = false;
  const bool identity = Identity(m);
  // Embolden values 5 to 8 scale the em size with the matrix. Values from 9 up drop by 8 and also
  // give an explicit pen, which is scaled instead: 10 under a scale of 2.5 becomes embolden 2 with
  // pen 5. Lower values pass through unchanged.
  if (g->embolden >= 5 && g->embolden <= 8 && !identity) {
    const double s = MatrixScale(m);
    if (s == 0) return 1;
    em = float(em * s);
  } else if (g->embolden >= 9) {
    embolden = g->embolden - 8;
    pen = g->embolden - 8;
    penGiven = true;
    if (!identity) {
      const double s = MatrixScale(m);
      if (s == 0) return 1;
      pen = int32_t(pen * s);
    }
  }
  auto* points = static_cast<IMG_GlyphPoint*>(IMG_Memory_Alloc(r->memory, uint32_t(g->pointCount) * 8));
  if (!points) return 1;
  for (uint16_t i = 0; i < g->pointCount; ++i) {
    const float x = Read<float>(g->points + 8 * i), y = Read<float>(g->points + 8 * i + 4);
    // Points are row vectors multiplied by the matrix, so the rasteriser receives them already
    // turned and scaled.
    points[i] = IMG_GlyphPoint{float(x * m[0] + y * m[2]), float(x * m[1] + y * m[3])};
  }
  const IMG_GlyphPath path{g->codeCount, g->pointCount, g->codes, points};
  IMG_GlyphRasterResult result{};
  const int32_t failed =
      IMG_GlyphRaster_Rasterize(r->raster, &result, flags, &path, embolden, em, pen, penGiven);
  // The transformed points are needed for the rasterising call alone, and go before its outcome is
  // tested so that both paths free them.
  IMG_Memory_Free(r->memory, points);
  if (failed) return 1;
  // The image's own copy, so that the rasteriser's can go.
  *image = result.image;
  void* copy = nullptr;
  if (result.imageSize > 0) {
    copy = IMG_Memory_Alloc(r->memory, uint32_t(result.imageSize));
    if (!copy) {
      IMG_GlyphRaster_Release(r->raster, &result);
      return 1;
    }
    std::memcpy(copy, result.block, size_t(result.imageSize));
  }
  if (image->form == 1) {
    image->bits = static_cast<uint8_t*>(copy);
  } else {
    image->rowCounts = static_cast<uint16_t*>(copy);
    // The block holds paddedRows row counts first and the runs directly after them, so runs is
    // found again from the new base address.
    image->runs = copy ? image->rowCounts + image->paddedRows : nullptr;
  }
  IMG_GlyphRaster_Release(r->raster, &result);
  return 0;
}

// The bitmap form of a data glyph: its bits, turned and scaled by the matrix.
int32_t Bitmap(IMG_DataGlyphRenderer* r, const IMG_DataGlyph* g, const double m[4], IMG_GlyphImage* image) {
  *image = IMG_GlyphImage{};
  image->form = 1;
  const uint32_t size = uint32_t(g->rows) * g->bytesPerRow;
  if (g->rows == 0 || g->width == 0) return 0;
  auto* bits = static_cast<uint8_t*>(IMG_Memory_Alloc(r->memory, size));
  if (!bits) return 1;
  std::memcpy(bits, g->bits, size);
  IMG_GlyphImage source{g->yOffset, g->xOffset, g->rows, g->width, 1, g->bytesPerRow, 0, 0, nullptr, nullptr, bits, 1};
  // With the identity matrix the copy itself becomes the image and passes to the caller. Otherwise
  // it is only the transform's input and is freed whether or not that succeeds.
  if (Identity(m)) {
    *image = source;
    return 0;
  }
  const int32_t failed = IMG_GlyphBitmap_Transform(r->memory, &source, image, m);
  IMG_Memory_Free(r->memory, bits);
  return failed;
}

}  // namespace

int32_t IMG_DataGlyphRenderer_Runs(IMG_DataGlyphRenderer* r, const IMG_DataGlyph* g, const double m[4],
                                   IMG_GlyphImage* image) {
  if (!r || !g || !m || !image) return 1;
  *image = IMG_GlyphImage{};
  if (g->presence == 0) return 0;
  if (g->reserved != 0 || g->flags > 15) return 1;
  if (g->format == 1) return Outline(r, g, m, IMG_RASTER_RUNS, image);
  if (g->format != 2) return 1;
  IMG_GlyphImage bitmap{};
  if (Bitmap(r, g, m, &bitmap) != 0) return 1;
  // An empty bitmap leaves image zeroed, which reads as form 0 with no rows.
  if (bitmap.rows == 0 || bitmap.width == 0) {
    IMG_DataGlyphRenderer_Free(r, &bitmap);
    return 0;
  }
  const int32_t noRuns = IMG_GlyphRuns_FromBitmap(r->memory, &bitmap, image);
  IMG_DataGlyphRenderer_Free(r, &bitmap);
  if (noRuns) {
    *image = IMG_GlyphImage{};
    // Still a success: form -1 tells the caller to ask for the bitmap form.
    image->form = -1;
  }
  return 0;
}

int32_t IMG_DataGlyphRenderer_Bitmap(IMG_DataGlyphRenderer* r, const IMG_DataGlyph* g, const double m[4],
                                     IMG_GlyphImage* image) {
  if (!r || !g || !m || !image) return 1;
  *image = IMG_GlyphImage{};
  image->form = 1;
  if (g->presence == 0) return 0;
  if (g->reserved != 0 || g->flags > 15) return 1;
  if (g->format == 1) return Outline(r, g, m, IMG_RASTER_BITMAP, image);
  if (g->format == 2) return Bitmap(r, g, m, image);
  return 1;
}

int32_t IMG_GlyphBitmap_Transform(IMG_MemoryContext* memory, const IMG_GlyphImage* in, IMG_GlyphImage* out,
                                  const double m[4]) {
  if (!memory || !in || !out || !m || in->form != 1 || (in->rows && !in->bits)) return 1;
  const double l = std::hypot(m[0], m[1]), h = std::hypot(m[2], m[3]);
  if (l == 0 || h == 0 || m[1] * m[3] / h * l + m[0] * m[2] != 0) return 1;
  double angle = std::acos(std::clamp(m[0] / l, -1.0, 1.0)) * 180 / 3.1415926535;
  // acos covers 0 to 180 only; the sign of m[1] picks the other half. For {0, -1, 1, 0} it gives
  // 90, then -90, then 270.
  if (m[1] < 0) angle = -angle;
  if (angle < 0) angle += 360;
  // The exact comparisons below rely on this, since the shortened pi makes a half turn come out
  // slightly above 180.
  angle = Snap(angle);
  // A tiny negative angle plus 360 can snap to 360, which is the same as no turn.
  if (angle == 360) angle = 0;
  const double sx = Snap(l), sy = Snap(h);
  if (angle != 0 && angle != 90 && angle != 180 && angle != 270) return 1;

  // The turn.
  const int32_t rows = in->rows, width = in->width;
  const bool quarter = angle == 90 || angle == 270;
  const int32_t tRows = quarter ? width : rows, tWidth = quarter ? rows : width;
  float tx = in->xOffset, ty = in->yOffset;
  if (angle == 90) {
    // Offsets turn with the box, so the corner moves by a full side: yOffset 2 with 10 rows gives
    // tx = -12.
    tx = -in->yOffset - float(rows);
    ty = in->xOffset;
  }
  if (angle == 180) {
    tx = -in->xOffset - float(width);
    ty = -in->yOffset - float(rows);
  }
  if (angle == 270) {
    tx = in->yOffset;
    ty = -in->xOffset - float(width);
  }
  auto turned = [&](int32_t c, int32_t r) {
    // The source pixel that lands on (c, r).
    if (angle == 90) return Bit(*in, r, rows - 1 - c);
    if (angle == 180) return Bit(*in, width - 1 - c, rows - 1 - r);
    if (angle == 270) return Bit(*in, width - 1 - r, c);
    return Bit(*in, c, r);
  };
  // The scale: the x-axis length applies to the glyph's own x extent.
  const double scaleWidth = quarter ? sy : sx, scaleRows = quarter ? sx : sy;
  const double newWidth = std::round(tWidth * scaleWidth), newRows = std::round(tRows * scaleRows);
  if (newWidth > 32767 || newRows > 32767 || newWidth < 0 || newRows < 0) return 1;
  const int32_t ow = int32_t(newWidth), oh = int32_t(newRows);
  // Rows fill whole bytes, and out reports the padded width: 13 pixels give a stride of 2 and a
  // width of 16.
  const uint32_t stride = (uint32_t(ow) + 7) / 8;
  const uint64_t bytes = uint64_t(stride) * uint32_t(oh);
  // The side limits alone would still allow about 128 MB, hence a separate cap on the total.
  if (bytes > (64u << 20)) return 1;
  auto* bits = static_cast<uint8_t*>(IMG_Memory_Alloc(memory, bytes ? uint32_t(bytes) : 1));
  if (!bits) return 1;
  std::memset(bits, 0, size_t(bytes));
  for (int32_t r = 0; r < oh; ++r) {
    const int32_t sr = int32_t(std::round(r / scaleRows));
    // Rounding can land one past the end: with 3 rows at scale 2, r = 5 gives 2.5 and rounds to 3.
    // Such rows keep the zeros from memset.
    if (sr >= tRows) continue;
    for (int32_t c = 0; c < ow; ++c) {
      const int32_t sc = int32_t(std::round(c / scaleWidth));
      if (sc < tWidth && turned(sc, sr)) bits[size_t(r) * stride + c / 8] |= uint8_t(0x80 >> (c % 8));
    }
  }
  *out = IMG_GlyphImage{float(std::round(ty * scaleRows)), float(std::round(tx * scaleWidth)), uint16_t(oh),
                        uint16_t(stride * 8), 1, uint16_t(stride), 0, 0, nullptr, nullptr, bits, 1};
  return 0;
}
