// EngAlphaBlend: a constant alpha, or the source's own premultiplied alpha
// (AC_SRC_ALPHA, 32 bits a pixel) scaled by the constant alpha.
#include <algorithm>

#include "ddi/blits/eng_target.h"
#include "ddi/blits/raster.h"
#include "ddi/blits/stretch.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using namespace velwin::ddi;

namespace {

// Index 0 is the lowest byte, red in a 0x00BBGGRR colour, and index 2 is blue.
ULONG Channel(COLORREF c, int i) { return (c >> (8 * i)) & 0xFF; }

// Divides to the nearest whole number: 0 * 128 + 255 * 127 = 32385 gives 127.
ULONG Div255(ULONG v) { return (v + 127) / 255; }

// One pixel over another, both 0x00BBGGRR; src_rgb is premultiplied when per_pixel.
COLORREF Blend(COLORREF src_rgb, ULONG src_alpha, COLORREF dst_rgb, BYTE constant, bool per_pixel) {
  COLORREF out = 0;
  // Both weighted products are summed before a single division. The weights add up to 255, so the
  // result cannot exceed 255 and needs no clamp.
  if (!per_pixel) {
    for (int i = 0; i < 3; ++i)
      out |= Div255(Channel(src_rgb, i) * constant + Channel(dst_rgb, i) * (255u - constant)) << (8 * i);
    return out;
  }
  // The destination's weight follows the combined alpha: pixel alpha 128 with constant 255 gives
  // 128, leaving 127 for the destination.
  const ULONG a = Div255(src_alpha * constant);
  for (int i = 0; i < 3; ++i) {
    // The source colour already contains its own alpha, so it is scaled by the constant alone.
    // Blue 128 over white becomes 128 + 127 = 255, green 0 becomes 127.
    const ULONG v = Div255(Channel(src_rgb, i) * constant) + Div255(Channel(dst_rgb, i) * (255u - a));
    // A channel larger than its alpha could push the sum past 255 and carry into the neighbouring
    // channel.
    out |= std::min<ULONG>(v, 255) << (8 * i);
  }
  return out;
}

}  // namespace

BOOL APIENTRY EngAlphaBlend(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                            RECTL* prclSrc, BLENDOBJ* pBlendObj) {
  if (!SurfaceFromObj(psoDest) || !psoSrc || !prclDest || !prclSrc || !pBlendObj)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const BLENDFUNCTION f = pBlendObj->BlendFunction;
  const bool per_pixel = (f.AlphaFormat & AC_SRC_ALPHA) != 0;
  // Per-pixel alpha is taken from the top byte of the source value, which only a 32-bit pixel has.
  if (f.BlendOp != AC_SRC_OVER || (per_pixel && psoSrc->iBitmapFormat != BMF_32BPP))
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!HasBits(psoSrc)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  StretchMap map;
  if (!MapStretch(psoDest, pco, *prclDest, *prclSrc, psoSrc, &map)) return TRUE;
  OwnedSurface source;
  if (!StretchSource(psoSrc, map, &source)) return FALSE;
  const Palette palette = SurfacePalette(psoDest);

  return DrawOnTarget(psoDest, map.area, pco, [&](const SURFOBJ* so, POINTL off, const std::vector<RECTL>& rects) {
    for (const RECTL& r : rects)
      for (LONG y = r.top; y < r.bottom; ++y)
        for (LONG x = r.left; x < r.right; ++x) {
          // Adding off turns a position on so into a destination position; subtracting the area's
          // corner then finds the pixel in the stretched copy. With the area starting at 12,
          // destination column 14 reads copy column 2.
          const ULONG s = GetPixel(source.so, x + off.x - map.area.left, y + off.y - map.area.top);
          // The premultiplied source is read as blue-green-red-alpha; any
          // other source goes through the caller's translation.
          const COLORREF src_rgb = per_pixel ? (((s & 0xFF) << 16) | (s & 0xFF00) | ((s >> 16) & 0xFF))
                                             : PaletteToRgb(palette, XLATEOBJ_iXlate(pxlo, s));
          const COLORREF dst_rgb = PaletteToRgb(palette, GetPixel(so, x, y));
          PutPixel(so, x, y, RgbToPalette(palette, Blend(src_rgb, s >> 24, dst_rgb, f.SourceConstantAlpha, per_pixel)));
        }
    return true;
  });
}
