// The command shapes: lines, scanline runs, rectangle sets, Bezier curves,
// rounded rectangles, ellipses and circles.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ellipse_shapes.h"
#include "Imager/Path/img_path.h"
#include "shapes.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

using velgfx::testing::RasterPage;

// Allocates from the page's context because the shapes take over the array and free it through
// that context.
IMG_Point* Points(RasterPage& page, std::vector<IMG_Point> v) {
  auto* p = static_cast<IMG_Point*>(IMG_Alloc(page.context(), static_cast<uint32_t>(v.size() * sizeof(IMG_Point))));
  for (size_t i = 0; i < v.size(); ++i) p[i] = v[i];
  return p;
}

// Kinds of the entries a path holds.
std::vector<int> Kinds(IMG_Path* path) {
  // Reading starts wherever the buffer was left, so it is rewound first.
  std::vector<int> kinds;
  IMG_PathBuffer_Rewind(path->buffer);
  const IMG_Point* pts = nullptr;
  while (const IMG_PathEntry* e = IMG_PathBuffer_Next(path->buffer, &pts)) kinds.push_back(e->kind);
  return kinds;
}

TEST(LineShape, ClosedWhenLongerThanThreeAndBackAtTheStart) {
  RasterPage page(64, 64);
  page.gc().ropCode = 6;  // no box shortcut, so the figure reaches the filler as given
  IMG_GeometricShape* five = IMG_LineShape_Create(page.context(), 5, Points(page, {{2, 2}, {40, 2}, {40, 30}, {2, 30}, {2, 2}}));
  ASSERT_EQ(five->fill(five, page.pi(), page.filter(), &page.gc()), 0);
  // The closed rectangle covers (40 - 2) by (30 - 2) pixels.
  EXPECT_EQ(page.painted(), 38 * 28);
  five->destroy(five);
  // Stroked as a path (not a copy), three points end open: square caps.
  page.clear();
  page.gc().lineWidth = 6;
  page.gc().lineCap = 2;
  IMG_GeometricShape* three = IMG_LineShape_Create(page.context(), 3, Points(page, {{10, 10}, {50, 10}, {10, 10}}));
  // The raster operation set above still applies, so the stroke takes the path route and not the
  // direct pen.
  ASSERT_EQ(three->stroke(three, page.pi(), page.filter(), &page.gc()), 0);
  // A line width of 6 puts the square cap 3 units beyond x = 10, so pixel 7 is the outermost one
  // painted.
  EXPECT_EQ(page.at(7, 10), 1) << "three points end open: caps at both ends";
  three->destroy(three);
}

TEST(LineShape, TwoEqualPointsPaintTwoTipsAndAnEmptySegment) {
  RasterPage page(64, 64);
  page.gc().lineWidth = 8;
  page.gc().lineCap = 1;
  IMG_GeometricShape* dot = IMG_LineShape_Create(page.context(), 2, Points(page, {{30, 30}, {30, 30}}));
  ASSERT_EQ(dot->stroke(dot, page.pi(), page.filter(), &page.gc()), 0);
  // Both tips are discs of radius 4 on the same spot, so the area is that of one disc, about 50
  // pixels; the tolerance allows for the raster edge.
  EXPECT_NEAR(page.painted(), 3.14159 * 16, 8);
  // The paint is set once for the whole line, not once for each tip and segment.
  EXPECT_EQ(page.counts.setPaint, 1);
  dot->destroy(dot);
}

TEST(ScanlineSet, RunsBecomeBoxesUnderRightAngles) {
  RasterPage page(64, 64);
  auto* widths = static_cast<uint16_t*>(IMG_Alloc(page.context(), 2 * sizeof(uint16_t)));
  widths[0] = 5;
  widths[1] = 3;
  // The starts and widths now belong to the shape, so the test frees neither.
  IMG_GeometricShape* s = IMG_ScanlineSet_Create(page.context(), 2, Points(page, {{10, 20}, {4, 21}}), widths);
  ASSERT_EQ(s->fill(s, page.pi(), page.filter(), &page.gc()), 0);
  ASSERT_EQ(page.boxes.size(), 2u);
  EXPECT_EQ(page.boxes[0].y0, 20);
  // The last row is inclusive, so a run one unit tall has equal y0 and y1.
  EXPECT_EQ(page.boxes[0].y1, 20);
  EXPECT_EQ(page.boxes[0].x0, 10);
  EXPECT_EQ(page.boxes[0].x1, 15);
  // The runs are 5 and 3 pixels wide on separate rows.
  EXPECT_EQ(page.painted(), 8);
  EXPECT_EQ(s->stroke(s, page.pi(), page.filter(), &page.gc()), -1);
  // A sheared matrix fills each run as a figure.
  page.clear();
  page.gc().ctm = {1, 0, 0.5f, 1, 0, 0};
  ASSERT_EQ(s->fill(s, page.pi(), page.filter(), &page.gc()), 0);
  EXPECT_TRUE(page.boxes.empty());
  // The shear moves each row sideways but keeps its width, so the count is still 5 + 3. The empty
  // box list shows that the other route was taken.
  EXPECT_EQ(page.painted(), 8);
  s->destroy(s);
}

