#pragma once
// The display-list generator: keeps one page as a display list (pm_dlist.h)
// in 16 KiB chunks from the upper region of the display-list heap.
#include <cstdint>

#include "PageManager/dlist/pm_dlist.h"
#include "PageManager/pm_report.h"
#include "PageManager/pm_types.h"

struct PM_DLRasterManager;

// Blocks of 16 KiB, cut from segments, recycled through a free list.
struct PM_DLBlockSegment {
  PM_DLBlockSegment* next;
  uint8_t* memory;
};

struct PM_DLBlockPool {
  IMG_MemoryContext* memory;
  int32_t segmentBlocks;  // blocks a segment
  int32_t limitBlocks;    // blocks that may be taken
  int32_t taken;
  void* freeList;
  PM_DLBlockSegment* first;
  PM_DLBlockSegment* current;
  int32_t currentUsed;  // blocks cut from the current segment
};

// The paint of the object being written.
struct PM_DLPaintState {
  uint8_t flags;  // PM_DL_LINE_ROP, PM_DL_LINE_PATTERN
  uint8_t patternNeeded;
  uint8_t rop;
  uint32_t tag;
  PM_DLRaster* image;    // active image entry
  PM_DLRaster* pattern;  // active pattern entry
  PM_DLPaint slot;
  PM_DLPaint solidSlot;  // the solid paint, for the spans after an image
};

struct PM_DLCollectNode {
  PM_DLCollectNode* next;
  uint16_t x0;
  uint16_t x1;
};

struct PM_DLGenerator {
  IMG_MemoryContext* memory;
  void* renderer;
  void* distributor;
  PM_DLBlockPool* blocks;
  PM_DLRasterManager* rasters;
  int32_t maxWidth;
  int32_t maxHeight;
  PM_DLPaintState paint;
  // chunk state
  PM_DLChunk* firstChunk;
  PM_DLChunk* chunk;
  uint8_t* data;
  int32_t capacity;  // 0 until the page's first chunk
  int32_t offset;    // write offset in the current chunk's data
  PM_DLSpanList* open;  // open span-list object (or the box it became)
  int32_t writer;       // 0 none open, 1 one span, 2.. further spans
  int32_t prevLine, prevX0, prevX1;
  int32_t codeAdvance, codeDx, codeWidth;  // last code
  int32_t repeat;
  uint8_t* repeatByte;  // the count byte written for the last code
  uint32_t serial;
  int32_t pages;
  PM_DLPage page;
  PM_DLLineIndex index;
  PM_DLPatternDesc solidPattern;
  uint8_t solidData[64];
  // collect mode
  int32_t collecting;
  int32_t lowest;
  int32_t highest;
  int32_t nodeCount;
  PM_DLCollectNode** nodeHeads;
  PM_DLCollectNode* nodes;
};

// Reports a failure of the display-list generator at line; returns the
// report's code.
inline int32_t PM_Fail(PM_DLGenerator* g, int line) {
  return PM_ReportFailure(g->memory, PM_PATH_DL_GENERATOR, line);
}

// Makes the generator object {kind 0, state} with its state.
PM_Generator* PM_DLGenerator_Create(IMG_MemoryContext* memory, void* renderer, void* distributor, int32_t width,
                                      int32_t height);
int32_t PM_DLGenerator_Destroy(PM_Generator* generator);
int32_t PM_DLGenerator_StartPage(PM_DLGenerator* g, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode);
int32_t PM_DLGenerator_EndPage(PM_DLGenerator* g, PM_DLPage** page);
int32_t PM_DLGenerator_ReleasePage(PM_DLGenerator* g);
int32_t PM_DLGenerator_SetPaint(PM_DLGenerator* g, int32_t tag, uint32_t colour, const void* pattern,
                                uint32_t ropWord);
int32_t PM_DLGenerator_EndObject(PM_DLGenerator* g);

int32_t PM_DLGenerator_AddSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1);
int32_t PM_DLGenerator_CollectSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1);
int32_t PM_DLGenerator_FlushSpans(PM_DLGenerator* g);
int32_t PM_DLGenerator_AddBoxRows(PM_DLGenerator* g, int32_t y, uint16_t x0, uint16_t x1, uint16_t rows);
int32_t PM_DLGenerator_AddHairlineObject(PM_DLGenerator* g, int32_t y, double x, double step, uint16_t rows);
int32_t PM_DLGenerator_AddTrapezoidObject(PM_DLGenerator* g, int32_t y, double left, double right, double leftStep,
                                          double rightStep, uint16_t rows);
int32_t PM_DLGenerator_AddCentredTrapezoidObject(PM_DLGenerator* g, int32_t y, double left, double right,
                                                 double leftStep, double rightStep, uint16_t rows);
int32_t PM_DLGenerator_NewChunk(PM_DLGenerator* g);
int32_t PM_DLGenerator_Fallback(PM_DLGenerator* g);
int32_t PM_DLGenerator_FallbackOnRequest(PM_DLGenerator* g);
// Puts one span: collected while collect mode is on, else written.
int32_t PM_DLGenerator_PutSpan(PM_DLGenerator* g, int32_t y, int32_t x0, int32_t x1);

// Shape operations of the generator interface.
int32_t PM_DLGenerator_FillRows(PM_DLGenerator* g, const PM_Box* box);
int32_t PM_DLGenerator_FillRowsCentred(PM_DLGenerator* g, const PM_Box* box);
int32_t PM_DLGenerator_FillRowsInt(PM_DLGenerator* g, const PM_PixelRect* rect);
int32_t PM_DLGenerator_DrawTrapezoid(PM_DLGenerator* g, const PM_Trapezoid* t);
int32_t PM_DLGenerator_DrawTrapezoidCentred(PM_DLGenerator* g, const PM_Trapezoid* t);
int32_t PM_DLGenerator_DrawSpan(PM_DLGenerator* g, const PM_PixelSpan* span);
int32_t PM_DLGenerator_DrawColumn(PM_DLGenerator* g, const PM_PixelSpan* column);
int32_t PM_DLGenerator_DrawHairline(PM_DLGenerator* g, const PM_Line* line);
int32_t PM_DLGenerator_DrawBitmapScaled(PM_DLGenerator* g, const PM_ScaledMask* mask);
int32_t PM_DLGenerator_DrawBitmap(PM_DLGenerator* g, const PM_Bitmap* bitmap);
int32_t PM_DLGenerator_DrawGlyphRuns(PM_DLGenerator* g, const PM_BitmapSet* set);
int32_t PM_DLGenerator_BeginImage(PM_DLGenerator* g, PM_Image* image);
int32_t PM_DLGenerator_DrawImageSpans(PM_DLGenerator* g, const PM_PixelSpan* spans, int32_t count);
int32_t PM_DLGenerator_BeginImageStream(PM_DLGenerator* g);
int32_t PM_DLGenerator_DrawImageStreamSpan(PM_DLGenerator* g, const PM_PixelSpan* span);
int32_t PM_DLGenerator_EndImageStream(PM_DLGenerator* g);
int32_t PM_DLGenerator_RefuseByteImage(PM_DLGenerator* g);

PM_DLBlockPool* PM_DLBlockPool_Create(IMG_MemoryContext* memory, int32_t segmentBytes, int32_t limitBytes);
void* PM_DLBlockPool_Take(PM_DLBlockPool* pool);
void PM_DLBlockPool_Reset(PM_DLBlockPool* pool);
void PM_DLBlockPool_Destroy(PM_DLBlockPool* pool);
