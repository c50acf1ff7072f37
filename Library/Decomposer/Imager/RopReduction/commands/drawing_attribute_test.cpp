// The drawing state: apply, clone, replay, equality and colour tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawing_attribute.h"
#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

using velgfx::testing::RecordingFilter;
using velgfx::testing::RopHeap;
using Lines = std::vector<std::string>;

// Each test starts with one state of the filter's own kind in own and makes clones through Clone.
// TearDown destroys own first and the clones after it, so a clone has to stand without its source.
// The last check compares the heap with its level before own existed, so a command reference left
// behind by replacing, cloning or replaying shows up as a failure.
class AttributeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    own = IMG_DrawingAttribute_CreateDefault(heap.job());
    ASSERT_NE(own, nullptr);
  }
  void TearDown() override {
    if (own) {
      EXPECT_EQ(IMG_DrawingAttribute_Destroy(own), 0);
    }
    for (IMG_DrawingAttribute* s : clones) EXPECT_EQ(IMG_DrawingAttribute_Destroy(s), 0);
    EXPECT_EQ(heap.InUse(), baseline);
  }
  // Applies a new command and lets the state hold the only reference.
  void Apply(IMG_DrawingAttribute* s, IMG_Command* c) {
    // The assertions leave only this helper when they fail, not the calling test, and they need a
    // function returning void. After the release the slots alone keep the command alive, so the
    // reference counts read in the tests count slots.
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(IMG_DrawingAttribute_Apply(s, c), 0);
    IMG_Command_Release(c);
  }
  IMG_DrawingAttribute* Clone(IMG_DrawingAttribute* s) {
    IMG_DrawingAttribute* c = IMG_DrawingAttribute_Clone(s);
    // An ASSERT macro cannot be used in a function that returns a value, hence EXPECT here. Clones
    // are registered for TearDown, so tests must not destroy them themselves.
    EXPECT_NE(c, nullptr);
    clones.push_back(c);
    return c;
  }
  // Targets follow the slots: 0 is the fill, 1 the stroke, 2 both.
  IMG_Command* Solid(int32_t target, uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t color[3] = {r, g, b};
    return IMG_Command_SetSolidColor_Create(heap.job(), target, 0, color);
  }
  Lines Replay(IMG_DrawingAttribute* s, uint8_t kinds) {
    // A new recorder for each call, so the lines returned come from this replay alone and two
    // replays can be compared directly.
    RecordingFilter f(heap.job());
    EXPECT_EQ(IMG_DrawingAttribute_Replay(s, kinds, f.filter()), 0);
    return f.lines;
  }
  // The caller owns the reference returned: Apply gives it up, while a test that calls the library
  // directly must release it itself.
  IMG_Command* Line() {
    std::vector<IMG_Point> p{{0, 0}, {4, 4}};
    return IMG_Command_DrawLine_Create(heap.job(), 2, heap.Copy(p));
  }
  RopHeap heap;
  // Has to stay below heap: members are initialised in declaration order, and this one reads the
  // heap before SetUp allocates anything.
  int64_t baseline = heap.InUse();
  IMG_DrawingAttribute* own = nullptr;
  std::vector<IMG_DrawingAttribute*> clones;
};

TEST_F(AttributeTest, DefaultsReplayInOrder) {
  EXPECT_TRUE(IMG_DrawingAttribute_IsValid(own));
  EXPECT_EQ(own->clip, nullptr);
  // 79 is 64 + 8 + 4 + 2 + 1, which leaves out 16 and 32, the kinds of a drawing command. The
  // order of the lines is part of what is tested, with the stroke colour ahead of the fill colour.
  EXPECT_EQ(Replay(own, 79), (Lines{"SetDrawMode 1", "SetFillMode 0", "SetSolidColor 1 0 000000",
                                    "SetSolidColor 0 0 000000", "SetLineCap 0", "SetLineJoin 0", "SetMiterLimit 0",
                                    "SetLineWidth 0", "SetLineType 0 0 0 null", "SetMatrix 1,0,0,1,0,0"}));
  EXPECT_EQ(Replay(own, IMG_KIND_COLOR), (Lines{"SetSolidColor 1 0 000000", "SetSolidColor 0 0 000000"}));
}

