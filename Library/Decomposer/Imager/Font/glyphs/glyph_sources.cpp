/*
 * Draws one character through GDI by three routes. The outline and GDI bitmap routes first try the
 * glyph cache under a common key, and on a miss fetch the glyph in two calls, one for the size and
 * one for the data, then offer the result to the cache. The text output route skips the cache: it
 * draws into a temporary bitmap and sends that on. Finished pixels leave through the manager's
 * callbacks, as run sets, bitmaps or spans. The routes return 0 when the glyph was drawn or had
 * nothing to draw, and 1 on failure.
 */
#include "Imager/Font/glyphs/glyph_sources.h"

#include <cmath>
#include <cstring>

#include "Imager/Font/heap_array.h"

using velgfx::font::HeapArray;

namespace {

// The outline and GDI bitmap routes both build this key, so either can draw an image the other one
// stored. faceName points at the font record's own name, not at a copy.
IMG_GlyphKey CodeKey(const IMG_FontManager* m, uint8_t high, uint8_t low) {
  const IMG_LogFontRecord& lf = m->logFont;
  IMG_GlyphKey key{};
  key.id = 0;
  key.angle = int32_t(m->textAngle);
  key.weight = lf.values[4];
  key.width = lf.values[1];
  key.height = lf.values[0];
  key.italic = lf.flags[0];
  key.fontFlags = lf.fontFlags;
  key.pitchAndFamily = lf.flags[7];
  key.charset = lf.flags[3];
  key.codeHigh = high;
  key.codeLow = low;
  key.faceNameSize = lf.faceNameSize;
  key.faceName = reinterpret_cast<const uint8_t*>(lf.faceName);
  return key;
}

// The cached glyph, placed: 1 when it was there and drawn, 0 when not
// cached, -1 when drawing failed.
int32_t FromCache(IMG_FontManager* m, const IMG_GlyphKey& key, double x, double y) {
  IMG_GlyphImage found{};
  if (IMG_GlyphCache_Lookup(m->glyphCache, &key, &found) != 0 || found.form < 0) return 0;
  return IMG_Glyph_Place(m, found, x, y) == 0 ? 1 : -1;
}

// The arithmetic shift and the mask keep negative values right, since the fraction counts upward
// from the integer part: -0.5 becomes -32768, stored as value -1 and fraction 0x8000.
FIXED Fixed(double v) {
  const int32_t f = int32_t(v * 65536);
  return FIXED{WORD(f & 0xFFFF), short(f >> 16)};
}

DWORD GlyphOutline(IMG_FontManager* m, UINT code, int32_t codeType, UINT format, GLYPHMETRICS* gm, DWORD size,
                   void* buffer, const MAT2* mat) {
  return codeType == 2 ? GetGlyphOutlineW(m->memoryDc, code, format, gm, size, buffer, mat)
                       : GetGlyphOutlineA(m->memoryDc, code, format, gm, size, buffer, mat);
}

// A FIXED holds its fraction in the low word, so its four bytes read as one 16.16 integer:
// 0x00018000 gives 1.5. The memcpy lets p have any alignment.
double FromFixed(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v / 65536.0;
}

}  // namespace

int32_t IMG_Glyph_Place(IMG_FontManager* m, const IMG_GlyphImage& image, double x, double y) {
  // Position and offset are truncated separately, before the sum: 10.7 and 2.6 give 12, not 13.
  const int32_t px = int32_t(x) + int32_t(image.xOffset), py = int32_t(y) + int32_t(image.yOffset);
  if (image.rows == 0 || image.width == 0) return 0;
  if (image.form == 0) {
    if (image.runCount == 0) return 0;  // nothing to paint
    const IMG_FontRunSet set{px, py, image.rows, image.width, 1, image.paddedRows, image.runCount, image.rowCounts,
                             image.runs};
    return m->ops->drawBitmapSet && m->ops->drawBitmapSet(m->pageManager, &set) == 0 ? 0 : 1;
  }
  // The bitmap record has no field for a stride, so the width passed on is the whole row in bits,
  // padding included.
  const IMG_FontBitmap bitmap{px, py, image.rows, uint16_t(image.bytesPerRow * 8), 1, image.bits};
  return m->ops->drawBitmap && m->ops->drawBitmap(m->pageManager, &bitmap) == 0 ? 0 : 1;
}

