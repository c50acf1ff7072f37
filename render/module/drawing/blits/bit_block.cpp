// PerformBitBlt: the raster operation decides between a fill, an image,
// nothing, and the engine.
#include "module/drawing/blits/bit_block.h"

#include <algorithm>
#include <array>

#include "module/colour/color_conversion.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/drawing_colours.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/images/image_queue.h"
#include "module/drawing/normalised_rect.h"
#include "module/drawing/raster_codes.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/drawing/images/image_output.h"
#include "module/drawing/blits/source_rows.h"
#include "module/graphics/page_composer.h"
#include "module/job/document.h"
#include "module/job/job_flow.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Turns one bit-block call into page output. PerformBitBlt checks the arguments and the device
// context, lets ClassifyBitBlt sort the low 16 bits of the operation, and sends the call down one
// path: solid fill, brush fill, engine, image, or nothing. The fill and engine paths flush the
// queued images first, so that earlier drawing keeps its place in the order, while the image path
// prepares the colour steps and ends in BlitImage. Both fills go through ClipForFill before they
// draw, because it settles the clip as well as the final coordinates.
constexpr uint8_t kFillWinding = 1;
// Binary raster operation 6 is R2_NOT: it inverts the destination whatever the pen or brush holds.
constexpr int kInvert = 6;

// Each value holds two ternary codes: the low byte applies where the mask is 1, the high byte
// where it is 0. Equal bytes mean that the mask makes no difference.
constexpr uint32_t kRopBlack = 0x0000;
constexpr uint32_t kRopWhite = 0xFFFF;
constexpr uint32_t kRopKeep = 0xAAAA;
constexpr uint32_t kRopInvert = 0x5555;
constexpr uint32_t kRopPatternWhereMask = 0xAAF0;
constexpr uint32_t kRopSourceWhereMask = 0xCCAA;
// The pattern-and-destination codes filled with the brush.
constexpr std::array<uint32_t, 13> kBrushRops = {0x0505, 0x0A0A, 0x0F0F, 0x5050, 0x5555, 0x5A5A, 0x5F5F,
                                                 0xA0A0, 0xA5A5, 0xAFAF, 0xF0F0, 0xF5F5, 0xFAFA};