TEST_F(AttributeTest, BothSlotsTargetSendsOnceAndAOneSlotColourStillFollows) {
  Apply(own, Solid(2, 9, 9, 9));
  EXPECT_EQ(own->color[0], own->color[1]);
  // One reference per slot: creation gave one, the two slots added theirs, and the helper released
  // the first.
  EXPECT_EQ(own->color[0]->referenceCount, 2);
  EXPECT_EQ(Replay(own, IMG_KIND_COLOR), (Lines{"SetSolidColor 2 0 090909"}));
  Apply(own, Solid(0, 1, 2, 3));  // replaces slot 0 only
  EXPECT_NE(own->color[0], own->color[1]);
  // The both-slot colour first, so that the stroke keeps it and the fill is
  // overridden.
  EXPECT_EQ(Replay(own, IMG_KIND_COLOR), (Lines{"SetSolidColor 2 0 090909", "SetSolidColor 0 0 010203"}));
  // The mirrored case: now the fill slot holds the both-slot colour and the stroke has its own.
  // Sending the stroke first, as in the default order, would let 050505 overwrite 070707
  // downstream, so the command with target 2 must lead whichever slot holds it.
  Apply(own, Solid(2, 5, 5, 5));
  Apply(own, Solid(1, 7, 7, 7));
  EXPECT_EQ(Replay(own, IMG_KIND_COLOR), (Lines{"SetSolidColor 2 0 050505", "SetSolidColor 1 0 070707"}));
  Apply(own, Solid(4, 0, 0, 0));  // no slot of that target: nothing changes
  EXPECT_EQ(Replay(own, IMG_KIND_COLOR), (Lines{"SetSolidColor 2 0 050505", "SetSolidColor 1 0 070707"}));
}

TEST_F(AttributeTest, DrawPathInACloneKeepsThePathUntilTheNextLine) {
  // A clone is needed here because only clones keep the path after it is drawn.
  IMG_DrawingAttribute* c = Clone(own);
  const IMG_Point p{1, 1};
  Apply(c, IMG_Command_MovePoint_Create(heap.job(), &p));
  ASSERT_NE(c->currentPath, nullptr);
  // Compares pointers: the path refers to the very matrix command in the state, not to an equal
  // copy.
  EXPECT_EQ(c->currentPath->commands->first->command, c->matrix);  // begins with the matrix
  EXPECT_EQ(Replay(c, IMG_KIND_PATH), (Lines{"SetMatrix 1,0,0,1,0,0", "MovePoint (1,1)"}));
  // The path moves from currentPath to savedPath, so the drawing can still be compared or replayed
  // after a new path is begun.
  Apply(c, IMG_Command_DrawPath_Create(heap.job()));
  EXPECT_EQ(c->currentPath, nullptr);
  ASSERT_NE(c->savedPath, nullptr);
  EXPECT_EQ(c->drawing->code, IMG_CODE_DRAW_PATH);
  // Another drawing command makes the saved path obsolete, since it belongs to the DrawPath that
  // was current before.
  Apply(c, Line());
  EXPECT_EQ(c->savedPath, nullptr);
  // In the filter's own state a DrawPath drops the path.
  Apply(own, IMG_Command_MovePoint_Create(heap.job(), &p));
  Apply(own, IMG_Command_DrawPath_Create(heap.job()));
  EXPECT_EQ(own->currentPath, nullptr);
  EXPECT_EQ(own->savedPath, nullptr);
}

TEST_F(AttributeTest, ClipPathWithoutStorageDropsThePathAndStillSetsTheCode) {
  const IMG_Point p{1, 1};
  Apply(own, IMG_Command_MovePoint_Create(heap.job(), &p));
  Apply(own, IMG_Command_ClipPath_Create(heap.job(), 2));
  EXPECT_EQ(own->currentPath, nullptr);
  EXPECT_EQ(own->clipCode, IMG_CODE_CLIP_PATH);
  // A clone of it starts a fresh clip on the current matrix, code 0.
  const IMG_Matrix m{2, 0, 0, 2, 0, 0};
  // A matrix other than the identity shows that the clone's clip begins with the matrix in force
  // when cloning, not with the default one.
  Apply(own, IMG_Command_SetMatrix_Create(heap.job(), &m));
  IMG_DrawingAttribute* c = Clone(own);
  ASSERT_NE(c->clip, nullptr);
  // The source still holds the ClipPath code, but it has no clip storage to copy. The clone's code
  // has to match its own fresh clip, hence 0.
  EXPECT_EQ(c->clipCode, 0);
  EXPECT_EQ(Replay(c, IMG_KIND_CLIP), (Lines{"SetMatrix 2,0,0,2,0,0"}));
  // A clip in the clone goes into its storage with the path.
  Apply(c, IMG_Command_MovePoint_Create(heap.job(), &p));
  Apply(c, IMG_Command_ClipPath_Create(heap.job(), 1));
  EXPECT_EQ(c->clipCode, IMG_CODE_CLIP_PATH);
  // The matrix comes twice: once as the start of the clip, and once as the first command of the
  // path that was clipped with, since each path begins with its matrix.
  EXPECT_EQ(Replay(c, IMG_KIND_CLIP),
            (Lines{"SetMatrix 2,0,0,2,0,0", "SetMatrix 2,0,0,2,0,0", "MovePoint (1,1)", "ClipPath 1"}));
  // A clone of a clone copies the clip and its code.
  IMG_DrawingAttribute* cc = Clone(c);
  EXPECT_EQ(cc->clipCode, IMG_CODE_CLIP_PATH);
  EXPECT_EQ(Replay(cc, IMG_KIND_CLIP), Replay(c, IMG_KIND_CLIP));
}

