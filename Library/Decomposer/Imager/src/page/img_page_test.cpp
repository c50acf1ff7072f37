// Page state, brushes and clipping, over recording shapes, brushes, path
// and page manager.
#include <gtest/gtest.h>

#include "Imager/src/commands/img_command_processor.h"
#include "img_page.h"
#include "Imager/testing/img_doubles.h"

namespace velgfx::testing {
namespace {

using Lines = std::vector<std::string>;

// Works on the page that the job's command processor holds once a page has started, so the state
// checked here is the state that real commands would change.
class PageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fx.job(), nullptr);
    ASSERT_EQ(fx.StartPage(), 0);
    page = fx.job()->processor->page;
  }
  IMG_Point P(float x, float y) { return {x, y}; }
  JobFixture fx;
  IMG_Page* page = nullptr;
};

TEST_F(PageTest, NewPageStrokesWithBlackMadeOnTheSpot) {
  EXPECT_EQ(page->graphicsContext.drawMode, 1);
  const IMG_Point c1 = P(1, 2), c2 = P(5, 6);
  // DrawShape takes the shape over: one shape.Destroy is expected after it, so the test must not
  // free rect itself.
  IMG_GeometricShape* rect = velgfx::imager::DrawingObjects().rectangleShape(fx.context(), &c1, &c2, 0);
  // Clears the record after the shape is made, so that only the drawing is compared.
  fx.Clear();
  ASSERT_EQ(IMG_Page_DrawShape(page, rect), 0);
  // No brush has been set, so black is made first, then realized with the brush matrix, then
  // selected. A later drawing would find it current.
  EXPECT_EQ(fx.Lines("brush."), (Lines{"brush.Create 1 solid 0 000000", "brush.Realize 1 {1 0 0 1}",
                                       "brush.Select 1"}));
  EXPECT_EQ(fx.Lines("shape.Stroke").size(), 1u);
  EXPECT_EQ(fx.Lines("shape.Destroy").size(), 1u);
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.SetPaint 0 color=00000000 mode=c", "pm.PaintBox 2 6 1 5 h=80",
                                    "pm.EndObject"}));
}

TEST_F(PageTest, OneBrushForFillAndStrokeIsKeptWhenTheFillIsReplaced) {
  const uint8_t red[3] = {0xff, 0, 0};
  const uint8_t blue[3] = {0, 0, 0xff};
  // Method 2 makes one brush serve fill and stroke, and method 0 below replaces the fill only. The
  // shared brush must survive that, because the stroke still points to it.
  ASSERT_EQ(IMG_Page_SetSolidColor(page, 2, 0, red), 0);
  IMG_Brush* both = page->currentFillBrush;
  EXPECT_EQ(page->currentStrokeBrush, both);
  ASSERT_EQ(IMG_Page_SetSolidColor(page, 0, 0, blue), 0);
  EXPECT_EQ(page->currentStrokeBrush, both);
  EXPECT_NE(page->currentFillBrush, both);
  EXPECT_TRUE(fx.Lines("brush.Destroy").empty());
  // Replacing both destroys each old brush once.
  ASSERT_EQ(IMG_Page_SetSolidColor(page, 2, 0, red), 0);
  // Brush 2 is the blue fill and brush 1 the red one left as the stroke. A brush shared by both
  // places must appear here once, not twice.
  EXPECT_EQ(fx.Lines("brush.Destroy"), (Lines{"brush.Destroy 2", "brush.Destroy 1"}));
}

TEST_F(PageTest, BrushThatFailsToRealiseIsNeverKeptCurrent) {
  const uint8_t red[3] = {0xff, 0, 0};
  ImagerFault().failRealize = true;
  // The brush is made but cannot be realized, so it is destroyed and neither place may keep a
  // pointer to it.
  EXPECT_EQ(IMG_Page_SetSolidColor(page, 2, 0, red), -1);
  EXPECT_EQ(page->currentFillBrush, nullptr);
  EXPECT_EQ(page->currentStrokeBrush, nullptr);
  EXPECT_EQ(fx.Lines("brush.Destroy"), (Lines{"brush.Destroy 1"}));
  ASSERT_EQ(Reports().size(), 1u);
  // Searching backwards from position 0 can only match at the start, so this compares the prefix
  // and leaves the file name and what follows open.
  EXPECT_EQ(Reports()[0].rfind("brush->realize(brush, &matrix) == 0 failed\n file = ", 0), 0u);
  // The next drawing falls back to black.
  ImagerFault().failRealize = false;
  fx.Clear();
  // Brush numbers are not used again: the failed brush was 1, so the black one made here is 2.
  ASSERT_EQ(IMG_Page_SetDrawMode(page, 0), 0);
  const IMG_Point c = P(0, 0);
  ASSERT_EQ(IMG_Page_DrawShape(page, velgfx::imager::DrawingObjects().rectangleShape(fx.context(), &c, &c, 1)), 0);
  EXPECT_EQ(fx.Lines("brush.Create"), (Lines{"brush.Create 2 solid 0 000000"}));
}

