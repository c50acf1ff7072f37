// Stroked and filled paths through PaintPath's body: the clip, line, brush
// and shape records each kind of path gives, and the page transform around
// a transformed geometric stroke.
#include "module/drawing/paths/path_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ddi/brush.h"
#include "ddi/regions/clipobj.h"
#include "ddi/engine.h"
#include "ddi/regions/pathobj.h"
#include "module/graphics/rq_function_table.h"
#include "module/testing/drawing_fixture.h"

namespace path_painting_test {
namespace {

using velwin::ddi::PathObject;
using Lines = std::vector<std::string>;

// Code 13 for foreground and background alike; MixToRop4 makes 0xF0F0 of it, which goes out as "AL
// 1 13".
constexpr MIX kCopyPen = 13 | 13 << 8;

// Path coordinates count sixteenths of a pixel: Px(10, 10) is {160, 160}.
POINTFIX Px(LONG x, LONG y) { return POINTFIX{x * 16, y * 16}; }

// `expected` appear in `lines` in this order (other records may stand between).
::testing::AssertionResult InOrder(const Lines& lines, const Lines& expected) {
  auto at = lines.begin();
  for (const std::string& want : expected) {
    at = std::find(at, lines.end(), want);
    if (at == lines.end()) {
      std::string all;
      for (const std::string& line : lines) all += "\n  " + line;
      return ::testing::AssertionFailure() << "missing \"" << want << "\" in order among:" << all;
    }
    // Steps past the match, so a record expected twice has to be there twice.
    ++at;
  }
  return ::testing::AssertionSuccess();
}

bool Has(const Lines& lines, const std::string& prefix) {
  // Matches at the start of a record and minds case: "Cg" carries fractional coordinates, "CG"
  // whole ones.
  return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class PathPaintingTest : public drawing_testing::DrawingFixture {
 protected:
  void SetUp() override {
    DrawingFixture::SetUp();
    BindDevice(this);
    target_.dhpdev = reinterpret_cast<DHPDEV>(this);
    target_.iBitmapFormat = BMF_24BPP;
    black_ = velwin::ddi::CreateSolidBrush(&target_, 0x000000, 0);
    blue_ = velwin::ddi::CreateSolidBrush(&target_, 0x3060C0, 0);
    // With no clip in force, ClearClip returns without sending a record. The tests that compare
    // the whole record list depend on this.
    devdata()->clip.kind = kClipNone;
  }

  // Corners run from the top left through the top right. PaintDevicePath compares points 1 and 3,
  // here the top right and bottom left, which coincide when the rectangle has neither width nor
  // height.
  static void Rectangle(PathObject* path, LONG l, LONG t, LONG r, LONG b) {
    ASSERT_TRUE(path->MoveTo(Px(l, t)));
    const POINTFIX sides[3] = {Px(r, t), Px(r, b), Px(l, b)};
    ASSERT_TRUE(path->LineTo(sides, 3));
    ASSERT_TRUE(path->CloseFigure());
  }

  // The fill options may be 0 because SetPathBrushes returns before it looks at them when nothing
  // is filled.
  BOOL Stroke(PathObject* path, LINEATTRS* line, XFORMOBJ* transform = nullptr, CLIPOBJ* clip = nullptr) {
    return PaintDevicePath(devdata(), &path->obj, clip, transform, &black_->obj, line, nullptr, nullptr, kCopyPen, 0,
                           kPaintStroke);
  }
  // A fill needs neither a line nor a stroke brush, so both are null.
  BOOL Fill(PathObject* path, CLIPOBJ* clip = nullptr) {
    return PaintDevicePath(devdata(), &path->obj, clip, nullptr, nullptr, nullptr, &blue_->obj, nullptr, kCopyPen,
                           FP_ALTERNATEMODE, kPaintFill);
  }

  SURFOBJ target_{};
  std::unique_ptr<velwin::ddi::BrushObject> black_, blue_;
};

TEST_F(PathPaintingTest, AFilledRectangleCutByARectangleClipIsDrawnAsTheirIntersection) {
  PathObject path;
  Rectangle(&path, 0, 0, 100, 100);
  velwin::ddi::ClipObject clip(velwin::ddi::Region(RECTL{50, 50, 200, 200}));
  // The direct cut is meant for a rectangle clip; a clip of another complexity would not test it.
  ASSERT_EQ(clip.obj.iDComplexity, DC_RECT);
  ASSERT_TRUE(Fill(&path, &clip.obj));
  // 0..100 cut to 50..200 leaves 50..100. The list is compared whole, so a clip record would show
  // up as a failure.
  EXPECT_EQ(Records(), (Lines{"AL 1 13", "AM 2 4 #3060C0", "AJ 1", "AK 2", "CG 50 50 100 100"}));
  EXPECT_EQ(devdata()->clip.kind, kClipNone);

  // Wholly outside the clip: nothing is drawn, and the call succeeds.
  PathObject away;
  Rectangle(&away, 300, 300, 400, 400);
  ASSERT_TRUE(Fill(&away, &clip.obj));
  // The brush is selected before the rectangle is found to lie outside, so other records may be
  // present; what must be missing is the rectangle.
  EXPECT_FALSE(Has(Records(), "CG"));
}

TEST_F(PathPaintingTest, OtherShapesGoOutAsPathsEllipsesAndRectangles) {
  PathObject triangle;
  ASSERT_TRUE(triangle.MoveTo(Px(10, 10)));
  const POINTFIX rest[2] = {Px(90, 10), Px(50, 80)};
  ASSERT_TRUE(triangle.LineTo(rest, 2));
  ASSERT_TRUE(triangle.CloseFigure());
  ASSERT_TRUE(Fill(&triangle));
  // The draw mode follows the path's points because DrawGeneralPath sets it once the path has been
  // sent.
  EXPECT_TRUE(InOrder(Records(), {"BA", "BB 10 10", "BP 2: 90 10 50 80", "BC", "AK 2", "BD"}));

  // Ellipses as GDI marks them: one arc command over the bounds.
  PathObject ellipse;
  Rectangle(&ellipse, 100, 200, 300, 260);
  // The mark makes an ellipse of the rectangle's outline. The bounds 100..300 by 200..260 give the
  // centre 200, 230 and the radii 100 and 30.
  ellipse.MarkEllipse();
  ASSERT_TRUE(Fill(&ellipse));
  EXPECT_EQ(Records().back(), "Cc 200 230 100 30 0 360");

  // One sixteenth of a pixel wide: a rectangle, no ellipse.
  PathObject sliver;
  ASSERT_TRUE(sliver.MoveTo({1600, 1600}));
  const POINTFIX thin[3] = {{1601, 1600}, {1601, 3200}, {1600, 3200}};
  ASSERT_TRUE(sliver.LineTo(thin, 3));
  ASSERT_TRUE(sliver.CloseFigure());
  sliver.MarkEllipse();
  ASSERT_TRUE(Fill(&sliver));
  // Kept in a variable because Records() hands its records over once and two checks need them. The
  // right edge is 1601 / 16 = 100.0625, printed with six significant digits.
  const Lines lines = Records();
  EXPECT_FALSE(Has(lines, "Cc"));
  EXPECT_TRUE(Has(lines, "Cg 100 100 100.062 200"));
}

TEST_F(PathPaintingTest, LineAttributesBecomeWidthCapJoinMiterAndDashes) {
  // FLOAT_LONG is a union: geometric lines read the float member, cosmetic ones the integer.
  // Filling the wrong one would give meaningless lengths.
  FLOAT_LONG geometricDashes[2];
  geometricDashes[0].e = 6.0f;
  geometricDashes[1].e = 2.5f;
  FLOAT_LONG dots[2];
  dots[0].l = 1;
  dots[1].l = 1;
  velwin::ddi::XformObject identity;
  // LA_STARTGAP moves the last length to the front and adds it to the offset: 6, 2.5 becomes 2.5,
  // 6 starting at 2.5. A cosmetic unit is 24 at 600 dpi and 24 * 1200 / 600 = 48 at 1200.
  // Alternate pixels use a scale of 1 whatever the resolution. A miter limit of 0.5 is raised to
  // 1.
  struct Case {
    const char* name;
    LINEATTRS line;
    int resolution;  // 0: the default
    Lines records;
  } cases[] = {
      {"geometric, miter limit below 1",
       LINEATTRS{LA_GEOMETRIC, JOIN_BEVEL, ENDCAP_ROUND, {.e = 3.0f}, 0.5f, 0, nullptr, {}},
       0,
       {"AF 3", "AE 2", "AG 1", "AD 3", "AH 1"}},
      {"geometric dashes starting with a gap",
       LINEATTRS{LA_GEOMETRIC | LA_STARTGAP, JOIN_MITER, ENDCAP_SQUARE, {.e = 2.5f}, 10.0f, 2, geometricDashes, {}},
       0,
       {"AF 1", "AE 3", "AG 10", "Ad 2.5", "Ah 6 2.5 [ 2.5 6 ]"}},
      {"cosmetic dots at 600 dpi", LINEATTRS{0, 0, 0, {.l = 1}, 0, 2, dots, {}}, 600, {"AD 1", "AH 6 0 [ 24 24 ]"}},
      {"cosmetic dots at 1200 dpi", LINEATTRS{0, 0, 0, {.l = 1}, 0, 2, dots, {}}, 1200, {"AD 1", "AH 6 0 [ 48 48 ]"}},
      {"alternate pixels", LINEATTRS{LA_ALTERNATE, 0, 0, {.l = 1}, 0, 0, nullptr, {}}, 0, {"AD 1", "AH 6 0 [ 1 1 ]"}},
  };
  for (Case& c : cases) {
    // Written for every case, so that the 1200 dpi of one case does not carry over into the next.
    plugin_->SetValue(20, c.resolution != 0 ? c.resolution : 600);
    // Several cases share the width 1; without the reset the composer would not send it again and
    // "AD 1" would be missing.
    ComposerResetState(composer());
    PathObject path;
    ASSERT_TRUE(path.MoveTo(Px(10, 10)));
    ASSERT_TRUE(path.LineTo(Px(500, 10)));
    ASSERT_TRUE(Stroke(&path, &c.line, &identity.obj)) << c.name;
    const Lines lines = Records();
    EXPECT_TRUE(InOrder(lines, c.records)) << c.name;
    EXPECT_TRUE(InOrder(lines, {"AM 1 4 #000000", "BA", "BB 10 10", "BP 1: 500 10", "AK 1", "BD"})) << c.name;
  }
}

TEST_F(PathPaintingTest, AStrokedRectangleOfNoSizeGetsRoundJoins) {
  velwin::ddi::XformObject identity;
  LINEATTRS line{LA_GEOMETRIC, JOIN_MITER, ENDCAP_BUTT, {.e = 8.0f}, 10.0f, 0, nullptr, {}};
  PathObject dot;
  Rectangle(&dot, 40, 40, 40, 40);
  ASSERT_TRUE(Stroke(&dot, &line, &identity.obj));
  // The line asks for mitred joins, yet AF 2 (round) goes out. The rectangle itself is sent one
  // sixteenth of a pixel wide and high: 40 to 40.0625.
  EXPECT_TRUE(InOrder(Records(), {"AF 2", "AK 1", "Cg 40 40 40.0625 40.0625"}));
  PathObject box;
  Rectangle(&box, 40, 40, 80, 60);
  ASSERT_TRUE(Stroke(&box, &line, &identity.obj));
  // The round join was set on a copy of the line, so the same line gives mitred joins again.
  // Width, cap, colour and draw mode are unchanged since the dot and are not repeated.
  EXPECT_EQ(Records(), (Lines{"AF 1", "CG 40 40 80 60"}));
}

TEST_F(PathPaintingTest, ATransformedGeometricStrokeDrawsInItsTransformAndRestoresThePage) {
  const float page[6] = {1, 0, 0, 1, 10, 20};
  ASSERT_EQ(ComposerSetAxis(composer(), page), 0);
  // Drops the record of the page transform just set, so that the same record found later must be
  // the restoring one.
  Records();
  velwin::ddi::XformObject scaled(2, 0, 0, 3, 0, 0);
  LINEATTRS line{LA_GEOMETRIC, JOIN_ROUND, ENDCAP_ROUND, {.e = 1.0f}, 10.0f, 0, nullptr, {}};
  PathObject path;
  ASSERT_TRUE(path.MoveTo(Px(0, 0)));
  ASSERT_TRUE(path.LineTo(Px(5, 5)));
  ASSERT_TRUE(Stroke(&path, &line, &scaled.obj));
  // The path goes out under the page transform and the line's scale is set just for the stroke:
  // scaling by 2 and 3, then the page's shift by 10 and 20, gives 2 0 0 3 10 20.
  EXPECT_TRUE(InOrder(Records(), {"BA", "Aa 2 0 0 3 10 20", "AK 1", "BD", "Aa 1 0 0 1 10 20"}));
}

// The library refuses to draw: the page transform still comes back.
std::vector<std::string> g_axes;
// DrawPath alone reports a failure; the other entries set here return 0, so the stroke gets as far
// as drawing.
RQFunctionTable RefusingLibrary() {
  RQFunctionTable t;
  auto ok0 = [](RQ_Handle*) { return 0; };
  t.Finalize = ok0;
  t.InitPath = ok0;
  t.ClosePath = ok0;
  t.InitClip = ok0;
  t.DrawPath = [](RQ_Handle*) { return -1; };
  // Captures nothing and so reports through g_axes: the two scales and the two shifts, cut to
  // integers.
  t.SetAxis = [](RQ_Handle*, float a, float, float, float d, float e, float f) {
    g_axes.push_back(std::to_string(static_cast<int>(a)) + " " + std::to_string(static_cast<int>(d)) + " " +
                     std::to_string(static_cast<int>(e)) + " " + std::to_string(static_cast<int>(f)));
    return 0;
  };
  t.SetLineWidth = [](RQ_Handle*, float) { return 0; };
  t.SetLineCap = [](RQ_Handle*, int16_t) { return 0; };
  t.SetLineJoin = [](RQ_Handle*, int16_t) { return 0; };
  t.SetMiterLimit = [](RQ_Handle*, float) { return 0; };
  t.SetLineType = [](RQ_Handle*, int16_t, float, int, const float*) { return 0; };
  t.SetDrawMode = [](RQ_Handle*, int16_t) { return 0; };
  t.SetFillMode = [](RQ_Handle*, int16_t) { return 0; };
  t.SetRopMode = [](RQ_Handle*, int, int) { return 0; };
  t.SetSolidColor = [](RQ_Handle*, int16_t, int16_t, const uint8_t*) { return 0; };
  t.MovePoint = [](RQ_Handle*, float, float) { return 0; };
  t.AddLinePath = [](RQ_Handle*, uint16_t, const void*) { return 0; };
  return t;
}

TEST_F(PathPaintingTest, AFailedTransformedStrokeStillRestoresThePageTransform) {
  // Closing the dump switches the output to direct mode, where calls reach the function table. The
  // outcome is therefore read from g_axes and not from Records().
  ASSERT_EQ(CloseDumpFile(state()), 0);
  ASSERT_EQ(state()->mode, kOutputDirect);
  state()->session->functions = std::make_unique<RQFunctionTable>(RefusingLibrary());
  // Serves as a non-null address; the functions above never look at what it points to.
  static int handle;
  state()->session->handle = reinterpret_cast<RQ_Handle*>(&handle);
  g_axes.clear();
  const float page[6] = {1, 0, 0, 1, 10, 20};
  ASSERT_EQ(ComposerSetAxis(composer(), page), 0);
  velwin::ddi::XformObject scaled(2, 0, 0, 3, 0, 0);
  LINEATTRS line{LA_GEOMETRIC, JOIN_ROUND, ENDCAP_ROUND, {.e = 1.0f}, 10.0f, 0, nullptr, {}};
  PathObject path;
  ASSERT_TRUE(path.MoveTo(Px(0, 0)));
  ASSERT_TRUE(path.LineTo(Px(5, 5)));
  EXPECT_FALSE(Stroke(&path, &line, &scaled.obj));
  // The page transform set by the test, the stroke's own, and the page's again after the failed
  // draw.
  EXPECT_EQ(g_axes, (std::vector<std::string>{"1 1 10 20", "2 3 10 20", "1 1 10 20"}));
  // The handle points at an int, so it is taken away before the fixture is torn down. The checks
  // just above are EXPECT, so a failing one still reaches this line.
  state()->session->handle = nullptr;
}

}  // namespace
}  // namespace path_painting_test
