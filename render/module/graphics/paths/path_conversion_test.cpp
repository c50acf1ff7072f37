// GDI paths as library path records, long runs cut to the records' 16-bit
// counts, and the shape classes that pick the rectangle and ellipse commands.
#include "module/graphics/paths/path_conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddi/engine.h"
#include "ddi/regions/pathobj.h"
#include "module/testing/drawing_fixture.h"
#include "velwin/last_error.h"

namespace path_conversion_test {
namespace {

using velwin::ddi::PathObject;
using Lines = std::vector<std::string>;

class PathConversionTest : public drawing_testing::DrawingFixture {};

// The count word of a "BP"/"Bu" line ("BP 3: ...").
unsigned CountOf(const std::string& line) { return static_cast<unsigned>(std::stoul(line.substr(3))); }

TEST_F(PathConversionTest, FiguresGoOutAsMovesLinesCurvesAndCloses) {
  PathObject path;
  ASSERT_TRUE(path.MoveTo({16, 32}));
  const POINTFIX lines[2] = {{160, 32}, {168, 320}};
  ASSERT_TRUE(path.LineTo(lines, 2));
  ASSERT_TRUE(path.CloseFigure());
  ASSERT_TRUE(path.MoveTo({0, 0}));
  const POINTFIX curve[3] = {{16, 0}, {32, 16}, {48, 48}};
  ASSERT_TRUE(path.BezierTo(curve, 3));
  ASSERT_TRUE(SendPathObject(composer(), &path.obj, nullptr, 0));
  EXPECT_EQ(Records(), (Lines{"BA", "BB 1 2", "Bp 2: 10 2 10.5 20", "BC", "BB 0 0", "Bu 1: 1 0 2 1 3 3"}));
}

TEST_F(PathConversionTest, CopiedRecordsAreSentLikeThePathTheyCameFrom) {
  POINTFIX points[4] = {{0, 0}, {32, 0}, {32, 32}, {0, 32}};
  const PATHDATA records[1] = {{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, 4, points}};
  ASSERT_TRUE(SendPathObject(composer(), nullptr, records, 1));
  EXPECT_EQ(Records(), (Lines{"BA", "BB 0 0", "BP 3: 2 0 2 2 0 2", "BC"}));
  EXPECT_FALSE(SendPathObject(composer(), nullptr, records, 0));
  EXPECT_FALSE(SendPathObject(composer(), nullptr, nullptr, 1));
}

TEST_F(PathConversionTest, ACurveRecordOfPartCurvesIsRefused) {
  std::vector<POINTFIX> points(7, POINTFIX{16, 16});
  const PATHDATA records[1] = {{PD_BEZIERS, 7, points.data()}};
  SetLastError(0);
  EXPECT_FALSE(SendPathObject(composer(), nullptr, records, 1));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// The composer counts points and curves in 16 bits: longer runs are cut
// into pieces that go on from where the last one ended.
TEST_F(PathConversionTest, RunsBeyondSixteenBitCountsGoOutInPieces) {
  struct Case {
    const char* name;
    FLONG flags;
    uint32_t points;
    std::vector<unsigned> pieces;
  } cases[] = {
      {"polyline of 65,536 points", 0, 65536, {65535, 1}},
      {"polyline of 140,000 points", 0, 140000, {65535, 65535, 8930}},
      {"polyline of 65,535 points", 0, 65535, {65535}},
      {"65,536 curves", PD_BEZIERS, 196608, {21845, 21845, 21845, 1}},
  };
  for (const Case& c : cases) {
    std::vector<POINTFIX> points(c.points);
    for (uint32_t i = 0; i < c.points; ++i) points[i] = POINTFIX{static_cast<FIX>(i % 1000) * 16, 16};
    const PATHDATA records[1] = {{c.flags, c.points, points.data()}};
    ASSERT_TRUE(SendPathObject(composer(), nullptr, records, 1)) << c.name;
    const Lines lines = Records();
    ASSERT_EQ(lines.size(), c.pieces.size() + 1) << c.name;
    uint32_t sent = 0;
    for (size_t i = 0; i < c.pieces.size(); ++i) {
      const std::string& line = lines[i + 1];
      EXPECT_EQ(line.substr(0, 2), c.flags & PD_BEZIERS ? "Bu" : "BP") << c.name;
      EXPECT_EQ(CountOf(line), c.pieces[i]) << c.name << " piece " << i;
      // Each piece starts with the point after the last one sent.
      const std::string first = line.substr(line.find(':') + 2);
      EXPECT_EQ(std::stoi(first), static_cast<int>(sent % 1000)) << c.name << " piece " << i;
      sent += c.pieces[i] * (c.flags & PD_BEZIERS ? 3 : 1);
    }
    EXPECT_EQ(sent, c.points) << c.name;
  }
}

// Past the library's range a path goes out cut to it, a fill with every
// figure closed and a stroke with its open figures open; a path with
// nothing left near the page sends no figure, and the drawing skips it.
TEST_F(PathConversionTest, PathsPastTheLibrarysRangeGoOutCutToIt) {
  constexpr FIX kFar = FIX{1} << 30;
  const std::string edge = std::to_string(kPathRangeFix / 16);
  PathObject vee;  // open: a fill closes it along y = 100 across the page
  const POINTFIX arms[3] = {{-kFar, 1600}, {0, 0}, {kFar, 1600}};
  ASSERT_TRUE(vee.MoveTo(arms[0]));
  ASSERT_TRUE(vee.LineTo(arms + 1, 2));
  ASSERT_EQ(SendDrawingPath(composer(), &vee.obj, FigureClosing::kClosedOnly), 1);
  EXPECT_EQ(Records(), (Lines{"BA", "Bb -" + edge + " 0.1875", "Bp 2: 0 0 " + edge + " 0.1875"}));
  ASSERT_EQ(SendDrawingPath(composer(), &vee.obj, FigureClosing::kEvery), 1);
  EXPECT_EQ(Records(), (Lines{"BA", "Bb -" + edge + " 100", "Bp 4: -" + edge + " 0.1875 0 0 " + edge + " 0.1875 " +
                                      edge + " 100"}));

  PathObject away;
  ASSERT_TRUE(away.MoveTo({kFar, 0}));
  ASSERT_TRUE(away.LineTo({kFar, kFar}));
  ASSERT_EQ(SendDrawingPath(composer(), &away.obj, FigureClosing::kEvery), 0);
  EXPECT_EQ(Records(), (Lines{"BA"}));
}

struct Shape {
  const char* name;
  std::vector<POINTFIX> points;  // one closed figure of lines
  bool ellipse = false;
  bool secondFigure = false;
};

void Build(const Shape& shape, PathObject* path) {
  ASSERT_TRUE(path->MoveTo(shape.points[0]));
  ASSERT_TRUE(path->LineTo(shape.points.data() + 1, shape.points.size() - 1));
  ASSERT_TRUE(path->CloseFigure());
  if (shape.secondFigure) {
    ASSERT_TRUE(path->MoveTo({500, 500}));
    ASSERT_TRUE(path->LineTo({600, 600}));
  }
  if (shape.ellipse) path->MarkEllipse();
}

TEST_F(PathConversionTest, ShapesAreClassedForTheRectangleAndEllipseCommands) {
  const std::vector<POINTFIX> rect = {{0, 0}, {160, 0}, {160, 80}, {0, 80}};
  const std::vector<POINTFIX> upright = {{0, 0}, {0, 160}, {160, 160}, {160, 0}};
  const std::vector<POINTFIX> slanted = {{0, 0}, {160, 16}, {160, 80}, {0, 80}};
  FLOAT_LONG dashes[2];
  dashes[0].l = 3;
  dashes[1].l = 1;
  LINEATTRS cosmetic{};
  LINEATTRS dashed{};
  dashed.cstyle = 2;
  dashed.pstyle = dashes;
  LINEATTRS geometric{};
  geometric.fl = LA_GEOMETRIC;
  velwin::ddi::XformObject identity;
  velwin::ddi::XformObject scaled(2, 0, 0, 2, 0, 0);
  struct Case {
    Shape shape;
    const LINEATTRS* line;
    XFORMOBJ* transform;
    int kind;
    int expected;
  } cases[] = {
      {{"filled rectangle", rect}, nullptr, nullptr, 2, kPathRectangle},
      {{"stroked rectangle", rect}, &cosmetic, nullptr, 1, kPathRectangle},
      {{"rectangle begun with an upright edge", upright}, nullptr, nullptr, 2, kPathGeneral},
      {{"slanted quadrilateral", slanted}, nullptr, nullptr, 2, kPathGeneral},
      {{"rectangle and a second figure", rect, false, true}, nullptr, nullptr, 2, kPathGeneral},
      {{"dashed rectangle", rect}, &dashed, nullptr, 1, kPathGeneral},
      {{"geometric rectangle, identity", rect}, &geometric, &identity.obj, 3, kPathRectangle},
      {{"geometric rectangle, scaled", rect}, &geometric, &scaled.obj, 3, kPathGeneral},
      {{"filled ellipse", rect, true}, nullptr, nullptr, 2, kPathEllipse},
      {{"cosmetic ellipse", rect, true}, &cosmetic, nullptr, 1, kPathEllipse},
      {{"dashed ellipse", rect, true}, &dashed, nullptr, 1, kPathGeneral},
      {{"geometric ellipse", upright, true}, &geometric, &identity.obj, 1, kPathGeneral},
  };
  for (const Case& c : cases) {
    PathObject path;
    Build(c.shape, &path);
    EXPECT_EQ(ClassifyPathShape(&path.obj, c.line, c.transform, c.kind), c.expected) << c.shape.name;
  }
}

}  // namespace
}  // namespace path_conversion_test