// Equal edges count as inside, so a clip that matches the fill exactly cuts nothing.
bool Contains(const RECTL& outer, const RECTL& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// Sets the clip of a fill and gives the rectangle to fill: a rectangle clip
// that only cuts an unstretched fill is applied to the rectangle itself.
bool ClipForFill(DEVDATA* devdata, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, RECTL* toFill) {
  *toFill = fill;
  // Equal sizes mean no stretching. For a fill of 100,200,110,210 and a clip of 0,0,105,207 the
  // result is 100,200,105,207 with no clip set. A source rectangle with swapped edges has a
  // negative size, never matches the ordered fill, and takes the general path below.
  if (sourceSize.cx == fill.right - fill.left && sourceSize.cy == fill.bottom - fill.top && clip != nullptr &&
      clip->iDComplexity == DC_RECT && !Contains(clip->rclBounds, fill)) {
    // The rectangle itself is cut: whatever clip the library holds goes.
    if (!SetClipFromClipObject(devdata, nullptr, nullptr, nullptr)) return false;
    const RECTL& c = clip->rclBounds;
    *toFill = NormalisedRect({std::max(fill.left, c.left), std::max(fill.top, c.top), std::min(fill.right, c.right),
                          std::min(fill.bottom, c.bottom)});
    return true;
  }
  return SetClipFromClipObject(devdata, clip, &fill, nullptr) != FALSE;
}

// Expects the colour or brush and the raster mode to be set already. The chain stops at the first
// composer call that does not return 0.
bool DrawFillRectangle(PageComposer* composer, const RECTL& r) {
  return ComposerSetFillMode(composer, kFillWinding) == 0 && ComposerSetDrawMode(composer, kComposerDrawFill) == 0 &&
         ComposerDrawRectangleInts(composer, r.left, r.top, r.right, r.bottom) == 0;
}

BOOL SolidFill(DEVDATA* devdata, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, bool white) {
  if (FlushImageQueue(devdata, true) != 0) return FALSE;
  RECTL r;
  if (!ClipForFill(devdata, clip, fill, sourceSize, &r)) return FALSE;
  uint8_t colour[3];
  // A result of 2 means the colour came back as grey, so the colour space passed with it below has
  // to be grey too; a negative result is a failure.
  const int translated = TranslateDrawingColour(devdata, white ? 0xFFFFFF : 0x000000, colour);
  if (translated < 0) return FALSE;
  PageComposer* composer = devdata->output.composer.get();
  // The raster mode is set even for this plain fill, because an earlier BrushFill may have left
  // the composer inverting.
  return ComposerSetSolidColor(composer, kComposerFill, translated == 2 ? kComposerSpaceGrey : kComposerSpaceRgb, colour) == 0 &&
         ComposerSetFillMode(composer, kFillWinding) == 0 &&
         ComposerSetRopMode(composer, kRopTwoOperand, kRop2CopyPen) == 0 && ComposerSetDrawMode(composer, kComposerDrawFill) == 0 &&
         ComposerDrawRectangleInts(composer, r.left, r.top, r.right, r.bottom) == 0;
}

BOOL BrushFill(DEVDATA* devdata, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, BRUSHOBJ* brush,
               POINTL* brushOrigin, uint32_t rop4) {
  if (FlushImageQueue(devdata, true) != 0) return FALSE;
  RECTL r;
  if (!ClipForFill(devdata, clip, fill, sourceSize, &r)) return FALSE;
  POINTL origin = brushOrigin != nullptr ? *brushOrigin : POINTL{0, 0};
  PageComposer* composer = devdata->output.composer.get();
  // Inversion does not depend on the pattern, so it is the one brush fill that works with a null
  // brush.
  if (rop4 == kRopInvert) {
    if (ComposerSetRopMode(composer, kRopTwoOperand, kInvert) != 0) return FALSE;
  } else {
    if (brush == nullptr) return FALSE;
    const ROP4 rop = rop4;
    if (!SelectBrush(devdata, kBrushFill, &origin, brush, &rop)) return FALSE;
  }
  return DrawFillRectangle(composer, r);
}

BOOL EngineFallback(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                    RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                    POINTL* brushOrigin, uint32_t rop4, int kind, COLORADJUSTMENT* adjustment, ULONG halftoneMode) {
  // Only the stretching call takes both rectangles, the colour adjustment and the halftone mode.
  // EngBitBlt gets the source point instead, and the other values are dropped.
  if (kind == kBltStretchBlt || kind == kBltStretchBltRop)
    return EngStretchBltROP(dest, source, mask, clip, translation, adjustment, brushOrigin, destRect, sourceRect,
                            maskPoint, halftoneMode, brush, rop4);
  return EngBitBlt(dest, source, mask, clip, translation, destRect, sourcePoint, maskPoint, brush, brushOrigin, rop4);
}

}  // namespace

BltCase ClassifyBitBlt(uint32_t rop4, bool hasMask, bool hasBrush) {
  rop4 &= 0xFFFF;
  // The two mask codes have unequal bytes, so they must be tested before the comparison of the
  // bytes, which would send both to the engine.
  if (rop4 == kRopPatternWhereMask) return hasMask ? BltCase::kEngine : BltCase::kBrushFill;
  if (rop4 == kRopSourceWhereMask) return (!hasMask && hasBrush) ? BltCase::kNothingDrawn : BltCase::kImage;
  if ((rop4 >> 8) != (rop4 & 0xFF)) return BltCase::kEngine;
  if (rop4 == kRopBlack || rop4 == kRopWhite) return BltCase::kSolidFill;
  if (rop4 == kRopKeep) return BltCase::kNothing;
  if (std::find(kBrushRops.begin(), kBrushRops.end(), rop4) != kBrushRops.end()) return BltCase::kBrushFill;
  // Sixteen ternary codes ignore the source: the thirteen in kBrushRops plus black, white and
  // keep. All were handled above, so a code that gets here, such as 0xCCCC, reads the source.
  return BltCase::kImage;
}

