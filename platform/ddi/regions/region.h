#pragma once
// Engine-side regions: what a clip region and a clip path become.
//
// A region is a list of non-overlapping rectangles kept y-x banded as GDI
// keeps them: rectangles sorted by top, then left; rectangles in one band
// share top and bottom and do not touch; two vertically adjacent bands with
// the same spans are merged. Rectangles are bottom-right exclusive. Because
// the form is canonical, two regions covering the same pixels compare equal.
#include <cstddef>
#include <vector>

#include "ddi/regions/pathobj.h"
#include "velwin/export.h"
#include "velwin/winddi.h"

namespace velwin::ddi {

class VELWIN_EXPORT Region {
 public:
  Region() = default;
  // The rectangle, normalised (left/right and top/bottom swapped when reversed); empty stays empty.
  explicit Region(const RECTL& rect);
  // The union of the rectangles (normalised; empty ones ignored).
  static Region FromRects(const RECTL* rects, size_t count);
  // The pixels whose centres lie inside the path filled with FP_ALTERNATEMODE
  // or FP_WINDINGMODE, curves flattened first; with a bound only the pixels
  // inside it. Sub-paths are closed implicitly, as a fill closes them.
  static Region FromPath(const PathObject& path, ULONG fill_mode, const RECTL* bound = nullptr);

  bool Empty() const { return rects_.empty(); }
  // The smallest rectangle holding the region; all zero when empty.
  RECTL Bounds() const;
  const std::vector<RECTL>& Rects() const { return rects_; }
  size_t Count() const { return rects_.size(); }
  bool Contains(LONG x, LONG y) const;

  Region Union(const Region& other) const;
  Region Intersect(const Region& other) const;
  Region Subtract(const Region& other) const;
  Region Xor(const Region& other) const;

  bool operator==(const Region& other) const;

  // Builds a region from rows already in banded order: each call adds one
  // band of sorted, non-touching spans [x0, x1) for rows [top, bottom).
  class Builder {
   public:
    void AddBand(LONG top, LONG bottom, const LONG* spans, size_t span_count);
    Region Finish();

   private:
    std::vector<RECTL> rects_;
    size_t last_band_ = 0;  // index of the first rectangle of the last band
  };

 private:
  std::vector<RECTL> rects_;
};

}  // namespace velwin::ddi
