// The bit-block body: the ROP4 decides between a fill, nothing, a source
// image and the engine.
#include "pclxl/drawing/blits/xl_bit_block.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "module/colour/color_conversion.h"
#include "pclxl/context/xl_devdata.h"
#include "module/drawing/images/image_queue.h"
#include "module/drawing/normalised_rect.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/drawing/paths/xl_clip.h"
#include "pclxl/drawing/paint/xl_stamp.h"
#include "module/drawing/blits/source_rows.h"
#include "pclxl/drawing/blits/xl_surface_pixels.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/path_operators.h"
#include "pclxl/image/bitmaps/bitmap_rows.h"
#include "pclxl/image/bitmaps/downsample.h"
#include "module/job/job_flow.h"
#include "module/settings/setting_numbers.h"
#include "pclxl/state/state_operators.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// Routes one bit-block call through ClassifyXlBitBlt and then down a single path. The fill paths
// flush the image queue, work out the rectangle with ClipForFill and draw it. The engine path
// flushes and then passes the arguments on. The image path chooses colour steps, trims source and
// destination together, sets ROP, brush and clip on the device, and gives an XlBlitImage to the
// caller's writer. The device data carries state between these steps, so their order matters.
constexpr uint32_t kRopBlack = 0x0000;
constexpr uint32_t kRopWhite = 0xFFFF;
constexpr uint32_t kRopKeep = 0xAAAA;
constexpr uint32_t kRopSourceWhereMask = 0xCCAA;
// A ROP3 ignores the source when each of its hex digits is 0, 5, A or F, which gives sixteen
// codes. The thirteen here are those without 0x00 and 0xFF, which are solid fills, and 0xAA, which
// leaves the destination alone.
constexpr std::array<uint32_t, 13> kPatternRops = {0x0505, 0x0A0A, 0x0F0F, 0x5050, 0x5555, 0x5A5A, 0x5F5F,
                                                   0xA0A0, 0xA5A5, 0xAFAF, 0xF0F0, 0xF5F5, 0xFAFA};
// One byte keeps the destination (0xAA) and the other paints with the pattern. Without a mask
// these count as plain brush fills; with one they go to the engine.
constexpr std::array<uint32_t, 2> kPatternWhereMaskRops = {0xAAA0, 0xAAF0};
// ROP3s that do not use the pattern.
constexpr std::array<uint8_t, 12> kNoPatternRops = {0x11, 0x22, 0x33, 0x44, 0x66, 0x77,
                                                    0x88, 0x99, 0xBB, 0xCC, 0xDD, 0xEE};
constexpr uint16_t kCropImagesToClip = 29253;
constexpr uint8_t kCopy = 0xCC;
constexpr uint32_t kDownsampleBytes = 3;  // sources above 8 bits go out as 24-bit rows

