// GDI paths to library path commands, and the shape test that lets a
// drawing go out as one rectangle or ellipse command.
#include "module/graphics/paths/path_conversion.h"

#include <algorithm>
#include <vector>

#include "module/graphics/page_composer.h"
#include "module/graphics/paths/path_range.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

// The composer's point and segment counts are 16-bit: longer runs go out in
// pieces, each continuing from the last point of the one before.
constexpr uint32_t kMaxLinePoints = 65535;
constexpr uint32_t kMaxBezierSegments = 21845;

const FixPoint* AsFix(const POINTFIX* points) {
  static_assert(sizeof(FixPoint) == sizeof(POINTFIX));
  return reinterpret_cast<const FixPoint*>(points);
}

bool SendRecord(PageComposer* composer, const PATHDATA& record) {
  const POINTFIX* points = record.pptfx;
  uint32_t remaining = record.count;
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
      const uint32_t piece = std::min(remaining, kMaxLinePoints);
      if (ComposerAddLinePath(composer, static_cast<uint16_t>(piece), AsFix(points)) != 0) return false;
      points += piece;
      remaining -= piece;
    }
  }
  const FLONG closed = PD_ENDSUBPATH | PD_CLOSEFIGURE;
  return (record.flags & closed) != closed || ComposerClosePath(composer) == 0;
}

bool Dashed(const LINEATTRS* line) { return line != nullptr && line->cstyle != 0 && line->pstyle != nullptr; }

bool Geometric(const LINEATTRS* line) { return line != nullptr && (line->fl & LA_GEOMETRIC) != 0; }

// The records of a path, from the PATHOBJ's enumeration or from a copy.
template <typename Visit>
bool ForEachRecord(PATHOBJ* path, const PATHDATA* records, uint32_t count, Visit visit) {
  if (path == nullptr) {
    for (uint32_t i = 0; i < count; ++i) {
      if (!visit(records[i])) return false;
    }
    return true;
  }
  PATHOBJ_vEnumStart(path);
  for (bool more = true; more;) {
    PATHDATA record{};
    more = PATHOBJ_bEnum(path, &record) != FALSE;
    if (record.count > 0 && !visit(record)) return false;
  }
  return true;
}

bool RecordsInRange(PATHOBJ* path, const PATHDATA* records, uint32_t count) {
  if (path != nullptr) {
    RECTFX bounds{};
    PATHOBJ_vGetBounds(path, &bounds);
    return InPathRange(bounds);
  }
  return ForEachRecord(path, records, count, [](const PATHDATA& r) {
    return std::all_of(r.pptfx, r.pptfx + r.count,
                       [](const POINTFIX& p) { return InPathRange(RECTFX{p.x, p.y, p.x, p.y}); });
  });
}

// The path as figures; false (last error 87) for a curve record of part curves.
bool GatherFigures(PATHOBJ* path, const PATHDATA* records, uint32_t count, std::vector<PathFigure>* figures) {
  return ForEachRecord(path, records, count, [&](const PATHDATA& record) {
    const POINTFIX* points = record.pptfx;
    uint32_t remaining = record.count;
    if (((record.flags & PD_BEGINSUBPATH) || figures->empty()) && remaining > 0) {
      figures->push_back(PathFigure{*points, {}, false});
      ++points;
      --remaining;
    }
    if (record.flags & PD_BEZIERS) {
      if (remaining % 3 != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
      }
      for (uint32_t i = 0; i < remaining; i += 3)
        figures->back().steps.push_back(FigureStep{true, points[i], points[i + 1], points[i + 2]});
    } else {
      for (uint32_t i = 0; i < remaining; ++i) figures->back().steps.push_back(FigureStep{false, {}, {}, points[i]});
    }
    const FLONG closed = PD_ENDSUBPATH | PD_CLOSEFIGURE;
    if (!figures->empty() && (record.flags & closed) == closed) figures->back().closed = true;
    return true;
  });
}

FixPoint Fix(POINTFIX p) { return FixPoint{p.x, p.y}; }

