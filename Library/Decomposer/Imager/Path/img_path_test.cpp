// The imager path, the rectangle shape, the solid brush, the tag-filter
// brackets and the outline filler's choices.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "img_path.h"
#include "Imager/Path/fill/outline_fill.h"
#include "Imager/Path/shapes/shapes.h"
#include "testing/raster_page.h"

namespace {

using velgfx::testing::RasterPage;

// Walks one path through its three states with transform 0, so stored and given points are equal.
TEST(ImagerPath, FigureStatesFollowMovesLinesAndCloses) {
  RasterPage page(16, 16);
  IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
  const IMG_Point a{1, 1}, b{5, 1}, pts[6] = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
  EXPECT_EQ(IMG_Path_LineTo(p, &b, 1, 0), -1) << "no current point";
  // On a new path the two ways of finishing a figure differ: closing is a successful no-op, ending
  // is an error.
  EXPECT_EQ(IMG_Path_Close(p), 0);
  EXPECT_EQ(IMG_Path_EndFigure(p), -1);
  ASSERT_EQ(IMG_Path_MoveTo(p, &a, 1, 0), 0);
  EXPECT_EQ(p->state, IMG_PATH_POINT);
  ASSERT_EQ(IMG_Path_LineTo(p, &b, 1, 0), 0);
  EXPECT_EQ(p->state, IMG_PATH_OPEN);
  // Four points are not a whole number of segments, so the call is refused before anything is
  // written. The six points that follow make two segments, and the current point becomes the last
  // one, (11, 12).
  EXPECT_EQ(IMG_Path_CurveTo(p, pts, 4, 0), -1);
  ASSERT_EQ(IMG_Path_CurveTo(p, pts, 6, 0), 0);
  IMG_Point cur;
  ASSERT_EQ(IMG_Path_GetCurrentPoint(p, &cur, 1), 0);
  EXPECT_EQ(cur.x, 11);
  EXPECT_EQ(cur.y, 12);
  ASSERT_EQ(IMG_Path_Close(p), 0);
  ASSERT_EQ(IMG_Path_GetCurrentPoint(p, &cur, 0), 0);
  EXPECT_EQ(cur.x, 1) << "back at the figure start";
  EXPECT_EQ(p->state, IMG_PATH_POINT);
  // A reset takes the current point away, so asking for it fails again as on a new path.
  ASSERT_EQ(IMG_Path_Reset(p), 0);
  EXPECT_EQ(IMG_Path_GetCurrentPoint(p, &cur, 1), -1);
  IMG_Path_Destroy(p);
}

TEST(ImagerPath, AdjustStrokeSnapsAndBadCoordinatesAreRefused) {
  // The two inputs lie on either side of the switch at 10.75: 10.95 truncates to 10 and 11.05 to
  // 11.
  EXPECT_EQ(IMG_SnapCoordinate(10.7f), 10.25f);
  EXPECT_EQ(IMG_SnapCoordinate(10.8f), 11.25f);
  RasterPage page(16, 16);
  page.gc().adjustStroke = 1;
  IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
  const IMG_Point a{10.7f, 10.8f};
  // Snapping needs both the transform argument and adjustStroke; with transform 0 the point would
  // be stored as given.
  ASSERT_EQ(IMG_Path_MoveTo(p, &a, 1, 1), 0);
  IMG_Point cur;
  IMG_Path_GetCurrentPoint(p, &cur, 1);
  EXPECT_EQ(cur.x, 10.25f);
  EXPECT_EQ(cur.y, 11.25f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The last value is finite but far off any page, so the range is tested as well as NaN and
  // infinity. In the curve the bad point is a control point, which shows that more than the
  // segment ends are checked.
  for (IMG_Point bad : {IMG_Point{nan, 1}, IMG_Point{1, std::numeric_limits<float>::infinity()}, IMG_Point{3e9f, 0}}) {
    EXPECT_EQ(IMG_Path_LineTo(p, &bad, 1, 1), -1);
    const IMG_Point curve[3] = {{1, 1}, bad, {2, 2}};
    EXPECT_EQ(IMG_Path_CurveTo(p, curve, 3, 1), -1);
  }
  // The pending move must still be unwritten, which holds only if the points are checked before
  // the figure is started.
  EXPECT_EQ(p->state, IMG_PATH_POINT) << "a refused call changes nothing";
  // A matrix that blows finite points up is caught after the transform.
  page.gc().ctm = {1e30f, 0, 0, 1e30f, 0, 0};
  const IMG_Point one{1, 1};
  EXPECT_EQ(IMG_Path_LineTo(p, &one, 1, 1), -1);
  IMG_Path_Destroy(p);
}

// Box bounds are inclusive: columns 0 to 9 are ten wide and rows 0 to 3 are four high. For the
// same corners the outline filler's box reaches row 4, as RectanglesBecomeBoxesOnlyForCopies
// expects.
TEST(RectangleShape, BoxesFollowTheEdgeRules) {
  RasterPage page(32, 32);
  const IMG_Point c1{0, 0}, c2{10, 5};
  IMG_GeometricShape* r = IMG_RectangleShape_Create(page.context(), &c1, &c2, 0);
  ASSERT_EQ(r->fill(r, page.pi(), page.filter(), &page.gc()), 0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].y0, 0);
  EXPECT_EQ(page.boxes[0].y1, 3);
  EXPECT_EQ(page.boxes[0].x0, 0);
  EXPECT_EQ(page.boxes[0].x1, 9);
  EXPECT_EQ(page.counts.setPaint, 1);
  EXPECT_EQ(page.counts.endObject, 1);
  r->destroy(r);

  // Exact and thin: one column survives with the graphic-mode fill flag.
  page.clear();
  page.gc().graphicModeFill = 1;
  const IMG_Point t1{4.1f, 2}, t2{4.3f, 8};
  r = IMG_RectangleShape_Create(page.context(), &t1, &t2, 1);
  ASSERT_EQ(r->fill(r, page.pi(), page.filter(), &page.gc()), 0);
  // The rectangle is only 0.2 wide but keeps column 4, and rows 2 to 7 give the six pixels.
  EXPECT_EQ(page.painted(), 6);
  EXPECT_EQ(page.at(4, 2), 1);
  r->destroy(r);
}

TEST(RectangleShape, ARotatedRectangleIsFilledAsAPath) {
  RasterPage page(64, 64);
  // A pure rotation with a shift: 0.8 * 0.8 + 0.6 * 0.6 = 1, so the area stays 20 * 10 = 200. The
  // tolerance below allows for pixels along the slanted edges.
  page.gc().ctm = {0.8f, 0.6f, -0.6f, 0.8f, 30, 5};
  const IMG_Point c1{0, 0}, c2{20, 10};
  IMG_GeometricShape* r = IMG_RectangleShape_Create(page.context(), &c1, &c2, 1);
  ASSERT_EQ(r->fill(r, page.pi(), page.filter(), &page.gc()), 0);
  EXPECT_TRUE(page.boxes.empty());
  EXPECT_FALSE(page.trapezoids.empty());
  EXPECT_NEAR(page.painted(), 200, 12);
  EXPECT_EQ(page.counts.setPaint, 1) << "nested brackets set the paint once";
  EXPECT_EQ(page.counts.endObject, 1);
  r->destroy(r);
}

TEST(SolidBrush, GreyIsInvertedOnceAndOtherSpacesGiveBlack) {
  RasterPage page(4, 4);
  struct Case {
    int32_t space;
    uint8_t in;
    uint32_t packed;
  } cases[] = {{1, 0, 0xFFFFFF00}, {1, 255, 0}, {0, 0x12, 0x12345600}, {2, 0x12, 0}};
  for (const Case& c : cases) {
    const uint8_t color[3] = {c.in, 0x34, 0x56};
    IMG_Brush* b = IMG_SolidBrush_Create(page.context(), c.space, color[0], color[1], color[2]);
    ASSERT_EQ(b->kind, 1);
    ASSERT_EQ(b->realize(b, nullptr), 0);
    // The second call must not invert again: for grey 0 that would turn 0xFFFFFF00 into 0.
    ASSERT_EQ(b->realize(b, nullptr), 0);
    ASSERT_EQ(b->select(b, page.pi()), 0);
    EXPECT_EQ(page.pi()->solidColor, c.packed) << c.space << " " << int(c.in);
    b->destroy(b);
  }
}

TEST(TagFilter, BracketsNestAndCountsOutOfOrderFail) {
  RasterPage page(4, 4);
  IMG_TagFilter* f = page.filter();
  const IMG_ObjectDescriptor d{IMG_OBJECT_VECTOR, 0, nullptr, nullptr, nullptr};
  ASSERT_EQ(IMG_TagFilter_Begin(f, page.pi(), &d), 0);
  ASSERT_EQ(IMG_TagFilter_Begin(f, page.pi(), &d), 0);
  ASSERT_EQ(IMG_TagFilter_End(f, page.pi()), 0);
  ASSERT_EQ(IMG_TagFilter_End(f, page.pi()), 0);
  EXPECT_EQ(page.counts.setPaint, 1);
  EXPECT_EQ(page.counts.endObject, 1);
  // One End too many still returns 0 itself; the calls after it are the ones that fail.
  ASSERT_EQ(IMG_TagFilter_End(f, page.pi()), 0);
  EXPECT_EQ(IMG_TagFilter_Begin(f, page.pi(), &d), -1);
  EXPECT_EQ(IMG_TagFilter_End(f, page.pi()), -1);
}

// Fills one closed figure with the given ROP and rule.
RasterPage& FillFigure(RasterPage& page, std::initializer_list<IMG_Point> points, int32_t rop, int32_t rule) {
  page.clear();
  page.gc().ropCode = rop;
  page.gc().fillRule = rule;
  IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
  std::vector<IMG_Point> v(points);
  EXPECT_EQ(IMG_Path_MoveTo(p, v.data(), static_cast<int32_t>(v.size()), 0), 0);
  EXPECT_EQ(IMG_Path_Fill(p, page.context(), page.pi(), page.filter(), &page.gc()), 0);
  IMG_Path_Destroy(p);
  return page;
}

TEST(OutlineFill, RectanglesBecomeBoxesOnlyForCopies) {
  RasterPage page(32, 32);
  FillFigure(page, {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}}, 13, 0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].y0, 0);
  EXPECT_EQ(page.boxes[0].y1, 4);
  EXPECT_TRUE(page.trapezoids.empty());
  EXPECT_EQ(page.painted(), 50);
  // Same area, but this ROP is not a plain copy, so the rectangle must come out as one trapezoid
  // covering the same 50 pixels. The start point is left out here and the close supplies the last
  // edge.
  FillFigure(page, {{0, 0}, {10, 0}, {10, 5}, {0, 5}}, 6, 0);
  EXPECT_TRUE(page.boxes.empty());
  EXPECT_EQ(page.trapezoids.size(), 1u);
  EXPECT_EQ(page.painted(), 50);
}