TEST_F(AttributeTest, DrawingEqualityUsesWhatTheDrawingNeeds) {
  // One row of four 8-bit samples, so both the row size and the image size are 4 bytes.
  const uint8_t px[4] = {0, 0, 0, 0};
  IMG_ImageRecord block{};
  block.width = 4;
  block.height = 1;
  block.rowSize = 4;
  block.colorSpace = 1;
  block.order = 1;
  block.depth = 8;
  block.imageSize = 4;
  IMG_DrawingAttribute* a = Clone(own);
  IMG_DrawingAttribute* b = Clone(own);
  // 9 is neither answer, so a call that returned 0 without writing its result would be noticed.
  uint8_t equal = 9;
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(a, b, &equal), 0);
  EXPECT_EQ(equal, 1);  // no drawing on either side
  Apply(a, IMG_Command_DrawImage_Create(heap.job(), &block, nullptr, nullptr, px, 0));
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(a, b, &equal), 0);
  EXPECT_EQ(equal, 0);
  // A second command object with the same content: drawings are compared by what they hold, unlike
  // the attribute slots at the end of this test.
  Apply(b, IMG_Command_DrawImage_Create(heap.job(), &block, nullptr, nullptr, px, 0));
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(a, b, &equal), 0);
  EXPECT_EQ(equal, 1);
  const IMG_Matrix m{2, 0, 0, 2, 0, 0};
  // The matrix is applied after the image and still counts, so the comparison reads the state as
  // it is now, not as it was when the image arrived.
  Apply(b, IMG_Command_SetMatrix_Create(heap.job(), &m));
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(a, b, &equal), 0);
  EXPECT_EQ(equal, 0);  // same image, other matrices
  // Stroked paths ignore the fill rule.
  IMG_DrawingAttribute* c = Clone(own);
  IMG_DrawingAttribute* d = Clone(own);
  // c keeps fill rule 0 and d gets 1. Draw mode 1 strokes, so the difference must not matter until
  // the mode changes to 0 below.
  Apply(d, IMG_Command_SetFillRule_Create(heap.job(), 1));
  const IMG_Point p{3, 3};
  for (IMG_DrawingAttribute* s : {c, d}) {
    Apply(s, IMG_Command_MovePoint_Create(heap.job(), &p));
    Apply(s, IMG_Command_DrawPath_Create(heap.job()));
  }
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(c, d, &equal), 0);
  EXPECT_EQ(equal, 1);
  Apply(c, IMG_Command_SetDrawMode_Create(heap.job(), 0));
  Apply(d, IMG_Command_SetDrawMode_Create(heap.job(), 0));
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(c, d, &equal), 0);
  EXPECT_EQ(equal, 0);  // filled: the fill rule counts
  // Other saved paths are other drawings.
  IMG_DrawingAttribute* e = Clone(own);
  const IMG_Point q{4, 4};
  Apply(e, IMG_Command_MovePoint_Create(heap.job(), &q));
  Apply(e, IMG_Command_DrawPath_Create(heap.job()));
  // Puts c back to stroking like e, which leaves the point of the path, (3,3) against (4,4), as
  // the difference that counts.
  Apply(c, IMG_Command_SetDrawMode_Create(heap.job(), 1));
  ASSERT_EQ(IMG_DrawingAttribute_EqualDrawing(c, e, &equal), 0);
  EXPECT_EQ(equal, 0);
  // Attribute equality is identity of the commands.
  IMG_DrawingAttribute* f = Clone(own);
  IMG_DrawingAttribute* g = Clone(own);
  ASSERT_EQ(IMG_DrawingAttribute_EqualAttributes(f, g, &equal), 0);
  EXPECT_EQ(equal, 1);
  // The value is 0 as before, but the command is a new object, and that alone makes the states
  // unequal.
  Apply(g, IMG_Command_SetFillRule_Create(heap.job(), 0));
  ASSERT_EQ(IMG_DrawingAttribute_EqualAttributes(f, g, &equal), 0);
  EXPECT_EQ(equal, 0);
}

