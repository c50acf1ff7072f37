// The page interface and the tag filter over a recording page manager.
#include <gtest/gtest.h>

#include "Imager/testing/img_doubles.h"

namespace velgfx::testing {
namespace {

using Lines = std::vector<std::string>;

// Starts a page of 100 by 80 before each test and then clears the record, so a test sees only the
// calls it makes itself. The h=80 in the expected lines is this page's height.
class PageInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fx.job(), nullptr);
    pi = fx.pageInterface();
    static const int32_t kPm[4] = {3, 4, 2, 1};
    ASSERT_EQ(pi->startPage(pi, 100, 80, 0, kPm, 5), 0);
    fx.Clear();
  }
  JobFixture fx;
  IMG_PageInterface* pi = nullptr;
};

TEST_F(PageInterfaceTest, StartPageChecksAndResets) {
  static const int32_t kPm[4] = {3, 4, 2, 1};
  EXPECT_EQ(pi->startPage(pi, 0, 80, 0, kPm, 5), -1);
  EXPECT_EQ(pi->startPage(pi, 100, 80, 2, kPm, 5), -1);
  // Offset and attribute are moved off their starting values first, so that the checks below show
  // a real reset.
  pi->setOffset(pi, 3, 4);
  pi->setPaintAttribute(pi, 1, 7);
  ASSERT_EQ(pi->startPage(pi, 120, 90, 1, kPm, 9), 0);
  EXPECT_EQ(pi->xOffset, 0);
  EXPECT_EQ(pi->paintAttribute, 12);
  EXPECT_EQ(pi->pageValue, 9);
  // A single line: the two refused calls stopped before the page manager was reached.
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.StartPage 120x90 mono=1 pm=3,4,2,1"}));
  // The stand-in font manager has no text operations: those slots fail.
  EXPECT_EQ(pi->setGlyphPaint(pi, 1), -1);
}

TEST_F(PageInterfaceTest, PagesFailWithoutAFontManager) {
  static const int32_t kPm[4] = {3, 4, 2, 1};
  void* const fontManager = pi->context->fontManager;
  // Without a font manager startPage gets past the page manager and fails at its second step,
  // while endPage fails at its first. With the pointer put back, the same two calls succeed.
  pi->context->fontManager = nullptr;
  EXPECT_EQ(pi->startPage(pi, 120, 90, 0, kPm, 9), -1);
  EXPECT_EQ(pi->endPage(pi), -1);
  pi->context->fontManager = fontManager;
  EXPECT_EQ(pi->startPage(pi, 120, 90, 0, kPm, 9), 0);
  EXPECT_EQ(pi->endPage(pi), 0);
}

TEST_F(PageInterfaceTest, SpansBoxesAndTrapezoidsAreOffsetClippedOrDropped) {
  pi->setOffset(pi, 1, 1);
  // The offset takes row 80 to 81, past the page height of 80, so no line is recorded for this
  // span.
  IMG_Span beyond{80, 0, 5};
  EXPECT_EQ(pi->span(pi, &beyond), 0);  // dropped, offsets applied in place
  EXPECT_EQ(beyond.y, 81);
  EXPECT_EQ(beyond.x1, 6);
  IMG_Span inside{10, 2.5f, 4};
  EXPECT_EQ(pi->span(pi, &inside), 0);
  // Only y gets the offset, as the flags 0 and 1 ask: x stays 1 to 2, and rows -4 to 201 are
  // trimmed to 0 to 80 on the way out.
  IMG_Box box{-5, 200, 1, 2};
  EXPECT_EQ(pi->box(pi, &box, 0, 1), 0);
  EXPECT_EQ(box.y0, -4);  // the caller's record keeps the offset value
  IMG_Trapezoid t{-10, 20, 10, 20, 0.5f, -1};
  EXPECT_EQ(pi->trapezoid(pi, &t), 0);
  // The offset of 1 is still set, yet x goes out as 4, because column spans take no offset.
  IMG_ColumnSpan column{4, -3, 500};
  EXPECT_EQ(pi->columnSpan(pi, &column), 0);
  IMG_ColumnSpan outside{101, 0, 5};
  EXPECT_EQ(pi->columnSpan(pi, &outside), 0);
  // The corners come with the larger y first, so they are swapped before the half is added.
  const IMG_Rectangle r{1, 9, 3, 2};
  EXPECT_EQ(pi->rectangle(pi, &r), 0);
  EXPECT_EQ(fx.Lines("pm."), (Lines{
                                 "pm.PaintSpan 11 3.5 5 h=80",
                                 "pm.PaintBox 0 80 1 2 h=80",
                                 // Row -9 becomes 0 with each edge moved nine rows along its slope.
                                 "pm.PaintTrapezoid 0 21 15.5 12 0.5 -1 h=80",
                                 "pm.PaintColumnSpan 4 0 80 h=80",
                                 "pm.DrawRectangle 3.5 2.5 1.5 9.5",
                             }));
}

