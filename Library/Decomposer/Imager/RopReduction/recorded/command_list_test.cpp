// The command list: chunked items, equality, search, removal while walking.
#include <gtest/gtest.h>

#include <vector>

#include "command_list.h"
#include "recorded_draw_commands.h"
#include "recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

using velgfx::testing::RopHeap;

// The fixture keeps the creating reference of each command in made, while the lists store bare
// pointers and take none. Tests may therefore append one command many times or to several lists
// without extra releases. TearDown destroys the list first and releases the commands after it, so
// no list outlives what it points to. Chunks and Walk read the list's links directly, which checks
// the structure independently of the iterators under test.
class CommandListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    list = IMG_CommandList_Create(heap.job());
    ASSERT_NE(list, nullptr);
  }
  void TearDown() override {
    if (list) {
      EXPECT_EQ(IMG_CommandList_Destroy(list), 0);
    }
    for (IMG_Command* c : made) IMG_Command_Release(c);
  }
  // The returned command stays owned by made, so a test must not release it.
  IMG_Command* Width(float w) {
    made.push_back(IMG_Command_SetStrokeWidth_Create(heap.job(), w));
    return made.back();
  }
  int Chunks() const {
    int n = 0;
    for (IMG_CommandListItemPool* p = list->pool; p; p = p->next) ++n;
    return n;
  }
  std::vector<IMG_Command*> Walk() {
    std::vector<IMG_Command*> seen;
    for (IMG_CommandListItem* i = list->first; i; i = i->next) seen.push_back(i->command);
    return seen;
  }
  RopHeap heap;
  IMG_CommandList* list = nullptr;
  std::vector<IMG_Command*> made;
};

TEST_F(CommandListTest, EmptyListHasNoLastAndItsIteratorEndsAtOnce) {
  // The variable starts with a real command, so the null below shows that GetLast wrote it.
  IMG_Command* last = Width(1);
  ASSERT_EQ(IMG_CommandList_GetLast(list, &last), 0);
  EXPECT_EQ(last, nullptr);
  uint8_t empty = 0;
  ASSERT_EQ(IMG_CommandList_IsEmpty(list, &empty), 0);
  EXPECT_EQ(empty, 1);
  IMG_CommandListIterator it;
  ASSERT_EQ(IMG_CommandListIterator_Init(&it, heap.job(), list), 0);
  ASSERT_EQ(IMG_CommandListIterator_Begin(&it), 0);
  EXPECT_TRUE(IMG_CommandListIterator_IsEnd(&it));
  // Without a current item there is nothing to remove, and the call fails instead of ending
  // quietly.
  EXPECT_EQ(IMG_CommandListIterator_Remove(&it), -1);
}

TEST_F(CommandListTest, ItemsComeFromChunksOf128ThatAreNeverReused) {
  IMG_Command* c = Width(1);
  // The same command fills every item: the list does not care about duplicates, and only the
  // number of items matters here.
  for (int i = 0; i < 128; ++i) ASSERT_EQ(IMG_CommandList_Append(list, c), 0);
  EXPECT_EQ(Chunks(), 1);
  ASSERT_EQ(IMG_CommandList_Append(list, c), 0);  // the 129th
  EXPECT_EQ(Chunks(), 2);
  for (int i = 129; i < 300; ++i) ASSERT_EQ(IMG_CommandList_Append(list, c), 0);
  // The 300 items fill two chunks of 128 and take 44 slots of a third.
  EXPECT_EQ(Chunks(), 3);
  EXPECT_EQ(list->count, 300u);
  // Remove everything, append again: new items, no reuse.
  IMG_CommandListIterator it;
  IMG_CommandListIterator_Init(&it, heap.job(), list);
  IMG_CommandListIterator_Begin(&it);
  while (!IMG_CommandListIterator_IsEnd(&it)) {
    if (IMG_CommandListIterator_Get(&it)) {
      // Previous stays null throughout this loop, so each removal takes the first item and moves
      // list->first along.
      ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);
    }
    IMG_CommandListIterator_Next(&it);
  }
  EXPECT_EQ(list->count, 0u);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  const IMG_CommandListItemPool* newest = list->pool;
  // Used is still 44 although the list is empty, and the next append takes slot 45 of the same
  // chunk.
  const uint32_t used = newest->used;
  ASSERT_EQ(IMG_CommandList_Append(list, c), 0);
  EXPECT_EQ(list->pool->used, used + 1);
  EXPECT_EQ(Chunks(), 3);
}

