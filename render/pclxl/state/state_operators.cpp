/*
 * Writes the printer's graphics state as PCL XL attributes followed by their operator, and skips a
 * set that the cache in dev->gs shows to be in force. The usual setter compares, writes, asks
 * XlStreamStatus once for all its writes, and only then updates the cache, so a failed set is sent
 * again. Setters return 0 when done or not needed and -1 on failure. Colour space comes before
 * paint: changing the space makes the cached brush and pen unknown. After a reset the cache holds
 * unknown values, which force the next sets out.
 */
#include "pclxl/state/state_operators.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "pclxl/context/xl_devdata.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/job/held/held_pages.h"
#include "pclxl/output/stream_writers.h"
#include "module/pagestore/page_store.h"
#include "pclxl/state/printable_clip.h"

namespace {

constexpr char kNoFont[] = "No Font";

// A one-ubyte attribute and its operator, written when the cached byte
// differs; the cache takes the value after the operator went out.
int SetByteState(XlDevData* dev, uint8_t* cached, BYTE value, uint16_t attribute, BYTE op) {
  // kXlUnknownByte (0xFF) stands for unknown in the cached byte, so value must not be 0xFF: after
  // a reset it would count as already set.
  if (*cached == value) return 0;
  XlWriteAttr(dev, attribute, [&] { return XlWriteUByte(dev, value); });
  XlWriteOperator(dev, op);
  // The results of the two writes above are not looked at; the stream status answers for both. On
  // failure the cached byte keeps its old value.
  if (XlStreamStatus(dev) < 0) return -1;
  *cached = value;
  return 0;
}

// The padded palette size, or 0 when the palette is too long.
uint32_t PaddedPaletteSize(BYTE space, uint32_t size) {
  // A palette is rounded up to 2, 16 or 256 entries, at three bytes an entry in RGB and one in
  // other spaces. An RGB palette of 10 bytes gives 48, a gray one of 17 bytes gives 256, and an
  // RGB one of 769 bytes gives 0.
  const std::array<uint32_t, 3> steps =
      space == kXlRGB ? std::array<uint32_t, 3>{6, 48, 768} : std::array<uint32_t, 3>{2, 16, 256};
  for (uint32_t step : steps) {
    if (size <= step) return step;
  }
  return 0;
}

// Resetting the kind is enough, because the paint comparisons test it first; the old level, colour
// and pattern stay behind but can no longer match.
void ForgetPaints(XlGraphicsState& gs) {
  gs.brush.kind = kXlUnknownKind;
  gs.pen.kind = kXlUnknownKind;
}

// Serves both brush and pen: the caller pairs the cache with its own attribute and operator. The
// attribute's value is a plain 0, as its presence alone asks for no paint.
int SetPaintNull(XlDevData* dev, XlPaintCache& cache, uint16_t attribute, BYTE op) {
  if (cache.kind == kXlPaintNull) return 0;
  XlWriteAttr(dev, attribute, [&] { return XlWriteUByte(dev, 0); });
  XlWriteOperator(dev, op);
  if (XlStreamStatus(dev) < 0) return -1;
  cache.kind = kXlPaintNull;
  return 0;
}

// Leaves the colour space alone, so the caller selects gray first. Gray 7, a change to RGB and
// back, then gray 7 again is sent a second time, since the changes of space forgot the paint.
int SetPaintGray(XlDevData* dev, XlPaintCache& cache, BYTE level, BYTE op) {
  if (cache.kind == kXlPaintGray && cache.grayLevel == level) return 0;
  XlWriteAttr(dev, kXlAttrGrayLevel, [&] { return XlWriteUByte(dev, level); });
  XlWriteOperator(dev, op);
  if (XlStreamStatus(dev) < 0) return -1;
  cache.kind = kXlPaintGray;
  cache.grayLevel = level;
  return 0;
}

int SetPaintRgb(XlDevData* dev, XlPaintCache& cache, std::array<uint8_t, 3> rgb, BYTE op) {
  // The kind has to match too: rgb keeps its last colour while the paint is gray or a pattern, and
  // would otherwise hold back a set that is needed.
  if (cache.kind == kXlPaintRgb && cache.rgb == rgb) return 0;
  XlWriteAttr(dev, kXlAttrRGBColor, [&] { return XlWriteUByteArray(dev, 3, rgb.data()); });
  XlWriteOperator(dev, op);
  if (XlStreamStatus(dev) < 0) return -1;
  cache.kind = kXlPaintRgb;
  cache.rgb = rgb;
  return 0;
}

// Everything that shapes the pattern takes part: a pattern that differs in
// its size, depth, mapping, padding or origin is not the cached one.
bool SamePattern(const XlPaintCache& c, const XlRasterPattern& p) {
  if (c.kind != kXlPaintPattern || c.patternColorSpace != p.colorSpace) return false;
  // The size limit also keeps the memcmp below inside patternPalette.
  if (p.paletteSize > kXlPaletteCapacity || c.patternPaletteSize != p.paletteSize) return false;
  if (p.paletteSize != 0 &&
      (c.patternPaletteDepth != p.paletteDepth ||
       std::memcmp(c.patternPalette.data(), p.palette, p.paletteSize) != 0)) {
    return false;
  }
  // A cached size of 0 means the data was too long to keep, so 0 never counts as a match. A
  // pattern of 200 bytes is over the 192 kept and is therefore sent each time it is set.
  if (p.dataSize == 0 || p.dataSize > kXlPatternCapacity || c.patternDataSize != p.dataSize ||
      std::memcmp(c.patternData.data(), p.data, p.dataSize) != 0) {
    return false;
  }
  return c.patternMapping == p.colorMapping && c.patternDepth == p.colorDepth && c.patternWidth == p.sourceWidth &&
         c.patternHeight == p.sourceHeight && c.patternDestWidth == p.destWidth &&
         c.patternDestHeight == p.destHeight && c.patternPadding == p.padding && c.patternOriginX == p.originX &&
         c.patternOriginY == p.originY;
}

// Call this only after the pattern's operators went out. The size tests come before the copies
// because the arrays hold 768 palette bytes and 192 data bytes.
void CachePattern(XlPaintCache& c, const XlRasterPattern& p) {
  c.kind = kXlPaintPattern;
  c.patternColorSpace = p.colorSpace;
  if (p.paletteSize > kXlPaletteCapacity) {
    c.patternPaletteSize = 0xFFFF;
  } else {
    c.patternPaletteSize = static_cast<uint16_t>(p.paletteSize);
    c.patternPaletteDepth = p.paletteDepth;
    if (p.paletteSize != 0) std::memcpy(c.patternPalette.data(), p.palette, p.paletteSize);
  }
  if (p.dataSize > kXlPatternCapacity) {
    c.patternDataSize = 0;
  } else {
    c.patternDataSize = static_cast<uint16_t>(p.dataSize);
    if (p.dataSize != 0) std::memcpy(c.patternData.data(), p.data, p.dataSize);
  }
  c.patternMapping = p.colorMapping;
  c.patternDepth = p.colorDepth;
  c.patternWidth = p.sourceWidth;
  c.patternHeight = p.sourceHeight;
  c.patternDestWidth = p.destWidth;
  c.patternDestHeight = p.destHeight;
  c.patternPadding = p.padding;
  c.patternOriginX = p.originX;
  c.patternOriginY = p.originY;
}

// Defines the pattern and selects it in one go. The member pointer says whether the brush or the
// pen of dev->gs is compared and updated.
int SetPaintPattern(XlDevData* dev, XlPaintCache XlGraphicsState::*which, const XlRasterPattern& p, BYTE op) {
  if ((p.paletteSize != 0 && p.palette == nullptr) || (p.dataSize != 0 && p.data == nullptr)) return -1;
  if (SamePattern(dev->gs.*which, p)) return 0;
  // The colour space goes first, because the printer reads the pattern's pixels in the space then
  // in force. This can also forget the other paint, and the space stays set afterwards.
  const int space = p.paletteSize == 0 ? XlSetColorSpace(dev, p.colorSpace)
                                       : XlSetColorSpacePalette(dev, p.colorSpace, p.paletteDepth, p.paletteSize,
                                                                p.palette);
  if (space < 0) return -1;
  const auto u8 = [&](uint16_t attr, BYTE v) { return XlWriteAttr(dev, attr, [&] { return XlWriteUByte(dev, v); }); };
  const auto u16 = [&](uint16_t attr, uint16_t v) {
    return XlWriteAttr(dev, attr, [&] { return XlWriteUInt16(dev, v); });
  };
  const auto s16 = [&](uint16_t attr, int16_t v) {
    return XlWriteAttr(dev, attr, [&] { return XlWriteSInt16(dev, v); });
  };
  u8(kXlAttrColorMapping, p.colorMapping);
  u8(kXlAttrColorDepth, p.colorDepth);
  u16(kXlAttrSourceWidth, p.sourceWidth);
  u16(kXlAttrSourceHeight, p.sourceHeight);
  XlWriteAttr(dev, kXlAttrDestinationSize, [&] { return XlWriteUInt16XY(dev, p.destWidth, p.destHeight); });
  // Brush and pen patterns are both defined under ID 0, and the select below must name the same
  // ID. A changed pattern is therefore defined anew, not picked from earlier ones.
  s16(kXlAttrPatternDefineID, 0);
  u8(kXlAttrPatternPersistence, kXlTempPattern);
  XlWriteOperator(dev, kXlOpBeginRastPattern);
  u16(kXlAttrStartLine, 0);
  u16(kXlAttrBlockHeight, p.sourceHeight);
  u8(kXlAttrCompressMode, kXlNoCompression);
  // 4 is the format's default row padding and need not be sent; 0 leaves the default in place as
  // well.
  if (p.padding != 0 && p.padding != 4) u8(kXlAttrPadBytesMultiple, p.padding);
  XlWriteOperator(dev, kXlOpReadRastPattern);
  // The pixel bytes must directly follow the read operator, before the end operator.
  XlWriteEmbeddedData(dev, p.dataSize, p.data);
  XlWriteOperator(dev, kXlOpEndRastPattern);
  s16(kXlAttrPatternSelectID, 0);
  if (p.originX != 0 || p.originY != 0)
    XlWriteAttr(dev, kXlAttrPatternOrigin, [&] { return XlWriteSInt16XY(dev, p.originX, p.originY); });
  XlWriteOperator(dev, op);
  if (XlStreamStatus(dev) < 0) return -1;
  CachePattern(dev->gs.*which, p);
  return 0;
}

}  // namespace

