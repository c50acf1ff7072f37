// Stroked and filled paths: an ellipse GDI marked as such goes out as one
// ellipse command, a single axis-aligned rectangle as one rectangle
// command, anything else as library path commands.
#include "module/drawing/paths/path_painting.h"

#include <algorithm>
#include <array>
#include <vector>

#include "module/context/devdata.h"
#include "module/drawing/paths/brush.h"
#include "module/drawing/drawing_composer.h"
#include "module/drawing/raster_codes.h"
#include "module/graphics/paths/clip_conversion.h"
#include "module/graphics/page_composer.h"
#include "module/graphics/paths/path_conversion.h"
#include "module/graphics/paths/rectangle_path.h"
#include "module/job/document.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/job/flow_seams.h"
#include "module/pagestore/page_store.h"
#include "module/job/job_flow.h"
#include "module/placement/page_matrix.h"
#include "module/settings/setting_numbers.h"
#include "settingids/setting_ids.h"
#include "velwin/window.h"

namespace {

constexpr uint16_t kCosmeticStyleUnit = 467;
constexpr int32_t kDefaultStyleUnit = 24;
constexpr uint8_t kLineSolid = 1;
constexpr uint8_t kLineDashes = 6;
constexpr size_t kMaxDashes = 255;  // the line-type record counts them in a byte

bool Geometric(const LINEATTRS* line) { return (line->fl & LA_GEOMETRIC) != 0; }

uint8_t LineCap(ULONG cap) { return cap == ENDCAP_ROUND ? 2 : cap == ENDCAP_SQUARE ? 3 : 1; }
uint8_t LineJoin(ULONG join) { return join == JOIN_ROUND ? 2 : join == JOIN_BEVEL ? 3 : 1; }

BOOL ClearClip(DEVDATA* devdata) {
  if (devdata->clip.kind == kClipNone) return TRUE;
  if (ComposerInitClip(ComposerOf(devdata)) != 0) return FALSE;
  devdata->clip.kind = kClipNone;
  return TRUE;
}

BOOL SetPathClip(DEVDATA* devdata, PATHOBJ* path, CLIPOBJ* clip, int kind) {
  const RECTL bounds = PathPixelBounds(path);
  if (ClipExemptForStampOrHeader(devdata)) return TRUE;
  if (IsStampOrHeaderDrawing(devdata)) return SetClipFromClipObject(devdata, clip, nullptr, nullptr);
  // A filled rectangle is cut to a rectangle clip by the drawing itself.
  if (kind == kPaintFill && CanClipRectangleDirectly(path, clip, &bounds)) return ClearClip(devdata);
  return SetClipFromClipObject(devdata, clip, &bounds, nullptr);
}

// Dash lengths with LA_STARTGAP: the last length comes first and the
// pattern starts that much later.
template <typename T>
void StartWithGap(std::vector<T>* lengths, T* offset) {
  std::rotate(lengths->rbegin(), lengths->rbegin() + 1, lengths->rend());
  *offset += lengths->front();
}

BOOL SetGeometricDashes(PageComposer* composer, const LINEATTRS* line) {
  if (line->pstyle == nullptr || line->cstyle == 0) return ComposerSetLineType(composer, kLineSolid, 0, 0, nullptr) == 0;
  if (line->cstyle > kMaxDashes) return FALSE;
  std::vector<float> lengths(line->cstyle);
  for (size_t i = 0; i < lengths.size(); ++i) lengths[i] = line->pstyle[i].e;
  float offset = line->elStyleState.e;
  if (line->fl & LA_STARTGAP) StartWithGap(&lengths, &offset);
  return ComposerSetLineType(composer, kLineDashes, offset, static_cast<uint8_t>(lengths.size()), lengths.data()) == 0;
}

// Cosmetic lengths are in style units; the style state holds the dash
// index (high word) and the units gone inside that dash (low word).
BOOL SetCosmeticDashes(PageComposer* composer, const std::vector<int32_t>& units, ULONG styleState, int32_t scale,
                       FLONG flags) {
  if (units.empty()) return ComposerSetLineType(composer, kLineSolid, 0, 0, nullptr) == 0;
  if (units.size() > kMaxDashes) return FALSE;
  std::vector<int32_t> lengths(units.size());
  for (size_t i = 0; i < units.size(); ++i) lengths[i] = units[i] * scale;
  const size_t index = (styleState >> 16) % units.size();
  int32_t offset = static_cast<int32_t>(styleState & 0xFFFF) * scale;
  for (size_t i = 0; i < index; ++i) offset += lengths[i];
  if (flags & LA_STARTGAP) StartWithGap(&lengths, &offset);
  return ComposerSetLineTypeInts(composer, kLineDashes, offset, static_cast<uint8_t>(lengths.size()),
                                 lengths.data()) == 0;
}

int32_t CosmeticStyleScale(DEVDATA* devdata) {
  int32_t unit = ReadSettingNumber(devdata, kCosmeticStyleUnit, 0) & 0xFF;
  if (unit < 1 || unit > 24) unit = kDefaultStyleUnit;
  const int32_t resolution = ReadSettingNumber(devdata, SettingId::kResolutionX, 600);
  return unit * resolution / 600;
}

BOOL SetLineAttributes(DEVDATA* devdata, const LINEATTRS* line) {
  PageComposer* composer = ComposerOf(devdata);
  if (Geometric(line)) {
    if (ComposerSetLineJoin(composer, LineJoin(line->iJoin)) != 0 ||
        ComposerSetLineCap(composer, LineCap(line->iEndCap)) != 0 ||
        ComposerSetMiterLimit(composer, std::max(line->eMiterLimit, 1.0f)) != 0 ||
        ComposerSetLineWidth(composer, line->elWidth.e) != 0)
      return FALSE;
    return SetGeometricDashes(composer, line);
  }
  if (ComposerSetLineWidth(composer, static_cast<float>(line->elWidth.l)) != 0) return FALSE;
  if (line->fl & LA_ALTERNATE) return SetCosmeticDashes(composer, {1, 1}, line->elStyleState.l, 1, line->fl);
  std::vector<int32_t> units;
  if (line->pstyle != nullptr) {
    for (ULONG i = 0; i < line->cstyle; ++i) units.push_back(line->pstyle[i].l);
  }
  return SetCosmeticDashes(composer, units, line->elStyleState.l, CosmeticStyleScale(devdata), line->fl);
}

BOOL SetPathBrushes(DEVDATA* devdata, BRUSHOBJ* strokeBrush, const LINEATTRS* line, BRUSHOBJ* fillBrush,
                    POINTL* origin, MIX mix, FLONG fillOptions, int kind) {
  const bool stroke = kind != kPaintFill;
  const bool fill = kind != kPaintStroke;
  if (stroke && (line == nullptr || !SetLineAttributes(devdata, line))) return FALSE;
  const ROP4 rop4 = MixToRop4(mix);
  if (stroke && (strokeBrush == nullptr || !SelectBrush(devdata, kBrushPen, origin, strokeBrush, &rop4))) return FALSE;
  if (!fill) return TRUE;
  if (fillBrush == nullptr || !SelectBrush(devdata, kBrushFill, origin, fillBrush, &rop4)) return FALSE;
  if (fillOptions != FP_ALTERNATEMODE && fillOptions != FP_WINDINGMODE) return FALSE;
  return ComposerSetFillMode(ComposerOf(devdata), fillOptions == FP_ALTERNATEMODE ? 1 : 2) == 0;
}

BOOL DrawEllipsePath(PageComposer* composer, int kind, const RECTFX& b) {
  if (ComposerSetDrawMode(composer, static_cast<uint8_t>(kind)) != 0) return FALSE;
  // Narrower than two pixels either way: no ellipse is left to see.
  if ((b.xRight - b.xLeft) / 32 > 0 && (b.yBottom - b.yTop) / 32 > 0) {
    const float w = static_cast<float>(b.xRight - b.xLeft) / 32.0f;
    const float h = static_cast<float>(b.yBottom - b.yTop) / 32.0f;
    const float values[6] = {static_cast<float>(b.xLeft) / 16.0f + w, static_cast<float>(b.yTop) / 16.0f + h, w, h,
                             0.0f, 360.0f};
    return ComposerDrawEllipseArc(composer, values) == 0;
  }
  return ComposerDrawRectangle(composer, FixPoint{b.xLeft, b.yTop}, FixPoint{b.xRight, b.yBottom}) == 0;
}

BOOL DrawRectanglePath(DEVDATA* devdata, PATHOBJ* path, CLIPOBJ* clip, int kind) {
  RECT r{};
  const RectanglePath shape = RectangleOfPath(path, clip, kind == kPaintFill, &r);
  if (shape == RectanglePath::kNotRectangle) return FALSE;
  // Nothing of the rectangle is inside the clip: nothing to draw.
  if (shape == RectanglePath::kOutsideClip) return TRUE;
  PageComposer* composer = ComposerOf(devdata);
  if (ComposerSetDrawMode(composer, static_cast<uint8_t>(kind)) != 0) return FALSE;
  return ComposerDrawRectangle(composer, FixPoint{r.left, r.top}, FixPoint{r.right, r.bottom}) == 0;
}

// The line's transform ahead of the page transform (GX_SCALE: only the
// diagonal counts).
PageMatrix StrokeMatrix(const XFORML& x, ULONG kind, const PageMatrix& page) {
  PageMatrix line{x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
  if (kind == GX_SCALE) line = PageMatrix{x.eM11, 0, 0, x.eM22, 0, 0};
  return ComposeMatrix(line, page);
}

PageMatrix CurrentPageTransform(const PageComposer* composer) {
  const auto& a = composer->cache.axis;
  // Never sent on this page: the library's own transform, the identity.
  if (std::all_of(a.begin(), a.end(), [](float v) { return v == 0.0f; })) return PageMatrix{};
  return PageMatrix{a[0], a[1], a[2], a[3], a[4], a[5]};
}

BOOL StrokeSentPath(DEVDATA* devdata, const LINEATTRS* line, XFORMOBJ* transform, int kind) {
  PageComposer* composer = ComposerOf(devdata);
  XFORML x{};
  const ULONG xkind = Geometric(line) && transform != nullptr ? XFORMOBJ_iGetXform(transform, &x) : GX_IDENTITY;
  const bool transformed = xkind != GX_IDENTITY;
  const PageMatrix page = CurrentPageTransform(composer);
  if (transformed && SetPageTransform(devdata, StrokeMatrix(x, xkind, page)) != 0) {
    SetPageTransform(devdata, page);
    return FALSE;
  }
  const bool drawn =
      ComposerSetDrawMode(composer, static_cast<uint8_t>(kind)) == 0 && ComposerDrawPath(composer) == 0;
  // The page's own transform comes back whatever happened to the stroke:
  // every later drawing of the page relies on it.
  const bool restored = !transformed || SetPageTransform(devdata, page) == 0;
  return drawn && restored ? TRUE : FALSE;
}

BOOL DrawGeneralPath(DEVDATA* devdata, PATHOBJ* path, const LINEATTRS* line, XFORMOBJ* transform, int kind) {
  PageComposer* composer = ComposerOf(devdata);
  RECTFX bounds{};
  PATHOBJ_vGetBounds(path, &bounds);
  // Cut to the library's range, a fill and a stroke close figures apart:
  // a path that needs both goes out once for each.
  if (kind == kPaintStrokeAndFill && !InPathRange(bounds))
    return DrawGeneralPath(devdata, path, line, transform, kPaintFill) &&
                   DrawGeneralPath(devdata, path, line, transform, kPaintStroke)
               ? TRUE
               : FALSE;
  const int sent =
      SendDrawingPath(composer, path, kind == kPaintFill ? FigureClosing::kEvery : FigureClosing::kClosedOnly);
  if (sent < 0) return FALSE;
  if (sent == 0) return TRUE;  // nothing of it within reach of any page
  if (kind == kPaintFill) {
    ComposerSetDrawMode(composer, kPaintFill);
    ComposerDrawPath(composer);
    return TRUE;
  }
  return StrokeSentPath(devdata, line, transform, kind);
}

}  // namespace

BOOL PaintDevicePath(DEVDATA* devdata, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
                     LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions,
                     int kind) {
  if (!IsValidDevData(devdata) || path == nullptr || (devdata->flags & kDevDataDocumentFailed)) return FALSE;
  if (kind != kPaintFill && line == nullptr) return FALSE;
  const int ready = PrepareDrawing(devdata);
  if (ready == kDrawingIgnored) return TRUE;
  if (ready != 0 || FlushImageQueue(devdata, true) != 0 || devdata->output.composer == nullptr ||
      !SetPathClip(devdata, path, clip, kind))
    return FALSE;
  RECTFX bounds{};
  PATHOBJ_vGetBounds(path, &bounds);
  // The rectangle and ellipse commands cannot be cut to the library's
  // range; such a path goes out as a path.
  const int shape = InPathRange(bounds) ? ClassifyPathShape(path, line, transform, kind) : kPathGeneral;
  LINEATTRS roundJoins{};
  const LINEATTRS* attributes = line;
  if (shape == kPathRectangle && kind != kPaintFill) {
    bool single = false;
    const PATHDATA record = FirstPathRecord(path, &single);
    // A rectangle of no size shows only its joins: round ones show a dot.
    if (record.pptfx[1].x == record.pptfx[3].x && record.pptfx[1].y == record.pptfx[3].y) {
      roundJoins = *line;
      roundJoins.iJoin = JOIN_ROUND;
      attributes = &roundJoins;
    }
  }
  if (!SetPathBrushes(devdata, strokeBrush, attributes, fillBrush, brushOrigin, mix, fillOptions, kind)) return FALSE;
  switch (shape) {
    case kPathEllipse: {
      RECTFX bounds{};
      PATHOBJ_vGetBounds(path, &bounds);
      return DrawEllipsePath(ComposerOf(devdata), kind, bounds);
    }
    case kPathRectangle:
      return DrawRectanglePath(devdata, path, clip, kind);
    default:
      return DrawGeneralPath(devdata, path, attributes, transform, kind);
  }
}

BOOL PaintPath(SURFOBJ* surface, PATHOBJ* path, CLIPOBJ* clip, XFORMOBJ* transform, BRUSHOBJ* strokeBrush,
               LINEATTRS* line, BRUSHOBJ* fillBrush, POINTL* brushOrigin, MIX mix, FLONG fillOptions, int kind) {
  if (surface == nullptr) return FALSE;
  return PaintDevicePath(ValidateDevData(surface->dhpdev), path, clip, transform, strokeBrush, line, fillBrush,
                         brushOrigin, mix, fillOptions, kind);
}
