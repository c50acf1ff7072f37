// The command checks, evaluated after each command appended to a watched
// sequence, against a reference sequence where they compare two steps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_check.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/reduction/rop_image.h"
#include "Imager/RopReduction/testing/rop_fixture.h"
#include "Imager/RopReduction/testing/sequence_probe.h"

namespace {

using velgfx::testing::RopHeap;

// Runs the command checks over sequences built from real recorded commands and compares verdict,
// blamed command and message. SetUp makes one drawing state and two sequences on a test heap; Step
// appends to the watched one and evaluates a check at once, while tests that want several unseen
// commands use Add and call Evaluate themselves. Checks given to Keep are released in TearDown
// before the sequences their iterators walk, and heap use must then be back at its starting value.
class CheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = IMG_DrawingAttribute_CreateDefault(heap.job());
    ASSERT_NE(start, nullptr);
    current = IMG_DrawingAttribute_Clone(start);
    reference = IMG_CommandSequence_Create(heap.job(), 1, 102, current);
    watched = IMG_CommandSequence_Create(heap.job(), 1, 136, current);
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(watched, nullptr);
  }
  void TearDown() override {
    for (IMG_CommandCheck* c : checks) EXPECT_EQ(IMG_RefObject_Release(c), 0);
    EXPECT_EQ(IMG_CommandSequence_Destroy(watched), 0);
    EXPECT_EQ(IMG_CommandSequence_Destroy(reference), 0);
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(current), 0);
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(start), 0);
    EXPECT_EQ(heap.InUse(), baseline);
  }
  // Only a non-null check is stored, so a failed create is reported here and TearDown releases
  // real objects only.
  IMG_CommandCheck* Keep(IMG_CommandCheck* c) {
    EXPECT_NE(c, nullptr);
    if (c) checks.push_back(c);
    return c;
  }
  // ASSERT_EQ returns from the function it stands in, so a failed append ends Add but not the
  // calling test.
  void Add(IMG_CommandSequence* s, IMG_Command* c) { ASSERT_EQ(IMG_CommandSequence_AddCommand(s, c, current), 0); }
  // Appends to the watched sequence and evaluates the check.
  IMG_CommandCheckResult Step(IMG_CommandCheck* check, IMG_Command* c, int32_t expect = 0) {
    Add(watched, c);
    // Verdict 9 is neither pass nor fail, so a call that leaves the result untouched cannot look
    // like a verdict.
    IMG_CommandCheckResult r{9, nullptr, nullptr};
    EXPECT_EQ(IMG_CommandCheck_Evaluate(check, &r), expect);
    return r;
  }
  // A passing result has no message, and a std::string must not be built from a null pointer.
  std::string Message(const IMG_CommandCheckResult& r) { return r.message ? r.message : ""; }
  IMG_Command* Solid(int32_t target, uint8_t v) {
    const uint8_t color[3] = {v, v, v};
    return IMG_Command_SetSolidColor_Create(heap.job(), target, 0, color);
  }
  // The offset x sets both corners, so equal x gives equal rectangles and different x gives
  // unequal ones: Rectangle(1) spans (1,1) to (6,6).
  IMG_Command* Rectangle(float x) {
    const IMG_Point a{x, x}, b{x + 5, x + 5};
    return IMG_Command_DrawRectangle_Create(heap.job(), &a, &b, 0);
  }
  // The caller must pass w * h bytes, as each pixel is one 8-bit component and rows have no
  // padding: Gray({0, 128}, 2, 1) is one row of two pixels.
  IMG_Command* Gray(std::vector<uint8_t> pixels, uint16_t w, uint16_t h) {
    IMG_ImageRecord block{};
    block.a = block.d = 1;
    block.width = w;
    block.rowSize = w;
    block.height = h;
    block.colorSpace = 1;
    block.order = 1;
    block.depth = 8;
    block.imageSize = int32_t(pixels.size());
    return IMG_Command_DrawImage_Create(heap.job(), &block, nullptr, nullptr, pixels.data(), 0);
  }
  RopHeap heap;
  // Members are initialised in declaration order, so this must stay below heap; it is read before
  // SetUp creates anything.
  int64_t baseline = heap.InUse();
  IMG_DrawingAttribute* start = nullptr;
  IMG_DrawingAttribute* current = nullptr;
  IMG_CommandSequence* reference = nullptr;
  IMG_CommandSequence* watched = nullptr;
  std::vector<IMG_CommandCheck*> checks;
};