// Writes nothing to the stream. Call it when the printer's state can no longer be relied on, so
// that later setters send their values again. The page matrix goes back to identity too.
void ResetGraphicsStateCache(XlDevData* dev) {
  dev->gs = XlGraphicsState{};
  // The size less one drops the terminating zero: the name is 7 bytes long and counted, not
  // terminated.
  std::memcpy(dev->gs.fontName.data(), kNoFont, sizeof kNoFont - 1);
  dev->gs.fontNameLength = sizeof kNoFont - 1;
}

// Forgets the font alone; colours, clip and line settings stay cached. fontNotSet is what makes
// the next XlSetFont write.
void ResetFontStateCache(XlDevData* dev) {
  XlGraphicsState& gs = dev->gs;
  const XlGraphicsState fresh;
  gs.fontNotSet = 1;
  // Clears the whole array first, so no tail of a longer name stays behind the placeholder.
  gs.fontName = fresh.fontName;
  std::memcpy(gs.fontName.data(), kNoFont, sizeof kNoFont - 1);
  gs.fontNameLength = sizeof kNoFont - 1;
  gs.charSize = fresh.charSize;
  gs.symbolSet = fresh.symbolSet;
  gs.fontScaleX = gs.fontScaleY = 1.0f;
  gs.fontShearX = gs.fontShearY = gs.fontBold = 0.0f;
  gs.charAngle = 0;
  gs.charSubMode = gs.writingMode = 0;
}