TEST(OutlineFill, ThinBoxesKeepALineWithTheGraphicModeFlag) {
  RasterPage page(32, 32);
  page.gc().graphicModeFill = 1;
  // The figure is 0.2 high and lies inside row 2. With the flag the box covers that row; without
  // it the box is still sent, but its last row, 1, lies above its first, 2, so nothing is painted.
  FillFigure(page, {{1, 2.2f}, {9, 2.2f}, {9, 2.4f}, {1, 2.4f}}, 13, 0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].y0, 2);
  EXPECT_EQ(page.boxes[0].y1, 2);
  page.gc().graphicModeFill = 0;
  FillFigure(page, {{1, 2.2f}, {9, 2.2f}, {9, 2.4f}, {1, 2.4f}}, 13, 0);
  ASSERT_EQ(page.boxes.size(), 1u);
  EXPECT_EQ(page.boxes[0].y0, 2);
  EXPECT_EQ(page.boxes[0].y1, 1);
  EXPECT_EQ(page.painted(), 0);
}

TEST(OutlineFill, CrossingsSplitBandsAndRulesDecideOverlaps) {
  RasterPage page(64, 64);
  FillFigure(page, {{0, 0}, {40, 40}, {40, 0}, {0, 40}}, 13, 0);  // bow tie
  bool splitAtCrossing = false;
  // The diagonals cross at (20, 20). Rows are inclusive, so a band ending there has 19 as its last
  // row and the next one starts at row 20.
  for (const IMG_Trapezoid& t : page.trapezoids) splitAtCrossing |= t.y1 == 19 || t.y0 == 20;
  EXPECT_TRUE(splitAtCrossing);
  // A pentagram: a hole in the middle under even-odd, none under winding.
  const std::initializer_list<IMG_Point> star = {{32, 2}, {50, 58}, {3, 22}, {61, 22}, {14, 58}};
  FillFigure(page, star, 13, 0);
  EXPECT_EQ(page.at(32, 32), 0);
  // The outline runs twice around the centre: an even count leaves it empty and a nonzero winding
  // fills it, so the second fill must paint more pixels.
  const int64_t evenOdd = page.painted();
  FillFigure(page, star, 13, 1);
  EXPECT_EQ(page.at(32, 32), 1);
  EXPECT_GT(page.painted(), evenOdd);
}

TEST(OutlineFill, AFailingPrimitiveFailsTheFillAndFreesEverything) {
  RasterPage page(64, 64);
  auto inUse = [&] {
    IMG_MemoryStatistics stats{};
    IMG_Memory_GetStatistics(page.context()->memory, &stats);
    return stats.lower_bytes - stats.lower_free_bytes;
  };
  // Measured before the path exists and again after it is destroyed, so the path's own buffer
  // chunks count as well as the filler's memory.
  const int64_t before = inUse();
  page.failAfter = 1;
  page.gc().ropCode = 6;
  IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
  // The corners lie at three different heights, so the triangle needs more than one trapezoid.
  const IMG_Point tri[3] = {{1, 1}, {60, 30}, {5, 60}};
  ASSERT_EQ(IMG_Path_MoveTo(p, tri, 3, 0), 0);
  EXPECT_EQ(IMG_Path_Fill(p, page.context(), page.pi(), page.filter(), &page.gc()), -1);
  IMG_Path_Destroy(p);
  EXPECT_EQ(inUse(), before) << "bands and edges went back to the heap";
}

}  // namespace