// *path is emptied first and filled only at the very end, so after a failure there is nothing to
// free. The scratch arrays release themselves on each early return.
int32_t IMG_Glyph_PathFromNative(IMG_MemoryContext* memory, const uint8_t* buffer, uint32_t size,
                                 IMG_GlyphPath* path) {
  *path = IMG_GlyphPath{};
  HeapArray<uint8_t> codes(memory);
  HeapArray<IMG_GlyphPoint> points(memory);
  int32_t codeCount = 0;
  auto code = [&](uint8_t c) {
    // An even count opens a new byte with the code in its high nibble, an odd one fills the low
    // nibble: move then line gives 0x12.
    if (codeCount % 2 == 0) {
      if (!codes.Push(uint8_t(c << 4), 64)) return false;
    } else {
      codes[codes.size() - 1] |= c;
    }
    ++codeCount;
    return true;
  };
  auto point = [&](double x, double y) { return points.Push(IMG_GlyphPoint{float(x), float(y)}, 128); };
  uint32_t at = 0;
  while (at < size) {
    if (size - at < 16) return 1;
    DWORD cb, type;
    std::memcpy(&cb, buffer + at, 4);
    std::memcpy(&type, buffer + at + 4, 4);
    // cb counts the 16-byte header as well. The lower bound makes sure the outer loop moves on,
    // and the upper one keeps the contour inside the buffer.
    if (type != TT_POLYGON_TYPE || cb < 16 || cb > size - at) return 1;
    if (!code(IMG_GLYPH_MOVE) || !point(FromFixed(buffer + at + 8), FromFixed(buffer + at + 12))) return 1;
    double lastX = FromFixed(buffer + at + 8), lastY = FromFixed(buffer + at + 12);
    uint32_t p = at + 16;
    while (p < at + cb) {
      if (at + cb - p < 4) return 1;
      WORD head[2];
      std::memcpy(head, buffer + p, 4);
      const uint32_t n = head[1];
      // Dividing the bytes left by the 8 of a point checks n without a product, so the reads below
      // stay inside this contour.
      if (n == 0 || (at + cb - p - 4) / 8 < n) return 1;
      const uint8_t* pts = buffer + p + 4;
      if (head[0] == TT_PRIM_LINE) {
        for (uint32_t i = 0; i < n; ++i) {
          lastX = FromFixed(pts + 8 * i);
          lastY = FromFixed(pts + 8 * i + 4);
          if (!code(IMG_GLYPH_LINE) || !point(lastX, lastY)) return 1;
        }
      } else if (head[0] == TT_PRIM_QSPLINE) {
        if (n < 2) return 1;
        // n points, n - 1 curves: the on-curve points between two control
        // points lie midway.
        for (uint32_t i = 0; i + 1 < n; ++i) {
          const double cx = FromFixed(pts + 8 * i), cy = FromFixed(pts + 8 * i + 4);
          double ex = FromFixed(pts + 8 * (i + 1)), ey = FromFixed(pts + 8 * (i + 1) + 4);
          if (i + 2 < n) {
            ex = (cx + ex) / 2;
            ey = (cy + ey) / 2;
          }
          if (!code(IMG_GLYPH_QUADRATIC) || !point(cx, cy) || !point(ex, ey)) return 1;
          lastX = ex;
          lastY = ey;
        }
      } else {
        return 1;
      }
      p += 4 + 8 * n;
    }
    if (!code(IMG_GLYPH_CLOSE)) return 1;
    at += cb;
  }
  // The path stores both counts in 16 bits, so larger outlines are refused rather than cut. An
  // empty buffer still yields a path of the end code alone.
  if (!code(IMG_GLYPH_END) || codeCount > 0xFFFF || points.size() > 0xFFFF) return 1;
  // Hand the arrays over.
  auto* c = static_cast<uint8_t*>(IMG_Memory_Alloc(memory, uint32_t(codes.size())));
  // The extra byte keeps the request above zero for a path without points.
  auto* q = static_cast<IMG_GlyphPoint*>(IMG_Memory_Alloc(memory, uint32_t(points.size() * sizeof(IMG_GlyphPoint)) + 1));
  if (!c || !q) {
    if (c) IMG_Memory_Free(memory, c);
    if (q) IMG_Memory_Free(memory, q);
    return 1;
  }
  std::memcpy(c, codes.data(), size_t(codes.size()));
  if (points.size()) std::memcpy(q, points.data(), points.size() * sizeof(IMG_GlyphPoint));
  *path = IMG_GlyphPath{uint16_t(codeCount), uint16_t(points.size()), c, q};
  return 0;
}