// Edges may coincide: an inner rectangle equal to the outer one counts as contained.
bool Contains(const RECTL& outer, const RECTL& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

bool Empty(const RECTL& r) { return r.right <= r.left || r.bottom <= r.top; }

// The clip of a fill, and the rectangle to fill: an unstretched fill that a
// rectangle clip only cuts is cut here and drawn without a clip. false on
// failure; *toFill empty when nothing is left.
bool ClipForFill(XlDevData* dev, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, RECTL* toFill) {
  *toFill = fill;
  // Equal source and destination extents mean the fill is not stretched. With a clip of
  // 0,0,100,100 and a fill of 50,50,150,150 the rectangle becomes 50,50,100,100. A fill already
  // inside the clip skips this branch and goes through ApplyClip.
  if (sourceSize.cx == fill.right - fill.left && sourceSize.cy == fill.bottom - fill.top && clip != nullptr &&
      clip->iDComplexity == DC_RECT && !Contains(clip->rclBounds, fill)) {
    // Has to succeed before the cut rectangle is used, because that rectangle is drawn with no
    // clip of its own.
    if (!ClipToPageForCut(dev)) return false;
    const RECTL& c = clip->rclBounds;
    *toFill = {std::max(fill.left, c.left), std::max(fill.top, c.top), std::min(fill.right, c.right),
               std::min(fill.bottom, c.bottom)};
    // When clip and fill do not meet, the maxima and minima cross and the result has right <= left
    // or bottom <= top. Callers therefore test Empty before drawing.
    return true;
  }
  return ApplyClip(dev, clip, &fill, nullptr) != 0;
}

bool DrawRectangle(XlDevData* dev, const RECTL& r) {
  return XlDrawRectangle(dev, POINTL{r.left, r.top}, POINTL{r.right, r.bottom}) == 0;
}

BOOL SolidFill(XlDevData* dev, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, bool white) {
  // Flushing comes first so that images queued by earlier calls are not drawn after this fill.
  // Zero is success here, unlike the bool helpers below.
  if (FlushImageQueue(dev, true) != 0) return FALSE;
  RECTL r;
  if (!ClipForFill(dev, clip, fill, sourceSize, &r)) return FALSE;
  if (Empty(r)) return TRUE;
  const uint8_t level = white ? 255 : 0;
  const uint8_t colour[3] = {level, level, level};
  // The fill goes with the colour as the job's conversion gives it.
  return XlSetPenNull(dev) == 0 && SetSolidColorPenBrush(dev, colour, kXlTargetBrush, false) &&
                 XlSetFillMode(dev, kXlEvenOdd) == 0 && XlSetRop(dev, 0xF0) == 0 && SetXlTxModes(dev, kXlTxOpaque) &&
                 DrawRectangle(dev, r)
             ? TRUE
             : FALSE;
}

BOOL BrushFill(XlDevData* dev, CLIPOBJ* clip, const RECTL& fill, SIZEL sourceSize, BRUSHOBJ* brush,
               POINTL* brushOrigin, uint32_t rop4) {
  if (FlushImageQueue(dev, true) != 0) return FALSE;
  RECTL r;
  if (!ClipForFill(dev, clip, fill, sourceSize, &r)) return FALSE;
  if (Empty(r)) return TRUE;
  // A local copy is handed to RealizeBrush, so a missing origin becomes 0,0 and the caller's point
  // is not passed on.
  POINTL origin = brushOrigin != nullptr ? *brushOrigin : POINTL{0, 0};
  const uint16_t rop = static_cast<uint16_t>(rop4);
  const int passes = WantsSecondStampPass(dev) ? 2 : 1;
  // Each pass realizes the brush for its own target and then draws the same rectangle. A failure
  // in the second pass fails the call although the first rectangle has already been drawn.
  for (int pass = 0; pass < passes; ++pass) {
    if (!RealizeBrush(dev, pass == 0 ? kXlTargetBrush : kXlTargetBrushSecondPass, &origin, brush, &rop) ||
        XlSetPenNull(dev) != 0 || XlSetFillMode(dev, kXlEvenOdd) != 0 || !DrawRectangle(dev, r))
      return FALSE;
  }
  return TRUE;
}

BOOL EngineFallback(SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip, XLATEOBJ* translation,
                    RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint, POINTL* maskPoint, BRUSHOBJ* brush,
                    POINTL* brushOrigin, uint32_t rop4, int kind, COLORADJUSTMENT* adjustment, ULONG stretchMode) {
  // The two stretch kinds need the whole source rectangle, the colour adjustment and the stretch
  // mode. The remaining kinds go to EngBitBlt, which takes just a source point.
  if (kind == kXlBltStretchBlt || kind == kXlBltStretchBltRop)
    return EngStretchBltROP(dest, source, mask, clip, translation, adjustment, brushOrigin, destRect, sourceRect,
                            maskPoint, stretchMode, brush, rop4);
  return EngBitBlt(dest, source, mask, clip, translation, destRect, sourcePoint, maskPoint, brush, brushOrigin, rop4);
}

bool BlackOrWhite(ULONG colour) {
  // The top byte is dropped before comparing, so 0xFF000000 counts as black.
  colour &= 0xFFFFFF;
  return colour == 0 || colour == 0xFFFFFF;
}

// Cuts a destination span [*lo, *hi) by the share of the source cut at
// each end (before, after) of `total` source pixels.
void CutSpan(LONG* lo, LONG* hi, int64_t before, int64_t after, int64_t total) {
  // The arithmetic is 64-bit because span times before can exceed a LONG. For a span 0 to 440 over
  // 220 source pixels with 10 cut at each end, the result is 20 to 420. Total must not be zero,
  // and the final maximum keeps the end from falling below the start when both cuts meet.
  const int64_t span = int64_t{*hi} - *lo;
  const int64_t newLo = *lo + span * before / total;
  const int64_t newHi = *hi - span * after / total;
  *lo = static_cast<LONG>(newLo);
  *hi = static_cast<LONG>(std::max(newLo, newHi));
}

}  // namespace

