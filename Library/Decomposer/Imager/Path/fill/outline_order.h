#pragma once
// The orders the outline filler keeps, for tables too large for its walks:
// the bands by y, each band's edges and the active edges in the order the
// walks give, and the crossings of edges that lie side by side in the order
// the test of every pair finds them. Used by outline_fill.cpp only.
#include <cmath>
#include <cstdint>
#include <vector>

#include "outline_fill.h"

inline constexpr double kImgOutlineSame = 1.1920928955078125e-7;

inline bool IMG_OutlineNear(double a, double b) { return std::fabs(a - b) < kImgOutlineSame; }

// The active list's order: by x, then slope.
inline bool IMG_OutlineOrder_Before(const IMG_Edge* a, const IMG_Edge* b) {
  if (!IMG_OutlineNear(a->x, b->x)) return a->x < b->x;
  return a->slope < b->slope;
}

// The band index of the table's bands as they stand.
std::unique_ptr<IMG_BandIndex, IMG_BandIndexDelete> IMG_BandIndex_Make(const IMG_EdgeTable* table);
// The last band whose y lies below y or is the same as y (the band the
// cursor walk stops at), or null.
IMG_EdgeBand* IMG_BandIndex_Find(const IMG_BandIndex* index, double y);
void IMG_BandIndex_Add(IMG_BandIndex* index, IMG_EdgeBand* band);

// A band's edges, linked in the order they were added, relinked as sorted
// insertion puts them: by x, then slope, a later edge before an earlier one
// of the same x and slope. `walk` replays the insertions one by one.
void IMG_OutlineOrder_Band(IMG_EdgeBand* band, bool walk);

// The active list with neighbours out of order exchanged until none is;
// `walk` exchanges them one by one, restarting from the head.
IMG_Edge* IMG_OutlineOrder_Active(IMG_Edge* active, bool walk);

// The crossing y of every pair of edges the pair test of the split would
// insert, in the order it inserts them, testing only edges whose x ranges
// meet and that are not parallel.
std::vector<double> IMG_OutlineOrder_Crossings(const IMG_EdgeTable* table);