int XlSetColorSpace(XlDevData* dev, BYTE space) {
  XlGraphicsState& gs = dev->gs;
  // This call means the space without a palette, so the same space with a palette still has to be
  // sent to drop it.
  if (gs.colorSpace == space && gs.paletteSize == 0) return 0;
  // Dropping a palette within one space keeps the paints. The paints are forgotten before the
  // write, so they are unknown even if it fails.
  if (gs.colorSpace != space) ForgetPaints(gs);
  XlWriteAttr(dev, kXlAttrColorSpace, [&] { return XlWriteUByte(dev, space); });
  XlWriteOperator(dev, kXlOpSetColorSpace);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.colorSpace = space;
  gs.paletteSize = 0;
  return 0;
}

int XlSetColorSpacePalette(XlDevData* dev, BYTE space, BYTE depth, uint32_t size, const BYTE* palette) {
  if (size == 0) return XlSetColorSpace(dev, space);
  if (palette == nullptr) return -1;
  const uint32_t padded = PaddedPaletteSize(space, size);
  if (padded == 0) return -1;
  XlGraphicsState& gs = dev->gs;
  // The size compared is the caller's, not the padded one. It is at most 768 here, as a longer
  // palette was turned away above, so memcmp stays inside the cached array.
  if (gs.colorSpace == space && gs.paletteSize == size && gs.paletteDepth == depth &&
      std::memcmp(gs.palette.data(), palette, size) == 0) {
    return 0;
  }
  if (gs.colorSpace != space) ForgetPaints(gs);
  // Zeros fill the palette up to its padded size: 10 RGB bytes go out as 48, the last 38 of them
  // zero.
  std::array<BYTE, kXlPaletteCapacity> out{};
  std::memcpy(out.data(), palette, size);
  XlWriteAttr(dev, kXlAttrColorSpace, [&] { return XlWriteUByte(dev, space); });
  XlWriteAttr(dev, kXlAttrPaletteDepth, [&] { return XlWriteUByte(dev, depth); });
  XlWriteAttr(dev, kXlAttrPaletteData,
              [&] { return XlWriteUByteArray(dev, static_cast<uint16_t>(padded), out.data()); });
  XlWriteOperator(dev, kXlOpSetColorSpace);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.colorSpace = space;
  gs.paletteDepth = depth;
  gs.paletteSize = static_cast<uint16_t>(size);
  std::memcpy(gs.palette.data(), palette, size);
  return 0;
}