XlBltCase ClassifyXlBitBlt(uint32_t rop4, bool hasMask, bool hasBrush) {
  // Bits above the low 16 are ignored, so 0x1CCCC is sorted as 0xCCCC.
  rop4 &= 0xFFFF;
  // The order of these tests matters: 0x0000, 0x5A5A and 0xAAAA also have two equal bytes, so the
  // equal-byte test for images must stay behind the fills and the keep case.
  if (rop4 == kRopBlack || rop4 == kRopWhite) return XlBltCase::kSolidFill;
  if (std::find(kPatternRops.begin(), kPatternRops.end(), rop4) != kPatternRops.end()) return XlBltCase::kBrushFill;
  if (std::find(kPatternWhereMaskRops.begin(), kPatternWhereMaskRops.end(), rop4) != kPatternWhereMaskRops.end())
    return hasMask ? XlBltCase::kEngine : XlBltCase::kBrushFill;
  if (rop4 == kRopKeep) return XlBltCase::kFlushOnly;
  // With a mask, or without a brush, 0xCCAA falls through; its bytes differ, so it ends at the
  // engine.
  if (rop4 == kRopSourceWhereMask && !hasMask && hasBrush) return XlBltCase::kNothingDrawn;
  if ((rop4 >> 8) == (rop4 & 0xFF)) return XlBltCase::kImage;
  return XlBltCase::kEngine;
}

bool ClipBlitSource(const SURFOBJ* source, POINTL* point, SIZEL* size, RECTL* destination) {
  // Besides rejecting empty sizes, this keeps the width and height that CutSpan divides by above
  // zero. A false return leaves point, size and destination unchanged.
  if (source == nullptr || size->cx <= 0 || size->cy <= 0) return false;
  const int64_t w = size->cx, h = size->cy;
  const int64_t x0 = point->x, y0 = point->y;
  // The ends are formed in 64 bits, so a large point plus a large size cannot wrap before it is
  // limited to the surface.
  const int64_t x1 = std::min<int64_t>(x0 + w, source->sizlBitmap.cx);
  const int64_t y1 = std::min<int64_t>(y0 + h, source->sizlBitmap.cy);
  const int64_t cx0 = std::max<int64_t>(x0, 0), cy0 = std::max<int64_t>(y0, 0);
  if (x1 <= cx0 || y1 <= cy0) return false;
  // The destination loses what the source loses, in proportion, so the
  // part that is left lands where it would have landed.
  CutSpan(&destination->left, &destination->right, cx0 - x0, x0 + w - x1, w);
  CutSpan(&destination->top, &destination->bottom, cy0 - y0, y0 + h - y1, h);
  *point = {static_cast<LONG>(cx0), static_cast<LONG>(cy0)};
  *size = {static_cast<LONG>(x1 - cx0), static_cast<LONG>(y1 - cy0)};
  return true;
}

bool IsBlackWhiteSourceForMaskRop(SURFOBJ* source, POINTL point, XLATEOBJ* translation, BRUSHOBJ* brush,
                                  uint8_t rop3, LONG width, LONG height) {
  // An iSolidColor of 0xFFFFFFFF marks a brush that is not one solid colour.
  if (source == nullptr || brush == nullptr || brush->iSolidColor == 0xFFFFFFFFu) return false;
  if (rop3 != 0xB8 && rop3 != 0xE2) return false;
  const ULONG format = source->iBitmapFormat;
  // Pixels of 24-bit surfaces are compared as read; those of other formats go through the
  // translation when there is one.
  const auto translate = [&](ULONG v) {
    return translation != nullptr && format != BMF_24BPP ? XLATEOBJ_iXlate(translation, v) : v;
  };
  // A one-bit surface has just two possible values, so translating 0 and 1 answers for the whole
  // image without reading a pixel.
  if (format == BMF_1BPP) return BlackOrWhite(translate(0)) && BlackOrWhite(translate(1));
  if (BitsPerPixelFromFormat(format) == 0 || source->pvScan0 == nullptr) return false;
  // The scan reads width times height pixels from point without bounds checks of its own, so the
  // area must lie on the surface. BlitSourceImage calls this after ClipBlitSource for that reason.
  // It stops at the first other colour.
  for (LONG y = 0; y < height; ++y) {
    for (LONG x = 0; x < width; ++x) {
      if (!BlackOrWhite(translate(ReadSurfacePixel(source, point.x + x, point.y + y)))) return false;
    }
  }
  return true;
}