TEST_F(PageTest, BrushMatrixFollowsPatternResolutionAndMode) {
  // At this resolution the pattern is scaled by 2 on both axes, and no rotation is expected before
  // the mode changes.
  fx.job()->patternResolution = 300;
  IMG_Matrix m;
  ASSERT_EQ(getBrushMatrix(page, &m), 0);
  EXPECT_EQ(m.a, 2);
  EXPECT_EQ(m.b, 0);
  EXPECT_EQ(m.d, 2);
  fx.job()->patternMode = 2;
  // A quarter turn with entries of one half. Mode 2 takes only its direction and keeps the scale,
  // so -0.5 and 0.5 become -2 and 2. Mode 1 below rounds the entries themselves and gets -1 and 1.
  const IMG_Matrix ctm{0, -0.5f, 0.5f, 0, 0, 0};
  IMG_Page_SetMatrix(page, &ctm);
  ASSERT_EQ(getBrushMatrix(page, &m), 0);
  EXPECT_EQ(m.a, 0);
  EXPECT_EQ(m.b, -2);
  EXPECT_EQ(m.c, 2);
  EXPECT_EQ(m.d, 0);
  fx.job()->patternMode = 1;  // the linear part, rounded halves away from zero
  ASSERT_EQ(getBrushMatrix(page, &m), 0);
  EXPECT_EQ(m.b, -1);
  EXPECT_EQ(m.c, 1);
  fx.job()->patternMode = 3;
  EXPECT_EQ(getBrushMatrix(page, &m), -1);
}

TEST_F(PageTest, PatternSerialsWrapToOneNeverZero) {
  IMG_HatchRecord hatch{};
  // One step before the largest uint16_t value. The first pattern gets 65535; the next would get 0
  // by plain overflow, which the page interface uses to mean that no pattern is stored.
  page->brushSerial = 65534;
  ASSERT_EQ(IMG_Page_SetHatchPattern(page, 0, &hatch), 0);
  EXPECT_EQ(hatch.identifier, 65535);
  ASSERT_EQ(IMG_Page_SetHatchPattern(page, 0, &hatch), 0);
  EXPECT_EQ(hatch.identifier, 1);
}

TEST_F(PageTest, MatrixSetsTheDeviceOffsetOfItsOrientation) {
  // Pairs a matrix with the device offset it should give. The half turn moves both axes, while the
  // quarter turns and the flip in y move one. The last matrix is sheared, matches no orientation
  // and gets no offset.
  struct Case {
    IMG_Matrix m;
    int x, y;
  } const cases[] = {{{0, 1, -1, 0, 0, 0}, 1, 0}, {{-1, 0, 0, -1, 0, 0}, 1, 1}, {{0, -1, 1, 0, 0, 0}, 0, 1},
                     {{1, 0, 0, -1, 0, 0}, 0, 1}, {{1, 0, 0, 1, 0, 0}, 0, 0}, {{1, 1, 0, 1, 0, 0}, 0, 0}};
  for (const Case& c : cases) {
    ASSERT_EQ(IMG_Page_SetMatrix(page, &c.m), 0);
    // Read from the page interface, because that is where the offset has to arrive for spans and
    // boxes to use it.
    EXPECT_EQ(fx.pageInterface()->xOffset, c.x);
    EXPECT_EQ(fx.pageInterface()->yOffset, c.y);
  }
}

TEST_F(PageTest, RectangleClipInModeFourUsesRopFifteenAndRestoresState) {
  // Set away from the 0 that the clip fill uses, so that the check after the call shows the rule
  // really came back.
  IMG_Page_SetFillRule(page, 1);
  const IMG_Point c1 = P(0, 0), c2 = P(10, 5);
  ASSERT_EQ(IMG_Page_RectangleClip(page, 4, &c1, &c2), 0);
  EXPECT_EQ(fx.Lines("shape.Fill"), (Lines{"shape.Fill rect 0,0-10,5 exact=1 rule=0 rop=0,15"}));
  // Mode 4 goes out as 2 through the page interface's mode table. The rectangle itself travels as
  // an ordinary box between the start and the end of the figure.
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.StartClip 2", "pm.PaintBox 0 5 0 10 h=80", "pm.EndClip"}));
  EXPECT_EQ(page->graphicsContext.fillRule, 1);
  // Code 13 and the attribute word 12 describe the same operation, since the word stores the code
  // less one when the kind is 0.
  EXPECT_EQ(page->graphicsContext.ropCode, 13);
  EXPECT_EQ(page->graphicsContext.clipGuard, 0);
  EXPECT_EQ(fx.pageInterface()->paintAttribute, 12);  // the attribute word is back too
}

