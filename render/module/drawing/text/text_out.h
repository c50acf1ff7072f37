#pragma once
// Text output (DrvTextOut): the opaque rectangle, every glyph of the string
// as one RQ_DrawDataFont command carrying its outline or its 1-bit bitmap,
// the extra rectangles (underline, strike-out) and, for red text, the
// emphasis the user chose. The glyphs come from the engine's font object;
// no font is downloaded or named.
#include <cstdint>
#include <span>

#include "module/context/devdata.h"
#include "velwin/winddi.h"

struct PageComposer;

// The body of IF_OEM_DrvTextOut; the device context is the one the export's
// guard found.
BOOL PerformTextOut(DEVDATA* devdata, SURFOBJ* surface, STROBJ* string, FONTOBJ* font, CLIPOBJ* clip,
                    RECTL* extraRects, RECTL* opaqueRect, BRUSHOBJ* foreground, BRUSHOBJ* opaque, POINTL* brushOrigin,
                    MIX mix);

BOOL FillOpaqueRectangle(DEVDATA* devdata, const RECTL& rect, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix);
BOOL FillExtraRectangles(DEVDATA* devdata, const RECTL* rects, BRUSHOBJ* brush, POINTL* brushOrigin, MIX mix);
BOOL SetTextColour(DEVDATA* devdata, const BRUSHOBJ& brush, MIX mix);
// The text colour after the job's colour steps: 4 (RGB) or 3 (grey) in
// *space, the bytes in colour; FALSE when a step failed.
BOOL TranslateTextColour(DEVDATA* devdata, uint32_t colour, uint8_t* space, uint8_t bytes[3]);

// What the glyph steps need of a text call.
struct GlyphRun {
  PageComposer* composer = nullptr;
  FONTOBJ* font = nullptr;
  int32_t resolution = 0;     // device dots per inch (setting 20)
  int32_t systemGeneration = 0;  // 3 for Windows 5.1 and later, 2 for 5.0, 1 before
  int32_t boldNumber = 0;     // string 18 of the resource library as a number
  FLONG accel = 0;            // the string's flAccel
  ULONG charInc = 0;          // the string's ulCharInc
};

// Glyphs as bitmaps rather than outlines: forced by setting 1335, or a
// simulated-bold font of the two faces that print better as bitmaps on
// Windows 5.1 and later.
bool UseGlyphBitmaps(DEVDATA* devdata, FONTOBJ* font);
bool IsBitmapPreferredFace(const IFIMETRICS* ifi);

// Each glyph of the run; text holds the run's characters (may be empty).
BOOL DrawOutlineGlyphs(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text);
BOOL DrawBitmapGlyphs(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, std::span<const char16_t> text);
BOOL DrawGlyphRuns(DEVDATA* devdata, STROBJ* string, FONTOBJ* font, const BRUSHOBJ& brush, MIX mix);

// Where glyph i of a run stands: its own position, or with a fixed
// character increment the first one moved by i increments along the axis
// the string's flags name.
POINTL GlyphPosition(const GlyphRun& run, std::span<const GLYPHPOS> glyphs, size_t i);

// The font's em size in points at the device resolution; FALSE when the
// transform cannot be applied or the resolution is 0.
BOOL GetFontSizeInPoints(FONTOBJ* font, int32_t resolution, float* points);
// The emboldening value of a simulated-bold font of that size.
uint8_t ComputeBoldWeight(float points, int32_t resolution, int32_t systemGeneration, int32_t boldNumber);
// String 18 of the resource library read as wcstol reads with base 0 (0
// when it is missing).
int32_t ReadBoldNumber();

// Red-text emphasis: shading (1 light, 2 dark) of the background rectangle
// or (3) a bar under horizontal text or beside vertical text.
BOOL DrawRedTextEmphasis(DEVDATA* devdata, PageComposer* composer, STROBJ* string, FONTOBJ* font, int emphasis,
                         uint32_t colour);
// An 8 x 8 pattern in the colour over the rectangle (device pixels).
BOOL ShadeRectangle(DEVDATA* devdata, PageComposer* composer, const RECTL& rect, const uint8_t pattern[8],
                    uint32_t colour);
