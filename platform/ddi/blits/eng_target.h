#pragma once
// Where the Eng* fallbacks draw: the visible rectangles of a call (target
// extent, the caller's bounds and the clip) and, on a device surface, the
// white temporary bitmap that the driver's DrvCopyBits then receives.
#include <algorithm>
#include <functional>
#include <vector>

#include "ddi/engine.h"

namespace velwin::ddi {

inline RECTL Intersect(const RECTL& a, const RECTL& b) {
  return RECTL{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}
inline bool IsEmpty(const RECTL& r) { return r.left >= r.right || r.top >= r.bottom; }
inline RECTL Extent(const SURFOBJ* so) { return RECTL{0, 0, so->sizlBitmap.cx, so->sizlBitmap.cy}; }

// The visible parts of bounds (in the target's pixels) under the clip;
// false with ERROR_INVALID_PARAMETER for a clip the engine cannot read.
VELWIN_EXPORT bool VisibleRects(CLIPOBJ* pco, const RECTL& bounds, std::vector<RECTL>* out);

// Draws on the surface that holds the target's pixels. draw gets that surface,
// where the target's (0, 0) lies on it (offset: target = surface + offset) and
// the visible rectangles in the surface's pixels; it answers false (with the
// last error set) when it cannot draw.
using DrawOnSurface = std::function<bool(const SURFOBJ* so, POINTL offset, const std::vector<RECTL>& rects)>;

// An engine bitmap is drawn on directly. A device surface gets a white
// temporary bitmap of the visible area in its format, handed afterwards to
// the driver's hooked DrvCopyBits; FALSE when DrvCopyBits is not hooked or
// the temporary cannot be allocated. Nothing visible is TRUE.
VELWIN_EXPORT BOOL DrawOnTarget(SURFOBJ* target, const RECTL& bounds, CLIPOBJ* pco, const DrawOnSurface& draw);

// Ordered copies of a rectangle given with either corner first.
inline RECTL Ordered(const RECTL& r) {
  return RECTL{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
               std::max(r.top, r.bottom)};
}

}  // namespace velwin::ddi
