#include "module/graphics/paths/path_range.h"

#include <algorithm>
#include <cmath>

namespace {

// Flattening: a quarter pixel, at most 2^20 pieces a curve.
constexpr double kFlatness = 4.0;
constexpr int kMaxDepth = 20;

struct Point {
  double x, y;
};

Point ToPoint(POINTFIX p) { return {double(p.x), double(p.y)}; }

POINTFIX ToFix(Point p) { return {static_cast<FIX>(std::llround(p.x)), static_cast<FIX>(std::llround(p.y))}; }

Point Mid(Point a, Point b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

bool Inside(POINTFIX p) { return std::abs(int64_t{p.x}) <= kPathRangeFix && std::abs(int64_t{p.y}) <= kPathRangeFix; }

double Distance(Point p, Point a, Point b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return std::hypot(p.x - a.x, p.y - a.y);
  return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / length;
}

// No point of the curve's hull can reach the box.
bool HullOutside(const Point (&p)[4]) {
  const double r = kPathRangeFix;
  const auto below = [&](auto get) { return std::all_of(p, p + 4, [&](Point q) { return get(q) < -r; }); };
  const auto above = [&](auto get) { return std::all_of(p, p + 4, [&](Point q) { return get(q) > r; }); };
  const auto x = [](Point q) { return q.x; };
  const auto y = [](Point q) { return q.y; };
  return below(x) || above(x) || below(y) || above(y);
}

void Flatten(const Point (&p)[4], POINTFIX end, int depth, std::vector<FigureStep>* out) {
  const bool flat = Distance(p[1], p[0], p[3]) + Distance(p[2], p[0], p[3]) <= kFlatness;
  if (flat || depth >= kMaxDepth || HullOutside(p)) {
    out->push_back(FigureStep{false, {}, {}, end});
    return;
  }
  const Point m01 = Mid(p[0], p[1]), m12 = Mid(p[1], p[2]), m23 = Mid(p[2], p[3]);
  const Point m012 = Mid(m01, m12), m123 = Mid(m12, m23), m = Mid(m012, m123);
  const Point left[4] = {p[0], m01, m012, m};
  const Point right[4] = {m, m123, m23, p[3]};
  Flatten(left, ToFix(m), depth + 1, out);
  Flatten(right, end, depth + 1, out);
}

bool CurveInside(POINTFIX from, const FigureStep& s) { return Inside(from) && Inside(s.c1) && Inside(s.c2) && Inside(s.end); }

// One side of the box: x or y, at most or at least the limit.
struct Side {
  bool y;
  int sign;  // +1: coordinate <= limit; -1: coordinate >= -limit
  bool In(POINTFIX p) const { return sign * int64_t{y ? p.y : p.x} <= kPathRangeFix; }
  POINTFIX Cross(POINTFIX a, POINTFIX b) const {
    const double limit = double(sign) * kPathRangeFix;
    const double from = y ? a.y : a.x, to = y ? b.y : b.x;
    const double t = (limit - from) / (to - from);
    const double other = y ? a.x + t * (double(b.x) - a.x) : a.y + t * (double(b.y) - a.y);
    const FIX on = static_cast<FIX>(sign * kPathRangeFix);
    const FIX across = static_cast<FIX>(std::llround(other));
    return y ? POINTFIX{across, on} : POINTFIX{on, across};
  }
};

constexpr Side kSides[4] = {{false, 1}, {false, -1}, {true, 1}, {true, -1}};

FigureStep Line(POINTFIX end) { return FigureStep{false, {}, {}, end}; }

// A cycle of steps, each from the end of the one before (the last's end
// is the first's start), cut by one side of the box.
std::vector<FigureStep> CutRing(const std::vector<FigureStep>& ring, const Side& side) {
  std::vector<FigureStep> out;
  POINTFIX from = ring.back().end;
  for (const FigureStep& step : ring) {
    if (step.curve) {
      out.push_back(step);  // wholly inside the box
    } else {
      const bool fromIn = side.In(from), toIn = side.In(step.end);
      if (fromIn != toIn) out.push_back(Line(side.Cross(from, step.end)));
      if (toIn) out.push_back(step);
    }
    from = step.end;
  }
  return out;
}

// An open run from `start`, cut by one side of the box; false when none of
// it is left.
bool CutRun(PathFigure* run, const Side& side) {
  std::vector<FigureStep> out;
  bool started = side.In(run->start);
  POINTFIX start = run->start;
  POINTFIX from = run->start;
  for (const FigureStep& step : run->steps) {
    if (step.curve) {
      out.push_back(step);
    } else {
      const bool fromIn = side.In(from), toIn = side.In(step.end);
      if (fromIn != toIn) {
        const POINTFIX at = side.Cross(from, step.end);
        if (started) {
          out.push_back(Line(at));
        } else {
          start = at;
          started = true;
        }
      }
      if (toIn) out.push_back(step);
    }
    from = step.end;
  }
  if (!started) return false;
  run->start = start;
  run->steps = std::move(out);
  return true;
}

}  // namespace

bool InPathRange(const RECTFX& b) {
  return Inside(POINTFIX{b.xLeft, b.yTop}) && Inside(POINTFIX{b.xRight, b.yBottom});
}

bool InPathRange(const PathFigure& figure) {
  if (!Inside(figure.start)) return false;
  return std::all_of(figure.steps.begin(), figure.steps.end(), [](const FigureStep& s) {
    return Inside(s.end) && (!s.curve || (Inside(s.c1) && Inside(s.c2)));
  });
}

bool CutFigureToRange(PathFigure* figure, FigureClosing closing) {
  if (InPathRange(*figure)) return true;
  std::vector<FigureStep> steps;
  POINTFIX from = figure->start;
  for (const FigureStep& step : figure->steps) {
    if (!step.curve || CurveInside(from, step)) {
      steps.push_back(step);
    } else {
      const Point p[4] = {ToPoint(from), ToPoint(step.c1), ToPoint(step.c2), ToPoint(step.end)};
      Flatten(p, step.end, 0, &steps);
    }
    from = step.end;
  }
  const bool ring = figure->closed || closing == FigureClosing::kEvery;
  if (!ring) {
    figure->steps = std::move(steps);
    for (const Side& side : kSides)
      if (!CutRun(figure, side)) return false;
    return !figure->steps.empty();
  }
  // The closing edge becomes a step of its own, so that it is cut too.
  if (steps.empty() || steps.back().end.x != figure->start.x || steps.back().end.y != figure->start.y)
    steps.push_back(Line(figure->start));
  for (const Side& side : kSides) {
    steps = CutRing(steps, side);
    if (steps.empty()) return false;
  }
  figure->start = steps.back().end;
  // The step back to the start is the closing edge again.
  if (!steps.back().curve) steps.pop_back();
  figure->steps = std::move(steps);
  return !figure->steps.empty();
}
