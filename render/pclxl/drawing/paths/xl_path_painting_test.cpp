// Paths painted through the PCL XL stream: the shape each path becomes,
// and the pixels the reader draws from it.
#include "pclxl/drawing/paths/xl_path_painting.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddi/brush.h"
#include "ddi/regions/clipobj.h"
#include "ddi/regions/pathobj.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/entry/drawing_hooks.h"

namespace xl_path_painting_test {
namespace {

using velwin::ddi::PathObject;
using xl_drawing_testing::Names;

// The low byte is the foreground mix and the next one the background mix. Both are 13, R2_COPYPEN,
// so the value is 0x0D0D and the brush simply replaces what lies below.
constexpr MIX kCopyPen = 13 | 13 << 8;

// Path points are 28.4 fixed point, 16 units to a pixel: pixel 10 is stored as 160.
POINTFIX Fix(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// Needs at least one point, as the first one starts the figure. Without close the path stays open
// and a stroke leaves out the line back to the start.
std::unique_ptr<PathObject> Polygon(const std::vector<POINTL>& points, bool close = true) {
  auto path = std::make_unique<PathObject>();
  path->MoveTo(Fix(points[0].x, points[0].y));
  for (size_t i = 1; i < points.size(); ++i) path->LineTo(Fix(points[i].x, points[i].y));
  if (close) path->CloseFigure();
  return path;
}

// Shortens the calls to PaintPreparedPath for solid colours. The brush lives only for the one
// call, so nothing may be drawn with it afterwards.
class XlPathPaintingTest : public xl_drawing_testing::XlDrawingFixture {
 protected:
  std::unique_ptr<velwin::ddi::BrushObject> Solid(ULONG colour) {
    auto brush = std::make_unique<velwin::ddi::BrushObject>();
    brush->obj.iSolidColor = colour;
    return brush;
  }
  // Line, transform and stroke brush may be null because a plain fill doesn't use them for a pen.
  BOOL Fill(PathObject* path, ULONG colour, FLONG options = FP_WINDINGMODE, CLIPOBJ* clip = nullptr) {
    auto brush = Solid(colour);
    return PaintPreparedPath(dev(), &path->obj, clip, nullptr, nullptr, nullptr, &brush->obj, nullptr, kCopyPen,
                             options, kXlPaintFill);
  }
  // Passes 0 as fill options, which a stroke accepts because ApplyPenAndBrushForPath returns
  // before it checks them.
  BOOL Stroke(PathObject* path, ULONG colour, LINEATTRS* line, XFORMOBJ* transform = nullptr) {
    auto brush = Solid(colour);
    return PaintPreparedPath(dev(), &path->obj, nullptr, transform, &brush->obj, line, nullptr, nullptr, kCopyPen,
                             0, kXlPaintStroke);
  }
};

TEST_F(XlPathPaintingTest, EachPathBecomesItsShape) {
  auto rectangle = Polygon({{10, 10}, {100, 10}, {100, 60}, {10, 60}});
  auto triangle = Polygon({{200, 10}, {300, 10}, {250, 100}});
  auto ellipse = Polygon({{10, 200}, {110, 200}, {110, 260}, {10, 260}});
  // The four points only give the bounds; the mark is what turns this path into an Ellipse instead
  // of a Rectangle.
  ellipse->MarkEllipse();
  ASSERT_TRUE(Fill(rectangle.get(), 0xFF0000));
  ASSERT_TRUE(Fill(triangle.get(), 0x0000FF));
  ASSERT_TRUE(Fill(ellipse.get(), 0x00FF00));
  // This ends the page and closes the dump, so all painting has to come before it. It also fills
  // the result that Pixel reads below.
  const Names ops = DrawingOperators();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Rectangle"), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "PaintPath"), 1);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Ellipse"), 1);
  struct Probe {
    int x, y;
    // Each shape has one probe inside and one just outside. At (210, 90) the point is in the
    // triangle's bounding box but not in the triangle, which spans only about 244 to 256 on that
    // row; (12, 202) is likewise in a corner of the ellipse's box.
    uint32_t colour;
  } probes[] = {{50, 30, 0xFF0000}, {105, 30, 0xFFFFFF}, {250, 30, 0x0000FF}, {210, 90, 0xFFFFFF},
                {60, 230, 0x00FF00}, {12, 202, 0xFFFFFF}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(XlPathPaintingTest, FillModesDecideTheOverlap) {
  // A square inside a square, both clockwise: winding fills the hole,
  // even-odd leaves it.
  for (FLONG mode : {FLONG{FP_WINDINGMODE}, FLONG{FP_ALTERNATEMODE}}) {
    SCOPED_TRACE(mode);
    // Read closes the dump, so each mode needs a fresh device context and page.
    TearDown();
    SetUp();
    auto path = Polygon({{10, 10}, {200, 10}, {200, 200}, {10, 200}});
    path->MoveTo(Fix(50, 50));
    const POINTFIX inner[] = {Fix(150, 50), Fix(150, 150), Fix(50, 150)};
    path->LineTo(inner, 3);
    path->CloseFigure();
    ASSERT_TRUE(Fill(path.get(), 0x000000, mode));
    Read();
    EXPECT_EQ(Pixel(20, 20), 0x000000u);
    // The centre lies inside both squares, so its winding number is 2: not zero, hence filled, but
    // even, hence left white by even-odd. The point (20, 20) is inside one square only and is
    // black in both modes.
    EXPECT_EQ(Pixel(100, 100), mode == FP_WINDINGMODE ? 0x000000u : 0xFFFFFFu);
  }
}

TEST_F(XlPathPaintingTest, ACosmeticDashedLineLeavesItsGaps) {
  // Unit 0 at 300 dpi: 12 pixels a style unit; 3 on, 5 off.
  LONG style[] = {3, 5};
  LINEATTRS line{};
  line.fl = LA_STYLED;
  line.elWidth.l = 3;
  line.cstyle = 2;
  // A cosmetic line's style holds whole numbers, so the array is LONG and is cast to the union
  // that pstyle expects.
  line.pstyle = reinterpret_cast<FLOAT_LONG*>(style);
  // Left open, because a closing line would run back over the same pixels and its dashes could
  // cover the gaps.
  auto path = Polygon({{50, 100}, {400, 100}}, false);
  ASSERT_TRUE(Stroke(path.get(), 0x000000, &line));
  Read();
  struct Probe {
    int x;
    // From x = 50 the dashes take 36 pixels and the gaps 60: black to 86, white to 146, black to
    // 182, white to 242. One probe falls in each stretch.
    uint32_t colour;
  } probes[] = {{60, 0x000000}, {110, 0xFFFFFF}, {150, 0x000000}, {200, 0xFFFFFF}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, 100), p.colour) << p.x;
}

TEST_F(XlPathPaintingTest, AFilledRectangleIsCutToARectangleClipWithoutAClip) {
  auto clip = std::make_unique<velwin::ddi::ClipObject>(velwin::ddi::Region(RECTL{0, 0, 100, 100}));
  auto rectangle = Polygon({{50, 50}, {150, 50}, {150, 150}, {50, 150}});
  ASSERT_TRUE(Fill(rectangle.get(), 0x000000, FP_WINDINGMODE, &clip->obj));
  const Names ops = DrawingOperators();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetClipRectangle"), 0);
  ASSERT_EQ(Find("Rectangle").size(), 1u);
  // The clip shows up in the rectangle itself: 50 to 150 meets 0 to 100 and leaves 50 to 100 on
  // both axes.
  EXPECT_EQ(Find("Rectangle")[0]->Get(0x42)->numbers, (std::vector<double>{50, 50, 100, 100}));
  EXPECT_EQ(Pixel(90, 90), 0x000000u);
  EXPECT_EQ(Pixel(110, 110), 0xFFFFFFu);
}

TEST_F(XlPathPaintingTest, AStrokedPointGetsRoundJoins) {
  LINEATTRS line{};
  line.fl = LA_GEOMETRIC;
  line.iJoin = JOIN_MITER;
  line.elWidth.e = 9.0f;
  line.eMiterLimit = 10.0f;
  velwin::ddi::XformObject identity;
  // All corners coincide, which is the case where PaintPreparedPath swaps the miter join for a
  // round one.
  auto point = Polygon({{40, 40}, {40, 40}, {40, 40}, {40, 40}});
  ASSERT_TRUE(Stroke(point.get(), 0x000000, &line, &identity.obj));
  Read();
  ASSERT_EQ(Find("SetLineJoin").size(), 1u);
  EXPECT_EQ((*Find("SetLineJoin")[0]->Get(0x48))[0], 1);
  EXPECT_EQ(Pixel(40, 40), 0x000000u);
  // A pen 9 wide reaches 4.5 pixels from the centre, and this pixel is about 7 away.
  EXPECT_EQ(Pixel(45, 45), 0xFFFFFFu);
}

TEST_F(XlPathPaintingTest, GeometricWidthsFollowTheLineTransform) {
  LINEATTRS line{};
  line.fl = LA_GEOMETRIC;
  line.elWidth.e = 4.0f;
  line.eMiterLimit = 10.0f;
  // The determinant is 4 and its root 2, so the width of 4 is sent as 8.
  velwin::ddi::XformObject doubled(2, 0, 0, 2, 0, 0);
  auto path = Polygon({{20, 50}, {200, 50}, {100, 150}}, false);
  ASSERT_TRUE(Stroke(path.get(), 0x000000, &line, &doubled.obj));
  Read();
  ASSERT_EQ(Find("SetPenWidth").size(), 1u);
  EXPECT_EQ((*Find("SetPenWidth")[0]->Get(0x4B))[0], 8);
  // The line is centred on y = 50 and covers 46 to 54, so 47 is black and 44 white. The path keeps
  // its place although the transform doubles: only the pen is scaled.
  EXPECT_EQ(Pixel(100, 47), 0x000000u);
  EXPECT_EQ(Pixel(100, 44), 0xFFFFFFu);
}

TEST_F(XlPathPaintingTest, UnknownFillOptionsAndMissingLinesFail) {
  auto rectangle = Polygon({{10, 10}, {100, 10}, {100, 60}, {10, 60}});
  // Options of 0 name neither fill mode, so setting up the brush fails before the rectangle is
  // drawn.
  EXPECT_FALSE(Fill(rectangle.get(), 0xFF0000, 0));
  auto brush = Solid(0);
  // A stroke without line attributes is refused before the clip or anything else is written.
  EXPECT_FALSE(PaintPreparedPath(dev(), &rectangle->obj, nullptr, nullptr, &brush->obj, nullptr, nullptr, nullptr,
                                 kCopyPen, 0, kXlPaintStroke));
}

}  // namespace
}  // namespace xl_path_painting_test
