#pragma once
// Paths that reach past the coordinates the graphics library takes. GDI
// coordinates may run far off the page (a long line at a low logical
// resolution), the library refuses device coordinates of 2^22 and more.
// Such figures are cut to a box far outside any page: what lies on the
// page prints as drawn, the rest is dropped.
#include <cstdint>
#include <vector>

#include "velwin/winddi.h"

// Half the box's side in 28.4 fixed point: 2^17 device pixels, so that
// the placements that enlarge a page (zoom up to 400 %, poster tiles up
// to 4 x 4) and a stroke's width keep every point inside the library's
// range, and that no page comes near the box's edges.
inline constexpr FIX kPathRangeFix = FIX{1} << 21;

// A line to `end`, or a curve through c1 and c2 to `end`.
struct FigureStep {
  bool curve = false;
  POINTFIX c1{}, c2{}, end{};
};

struct PathFigure {
  POINTFIX start{};
  std::vector<FigureStep> steps;
  bool closed = false;
};

// A fill, and a clip, closes every figure; a stroke only the figures
// closed.
enum class FigureClosing { kEvery, kClosedOnly };

bool InPathRange(const RECTFX& bounds);
bool InPathRange(const PathFigure& figure);

// Cuts a figure to the box. A closed figure (every figure of a fill) keeps
// its inside on the box: the box's edges stand in for the parts cut off,
// so every point inside keeps its winding number. An open stroked figure
// keeps its ink on the page; where it leaves the box and comes back the
// two points are joined along the box's edge, far from any page. Curves
// wholly inside stay curves; others become lines (to a quarter pixel) and
// their pieces that cannot reach the box become their chords. False when
// nothing of the figure is left.
bool CutFigureToRange(PathFigure* figure, FigureClosing closing);
