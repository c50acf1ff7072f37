// EngStretchBlt, EngStretchBltROP and EngTransparentBlt: the source (and
// mask) brought to the destination's size, then drawn by EngBitBlt.
#include "ddi/blits/eng_target.h"
#include "ddi/blits/raster.h"
#include "ddi/blits/stretch.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

using velwin::Fail;
using namespace velwin::ddi;

namespace {

constexpr ROP4 kSrcCopy = 0xCCCC;
// The low byte 0xCC applies where the mask is 1, the high byte 0xAA where it is 0.
constexpr ROP4 kSrcCopyThroughMask = 0xAACC;  // the source where the mask is 1, the destination kept elsewhere

}  // namespace

// Stretches only the operands that the rop uses into temporary bitmaps covering the mapped area,
// then leaves clipping, colour translation, the brush and the rop itself to EngBitBlt.
BOOL APIENTRY EngStretchBltROP(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                               COLORADJUSTMENT*, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                               POINTL* pptlMask, ULONG iMode, BRUSHOBJ* pbo, DWORD rop4) {
  rop4 &= 0xFFFF;
  if (!SurfaceFromObj(psoDest) || !prclDest || iMode < BLACKONWHITE || iMode > HALFTONE)
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // The rop, not the pointers, decides which operands count: a source passed with a rop that
  // ignores it is neither checked nor stretched.
  const bool use_source = Rop4UsesSource(rop4), use_mask = Rop4UsesMask(rop4);
  // Without source or mask there is nothing to stretch.
  if (!use_source && !use_mask)
    return EngBitBlt(psoDest, nullptr, nullptr, pco, nullptr, prclDest, nullptr, nullptr, pbo, pptlHTOrg, rop4);
  if (!prclSrc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (use_source && !psoSrc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (use_source && !HasBits(psoSrc)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (use_mask && (!HasBits(psoMask) || psoMask->iBitmapFormat != BMF_1BPP)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const POINTL mask_at = pptlMask ? *pptlMask : POINTL{0, 0};

  StretchMap map;
  // A rop that uses only the mask passes the mask surface here in the source's place. A false
  // result ends the call as a success with nothing drawn.
  if (!MapStretch(psoDest, pco, *prclDest, *prclSrc, use_source ? psoSrc : psoMask, &map)) return TRUE;
  // An operand the rop does not use stays unfilled here; EngBitBlt looks at its source and mask
  // only when the rop uses them.
  OwnedSurface source, mask;
  if (use_source && !StretchSource(psoSrc, map, &source)) return FALSE;
  if (use_mask && !StretchMask(psoMask, mask_at, *prclSrc, map, &mask)) return FALSE;
  POINTL zero{0, 0};
  // The temporaries begin at the area's top left, so both are read from zero. The brush origin is
  // passed on unshifted, because the destination rectangle is still in target coordinates.
  return EngBitBlt(psoDest, source.so, mask.so, pco, pxlo, &map.area, &zero, &zero, pbo, pptlHTOrg, rop4);
}

BOOL APIENTRY EngStretchBlt(SURFOBJ* psoDest, SURFOBJ* psoSrc, SURFOBJ* psoMask, CLIPOBJ* pco, XLATEOBJ* pxlo,
                            COLORADJUSTMENT* pca, POINTL* pptlHTOrg, RECTL* prclDest, RECTL* prclSrc,
                            POINTL* pptlMask, ULONG iMode) {
  // Neither rop involves a pattern, so the brush can be null.
  return EngStretchBltROP(psoDest, psoSrc, psoMask, pco, pxlo, pca, pptlHTOrg, prclDest, prclSrc, pptlMask, iMode,
                          nullptr, psoMask ? kSrcCopyThroughMask : kSrcCopy);
}

BOOL APIENTRY EngTransparentBlt(SURFOBJ* psoDst, SURFOBJ* psoSrc, CLIPOBJ* pco, XLATEOBJ* pxlo, RECTL* prclDst,
                                RECTL* prclSrc, ULONG iTransColor, ULONG) {
  if (!SurfaceFromObj(psoDst) || !psoSrc || !prclDst || !prclSrc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (!HasBits(psoSrc)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  StretchMap map;
  if (!MapStretch(psoDst, pco, *prclDst, *prclSrc, psoSrc, &map)) return TRUE;
  OwnedSurface source, mask;
  if (!StretchSource(psoSrc, map, &source)) return FALSE;
  const SIZEL size = source.so->sizlBitmap;
  if (!MakeBitmap(mask, size, BMF_1BPP)) return FALSE;
  // The transparent colour is compared with the source's own pixel values.
  std::vector<ULONG> row(static_cast<size_t>(size.cx));
  // The stretched copy is read with the original source's format, so the fetched values can be
  // compared with iTransColor directly.
  const FetchRowFn fetch = FetchRowFor(psoSrc->iBitmapFormat);
  for (LONG y = 0; y < size.cy; ++y) {
    fetch(ScanLine(source.so, y), 0, size.cx, row.data());
    // Matching pixels keep the mask's initial 0 and so leave the destination alone. Source values
    // 1, 9, 2, 9 with iTransColor 9 give the mask 1, 0, 1, 0.
    for (LONG x = 0; x < size.cx; ++x)
      if (row[static_cast<size_t>(x)] != iTransColor) PutPixel(mask.so, x, y, 1);
  }
  POINTL zero{0, 0};
  // Translation through pxlo happens only in this call, after the mask is complete, so two source
  // values that translate to the same colour are still told apart.
  return EngBitBlt(psoDst, source.so, mask.so, pco, pxlo, &map.area, &zero, &zero, nullptr, nullptr,
                   kSrcCopyThroughMask);
}
