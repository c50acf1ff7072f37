/*
 * Recognises a path made of one axis-aligned rectangle and gives its corners in 28.4 fixed point,
 * where 16 units make a pixel.
 */
#include "module/graphics/paths/rectangle_path.h"

#include <algorithm>

#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/paths/path_conversion.h"
#include "velwin/window.h"

PATHDATA FirstPathRecord(PATHOBJ* path, bool* single) {
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  *single = PATHOBJ_bEnum(path, &record) == FALSE;
  return record;
}

RECTL PathPixelBounds(PATHOBJ* path) {
  RECTFX b{};
  PATHOBJ_vGetBounds(path, &b);
  // The shift rounds down: xLeft 35 gives pixel 2, and xRight 70 gives 86 >> 4 = 5, one past pixel
  // 4.
  return RECTL{b.xLeft >> 4, b.yTop >> 4, (b.xRight + 16) >> 4, (b.yBottom + 16) >> 4};
}

RectanglePath RectangleOfPath(PATHOBJ* path, CLIPOBJ* clip, bool fill, RECT* rect) {
  bool single = false;
  const PATHDATA record = FirstPathRecord(path, &single);
  if (!single || !IsAxisAlignedRectangle(record)) return RectanglePath::kNotRectangle;
  const POINTFIX* p = record.pptfx;
  // Points 1 and 3 are opposite corners, so min and max work whichever way the path runs.
  RECT r{std::min(p[1].x, p[3].x), std::min(p[1].y, p[3].y), std::max(p[1].x, p[3].x), std::max(p[1].y, p[3].y)};
  if (r.left == r.right && r.top == r.bottom) {
    ++r.right;
    ++r.bottom;
  }
  const RECTL bounds = PathPixelBounds(path);
  if (fill && CanClipRectangleDirectly(path, clip, &bounds)) {
    const RECTL& c = clip->rclBounds;
    const RECT cut{c.left * 16, c.top * 16, c.right * 16, c.bottom * 16};
    RECT inside{};
    // IntersectRect also fails when r is flat in one direction, so such a fill ends here.
    if (!IntersectRect(&inside, &r, &cut)) return RectanglePath::kOutsideClip;
    r = inside;
  }
  *rect = r;
  return RectanglePath::kRectangle;
}
