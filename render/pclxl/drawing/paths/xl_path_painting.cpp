// Paths to PCL XL: clip, pen and brush, then the shape.
#include "pclxl/drawing/paths/xl_path_painting.h"

#include <algorithm>
#include <cmath>

#include "pclxl/context/xl_devdata.h"
#include "module/drawing/raster_codes.h"
#include "pclxl/drawing/paint/xl_brush.h"
#include "pclxl/drawing/paths/xl_clip.h"
#include "pclxl/drawing/paint/xl_line_attributes.h"
#include "pclxl/encoder/xl_tags.h"
#include "pclxl/entry/drawing_hooks.h"
#include "pclxl/drawing/paint/xl_stamp.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/geometry/path_operators.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/paths/path_conversion.h"
#include "module/graphics/paths/rectangle_path.h"
#include "pclxl/state/state_operators.h"
#include "velwin/window.h"

namespace {

// Stands beside kXlEvenOdd from the tag header as the other value XlSetFillMode takes here, sent
// for FP_WINDINGMODE.
constexpr BYTE kNonZeroWinding = 0;

// Stroke-and-fill counts as stroked and as filled, so a path painted both ways goes through the
// pen steps and the brush steps alike.
bool Stroked(int kind) { return kind == kXlPaintStroke || kind == kXlPaintStrokeAndFill; }
bool Filled(int kind) { return kind == kXlPaintFill || kind == kXlPaintStrokeAndFill; }

// Pen and brush stay set in the PCL XL graphics state, and a shape operator paints with both. The
// half this kind doesn't want is therefore nulled, or a fill would also be outlined by the last
// pen. Painting both nulls nothing.
bool NullFor(XlDevData* dev, int kind) {
  if (kind == kXlPaintStroke) return XlSetBrushNull(dev) == 0;
  if (kind == kXlPaintFill) return XlSetPenNull(dev) == 0;
  return true;
}

// Only the bounding box is sent, since it defines the whole ellipse. Bounds are 28.4 fixed point,
// so the shift drops the fraction: 1768 (110.5) becomes 110.
int PaintEllipsePath(XlDevData* dev, PATHOBJ* path, int kind) {
  RECTFX b{};
  PATHOBJ_vGetBounds(path, &b);
  if (!NullFor(dev, kind)) return 0;
  return XlDrawEllipse(dev, POINTL{b.xLeft >> 4, b.yTop >> 4}, POINTL{b.xRight >> 4, b.yBottom >> 4}) == 0 ? 1 : 0;
}

int PaintRectanglePath(XlDevData* dev, PATHOBJ* path, CLIPOBJ* clip, int kind) {
  RECT r{};
  // Only a plain fill asks for the cut to the clip: a cut stroke would draw its outline along the
  // clip's edge.
  const RectanglePath shape = RectangleOfPath(path, clip, kind == kXlPaintFill, &r);
  if (shape == RectanglePath::kNotRectangle) return 0;
  // Nothing of the rectangle lies inside the clip: nothing to draw.
  if (shape == RectanglePath::kOutsideClip) return 1;
  if (!NullFor(dev, kind)) return 0;
  return XlDrawRectangle(dev, POINTL{r.left >> 4, r.top >> 4}, POINTL{r.right >> 4, r.bottom >> 4}) == 0 ? 1 : 0;
}

// Returns 1 when done, like the other shape painters, while PaintCurrentPath returns 0 for
// success, hence the comparison.
int PaintGeneralPath(XlDevData* dev, PATHOBJ* path, int kind) {
  if (!XlSendPath(dev, path, nullptr, 0)) return 0;
  return PaintCurrentPath(dev, kind) == 0 ? 1 : 0;
}

int DrawShape(XlDevData* dev, int shape, PATHOBJ* path, CLIPOBJ* clip, int kind) {
  switch (shape) {
    case kPathEllipse: return PaintEllipsePath(dev, path, kind);
    case kPathRectangle: return PaintRectanglePath(dev, path, clip, kind);
    default: return PaintGeneralPath(dev, path, kind);
  }
}

}  // namespace