TEST_F(CheckTest, ClipUsagePassesClipsThemselvesAndFailsDrawingUnderAClip) {
  IMG_CommandCheck* check = Keep(IMG_CommandCheckClipUsage_Create(heap.job(), watched));
  IMG_Command* init = IMG_Command_InitClip_Create(heap.job());
  EXPECT_EQ(Step(check, init).verdict, 1);
  IMG_CommandCheckResult r = Step(check, Rectangle(1));
  EXPECT_EQ(r.verdict, 1);
  const IMG_Point a{0, 0}, b{9, 9};
  for (int32_t mode : {1, 2}) {
    r = Step(check, IMG_Command_SetRectangleClip_Create(heap.job(), mode, &a, &b));
    EXPECT_EQ(r.verdict, 1);
    IMG_Command* rect = Rectangle(2);
    r = Step(check, rect);
    EXPECT_EQ(r.verdict, 0);
    // The verdict points at the drawing, not at the clip that caused the failure.
    EXPECT_EQ(r.command, rect);
    EXPECT_EQ(Message(r), "SetRectangleClip used");
  }
  const IMG_Point p{1, 1};
  Step(check, IMG_Command_MovePoint_Create(heap.job(), &p));
  Step(check, IMG_Command_ClipPath_Create(heap.job(), 1));
  // The rectangle clip from the loop was set earlier and never reset, yet the message names the
  // clip set last.
  EXPECT_EQ(Message(Step(check, Rectangle(3))), "ClipPath used");
}

TEST_F(CheckTest, EvaluatingAgainWithoutANewCommandReturnsTheCachedVerdict) {
  IMG_CommandCheck* check = Keep(IMG_CommandCheckImageColor_Create(heap.job(), watched, 0));
  // 128 is neither black nor white, which is enough to fail the whole image.
  IMG_CommandCheckResult first = Step(check, Gray({0, 128}, 2, 1));
  EXPECT_EQ(first.verdict, 0);
  EXPECT_EQ(Message(first), "Image Color Not BW");
  IMG_CommandListItem* at = check->iterator.current;
  IMG_CommandCheckResult again{};
  ASSERT_EQ(IMG_CommandCheck_Evaluate(check, &again), 0);
  EXPECT_EQ(again.command, first.command);
  // The iterator must not have moved: a repeated call answers from the cached result and does not
  // step past the newest command.
  EXPECT_EQ(check->iterator.current, at);
  // An earlier failure does not stick; the verdict is about the newest command alone.
  EXPECT_EQ(Step(check, Gray({0, 255}, 2, 1)).verdict, 1);
  // A vector drawing is no image: an error, not a verdict.
  std::vector<IMG_Point> line{{0, 0}, {1, 1}};
  Step(check, IMG_Command_DrawLine_Create(heap.job(), 2, heap.Copy(line)), -1);
}