// The path is reset to null pointers, so a second call does nothing.
void IMG_Glyph_FreePath(IMG_MemoryContext* memory, IMG_GlyphPath* path) {
  if (path->codes) IMG_Memory_Free(memory, const_cast<uint8_t*>(path->codes));
  if (path->points) IMG_Memory_Free(memory, const_cast<IMG_GlyphPoint*>(path->points));
  *path = IMG_GlyphPath{};
}

int32_t IMG_Glyph_FromOutline(IMG_FontManager* m, uint8_t high, uint8_t low, int32_t codeType, const double turn[4],
                              double x, double y) {
  const UINT code = UINT(high) * 256 + low;
  if (code == 0x20) return 0;
  if (!m->memoryDc) return 1;
  const IMG_GlyphKey key = CodeKey(m, high, low);
  // A cached glyph that could not be drawn ends the call with a failure; it is not built again.
  if (const int32_t cached = FromCache(m, key, x, y)) return cached > 0 ? 0 : 1;
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD size = GlyphOutline(m, code, codeType, GGO_NATIVE, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR) return 1;
  if (size == 0) return 0;
  const uint32_t rounded = (size + 3) / 4 * 4;
  auto* buffer = static_cast<uint8_t*>(IMG_Memory_Alloc(m->memory, rounded));
  if (!buffer) return 1;
  IMG_GlyphPath path{};
  // The second call must return the same size as the first, or the buffer is not parsed.
  const bool fetched = GlyphOutline(m, code, codeType, GGO_NATIVE, &gm, size, buffer, &identity) == size &&
                       IMG_Glyph_PathFromNative(m->memory, buffer, size, &path) == 0;
  IMG_Memory_Free(m->memory, buffer);
  if (!fetched) return 1;
  // Turned by the text angle and set upright (y down).
  const double c = turn[0], s = turn[2];
  auto* points = const_cast<IMG_GlyphPoint*>(path.points);
  for (uint16_t i = 0; i < path.pointCount; ++i) {
    const double px = points[i].x, py = points[i].y;
    // At angle 0 this only flips y. At 90 degrees, with c = 0 and s = 1, the point (3,5) becomes
    // (5,3).
    points[i] = IMG_GlyphPoint{float(px * c + py * s), float(px * s - py * c)};
  }
  IMG_GlyphRasterResult result{};
  // The weight is also part of the cache key, so emboldened and plain glyphs get separate entries.
  const int32_t embolden = m->logFont.values[4] > 400 ? 7 : 0;
  const int32_t failed =
      IMG_GlyphRaster_Rasterize(m->rasteriser, &result, IMG_RASTER_RUNS, &path, embolden, m->emSize, 0, false);
  IMG_Glyph_FreePath(m->memory, &path);
  if (failed) return 1;
  IMG_GlyphImage view{};
  IMG_GlyphCache_Insert(m->glyphCache, &key, &result.image, &view);
  // The glyph is drawn from the rasteriser's own result, so it appears even if the cache did not
  // store it. The release has to come after this.
  const int32_t placed = IMG_Glyph_Place(m, result.image, x, y);
  IMG_GlyphRaster_Release(m->rasteriser, &result);
  return placed;
}

