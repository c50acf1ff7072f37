// The path segment buffer's chunking and the curve generators.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "curves.h"
#include "testing/raster_page.h"

namespace {

using velgfx::testing::RasterPage;

// Owns a copy of its points, so a list of entries outlives a reset or refill of the buffer.
struct Entry {
  uint16_t kind;
  std::vector<IMG_Point> points;
};

std::vector<Entry> Entries(IMG_PathBuffer* b) {
  std::vector<Entry> out;
  // Rewinding first lets a test read the same buffer more than once.
  IMG_PathBuffer_Rewind(b);
  const IMG_Point* p = nullptr;
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(b, &p)) out.push_back({e->kind, {p, p + e->count}});
  return out;
}

TEST(PathBuffer, LongRunsAreCutAtChunkEndsAndChunksAreReused) {
  RasterPage page(8, 8);
  IMG_PathBuffer* b = IMG_PathBuffer_Create(page.context());
  ASSERT_NE(b, nullptr);
  std::vector<IMG_Point> points(600);
  for (size_t i = 0; i < points.size(); ++i) points[i] = {static_cast<float>(i), 1};
  ASSERT_EQ(IMG_PathBuffer_AddPoints(b, points.data(), 600), 0);
  auto entries = Entries(b);
  // 511 + 1 + 88 = 600, so no point is lost or doubled at a cut, and only the first piece starts a
  // figure.
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].kind, IMG_PATH_FIGURE);
  EXPECT_EQ(entries[0].points.size(), 511u);
  EXPECT_EQ(entries[1].kind, IMG_PATH_LINES);
  EXPECT_EQ(entries[1].points.size(), 1u);
  EXPECT_EQ(entries[2].kind, IMG_PATH_LINES);
  EXPECT_EQ(entries[2].points.size(), 88u);
  // Each x is the point's index, so the last one must be 599.
  EXPECT_EQ(entries[2].points.back().x, 599);

  // The address is kept across the reset, as it tells a reused chunk from a newly allocated one.
  IMG_PathChunk* second = b->first->next;
  IMG_PathBuffer_Reset(b);
  EXPECT_TRUE(Entries(b).empty());
  ASSERT_EQ(IMG_PathBuffer_AddPoints(b, points.data(), 600), 0);
  EXPECT_EQ(b->first->next, second) << "chunks are kept and reused";
  IMG_PathBuffer_Destroy(b);
}

TEST(PathBuffer, SinglePointsExtendTheOpenEntry) {
  RasterPage page(8, 8);
  IMG_PathBuffer* b = IMG_PathBuffer_Create(page.context());
  const IMG_Point p{1, 2};
  ASSERT_EQ(IMG_PathBuffer_BeginFigure(b, &p), 0);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(IMG_PathBuffer_AddPoint(b, &p), 0);
  ASSERT_EQ(IMG_PathBuffer_AddClose(b), 0);
  size_t total = 0;
  auto entries = Entries(b);
  for (const Entry& e : entries) total += e.points.size();
  // The first point and the 1000 added ones; the close entry brings none of its own.
  EXPECT_EQ(total, 1001u);
  EXPECT_LE(entries.size(), 4u) << "one header per chunk, not per point";
  EXPECT_EQ(entries.back().kind, IMG_PATH_CLOSE);
  IMG_PathBuffer_Destroy(b);
}

TEST(Curves, StraightBezierGivesMidpointAndEndOfEachHalf) {
  RasterPage page(8, 8);
  IMG_PathBuffer* b = IMG_PathBuffer_Create(page.context());
  // The fields are start, end, then the two controls, so this is a line with evenly spaced
  // controls. Split halves it at 15, each half already lies on its chord, and so each adds just
  // its midpoint and end: 7.5 and 15, then 22.5 and 30, after the start at 0.
  const IMG_BezierRecord r{{0, 0}, {30, 0}, {10, 0}, {20, 0}};
  ASSERT_EQ(IMG_Bezier_Split(&r, 1.0f, b, 0), 0);
  auto entries = Entries(b);
  ASSERT_EQ(entries.size(), 2u);
  ASSERT_EQ(entries[0].points.size(), 5u);
  const float xs[] = {0, 7.5f, 15, 22.5f, 30};
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(entries[0].points[i].x, xs[i]);
  EXPECT_EQ(entries[1].kind, IMG_PATH_END);
  IMG_PathBuffer_Destroy(b);
}

TEST(Curves, CurvesOutsideAnyPageAreRefusedAndFlatteningIsBounded) {
  RasterPage page(8, 8);
  IMG_PathBuffer* b = IMG_PathBuffer_Create(page.context());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // One bad coordinate in each record: a NaN end, an infinite control, and an end that is finite
  // but far over the limit.
  for (const IMG_BezierRecord& r : {IMG_BezierRecord{{0, 0}, {nan, 0}, {1, 1}, {2, 2}},
                                    IMG_BezierRecord{{0, 0}, {1, 0}, {inf, 1}, {2, 2}},
                                    IMG_BezierRecord{{0, 0}, {1e30f, 0}, {1, 1}, {2, 2}}}) {
    EXPECT_EQ(IMG_Bezier_Split(&r, 1.0f, b, 0), -1);
  }
  // The largest accepted curve still ends within a bounded number of points.
  IMG_PathBuffer_Reset(b);
  // Just under the accepted limit of 2^22 = 4194304.
  const float big = 4e6f;
  const IMG_BezierRecord wide{{-big, -big}, {big, -big}, {-big, big}, {big, big}};
  ASSERT_EQ(IMG_Bezier_Split(&wide, 1.0f, b, 0), 0);
  size_t total = 0;
  for (const Entry& e : Entries(b)) total += e.points.size();
  // If every branch ran to the depth limit, the two halves would add 2 * 2^19 = 2^20 points, so
  // staying below shows that the tolerance ends branches earlier.
  EXPECT_LT(total, 1u << 20);
  IMG_PathBuffer_Destroy(b);
}

