// The drawing entries: guard, page, then the body.
#include "pclxl/drawing/xl_drawing_entries.h"

#include "pclxl/context/xl_devdata.h"
#include "pclxl/drawing/blits/xl_alpha_blend.h"
#include "pclxl/drawing/blits/xl_bit_block.h"
#include "pclxl/drawing/paths/xl_path_painting.h"
#include "pclxl/entry/xl_guard.h"
#include "pclxl/image/bitmaps/bitmap_output.h"
#include "module/job/job_flow.h"
#include "pclxl/job/start/xl_document.h"

namespace {

// The device context of a drawing whose page is open, or null (the call
// then fails).
XlDevData* OpenForDrawing(SURFOBJ* surface) {
  XlDevData* dev = GuardXlSurface(surface);
  // Once the document has failed, every later drawing call is refused here, before a page could be
  // opened for it.
  if (dev == nullptr || (dev->flags & kDevDataDocumentFailed)) return nullptr;
  // The page is opened before any body runs, because the bodies take a device context that is
  // ready for drawing operators.
  return XlPrepareDrawing(dev) == 0 ? dev : nullptr;
}

// Source images go to the image output: black-and-white sources of the
// mask ROPs as one-bit images, the rest as bitmaps (plain BitBlt copies may
// take the JPEG route).
int WriteBlitImage(XlDevData* dev, const XlBlitImage& image) {
  // The one-bit route takes neither the clip nor the plain-copy and downsample choices; those go
  // only to the bitmap route below.
  if (image.monochrome)
    return SendMonochromeImage(dev, image.source, image.size, image.sourcePoint, image.destination,
                               image.translation);
  return SendBitmapImage(dev, image.source, image.size, image.sourcePoint, image.destination, image.translation,
                         image.plainCopy, image.downsample, image.clip);
}
// Handed to the blit, alpha and transparent bodies as a function pointer, so they share one way of
// sending images and needn't know the output routines.
constexpr XlImageWriter kImageWriter = WriteBlitImage;

// Common path of the four blit entries. They differ only in the arguments they fill in and in
// kind, which tells the body which call it serves.
BOOL Blt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
         POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, uint32_t rop4, int kind,
         COLORADJUSTMENT* adjustment, ULONG mode) {
  XlDevData* dev = OpenForDrawing(dst);
  if (dev == nullptr) return FALSE;
  return PerformPreparedBitBlt(dev, dst, src, mask, clip, xlate, dstRect, srcRect, srcPoint, maskPoint, brush,
                               brushOrigin, rop4, kind, adjustment, mode, kImageWriter);
}

}  // namespace

BOOL XlPaintPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* xform, BRUSHOBJ* strokeBrush,
                 LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG options, int kind) {
  XlDevData* dev = OpenForDrawing(surface);
  // Images held back in the queue were drawn earlier, so they must reach the stream before the
  // path or they would cover it. The page has to be open first, hence the order of the two tests.
  if (dev == nullptr || FlushImageQueue(dev, true) != 0) return FALSE;
  return PaintPreparedPath(dev, path, clip, xform, strokeBrush, line, fillBrush, brushOrigin, mix, options, kind);
}

BOOL XlCopyBits(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, POINTL* srcPoint) {
  // Tested before Blt, so a call without a target fails without opening a page; the rectangle is
  // also read on the next line.
  if (dstRect == nullptr) return FALSE;
  // This call has no source rectangle. The target's copy gives both the same size, so nothing is
  // scaled: a target of 200 by 100 takes 200 by 100 from the source, and srcPoint tells where that
  // part begins.
  RECTL srcRect = *dstRect;
  // 0xCCCC is the plain source copy for both halves of the ROP4, so neither mask nor brush is
  // needed.
  return Blt(dst, src, nullptr, clip, xlate, dstRect, &srcRect, srcPoint, nullptr, nullptr, nullptr, 0xCCCC,
             kXlBltCopyBits, nullptr, 0);
}

BOOL XlStretchBlt(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                  COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                  POINTL* maskPoint, ULONG mode) {
  (void)halftoneOrigin;
  if (srcRect == nullptr) return FALSE;
  // The stretch calls bring a source rectangle but no source point, so its top left corner serves
  // as the point the shared path expects.
  POINTL srcPoint{srcRect->left, srcRect->top};
  // Always a plain copy, so no brush is passed and the halftone origin goes unused;
  // XlStretchBltRop is the entry that takes both.
  return Blt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, nullptr, nullptr, 0xCCCC,
             kXlBltStretchBlt, adjustment, mode);
}

BOOL XlBitBlt(SURFOBJ* target, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* targetRect,
              POINTL* srcPoint, POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, ROP4 rop4) {
  if (targetRect == nullptr) return FALSE;
  // As in XlCopyBits, equal rectangles mean no scaling; here the caller's own ROP, mask and brush
  // go along.
  RECTL srcRect = *targetRect;
  return Blt(target, src, mask, clip, xlate, targetRect, &srcRect, srcPoint, maskPoint, brush, brushOrigin, rop4,
             kXlBltBitBlt, nullptr, 0);
}

BOOL XlStretchBltRop(SURFOBJ* dst, SURFOBJ* src, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* xlate,
                     COLORADJUSTMENT* adjustment, POINTL* halftoneOrigin, RECTL* dstRect, RECTL* srcRect,
                     POINTL* maskPoint, ULONG mode, BRUSHOBJ* brush, DWORD rop4) {
  if (srcRect == nullptr) return FALSE;
  POINTL srcPoint{srcRect->left, srcRect->top};
  // The halftone origin takes the place of the brush origin, which this call doesn't have
  // separately.
  return Blt(dst, src, mask, clip, xlate, dstRect, srcRect, &srcPoint, maskPoint, brush, halftoneOrigin, rop4,
             kXlBltStretchBltRop, adjustment, mode);
}

BOOL XlAlphaBlend(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
                  BLENDOBJ* blend) {
  XlDevData* dev = OpenForDrawing(dst);
  if (dev == nullptr) return FALSE;
  // Bypasses Blt, since blending has its own body and no ROP, mask or brush.
  return AlphaBlendPrepared(dev, dst, src, clip, xlate, dstRect, srcRect, blend, kImageWriter);
}

// The last argument is the reserved one and is ignored.
BOOL XlTransparentBlt(SURFOBJ* dst, SURFOBJ* src, CLIPOBJ* clip, XLATEOBJ* xlate, RECTL* dstRect, RECTL* srcRect,
                      ULONG transparent, ULONG) {
  XlDevData* dev = OpenForDrawing(dst);
  if (dev == nullptr) return FALSE;
  return TransparentBltPrepared(dev, dst, src, clip, xlate, dstRect, srcRect, transparent, kImageWriter);
}