int32_t IMG_Glyph_FromGdiBitmap(IMG_FontManager* m, uint8_t high, uint8_t low, int32_t codeType, const double turn[4],
                                double x, double y) {
  const UINT code = UINT(high) * 256 + low;
  if (code == 0x20) return 0;
  if (!m->memoryDc) return 1;
  const IMG_GlyphKey key = CodeKey(m, high, low);
  if (const int32_t cached = FromCache(m, key, x, y)) return cached > 0 ? 0 : 1;
  const MAT2 mat{Fixed(turn[0]), Fixed(turn[1]), Fixed(turn[2]), Fixed(turn[3])};
  GLYPHMETRICS gm{};
  const DWORD size = GlyphOutline(m, code, codeType, GGO_BITMAP, &gm, 0, nullptr, &mat);
  if (size == GDI_ERROR) return 1;
  if (size == 0) return 0;
  const uint32_t rounded = (size + 3) / 4 * 4;
  auto* buffer = static_cast<uint8_t*>(IMG_Memory_Alloc(m->memory, rounded));
  // With no room for the bitmap the outline route takes over, starting again from the cache
  // lookup.
  if (!buffer) return IMG_Glyph_FromOutline(m, high, low, codeType, turn, x, y);
  std::memset(buffer, 0, rounded);
  int32_t result = 1;
  // GDI pads GGO_BITMAP rows to 32 bits: a black box 33 pixels wide has rows of 64 bits, or 8
  // bytes.
  const uint32_t rowBits = (gm.gmBlackBoxX + 31) / 32 * 32;
  if (GlyphOutline(m, code, codeType, GGO_BITMAP, &gm, size, buffer, &mat) == size && gm.gmBlackBoxY <= 0xFFFF &&
      rowBits <= 0xFFF8 && uint64_t(rowBits / 8) * gm.gmBlackBoxY <= size) {
    // GDI gives the origin with y up, so it is negated: an origin y of 12 puts the top row 12
    // pixels above the baseline.
    const IMG_GlyphImage image{float(-gm.gmptGlyphOrigin.y), float(gm.gmptGlyphOrigin.x), uint16_t(gm.gmBlackBoxY),
                               uint16_t(rowBits), 1, uint16_t(rowBits / 8), 0, 0, nullptr, nullptr, buffer, 1};
    IMG_GlyphImage view{};
    IMG_GlyphCache_Insert(m->glyphCache, &key, &image, &view);
    // Form 0 means the cache handed back a run list, which is drawn in place of the bitmap. In the
    // other cases the local buffer is drawn, so it is freed only afterwards.
    if (view.form == 0) {
      result = IMG_Glyph_Place(m, view, x, y);
    } else {
      const IMG_FontBitmap bitmap{gm.gmptGlyphOrigin.x + int32_t(x), int32_t(y) - gm.gmptGlyphOrigin.y,
                                  uint16_t(gm.gmBlackBoxY), uint16_t(rowBits), 1, buffer};
      result = m->ops->drawBitmap && m->ops->drawBitmap(m->pageManager, &bitmap) == 0 ? 0 : 1;
    }
  }
  IMG_Memory_Free(m->memory, buffer);
  return result;
}