TEST_F(CommandListTest, RemovalKeepsFirstLastAndTheWalkConsistent) {
  IMG_Command* a = Width(1);
  IMG_Command* b = Width(2);
  IMG_Command* c = Width(3);
  IMG_Command* d = Width(4);
  for (IMG_Command* x : {a, b, c, d}) IMG_CommandList_Append(list, x);
  IMG_CommandListIterator it;
  IMG_CommandListIterator_Init(&it, heap.job(), list);
  IMG_CommandListIterator_Begin(&it);
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);  // the first: its successor leads
  EXPECT_EQ(list->first->command, b);
  IMG_CommandListIterator_Next(&it);
  EXPECT_EQ(IMG_CommandListIterator_Get(&it), b);
  // Next after a removal does not touch previous. Null is right here because b now leads the list,
  // and removing b would have to change list->first.
  EXPECT_EQ(it.previous, nullptr);
  IMG_CommandListIterator_Next(&it);  // at c
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);
  IMG_CommandListIterator_Next(&it);  // at d, previous still b
  EXPECT_EQ(IMG_CommandListIterator_Get(&it), d);
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);  // the last: the previous one is last now
  EXPECT_EQ(list->last->command, b);
  IMG_CommandListIterator_Next(&it);
  // The removed d had no successor, so both current and nextOfRemoved are null.
  EXPECT_TRUE(IMG_CommandListIterator_IsEnd(&it));
  EXPECT_EQ(Walk(), (std::vector<IMG_Command*>{b}));
  EXPECT_EQ(list->count, 1u);
  // Removing the only item empties the list.
  IMG_CommandListIterator_Begin(&it);
  // Begin has put the iterator on b with no previous, so this removal changes both ends of the
  // list at once.
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);
  EXPECT_EQ(list->first, nullptr);
  EXPECT_EQ(list->last, nullptr);
  EXPECT_EQ(list->count, 0u);
  IMG_CommandListIterator_Next(&it);
  EXPECT_TRUE(IMG_CommandListIterator_IsEnd(&it));
}

// After b is removed previous must still be a. Were it the detached b, removing c would write to b
// and leave a linked to c.
TEST_F(CommandListTest, TwoSuccessiveItemsCanBeRemovedInTurn) {
  IMG_Command* a = Width(1);
  IMG_Command* b = Width(2);
  IMG_Command* c = Width(3);
  for (IMG_Command* x : {a, b, c}) IMG_CommandList_Append(list, x);
  IMG_CommandListIterator it;
  IMG_CommandListIterator_Init(&it, heap.job(), list);
  IMG_CommandListIterator_Begin(&it);
  IMG_CommandListIterator_Next(&it);  // b
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);
  IMG_CommandListIterator_Next(&it);  // c, previous a
  EXPECT_EQ(it.previous->command, a);
  ASSERT_EQ(IMG_CommandListIterator_Remove(&it), 0);
  EXPECT_EQ(Walk(), (std::vector<IMG_Command*>{a}));
  EXPECT_EQ(list->last->command, a);
}