bool SendFigure(PageComposer* composer, const PathFigure& figure) {
  if (ComposerMovePoint(composer, Fix(figure.start)) != 0) return false;
  std::vector<FixPoint> run;
  const auto flush = [&](bool curves) {
    if (curves) {
      for (size_t at = 0; at < run.size();) {
        const size_t piece = std::min<size_t>((run.size() - at) / 3, kMaxBezierSegments);
        if (ComposerAddBezierPath(composer, static_cast<uint16_t>(piece), run.data() + at) != 0) return false;
        at += piece * 3;
      }
    } else {
      for (size_t at = 0; at < run.size();) {
        const size_t piece = std::min<size_t>(run.size() - at, kMaxLinePoints);
        if (ComposerAddLinePath(composer, static_cast<uint16_t>(piece), run.data() + at) != 0) return false;
        at += piece;
      }
    }
    run.clear();
    return true;
  };
  bool curves = false;
  for (const FigureStep& step : figure.steps) {
    if (step.curve != curves && !flush(curves)) return false;
    curves = step.curve;
    if (step.curve) {
      run.push_back(Fix(step.c1));
      run.push_back(Fix(step.c2));
    }
    run.push_back(Fix(step.end));
  }
  if (!flush(curves)) return false;
  return !figure.closed || ComposerClosePath(composer) == 0;
}

// A path beyond the library's range goes out cut to it, as figures.
int SendCutPath(PageComposer* composer, PATHOBJ* path, const PATHDATA* records, uint32_t count,
                FigureClosing closing) {
  std::vector<PathFigure> figures;
  if (!GatherFigures(path, records, count, &figures)) return -1;
  int sent = 0;
  for (PathFigure& figure : figures) {
    if (!CutFigureToRange(&figure, closing)) continue;
    if (!SendFigure(composer, figure)) return -1;
    ++sent;
  }
  return sent;
}

// -1 on failure, else the count of figures sent (1 for a path in range).
int SendPath(PageComposer* composer, PATHOBJ* path, const PATHDATA* records, uint32_t count, FigureClosing closing) {
  if (ComposerInitPath(composer) != 0) return -1;
  if (path == nullptr && (records == nullptr || count == 0)) return -1;
  if (!RecordsInRange(path, records, count)) return SendCutPath(composer, path, records, count, closing);
  // In range: sent as it is, record by record.
  return ForEachRecord(path, records, count, [&](const PATHDATA& r) { return SendRecord(composer, r); }) ? 1 : -1;
}

}  // namespace

BOOL SendPathObject(PageComposer* composer, PATHOBJ* path, const PATHDATA* records, uint32_t count) {
  return SendPath(composer, path, records, count, FigureClosing::kEvery) < 0 ? FALSE : TRUE;
}

int SendDrawingPath(PageComposer* composer, PATHOBJ* path, FigureClosing closing) {
  if (path == nullptr) return -1;
  const int sent = SendPath(composer, path, nullptr, 0, closing);
  return sent < 0 ? -1 : sent > 0 ? 1 : 0;
}

bool IsAxisAlignedRectangle(const PATHDATA& record) {
  if (record.count != 4 || record.pptfx == nullptr || (record.flags & PD_BEZIERS) ||
      !(record.flags & PD_CLOSEFIGURE))
    return false;
  const POINTFIX* p = record.pptfx;
  return p[1].y == p[0].y && p[2].x == p[1].x && p[3].y == p[2].y && p[3].x == p[0].x;
}

int ClassifyPathShape(PATHOBJ* path, const LINEATTRS* line, XFORMOBJ* transform, int kind) {
  const bool fill = kind == 2;
  const bool ellipse = (path->fl & PO_ELLIPSE) != 0;
  if (fill && ellipse) return kPathEllipse;
  if (!fill && ellipse && !Dashed(line) && !Geometric(line)) return kPathEllipse;
  PATHDATA record{};
  PATHOBJ_vEnumStart(path);
  const bool more = PATHOBJ_bEnum(path, &record) != FALSE;
  if (!IsAxisAlignedRectangle(record)) return kPathGeneral;
  if (!fill && (Dashed(line) || (Geometric(line) && XFORMOBJ_iGetXform(transform, nullptr) != GX_IDENTITY)))
    return kPathGeneral;
  return more ? kPathGeneral : kPathRectangle;
}