TEST(Curves, QuarterCircleAndMirrors) {
  IMG_BezierRecord q;
  ASSERT_EQ(IMG_Bezier_QuarterCircle(100, &q, 0), 0);
  EXPECT_NEAR(q.c1.x, 100, 1e-4);
  EXPECT_NEAR(q.c1.y, 55.22847, 1e-4);
  EXPECT_NEAR(q.c2.x, 55.22847, 1e-4);
  ASSERT_EQ(IMG_Bezier_QuarterCircle(100, &q, 1), 0);
  // Negating the zero x gives -0, which still compares equal to 0.
  EXPECT_EQ(q.start.x, 0);
  EXPECT_EQ(q.start.y, 100);
  EXPECT_EQ(q.end.x, -100);
  // A refused quadrant leaves q as it was, and the mirror checks below rely on that: they still
  // see quadrant 1 starting at (0, 100), whose swapped coordinates give a start x of 100.
  EXPECT_EQ(IMG_Bezier_QuarterCircle(100, &q, 4), -1);
  IMG_BezierRecord m;
  EXPECT_EQ(IMG_Bezier_Mirror(&q, &m, 45), 0);
  EXPECT_EQ(m.start.x, 100);
  EXPECT_EQ(IMG_Bezier_Mirror(&q, &m, 30), -1);
}

// Start and end angle (in degrees) of each arc piece, found from its points.
std::vector<std::pair<double, double>> PieceAngles(double start, double end, int32_t increasing) {
  // Sized to the most pieces the generator writes, since it is not told the array's length.
  IMG_BezierRecord r[IMG_ARC_MAX_PIECES];
  int32_t n = 0;
  IMG_Arc_Generate(10, start * IMG_DEGREES, end * IMG_DEGREES, r, &n, increasing);
  std::vector<std::pair<double, double>> out;
  auto deg = [](IMG_Point p) {
    // atan2 answers between -180 and 180 degrees, so negative angles are raised by a full turn.
    // The small margin keeps a rounding error just below 0 from turning into nearly 360.
    double a = std::atan2(p.y, p.x) / IMG_DEGREES;
    return a < -1e-3 ? a + 360 : a;
  };
  for (int32_t i = 0; i < n; ++i) out.push_back({deg(r[i].start), deg(r[i].end)});
  return out;
}

TEST(Curves, ArcsAreCutAtTheQuarterTurns) {
  struct Case {
    double start, end;
    int32_t increasing;
    std::vector<std::pair<double, double>> pieces;
  };
  // The second case wraps past 0, the third runs downwards and the fourth starts and ends on
  // quarter turns, where no empty piece may appear. Equal angles give no pieces at all.
  const Case cases[] = {
      {30, 200, 1, {{30, 90}, {90, 180}, {180, 200}}},
      {300, 30, 1, {{300, 360}, {0, 30}}},
      {200, 30, 0, {{200, 180}, {180, 90}, {90, 30}}},
      {90, 180, 1, {{90, 180}}},
      {45, 45, 1, {}},
  };
  for (const Case& c : cases) {
    auto got = PieceAngles(c.start, c.end, c.increasing);
    ASSERT_EQ(got.size(), c.pieces.size()) << c.start << " to " << c.end;
    for (size_t i = 0; i < got.size(); ++i) {
      // 360 and 0 are the same direction, so angles are compared after folding out full turns.
      EXPECT_NEAR(std::fmod(got[i].first, 360), std::fmod(c.pieces[i].first, 360), 1e-3) << c.start;
      EXPECT_NEAR(std::fmod(got[i].second + 360, 360), std::fmod(c.pieces[i].second, 360), 1e-3) << c.start;
    }
  }
}

TEST(Curves, EllipseArcStartsAtTheParameterAngle) {
  IMG_BezierRecord r[IMG_ARC_MAX_PIECES];
  int32_t n = 0;
  // The radial angle of 45 degrees must be converted to the parameter atan(2) first. Used directly
  // as the parameter it would start the arc at (1.414, 0.707), off the radial line.
  IMG_Ellipse_Generate(2, 1, 45 * IMG_DEGREES, 90 * IMG_DEGREES, r, &n, 1);
  ASSERT_GE(n, 1);
  // The start lies on the ellipse and on the radial line at 45 degrees.
  EXPECT_NEAR(r[0].start.x, r[0].start.y, 1e-4);
  EXPECT_NEAR(r[0].start.x * r[0].start.x / 4 + r[0].start.y * r[0].start.y, 1, 1e-4);
  // Dividing x by 2 undoes the stretch, so this angle is the ellipse parameter itself.
  EXPECT_NEAR(std::atan2(r[0].start.y, r[0].start.x / 2), std::atan(2.0), 1e-4);
}

}  // namespace
