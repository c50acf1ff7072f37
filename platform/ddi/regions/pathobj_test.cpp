/*
 * Builds paths step by step and checks what a driver gets to see of them: record boundaries and
 * flags, the curve count, bounds, and last errors. The main test is a table of building steps with
 * the records they must yield; the enumerated points, joined together, must equal the points put
 * in. The remaining tests cover empty paths, the builder's refusals, the ownership rules of
 * EngDeletePath and the accuracy of flattening. Most paths live on the stack, and only one handed
 * over by CreateDriverPath is deleted through the driver call.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ddi/regions/pathobj.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace pathobj_test {

using namespace velwin::ddi;

// Coordinates are raw FIX units, not pixels: 16 is one pixel.
POINTFIX Fx(LONG x, LONG y) { return POINTFIX{x, y}; }

// One building step: 'M' move, 'L' lines, 'B' Beziers, 'C' close.
struct Step {
  char op;
  std::vector<POINTFIX> pts;
};

struct Record {
  FLONG flags;
  ULONG count;
};

std::vector<POINTFIX> Points(size_t n, LONG base) {
  std::vector<POINTFIX> v;
  // Steps one pixel to the right per point while y cycles through 0, 16, 32, 48 and 64, so
  // neighbours always differ and a lost or swapped point shows up.
  for (size_t i = 0; i < n; ++i) v.push_back(Fx(base + static_cast<LONG>(i) * 16, static_cast<LONG>(i % 5) * 16));
  return v;
}

void Build(PathObject& path, const std::vector<Step>& steps) {
  for (const Step& s : steps) {
    // A failing ASSERT leaves only this helper; the calling test carries on with a partly built
    // path.
    switch (s.op) {
      case 'M': ASSERT_TRUE(path.MoveTo(s.pts[0])); break;
      case 'L': ASSERT_TRUE(path.LineTo(s.pts.data(), s.pts.size())); break;
      case 'B': ASSERT_TRUE(path.BezierTo(s.pts.data(), s.pts.size())); break;
      case 'C': ASSERT_TRUE(path.CloseFigure()); break;
    }
  }
}

// MoveTo resets the style by default, so the sub-paths built here begin with both flags.
constexpr FLONG kBegin = PD_BEGINSUBPATH | PD_RESETSTYLE;
constexpr FLONG kEnd = PD_ENDSUBPATH;
constexpr FLONG kClosed = PD_ENDSUBPATH | PD_CLOSEFIGURE;

// Records of paths with lines, curves and several sub-paths: where records
// break, their flags, and that the last record holding data answers FALSE.
TEST(EngPath, EnumerationRecords) {
  struct Case {
    const char* name;
    ULONG record_points;
    std::vector<Step> steps;
    std::vector<Record> records;
    size_t replaced = 0;  // leading points a later move replaced
  };
  // In the ten-line case 11 points split into 4 (start plus three), 4 and 3. In the four-curve
  // case five places hold the start and one curve, then one curve at a time, because two would
  // need six. Where lines turn into curves the record ends early, even with places left.
  const Case cases[] = {
      {"closed square then a curve and a line",
       64,
       {{'M', {Fx(0, 0)}},
        {'L', {Fx(160, 0), Fx(160, 160), Fx(0, 160)}},
        {'C', {}},
        {'M', {Fx(320, 320)}},
        {'B', {Fx(330, 300), Fx(350, 300), Fx(360, 320)}},
        {'L', {Fx(400, 400)}}},
       {{kBegin | kClosed, 4}, {kBegin | PD_BEZIERS, 4}, {kEnd, 1}}},
      {"ten lines over records of four points", 4, {{'M', {Fx(0, 0)}}, {'L', Points(10, 16)}},
       {{kBegin, 4}, {0, 4}, {kEnd, 3}}},
      {"four curves over records of five points: whole curves only",
       5,
       {{'M', {Fx(0, 0)}}, {'B', Points(12, 16)}, {'C', {}}},
       {{kBegin | PD_BEZIERS, 4}, {PD_BEZIERS, 3}, {PD_BEZIERS, 3}, {PD_BEZIERS | kClosed, 3}}},
      {"lines then curves in one sub-path",
       7,
       {{'M', {Fx(0, 0)}}, {'L', Points(2, 16)}, {'B', Points(6, 100)}, {'C', {}}},
       {{kBegin, 3}, {PD_BEZIERS | kClosed, 6}}},
      {"consecutive line calls join one run", 64,
       {{'M', {Fx(0, 0)}}, {'L', Points(2, 16)}, {'L', Points(3, 64)}},
       {{kBegin | kEnd, 6}}},
      {"a lone move is replaced by the next", 64,
       {{'M', {Fx(5, 5)}}, {'M', {Fx(0, 0)}}, {'L', {Fx(16, 16)}}},
       {{kBegin | kEnd, 2}},
       1},
      {"a trailing move is a record of its own", 64,
       {{'M', {Fx(0, 0)}}, {'L', {Fx(16, 16)}}, {'M', {Fx(32, 32)}}},
       {{kBegin | kEnd, 2}, {kBegin | kEnd, 1}}},
      {"sub-path spanning records exactly", 4,
       {{'M', {Fx(0, 0)}}, {'L', Points(7, 16)}, {'C', {}}, {'M', {Fx(0, 0)}}, {'L', Points(3, 16)}},
       {{kBegin, 4}, {kClosed, 4}, {kBegin | kEnd, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathObject path;
    // The size has to be set before enumeration, since Enum reads it for every record.
    path.set_record_points(c.record_points);
    Build(path, c.steps);
    std::vector<POINTFIX> expected_points;
    for (const Step& s : c.steps) expected_points.insert(expected_points.end(), s.pts.begin(), s.pts.end());
    // A replaced start point never reaches the driver, so it is dropped from the front of the
    // expected list.
    expected_points.erase(expected_points.begin(), expected_points.begin() + static_cast<ptrdiff_t>(c.replaced));
    for (int pass = 0; pass < 2; ++pass) {  // a second start enumerates again from the top
      PATHOBJ_vEnumStart(&path.obj);
      std::vector<POINTFIX> seen;
      for (size_t i = 0; i < c.records.size(); ++i) {
        PATHDATA pd{};
        const BOOL more = PATHOBJ_bEnum(&path.obj, &pd);
        // The record that holds the last points already answers FALSE; waiting for an empty record
        // to stop would be one call too many.
        EXPECT_EQ(more, i + 1 < c.records.size() ? TRUE : FALSE) << "record " << i;
        EXPECT_EQ(pd.flags, c.records[i].flags) << "record " << i;
        ASSERT_EQ(pd.count, c.records[i].count) << "record " << i;
        ASSERT_LE(pd.count, c.record_points);
        if (pd.flags & PD_BEZIERS) {
          // Without the start point, a curve record has to consist of whole triples.
          EXPECT_EQ((pd.count - ((pd.flags & PD_BEGINSUBPATH) ? 1 : 0)) % 3, 0u);
        }
        seen.insert(seen.end(), pd.pptfx, pd.pptfx + pd.count);
      }
      // Filled with junk beforehand, so a zero count proves that the call past the end overwrote
      // it.
      PATHDATA after{PD_ALL, 99, nullptr};
      EXPECT_FALSE(PATHOBJ_bEnum(&path.obj, &after));
      EXPECT_EQ(after.count, 0u);
      ASSERT_EQ(seen.size(), expected_points.size());
      for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].x, expected_points[i].x) << i;
        EXPECT_EQ(seen[i].y, expected_points[i].y) << i;
      }
    }
  }
}

TEST(EngPath, EmptyPathEnumeratesNothing) {
  PathObject path;
  PATHOBJ_vEnumStart(&path.obj);
  // Non-zero values going in show that an empty path clears the record and does not merely leave
  // it alone.
  PATHDATA pd{PD_ALL, 7, nullptr};
  EXPECT_FALSE(PATHOBJ_bEnum(&path.obj, &pd));
  EXPECT_EQ(pd.count, 0u);
  EXPECT_EQ(pd.flags, 0u);
  RECTFX r{1, 2, 3, 4};
  PATHOBJ_vGetBounds(&path.obj, &r);
  // The OR is zero only if all four edges are.
  EXPECT_EQ(r.xLeft | r.yTop | r.xRight | r.yBottom, 0);
}

TEST(EngPath, FlagsCurvesAndBounds) {
  PathObject path;
  ASSERT_TRUE(path.MoveTo(Fx(32, 48)));
  ASSERT_TRUE(path.LineTo(Fx(160, 48)));
  EXPECT_EQ(path.obj.fl, PO_ALL_INTEGERS);
  EXPECT_EQ(path.obj.cCurves, 1u);
  // One point off the pixel grid clears PO_ALL_INTEGERS for the whole path, and the first already
  // does: 200 & 15 is 8. The -16 is a whole pixel despite its sign.
  const POINTFIX curve[] = {Fx(200, -16), Fx(240, 400), Fx(168, 56)};
  ASSERT_TRUE(path.BezierTo(curve, 3));
  EXPECT_EQ(path.obj.fl, PO_BEZIERS);  // 168 is not a whole pixel
  // Three Bezier points count as one curve, next to the one line before.
  EXPECT_EQ(path.obj.cCurves, 2u);
  path.MarkEllipse();
  // Marking an ellipse adds its flag at once and keeps the others.
  EXPECT_EQ(path.obj.fl, PO_BEZIERS | PO_ELLIPSE);
  RECTFX r{};
  PATHOBJ_vGetBounds(&path.obj, &r);
  EXPECT_EQ(r.xLeft, 32);
  EXPECT_EQ(r.yTop, -16);  // control points count
  EXPECT_EQ(r.xRight, 240);
  EXPECT_EQ(r.yBottom, 400);
}

TEST(EngPath, BuilderRefusesWhatItCannotHold) {
  struct Case {
    const char* name;
    std::vector<Step> steps;
    char failing_op;
    std::vector<POINTFIX> failing_pts;
    DWORD error;
  };
  // For the bound, one start and eight lines make 9 points; two more would be 11, over the 10 set
  // below. Five or more points never get the chance in the Bezier case, as the count of 4 is
  // refused for not being a multiple of three.
  const Case cases[] = {
      {"line without a start", {}, 'L', {Fx(1, 1)}, ERROR_INVALID_PARAMETER},
      {"line after a close", {{'M', {Fx(0, 0)}}, {'L', {Fx(16, 0)}}, {'C', {}}}, 'L', {Fx(1, 1)},
       ERROR_INVALID_PARAMETER},
      {"Bezier of four points", {{'M', {Fx(0, 0)}}}, 'B', Points(4, 0), ERROR_INVALID_PARAMETER},
      {"close without a figure", {}, 'C', {}, ERROR_INVALID_PARAMETER},
      {"more points than the bound", {{'M', {Fx(0, 0)}}, {'L', Points(8, 0)}}, 'L', Points(2, 0),
       ERROR_NOT_ENOUGH_MEMORY},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PathObject path(10);
    Build(path, c.steps);
    const size_t before = path.PointCount();
    SetLastError(0);
    bool ok = true;
    switch (c.failing_op) {
      case 'L': ok = path.LineTo(c.failing_pts.data(), c.failing_pts.size()); break;
      case 'B': ok = path.BezierTo(c.failing_pts.data(), c.failing_pts.size()); break;
      case 'C': ok = path.CloseFigure(); break;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(GetLastError(), c.error);
    // A refusal must add nothing, not even the part of the points that would have fitted.
    EXPECT_EQ(path.PointCount(), before);
  }
  PathObject exact(10);
  ASSERT_TRUE(exact.MoveTo(Fx(0, 0)));
  // One start and nine lines make exactly 10.
  EXPECT_TRUE(exact.LineTo(Points(9, 0).data(), 9));  // the bound itself is allowed
}

TEST(EngPath, ForeignObjectsAndDeletion) {
  // Plausible contents in the PATHOBJ do not make it an engine path; the lookup has to reject it.
  struct {
    PATHOBJ obj{PO_BEZIERS, 3};
    ULONG magic = 0x12345678;
  } fake;  // laid out like ours, but not one of ours
  PATHDATA pd{};
  SetLastError(0);
  EXPECT_FALSE(PATHOBJ_bEnum(&fake.obj, &pd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // A genuine path, so the lookup succeeds and the refusal comes from the null record.
  PathObject own;
  SetLastError(0);
  EXPECT_FALSE(PATHOBJ_bEnum(&own.obj, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));

  // Only a path given to a driver may be deleted, and only once.
  SetLastError(0);
  // The path is recognised by PathFromObj but is absent from the driver table. Deleting it has to
  // be refused, as it lives on the stack.
  EngDeletePath(&own.obj);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  PathObject* given = CreateDriverPath(std::make_unique<PathObject>());
  ASSERT_NE(given, nullptr);
  PATHOBJ* ppo = &given->obj;
  SetLastError(0);
  EngDeletePath(ppo);
  EXPECT_EQ(GetLastError(), 0u);
  // The first call removed the entry, so the pointer is now just an unknown key.
  EngDeletePath(ppo);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(EngPath, FlattenStaysNearTheCurve) {
  PathObject path;
  ASSERT_TRUE(path.MoveTo(Fx(0, 0)));
  const POINTFIX curve[] = {Fx(0, 1600), Fx(1600, 1600), Fx(1600, 0)};
  ASSERT_TRUE(path.BezierTo(curve, 3));
  // A tolerance of 1.6 units is a tenth of a pixel. The formula gives 33 steps, so the polygon has
  // 34 points with the start.
  const auto polys = path.Flatten(1.6);
  ASSERT_EQ(polys.size(), 1u);
  const auto& poly = polys[0];
  ASSERT_GT(poly.size(), 8u);
  EXPECT_EQ(poly.back().x, 1600);
  EXPECT_EQ(poly.back().y, 0);
  // The curve's top at t = 1/2 is 1200; some vertex lands within the tolerance of it.
  LONG top = 0;
  // An odd number of steps has no vertex at t = 1/2. The nearest, t = 16/33, lies at about 1198.9
  // and rounds to 1199, inside the allowed 2.
  for (const POINTFIX& p : poly) top = std::max(top, p.y);
  EXPECT_NEAR(top, 1200, 2);
}

}  // namespace pathobj_test
