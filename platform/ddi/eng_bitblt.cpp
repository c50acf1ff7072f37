// EngBitBlt and EngCopyBits: the full ROP4 with mask, brush and source on
// engine bitmaps, and through a temporary bitmap on device surfaces.
#include "ddi/brush.h"
#include "ddi/eng_target.h"
#include "ddi/raster.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using namespace velwin::ddi;

namespace {

// Narrows dest so that the operand rectangle starting at `at` (the operand's
// pixel under dest's top left) stays inside the operand's extent.
void KeepInside(RECTL& dest, POINTL at, const SURFOBJ* operand) {
  const LONG w = dest.right - dest.left, h = dest.bottom - dest.top;
  // Skips the part of dest that lies before the operand's first pixel. With dest from 10 to 110,
  // at.x = -5 and an operand 50 wide, left is 5 and right is min(100, 55) = 55, so dest becomes 15
  // to 65.
  const LONG left = std::max<LONG>(0, -at.x), top = std::max<LONG>(0, -at.y);
  const LONG right = std::min<LONG>(w, operand->sizlBitmap.cx - at.x);
  const LONG bottom = std::min<LONG>(h, operand->sizlBitmap.cy - at.y);
  // Taking the larger of the two edges gives an empty rectangle, not an inverted one, when the
  // operand misses dest: at.x = 60 on a width of 50 makes right -10, and both edges land on
  // dest.left.
  dest = RECTL{dest.left + left, dest.top + top, dest.left + std::max(left, right), dest.top + std::max(top, bottom)};
}

}  // namespace

BOOL APIENTRY EngBitBlt(SURFOBJ* psoTrg, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                        RECTL* prclTrg, POINTL* pptlSrc, POINTL* pptlMask, BRUSHOBJ* pbo, POINTL* pptlBrush,
                        ROP4 rop4) {
  rop4 &= 0xFFFF;
  if (!SurfaceFromObj(psoTrg) || !prclTrg) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // The source and mask points belong to the corner of asked, which stays fixed, while bounds may
  // shrink. The drawing step therefore measures its offsets from asked.
  const RECTL asked = Ordered(*prclTrg);
  RECTL bounds = asked;

  // An operand is checked only when the ROP uses it, so a caller may pass null for the others.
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
  const POINTL brush = pptlBrush ? *pptlBrush : POINTL{0, 0};

  return DrawOnTarget(psoTrg, bounds, pco, [&](const SURFOBJ* so, POINTL off, const std::vector<RECTL>& rects) {
    for (const RECTL& r : rects) {
      BltJob job;
      job.target = so;
      job.rect = r;
      // Adding off takes r from the coordinates of so to those of psoTrg. With asked.left = 100,
      // off.x = 96 and r.left = 10, dx is 6, so this rectangle reads the source from src_at.x + 6.
      const LONG dx = r.left + off.x - asked.left, dy = r.top + off.y - asked.top;
      if (use_source) job.source = psoSrc, job.source_at = POINTL{src_at.x + dx, src_at.y + dy}, job.xlate = pxlo;
      if (use_mask) job.mask = psoMask, job.mask_at = POINTL{mask_at.x + dx, mask_at.y + dy};
      // The origin moves against off, which keeps the pattern anchored to psoTrg: an origin of 0
      // with off.x = 96 becomes -96 in so, and neighbouring rectangles join without a seam.
      if (use_pattern) job.pattern = &pattern, job.brush_origin = POINTL{brush.x - off.x, brush.y - off.y};
      job.rop4 = rop4;
      BltRect(job);
    }
    return true;
  });
}

BOOL APIENTRY EngCopyBits(SURFOBJ* psoDest, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDest,
                          POINTL* pptlSrc) {
  // Both bytes are 0xCC, the source copy, so foreground and background agree and the result
  // depends on neither mask nor brush. The source and its point remain required.
  return EngBitBlt(psoDest, psoSrc, nullptr, pco, pxlo, prclDest, pptlSrc, nullptr, nullptr, nullptr, 0xCCCC);
}
