#pragma once
// State operators through the graphics-state cache: each setter compares
// with the value the stream last set and writes its operator only on a
// miss. 0 (sent or unchanged), or -1 when a write failed; the cache then
// keeps what it held before the call (the font excepted).
#include <cstdint>

#include "velwin/win_types.h"

struct XlDevData;

// Every cached value unknown, the font name "No Font".
void ResetGraphicsStateCache(XlDevData* dev);
// The font block alone, as after a downloaded font was removed: the font
// unknown ("No Font"), every text attribute sent again.
void ResetFontStateCache(XlDevData* dev);

int XlSetColorSpace(XlDevData* dev, BYTE space);
// The palette goes out padded with zeros to the size of an index depth
// (eRGB: 6, 48 or 768 bytes; other spaces 2, 16 or 256); a longer one
// fails before anything is written.
int XlSetColorSpacePalette(XlDevData* dev, BYTE space, BYTE depth, uint32_t size, const BYTE* palette);

// A raster pattern for the brush or the pen, always temporary pattern 0.
struct XlRasterPattern {
  BYTE colorSpace = 0;
  BYTE paletteDepth = 0;
  uint32_t paletteSize = 0;  // 0: no palette
  const BYTE* palette = nullptr;
  BYTE colorMapping = 0;
  BYTE colorDepth = 0;
  uint16_t sourceWidth = 0;
  uint16_t sourceHeight = 0;
  uint16_t destWidth = 0;
  uint16_t destHeight = 0;
  BYTE padding = 0;  // row padding multiple; 0 and 4 are the default
  uint32_t dataSize = 0;
  const BYTE* data = nullptr;
  int16_t originX = 0;
  int16_t originY = 0;
};

int XlSetBrushNull(XlDevData* dev);
int XlSetBrushGray(XlDevData* dev, BYTE level);
int XlSetBrushRgb(XlDevData* dev, BYTE red, BYTE green, BYTE blue);
int XlSetBrushPattern(XlDevData* dev, const XlRasterPattern& pattern);
int XlSetPenNull(XlDevData* dev);
int XlSetPenGray(XlDevData* dev, BYTE level);
int XlSetPenRgb(XlDevData* dev, BYTE red, BYTE green, BYTE blue);
int XlSetPenPattern(XlDevData* dev, const XlRasterPattern& pattern);

int XlSetFillMode(XlDevData* dev, BYTE mode);
int XlSetMiterLimit(XlDevData* dev, uint16_t limit);
int XlSetLineCap(XlDevData* dev, BYTE cap);
int XlSetLineJoin(XlDevData* dev, BYTE join);
int XlSetSolidLine(XlDevData* dev);
// Patterns of more than 20 elements are sent every time; an empty one is
// the solid line.
int XlSetLineDash(XlDevData* dev, uint16_t count, const uint16_t* elements, uint16_t offset);
int XlSetPenWidth(XlDevData* dev, uint16_t width);

int XlSetClipReplace(XlDevData* dev);
// Intersects the current clip with the rectangle (page coordinates).
int XlSetClipRectangle(XlDevData* dev, POINTL leftTop, POINTL rightBottom);
int XlSetClipToPage(XlDevData* dev);
int XlSetClipModeEvenOdd(XlDevData* dev);

int XlSetPaintTxMode(XlDevData* dev, BYTE mode);
int XlSetSourceTxMode(XlDevData* dev, BYTE mode);
int XlSetRop(XlDevData* dev, BYTE rop3);
int XlSetFont(XlDevData* dev, uint16_t nameLength, const BYTE* name, float charSize, uint16_t symbolSet);
