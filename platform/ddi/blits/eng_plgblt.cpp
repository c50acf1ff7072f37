// EngPlgBlt: the source rectangle mapped onto a parallelogram (rotated or
// sheared bitmaps). Each destination pixel whose centre falls inside shows
// the source pixel under it; the result is drawn through a mask by EngBitBlt.
#include <algorithm>
#include <cmath>

#include "ddi/blits/eng_target.h"
#include "ddi/blits/raster.h"
#include "ddi/blits/stretch.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using namespace velwin::ddi;

BOOL APIENTRY EngPlgBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMsk, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        COLORADJUSTMENT*, POINTL*, POINTFIX* pptfx, RECTL* prcl, POINTL* pptl, ULONG iMode) {
  if (!SurfaceFromObj(psoTrg) || !psoSrc || !pptfx || !prcl || iMode < BLACKONWHITE || iMode > HALFTONE)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!HasBits(psoSrc)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (psoMsk && (!HasBits(psoMsk) || psoMsk->iBitmapFormat != BMF_1BPP)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const RECTL s = Ordered(*prcl);
  if (IsEmpty(s)) return TRUE;

  // Corners in pixels: A the source's top left, B its top right, C its bottom left.
  const double ax = pptfx[0].x / 16.0, ay = pptfx[0].y / 16.0;
  const double ux = pptfx[1].x / 16.0 - ax, uy = pptfx[1].y / 16.0 - ay;
  const double vx = pptfx[2].x / 16.0 - ax, vy = pptfx[2].y / 16.0 - ay;
  const double det = ux * vy - uy * vx;
  if (std::fabs(det) < 1e-9) return TRUE;  // a flat parallelogram covers no pixel centre

  const double xs[] = {ax, ax + ux, ax + vx, ax + ux + vx}, ys[] = {ay, ay + uy, ay + vy, ay + uy + vy};
  const auto clamp = [](double v) { return static_cast<LONG>(std::fmax(-2e9, std::fmin(2e9, v))); };
  RECTL area{clamp(std::floor(*std::min_element(xs, xs + 4))), clamp(std::floor(*std::min_element(ys, ys + 4))),
             clamp(std::ceil(*std::max_element(xs, xs + 4))), clamp(std::ceil(*std::max_element(ys, ys + 4)))};
  area = Intersect(area, Extent(psoTrg));
  if (pco && pco->iDComplexity != DC_TRIVIAL) area = Intersect(area, pco->rclBounds);
  if (IsEmpty(area)) return TRUE;

  const SIZEL size{area.right - area.left, area.bottom - area.top};
  OwnedSurface source, mask;
  if (!MakeBitmap(source, size, psoSrc->iBitmapFormat) || !MakeBitmap(mask, size, BMF_1BPP)) return FALSE;
  const POINTL mask_at = pptl ? *pptl : POINTL{0, 0};
  const double sw = s.right - s.left, sh = s.bottom - s.top;
  for (LONG y = 0; y < size.cy; ++y)
    for (LONG x = 0; x < size.cx; ++x) {
      const double px = area.left + x + 0.5 - ax, py = area.top + y + 0.5 - ay;
      const double u = (px * vy - py * vx) / det, v = (ux * py - uy * px) / det;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const LONG sx = s.left + std::min(static_cast<LONG>(u * sw), static_cast<LONG>(sw) - 1);
      const LONG sy = s.top + std::min(static_cast<LONG>(v * sh), static_cast<LONG>(sh) - 1);
      // Pixels outside the source are not read.
      if (sx < 0 || sy < 0 || sx >= psoSrc->sizlBitmap.cx || sy >= psoSrc->sizlBitmap.cy) continue;
      if (psoMsk) {
        const LONG mx = mask_at.x + sx - s.left, my = mask_at.y + sy - s.top;
        if (mx < 0 || my < 0 || mx >= psoMsk->sizlBitmap.cx || my >= psoMsk->sizlBitmap.cy ||
            !GetPixel(psoMsk, mx, my))
          continue;
      }
      PutPixel(source.so, x, y, GetPixel(psoSrc, sx, sy));
      PutPixel(mask.so, x, y, 1);
    }
  POINTL zero{0, 0};
  return EngBitBlt(psoTrg, source.so, mask.so, pco, pxlo, &area, &zero, &zero, nullptr, nullptr, 0xAACC);
}
