// The path layer's clip: what each sequence of clips sends, what it does
// not send again, and that the page drawn keeps only what the clip lets
// through.
#include "pclxl/drawing/paths/xl_clip.h"

#include <gtest/gtest.h>

#include <memory>

#include "ddi/regions/clipobj.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/geometry/path_operators.h"

namespace xl_clip_test {
namespace {

using velwin::ddi::ClipObject;
using velwin::ddi::Region;
using xl_drawing_testing::Names;

class XlClipTest : public xl_drawing_testing::XlDrawingFixture {};

std::unique_ptr<ClipObject> RectClip(LONG l, LONG t, LONG r, LONG b) {
  return std::make_unique<ClipObject>(Region(RECTL{l, t, r, b}));
}

// Two rectangles apart: a clip no single rectangle describes.
std::unique_ptr<ClipObject> ComplexClip(LONG shift = 0) {
  const RECTL rects[2] = {{0 + shift, 0, 100 + shift, 100}, {200 + shift, 50, 300 + shift, 150}};
  return std::make_unique<ClipObject>(Region::FromRects(rects, 2));
}

TEST_F(XlClipTest, RectangleClipsAreSentOnlyWhenTheStreamNeedsThem) {
  static const RECTL kInside{30, 30, 40, 40};
  struct Step {
    RECTL clip;
    const RECTL* bounds;
  };
  const Step steps[] = {
      {{10, 10, 400, 400}, nullptr},  // the page starts unknown: page, then the rectangle
      {{10, 10, 400, 400}, nullptr},  // the same: nothing
      {{20, 20, 200, 200}, nullptr},  // inside the one set: narrowed in place
      {{0, 0, 300, 300}, nullptr},    // reaching outside it: page first
      {{0, 0, 300, 300}, &kInside},   // the object lies inside: no clip needed
      {{0, 0, 300, 300}, &kInside},   // and nothing more
  };
  for (const Step& s : steps) {
    auto clip = RectClip(s.clip.left, s.clip.top, s.clip.right, s.clip.bottom);
    ASSERT_EQ(ApplyClip(dev(), &clip->obj, s.bounds, nullptr), 1);
  }
  EXPECT_EQ(DrawingOperators(), (Names{"SetClipToPage", "SetClipRectangle", "SetClipRectangle", "SetClipToPage",
                                       "SetClipRectangle", "SetClipToPage"}));
}

TEST_F(XlClipTest, TrivialClipsAndComplexClipsFollowWhatWasSet) {
  auto rect = RectClip(10, 10, 100, 100);
  auto trivial = ClipObject::Trivial(RECTL{0, 0, 590, 590});
  auto complex = ComplexClip();
  auto other = ComplexClip(5);
  ASSERT_EQ(ApplyClip(dev(), &rect->obj, nullptr, nullptr), 1);
  ASSERT_EQ(ApplyClip(dev(), &trivial->obj, nullptr, nullptr), 1);  // one SetClipToPage
  ASSERT_EQ(ApplyClip(dev(), &trivial->obj, nullptr, nullptr), 1);  // none
  ASSERT_EQ(ApplyClip(dev(), &complex->obj, nullptr, nullptr), 1);
  ASSERT_EQ(ApplyClip(dev(), &complex->obj, nullptr, nullptr), 1);  // the same path: nothing
  ASSERT_EQ(ApplyClip(dev(), &other->obj, nullptr, nullptr), 1);    // another path: page, then it
  const Names ops = DrawingOperators();
  const Names head(ops.begin(), ops.begin() + 4);
  EXPECT_EQ(head, (Names{"SetClipToPage", "SetClipRectangle", "SetClipToPage", "NewPath"}));
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetClipReplace"), 2);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetClipToPage"), 3);
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetClipMode"), 1);
}

TEST_F(XlClipTest, AClipChangedBehindThePathLayerIsSetAgain) {
  auto rect = RectClip(10, 10, 100, 100);
  ASSERT_EQ(ApplyClip(dev(), &rect->obj, nullptr, nullptr), 1);
  // The stamp escape writes its own clip through the emitter.
  ASSERT_EQ(XlSetClipRectangle(dev(), POINTL{0, 0}, POINTL{5, 5}), 0);
  MarkPathClipUnknown(dev());
  ASSERT_EQ(ApplyClip(dev(), &rect->obj, nullptr, nullptr), 1);
  EXPECT_EQ(DrawingOperators(), (Names{"SetClipToPage", "SetClipRectangle", "SetClipRectangle", "SetClipToPage",
                                       "SetClipRectangle"}));
}

TEST_F(XlClipTest, AComplexClipLetsThroughOnlyItsRegion) {
  auto complex = ComplexClip();
  ASSERT_EQ(ApplyClip(dev(), &complex->obj, nullptr, nullptr), 1);
  ASSERT_EQ(XlSetColorSpace(dev(), 1), 0);
  ASSERT_EQ(XlSetBrushGray(dev(), 0), 0);
  ASSERT_EQ(XlSetPenNull(dev()), 0);
  ASSERT_EQ(XlDrawRectangle(dev(), POINTL{0, 0}, POINTL{400, 400}), 0);
  Read();
  struct Probe {
    int x, y;
    uint32_t colour;
  } probes[] = {{50, 50, 0x000000}, {250, 100, 0x000000}, {150, 50, 0xFFFFFF}, {250, 20, 0xFFFFFF},
                {350, 350, 0xFFFFFF}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(XlClipTest, AFailedClipLeavesTheStateUnknown) {
  auto rect = RectClip(10, 10, 100, 100);
  CLIPOBJ odd = rect->obj;
  odd.iDComplexity = 7;
  EXPECT_EQ(ApplyClip(dev(), &odd, nullptr, nullptr), 0);
  EXPECT_EQ(dev()->clip.kind, kClipResetPending);
  ASSERT_EQ(ApplyClip(dev(), &rect->obj, nullptr, nullptr), 1);
  EXPECT_EQ(DrawingOperators(), (Names{"SetClipToPage", "SetClipRectangle"}));
}

}  // namespace
}  // namespace xl_clip_test
