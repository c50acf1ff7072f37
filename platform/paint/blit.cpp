// Blits between window and memory contexts, with GDI's colour rules for
// monochrome bitmaps.
#include <algorithm>
#include <mutex>

#include "paint/pixels.h"
#include "velwin/image.h"
#include "velwin/last_error.h"

namespace velwin::paint {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

bool SourceRop(DWORD rop) {
  return rop == SRCCOPY || rop == SRCAND || rop == SRCPAINT || rop == SRCINVERT || rop == NOTSRCCOPY ||
         rop == MERGEPAINT || rop == SRCERASE || rop == NOTSRCERASE;
}

uint32_t Apply(DWORD rop, uint32_t d, uint32_t s) {
  switch (rop) {
    case SRCCOPY: return s;
    case SRCAND: return d & s;
    case SRCPAINT: return d | s;
    case SRCINVERT: return d ^ s;
    case MERGEPAINT: return (~s | d) & kWhite;
    case SRCERASE: return s & ~d & kWhite;
    case NOTSRCERASE: return ~(d | s) & kWhite;
    default: return ~s & kWhite;  // NOTSRCCOPY
  }
}

}  // namespace

BOOL PatBltPixels(HDC hdc, int x, int y, int w, int h, DWORD rop) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Pixels p;
  if (!PixelsOfLocked(state, hdc, &p)) return FALSE;
  COLORREF colour = 0;
  bool hollow = false;
  const bool brush = BrushColorLocked(state, static_cast<HBRUSH>(p.dc->brush), &colour, &hollow);
  if ((rop == PATCOPY || rop == PATINVERT) && !brush) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (rop != BLACKNESS && rop != WHITENESS && rop != DSTINVERT && rop != PATCOPY && rop != PATINVERT)
    return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if ((rop == PATCOPY || rop == PATINVERT) && hollow) return TRUE;
  const RECT r{std::min(x, x + w), std::min(y, y + h), std::max(x, x + w), std::max(y, y + h)};
  if (p.window) {  // whole rows of the window's bitmap at once
    const uint32_t px = rop == BLACKNESS ? 0 : rop == WHITENESS ? kWhite : rop == DSTINVERT ? kWhite : Px(colour);
    if (rop == DSTINVERT || rop == PATINVERT)
      p.canvas.Xor(r, px);
    else
      p.canvas.Fill(r, px);
    return TRUE;
  }
  for (int j = r.top; j < r.bottom; ++j)
    for (int i = r.left; i < r.right; ++i) {
      uint32_t d = 0;
      if (!p.Read(i, j, &d)) continue;
      const uint32_t v = rop == BLACKNESS   ? 0
                         : rop == WHITENESS ? kWhite
                         : rop == DSTINVERT ? ~d & kWhite
                         : rop == PATCOPY   ? Px(colour)
                                            : d ^ Px(colour);
      p.Write(i, j, v);
    }
  return TRUE;
}

BOOL StretchBltPixels(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, DWORD rop) {
  if (rop == BLACKNESS || rop == WHITENESS || rop == DSTINVERT || rop == PATCOPY || rop == PATINVERT)
    return PatBltPixels(hdc, x, y, cx, cy, rop);
  if (!SourceRop(rop)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  // Mirroring by negative sizes is not drawn.
  if (cx < 0 || cy < 0 || cx1 < 0 || cy1 < 0) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (cx == 0 || cy == 0 || cx1 == 0 || cy1 == 0) return TRUE;
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  Pixels target, source;
  if (!PixelsOfLocked(state, hdc, &target) || !PixelsOfLocked(state, src, &source)) return FALSE;
  // Monochrome to colour: a device bitmap's 0 bits take the target's text
  // colour and its 1 bits the target's background colour; colour to
  // monochrome: the source's background colour becomes 1, all else 0.
  const bool mono_to_colour = source.Mono() && source.dib->device && !target.Mono();
  const bool colour_to_mono = !source.Mono() && target.Mono();
  const uint32_t text = Px(target.dc->textColor), back = Px(target.dc->bkColor), key = Px(source.dc->bkColor);
  // A copy first: the source may be the same bitmap. Each target pixel
  // takes the source pixel it falls on (nearest pixel), or with HALFTONE
  // the mean of the colour pixels it covers.
  const bool halftone = target.dc->stretchMode == HALFTONE && !source.Mono();
  std::vector<uint32_t> block(size_t(cx) * size_t(cy));
  std::vector<bool> present(block.size());
  for (int j = 0; j < cy; ++j) {
    const int sy = y1 + int(int64_t(j) * cy1 / cy);
    const int sy2 = std::max(sy + 1, y1 + int(int64_t(j + 1) * cy1 / cy));
    for (int i = 0; i < cx; ++i) {
      const int sx = x1 + int(int64_t(i) * cx1 / cx);
      const int sx2 = std::max(sx + 1, x1 + int(int64_t(i + 1) * cx1 / cx));
      uint32_t& v = block[size_t(j) * cx + i];
      present[size_t(j) * cx + i] = halftone ? source.Average(sx, sy, sx2, sy2, &v) : source.Read(sx, sy, &v);
      if (mono_to_colour) v = v == kWhite ? back : text;
      if (colour_to_mono) v = v == key ? kWhite : 0;
    }
  }
  for (int j = 0; j < cy; ++j)
    for (int i = 0; i < cx; ++i) {
      const size_t k = size_t(j) * cx + i;
      uint32_t d = 0;
      if (!present[k] || !target.Read(x + i, y + j, &d)) continue;
      target.Write(x + i, y + j, Apply(rop, d, block[k]));
    }
  return TRUE;
}

BOOL BitBltPixels(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  return StretchBltPixels(hdc, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

}  // namespace velwin::paint
