#pragma once
// Scan conversion of flattened outlines: one box when the outline is an
// axis-parallel rectangle, otherwise trapezoids between pairs of edges, band
// by band, with the bands split at every edge crossing (even-odd or winding
// rule, in doubles).
#include <cstdint>

#include "path_buffer.h"

struct IMG_Edge {
  double x;       // at the top, later at the current band's y
  double y;       // top, later the current band's y
  double xEnd;    // at the other end
  double bottom;
  double slope;   // dx/dy
  int8_t direction;
  IMG_Edge* next;
};

struct IMG_EdgeBand {
  double y;
  IMG_Edge* first;
  IMG_Edge* last;
  IMG_EdgeBand* next;
  IMG_EdgeBand* previous;
};

struct IMG_EdgeTable {
  int32_t firstUse;
  IMG_EdgeBand* cursor;
  IMG_EdgeBand* current;
  IMG_EdgeBand* lastBand;
  IMG_EdgeBand* firstBand;
};

int32_t IMG_OutlineFill_IsRectangle(int32_t transform, const IMG_GraphicsContext* gc, IMG_PathBuffer* outline,
                                    int32_t* isRectangle, IMG_Point* minCorner, IMG_Point* maxCorner);
int32_t IMG_OutlineFill_DrawBox(const IMG_GraphicsContext* gc, IMG_Context* context, const IMG_Point* minCorner,
                                const IMG_Point* maxCorner, IMG_PageInterface* pi);
int32_t IMG_OutlineFill_BuildEdges(int32_t transform, IMG_PathBuffer* outline, const IMG_GraphicsContext* gc,
                                   IMG_Context* context, IMG_PageInterface* pi, IMG_EdgeTable* table);
int32_t IMG_OutlineFill_Fill(const IMG_GraphicsContext* gc, IMG_Context* context, IMG_PageInterface* pi,
                             int32_t skipCrossings, IMG_EdgeTable* table);
// Returns the table's bands (and any edges still in them) to the heap.
void IMG_OutlineFill_FreeBands(IMG_Context* context, IMG_EdgeTable* table);

int32_t IMG_OutlineFill_InsertY(IMG_Context* context, IMG_EdgeTable* table, double y);
int32_t IMG_OutlineFill_EdgeCrossing(const IMG_Edge* e1, const IMG_Edge* e2, double* y);

// Fills the figures of a buffer: a box or trapezoids.
int32_t IMG_Shape_RenderOutline(int32_t transform, IMG_PathBuffer* buffer, IMG_Context* context,
                                IMG_PageInterface* pi, IMG_GraphicsContext* gc);