TEST_F(CheckTest, GraphicsColorNeedsBlackOrABlackWhitePattern) {
  IMG_CommandCheck* black = Keep(IMG_CommandCheckGraphicsColor_Create(heap.job(), watched, 0));
  IMG_CommandCheck* pattern = Keep(IMG_CommandCheckGraphicsColor_Create(heap.job(), watched, 1));
  // Unknown modes are refused at creation: the graphics check takes 0 or 1, and the image check
  // here does not take 1.
  EXPECT_EQ(IMG_CommandCheckGraphicsColor_Create(heap.job(), watched, 2), nullptr);
  EXPECT_EQ(IMG_CommandCheckImageColor_Create(heap.job(), watched, 1), nullptr);
  // Checks of one kind over one unstarted sequence compare by their mode.
  IMG_CommandCheck* again = Keep(IMG_CommandCheckGraphicsColor_Create(heap.job(), watched, 0));
  uint8_t equal = 9;
  ASSERT_EQ(black->compare(black, pattern, &equal), 0);
  EXPECT_EQ(equal, 0);
  ASSERT_EQ(black->compare(black, again, &equal), 0);
  EXPECT_EQ(equal, 1);
  IMG_CommandCheck* clip = Keep(IMG_CommandCheckClipUsage_Create(heap.job(), watched));
  // Comparing checks of different kinds succeeds as a call and reports unequal, rather than
  // returning an error.
  ASSERT_EQ(black->compare(black, clip, &equal), 0);
  EXPECT_EQ(equal, 0);
  // Shared through Assign: one object, two holders.
  IMG_CommandCheck* holder = nullptr;
  // The empty holder takes a second reference; emptying it again leaves the one that TearDown
  // releases.
  ASSERT_EQ(IMG_CommandCheck_Assign(&holder, black), 0);
  EXPECT_EQ(black->referenceCount, 2);
  ASSERT_EQ(IMG_CommandCheck_Assign(&holder, nullptr), 0);
  EXPECT_EQ(black->referenceCount, 1);

  Add(watched, Solid(2, 0));
  IMG_Command* rect = Rectangle(1);
  Add(watched, rect);
  IMG_CommandCheckResult r{};
  ASSERT_EQ(IMG_CommandCheck_Evaluate(black, &r), 0);  // the colour
  ASSERT_EQ(IMG_CommandCheck_Evaluate(black, &r), 0);  // one command per call: now the rectangle
  EXPECT_EQ(r.verdict, 1);
  // Each check has its own iterator, so this one still starts at the colour although the other has
  // reached the rectangle.
  ASSERT_EQ(IMG_CommandCheck_Evaluate(pattern, &r), 0);
  EXPECT_EQ(IMG_CommandCheck_Evaluate(pattern, &r), 0);
  EXPECT_EQ(IMG_CommandCheck_Evaluate(black, &r), 0);
  // A grey colour alone passes because nothing is drawn with it yet; the rectangle that follows is
  // what fails.
  EXPECT_EQ(Step(black, Solid(1, 9)).verdict, 1);
  IMG_CommandCheckResult grey = Step(black, Rectangle(2));
  EXPECT_EQ(grey.verdict, 0);
  EXPECT_EQ(Message(grey), "Graphics Color Not Black");
}

TEST_F(CheckTest, EqualitySharesEqualCommandsAndComparesDrawings) {
  IMG_Command* refColor = Solid(2, 0);
  Add(reference, refColor);
  Add(reference, Rectangle(1));
  Add(reference, Rectangle(2));
  IMG_CommandCheck* check = Keep(IMG_CommandCheckEquality_Create(heap.job(), watched, reference));
  IMG_CommandCheckResult r = Step(check, Solid(2, 0));
  EXPECT_EQ(r.verdict, 1);
  EXPECT_EQ(r.command, refColor);  // the reference's object took its place
  IMG_Command* newest = nullptr;
  IMG_CommandIterator_GetListCurrent(&check->iterator, &newest);
  EXPECT_EQ(newest, refColor);
  EXPECT_EQ(velgfx::testing::SequenceAddedBytes(watched), 64);
  EXPECT_EQ(Step(check, Rectangle(1)).verdict, 1);
  // This is the third command, so it meets the reference's Rectangle(2) and differs from it.
  IMG_CommandCheckResult other = Step(check, Rectangle(7));
  EXPECT_EQ(other.verdict, 0);
  EXPECT_EQ(Message(other), "Command Not Equal");
  // A drawing beyond the reference's compares with its last drawing state.
  EXPECT_EQ(Step(check, Rectangle(2)).verdict, 1);
}

