#pragma once
// The band-buffer generator: the generator factory's second kind. It paints
// every primitive at once into a page buffer of three bytes a pixel instead
// of recording a display list.
#include <cstdint>
#include <cstdio>

#include "PageManager/dlist/pm_dlist.h"
#include "PageManager/pm_types.h"

// Kinds: 0 mask with foreground, 1 mask with foreground and background,
// 2 colour tile (three-byte cells).
struct PM_VBPatternRaster {
  uint8_t kind;
  uint8_t rop;
  int16_t phaseX;
  int16_t phaseY;
  uint16_t width;
  uint16_t height;
  uint8_t foreground[4];
  uint8_t background[4];
  uint8_t* cells;
};

// Formats: 0 three-byte pixels, 1 one bit with a palette, 2 one byte with a
// palette, 3 byte image (a coverage byte a pixel).
struct PM_VBImageRaster {
  uint8_t format;
  uint8_t rop;
  int16_t x, y, width, height;
  int16_t sourceWidth, sourceHeight;
  PM_VBPatternRaster* pattern;
  uint8_t* pixels;     // in memory, or null when in the temp file
  int32_t fileOffset;  // -1 in memory, 0 in the file
  uint8_t* palette;    // 768 bytes for formats 1 and 2
  uint8_t* window;     // where the rows held start
  int32_t firstHeld;
  int32_t lastHeld;
  double ratioX;  // source width / destination width
  double ratioY;
};

struct PM_VBRasterManager {
  IMG_MemoryContext* memory;
  int32_t maxWidth;
  int32_t maxHeight;
  int32_t pageWidth;
  int32_t pageHeight;
  int32_t memoryLimit;  // 0x10000000
  int32_t fileLimit;    // 0x10000000
  PM_VBImageRaster* image;
  PM_VBPatternRaster* pattern;
  FILE* file;
  uint8_t* bandCache;   // 0x80000 bytes
  uint8_t* readBuffer;  // 0x80000 bytes
  int32_t readBufferSize;
  uint8_t* block;       // 1024 bytes
  int32_t blockSize;
};

struct PM_VBGenerator;
using PM_VBPainter = int32_t (*)(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);

struct PM_VBPaintState {
  uint8_t patternFlag;
  uint8_t rop;
  PM_VBImageRaster* image;
  PM_VBPatternRaster* pattern;
  uint8_t colour[4];
};

struct PM_VBGenerator {
  IMG_MemoryContext* memory;
  int32_t maxWidth;
  int32_t maxHeight;
  int32_t pages;
  PM_DLPage* page;
  PM_DLPatternDesc solidPattern;
  uint8_t solidCells[64];
  uint8_t* buffer;  // page width x height x 3, white at page start
  uint8_t* sourceLine;
  uint8_t* patternLine;
  int32_t stride;
  PM_VBPaintState paint;
  PM_VBRasterManager* rasters;
  int32_t byteImage;
  PM_VBPainter painter;
};

PM_Generator* PM_VBGenerator_Create(IMG_MemoryContext* memory, void* renderer, int32_t width, int32_t height);
int32_t PM_VBGenerator_Destroy(PM_Generator* generator);
int32_t PM_VBGenerator_StartPage(PM_VBGenerator* g, int32_t width, int32_t height, int32_t modeFlag);
int32_t PM_VBGenerator_EndPage(PM_VBGenerator* g, PM_DLPage** page);
int32_t PM_VBGenerator_ReleasePage(PM_VBGenerator* g);
int32_t PM_VBGenerator_SetPaint(PM_VBGenerator* g, uint32_t colour, const void* pattern, uint32_t ropWord);
int32_t PM_VBGenerator_EndObject(PM_VBGenerator* g);
int32_t PM_VBGenerator_FillRows(PM_VBGenerator* g, const PM_Box* box);
int32_t PM_VBGenerator_FillRowsCentred(PM_VBGenerator* g, const PM_Box* box);
int32_t PM_VBGenerator_FillRowsInt(PM_VBGenerator* g, const PM_PixelRect* rect);
int32_t PM_VBGenerator_DrawTrapezoid(PM_VBGenerator* g, const PM_Trapezoid* t, bool centred);
int32_t PM_VBGenerator_DrawSpan(PM_VBGenerator* g, const PM_PixelSpan* span);
int32_t PM_VBGenerator_DrawColumn(PM_VBGenerator* g, const PM_PixelSpan* column);
int32_t PM_VBGenerator_DrawHairline(PM_VBGenerator* g, const PM_Line* line);
int32_t PM_VBGenerator_DrawBitmapScaled(PM_VBGenerator* g, const PM_ScaledMask* mask);
int32_t PM_VBGenerator_DrawBitmap(PM_VBGenerator* g, const PM_Bitmap* bitmap);
int32_t PM_VBGenerator_DrawGlyphRuns(PM_VBGenerator* g, const PM_BitmapSet* set);
int32_t PM_VBGenerator_BeginImage(PM_VBGenerator* g, PM_Image* image);
int32_t PM_VBGenerator_DrawImageSpans(PM_VBGenerator* g, const PM_PixelSpan* spans, int32_t count);
int32_t PM_VBGenerator_BeginImageStream(PM_VBGenerator* g);
int32_t PM_VBGenerator_DrawImageStreamSpan(PM_VBGenerator* g, const PM_PixelSpan* span);
int32_t PM_VBGenerator_EndImageStream(PM_VBGenerator* g);
int32_t PM_VBGenerator_BeginByteImage(PM_VBGenerator* g, PM_ByteImage* image);
int32_t PM_VBGenerator_DrawByteImageSpans(PM_VBGenerator* g, const PM_PixelSpan* spans, int32_t count);
int32_t PM_VBGenerator_EndByteImageStream(PM_VBGenerator* g);
// Paints one span with the current painter (kept to the page).
int32_t PM_VBGenerator_PaintSpan(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1);

// Span painters and their choice.
int32_t PM_VBChoosePainter(PM_VBGenerator* g);
int32_t PM_VBPaintSolid(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintPattern(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintImage(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintMask(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintRopSolid(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintRopPattern(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);
int32_t PM_VBPaintRopImage(PM_VBGenerator* g, int32_t y, int32_t x0, int32_t x1, uint8_t* row);

PM_VBRasterManager* PM_VBRasterManager_Create(IMG_MemoryContext* memory, int32_t width, int32_t height);
int32_t PM_VBRasterManager_StartPage(PM_VBRasterManager* m, int32_t width, int32_t height);
int32_t PM_VBRasterManager_MakeImage(PM_VBRasterManager* m, PM_Image* image, PM_VBImageRaster** raster, uint8_t rop,
                                     PM_VBPatternRaster* pattern);
int32_t PM_VBRasterManager_MakeMask(PM_VBRasterManager* m, PM_ByteImage* image, PM_VBImageRaster** raster);
int32_t PM_VBRasterManager_MakePattern(PM_VBRasterManager* m, const PM_DLPatternDesc* pattern,
                                       PM_VBPatternRaster** raster, uint8_t rop);
int32_t PM_VBRasterManager_EnsureRow(PM_VBRasterManager* m, int32_t row);
int32_t PM_VBRasterManager_ReleaseImage(PM_VBRasterManager* m);
int32_t PM_VBRasterManager_ReleasePattern(PM_VBRasterManager* m);
int32_t PM_VBRasterManager_EndPage(PM_VBRasterManager* m);
int32_t PM_VBRasterManager_Destroy(PM_VBRasterManager* m);