// Brush and pen have caches of their own, so a null or colour set on one does not hold back the
// same set on the other.
int XlSetBrushNull(XlDevData* dev) { return SetPaintNull(dev, dev->gs.brush, kXlAttrNullBrush, kXlOpSetBrushSource); }
int XlSetBrushGray(XlDevData* dev, BYTE level) { return SetPaintGray(dev, dev->gs.brush, level, kXlOpSetBrushSource); }
int XlSetBrushRgb(XlDevData* dev, BYTE red, BYTE green, BYTE blue) {
  return SetPaintRgb(dev, dev->gs.brush, {red, green, blue}, kXlOpSetBrushSource);
}
int XlSetBrushPattern(XlDevData* dev, const XlRasterPattern& pattern) {
  return SetPaintPattern(dev, &XlGraphicsState::brush, pattern, kXlOpSetBrushSource);
}
int XlSetPenNull(XlDevData* dev) { return SetPaintNull(dev, dev->gs.pen, kXlAttrNullPen, kXlOpSetPenSource); }
int XlSetPenGray(XlDevData* dev, BYTE level) { return SetPaintGray(dev, dev->gs.pen, level, kXlOpSetPenSource); }
int XlSetPenRgb(XlDevData* dev, BYTE red, BYTE green, BYTE blue) {
  return SetPaintRgb(dev, dev->gs.pen, {red, green, blue}, kXlOpSetPenSource);
}
int XlSetPenPattern(XlDevData* dev, const XlRasterPattern& pattern) {
  return SetPaintPattern(dev, &XlGraphicsState::pen, pattern, kXlOpSetPenSource);
}

int XlSetFillMode(XlDevData* dev, BYTE mode) {
  return SetByteState(dev, &dev->gs.fillMode, mode, kXlAttrFillMode, kXlOpSetFillMode);
}

int XlSetMiterLimit(XlDevData* dev, uint16_t limit) {
  XlGraphicsState& gs = dev->gs;
  if (gs.miterLimit == limit) return 0;
  XlWriteAttr(dev, kXlAttrMiterLength, [&] { return XlWriteUInt16(dev, limit); });
  XlWriteOperator(dev, kXlOpSetMiterLimit);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.miterLimit = limit;
  // A whole limit replaces any fractional one in the printer, so the cached fraction is cleared.
  gs.miterLimitReal = -1.0f;
  return 0;
}

int XlSetLineCap(XlDevData* dev, BYTE cap) {
  return SetByteState(dev, &dev->gs.lineCap, cap, kXlAttrLineCapStyle, kXlOpSetLineCap);
}