TEST(BezierShape, WithoutAStartItOnlyAppendsToAPath) {
  RasterPage page(64, 64);
  IMG_GeometricShape* b = IMG_BezierShape_Create(page.context(), 1, nullptr, Points(page, {{10, 0}, {20, 30}, {30, 30}}));
  // Without a start there is no figure to paint, so both calls fail before the tag filter is
  // opened.
  EXPECT_EQ(b->fill(b, page.pi(), page.filter(), &page.gc()), -1);
  EXPECT_EQ(b->stroke(b, page.pi(), page.filter(), &page.gc()), -1);
  IMG_Path* path = IMG_Path_Create(page.context(), &page.gc());
  const IMG_Point start{0, 0};
  // The curve takes its first point from the path, so the path must have a current point before
  // the append.
  IMG_Path_MoveTo(path, &start, 1, 1);
  ASSERT_EQ(b->appendOutline(b, path, &page.gc(), 1), 0);
  IMG_Point cur;
  IMG_Path_GetCurrentPoint(path, &cur, 1);
  // The current point ends at the last of the three points given.
  EXPECT_EQ(cur.x, 30);
  EXPECT_EQ(cur.y, 30);
  IMG_Path_Destroy(path);
  b->destroy(b);
  const IMG_Point s{5, 40};
  b = IMG_BezierShape_Create(page.context(), 1, &s, Points(page, {{20, 0}, {40, 0}, {55, 40}}));
  ASSERT_EQ(b->fill(b, page.pi(), page.filter(), &page.gc()), 0);
  // The curve and its base line enclose 1020 square units, so 500 is a loose lower bound that
  // still fails if the figure stays empty or is only a thin line.
  EXPECT_GT(page.painted(), 500);
  b->destroy(b);
}

TEST(RoundRectangle, FillsBetweenItsCorners) {
  RasterPage page(64, 64);
  const IMG_Point a{4, 4}, c{60, 40};
  IMG_GeometricShape* r = IMG_RoundRectangleShape_Create(page.context(), &a, &c, 10, 6);
  ASSERT_EQ(r->fill(r, page.pi(), page.filter(), &page.gc()), 0);
  // Each of the four corners loses a quarter of the gap between a 20 by 12 box and its ellipse:
  // 2016 - 51.5 leaves about 1964.5.
  const double expected = 56 * 36 - (4 - 3.14159) * 10 * 6;
  EXPECT_NEAR(page.painted(), expected, 40);
  EXPECT_EQ(page.at(5, 5), 0) << "the corner is cut";
  EXPECT_EQ(page.at(32, 5), 1);
  IMG_Path* path = IMG_Path_Create(page.context(), &page.gc());
  ASSERT_EQ(r->appendOutline(r, path, &page.gc(), 1), 0);
  // Appending to an empty path has to open a figure, as there is no point to draw a line from.
  EXPECT_EQ(Kinds(path).front(), IMG_PATH_FIGURE);
  IMG_Path_Destroy(path);
  r->destroy(r);
}

