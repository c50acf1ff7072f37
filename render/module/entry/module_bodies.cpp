// The render module's bodies behind the shared exports: its guard, job
// calls and escapes, and the drawing bodies with the source rectangle and
// blit kind each call passes.
#include "module/context/devdata.h"
#include "module/drawing/blits/bit_block.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/paths/path_painting.h"
#include "module/drawing/text/text_out.h"
#include "module/entry/escapes/escape_dispatch.h"
#include "module/entry/export_bodies.h"
#include "module/job/document_calls.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

DEVDATA* GuardSurface(SURFOBJ* surface) {
  if (surface == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ValidateDevData(surface->dhpdev);
}

BOOL BlitCopy(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, POINTL* srcPoint) {
  RECTL srcRect = *dstRect;
  return PerformBitBlt(dst, src, nullptr, clip, xlate, dstRect, &srcRect, srcPoint, nullptr, nullptr, nullptr, 0xCCCC,
                       kBltCopyBits, nullptr, 0);
}

BOOL BlitStretch(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                COLORADJUSTMENT* adjustment, POINTL*, RECTL* dstRect, RECTL* srcRect, POINTL* maskPoint, ULONG mode) {
  POINTL srcPoint{srcRect->left, srcRect->top};
  return PerformBitBlt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, nullptr, nullptr, 0xCCCC,
                       kBltStretchBlt, adjustment, mode);
}

BOOL BlitRop(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
            POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  RECTL srcRect = *targetRect;
  return PerformBitBlt(target, src, mask, clip, xlate, targetRect, &srcRect, srcPoint, maskPoint, brush, brushOrigin,
                       rop4, kBltBitBlt, nullptr, 0);
}

BOOL BlitStretchRop(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                   COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                   POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop4) {
  POINTL srcPoint{srcRect->left, srcRect->top};
  return PerformBitBlt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, brush, halftoneOrigin,
                       rop4, kBltStretchBltRop, adjustment, mode);
}

const RenderDrawingBodies kDrawing{
    .copyBits = BlitCopy,
    .stretchBlt = BlitStretch,
    .bitBlt = BlitRop,
    .stretchBltRop = BlitStretchRop,
    .paintPath = PaintPath,
    .alphaBlend = PerformAlphaBlend,
    .transparentBlt = PerformTransparentBlt,
    .textOut = PerformTextOut,
    .realizeBrush = PerformRealizeBrush,
};

}  // namespace

const RenderExportBodies kRenderExportBodies{
    .guardSurface = GuardSurface,
    .startDoc = DoStartDoc,
    .startPage = DoStartPage,
    .sendPage = DoSendPage,
    .endDoc = DoEndDoc,
    .escape = DispatchDrvEscape,
    .drawing = &kDrawing,
};
