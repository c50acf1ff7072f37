#pragma once
// Engine brushes as the PCL XL pen or brush: solid colours, hatches and
// pattern bitmaps as raster pattern 0, after the job's colour conversion,
// with the raster operation and transfer modes that go with them.
// Colours are three bytes blue, green, red (the engine's order).
#include <cstdint>

#include "velwin/winddi.h"

struct XlDevData;
struct RealizedBrush;

// Paint targets. The second pass of a stamp drawn in two passes marks the
// target with bit 7 (255 the pen, 254 the brush).
inline constexpr uint8_t kXlTargetPen = 1;
inline constexpr uint8_t kXlTargetBrush = 2;
inline constexpr uint8_t kXlTargetBoth = 3;
inline constexpr uint8_t kXlTargetPenSecondPass = 255;
inline constexpr uint8_t kXlTargetBrushSecondPass = 254;

// Background modes of a one-bit pattern.
inline constexpr int kXlBackgroundOpaque = 1;
inline constexpr int kXlBackgroundTransparent = 2;

// PCL XL transfer modes.
inline constexpr uint8_t kXlTxOpaque = 0;
inline constexpr uint8_t kXlTxTransparent = 1;

// The setting that holds the resolution patterns are sent at.
// The colours of a black-on-white one-bit pattern.
inline constexpr uint8_t kXlPatternBlack[3] = {0, 0, 0};
inline constexpr uint8_t kXlPatternWhite[3] = {255, 255, 255};

// Sets the paint and the source transfer mode. false on failure.
bool SetXlTxModes(XlDevData* dev, uint8_t mode);

// The brush as `target`. `rop` is the two-byte ROP value (background ROP3
// high, foreground low) or null. 1 done, 0 failed.
int RealizeBrush(XlDevData* dev, uint8_t target, const POINTL* origin, BRUSHOBJ* brush, const uint16_t* rop);

// One colour as the pen, the brush or both. 1 done, 0 failed.
int SetSolidColorPenBrush(XlDevData* dev, const uint8_t bgr[3], uint8_t target, bool textColours);

// A one-bit pattern (rows padded to 32 bits) in two colours. 1 done (also
// when nothing needed sending), 0 failed.
int SetMonoPatternBrush(XlDevData* dev, uint8_t target, int background, const uint8_t zeroBits[3],
                        const uint8_t oneBits[3], const POINTL* origin, uint32_t width, uint32_t height,
                        const uint8_t* bits, bool hatch);

// A realised pattern of 4, 8 or 24 bits. 1 done, 0 failed.
int SetBitmapPatternBrush(XlDevData* dev, uint8_t target, const POINTL* origin, const RealizedBrush* brush);

// The 8 x 8 screen of a stamp: pass 0 clears where the stamp goes, pass 1
// lays its colour there. 1 done, 0 failed.
int SetStampScreen(XlDevData* dev, uint8_t target, const uint8_t bgr[3], int pass);

// Drawing colours through the page's colour check and the job's colour
// conversion: 1 RGB (out: 3 bytes a pixel, blue first), 2 grey (1 byte a
// pixel), 0 failed.
int ConvertBrushColors(XlDevData* dev, const uint8_t* bgr, uint32_t width, uint32_t height, uint8_t* out,
                       bool textColours);

// How many device pixels a pattern pixel covers, times 1200 / resolution:
// the device resolution with setting 386 at 1, else the pattern resolution
// (setting 348, halved for hatch cells; 0 is the job's default, 200).
double PatternScaleFactor(XlDevData* dev, bool fullSize);
// The pattern's size on the page (at least one device pixel).
uint16_t PatternDestinationSize(XlDevData* dev, uint32_t size, bool fullSize);

// The engine's hatch styles 0..5 as 16 x 16 cells, rows 4 bytes apart
// (0 bits the line).
const uint8_t* HatchCell(uint32_t style);
