// The clip of drawing calls as library clip records: what is sent for each
// sequence of clips, what is not sent again, and the path copies that keep
// a complex clip.
#include "module/graphics/paths/clip_conversion.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ddi/regions/clipobj.h"
#include "ddi/regions/pathobj.h"
#include "module/testing/drawing_fixture.h"

namespace clip_conversion_test {
namespace {

using velwin::ddi::ClipObject;
using velwin::ddi::Region;
using Lines = std::vector<std::string>;

class ClipConversionTest : public drawing_testing::DrawingFixture {};

std::unique_ptr<ClipObject> RectClip(LONG l, LONG t, LONG r, LONG b) {
  return std::make_unique<ClipObject>(Region(RECTL{l, t, r, b}));
}

// Two rectangles side by side: a clip no single rectangle describes.
std::unique_ptr<ClipObject> ComplexClip(LONG shift = 0) {
  const RECTL rects[2] = {{0 + shift, 0, 10 + shift, 10}, {20 + shift, 5, 30 + shift, 15}};
  return std::make_unique<ClipObject>(Region::FromRects(rects, 2));
}

struct RectStep {
  RECTL clip;
  const RECTL* bounds;
  Lines records;
};

TEST_F(ClipConversionTest, RectangleClipsAreSentOnlyWhenTheyChangeWhatTheLibraryHolds) {
  static const RECTL kInside{30, 30, 40, 40};
  const RectStep steps[] = {
      // The page starts with its clip unknown: removed before the first.
      {{10, 10, 100, 100}, nullptr, {"AR", "AB 10 10 100 100"}},
      {{10, 10, 100, 100}, nullptr, {}},
      // Inside the one set: narrowed without removing it.
      {{20, 20, 50, 50}, nullptr, {"AB 20 20 50 50"}},
      // Reaching outside it: removed first.
      {{0, 0, 50, 50}, nullptr, {"AR", "AB 0 0 50 50"}},
      // The object lies inside the clip: no clip is needed at all.
      {{0, 0, 50, 50}, &kInside, {"AR"}},
      {{0, 0, 50, 50}, &kInside, {}},
      {{0, 0, 40000, 50}, nullptr, {"Ab 0 0 40000 50"}},
  };
  for (const RectStep& step : steps) {
    auto clip = RectClip(step.clip.left, step.clip.top, step.clip.right, step.clip.bottom);
    ASSERT_EQ(clip->obj.iDComplexity, DC_RECT);
    ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, step.bounds, nullptr));
    EXPECT_EQ(Records(), step.records) << step.clip.left << "," << step.clip.top << "," << step.clip.right;
  }
  EXPECT_EQ(devdata()->clip.kind, kClipRectangle);
  EXPECT_EQ(devdata()->clip.rectangle.right, 40000);
}

TEST_F(ClipConversionTest, NoClipAndTrivialClipsRemoveAClipThatIsSet) {
  auto rect = RectClip(0, 0, 10, 10);
  auto trivial = ClipObject::Trivial(RECTL{0, 0, 100, 100});
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &rect->obj, nullptr, nullptr));
  Records();
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &trivial->obj, nullptr, nullptr));
  EXPECT_EQ(Records(), Lines{"AR"});
  ASSERT_TRUE(SetClipFromClipObject(devdata(), nullptr, nullptr, nullptr));
  EXPECT_EQ(Records(), Lines{});
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &rect->obj, nullptr, nullptr));
  ASSERT_TRUE(SetClipFromClipObject(devdata(), nullptr, nullptr, nullptr));
  EXPECT_EQ(Records(), (Lines{"AB 0 0 10 10", "AR"}));
}

TEST_F(ClipConversionTest, AComplexClipIsSentAsAPathOnceWhileItStaysTheSame) {
  auto clip = ComplexClip();
  ASSERT_EQ(clip->obj.iDComplexity, DC_COMPLEX);
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, nullptr));
  const Lines first = Records();
  ASSERT_GE(first.size(), 6u);
  EXPECT_EQ(first[0], "AR");
  EXPECT_EQ(first[1], "BA");
  EXPECT_EQ(first[first.size() - 2], "AK 2");
  EXPECT_EQ(first.back(), "AC");
  // Both rectangles are figures of the outline, each closed.
  int moves = 0, closes = 0;
  for (const std::string& line : first) {
    moves += line.rfind("BB", 0) == 0;
    closes += line == "BC";
  }
  EXPECT_EQ(moves, 2);
  EXPECT_EQ(closes, 2);

  auto same = ComplexClip();
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &same->obj, nullptr, nullptr));
  EXPECT_EQ(Records(), Lines{});

  // Another outline of the same size: sent again, the old clip removed.
  auto moved = ComplexClip(1);
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &moved->obj, nullptr, nullptr));
  const Lines third = Records();
  ASSERT_FALSE(third.empty());
  EXPECT_EQ(third[0], "AR");
  EXPECT_EQ(third.back(), "AC");

  // A rectangle after a path clip removes the path first.
  auto rect = RectClip(0, 0, 5, 5);
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &rect->obj, nullptr, nullptr));
  EXPECT_EQ(Records(), (Lines{"AR", "AB 0 0 5 5"}));
}