int32_t IMG_Glyph_FromTextOut(IMG_FontManager* m, uint8_t first, uint8_t second, int32_t codeType, double x,
                              double y) {
  if (!m->memoryDc) return 1;
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(m->memoryDc, &tm)) return 1;
  const int32_t H = tm.tmAscent + tm.tmDescent + tm.tmInternalLeading;
  const int32_t w = tm.tmItalic ? 2 * tm.tmMaxCharWidth : tm.tmMaxCharWidth;
  int32_t S = std::max(w, H), x0 = 0, y0 = 0;
  const double a = m->textAngle;
  // The start point moves to the corner from which the turned cell runs into the square: at 90
  // degrees the cell lies left of its origin, so x0 = S. At other angles the text starts in the
  // middle of a larger square: a maximum width of 20 and H = 30 give S = 80 and a start at 40, 40.
  if (a == 90) {
    x0 = S;
  } else if (a == 180) {
    x0 = S;
    y0 = S;
  } else if (a == 270) {
    y0 = S;
  } else if (a != 0) {
    S = std::max(4 * tm.tmMaxCharWidth, 2 * H);
    x0 = y0 = S / 2;
  }
  // The bound keeps the 16-bit fields below in range: at 0x7FF8 a one-bit row takes 4096 bytes, or
  // 32768 bits.
  if (S <= 0 || S > 0x7FF8) return 1;
  const bool colour = m->osClass >= 1 && m->osClass <= 3 && a != 0;
  struct {
    BITMAPINFO info;
    RGBQUAD black;
  } bi{};
  // The negative height makes the bitmap top-down, so row 0 in memory is the top row.
  bi.info.bmiHeader = {40, S, -S, 1, WORD(colour ? 24 : 1), BI_RGB, 0, 0, 0, colour ? 0u : 2u, 0};
  // BITMAPINFO has room for one palette entry; the black member right behind it serves as the
  // second. Index 1 is therefore black, and a set bit means ink.
  bi.info.bmiColors[0] = {255, 255, 255, 0};
  bi.black = {0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(m->memoryDc, &bi.info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!dib || !bits) {
    if (dib) DeleteObject(dib);
    return 1;
  }
  // Rows are padded to 4 bytes: S = 33 takes 5 bytes, padded to 8, in one-bit form, and S = 21
  // takes 63, padded to 64, in 24-bit form.
  const uint32_t stride = colour ? (3u * uint32_t(S) + 3) / 4 * 4 : ((uint32_t(S) + 7) / 8 + 3) / 4 * 4;
  HGDIOBJ previous = SelectObject(m->memoryDc, dib);
  int32_t result = 1;
  if (previous) {
    // Both fills are white: palette index 0 in the one-bit form, full components in the other.
    std::memset(bits, colour ? 0xFF : 0x00, size_t(stride) * uint32_t(S));
    SetTextColor(m->memoryDc, 0);
    bool written;
    if (codeType == 2) {
      const WCHAR ch = WCHAR(first << 8 | second);
      written = TextOutW(m->memoryDc, x0, y0, &ch, 1);
    } else {
      const char bytes[2] = {char(first), char(second)};
      // A zero second byte marks a single-byte character.
      written = TextOutA(m->memoryDc, x0, y0, bytes, second ? 2 : 1);
    }
    if (written && !colour) {
      const IMG_FontBitmap bitmap{int32_t(x - x0), int32_t(y - y0), uint16_t(S), uint16_t(stride * 8), 1,
                                  static_cast<const uint8_t*>(bits)};
      result = m->ops->drawBitmap && m->ops->drawBitmap(m->pageManager, &bitmap) == 0 ? 0 : 1;
    } else if (written) {
      // Runs of black pixels, a span each.
      result = 0;
      const auto* p = static_cast<const uint8_t*>(bits);
      for (int32_t r = 0; r < S && result == 0; ++r) {
        const uint8_t* row = p + size_t(r) * stride;
        for (int32_t c = 0; c < S && result == 0;) {
          // Only the first byte of a pixel is tested. A span starts at a 0 and runs on through
          // intermediate values until 0xFF or the row's end.
          if (row[3 * c] != 0) {
            ++c;
            continue;
          }
          const int32_t start = c;
          while (c < S && row[3 * c] != 0xFF) ++c;
          // Both ends are inclusive, and x0 is taken off again: start 5 and c = 9 with x = 100 and
          // x0 = 0 give 105 to 108.
          const double left = x - x0 + start, right = x - x0 + (c - 1);
          result = m->ops->drawSpan && m->ops->drawSpan(m->pageManager, int32_t(y - y0 + r), left, right) == 0 ? 0 : 1;
        }
      }
    }
    // GDI does not delete a bitmap that is still selected, so the old one goes back first.
    SelectObject(m->memoryDc, previous);
  }
  DeleteObject(dib);
  return result;
}
