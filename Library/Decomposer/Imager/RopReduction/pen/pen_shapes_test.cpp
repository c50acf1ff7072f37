// The pen's primitive shapes and its joins, caps and segments.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Imager/Path/shapes/ellipse_shapes.h"
#include "Imager/Path/stroke/stroker.h"
#include "Imager/Path/testing/raster_page.h"
#include "pen_shapes.h"

namespace {

using velgfx::testing::RasterPage;

// Each test draws on a RasterPage and then checks the recorded boxes and trapezoids or the count
// of painted pixels. The scan and thick line tests call the shape code directly. The Pen tests set
// the graphics state first and call Make after it, and they make a new pen when width, join or
// raster operation changes; a new miterLimit, by contrast, shows its effect on a pen already made.
TEST(PolygonScan, RowsAreClampedToThePageAndDegeneratePolygonsPaintNothing) {
  RasterPage page(32, 32);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const IMG_Point huge[3] = {{5, -3e9f}, {20, 3e9f}, {2, 3e9f}};
  // The y values of 3e9 lie beyond the int32_t range (about 2.147e9), so the rows have to be
  // bounded before they are used as integers.
  EXPECT_EQ(IMG_Polygon_Scan(page.pi(), huge, 3, 0), 0);
  for (const IMG_Trapezoid& t : page.trapezoids) {
    EXPECT_GE(t.y0, 0);
    EXPECT_LE(t.y1, 31);
  }
  EXPECT_GT(page.painted(), 0);
  const IMG_Point bad[3] = {{5, 1}, {nan, 9}, {2, 9}};
  EXPECT_EQ(IMG_Polygon_Scan(page.pi(), bad, 3, 0), -1);
  page.clear();
  const IMG_Point flat[4] = {{1, 5}, {20, 5}, {20, 5}, {1, 5}};
  EXPECT_EQ(IMG_Polygon_Scan(page.pi(), flat, 4, 0), 0);
  const IMG_Point one[2] = {{1, 5}, {20, 9}};
  EXPECT_EQ(IMG_Polygon_Scan(page.pi(), one, 2, 0), 0);  // one edge each way: a line, no area
  EXPECT_EQ(page.painted(), 0);
  // A count of 1 is an error, unlike the flat polygon, which succeeds and paints nothing.
  EXPECT_EQ(IMG_Polygon_Scan(page.pi(), one, 1, 0), -1);
}

TEST(ThickLine, ShortVerticalLinesStillPaintARow) {
  RasterPage page(32, 32);
  const IMG_Point s{10, 5.1f}, e{10, 5.4f};
  IMG_GeometricShape* l = IMG_ThickLineShape_Create(page.context(), 4, &s, &e);
  // The span from 5.1 to 5.4 holds no pixel centre, yet one row of 4 pixels is expected.
  ASSERT_EQ(l->fillDevice(l, page.pi(), &page.gc()), 0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].y0, page.boxes[0].y1);
  EXPECT_EQ(page.painted(), 4);
  page.clear();
  auto* line = reinterpret_cast<IMG_ThickLineShape*>(l);
  line->start = {2, 2};
  line->end = {20, 14};
  ASSERT_EQ(l->fillDevice(l, page.pi(), &page.gc()), 0);
  EXPECT_NEAR(page.painted(), std::hypot(18.0, 12.0) * 4, 8);
  l->destroy(l);
}

class Pen : public ::testing::Test {
 protected:
  RasterPage page{64, 64};
  IMG_Stroker* pen = nullptr;
  // Make overwrites pen, so a test that calls it twice destroys the first pen itself; TearDown
  // destroys the last.
  void Make() { pen = IMG_Stroker_Create(page.context(), page.pi(), page.filter(), &page.gc()); }
  void TearDown() override { IMG_Stroker_Destroy(pen); }
};

TEST_F(Pen, VariantAndDeviceWidthFollowTheState) {
  page.gc().lineWidth = 0;
  page.gc().graphicModeLine = 1;
  Make();
  ASSERT_NE(pen, nullptr);
  EXPECT_EQ(pen->width, 2);
  EXPECT_EQ(pen->collector, nullptr);
  IMG_Stroker_Destroy(pen);
  page.gc().graphicModeLine = 0;
  page.gc().ropCode = 6;
  Make();
  EXPECT_EQ(pen->width, 0);
  EXPECT_NE(pen->collector, nullptr) << "other raster operations collect";
}

TEST_F(Pen, GeometryHelpers) {
  EXPECT_NEAR(IMG_Geometry_Angle(0, -1), 3 * 3.14159265358979 / 2, 1e-9);
  IMG_Point n;
  const IMG_Point o{0, 0}, q1{3, 4}, q2{-3, 4};
  IMG_Geometry_UnitNormal(&o, &q1, &n);
  // The segment (3, 4) has length 5, giving (-4/5, 3/5). For (-3, 4) the normal is (4/5, 3/5), so
  // in both cases it points to positive y.
  EXPECT_NEAR(n.x, -0.8, 1e-6);
  EXPECT_NEAR(n.y, 0.6, 1e-6);
  IMG_Geometry_UnitNormal(&o, &q2, &n);
  EXPECT_NEAR(n.x, 0.8, 1e-6);
  EXPECT_NEAR(n.y, 0.6, 1e-6);
}

TEST_F(Pen, MitresBecomeBevelsBeyondTheLimitAndRoundJoinsNeedRoom) {
  page.gc().lineWidth = 10;
  page.gc().lineJoin = 0;
  page.gc().miterLimit = 10;
  Make();
  // The segments meet at about 5 degrees, a mitre ratio near 22.5: above the limit of 10, below
  // the limit of 100.
  const IMG_Point p{5, 30}, v{50, 32}, n{5, 34};  // a very sharp turn
  ASSERT_EQ(pen->joint(pen, &p, &v, &n), 0);
  const int64_t bevel = page.painted();
  page.clear();
  page.gc().miterLimit = 100;
  ASSERT_EQ(pen->joint(pen, &p, &v, &n), 0);
  EXPECT_GT(page.painted(), bevel + 20) << "the mitre reaches far past the vertex";
  IMG_Stroker_Destroy(pen);
  page.clear();
  page.gc().lineJoin = 1;
  Make();
  const IMG_Point a{5, 30}, b{30, 30}, c{55, 33};  // nearly straight
  ASSERT_EQ(pen->joint(pen, &a, &b, &c), 0);
  EXPECT_LT(page.painted(), 10) << "a triangle, not a disc";
}

TEST_F(Pen, ZeroLengthSegmentsWithRoundCapsAreDots) {
  page.gc().lineWidth = 8;
  page.gc().lineCap = 1;
  Make();
  const IMG_Point p{30, 30};
  ASSERT_EQ(pen->segment(pen, &p, &p), 0);
  EXPECT_EQ(page.painted(), 0);
  ASSERT_EQ(pen->tip(pen, &p, &p), 0);
  // The dot is a disc of radius 4, half the line width.
  EXPECT_NEAR(page.painted(), 3.14159 * 16, 8);
}

}  // namespace