bool PrepareImageDownsampling(XlDevData* dev, const SURFOBJ* source, const RECTL& destination, uint8_t rop3,
                              SIZEL size, SIZEL* outSize) {
  if (dev == nullptr || source == nullptr || outSize == nullptr) return false;
  *outSize = size;
  // By now *outSize holds the original size, so a caller that gets false from here on still has a
  // usable size.
  if (rop3 != kCopy || BitsPerPixelFromFormat(source->iBitmapFormat) <= 8 || size.cx <= 0 || size.cy <= 0)
    return false;
  // Only the low byte is the switch: a value of 0x100 counts as off.
  if ((ReadSettingNumber(dev, SettingId::kDownsampleOn) & 0xFF) == 0) return false;
  const int32_t target = ReadSettingNumber(dev, SettingId::kDownsampleResolution);
  const int32_t resolutionX = ReadSettingNumber(dev, SettingId::kResolutionX);
  const int32_t resolutionY = ReadSettingNumber(dev, SettingId::kResolutionY);
  if (target <= 0 || resolutionX <= 0 || resolutionY <= 0) return false;
  uint32_t width = 0, height = 0;
  if (!ComputeDownsampledSize(static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy),
                              static_cast<uint32_t>(destination.right - destination.left),
                              static_cast<uint32_t>(destination.bottom - destination.top), static_cast<uint32_t>(target),
                              static_cast<uint32_t>(resolutionX), static_cast<uint32_t>(resolutionY), &width, &height))
    return false;
  *outSize = SIZEL{static_cast<LONG>(width), static_cast<LONG>(height)};
  return true;
}

int BlitSourceImage(XlDevData* dev, CLIPOBJ* clip, SURFOBJ* source, SIZEL size, POINTL sourcePoint,
                    const RECTL& destRect, XLATEOBJ* translation, BRUSHOBJ* brush, POINTL* brushOrigin, int kind,
                    uint8_t rop3, XlImageWriter writer) {
  if (dev == nullptr || source == nullptr) return 0;
  // Only 24-bit sources may come without a translation; their pixel values are taken as colours
  // directly.
  if (translation == nullptr && source->iBitmapFormat != BMF_24BPP) return 0;
  RECTL dest = NormalisedRect(destRect);
  // Nothing to draw, before any scale is formed.
  if (Empty(dest) || size.cx == 0 || size.cy == 0) return 1;
  // Taken before the source is clipped, from the extents as requested. The crop further down
  // relies on one source pixel per destination pixel.
  const bool stretched = size.cx != dest.right - dest.left || size.cy != dest.bottom - dest.top;
  if (!ClipBlitSource(source, &sourcePoint, &size, &dest)) return 1;
  if (Empty(dest)) return 1;
  // Tested on the clipped area, so pixels outside the part to be drawn cannot spoil a
  // black-and-white result.
  const bool mono = kind == kXlBltBitBlt && IsBlackWhiteSourceForMaskRop(source, sourcePoint, translation, brush,
                                                                          rop3, size.cx, size.cy);
  if (XlSetRop(dev, rop3) < 0) return 0;
  // A ROP3 ignores the pattern when its two hex digits are equal. The list leaves out 0x00, 0x55,
  // 0xAA and 0xFF, which do not read the source either and are sorted away before the image path.
  const bool usesPattern = std::find(kNoPatternRops.begin(), kNoPatternRops.end(), rop3) == kNoPatternRops.end();
  if (brush != nullptr && usesPattern) {
    // No ROP is passed, because XlSetRop has already set it above.
    if (!RealizeBrush(dev, kXlTargetBrush, brushOrigin, brush, nullptr)) return 0;
  } else if (!SetXlTxModes(dev, kXlTxOpaque)) {
    return 0;
  }
  const ColorConversion* colour = ColorObjectsOf(dev);
  // With kStepHoldBack set, no clip is applied here; the writer still receives the clip object in
  // the image record.
  const bool libraryPass = colour != nullptr && (colour->imageSteps & kStepHoldBack) != 0;
  if (!libraryPass && !ApplyClip(dev, clip, &dest, nullptr)) return 0;
  // Cropping moves source and destination by the same pixel counts, which is right only without
  // stretching. A destination 0 to 100 under a clip 20 to 80 loses 20 columns at each side: the
  // source starts 20 further in, the size drops to 60 and the destination becomes 20 to 80. If
  // nothing remains, the call succeeds without writing. The 16-bit limit below is checked on the
  // cropped sizes.
  if (!stretched && clip != nullptr && clip->iDComplexity == DC_RECT &&
      ReadSettingNumber(dev, kCropImagesToClip, 0) != 0) {
    const RECTL& c = clip->rclBounds;
    const LONG left = std::max<LONG>(c.left - dest.left, 0), top = std::max<LONG>(c.top - dest.top, 0);
    const LONG right = std::max<LONG>(dest.right - c.right, 0), bottom = std::max<LONG>(dest.bottom - c.bottom, 0);
    if (left + right >= size.cx || top + bottom >= size.cy) return 1;
    sourcePoint.x += left;
    sourcePoint.y += top;
    size.cx -= left + right;
    size.cy -= top + bottom;
    dest = {dest.left + left, dest.top + top, dest.right - right, dest.bottom - bottom};
  }
  // PCL XL carries image and destination sizes in 16 bits.
  if (size.cx > 0xFFFF || size.cy > 0xFFFF || dest.right - dest.left > 0xFFFF || dest.bottom - dest.top > 0xFFFF)
    return 0;
  // Checked this late so that a blit with nothing to draw still succeeds without a writer.
  if (writer == nullptr) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return 0;
  }
  // This record lives on the stack and the image only points to it, so a writer must not keep the
  // pointer after it returns.
  DownsampleRecord downsample;
  SIZEL reduced{};
  if (kind == kXlBltBitBlt && PrepareImageDownsampling(dev, source, dest, rop3, size, &reduced))
    BuildDownsampleTables(&downsample, static_cast<uint32_t>(size.cx), static_cast<uint32_t>(size.cy),
                          static_cast<uint32_t>(reduced.cx), static_cast<uint32_t>(reduced.cy), kDownsampleBytes);
  XlBlitImage image;
  image.downsample = &downsample;  // inactive unless the tables were built
  image.source = source;
  image.sourcePoint = sourcePoint;
  image.size = size;
  image.destination = dest;
  image.translation = translation;
  image.clip = clip;
  // The scales use the clipped size, not the reduced one. A 95 by 10 source on a 95 by 20
  // destination gives 1.0 and 0.5. The divisors are positive because empty destinations have
  // returned already.
  image.scaleX = static_cast<double>(size.cx) / (dest.right - dest.left);
  image.scaleY = static_cast<double>(size.cy) / (dest.bottom - dest.top);
  image.monochrome = mono;
  image.plainCopy = kind == kXlBltBitBlt && rop3 == kCopy;
  return writer(dev, image);
}