int XlSetLineJoin(XlDevData* dev, BYTE join) {
  return SetByteState(dev, &dev->gs.lineJoin, join, kXlAttrLineJoinStyle, kXlOpSetLineJoin);
}

int XlSetSolidLine(XlDevData* dev) {
  XlGraphicsState& gs = dev->gs;
  // 0 means solid. After a reset or a dash too long to keep the count is -1, and the operator goes
  // out.
  if (gs.dashCount == 0) return 0;
  XlWriteAttr(dev, kXlAttrSolidLine, [&] { return XlWriteUByte(dev, 0); });
  XlWriteOperator(dev, kXlOpSetLineDash);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.dashCount = 0;
  return 0;
}

int XlSetLineDash(XlDevData* dev, uint16_t count, const uint16_t* elements, uint16_t offset) {
  if (count == 0) return XlSetSolidLine(dev);
  if (elements == nullptr) return -1;
  XlGraphicsState& gs = dev->gs;
  // dashCount is never above kXlDashCapacity (20), so a longer count fails here and the element
  // compare cannot run past the cached array.
  if (gs.dashCount == count && gs.dashOffset == offset &&
      std::equal(elements, elements + count, gs.dash.begin())) {
    return 0;
  }
  XlWriteAttr(dev, kXlAttrLineDashStyle, [&] { return XlWriteUInt16Array(dev, count, elements); });
  // An offset of 0 is left out but still cached: 10 5 10 at offset 4 and then at offset 0 is sent
  // both times.
  if (offset != 0) XlWriteAttr(dev, kXlAttrDashOffset, [&] { return XlWriteUInt16(dev, offset); });
  XlWriteOperator(dev, kXlOpSetLineDash);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.dashOffset = offset;
  if (count <= kXlDashCapacity) {
    gs.dashCount = count;
    std::copy(elements, elements + count, gs.dash.begin());
  } else {
    // The printer now holds a dash the cache cannot describe, so the next dash or solid line must
    // be sent.
    gs.dashCount = -1;
  }
  return 0;
}

int XlSetPenWidth(XlDevData* dev, uint16_t width) {
  XlGraphicsState& gs = dev->gs;
  // The cached width is 32 bits wide, so the unknown value differs from every 16-bit width, 65535
  // included.
  if (gs.penWidth == width) return 0;
  XlWriteAttr(dev, kXlAttrPenWidth, [&] { return XlWriteUInt16(dev, width); });
  XlWriteOperator(dev, kXlOpSetPenWidth);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.penWidth = width;
  return 0;
}

// Has no comparison: the clip comes from the current path, which is not cached, so the operator
// goes out on each call. The new state makes a later rectangle or page clip go out too.
int XlSetClipReplace(XlDevData* dev) {
  XlWriteAttr(dev, kXlAttrClipRegion, [&] { return XlWriteUByte(dev, kXlInterior); });
  XlWriteOperator(dev, kXlOpSetClipReplace);
  if (XlStreamStatus(dev) < 0) return -1;
  dev->gs.clipState = kXlClipPath;
  dev->gs.clipWritten = 0;
  return 0;
}

int XlSetClipRectangle(XlDevData* dev, POINTL leftTop, POINTL rightBottom) {
  XlGraphicsState& gs = dev->gs;
  const std::array<int32_t, 4> rect{leftTop.x, leftTop.y, rightBottom.x, rightBottom.y};
  if (gs.clipState == kXlClipRectangle && gs.clipWritten == 0 && gs.clipRect == rect) return 0;
  // A working copy: the frame calculation adjusts the corners to fit signed 16-bit values, while
  // rect keeps the caller's page coordinates for the cache.
  std::array<POINTL, 2> corners{leftTop, rightBottom};
  XlFrame frame;
  if (ComputeCoordinateFrame(dev, 2, corners.data(), &frame) < 0 || EnterCoordinateFrame(dev, frame) < 0) return -1;
  XlWriteAttr(dev, kXlAttrClipRegion, [&] { return XlWriteUByte(dev, kXlInterior); });
  XlWriteAttr(dev, kXlAttrBoundingBox, [&] {
    return XlWriteBox(dev, static_cast<int16_t>(corners[0].x), static_cast<int16_t>(corners[0].y),
                      static_cast<int16_t>(corners[1].x), static_cast<int16_t>(corners[1].y));
  });
  XlWriteOperator(dev, kXlOpSetClipRectangle);
  // Undoes the frame before the status is looked at, so enter and leave stay paired even when a
  // write failed.
  LeaveCoordinateFrame(dev, frame);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.clipState = kXlClipRectangle;
  gs.clipWritten = 0;
  gs.clipRect = rect;
  return 0;
}

