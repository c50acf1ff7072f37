#pragma once
// The clip manager: the current clip and the figure a new clip is built in,
// the stack of saved clips, and the entries every primitive of a page goes
// through on its way to the generator.
#include <cstdint>

#include "PageManager/pm_report.h"
#include "PageManager/pm_types.h"

enum PM_ClipFigureKind : int32_t {
  PM_FIGURE_NULL = 0,   // nothing visible
  PM_FIGURE_RECT = 1,   // an inclusive rectangle
  PM_FIGURE_FREE = 2,   // sorted, disjoint intervals per row
};

struct PM_ClipRect {
  int32_t lastColumn;
  int32_t lastRow;
  int32_t firstColumn;
  int32_t firstRow;
};

// A clip region with its rows and the pool its nodes belong to; the current
// clip and the work figure are exchanged as wholes.
struct PM_ClipFigure {
  PM_Node** rows;  // one list head per row of the maximum height
  PM_NodePool* pool;
  int32_t kind;
  PM_ClipRect rect;
};

struct PM_ClipManager;
using PM_ClipSpanSink = int32_t (*)(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
using PM_ClipRectSink = int32_t (*)(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                    int32_t lastRow);

// What the clip manager does with the primitives it is given: draw them
// against the current clip, or feed them to the work figure of a clip being
// built in one of the five combine modes.
enum PM_ClipState : int32_t {
  PM_CLIP_STATE_DRAWING = 0,
  PM_CLIP_STATE_INTERSECT = 1,
  PM_CLIP_STATE_REPLACE = 2,
  PM_CLIP_STATE_UNION = 3,
  PM_CLIP_STATE_SUBTRACT = 4,
  PM_CLIP_STATE_XOR = 5,
};

struct PM_ClipManager {
  IMG_MemoryContext* memory;
  int32_t state;  // a PM_ClipState
  int32_t maxWidth;
  int32_t maxHeight;
  int32_t pageWidth;
  int32_t pageHeight;
  PM_Generator* generator;  // shared, not owned
  PM_ClipFigure clip;
  PM_ClipFigure work;
  PM_ClipRect imageBox;
  int32_t imageInProgress;
  int32_t imageSpanCount;  // -1: stream the spans at the end
  PM_PixelSpan* imageSpans;
  int16_t** saveStack;  // levels 1 .. capacity
  int32_t saveLevel;
  int32_t saveCapacity;
  PM_ClipSpanSink spanSink;
  PM_ClipRectSink rectSink;
};

// Reports a failure of the clip manager at line; returns the report's code.
inline int32_t PM_Fail(PM_ClipManager* cm, int line) {
  return PM_ReportFailure(cm->memory, PM_PATH_CLIP_MANAGER, line);
}

// Largest page the int16 columns and rows of the clip figures, pixel spans
// and saved clips can hold.
inline constexpr int32_t PM_MAX_PAGE_PIXELS = 32767;

PM_ClipManager* PM_ClipManager_Create(IMG_MemoryContext* memory, int32_t maxWidth, int32_t maxHeight,
                                      int32_t saveCapacity, PM_Generator* generator);
int32_t PM_ClipManager_Destroy(PM_ClipManager* cm);
int32_t PM_ClipManager_StartPage(PM_ClipManager* cm, int32_t width, int32_t height, int32_t modeFlag,
                                 const int32_t* colourMode);
int32_t PM_ClipManager_EndPage(PM_ClipManager* cm, PM_DLPage** page);
int32_t PM_ClipManager_InitClip(PM_ClipManager* cm);
int32_t PM_ClipManager_StartClip(PM_ClipManager* cm, int32_t mode);
int32_t PM_ClipManager_EndClip(PM_ClipManager* cm);
int32_t PM_ClipManager_SaveClip(PM_ClipManager* cm);
int32_t PM_ClipManager_RestoreClip(PM_ClipManager* cm);
int32_t PM_ClipManager_OffsetClip(PM_ClipManager* cm, int32_t dx, int32_t dy);
int32_t PM_ClipManager_TestClipRect(PM_ClipManager* cm, int32_t rect[4], int32_t* verdict, PM_PixelSpan** spans,
                                    int32_t* count);
int32_t PM_ClipManager_ClipSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
int32_t PM_ClipManager_BuildSpanList(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                     int32_t lastRow, PM_PixelSpan** spans, int32_t* count);
int32_t PM_ClipManager_SetPaint(PM_ClipManager* cm, int32_t paintKind, uint32_t colour, const void* pattern,
                                uint32_t ropWord);

// Figure operations on the work figure.
int32_t PM_ClipFigure_UnionSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
int32_t PM_ClipFigure_SubtractSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
int32_t PM_ClipFigure_XorSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
int32_t PM_ClipFigure_IntersectSpan(PM_ClipManager* cm, int32_t row, int32_t first, int32_t last);
int32_t PM_ClipFigure_UnionRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                int32_t lastRow);
int32_t PM_ClipFigure_SubtractRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                   int32_t lastRow);
int32_t PM_ClipFigure_IntersectRect(PM_ClipManager* cm, int32_t firstColumn, int32_t firstRow, int32_t lastColumn,
                                    int32_t lastRow);
void PM_ClipFigure_MergeAdjacent(PM_ClipFigure* figure, int32_t pageHeight);
void PM_ClipFigure_Clear(PM_ClipFigure* figure, int32_t pageHeight);

// Primitive entries: PM_CLIP_STATE_DRAWING draws against the current clip,
// the combine states feed the work figure.
int32_t PM_ClipManager_Box(PM_ClipManager* cm, const PM_Box* box);
int32_t PM_ClipManager_BoxCentred(PM_ClipManager* cm, const PM_Box* box);
int32_t PM_ClipManager_Trapezoid(PM_ClipManager* cm, PM_Trapezoid* trapezoid);
int32_t PM_ClipManager_TrapezoidCentred(PM_ClipManager* cm, PM_Trapezoid* trapezoid);
int32_t PM_ClipManager_Span(PM_ClipManager* cm, const PM_Span* span);
int32_t PM_ClipManager_SpanCentred(PM_ClipManager* cm, const PM_Span* span);
int32_t PM_ClipManager_Column(PM_ClipManager* cm, const PM_Span* column);
int32_t PM_ClipManager_ColumnCentred(PM_ClipManager* cm, const PM_Span* column);
int32_t PM_ClipManager_Hairline(PM_ClipManager* cm, const PM_Line* line);
int32_t PM_ClipManager_BitmapScaled(PM_ClipManager* cm, const PM_ScaledMask* mask);
int32_t PM_ClipManager_Bitmap(PM_ClipManager* cm, const PM_Bitmap* bitmap);
int32_t PM_ClipManager_GlyphRuns(PM_ClipManager* cm, const PM_BitmapSet* set);
int32_t PM_ClipManager_ImageBegin(PM_ClipManager* cm, PM_Image* image);
int32_t PM_ClipManager_ImageEnd(PM_ClipManager* cm);
int32_t PM_ClipManager_ByteImageBegin(PM_ClipManager* cm, PM_ByteImage* image);
int32_t PM_ClipManager_ByteImageEnd(PM_ClipManager* cm);