TEST_F(PageInterfaceTest, ClipFiguresTakeThePrimitivesWhileOpen) {
  // Mode 0 is refused before the figure is marked open, which is why the next start can succeed.
  EXPECT_EQ(pi->startClip(pi, 0, 1), -1);
  EXPECT_EQ(pi->startClip(pi, 3, 1), 0);
  EXPECT_EQ(pi->startClip(pi, 1, 1), -1);  // one figure at a time
  IMG_Span span{1, 0, 5};
  IMG_Trapezoid t{0, 3, 0, 4, 0, 0};
  pi->span(pi, &span);
  pi->trapezoid(pi, &t);
  EXPECT_EQ(pi->endClip(pi), 0);
  // The same record goes out as DrawSpan inside the figure and as PaintSpan after it. With offsets
  // of 0 it can be used again unchanged.
  pi->span(pi, &span);
  // Together with mode 3 above, these cover the whole mode table, including mode 4 going out as 2.
  for (int mode : {1, 2, 4, 5}) {
    pi->startClip(pi, mode, 1);
    pi->endClip(pi);
  }
  // Expected as 2 and -1: both values are cut toward zero, not rounded down.
  pi->moveClip(pi, 2.9f, -1.5f);
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.StartClip 3", "pm.DrawSpan 1 0 5", "pm.ClipTrapezoid 0 3 0 4 0 0 h=80",
                                    "pm.EndClip", "pm.PaintSpan 1 0 5 h=80", "pm.StartClip 0", "pm.EndClip",
                                    "pm.StartClip 1", "pm.EndClip", "pm.StartClip 2", "pm.EndClip", "pm.StartClip 4",
                                    "pm.EndClip", "pm.OffsetClip 2 -1"}));
}

TEST_F(PageInterfaceTest, PaintCarriesColourOrPatternAndAttribute) {
  EXPECT_EQ(pi->setPaint(pi, 0), -1);
  EXPECT_EQ(pi->setPaint(pi, 4), -1);
  EXPECT_EQ(pi->setPaintAttribute(pi, 2, 1), -1);
  pi->setSolidColor(pi, 0x12, 0x34, 0x56);
  // Flag 0 stores the value less one, so 13 is recorded as mode=c. Further down, flag 1 keeps 204
  // as it is, which gives 100cc.
  pi->setPaintAttribute(pi, 0, 13);
  EXPECT_EQ(pi->setPaint(pi, 1), 0);
  IMG_PatternDescriptor d{};
  d.width = 8;
  d.height = 8;
  d.identifier = 4;
  d.transparent = 1;
  d.foreground[0] = 0xff;
  EXPECT_EQ(pi->setPattern(pi, &d), 0);
  IMG_PatternDescriptor other = d;
  other.width = 16;
  EXPECT_EQ(pi->setPattern(pi, &other), 0);  // same identifier: not copied again
  EXPECT_EQ(pi->pattern->width, 8);
  EXPECT_EQ(pi->pattern->mode, 1);
  EXPECT_EQ(pi->pattern->foreground, 0xff000000u);
  pi->setPaintAttribute(pi, 1, 204);
  // Kind 3 goes out as 2, and with the pattern instead of the colour, because setPattern cleared
  // the solid flag.
  EXPECT_EQ(pi->setPaint(pi, 3), 0);
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.SetPaint 0 color=12345600 mode=c", "pm.SetPaint 2 pattern=4 mode=100cc"}));
}

