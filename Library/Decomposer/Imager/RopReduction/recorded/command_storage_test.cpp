// Path and clip storages: what a replay sends, resets, sharing by clones.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_storage.h"
#include "recorded_draw_commands.h"
#include "recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

using velgfx::testing::RecordingFilter;
using velgfx::testing::RopHeap;
using Lines = std::vector<std::string>;

// Runs clip and path storages on a heap of their own and compares what a replay sends to a
// recording filter with the expected lines. The tests make their commands through helpers that
// remember them, hand them to a storage, which takes references of its own, and destroy that
// storage before they end. The tear-down then drops the remembered references and expects the heap
// back at its starting level, so a reference that a storage forgot to drop fails the test that
// caused it.
class StorageTest : public ::testing::Test {
 protected:
  void TearDown() override {
    // A release also returns 0 while another holder remains, so a leaked reference shows only in
    // the heap comparison below.
    for (IMG_Command* c : made) EXPECT_EQ(IMG_Command_Release(c), 0);
    made.clear();
    EXPECT_EQ(heap.InUse(), baseline);
  }
  // Leaves the creator's reference to the tear-down, so a fresh command can be passed straight
  // into a call without a release in the test.
  IMG_Command* Keep(IMG_Command* c) {
    made.push_back(c);
    return c;
  }
  IMG_Command* Matrix(float scale) {
    const IMG_Matrix m{scale, 0, 0, scale, 0, 0};
    return Keep(IMG_Command_SetMatrix_Create(heap.job(), &m));
  }
  IMG_Command* Rect(int32_t mode, float x) {
    const IMG_Point a{x, x}, b{x + 10, x + 10};
    return Keep(IMG_Command_SetRectangleClip_Create(heap.job(), mode, &a, &b));
  }
  // Uses a new filter for every call, so the lines returned belong to this one replay.
  Lines Replay(IMG_CurrentClipStorage* s) {
    RecordingFilter f(heap.job());
    EXPECT_EQ(IMG_CurrentClipStorage_Replay(s, f.filter()), 0);
    return f.lines;
  }
  RopHeap heap;
  // Members are initialised in declaration order, so heap has to stay declared above this line.
  int64_t baseline = heap.InUse();
  std::vector<IMG_Command*> made;
};

TEST_F(StorageTest, FreshClipReplaysItsMatrixOnlyAndEqualMatricesAddNothing) {
  IMG_CurrentClipStorage* clip = IMG_CurrentClipStorage_Create(heap.job(), Matrix(1));
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 1,0,0,1,0,0"}));
  ASSERT_EQ(IMG_CurrentClipStorage_SetMatrix(clip, Matrix(1)), 0);  // equal by value
  // The matrix of the creation is held apart from the list, which is why a replay gives one line
  // while the count is 0.
  EXPECT_EQ(clip->clipCommands->commands->count, 0u);
  ASSERT_EQ(IMG_CurrentClipStorage_SetMatrix(clip, Matrix(2)), 0);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 1,0,0,1,0,0", "SetMatrix 2,0,0,2,0,0"}));
  EXPECT_EQ(IMG_CurrentClipStorage_Destroy(clip), 0);
}

TEST_F(StorageTest, ReplacingClipResetsToTheMatrixInForce) {
  IMG_CurrentClipStorage* clip = IMG_CurrentClipStorage_Create(heap.job(), Matrix(1));
  for (float x : {1.0f, 2.0f, 3.0f}) ASSERT_EQ(IMG_CurrentClipStorage_SetRectangleClip(clip, Rect(1, x)), 0);
  ASSERT_EQ(IMG_CurrentClipStorage_SetMatrix(clip, Matrix(3)), 0);
  // Five lines: the first matrix, three rectangles and the change to matrix 3.
  EXPECT_EQ(Replay(clip).size(), 5u);
  // A clip mode of 3 fails and changes nothing.
  EXPECT_EQ(IMG_CurrentClipStorage_SetRectangleClip(clip, Rect(3, 9)), -1);
  EXPECT_EQ(Replay(clip).size(), 5u);
  // Mode 2 replaces the clip: the three rectangles go, and matrix 3 becomes the starting matrix,
  // so matrix 1 is no longer sent.
  ASSERT_EQ(IMG_CurrentClipStorage_SetRectangleClip(clip, Rect(2, 4)), 0);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 3,0,0,3,0,0", "SetRectangleClip 2 (4,4)(14,14)"}));
  ASSERT_EQ(IMG_CurrentClipStorage_InitClip(clip, Keep(IMG_Command_InitClip_Create(heap.job()))), 0);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 3,0,0,3,0,0", "InitClip"}));
  // Commands of another code fail.
  EXPECT_EQ(IMG_CurrentClipStorage_InitClip(clip, Rect(1, 1)), -1);
  EXPECT_EQ(IMG_CurrentClipStorage_SetMatrix(clip, Rect(1, 1)), -1);
  EXPECT_EQ(IMG_CurrentClipStorage_Destroy(clip), 0);
}