TEST(EllipseShapes, DegenerateRadiiAnglesAndKinds) {
  RasterPage page(128, 128);
  const IMG_Point c{50, 50};
  // ry = 0: the line from (40, 50) to (60, 50).
  IMG_GeometricShape* e = IMG_EllipseShape_Create(page.context(), 10, 0, &c, 0, 360, IMG_PIE);
  // Only the flat height matters here: the angles and the pie kind do not change the line.
  ASSERT_EQ(e->fill(e, page.pi(), page.filter(), &page.gc()), 0);
  ASSERT_EQ(page.lines.size(), 1u);
  EXPECT_EQ(page.lines[0].x0, 40);
  EXPECT_EQ(page.lines[0].x1, 60);
  EXPECT_EQ(page.lines[0].y0, 50);
  e->destroy(e);
  // An arc from 90 to 90 degrees is the single point (cx, cy + ry).
  e = IMG_EllipseShape_Create(page.context(), 10, 20, &c, 90, 90, IMG_ARC);
  IMG_Path* path = IMG_Path_Create(page.context(), &page.gc());
  ASSERT_EQ(e->appendOutline(e, path, &page.gc(), 0), 0);
  IMG_Point cur;
  IMG_Path_GetCurrentPoint(path, &cur, 1);
  EXPECT_NEAR(cur.x, 50, 1e-4);
  // 50 + 20 * sin(90) is 70, since y uses the second radius.
  EXPECT_NEAR(cur.y, 70, 1e-4);
  IMG_Path_Destroy(path);
  e->destroy(e);
  // Angles out of range fail.
  e = IMG_EllipseShape_Create(page.context(), 10, 20, &c, -400, 90, IMG_ARC);
  // The shape is created without complaint; the range check comes only when the outline is built.
  EXPECT_EQ(e->stroke(e, page.pi(), page.filter(), &page.gc()), -1);
  e->destroy(e);
  // A pie from 0 to 90: the arc, a line to the centre and back.
  IMG_GeometricShape* pie = IMG_CircleShape_Create(page.context(), 30, &c, 0, 90, IMG_PIE);
  page.clear();
  ASSERT_EQ(pie->fill(pie, page.pi(), page.filter(), &page.gc()), 0);
  // A quarter of the disc of radius 30, about 707 pixels.
  EXPECT_NEAR(page.painted(), 3.14159 * 900 / 4, 40);
  // Angles from 0 to 90 cover the side of larger x and larger y, so (60, 60) is inside and (40,
  // 60), left of the centre, is not.
  EXPECT_EQ(page.at(60, 60), 1);
  EXPECT_EQ(page.at(40, 60), 0);
  pie->destroy(pie);
  // 0 to 360 is the full circle of the shape's buffer; -360 to 0 the arc.
  for (float start : {0.0f, -360.0f}) {
    IMG_GeometricShape* full = IMG_CircleShape_Create(page.context(), 20, &c, start, start + 360, IMG_PIE);
    page.clear();
    ASSERT_EQ(full->fill(full, page.pi(), page.filter(), &page.gc()), 0);
    // Both routes must paint the same disc of about 1257 pixels. For -360 the angles are first
    // turned into 0 to 360; without that the arc would have no length.
    EXPECT_NEAR(page.painted(), 3.14159 * 400, 30) << start;
    full->destroy(full);
  }
}

TEST(RectangleSet, OpensItsBracketWithKindEight) {
  RasterPage page(64, 64);
  IMG_Context* ctx = page.context();
  auto* lines = static_cast<uint16_t*>(IMG_Alloc(ctx, 2));
  auto* cols = static_cast<uint16_t*>(IMG_Alloc(ctx, 2));
  auto* heights = static_cast<float*>(IMG_Alloc(ctx, 4));
  auto* xs = static_cast<float*>(IMG_Alloc(ctx, 8));
  auto* ws = static_cast<float*>(IMG_Alloc(ctx, 8));
  lines[0] = 1;
  cols[0] = 2;
  heights[0] = 3;
  xs[0] = 2;
  xs[1] = 10;
  ws[0] = ws[1] = 4;
  // One block with one line of two columns, 3 tall from y = 5: cells at x 2 to 6 and 10 to 14. The
  // final 1 hands over all five arrays.
  IMG_GeometricShape* set = IMG_RectangleSet_Create(ctx, 2, 1, 5, lines, cols, heights, xs, ws, 1);
  // The failure comes from opening the bracket, before a cell is painted, so the count below sees
  // only the second fill.
  EXPECT_EQ(set->fill(set, page.pi(), page.filter(), &page.gc()), -1) << "the 2-bit filter has no tag 8";
  page.filter()->disabled = 1;  // as while a clip figure is drawn
  ASSERT_EQ(set->fill(set, page.pi(), page.filter(), &page.gc()), 0);
  // Two cells, each 4 wide and 3 tall.
  EXPECT_EQ(page.painted(), 2 * 4 * 3);
  set->destroy(set);
}

}  // namespace
