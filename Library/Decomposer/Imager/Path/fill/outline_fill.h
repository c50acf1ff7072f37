#pragma once
// Scan conversion of flattened outlines: one box when the outline is an
// axis-parallel rectangle, otherwise trapezoids between pairs of edges, band
// by band, with the bands split at every edge crossing (even-odd or winding
// rule, in doubles).
//
// Small tables are kept by the walks of the data model: a cursor over the
// bands, sorted insertion into a band's edges, every pair of edges tested
// for a crossing. An outline of many edges would make these walks grow with
// the square of its edges, so larger tables find bands through an index,
// sort each band's edges once, and test only edges that lie side by side;
// both give the same bands and edges in the same order, so the same
// trapezoids.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "Imager/Path/path_buffer.h"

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

// Which ways the filler takes: chosen by the table's size, or always the
// walks (the reference the tests compare the others with), or always the
// index, sorts and side-by-side tests.
enum class IMG_FillWays : int32_t { kBySize = 0, kWalks = 1, kIndexed = 2 };

// The bands by y, made once a table has more bands than a walk is quick for.
struct IMG_BandIndex;
struct IMG_BandIndexDelete {
  void operator()(IMG_BandIndex* index) const;
};

// The most steps of edges through bands a fill takes (the sum over its
// bands of the edges that pass each): an outline of many crossing
// sub-paths makes bands at every crossing and each band walks every edge
// that passes it, so the work grows with the cube of its sub-paths. A
// larger outline is refused.
inline constexpr uint64_t kImgMostFillSteps = uint64_t{1} << 28;

struct IMG_EdgeTable {
  int32_t firstUse = 1;
  IMG_EdgeBand* cursor = nullptr;
  IMG_EdgeBand* current = nullptr;
  IMG_EdgeBand* lastBand = nullptr;
  IMG_EdgeBand* firstBand = nullptr;
  IMG_FillWays ways = IMG_FillWays::kBySize;
  uint64_t mostSteps = kImgMostFillSteps;
  size_t bandCount = 0;
  std::unique_ptr<IMG_BandIndex, IMG_BandIndexDelete> index;
  // Edges a large table's fill has ended, given back with its bands in the
  // order of their addresses: the heap's free list takes blocks in that
  // order in a step each, in any other order in a walk each.
  std::vector<void*> ended;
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