TEST_F(ClipConversionTest, AQueuedImageKeepsItsClipAsACopyThatComparesWithTheCache) {
  auto clip = ComplexClip();
  PATHOBJ* outline = CLIPOBJ_ppoGetPath(&clip->obj);
  ASSERT_NE(outline, nullptr);
  PathCopy queued;
  ASSERT_TRUE(DuplicatePathObject(devdata(), outline, &queued));
  EngDeletePath(outline);
  EXPECT_EQ(queued.count, 2u);
  EXPECT_EQ(queued.size, (queued.count * 2 + queued.records[0].count + queued.records[1].count) * 8);

  // The queued copy as the clip, then the live clip with the same outline.
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, &queued));
  EXPECT_EQ(Records().back(), "AC");
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, nullptr));
  EXPECT_EQ(Records(), Lines{});
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, &queued));
  EXPECT_EQ(Records(), Lines{});

  // The cache holds its own copy: the queued one may go.
  EXPECT_NE(devdata()->clip.cached.records, queued.records);
  EXPECT_TRUE(ComparePathCopies(devdata()->clip.cached, queued));
  FreePathCopy(devdata(), &queued);
  EXPECT_EQ(queued.records, nullptr);

  // A copy without records cannot clip.
  PathCopy empty;
  EXPECT_FALSE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, &empty));
}

TEST_F(ClipConversionTest, APageStartForgetsTheClipAndItsPath) {
  auto clip = ComplexClip();
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, nullptr));
  Records();
  ResetClipState(devdata());
  EXPECT_EQ(devdata()->clip.kind, kClipResetPending);
  EXPECT_EQ(devdata()->clip.cached.records, nullptr);
  ASSERT_TRUE(SetClipFromClipObject(devdata(), &clip->obj, nullptr, nullptr));
  const Lines again = Records();
  ASSERT_FALSE(again.empty());
  EXPECT_EQ(again.front(), "AR");
  EXPECT_EQ(again.back(), "AC");
}

TEST_F(ClipConversionTest, RectangleClipsCutObjectsDirectlyOnlyWhenTheyCutThem) {
  velwin::ddi::PathObject rectangle, triangle;
  ASSERT_TRUE(rectangle.MoveTo({0, 0}));
  const POINTFIX sides[3] = {{160, 0}, {160, 160}, {0, 160}};
  ASSERT_TRUE(rectangle.LineTo(sides, 3));
  ASSERT_TRUE(rectangle.CloseFigure());
  ASSERT_TRUE(triangle.MoveTo({0, 0}));
  ASSERT_TRUE(triangle.LineTo(sides, 2));
  ASSERT_TRUE(triangle.CloseFigure());
  auto cutting = RectClip(5, 5, 20, 20);
  auto wide = RectClip(0, 0, 100, 100);
  auto complex = ComplexClip();
  const RECTL bounds{0, 0, 11, 11};
  struct Case {
    const char* name;
    PATHOBJ* path;
    CLIPOBJ* clip;
    const RECTL* bounds;
    bool direct;
  } cases[] = {
      {"rectangle cut by the clip", &rectangle.obj, &cutting->obj, &bounds, true},
      {"no path, cut by the clip", nullptr, &cutting->obj, &bounds, true},
      {"rectangle inside the clip", &rectangle.obj, &wide->obj, &bounds, false},
      {"not a rectangle", &triangle.obj, &cutting->obj, &bounds, false},
      {"complex clip", &rectangle.obj, &complex->obj, &bounds, false},
      {"no bounds", &rectangle.obj, &cutting->obj, nullptr, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanClipRectangleDirectly(c.path, c.clip, c.bounds), c.direct) << c.name;
}

}  // namespace
}  // namespace clip_conversion_test
