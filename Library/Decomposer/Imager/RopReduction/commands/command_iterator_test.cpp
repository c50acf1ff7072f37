// The command iterator over a sequence: advances, the state it keeps, the
// look-ahead and sharing of equal commands.
#include <gtest/gtest.h>

#include <vector>

#include "command_iterator.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"
#include "Imager/RopReduction/testing/sequence_probe.h"

namespace {

using velgfx::testing::RopHeap;

// Runs the iterator over one small sequence per test, on a heap whose use is measured before and
// after. SetUp builds a default state, a working clone of it, an empty sequence and an iterator
// that has not started. Tests append commands with Add, move the iterator and look at its position
// and state. TearDown releases the iterator, the sequence and both states, so a reference lost on
// the way shows up as a heap difference.
class IteratorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    start = IMG_DrawingAttribute_CreateDefault(heap.job());
    ASSERT_NE(start, nullptr);
    // A separate clone, so that start stays unchanged as the reference the empty-sequence test
    // compares with.
    current = IMG_DrawingAttribute_Clone(start);
    sequence = IMG_CommandSequence_Create(heap.job(), 1, 102, current);
    ASSERT_NE(sequence, nullptr);
    // Initialised while the sequence is still empty; commands appended later are found because the
    // walk begins with the first Next.
    ASSERT_EQ(IMG_CommandIterator_Init(sequence, &it), 0);
  }
  void TearDown() override {
    EXPECT_EQ(IMG_CommandIterator_Term(&it), 0);
    EXPECT_EQ(IMG_CommandSequence_Destroy(sequence), 0);
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(current), 0);
    EXPECT_EQ(IMG_DrawingAttribute_Destroy(start), 0);
    // Must come last: the count can match only when everything above has been released.
    EXPECT_EQ(heap.InUse(), baseline);
  }
  IMG_Command* Add(IMG_Command* c) {
    // The creator's reference passes to the sequence, so tests do not release what they add;
    // probes that are never added are released by hand.
    EXPECT_EQ(IMG_CommandSequence_AddCommand(sequence, c, current), 0);
    return c;
  }
  IMG_Command* Solid(int32_t target, uint8_t v) {
    const uint8_t color[3] = {v, v, v};
    return IMG_Command_SetSolidColor_Create(heap.job(), target, 0, color);
  }
  IMG_Command* Rectangle(float x) {
    // The same x gives equal rectangles in separate objects, another x an unequal one.
    const IMG_Point a{x, x}, b{x + 5, x + 5};
    return IMG_Command_DrawRectangle_Create(heap.job(), &a, &b, 0);
  }
  IMG_Command* At() {
    IMG_Command* c = nullptr;
    EXPECT_EQ(IMG_CommandIterator_Get(&it, &c), 0);
    return c;
  }
  RopHeap heap;
  // Depends on the declaration order: heap is constructed first, and SetUp has not allocated
  // anything yet.
  int64_t baseline = heap.InUse();
  IMG_DrawingAttribute* start = nullptr;
  IMG_DrawingAttribute* current = nullptr;
  IMG_CommandSequence* sequence = nullptr;
  IMG_CommandIterator it{};
};

TEST_F(IteratorTest, EmptySequenceEndsAtOnceWithTheStartState) {
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 255), 0);
  EXPECT_EQ(it.started, 1);
  EXPECT_EQ(At(), nullptr);
  uint8_t equal = 0;
  // Compares command pointers, so 1 means the iterator shares the very objects of start, two
  // clones further on.
  ASSERT_EQ(IMG_DrawingAttribute_EqualAttributes(&it.state, start, &equal), 0);
  EXPECT_EQ(equal, 1);
  // Preset to a real command, so the null below proves that the call wrote its result.
  IMG_Command* newest = start->fillRule;
  ASSERT_EQ(IMG_CommandIterator_GetListCurrent(&it, &newest), 0);
  EXPECT_EQ(newest, nullptr);
}

TEST_F(IteratorTest, AdvancesApplyEveryCommandPassed) {
  // Mode 0 makes IsBlack test slot 0. Under the default mode 1 it would test the black slot 1 and
  // report 1 even while grey is in force.
  Add(IMG_Command_SetDrawMode_Create(heap.job(), 0));
  IMG_Command* grey = Add(Solid(0, 128));
  IMG_Command* rect = Add(Rectangle(1));
  IMG_Command* black = Add(Solid(0, 0));
  IMG_Command* rect2 = Add(Rectangle(2));
  // Mask 48 stops at drawings; the colour passed is already in force.
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 48), 0);
  EXPECT_EQ(At(), rect);
  IMG_Command* color = nullptr;
  ASSERT_EQ(IMG_CommandIterator_GetColor(&it, 0, &color), 0);
  EXPECT_EQ(color, grey);
  int32_t mode = -1;
  ASSERT_EQ(IMG_CommandIterator_GetDrawMode(&it, &mode), 0);
  EXPECT_EQ(mode, 0);
  uint8_t flag = 9;
  ASSERT_EQ(IMG_CommandIterator_IsBlack(&it, &flag), 0);
  EXPECT_EQ(flag, 0);
  // Mask 255 stops at the very next command, applied too.
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 255), 0);
  EXPECT_EQ(At(), black);
  ASSERT_EQ(IMG_CommandIterator_IsBlack(&it, &flag), 0);
  EXPECT_EQ(flag, 1);
  ASSERT_EQ(IMG_CommandIterator_NextDrawing(&it), 0);
  EXPECT_EQ(At(), rect2);
  IMG_Command* newest = nullptr;
  ASSERT_EQ(IMG_CommandIterator_GetListCurrent(&it, &newest), 0);
  EXPECT_EQ(newest, rect2);
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 255), 0);
  EXPECT_EQ(At(), nullptr);
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 255), 0);  // after the end: stays
  EXPECT_EQ(At(), nullptr);
}