TEST_F(StorageTest, ClipPathTakesOverThePathAndItsCommands) {
  IMG_CurrentClipStorage* clip = IMG_CurrentClipStorage_Create(heap.job(), Matrix(1));
  ASSERT_EQ(IMG_CurrentClipStorage_SetRectangleClip(clip, Rect(1, 1)), 0);
  IMG_PathCommandStorage* path = IMG_PathCommandStorage_Create(heap.job());
  const IMG_Point p{5, 6};
  ASSERT_EQ(IMG_PathCommandStorage_Add(path, Keep(IMG_Command_MovePoint_Create(heap.job(), &p))), 0);
  ASSERT_EQ(IMG_PathCommandStorage_Add(path, Keep(IMG_Command_AddRectanglePath_Create(heap.job(), &p))), 0);
  // The clip storage owns path from here on, so the test must not destroy it. The path's commands
  // come out before ClipPath itself, as the filter needs the path before it can clip to it.
  ASSERT_EQ(IMG_CurrentClipStorage_ClipPath(clip, Keep(IMG_Command_ClipPath_Create(heap.job(), 1)), path), 0);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 1,0,0,1,0,0", "SetRectangleClip 1 (1,1)(11,11)", "MovePoint (5,6)",
                                 "AddRectanglePath (5,6)", "ClipPath 1"}));
  // A replacing ClipPath of no path starts over.
  ASSERT_EQ(IMG_CurrentClipStorage_ClipPath(clip, Keep(IMG_Command_ClipPath_Create(heap.job(), 2)), nullptr), 0);
  EXPECT_EQ(Replay(clip), (Lines{"SetMatrix 1,0,0,1,0,0", "ClipPath 2"}));
  EXPECT_EQ(IMG_CurrentClipStorage_ClipPath(clip, Keep(IMG_Command_ClipPath_Create(heap.job(), 4)), nullptr), -1);
  EXPECT_EQ(IMG_CurrentClipStorage_Destroy(clip), 0);
}

TEST_F(StorageTest, ClonesShareCommandsAndGoIndependently) {
  IMG_CurrentClipStorage* clip = IMG_CurrentClipStorage_Create(heap.job(), Matrix(1));
  IMG_Command* rect = Rect(1, 2);
  ASSERT_EQ(IMG_CurrentClipStorage_SetRectangleClip(clip, rect), 0);
  // One reference is the test's, the other the storage's.
  EXPECT_EQ(rect->referenceCount, 2);
  IMG_CurrentClipStorage* clone = IMG_CurrentClipStorage_Clone(clip);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(rect->referenceCount, 3);
  // The clone points at the same record instead of copying it, which is what the count of 3 stands
  // for.
  EXPECT_EQ(clone->clipCommands->commands->first->command, rect);
  const Lines before = Replay(clip);
  EXPECT_EQ(Replay(clone), before);
  ASSERT_EQ(IMG_CurrentClipStorage_Destroy(clone), 0);
  EXPECT_EQ(rect->referenceCount, 2);
  EXPECT_EQ(Replay(clip), before);
  EXPECT_EQ(IMG_CurrentClipStorage_Destroy(clip), 0);
}

TEST_F(StorageTest, PathStorageEqualityCloneMoveAndClear) {
  IMG_PathCommandStorage* a = IMG_PathCommandStorage_Create(heap.job());
  IMG_PathCommandStorage* b = IMG_PathCommandStorage_Create(heap.job());
  const IMG_Point p{1, 2}, q{1, 3};
  ASSERT_EQ(IMG_PathCommandStorage_Add(a, Keep(IMG_Command_MovePoint_Create(heap.job(), &p))), 0);
  ASSERT_EQ(IMG_PathCommandStorage_Add(b, Keep(IMG_Command_MovePoint_Create(heap.job(), &p))), 0);
  uint8_t equal = 0;
  // The two MovePoint records are different objects with the same point, so equality has to come
  // from their operands and not their addresses.
  ASSERT_EQ(IMG_PathCommandStorage_Equal(a, b, &equal), 0);
  EXPECT_EQ(equal, 1);
  ASSERT_EQ(IMG_PathCommandStorage_Add(b, Keep(IMG_Command_MovePoint_Create(heap.job(), &q))), 0);
  ASSERT_EQ(IMG_PathCommandStorage_Equal(a, b, &equal), 0);
  EXPECT_EQ(equal, 0);
  IMG_PathCommandStorage* c = IMG_PathCommandStorage_Clone(b);
  ASSERT_NE(c, nullptr);
  // Appends behind what the target already holds: 1 command in a plus 2 from c make 3, in that
  // order.
  ASSERT_EQ(IMG_PathCommandStorage_MoveTo(c, a), 0);
  EXPECT_EQ(c->commands->count, 0u);
  EXPECT_EQ(a->commands->count, 3u);
  RecordingFilter f(heap.job());
  ASSERT_EQ(IMG_PathCommandStorage_Replay(a, f.filter()), 0);
  EXPECT_EQ(f.lines, (Lines{"MovePoint (1,2)", "MovePoint (1,2)", "MovePoint (1,3)"}));
  ASSERT_EQ(IMG_PathCommandStorage_Clear(a), 0);
  EXPECT_EQ(a->commands->count, 0u);
  f.failOn = "MovePoint";
  EXPECT_EQ(IMG_PathCommandStorage_Replay(b, f.filter()), -1);
  EXPECT_EQ(IMG_PathCommandStorage_Equal(a, nullptr, &equal), -1);
  // MoveTo emptied c but left it alive, unlike ClipPath, so all three storages still need their
  // own destroy.
  for (IMG_PathCommandStorage* s : {a, b, c}) EXPECT_EQ(IMG_PathCommandStorage_Destroy(s), 0);
}

}  // namespace