TEST_F(CommandListTest, ChainedIteratorsFollowARemovalAndReportClashes) {
  IMG_Command* a = Width(1);
  IMG_Command* b = Width(2);
  IMG_Command* c = Width(3);
  for (IMG_Command* x : {a, b, c}) IMG_CommandList_Append(list, x);
  IMG_CommandListIterator one, two;
  IMG_CommandListIterator_Init(&one, heap.job(), list);
  IMG_CommandListIterator_Init(&two, heap.job(), list);
  // Joining before Begin works because Begin leaves the chain links alone.
  ASSERT_EQ(IMG_CommandListIterator_Join(&two, &one), 0);
  IMG_CommandListIterator_Begin(&one);
  IMG_CommandListIterator_Next(&one);  // one at b
  IMG_CommandListIterator_Begin(&two);
  IMG_CommandListIterator_Next(&two);
  IMG_CommandListIterator_Next(&two);  // two at c, previous b
  heap.ClearReports();
  ASSERT_EQ(IMG_CommandListIterator_Remove(&one), 0);
  // Iterator two had the removed b as its previous and takes over one's previous, which is a.
  EXPECT_EQ(two.previous->command, a);  // follows the removal
  EXPECT_TRUE(heap.Reports().empty());
  IMG_CommandListIterator_Begin(&one);  // both on a now... one at a
  IMG_CommandListIterator_Begin(&two);
  // Both iterators stand on a. The removal still succeeds, and the clash gives exactly one report
  // because two has no pending successor.
  ASSERT_EQ(IMG_CommandListIterator_Remove(&one), 0);
  ASSERT_EQ(heap.Reports().size(), 1u);
  EXPECT_EQ(heap.Reports()[0], "Imager Error removing == p->current\n");
  EXPECT_EQ(IMG_CommandListIterator_Leave(&two), 0);
  // The head stays behind as a chain of one.
  EXPECT_EQ(one.chainNext, nullptr);
}

TEST_F(CommandListTest, SharedCommandsAreEqualWithoutComparing) {
  IMG_CommandList* other = IMG_CommandList_Create(heap.job());
  IMG_Command* a = Width(1);
  IMG_Command* b = Width(2);
  IMG_CommandList_Append(list, a);
  IMG_CommandList_Append(list, b);
  IMG_CommandList_Append(other, a);
  // The start value 9 is neither answer, so a result that was never written would show.
  uint8_t equal = 9;
  ASSERT_EQ(IMG_CommandList_Equal(list, other, &equal), 0);
  EXPECT_EQ(equal, 0);  // other counts: unequal without walking
  IMG_CommandList_Append(other, b);
  // Identity first: a compare that would fail is never called.
  auto broken = [](IMG_Command*, IMG_Command*, uint8_t*) -> int32_t { return -1; };
  // The compare function is swapped on the command itself and must be put back, because a is used
  // again further down.
  const IMG_CommandCompareFn saved = a->compare;
  a->compare = broken;
  ASSERT_EQ(IMG_CommandList_Equal(list, other, &equal), 0);
  EXPECT_EQ(equal, 1);
  a->compare = saved;
  // Distinct but equal commands compare by value; a failing compare fails.
  IMG_CommandList* third = IMG_CommandList_Create(heap.job());
  // This is a new object with the width of a, so the first pair is equal by value; the second
  // pair, 2 against 5, makes the lists differ.
  IMG_CommandList_Append(third, Width(1));
  IMG_CommandList_Append(third, Width(5));
  ASSERT_EQ(IMG_CommandList_Equal(list, third, &equal), 0);
  EXPECT_EQ(equal, 0);
  // The compare comes from the first list's command, so breaking it on a is enough although third
  // does not hold a.
  a->compare = broken;
  EXPECT_EQ(IMG_CommandList_Equal(list, third, &equal), -1);
  a->compare = saved;
  // Destroying the extra lists leaves their commands alone; TearDown releases those through made.
  EXPECT_EQ(IMG_CommandList_Destroy(other), 0);
  EXPECT_EQ(IMG_CommandList_Destroy(third), 0);
}

// The base must stay the first member, because HasCode casts the predicate pointer back to this
// type. The call count shows how far a search went.
struct CodePredicate {
  IMG_CommandPredicate base;
  IMG_CommandCode code;
  int calls = 0;
};

