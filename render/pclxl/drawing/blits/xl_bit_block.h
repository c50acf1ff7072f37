#pragma once
// The bit-block calls: CopyBits, StretchBlt, StretchBltROP and BitBlt meet
// in one body that sorts each call by its ROP4 into a black or white fill,
// a brush fill, nothing, a source image, or a call given back to the
// engine.
#include <cstdint>

#include "velwin/winddi.h"

struct DownsampleRecord;

struct XlDevData;

// Call kinds.
inline constexpr int kXlBltCopyBits = 0;
inline constexpr int kXlBltStretchBlt = 1;
inline constexpr int kXlBltBitBlt = 2;
inline constexpr int kXlBltStretchBltRop = 3;
inline constexpr int kXlBltMaskPass = 4;

enum class XlBltCase { kEngine, kSolidFill, kBrushFill, kFlushOnly, kNothingDrawn, kImage };
XlBltCase ClassifyXlBitBlt(uint32_t rop4, bool hasMask, bool hasBrush);

// A source image ready for the image writer: the part of the source that
// is drawn and where it lands.
struct XlBlitImage {
  SURFOBJ* source = nullptr;
  POINTL sourcePoint{};
  SIZEL size{};       // of the source part drawn
  RECTL destination{};  // normalised
  XLATEOBJ* translation = nullptr;
  CLIPOBJ* clip = nullptr;
  double scaleX = 1.0;  // source pixels per destination pixel
  double scaleY = 1.0;
  bool monochrome = false;  // only black and white: sent as a one-bit image
  bool plainCopy = false;   // BitBlt with ROP3 0xCC
  DownsampleRecord* downsample = nullptr;  // active when the rows are sent smaller
};
// The image writer of the text-and-image output: 1 written, 0 failed.
using XlImageWriter = int (*)(XlDevData* dev, const XlBlitImage& image);

// Whether a BitBlt source copy of more than 8 bits a pixel is sent at the
// down-sampling resolution (setting 350, switched by setting 1302) instead
// of its own: true when that makes it smaller across or down; *outSize the
// size to send.
bool PrepareImageDownsampling(XlDevData* dev, const SURFOBJ* source, const RECTL& destination, uint8_t rop3,
                              SIZEL size, SIZEL* outSize);

// The source part of a blit: the source point and size clipped to the
// surface, the destination cut by the same share, so that nothing is
// stretched. false when nothing of the source lies on the surface.
bool ClipBlitSource(const SURFOBJ* source, POINTL* point, SIZEL* size, RECTL* destination);

// A source image blit (ROP3s that do not depend on a mask). 1 done, 0
// failed; without an image writer nothing can be drawn: 0 with last error
// ERROR_NOT_SUPPORTED.
int BlitSourceImage(XlDevData* dev, CLIPOBJ* clip, SURFOBJ* source, SIZEL size, POINTL sourcePoint,
                    const RECTL& destRect, XLATEOBJ* translation, BRUSHOBJ* brush, POINTL* brushOrigin, int kind,
                    uint8_t rop3, XlImageWriter writer);

// The body on a device context whose page is open. TRUE or FALSE; the
// engine's answer when the call goes back to it.
BOOL PerformPreparedBitBlt(XlDevData* dev, SURFOBJ* dest, SURFOBJ* source, SURFOBJ* mask, CLIPOBJ* clip,
                           XLATEOBJ* translation, RECTL* destRect, RECTL* sourceRect, POINTL* sourcePoint,
                           POINTL* maskPoint, BRUSHOBJ* brush, POINTL* brushOrigin, uint32_t rop4, int kind,
                           COLORADJUSTMENT* adjustment, ULONG stretchMode, XlImageWriter writer);

// Only for ROP3 0xB8 and 0xE2 with a solid brush: whether every source
// pixel of the part drawn translates to black or white.
bool IsBlackWhiteSourceForMaskRop(SURFOBJ* source, POINTL point, XLATEOBJ* translation, BRUSHOBJ* brush,
                                  uint8_t rop3, LONG width, LONG height);