TEST_F(CheckTest, ShapeEqualityFollowsTheReferenceDrawingByDrawing) {
  Add(reference, Rectangle(1));
  IMG_CommandCheck* check = Keep(IMG_CommandCheckGraphicsShapeEquality_Create(heap.job(), watched, reference));
  EXPECT_EQ(Step(check, Solid(0, 3)).verdict, 1);  // no drawing: passes without the reference
  // The colour before it used up no reference drawing, so this rectangle still meets the only one
  // there.
  EXPECT_EQ(Step(check, Rectangle(1)).verdict, 1);
  Step(check, Rectangle(1), -1);  // no reference drawing left: an error
}

TEST_F(CheckTest, ImageShapeEqualityRelatesPixelsByTheRule) {
  Add(reference, Gray({255, 255, 0, 0}, 4, 1));
  Add(reference, Gray({255, 0}, 2, 1));
  // The check keeps just the pointer, so the masks must live as long as the check does.
  static const uint32_t rule[2] = {IMG_PIXEL_BLACK | IMG_PIXEL_OTHER, IMG_PIXEL_OTHER};
  IMG_CommandCheck* check =
      Keep(IMG_CommandCheckImageShapeEquality_Create(heap.job(), watched, reference, rule));
  // White under the mask's white, black or white under its black: passes.
  EXPECT_EQ(Step(check, Gray({255, 0, 0, 0}, 4, 1)).verdict, 1);
  // The reference's second image is 2 by 1, so a 3 by 1 image fails on size before pixels matter.
  IMG_CommandCheckResult size = Step(check, Gray({255, 0, 0}, 3, 1));
  EXPECT_EQ(Message(size), "Image Shape Size Not Equal");
  // Both reference images are used up by now. Unlike the graphics shape check, this gives a
  // failing verdict and not an error.
  IMG_CommandCheckResult extra = Step(check, Gray({255, 0}, 2, 1));
  EXPECT_EQ(Message(extra), "Image Shape Command Size Not Equal");
  // Black where the mask is white breaks the rule.
  IMG_CommandSequence* second = IMG_CommandSequence_Create(heap.job(), 1, 102, current);
  IMG_CommandCheck* other = Keep(IMG_CommandCheckImageShapeEquality_Create(heap.job(), second, reference, rule));
  Add(second, Gray({0, 0, 255, 0}, 4, 1));
  IMG_CommandCheckResult r{};
  ASSERT_EQ(IMG_CommandCheck_Evaluate(other, &r), 0);
  EXPECT_EQ(r.verdict, 0);
  EXPECT_EQ(Message(r), "Image Shape Pixel Map Not Equal");
  // Released by hand because its sequence is destroyed in this test, before TearDown runs. The pop
  // works because this check was the last one kept.
  EXPECT_EQ(IMG_RefObject_Release(other), 0);
  checks.pop_back();
  EXPECT_EQ(IMG_CommandSequence_Destroy(second), 0);
}

TEST_F(CheckTest, RefusedArgumentsAndReleasedChecks) {
  EXPECT_EQ(IMG_CommandCheckClipUsage_Create(nullptr, watched), nullptr);
  EXPECT_EQ(IMG_CommandCheckEquality_Create(heap.job(), watched, nullptr), nullptr);
  EXPECT_EQ(IMG_CommandCheckImageShapeEquality_Create(heap.job(), watched, reference, nullptr), nullptr);
  // Not handed to Keep, as TearDown would then release it a second time.
  IMG_CommandCheck* c = IMG_CommandCheckClipUsage_Create(heap.job(), watched);
  ASSERT_EQ(IMG_RefObject_Release(c), 0);
  IMG_CommandCheckResult r{};
  EXPECT_EQ(IMG_CommandCheck_Evaluate(nullptr, &r), -1);
}

}  // namespace
