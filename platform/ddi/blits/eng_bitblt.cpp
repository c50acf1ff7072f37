// EngBitBlt and EngCopyBits: the full ROP4 with mask, brush and source on
// engine bitmaps, and through a temporary bitmap on device surfaces.
#include <cstdint>

#include "ddi/brush.h"
#include "ddi/blits/eng_target.h"
#include "ddi/blits/raster.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using namespace velwin::ddi;

namespace {

// Narrows dest so that the operand rectangle starting at `at` (the operand's
// pixel under dest's top left) stays inside the operand's extent.
void KeepInside(RECTL& dest, POINTL at, const SURFOBJ* operand) {
  // 64 bits: the caller's coordinates may lie anywhere in the LONG range.
  const int64_t left = std::max<int64_t>(dest.left, int64_t{dest.left} - at.x);
  const int64_t top = std::max<int64_t>(dest.top, int64_t{dest.top} - at.y);
  const int64_t right = std::min<int64_t>(dest.right, int64_t{dest.left} - at.x + operand->sizlBitmap.cx);
  const int64_t bottom = std::min<int64_t>(dest.bottom, int64_t{dest.top} - at.y + operand->sizlBitmap.cy);
  if (left >= right || top >= bottom) {
    dest = RECTL{0, 0, 0, 0};
    return;
  }
  dest = RECTL{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
}

// The operand's pixel under target pixel x of a blit whose rectangle starts at left.
LONG Follow(LONG at, LONG x, LONG left) { return static_cast<LONG>(int64_t{at} + x - left); }

}  // namespace

BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                        ROP4 rop4) {
  rop4 &= 0xFFFF;
  if (!SurfaceFromObj(psoTrg) || !prclTrg) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const RECTL asked = Ordered(*prclTrg);
  RECTL bounds = asked;

  const bool use_source = Rop4UsesSource(rop4), use_mask = Rop4UsesMask(rop4), use_pattern = Rop4UsesPattern(rop4);
  POINTL src_at{}, mask_at{};
  if (use_source) {
    if (!psoSrc || !pptlSrc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The engine cannot read a device's pixels back.
    if (!HasBits(psoSrc)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
    src_at = *pptlSrc;
    KeepInside(bounds, src_at, psoSrc);
  }
  if (use_mask) {
    if (!HasBits(psoMask) || psoMask->iBitmapFormat != BMF_1BPP) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    mask_at = pptlMask ? *pptlMask : POINTL{0, 0};
    KeepInside(bounds, mask_at, psoMask);
  }
  DevicePattern pattern;
  if (use_pattern && !ResolveBrush(pbo, psoTrg, &pattern)) return FALSE;
  POINTL brush = pptlBrush ? *pptlBrush : POINTL{0, 0};
  // Only the origin's place inside the pattern matters; reduced, it cannot overflow.
  if (use_pattern && !pattern.solid) {
    brush.x = static_cast<LONG>(((int64_t{brush.x} % pattern.cx) + pattern.cx) % pattern.cx);
    brush.y = static_cast<LONG>(((int64_t{brush.y} % pattern.cy) + pattern.cy) % pattern.cy);
  }

  return DrawOnTarget(psoTrg, bounds, pco, [&](const SURFOBJ* so, POINTL off, const std::vector<RECTL>& rects) {
    for (const RECTL& r : rects) {
      BltJob job;
      job.target = so;
      job.rect = r;
      const LONG x = r.left + off.x, y = r.top + off.y;
      if (use_source) {
        job.source = psoSrc;
        job.xlate = pxlo;
        job.source_at = POINTL{Follow(src_at.x, x, asked.left), Follow(src_at.y, y, asked.top)};
      }
      if (use_mask) {
        job.mask = psoMask;
        job.mask_at = POINTL{Follow(mask_at.x, x, asked.left), Follow(mask_at.y, y, asked.top)};
      }
      if (use_pattern) {
        job.pattern = &pattern;
        job.brush_origin = POINTL{brush.x - off.x, brush.y - off.y};
      }
      job.rop4 = rop4;
      BltRect(job);
    }
    return true;
  });
}

BOOL APIENTRY EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                          POINTL* pptlSrc) {
  return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}