int XlSetClipToPage(XlDevData* dev) {
  if (dev->gs.clipState == kXlClipPage) return 0;
  const uint32_t store = dev->jobPage.pageStoreState;
  if ((store & kStoreRecording) && (store & kStoreTransformRecords)) {
    // A page placed when it is played: its image area is known only there.
    if (RecordSpoolCommand(XlOutputState(dev), kXlRecordClipToPage, 0, nullptr) != 0) return -1;
    // Cached as if the operator had gone out, so a second call adds no second record.
    dev->gs.clipState = kXlClipPage;
    dev->gs.clipWritten = 0;
    return 0;
  }
  if (XlWriteOperator(dev, kXlOpSetClipToPage) < 0) return -1;
  // Must come before the narrowing below, which saves these fields, sends its rectangle and puts
  // them back; set later, the old clip would be what it restores.
  dev->gs.clipState = kXlClipPage;
  dev->gs.clipWritten = 0;
  // The page's clip is the device's image area, not the whole sheet.
  return XlClipToPrintableArea(dev);
}

int XlSetClipModeEvenOdd(XlDevData* dev) {
  return SetByteState(dev, &dev->gs.clipMode, kXlEvenOdd, kXlAttrClipMode, kXlOpSetClipMode);
}

// Paint and source modes share one attribute; the operator tells them apart, and each has its own
// cached byte.
int XlSetPaintTxMode(XlDevData* dev, BYTE mode) {
  return SetByteState(dev, &dev->gs.paintTxMode, mode, kXlAttrTxMode, kXlOpSetPaintTxMode);
}

int XlSetSourceTxMode(XlDevData* dev, BYTE mode) {
  return SetByteState(dev, &dev->gs.sourceTxMode, mode, kXlAttrTxMode, kXlOpSetSourceTxMode);
}

int XlSetRop(XlDevData* dev, BYTE rop3) {
  XlGraphicsState& gs = dev->gs;
  // The cached value is 16 bits wide because 0xFF is a valid raster operation; the unknown value
  // 0xFFFF lies outside the byte range.
  if (gs.rop == rop3) return 0;
  XlWriteAttr(dev, kXlAttrROP3, [&] { return XlWriteUByte(dev, rop3); });
  XlWriteOperator(dev, kXlOpSetROP);
  if (XlStreamStatus(dev) < 0) return -1;
  gs.rop = rop3;
  return 0;
}

int XlSetFont(XlDevData* dev, uint16_t nameLength, const BYTE* name, float charSize, uint16_t symbolSet) {
  if (nameLength != 0 && name == nullptr) return -1;
  XlGraphicsState& gs = dev->gs;
  const bool fits = nameLength <= kXlFontNameCapacity;
  // The length test comes first, so memcmp stays within the 64 bytes kept. fontNotSet keeps the
  // placeholder name from matching a real font.
  if (fits && gs.fontNotSet == 0 && gs.charSize == charSize && gs.symbolSet == symbolSet &&
      gs.fontNameLength == nameLength && std::memcmp(gs.fontName.data(), name, nameLength) == 0) {
    return 0;
  }
  // The cache takes the font before the operator goes out; a name too long
  // to keep leaves the font unknown, so it is sent again next time.
  gs.fontNotSet = fits ? 0 : 1;
  gs.fontNameLength = fits ? nameLength : 0;
  if (fits && nameLength != 0) std::memcpy(gs.fontName.data(), name, nameLength);
  gs.charSize = charSize;
  gs.symbolSet = symbolSet;
  XlWriteAttr(dev, kXlAttrFontName, [&] { return XlWriteUByteArray(dev, nameLength, name); });
  XlWriteAttr(dev, kXlAttrCharSize, [&] { return XlWriteReal32(dev, charSize); });
  XlWriteAttr(dev, kXlAttrSymbolSet, [&] { return XlWriteUInt16(dev, symbolSet); });
  if (XlStreamStatus(dev) < 0) return -1;
  return XlWriteOperator(dev, kXlOpSetFont);
}