BOOL PerformBitBlt(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                   RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                   POINTL* brushOrigin, uint32_t rop4, int kind, COLORADJUSTMENT* adjustment, ULONG halftoneMode) {
  if (dest == nullptr || destRect == nullptr || sourceRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The size keeps its sign, unlike the destination, which is put in order on the next line.
  const SIZEL sourceSize{sourceRect->right - sourceRect->left, sourceRect->bottom - sourceRect->top};
  const RECTL fill = NormalisedRect(*destRect);
  DEVDATA* devdata = ValidateDevData(dest->dhpdev);
  if (devdata == nullptr) return FALSE;
  if (devdata->flags & kDevDataDocumentFailed) return FALSE;
  const int ready = PrepareDrawing(devdata);
  // Ignored drawing counts as success, so the caller does not see an error.
  if (ready == kDrawingIgnored) return TRUE;
  if (ready != 0 || devdata->output.composer == nullptr) return FALSE;

  rop4 &= 0xFFFF;
  switch (ClassifyBitBlt(rop4, mask != nullptr, brush != nullptr)) {
    case BltCase::kSolidFill: return SolidFill(devdata, clip, fill, sourceSize, rop4 == kRopWhite);
    case BltCase::kNothing: return FlushImageQueue(devdata, true) == 0;
    // Unlike kNothing, this case leaves the image queue as it is.
    case BltCase::kNothingDrawn: return TRUE;
    case BltCase::kBrushFill: return BrushFill(devdata, clip, fill, sourceSize, brush, brushOrigin, rop4);
    case BltCase::kEngine:
      if (FlushImageQueue(devdata, true) != 0) return FALSE;
      return EngineFallback(dest, source, mask, clip, translation, destRect, sourceRect, sourcePoint, maskPoint,
                            brush, brushOrigin, rop4, kind, adjustment, halftoneMode);
    case BltCase::kImage: break;
  }
  // Of the codes with unequal bytes only 0xCCAA gets this far. It keeps both bytes when a mask and
  // its point are given; otherwise the low byte alone is the code, as 0xCC for 0xCCCC.
  const bool fourOperand = mask != nullptr && maskPoint != nullptr && (rop4 >> 8) != (rop4 & 0xFF);
  const uint8_t ropKind = fourOperand ? kRopFourOperand : kRopThreeOperand;
  const uint32_t ropCode = fourOperand ? rop4 : (rop4 & 0xFF);
  const int bits = source != nullptr ? BitsPerPixelFromFormat(source->iBitmapFormat) : 0;
  ImageQueue* queue = ImageQueueOf(devdata);
  if (PrepareImageColorSteps(ColorObjectsOf(devdata), queue != nullptr ? &queue->run : nullptr, devdata,
                             static_cast<uint32_t>(sourceSize.cx), static_cast<uint32_t>(sourceSize.cy),
                             static_cast<uint32_t>(bits), ropKind, ropCode) != 0)
    return FALSE;
  const POINTL origin = sourcePoint != nullptr ? *sourcePoint : POINTL{sourceRect->left, sourceRect->top};
  // Both destination rectangles are passed: destRect still shows swapped edges, while fill has
  // them in order.
  return BlitImage(devdata, clip, source, fourOperand ? mask : nullptr, sourceSize, origin,
                   fourOperand ? *maskPoint : POINTL{0, 0}, *destRect, fill, translation, brush, brushOrigin, ropKind,
                   ropCode);
}
