#pragma once
// Text output: each glyph run goes to the printer with a resident font,
// or (through the font download) as a TrueType or bitmap font, with its
// colour, raster operation and the text attributes it needs.
#include <cstdint>
#include <span>

#include "velwin/winddi.h"

struct XlDevData;

// The body of the module's DrvTextOut. TRUE done or skipped, FALSE failed
// (last error 87 for a missing or damaged device context).
BOOL TextOutPclXl(SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaqueRect,
                  BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix);

// The same on a device context whose page is open.
BOOL TextOutPrepared(XlDevData* dev, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip, RECTL* extra, RECTL* opaqueRect,
                     BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin, MIX mix);

// How the run goes out (kXlFontDevice, kXlFontTrueType, kXlFontBitmap) and,
// for a resident font, its index among the device context's fonts. 0, or
// -1 when the engine names a resident font the context lacks, or asks for
// a substitution that finds none. A resident font stands in for a TrueType
// face only with the face's weight and slant.
int ChooseFontMode(XlDevData* dev, FONTOBJ* font, STROBJ* string, int* mode, int* deviceFont);

// Codes of a resident-font run after the character-set adjustments, and
// whether the font has every one of them (only asked of a TrueType font
// that a resident one stands in for).
void AdjustDeviceFontCodes(uint8_t charSet, std::span<uint16_t> codes);
bool DeviceFontHasCodes(XlDevData* dev, int deviceFont, std::span<const uint16_t> codes);

// Glyphs placed by a resident font's widths (`codes` its codes) along the
// font's baseline, given by the face's transform with its units per em:
// from the pen when it is set (a run going on from the one before), else
// from the first glyph; the pen ends after the last glyph. False (glyphs
// left as they may be) for a code the font cannot take.
struct XlDeviceFontRecord;
struct XlFontMatrix;
struct XlResidentPen {
  bool set = false;
  double x = 0, y = 0;
};
bool PlaceByResidentWidths(const XlDeviceFontRecord& record, const XlFontMatrix& m, uint16_t unitsPerEm,
                           std::span<const uint16_t> codes, std::span<GLYPHPOS> glyphs, XlResidentPen* pen);

// The ternary raster operation of a text's foreground mix.
uint8_t TextMixRop(MIX mix);