int32_t HasCode(IMG_CommandPredicate* p, IMG_Command* c, uint8_t* yes) {
  auto* self = reinterpret_cast<CodePredicate*>(p);
  ++self->calls;
  *yes = c->code == self->code;
  return 0;
}

TEST_F(CommandListTest, SearchFindsTheFirstMatchOrNoItem) {
  IMG_Command* w = Width(1);
  made.push_back(IMG_Command_DrawPath_Create(heap.job()));
  IMG_Command* draw = made.back();
  for (IMG_Command* x : {w, draw, w, draw}) IMG_CommandList_Append(list, x);
  CodePredicate predicate{{heap.job(), HasCode}, IMG_CODE_DRAW_PATH};
  // An end without an item makes the search run through the whole list.
  IMG_CommandListPosition start, end{list, nullptr}, found;
  IMG_CommandList_Head(list, &start);
  ASSERT_EQ(IMG_CommandList_FindFirst(list, &start, &end, &predicate.base, &found), 0);
  EXPECT_EQ(found.item, list->first->next);
  // The first command is refused and the second accepted; the two behind it are never tested.
  EXPECT_EQ(predicate.calls, 2);
  predicate.code = IMG_CODE_CLIP_PATH;
  ASSERT_EQ(IMG_CommandList_FindFirst(list, &start, &end, &predicate.base, &found), 0);
  EXPECT_EQ(found.item, nullptr);
  // Starting from a position without an item succeeds and finds nothing.
  EXPECT_EQ(IMG_CommandList_FindFirst(list, &end, &end, &predicate.base, &found), 0);
  EXPECT_EQ(found.item, nullptr);
  // Replacing a command answers the old one.
  IMG_CommandListPosition second{list, list->first->next};
  // No reference changes hands: made owns both commands, so w may now stand in two neighbouring
  // items.
  EXPECT_EQ(IMG_CommandList_ReplaceCommand(&second, w), draw);
  EXPECT_EQ(list->first->next->command, w);
  EXPECT_EQ(IMG_CommandList_ReplaceCommand(&end, w), nullptr);
}

TEST_F(CommandListTest, InconsistentListsAndMissingArgumentsFail) {
  IMG_Command* c = Width(1);
  EXPECT_EQ(IMG_CommandList_Append(list, nullptr), -1);
  EXPECT_EQ(IMG_CommandList_Append(nullptr, c), -1);
  EXPECT_EQ(IMG_CommandList_GetLast(list, nullptr), -1);
  list->count = 3;  // count without items
  uint8_t empty = 0;
  EXPECT_EQ(IMG_CommandList_IsEmpty(list, &empty), -1);
  EXPECT_EQ(IMG_CommandList_Append(list, c), -1);
  // The count is restored, or the list would be refused by the calls below and by TearDown.
  list->count = 0;
  // A chunk that cannot be had leaves the list as it was.
  std::vector<void*> blocks;
  while (void* b = IMG_Memory_Alloc(heap.job()->memory, 256)) blocks.push_back(b);
  heap.ClearReports();
  // Blocks of 256 bytes can no longer be had, and a chunk of 128 items with two pointers each is
  // far larger.
  EXPECT_EQ(IMG_CommandList_Append(list, c), -1);
  EXPECT_EQ(list->count, 0u);
  EXPECT_EQ(list->first, nullptr);
  ASSERT_EQ(heap.Reports().size(), 1u);
  // Searching backwards from position 0 is a test for the prefix; the file and line that follow
  // are left open.
  EXPECT_EQ(heap.Reports()[0].rfind("Cannot allocate object IMG_CommandListItemPool file = ", 0), 0u);
  while (void* b = IMG_Memory_Alloc(heap.job()->memory, 16)) blocks.push_back(b);
  // Once the 16-byte blocks are used up too, even the small list record cannot be allocated.
  EXPECT_EQ(IMG_CommandList_Create(heap.job()), nullptr);
  // The memory goes back before TearDown takes the fixture down.
  for (void* b : blocks) IMG_Memory_Free(heap.job()->memory, b);
}

}  // namespace