TEST_F(PageTest, ClipFailingHalfWayRestoresGuardFillRuleAndRop) {
  IMG_Page_SetFillRule(page, 1);
  // Kind and code both differ from their starting values, so putting back fixed defaults would not
  // pass.
  IMG_Page_SetRopMode(page, 1, 0xF0);
  // The fill runs after the figure has been opened, so this failure leaves a guard, a fill rule, a
  // rop and an open figure to undo.
  ImagerFault().failFill = true;
  const IMG_Point c1 = P(0, 0), c2 = P(10, 5);
  EXPECT_EQ(IMG_Page_RectangleClip(page, 3, &c1, &c2), -1);
  const IMG_GraphicsContext& gc = page->graphicsContext;
  EXPECT_EQ(gc.clipGuard, 0);
  EXPECT_EQ(gc.fillRule, 1);
  EXPECT_EQ(gc.ropKind, 1);
  EXPECT_EQ(gc.ropCode, 0xF0);
  // No figure is left open to swallow later drawing.
  EXPECT_EQ(fx.pageInterface()->openClip, 0);
  ImagerFault().failFill = false;
  // Also shows that the figure was closed: a start is refused while another one is open.
  EXPECT_EQ(IMG_Page_RectangleClip(page, 1, &c1, &c2), 0);
}

TEST_F(PageTest, ClipRegionMakesOneRectangleForEveryFourFloats) {
  const float values[8] = {0, 0, 1, 1, 2, 2, 3, 3};
  ASSERT_EQ(IMG_Page_ClipRegion(page, 1, 8, values), 0);
  EXPECT_EQ(fx.Lines("shape.Fill").size(), 2u);
  fx.Clear();
  // Seven floats hold one full rectangle, and the three left over are ignored. Rounding up would
  // read past the values.
  ASSERT_EQ(IMG_Page_ClipRegion(page, 1, 7, values), 0);
  EXPECT_EQ(fx.Lines("shape.Fill").size(), 1u);
  EXPECT_EQ(IMG_Page_ClipRegion(page, 1, 0, values), -1);
}

TEST_F(PageTest, PathIsPaintedOnceAndMissingPathIsReportedAsSuccess) {
  // A missing path is no error to the caller; the report line is the only sign of it. ClipPath
  // behaves the same way.
  EXPECT_EQ(IMG_Page_PaintPath(page), 0);
  EXPECT_EQ(Reports(), (Lines{"IMG_Page_PaintPath: No Current Path\n"}));
  EXPECT_EQ(IMG_Page_ClipPath(page, 1), 0);
  EXPECT_EQ(Reports().back(), "IMG_Page_ClipPath: No Current Path\n");
  EXPECT_EQ(IMG_Page_AddLines(page, nullptr, 0), -1);
  const IMG_Point start = P(1, 1), corner = P(4, 5);
  ASSERT_EQ(IMG_Page_MovePoint(page, &start), 0);
  // The corner is opposite the start point, so 1,1 and 4,5 become four points: along x first, then
  // down, then back.
  ASSERT_EQ(IMG_Page_AddRectangle(page, &corner), 0);
  EXPECT_EQ(fx.Lines("path.LineTo"), (Lines{"path.LineTo n=4 t=1 1,1 4,1 4,5 1,5"}));
  ASSERT_EQ(IMG_Page_PaintPath(page), 0);
  EXPECT_EQ(fx.Lines("path.Stroke").size(), 1u);
  // Painting uses the path up, so a second paint would again find no current path.
  EXPECT_EQ(page->currentPath, nullptr);
}

TEST_F(PageTest, ColourParameterIsTakenOnce) {
  int color = 0;
  EXPECT_EQ(IMG_Page_SetColorParameter(page, nullptr), -1);
  EXPECT_EQ(IMG_Page_SetColorParameter(page, &color), 0);
  // Refused although the pointer is the same one: what counts is that a parameter is already set.
  EXPECT_EQ(IMG_Page_SetColorParameter(page, &color), -1);
}

TEST_F(PageTest, SettersRefuseValuesOutOfRange) {
  EXPECT_EQ(IMG_Page_SetDrawMode(page, 3), -1);
  EXPECT_EQ(IMG_Page_SetLineCap(page, 3), -1);
  EXPECT_EQ(IMG_Page_SetFillRule(page, 2), -1);
  // The kinds used are 0 and 1, the same two flags that setPaintAttribute accepts.
  EXPECT_EQ(IMG_Page_SetRopMode(page, 2, 13), -1);
  EXPECT_EQ(IMG_Page_SetLineType(page, 3, 0, 0, nullptr), -1);
  // The refused calls must leave the old state in place: draw mode and line type still have the
  // values of a new page.
  EXPECT_EQ(page->graphicsContext.drawMode, 1);
  EXPECT_EQ(page->graphicsContext.lineType, 0);
}

}  // namespace
}  // namespace velgfx::testing
