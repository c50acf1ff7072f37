// Figures cut to the box the graphics library's range leaves: what lies
// inside it is what the uncut figure draws there.
#include "module/graphics/paths/path_range.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace path_range_test {
namespace {

constexpr FIX L = kPathRangeFix;
constexpr FIX kFar = FIX{1} << 30;

PathFigure Polygon(std::vector<POINTFIX> points, bool closed) {
  PathFigure f{points.front(), {}, closed};
  for (size_t i = 1; i < points.size(); ++i) f.steps.push_back(FigureStep{false, {}, {}, points[i]});
  return f;
}

// Winding number about (x, y) of figures of lines, each closed.
int Winding(const std::vector<PathFigure>& figures, double x, double y) {
  int winding = 0;
  for (const PathFigure& f : figures) {
    std::vector<POINTFIX> ring{f.start};
    for (const FigureStep& s : f.steps) ring.push_back(s.end);
    for (size_t i = 0; i < ring.size(); ++i) {
      const double ax = ring[i].x, ay = ring[i].y;
      const double bx = ring[(i + 1) % ring.size()].x, by = ring[(i + 1) % ring.size()].y;
      const double side = (bx - ax) * (y - ay) - (x - ax) * (by - ay);
      if (ay <= y && by > y && side > 0) ++winding;
      if (ay > y && by <= y && side < 0) --winding;
    }
  }
  return winding;
}

// Closed figures, and every figure of a fill, keep the winding number of
// every point inside the box: both fill rules fill there what the uncut
// figures fill.
TEST(PathRangeTest, FilledFiguresKeepTheWindingOfEveryPointInsideTheBox) {
  struct Case {
    const char* name;
    std::vector<PathFigure> figures;
  } cases[] = {
      {"a square round the box with a hole",
       {Polygon({{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}}, true),
        Polygon({{1600, 1600}, {4800, 1600}, {4800, 4800}, {1600, 4800}}, true)}},
      {"a star whose points lie far out (winding 2 at its heart)",
       {Polygon({{0, -kFar}, {kFar / 2, kFar}, {-kFar, -kFar / 3}, {kFar, -kFar / 3}, {-kFar / 2, kFar}}, true)}},
      {"a wedge to one far point, left open", {Polygon({{0, 0}, {kFar, kFar / 7}, {0, 3200}}, false)}},
      {"a band through the box, its ends far out on both sides",
       {Polygon({{-kFar, 800}, {kFar, 1600}, {kFar, 8000}, {-kFar, 9600}}, true)}},
      {"a figure crossing a corner of the box", {Polygon({{L - 800, kFar}, {kFar, L - 800}, {L + 1600, L + 1600}}, true)}},
      {"wholly inside", {Polygon({{0, 0}, {16000, 0}, {0, 16000}}, true)}},
  };
  for (const Case& c : cases) {
    std::vector<PathFigure> cut;
    for (PathFigure f : c.figures) {
      if (CutFigureToRange(&f, FigureClosing::kEvery)) cut.push_back(f);
    }
    for (const PathFigure& f : cut) EXPECT_TRUE(InPathRange(f)) << c.name;
    int differ = 0;
    for (double x = -L + 0.5; x < L; x += L / 37.0)
      for (double y = -L + 0.5; y < L; y += L / 41.0) differ += Winding(c.figures, x, y) != Winding(cut, x, y);
    // The page's own corner too, finely.
    for (double x = -3200.5; x < 20000; x += 401)
      for (double y = -3200.5; y < 20000; y += 397) differ += Winding(c.figures, x, y) != Winding(cut, x, y);
    EXPECT_EQ(differ, 0) << c.name;
  }
}

std::string Describe(const PathFigure& f) {
  std::string out = std::to_string(f.start.x) + "," + std::to_string(f.start.y);
  for (const FigureStep& s : f.steps) out += " " + std::to_string(s.end.x) + "," + std::to_string(s.end.y);
  return out;
}

// An open stroked figure keeps its segments inside the box and is cut
// where it leaves it; where it comes back, the two cuts are joined along
// the box's edge. A figure that never reaches the box is dropped.
TEST(PathRangeTest, OpenStrokesAreCutWhereTheyLeaveTheBox) {
  const std::string l = std::to_string(L), m = std::to_string(-L);
  struct Case {
    const char* name;
    PathFigure figure;
    FigureClosing closing;
    const char* expected;  // null: dropped
  } cases[] = {
      {"a line out of the box", Polygon({{160, 160}, {kFar, 160}}, false), FigureClosing::kClosedOnly,
       "160,160 L,160"},
      {"a line through it", Polygon({{-kFar, 1600}, {0, 0}, {kFar, 1600}}, false), FigureClosing::kClosedOnly,
       "M,3 0,0 L,3"},
      {"out and back", Polygon({{0, 0}, {kFar, 0}, {0, 1600}}, false), FigureClosing::kClosedOnly,
       "0,0 L,0 L,1597 0,1600"},
      {"wholly outside", Polygon({{kFar, 0}, {kFar, kFar}}, false), FigureClosing::kClosedOnly, nullptr},
      {"wholly outside, filled", Polygon({{kFar, 0}, {kFar, kFar}, {kFar + 16, 0}}, false), FigureClosing::kEvery,
       nullptr},
      {"a closed square round the box: its edges", Polygon({{-kFar, -kFar}, {kFar, -kFar}, {kFar, kFar}, {-kFar, kFar}}, true),
       FigureClosing::kClosedOnly, "L,L M,L M,M L,M"},
  };
  for (Case& c : cases) {
    std::string expected = c.expected == nullptr ? "" : c.expected;
    for (size_t at; (at = expected.find('L')) != std::string::npos;) expected.replace(at, 1, l);
    for (size_t at; (at = expected.find('M')) != std::string::npos;) expected.replace(at, 1, m);
    const bool left = CutFigureToRange(&c.figure, c.closing);
    EXPECT_EQ(left, c.expected != nullptr) << c.name;
    if (left) {
      EXPECT_EQ(Describe(c.figure), expected) << c.name;
    }
  }
}

POINTFIX OnCurve(const POINTFIX (&p)[4], double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {static_cast<FIX>(std::llround(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x)),
          static_cast<FIX>(std::llround(a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y))};
}

double DistanceToSegment(POINTFIX p, POINTFIX a, POINTFIX b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
  const double length2 = dx * dx + dy * dy;
  double t = length2 == 0 ? 0 : ((double(p.x) - a.x) * dx + (double(p.y) - a.y) * dy) / length2;
  t = std::fmax(0, std::fmin(1, t));
  return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// A curve wholly inside the box stays a curve; one reaching out of it
// becomes lines that keep to it within a quarter pixel inside the box.
TEST(PathRangeTest, CurvesReachingOutBecomeLinesThatKeepToThem) {
  PathFigure inside{{0, 0}, {FigureStep{true, {0, 1600}, {1600, 1600}, {1600, 0}}}, false};
  ASSERT_TRUE(CutFigureToRange(&inside, FigureClosing::kClosedOnly));
  ASSERT_EQ(inside.steps.size(), 1u);
  EXPECT_TRUE(inside.steps[0].curve);

  const POINTFIX curve[4] = {{0, 0}, {0, kFar}, {32000, kFar}, {32000, 0}};
  PathFigure out{curve[0], {FigureStep{true, curve[1], curve[2], curve[3]}}, false};
  ASSERT_TRUE(CutFigureToRange(&out, FigureClosing::kClosedOnly));
  ASSERT_TRUE(InPathRange(out));
  std::vector<POINTFIX> line{out.start};
  for (const FigureStep& s : out.steps) {
    EXPECT_FALSE(s.curve);
    line.push_back(s.end);
  }
  EXPECT_EQ(line.front().x, 0);
  EXPECT_EQ(line.back().x, 32000);
  double worst = 0;
  for (double t = 0; t <= 1; t += 1.0 / 20000) {
    const POINTFIX p = OnCurve(curve, t);
    if (std::abs(p.y) > L - 64) continue;
    double nearest = INFINITY;
    for (size_t i = 0; i + 1 < line.size(); ++i) nearest = std::fmin(nearest, DistanceToSegment(p, line[i], line[i + 1]));
    worst = std::fmax(worst, nearest);
  }
  EXPECT_LE(worst, 4.0 + 1.0);  // a quarter pixel, and the rounding of the points
}

}  // namespace
}  // namespace path_range_test
