// GDI paths to library path commands, and the shape test that lets a
// drawing go out as one rectangle or ellipse command.
#include "graphics/path_conversion.h"

#include <algorithm>

#include "graphics/page_composer.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// The composer's point and segment counts are 16-bit: longer runs go out in
// pieces, each continuing from the last point of the one before.
constexpr uint32_t kMaxLinePoints = 65535;
// Each curve segment takes three points, so 21845 segments make 65535 points, the same ceiling as
// for lines.
constexpr uint32_t kMaxBezierSegments = 21845;

const FixPoint* AsFix(const POINTFIX* points) {
  // The array is read in place, not copied, so both types must have the same size or every point
  // after the first would be misread.
  static_assert(sizeof(FixPoint) == sizeof(POINTFIX));
  return reinterpret_cast<const FixPoint*>(points);
}

bool SendRecord(PageComposer* composer, const PATHDATA& record) {
  const POINTFIX* points = record.pptfx;
  uint32_t remaining = record.count;
  // The first point of a new figure becomes the move; only the rest are drawn. A Bezier record of
  // 7 points gives one move and two segments.
  if ((record.flags & PD_BEGINSUBPATH) && remaining > 0) {
    if (ComposerMovePoint(composer, FixPoint{points->x, points->y}) != 0) return false;
    ++points;
    --remaining;
  }
  if (record.flags & PD_BEZIERS) {
    if (remaining % 3 != 0) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return false;
    }
    for (uint32_t segments = remaining / 3; segments > 0;) {
      const uint32_t piece = std::min(segments, kMaxBezierSegments);
      if (ComposerAddBezierPath(composer, static_cast<uint16_t>(piece), AsFix(points)) != 0) return false;
      points += piece * 3;
      segments -= piece;
    }
  } else {
    while (remaining > 0) {
      // 70000 points go out as 65535 and then 4465, which keeps the cast to 16 bits lossless.
      const uint32_t piece = std::min(remaining, kMaxLinePoints);
      if (ComposerAddLinePath(composer, static_cast<uint16_t>(piece), AsFix(points)) != 0) return false;
      points += piece;
      remaining -= piece;
    }
  }
  const FLONG closed = PD_ENDSUBPATH | PD_CLOSEFIGURE;
  // The figure is closed only when both flags are set; a record with just one of them leaves it
  // open.
  return (record.flags & closed) != closed || ComposerClosePath(composer) == 0;
}

bool Dashed(const LINEATTRS* line) { return line != nullptr && line->cstyle != 0 && line->pstyle != nullptr; }

bool Geometric(const LINEATTRS* line) { return line != nullptr && (line->fl & LA_GEOMETRIC) != 0; }

}  // namespace

// A live path wins over the record array, which is read only when `path` is null. The library path
// is started first, so a FALSE return can leave it begun or half filled.
BOOL SendPathObject(PageComposer* composer, PATHOBJ* path, const PATHDATA* records, uint32_t count) {
  if (ComposerInitPath(composer) != 0) return FALSE;
  if (path == nullptr) {
    if (records == nullptr || count == 0) return FALSE;
    for (uint32_t i = 0; i < count; ++i) {
      if (!SendRecord(composer, records[i])) return FALSE;
    }
    return TRUE;
  }
  PATHOBJ_vEnumStart(path);
  bool more = true;
  while (more) {
    PATHDATA record{};
    // A FALSE from the enumeration still delivers the last record, so the record is sent before
    // the loop ends.
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    if (record.count > 0 && !SendRecord(composer, record)) return FALSE;
  }
  return TRUE;
}

bool IsAxisAlignedRectangle(const PATHDATA& record) {
  if (record.count != 4 || record.pptfx == nullptr || (record.flags & PD_BEZIERS) ||
      !(record.flags & PD_CLOSEFIGURE))
    return false;
  const POINTFIX* p = record.pptfx;
  // Matches only corner orders whose first edge is horizontal, such as (0,0) (160,0) (160,160)
  // (0,160). The same corners beginning with a vertical edge count as general.
  return p[1].y == p[0].y && p[2].x == p[1].x && p[3].y == p[2].y && p[3].x == p[0].x;
}

// `path` must not be null, while `line` may be and then counts as neither dashed nor geometric.
// Kind 2 is tested as a fill, where the line attributes play no part.
int ClassifyPathShape(PATHOBJ* path, const LINEATTRS* line, XFORMOBJ* transform, int kind) {
  const bool fill = kind == 2;
  const bool ellipse = (path->fl & PO_ELLIPSE) != 0;
  if (fill && ellipse) return kPathEllipse;
  if (!fill && ellipse && !Dashed(line) && !Geometric(line)) return kPathEllipse;
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  const bool more = PATHOBJ_bEnum(path, &record) != FALSE;
  if (!IsAxisAlignedRectangle(record)) return kPathGeneral;
  // With a null matrix pointer the call only reports the kind of transform. A solid geometric
  // outline stays a rectangle under identity alone.
  if (!fill && (Dashed(line) || (Geometric(line) && XFORMOBJ_iGetXform(transform, nullptr) != GX_IDENTITY)))
    return kPathGeneral;
  // Further records mean the rectangle is just one part of the path.
  return more ? kPathGeneral : kPathRectangle;
}
