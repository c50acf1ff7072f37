#pragma once
// The job's font manager: the logical font (selected through GDI on a
// memory device context compatible with the display), the text paint, the
// font register, and text runs and data glyphs drawn through the page
// manager as glyph run sets, one-bit bitmaps, spans and boxes.
#include <cstdint>

#include "Imager/Font/glyphs/glyph_cache.h"
#include "Imager/Font/glyphs/glyph_raster.h"
#include "Imager/img_protocol.h"
#include "Imager/src/img_records.h"
#include "velwin/gdi.h"

// What the font manager calls of the page manager (records in device
// pixels; colours packed red first as the imager keeps them).
struct IMG_FontBitmap {
  int32_t x, y;  // top left
  uint16_t rows;
  uint16_t rowBits;  // row length in bits, a multiple of 8
  uint8_t format;    // 1
  const uint8_t* bits;
};
struct IMG_FontRunSet {
  int32_t x, y;
  uint16_t rows, width;
  uint8_t format;  // 1
  uint16_t paddedRows, runCount;
  const uint16_t* rowCounts;
  const uint16_t* runs;
};
struct IMG_FontClipSpan {
  int16_t row, first, last;
};
struct IMG_FontPageOps {
  int32_t (*setPaint)(void* pm, int32_t kind, uint32_t colour, const IMG_PatternRecord* pattern, int32_t mode);
  int32_t (*endObject)(void* pm);
  int32_t (*saveClip)(void* pm);
  int32_t (*restoreClip)(void* pm);
  int32_t (*startClip)(void* pm, int32_t mode);
  int32_t (*endClip)(void* pm);
  // rect: top, bottom, left, right. kind 0 outside, 1 a rectangle (rect cut
  // to it), 2 spans (from the imager heap, the caller frees them).
  int32_t (*intersectClip)(void* pm, int32_t rect[4], int32_t* kind, IMG_FontClipSpan** spans, int32_t* count);
  int32_t (*drawSpan)(void* pm, int32_t row, double first, double last);
  int32_t (*drawBox)(void* pm, int32_t top, int32_t bottom, double left, double right);
  int32_t (*drawRectangle)(void* pm, const double* points);  // x0, y0, x1, y1, the smaller y first
  int32_t (*drawBitmap)(void* pm, const IMG_FontBitmap* bitmap);
  int32_t (*drawBitmapSet)(void* pm, const IMG_FontRunSet* set);
};

// The page manager's operations as the library joins them.
namespace velgfx::imager {
const IMG_FontPageOps& LibraryFontPageOps();
}

// Records drawn characters while on: chunks of ten 48-byte records.
struct IMG_FontRegisterRecord {
  IMG_FontRegisterRecord* next;
  int32_t kind;
  int32_t code;
  int32_t corners[8];  // x1 y1 .. x4 y4: top left, top right, bottom right, bottom left
};
static_assert(sizeof(IMG_FontRegisterRecord) == 48);
struct IMG_FontRegister;

struct IMG_DataGlyphRenderer;

struct IMG_TextPaint {
  uint8_t kind;
  uint32_t colour;
  const IMG_PatternRecord* pattern;
  int32_t mode;
};

struct IMG_FontManager {
  void* pageManager;
  IMG_MemoryContext* memory;
  double matrix[6];  // x' = x m0 + y m2 + m4, y' = x m1 + y m3 + m5
  IMG_TextPaint paint;
  IMG_LogFontRecord logFont;
  int32_t alignmentMemo;
  IMG_FontRegister* fontRegister;
  IMG_DataGlyphRenderer* dataGlyphRenderer;
  IMG_GlyphCache* glyphCache;
  IMG_GlyphRaster* rasteriser;
  int32_t resolutionY;
  double matrixAngle;
  double scaleX, scaleY;
  double escapementAngle;
  double textAngle;
  float emSize;
  int32_t registerOn;
  int32_t outlineMode;
  uint8_t defaultFontFlags;
  int32_t noOutlines;
  HGDIOBJ previousFont;
  HDC memoryDc;
  HDC displayDc;
  void* glyphArena;
  int32_t osClass;
  HFONT currentFont;  // the font selected into the memory DC, if any
  const IMG_FontPageOps* ops;
};

// What the imager keeps of the font manager.
struct IMG_FontBinding {
  IMG_MemoryContext* memory;
  void* pageManager;
  IMG_FontManager* fontManager;
};

int32_t IMG_OsVersionClass();

IMG_FontBinding* IMG_FontManager_Bind(IMG_MemoryContext* memory, void* pageManager, int32_t resolutionX,
                                      int32_t resolutionY);
// ops null: the library's page manager.
IMG_FontManager* IMG_FontManager_Create(IMG_MemoryContext* memory, void* pageManager, int32_t resolutionX,
                                        int32_t resolutionY, const IMG_FontPageOps* ops = nullptr);
void IMG_FontManager_Destroy(IMG_FontManager* manager);
int32_t IMG_FontManager_StartPage(IMG_FontManager* manager, const void* pageInformation);
int32_t IMG_FontManager_EndPage(IMG_FontManager* manager);
int32_t IMG_FontManager_SetPaint(IMG_FontManager* manager, const IMG_TextPaint* paint);
int32_t IMG_FontManager_EndObject(IMG_FontManager* manager);
int32_t IMG_FontManager_SetLogFont(IMG_FontManager* manager, IMG_LogFontRecord* record, const IMG_Matrix* matrix);
// position in/out: the run's position, and on return the current position.
int32_t IMG_FontManager_DrawCodeFont(IMG_FontManager* manager, double position[2], const IMG_CodeFontRecord* run,
                                     const IMG_CodeFontValues* values);
struct IMG_DataGlyphRef {
  uint32_t id;
  const uint8_t* data;
};
int32_t IMG_FontManager_DrawDataFont(IMG_FontManager* manager, const double position[2], const IMG_DataGlyphRef* glyph,
                                     const IMG_Matrix* matrix);

int32_t IMG_FontRegister_Start(IMG_FontManager* manager);
int32_t IMG_FontRegister_End(IMG_FontManager* manager);
int32_t IMG_FontRegister_Get(IMG_FontManager* manager, IMG_FontRegisterRecord** first, int32_t* count);
// Internal to the font parts.
IMG_FontRegister* IMG_FontRegister_Create(IMG_MemoryContext* memory);
void IMG_FontRegister_Destroy(IMG_FontRegister* reg);
int32_t IMG_FontRegister_Add(IMG_FontRegister* reg, int32_t kind, int32_t code, const int32_t corners[8]);
void IMG_FontRegister_Clear(IMG_FontRegister* reg);

// Angle (degrees in [0, 360)) and axis lengths of a rotation with axis
// scales; 1 when the matrix is skewed or degenerate.
int32_t IMG_Matrix_Decompose(const double m[4], double* angle, double* scaleX, double* scaleY);
