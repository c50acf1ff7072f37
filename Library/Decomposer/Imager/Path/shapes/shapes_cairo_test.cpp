// Fills and strokes checked against cairo (antialiasing off) drawing the
// same geometry: pixel-exact on integer geometry, within one pixel at the
// edges elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ellipse_shapes.h"
#include "Imager/Path/img_path.h"
#include "shapes.h"
#include "Imager/Path/testing/cairo_reference.h"
#include "Imager/Path/testing/raster_page.h"

namespace {

using velgfx::testing::CairoEllipse;
using velgfx::testing::CairoFill;
using velgfx::testing::CairoStroke;
using velgfx::testing::Compare;
using velgfx::testing::Figure;
using velgfx::testing::RasterPage;
using velgfx::testing::StrokeStyle;

constexpr int32_t kSize = 96;

// Keeps only whether a pixel was touched. A pixel painted twice looks the same as one painted
// once, so the stroke test checks for that on the raw pixels.
std::vector<uint8_t> Mask(const RasterPage& page) {
  std::vector<uint8_t> m(page.pixels().size());
  for (size_t i = 0; i < m.size(); ++i) m[i] = page.pixels()[i] ? 1 : 0;
  return m;
}

// Each figure needs at least two points, since the second is addressed without a check. Points are
// in user space, so a test that changes the matrix does so before building. The caller destroys
// the path.
IMG_Path* BuildPath(RasterPage& page, const std::vector<Figure>& figures) {
  IMG_Path* p = IMG_Path_Create(page.context(), &page.gc());
  for (const Figure& f : figures) {
    EXPECT_EQ(IMG_Path_MoveTo(p, &f.points[0], 1, 1), 0);
    EXPECT_EQ(IMG_Path_LineTo(p, &f.points[1], static_cast<int32_t>(f.points.size() - 1), 1), 0);
    EXPECT_EQ(f.closed ? IMG_Path_Close(p) : IMG_Path_EndFigure(p), 0);
  }
  return p;
}

// With integer set, the mask must match cairo pixel for pixel; without it only the one-pixel limit
// applies.
struct FillCase {
  std::string name;
  std::vector<Figure> figures;
  bool integer;
};

std::vector<FillCase> FillCases() {
  return {
      {"square", {{{{10, 10}, {50, 10}, {50, 40}, {10, 40}}}}, true},
      // Integer corners and even slopes: no pixel centre lies on an edge.
      {"triangle", {{{{10, 10}, {90, 30}, {70, 40}}}}, true},
      {"two figures", {{{{2, 2}, {30, 2}, {30, 30}, {2, 30}}}, {{{40, 40}, {80, 60}, {40, 60}}}}, true},
      // Centres on an edge: the page manager's rule keeps the right end
      // (a, b], cairo the left [a, b); they differ by one pixel there.
      {"triangle with ties", {{{{5, 5}, {90, 30}, {20, 85}}}}, false},
      {"slanted quad", {{{{40, 3}, {92, 50}, {45, 93}, {2, 47}}}}, false},
      {"star", {{{{48, 2}, {76, 90}, {4, 34}, {92, 34}, {20, 90}}}}, false},
      // cairo decides the apex pixel of an overlap its own way.
      {"overlapping figures", {{{{2, 2}, {30, 2}, {30, 30}, {2, 30}}}, {{{20, 9}, {60, 29}, {20, 29}}}}, false},
      {"fractional", {{{{10.3f, 7.7f}, {80.6f, 12.2f}, {70.1f, 88.9f}, {12.5f, 60.4f}}}}, false},
      {"thin sliver", {{{{3, 10.2f}, {93, 14.7f}, {3, 11.9f}}}}, false},
  };
}

TEST(ShapesAgainstCairo, FilledOutlines) {
  for (const FillCase& c : FillCases()) {
    for (int32_t rop : {13, 6}) {
      // The rule matters for the star, whose outline crosses itself: its middle is filled under
      // the winding rule and left empty under even-odd. Cairo is given the same rule.
      for (bool winding : {false, true}) {
        RasterPage page(kSize, kSize);
        page.gc().ropCode = rop;
        page.gc().fillRule = winding ? 1 : 0;
        IMG_Path* p = BuildPath(page, c.figures);
        ASSERT_EQ(IMG_Path_Fill_NOTRANSFORM(p, page.context(), page.pi(), page.filter(), &page.gc()), 0) << c.name;
        IMG_Path_Destroy(p);
        const auto theirs = CairoFill(kSize, kSize, c.figures, winding);
        const auto d = Compare(kSize, kSize, Mask(page), theirs);
        if (c.integer) {
          EXPECT_EQ(d.differing, 0) << c.name << " rop " << rop << " winding " << winding << " " << d.where;
        }
        EXPECT_EQ(d.beyondOnePixel, 0) << c.name << " rop " << rop;
      }
    }
  }
}

TEST(ShapesAgainstCairo, EllipsesAndCircles) {
  struct Case {
    IMG_Point centre;
    float rx, ry;
  } cases[] = {{{48, 48}, 40, 40}, {{50.5f, 40.25f}, 30.5f, 30.5f}, {{48, 48}, 44, 12}, {{30, 50}, 7, 35}, {{48, 48}, 2, 2}};
  for (const Case& c : cases) {
    RasterPage page(kSize, kSize);
    // Equal radii go through the circle constructor, so three of the cases test circles and two
    // test ellipses, each over the full 0 to 360.
    IMG_GeometricShape* s = c.rx == c.ry ? IMG_CircleShape_Create(page.context(), c.rx, &c.centre, 0, 360, IMG_PIE)
                                         : IMG_EllipseShape_Create(page.context(), c.rx, c.ry, &c.centre, 0, 360, IMG_PIE);
    ASSERT_EQ(s->fill(s, page.pi(), page.filter(), &page.gc()), 0);
    // The pen's disc: the same circle through the cached half-disc.
    RasterPage disc(kSize, kSize);
    // One shape is drawn on two pages before it is destroyed, and both pages are held to the same
    // cairo picture.
    ASSERT_EQ(s->fillDevice(s, disc.pi(), &disc.gc()), 0);
    s->destroy(s);
    const auto theirs = CairoEllipse(kSize, kSize, c.centre, c.rx, c.ry);
    for (const RasterPage* p : {&page, &disc}) {
      const auto d = Compare(kSize, kSize, Mask(*p), theirs);
      EXPECT_EQ(d.beyondOnePixel, 0) << c.rx << "x" << c.ry << " " << d.where << "\n" << p->picture(0, 0, kSize, kSize);
      // The allowance grows with the outline, not with the area: radius 40 allows 160 differing
      // pixels, radius 2 allows 8, and 44 by 12 allows 112.
      EXPECT_LE(d.differing, static_cast<int64_t>(2 * (c.rx + c.ry))) << c.rx << "x" << c.ry;
    }
  }
}

struct StrokeCase {
  std::string name;
  std::vector<Figure> figures;
};

// Only the triangle is closed, so it has joins at all its corners and no caps. The diagonal is the
// opposite: two caps and no join.
std::vector<StrokeCase> StrokeCases() {
  return {
      {"zigzag", {{{{8, 80}, {30, 20}, {52, 80}, {74, 20}, {88, 50}}, false}}},
      {"right angles", {{{{10, 10}, {80, 10}, {80, 80}, {10, 80}}, false}}},
      {"closed triangle", {{{{15, 15}, {85, 30}, {30, 85}}, true}}},
      {"sharp turn", {{{{10, 20}, {85, 30}, {10, 40}}, false}}},
      {"diagonal", {{{{12.5f, 9.25f}, {83.75f, 86.5f}}, false}}},
  };
}

TEST(ShapesAgainstCairo, StrokesWithJoinsAndCaps) {
  for (const StrokeCase& c : StrokeCases()) {
    // Three joins, three caps and two raster operations make 18 drawings of each figure.
    for (int32_t join = 0; join < 3; ++join) {
      for (int32_t cap = 0; cap < 3; ++cap) {
        for (int32_t rop : {13, 6}) {
          RasterPage page(kSize, kSize);
          IMG_GraphicsContext& gc = page.gc();
          gc.ropCode = rop;
          gc.lineWidth = 7;
          gc.lineJoin = join;
          gc.lineCap = cap;
          // The sharp turn has a half angle of about 7.6 degrees, which makes its miter about 7.6
          // line widths long. A limit of 10 keeps that miter, and cairo gets the same limit below
          // so that both decide alike.
          gc.miterLimit = 10;
          IMG_Path* p = BuildPath(page, c.figures);
          ASSERT_EQ(IMG_Path_Stroke(p, page.context(), page.pi(), page.filter(), &gc), 0) << c.name;
          IMG_Path_Destroy(p);
          StrokeStyle style;
          style.width = 7;
          style.join = join;
          style.cap = cap;
          style.miterLimit = 10;
          const auto theirs = CairoStroke(kSize, kSize, c.figures, style);
          const auto d = Compare(kSize, kSize, Mask(page), theirs);
          const std::string what = c.name + " join " + std::to_string(join) + " cap " + std::to_string(cap) +
                                   " rop " + std::to_string(rop);
          EXPECT_EQ(d.beyondOnePixel, 0) << what << "\n" << page.picture(0, 0, kSize, kSize);
          // Neighbouring segments and their joins overlap at the corners, so painting them one
          // after another would show up here. The mask cannot reveal it.
          if (rop == 6) {
            for (uint8_t v : page.pixels()) ASSERT_LE(v, 1) << what << ": a pixel painted twice";
          }
        }
      }
    }
  }
}

TEST(ShapesAgainstCairo, DashedStrokes) {
  // Type 2 counts its lengths in units of three line widths: at width 4, 2 and 1 become 2 * 3 * 4
  // = 24 and 1 * 3 * 4 = 12. Type 6 lengths are device units already, so cairo gets them
  // unchanged.
  struct Case {
    int32_t lineType;
    std::vector<float> dashes;
    std::vector<double> device;  // what cairo is given
  } cases[] = {{6, {12, 6}, {12, 6}}, {6, {20, 4, 4, 4}, {20, 4, 4, 4}}, {2, {2, 1}, {24, 12}}};
  for (const Case& c : cases) {
    for (const StrokeCase& s : StrokeCases()) {
      RasterPage page(kSize, kSize);
      IMG_GraphicsContext& gc = page.gc();
      // The graphics context holds only a pointer to the dashes, so this copy has to live until
      // IMG_Path_Stroke returns.
      std::vector<float> dashes = c.dashes;
      gc.lineType = c.lineType;
      gc.lineWidth = 4;
      gc.lineJoin = 2;
      gc.dashCount = static_cast<uint16_t>(dashes.size());
      gc.dashArray = dashes.data();
      IMG_Path* p = BuildPath(page, s.figures);
      ASSERT_EQ(IMG_Path_Stroke(p, page.context(), page.pi(), page.filter(), &gc), 0);
      IMG_Path_Destroy(p);
      StrokeStyle style;
      style.width = 4;
      style.join = 2;
      style.dashes = c.device;
      const auto d = Compare(kSize, kSize, Mask(page), CairoStroke(kSize, kSize, s.figures, style));
      EXPECT_EQ(d.beyondOnePixel, 0) << s.name << " type " << c.lineType << " " << d.where;
    }
  }
}

TEST(ShapesAgainstCairo, StrokesUnderANonUniformMatrix) {
  RasterPage page(kSize, kSize);
  IMG_GraphicsContext& gc = page.gc();
  // Only x is doubled, so the pen has to be stretched along with the points. The result is probed
  // at chosen pixels instead of being compared with cairo.
  gc.ctm = {2, 0, 0, 1, 0, 0};
  gc.lineWidth = 6;
  gc.lineJoin = 1;
  gc.lineCap = 1;
  const std::vector<Figure> user = {{{{5, 15}, {40, 15}, {40, 75}}, false}};
  IMG_Path* p = BuildPath(page, user);
  ASSERT_EQ(IMG_Path_Stroke(p, page.context(), page.pi(), page.filter(), &gc), 0);
  IMG_Path_Destroy(p);
  // The horizontal leg is 6 high, the vertical one 12 wide.
  EXPECT_EQ(page.at(30, 15 - 2), 1);
  // Half of 6 is 3, so rows 13 and 17 lie inside the leg and row 19 outside.
  EXPECT_EQ(page.at(30, 15 + 2), 1);
  EXPECT_EQ(page.at(30, 15 + 4), 0);
  // The user x of 40 lands at 80 and half the width is 6, so 75 and 85 are painted and 87 is not.
  EXPECT_EQ(page.at(80 - 5, 50), 1);
  EXPECT_EQ(page.at(80 + 5, 50), 1);
  EXPECT_EQ(page.at(80 + 7, 50), 0);
}

}  // namespace