double LineWorldScale(XFORMOBJ* transform) {
  if (transform == nullptr) return 1.0;
  XFORML x{};
  const ULONG kind = XFORMOBJ_iGetXform(transform, &x);
  if (kind == GX_IDENTITY) return 1.0;
  // For a pure scale only the diagonal counts, so the other two terms are cleared before they can
  // enter the determinant.
  if (kind == GX_SCALE) x.eM12 = x.eM21 = 0;
  // The determinant is the factor by which areas grow, and its root is the mean growth of a
  // length. Scaling by 2 across and 8 down gives 16, so a width grows 4 times; a pure rotation
  // gives 1. A mirrored transform has a negative determinant, hence fabs.
  const double det = std::fabs(double{x.eM11} * x.eM22 - double{x.eM12} * x.eM21);
  return det > 0 ? std::sqrt(det) : 1.0;
}

int PaintCurrentPath(XlDevData* dev, int kind) {
  if (!NullFor(dev, kind)) return -1;
  return XlWriteOperator(dev, kXlOpPaintPath);
}

// Must run before the shape is drawn, since the shape uses the state set here. It stops at the
// first step that fails, and what was already written stays in the stream.
int ApplyPenAndBrushForPath(XlDevData* dev, BRUSHOBJ* strokeBrush, const LINEATTRS* line, BRUSHOBJ* fillBrush,
                            POINTL* brushOrigin, MIX mix, FLONG fillOptions, int kind, int pass,
                            double worldScale) {
  if (Stroked(kind) && !ApplyScaledLineAttributes(dev, line, worldScale)) return 0;
  const uint16_t rop = static_cast<uint16_t>(MixToRop4(mix));
  if (Stroked(kind) &&
      !RealizeBrush(dev, pass == 0 ? kXlTargetPen : kXlTargetPenSecondPass, brushOrigin, strokeBrush, &rop))
    return 0;
  // A plain stroke is done here, so its fillOptions are never looked at and may be 0.
  if (!Filled(kind)) return 1;
  if (!RealizeBrush(dev, pass == 0 ? kXlTargetBrush : kXlTargetBrushSecondPass, brushOrigin, fillBrush, &rop))
    return 0;
  // The options are compared whole, not as bits: 0 or both modes together match neither line and
  // fail the call.
  if (fillOptions == FP_ALTERNATEMODE) return XlSetFillMode(dev, kXlEvenOdd) == 0 ? 1 : 0;
  if (fillOptions == FP_WINDINGMODE) return XlSetFillMode(dev, kNonZeroWinding) == 0 ? 1 : 0;
  return 0;
}

BOOL PaintPreparedPath(XlDevData* dev, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                       LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions,
                       int kind) {
  if (dev == nullptr || path == nullptr || kind < kXlPaintStroke || kind > kXlPaintStrokeAndFill) return FALSE;
  if (Stroked(kind) && line == nullptr) return FALSE;
  // The clip is set once, ahead of the passes, and holds for both of them.
  if (!ApplyPathClip(dev, path, clip, kind)) return FALSE;
  const int shape = ClassifyPathShape(path, line, transform, kind);
  // Declared outside the block below because attributes may point to it until the last pass has
  // run.
  LINEATTRS roundJoins{};
  const LINEATTRS* attributes = line;
  if (shape == kPathRectangle && Stroked(kind)) {
    bool single = false;
    const PATHDATA record = FirstPathRecord(path, &single);
    // A rectangle of no size shows only its joins: round ones print a dot.
    if (record.pptfx[1].x == record.pptfx[3].x && record.pptfx[1].y == record.pptfx[3].y) {
      // The change goes into a copy, so the caller's line keeps its own join.
      roundJoins = *line;
      roundJoins.iJoin = JOIN_ROUND;
      attributes = &roundJoins;
    }
  }
  // A geometric line's width and dashes are world lengths: they follow the
  // line's transform, the path itself is in device units already.
  const double scale = Stroked(kind) && (line->fl & LA_GEOMETRIC) ? LineWorldScale(transform) : 1.0;
  // A second pass sets pen and brush again under their second-pass targets and draws the same
  // shape over the first.
  const int passes = WantsSecondStampPass(dev) ? 2 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    if (!ApplyPenAndBrushForPath(dev, strokeBrush, attributes, fillBrush, brushOrigin, mix, fillOptions, kind, pass,
                                 scale) ||
        !DrawShape(dev, shape, path, clip, kind))
      return FALSE;
  }
  return TRUE;
}