TEST_F(PageInterfaceTest, ImagesAnswerThroughTheDescriptorAndRenderUsesTheDisplayList) {
  pi->setOffset(pi, 1, 1);
  IMG_ImageDescriptor image{};
  image.x = 5;
  image.y = 6;
  // The flags 1 and 0 move x only: 5 becomes 6, while y stays 6.
  ASSERT_EQ(pi->startImage(pi, &image, 1, 0), 0);
  EXPECT_EQ(image.x, 6);
  EXPECT_EQ(image.y, 6);
  EXPECT_EQ(image.done, 0);  // the page manager's 1, inverted
  EXPECT_EQ(image.position, 7);
  IMG_ImageDescriptor mask{};
  ASSERT_EQ(pi->startImageMask(pi, &mask, 0, 0), 0);
  // For a mask the flag is 1 because the call succeeded, whatever the page manager wrote to its
  // copy.
  EXPECT_EQ(mask.done, 1);
  IMG_BitmapRecord bitmap{};
  // The record is all zero, so the 1 1 expected below is the offset alone.
  pi->bitmap(pi, &bitmap, 1, 1);
  SIF_Location location{1, 42};
  const int32_t rnd[9] = {2};
  // The page value is the 5 that SetUp gave to startPage, and the 42 comes from the location.
  EXPECT_EQ(pi->render(pi, rnd, pi->pageValue, &location), 0);
  EXPECT_EQ(fx.Lines("pm.PutBitmap"), (Lines{"pm.PutBitmap 1 1 flag=1"}));
  EXPECT_EQ(fx.Lines("rnd."), (Lines{"rnd.Render list=1 p0=2 value=5 second=42"}));
}

// The tag filter brackets one drawing operation into one object.
TEST_F(PageInterfaceTest, TagFilterBracketsNestAndFailOutOfOrder) {
  IMG_TagFilter* tf = IMG_TagFilter2Bit_Create(fx.context(), pi);
  ASSERT_NE(tf, nullptr);
  const IMG_ObjectDescriptor bitmap{IMG_OBJECT_BITMAP, 0, nullptr, nullptr, nullptr};
  // A new filter is disabled: nothing reaches the page manager.
  EXPECT_EQ(IMG_TagFilter_Begin(tf, pi, &bitmap), 0);
  EXPECT_EQ(IMG_TagFilter_End(tf, pi), 0);
  EXPECT_TRUE(fx.Lines("pm.").empty());

  IMG_TagFilter_Enable(tf);
  // Two begins and two ends give one SetPaint and one EndObject: only the outer pair reaches the
  // page manager. Kind 1 in that line is what setPaint sends for its argument 2.
  EXPECT_EQ(IMG_TagFilter_Begin(tf, pi, &bitmap), 0);
  EXPECT_EQ(IMG_TagFilter_Begin(tf, pi, &bitmap), 0);
  EXPECT_EQ(IMG_TagFilter_End(tf, pi), 0);
  EXPECT_EQ(IMG_TagFilter_End(tf, pi), 0);
  EXPECT_EQ(fx.Lines("pm."), (Lines{"pm.SetPaint 1 color=00000000 mode=c", "pm.EndObject"}));

  // More ends than begins: both bracket operations fail from then on.
  EXPECT_EQ(IMG_TagFilter_End(tf, pi), 0);
  EXPECT_EQ(IMG_TagFilter_Begin(tf, pi, &bitmap), -1);
  EXPECT_EQ(IMG_TagFilter_End(tf, pi), -1);

  // A rectangle set's kind is no paint tag.
  IMG_TagFilter_Enable(tf);
  const IMG_ObjectDescriptor set{IMG_OBJECT_RECTANGLE_SET, 0, nullptr, nullptr, nullptr};
  EXPECT_EQ(IMG_TagFilter_Begin(tf, pi, &set), -1);
  // The test made this filter itself, so it also has to destroy it.
  EXPECT_EQ(tf->destroy(tf), 0);
}

}  // namespace
}  // namespace velgfx::testing
