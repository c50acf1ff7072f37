#pragma once
// The rectangle a one-rectangle path stands for, as both modules draw it
// with one rectangle command instead of the path.
#include "velwin/winddi.h"

// The first record of the path (its only one when `single` comes back true).
PATHDATA FirstPathRecord(PATHOBJ* path, bool* single);

// The pixels the path's bounds touch: 28.4 fixed point to whole pixels, the
// right and bottom edges one pixel out.
RECTL PathPixelBounds(PATHOBJ* path);

enum class RectanglePath {
  kNotRectangle,  // more than one record, or not an axis-aligned rectangle
  kOutsideClip,   // a fill whose rectangular clip leaves nothing of it
  kRectangle,     // *rect holds the rectangle
};

// The rectangle of a path that is one axis-aligned rectangle, in 28.4 fixed
// point (a point grows to one unit); for a fill whose clip the rectangle can
// take directly, cut to the clip's bounds.
RectanglePath RectangleOfPath(PATHOBJ* path, CLIPOBJ* clip, bool fill, RECT* rect);