TEST_F(IteratorTest, AttributeOnlySequenceRunsToTheEndWithEverythingApplied) {
  IMG_Command* width = Add(IMG_Command_SetStrokeWidth_Create(heap.job(), 3));
  const IMG_Point a{0, 0}, b{1, 1};
  Add(IMG_Command_SetRectangleClip_Create(heap.job(), 1, &a, &b));
  // With no drawing to stop at, running off the end is still a success, and both commands have
  // been applied.
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 48), 0);
  EXPECT_EQ(At(), nullptr);
  EXPECT_EQ(it.state.strokeWidth, width);
  int32_t code = 0;
  ASSERT_EQ(IMG_CommandIterator_GetClipCode(&it, &code), 0);
  EXPECT_EQ(code, IMG_CODE_SET_RECTANGLE_CLIP);
}

TEST_F(IteratorTest, FindEqualAheadStopsAfterTheNextDrawing) {
  Add(Solid(0, 7));
  Add(Rectangle(1));
  Add(Solid(0, 9));
  IMG_Command* probe = Solid(0, 7);
  // Starts as the probe itself, so the checks below show that the result is the sequence's own
  // equal object.
  IMG_Command* found = probe;
  // Unstarted: from the first command on.
  ASSERT_EQ(IMG_CommandIterator_FindEqualAhead(&it, probe, 48, &found), 0);
  ASSERT_NE(found, nullptr);
  EXPECT_NE(found, probe);
  // The drawing itself is tested; what follows it is not.
  IMG_Command* rect = Rectangle(1);
  ASSERT_EQ(IMG_CommandIterator_FindEqualAhead(&it, rect, 48, &found), 0);
  EXPECT_NE(found, nullptr);
  IMG_Command* later = Solid(0, 9);
  ASSERT_EQ(IMG_CommandIterator_FindEqualAhead(&it, later, 48, &found), 0);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(it.started, 0);  // the look-ahead does not move
  IMG_Command_Release(probe);
  IMG_Command_Release(rect);
  IMG_Command_Release(later);
}

TEST_F(IteratorTest, SharingPutsTheOtherObjectInPlaceAndCountsItsBytes) {
  IMG_Command* mine = Add(Solid(0, 7));
  IMG_Command* theirs = Solid(0, 7);
  // Now mine has three references: the list, current and the iterator's state.
  ASSERT_EQ(IMG_CommandIterator_Next(&it, 255), 0);
  ASSERT_EQ(IMG_CommandIterator_ShareCommand(&it, theirs), 0);
  EXPECT_EQ(At(), theirs);
  // One reference from its creation and one from the list. The iterator's state still holds mine,
  // since only the list item is exchanged.
  EXPECT_EQ(theirs->referenceCount, 2);
  EXPECT_EQ(velgfx::testing::SequenceAddedBytes(sequence), mine->size);
  EXPECT_EQ(mine->referenceCount, 2);  // the list let go; the two states keep it
  // Gives up the creation reference; the list's goes with the sequence in TearDown.
  IMG_Command_Release(theirs);
}

TEST_F(IteratorTest, UnstartedIteratorsOfOneSequenceAreEqual) {
  IMG_CommandIterator same{}, other{};
  ASSERT_EQ(IMG_CommandIterator_Init(sequence, &same), 0);
  IMG_CommandSequence* second = IMG_CommandSequence_Create(heap.job(), 1, 102, current);
  ASSERT_EQ(IMG_CommandIterator_Init(second, &other), 0);
  uint8_t equal = 9;
  ASSERT_EQ(IMG_CommandIterator_Equal(&it, &same, &equal), 0);
  EXPECT_EQ(equal, 1);
  ASSERT_EQ(IMG_CommandIterator_Equal(&it, &other, &equal), 0);
  EXPECT_EQ(equal, 0);  // another list, whatever it holds
  IMG_CommandIterator_Next(&same, 255);
  EXPECT_EQ(IMG_CommandIterator_Equal(&it, &same, &equal), -1);  // started
  // Each iterator holds references and a clip of its own, which must be gone before TearDown
  // counts the heap.
  EXPECT_EQ(IMG_CommandIterator_Term(&same), 0);
  EXPECT_EQ(IMG_CommandIterator_Term(&other), 0);
  EXPECT_EQ(IMG_CommandSequence_Destroy(second), 0);
  IMG_CommandIterator bad{};
  EXPECT_EQ(IMG_CommandIterator_Init(nullptr, &bad), -1);
  // A zeroed iterator that was never successfully initialised is refused.
  EXPECT_EQ(IMG_CommandIterator_Next(&bad, 255), -1);
}

}  // namespace