TEST_F(AttributeTest, BlackAndBlackWhitePatternFollowTheDrawMode) {
  uint8_t flag = 9;
  ASSERT_EQ(IMG_DrawingAttribute_IsBlack(own, &flag), 0);
  EXPECT_EQ(flag, 1);
  // Draw mode is still 1, so only the stroke colour is consulted. Mode 2 below brings the fill in
  // as well, and the red then counts.
  Apply(own, Solid(0, 255, 0, 0));  // fill red, stroke still black
  ASSERT_EQ(IMG_DrawingAttribute_IsBlack(own, &flag), 0);
  EXPECT_EQ(flag, 1);
  Apply(own, IMG_Command_SetDrawMode_Create(heap.job(), 2));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlack(own, &flag), 0);
  EXPECT_EQ(flag, 0);
  // An unknown mode is no error: the call returns 0 and writes nothing, so callers must set the
  // flag beforehand.
  Apply(own, IMG_Command_SetDrawMode_Create(heap.job(), 7));
  flag = 9;
  ASSERT_EQ(IMG_DrawingAttribute_IsBlack(own, &flag), 0);
  EXPECT_EQ(flag, 9);  // another mode leaves the flag
  // Two-colour mask patterns of black on white and white on black pass.
  Apply(own, IMG_Command_SetDrawMode_Create(heap.job(), 0));
  const uint8_t bits[2] = {0xF0, 0x0F};
  IMG_MaskRecord m{0, 0, 8, 2, 2, 0, 0, 1, {0, 0, 0}, {0, 0, 0}, 1, 0, 0};
  m.background[0] = 0x00;  // one-byte white
  Apply(own, IMG_Command_SetMaskPattern_Create(heap.job(), 0, &m, bits));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 1);
  IMG_MaskRecord w{0, 0, 8, 2, 2, 0, 0, 1, {255, 255, 255}, {255, 0, 0}, 1, 0, 0};
  Apply(own, IMG_Command_SetMaskPattern_Create(heap.job(), 0, &w, bits));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 1);
  // The colours stay as they were when the pattern passed, so this field alone decides.
  w.transparent = 0;  // not marked two-colour
  Apply(own, IMG_Command_SetMaskPattern_Create(heap.job(), 0, &w, bits));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 0);
  // An 8-bit grey raster pattern of 0 and 255 only passes; with grey it fails.
  const uint8_t bw[4] = {0, 255, 255, 0}, grey[4] = {0, 128, 255, 0};
  const IMG_RasterRecord r{0, 0, 2, 2, 4, 0, 1, 1, 8, 0};
  Apply(own, IMG_Command_SetRasterPattern_Create(heap.job(), 0, &r, bw));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 1);
  Apply(own, IMG_Command_SetRasterPattern_Create(heap.job(), 0, &r, grey));
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 0);
  Apply(own, Solid(0, 0, 0, 0));  // a solid colour is no pattern
  ASSERT_EQ(IMG_DrawingAttribute_IsBlackWhitePatternColor(own, &flag), 0);
  EXPECT_EQ(flag, 0);
}

TEST_F(AttributeTest, GettersAndInvalidStates) {
  int32_t value = -1;
  IMG_Command* color = nullptr;
  ASSERT_EQ(IMG_DrawingAttribute_GetDrawMode(own, &value), 0);
  EXPECT_EQ(value, 1);
  ASSERT_EQ(IMG_DrawingAttribute_GetColor(own, 1, &color), 0);
  // The getter hands out the slot's own pointer without adding a reference. The test does not
  // release it, and the heap check in TearDown would notice an extra one.
  EXPECT_EQ(color, own->color[1]);
  EXPECT_EQ(IMG_DrawingAttribute_GetColor(own, 2, &color), -1);
  ASSERT_EQ(IMG_DrawingAttribute_GetClipCode(own, &value), 0);
  EXPECT_EQ(value, 0);
  // A clip storage in the filter's own state makes it inconsistent.
  IMG_DrawingAttribute* c = Clone(own);
  // One swap breaks both states: own gains a clip that only clones may have, and the clone loses
  // the one it must have.
  std::swap(own->clip, c->clip);
  EXPECT_FALSE(IMG_DrawingAttribute_IsValid(own));
  EXPECT_FALSE(IMG_DrawingAttribute_IsValid(c));
  EXPECT_EQ(IMG_DrawingAttribute_GetDrawMode(own, &value), -1);
  IMG_Command* line = Line();
  EXPECT_EQ(IMG_DrawingAttribute_Apply(own, line), -1);
  EXPECT_EQ(IMG_DrawingAttribute_Destroy(own), -1);  // refused, not freed
  // Both states have to be whole again before the next check, so that its -1 comes from the
  // command's kind, and before TearDown, where Destroy must succeed.
  std::swap(own->clip, c->clip);
  line->kind = 1;  // no recorded kind
  EXPECT_EQ(IMG_DrawingAttribute_Apply(own, line), -1);
  // The kind is put back first, so that the command is released as the drawing it was created as.
  line->kind = IMG_KIND_DRAW;
  IMG_Command_Release(line);
}

}  // namespace