BOOL PerformPreparedBitBlt(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                           XLATEOBJ* translation, RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint,
                           POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, uint32_t rop4, int kind,
                           COLORADJUSTMENT* adjustment, ULONG stretchMode, XlImageWriter writer) {
  if (dev == nullptr || destRect == nullptr || sourceRect == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  rop4 &= 0xFFFF;
  // Mirrored rectangles have negative extents; the absolute value makes them comparable with the
  // normalised destination.
  const SIZEL sourceSize{std::abs(sourceRect->right - sourceRect->left),
                         std::abs(sourceRect->bottom - sourceRect->top)};
  const RECTL fill = NormalisedRect(*destRect);
  switch (ClassifyXlBitBlt(rop4, mask != nullptr, brush != nullptr)) {
    case XlBltCase::kSolidFill: return SolidFill(dev, clip, fill, sourceSize, rop4 == kRopWhite);
    case XlBltCase::kBrushFill: return BrushFill(dev, clip, fill, sourceSize, brush, brushOrigin, rop4);
    case XlBltCase::kFlushOnly: return FlushImageQueue(dev, true) == 0 ? TRUE : FALSE;
    case XlBltCase::kNothingDrawn: return TRUE;
    case XlBltCase::kEngine:
      // The engine draws outside the queue, so waiting images must go out first. The image path
      // below does no such flush here.
      if (FlushImageQueue(dev, true) != 0) return FALSE;
      return EngineFallback(dest, source, mask, clip, translation, destRect, sourceRect, sourcePoint, maskPoint,
                            brush, brushOrigin, rop4, kind, adjustment, stretchMode);
    case XlBltCase::kImage: break;
  }
  if (source == nullptr) return FALSE;
  // Without the job's colour object there are no image steps to choose.
  ImageQueue* queue = ImageQueueOf(dev);
  ColorConversion* colour = ColorObjectsOf(dev);
  // Nonzero means failure. This must run before BlitSourceImage, which reads imageSteps from the
  // same colour object. The queue may be absent, in which case a null run is passed.
  if (colour != nullptr &&
      PrepareImageColorSteps(colour, queue != nullptr ? &queue->run : nullptr, dev,
                             static_cast<uint32_t>(sourceSize.cx), static_cast<uint32_t>(sourceSize.cy),
                             static_cast<uint32_t>(BitsPerPixelFromFormat(source->iBitmapFormat)), 2, rop4 & 0xFF) != 0)
    return FALSE;
  const POINTL origin = sourcePoint != nullptr ? *sourcePoint : POINTL{sourceRect->left, sourceRect->top};
  return BlitSourceImage(dev, clip, source, sourceSize, origin, *destRect, translation, brush, brushOrigin, kind,
                         static_cast<uint8_t>(rop4), writer)
             ? TRUE
             : FALSE;
}
