// Recorded commands: a replay is the original call; references, equality,
// the hand-over of buffers, size estimates and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "recorded_draw_commands.h"
#include "recorded_state_commands.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

using velgfx::testing::RecordingFilter;
using velgfx::testing::RopHeap;

using Call = std::function<int32_t(IMG_CommandFilter*)>;
using Make = std::function<IMG_Command*()>;

// Checks recorded commands by comparing what a filter receives from a replay with what it receives
// from the direct call, then takes up references, equality, buffer hand-over, size estimates and
// failures one by one. Commands come from the typed create functions with one reference, are
// replayed through their execute callback into a filter that turns calls into text lines, and are
// released by the test. Several tests also compare the heap's use before and after, which is how a
// lost record or buffer shows.
IMG_ImageRecord ImageBlock(int32_t imageSize, int32_t paletteBytes) {
  IMG_ImageRecord r{};
  r.x = 3;
  r.y = 4;
  // A scale of 2 keeps the size estimate at the plain byte counts, since only scales below 1
  // enlarge it.
  r.a = 2;
  r.d = 2;
  r.tx = 1;
  r.ty = 1;
  r.width = 4;
  // Two rows of 4 bytes make 8, the imageSize that the replay and equality tests pass.
  r.rowSize = 4;
  r.height = 2;
  r.colorSpace = 1;
  r.order = 1;
  r.depth = 8;
  r.imageSize = imageSize;
  r.paletteByteSize = paletteBytes;
  r.ownsData = 1;
  r.ownsPalette = 1;
  r.centreSnap = 1;
  r.scaleX = r.scaleY = 1;
  return r;
}

// One row of the table: original calls the filter directly, make records the same operands. Both
// are functions and not ready values because the buffers they pass change owner, so each run needs
// copies of its own.
struct Case {
  const char* name;
  IMG_CommandCode code;
  IMG_CommandKind kind;
  int32_t size;
  Call original;
  Make make;
};

// Every type: what the filter sees from the original call equals what it
// sees from a replay that keeps the command and from one that hands the
// buffers over; nothing is left on the heap.
TEST(RecordedCommand, ReplayEqualsTheOriginalCallForEveryType) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const std::vector<IMG_Point> line{{1, 2}, {3, 4}, {5, 7}};
  const std::vector<int16_t> widths{4, 5, 6};
  const std::vector<IMG_Point> curve{{0, 0}, {1, 1}, {2, 0}, {3, 3}, {4, 4}, {5, 0}};
  const IMG_Point c1{1.5f, 2.5f}, c2{10, 20}, start{7, 8};
  const IMG_CircleArgs circle{5, 6, 3, 0, 90, 2};
  const IMG_EllipseArgs ellipse{5, 6, 3, 4, 10, 80, 1};
  const IMG_RoundRectArgs round{1, 2, 30, 40, 3, 4, 0};
  const std::vector<int32_t> lines{2, 1}, columns{1, 2};
  const std::vector<float> heights{3, 4}, xs{1, 2, 3, 4}, ws{5, 6, 7, 8};
  const IMG_RectangleSetArgs set{4, 2, 9.5f, lines.data(), columns.data(), heights.data(), xs.data(), ws.data(), 0};
  const std::vector<uint8_t> pixels{0, 255, 0, 255, 255, 0, 255, 0}, palette{1, 2, 3, 4, 5, 6};
  const IMG_ImageRecord image = ImageBlock(8, 6);
  IMG_ImageMaskRecord maskBlock{1, 2, 3, 0, 0, 3, 0, 0, 8, 2, 2, 1, 1, 0, 1, 0, 0, 0, 0};
  const std::vector<uint8_t> maskBits{0xA5, 0x5A};
  const std::vector<float> dashes{3, 1, 1, 1};
  const IMG_Matrix matrix{2, 0, 0, 3, 10, 20};
  const uint8_t red[3] = {200, 10, 20};
  IMG_HatchRecord hatch{1, 2, 0, 1, {1, 2, 3}, {9, 0, 0}, 1, 0, 4, 0};
  IMG_MaskRecord maskPattern{0, 0, 8, 2, 2, 0, 1, 0, {0, 0, 0}, {255, 255, 255}, 0, 1, 0};
  IMG_RasterRecord raster{0, 0, 2, 2, 4, 0, 1, 1, 8, 0};
  const std::vector<uint8_t> rasterBits{0, 255, 255, 0};

  // The sizes are written as a fixed part plus the operand bytes. DrawLine adds 3 points of 8
  // bytes, 24; DrawScanline adds 3 widths of 2 bytes to that, 30; Bezier adds 6 points, 48.
  // SetLineStylePlain is made with an offset and four dashes that a line of type 1 does not use,
  // and its replay must equal a call without them.
  const std::vector<Case> cases = {
      {"DrawLine", IMG_CODE_DRAW_LINE, IMG_KIND_DRAW, 64 + 24,
       [&](IMG_CommandFilter* f) { return f->DrawLine(f, 3, heap.Copy(line)); },
       [&] { return IMG_Command_DrawLine_Create(job, 3, heap.Copy(line)); }},
      {"DrawScanline", IMG_CODE_DRAW_SCANLINE, IMG_KIND_DRAW, 72 + 30,
       [&](IMG_CommandFilter* f) { return f->DrawScanline(f, 3, heap.Copy(line), heap.Copy(widths)); },
       [&] { return IMG_Command_DrawScanline_Create(job, 3, heap.Copy(line), heap.Copy(widths)); }},
      {"DrawRectangle", IMG_CODE_DRAW_RECTANGLE, IMG_KIND_DRAW, 72,
       [&](IMG_CommandFilter* f) { return f->DrawRectangle(f, &c1, &c2, 1); },
       [&] { return IMG_Command_DrawRectangle_Create(job, &c1, &c2, 1); }},
      {"DrawRectangleSet", IMG_CODE_DRAW_RECTANGLE_SET, IMG_KIND_DRAW, 120 + 32 + 16,
       [&](IMG_CommandFilter* f) { return f->DrawRectangleSet(f, &set); },
       [&] { return IMG_Command_DrawRectangleSet_Create(job, &set); }},
      {"Circle", IMG_CODE_CIRCLE, IMG_KIND_DRAW, 80, [&](IMG_CommandFilter* f) { return f->DrawCircle(f, &circle); },
       [&] { return IMG_Command_Circle_Create(job, &circle, 1); }},
      {"CirclePath", IMG_CODE_CIRCLE, IMG_KIND_PATH, 80,
       [&](IMG_CommandFilter* f) { return f->AddCirclePath(f, &circle); },
       [&] { return IMG_Command_Circle_Create(job, &circle, 0); }},
      {"Ellipse", IMG_CODE_ELLIPSE, IMG_KIND_DRAW, 80,
       [&](IMG_CommandFilter* f) { return f->DrawEllipse(f, &ellipse); },
       [&] { return IMG_Command_Ellipse_Create(job, &ellipse, 1); }},
      {"EllipsePath", IMG_CODE_ELLIPSE, IMG_KIND_PATH, 80,
       [&](IMG_CommandFilter* f) { return f->AddEllipsePath(f, &ellipse); },
       [&] { return IMG_Command_Ellipse_Create(job, &ellipse, 0); }},
      {"RoundRectangle", IMG_CODE_ROUND_RECTANGLE, IMG_KIND_DRAW, 80,
       [&](IMG_CommandFilter* f) { return f->DrawRoundRectangle(f, &round); },
       [&] { return IMG_Command_RoundRectangle_Create(job, &round, 1); }},
      {"RoundRectanglePath", IMG_CODE_ROUND_RECTANGLE, IMG_KIND_PATH, 80,
       [&](IMG_CommandFilter* f) { return f->AddRoundRectanglePath(f, &round); },
       [&] { return IMG_Command_RoundRectangle_Create(job, &round, 0); }},
      {"Bezier", IMG_CODE_BEZIER, IMG_KIND_DRAW, 72 + 48,
       [&](IMG_CommandFilter* f) { return f->DrawBezier(f, &start, heap.Copy(curve), 2); },
       [&] { return IMG_Command_Bezier_Create(job, &start, heap.Copy(curve), 2, 1); }},
      {"BezierPath", IMG_CODE_BEZIER, IMG_KIND_PATH, 72 + 48,
       [&](IMG_CommandFilter* f) { return f->AddBezierPath(f, heap.Copy(curve), 2); },
       [&] { return IMG_Command_Bezier_Create(job, nullptr, heap.Copy(curve), 2, 0); }},
      {"DrawImage", IMG_CODE_DRAW_IMAGE, IMG_KIND_IMAGE, 168 + 6 + 8,
       [&](IMG_CommandFilter* f) {
         // The block goes in as a local copy, because image is const and serves the create call as
         // well.
         IMG_ImageRecord r = image;
         return f->DrawImage(f, &r, nullptr, heap.Copy(palette), heap.Copy(pixels), nullptr);
       },
       [&] { return IMG_Command_DrawImage_Create(job, &image, nullptr, palette.data(), pixels.data(), 0); }},
      {"DrawImageMask", IMG_CODE_DRAW_IMAGE_MASK, IMG_KIND_DRAW, 120 + 2,
       [&](IMG_CommandFilter* f) {
         IMG_ImageMaskRecord r = maskBlock;
         return f->DrawImageMask(f, &r, heap.Copy(maskBits));
       },
       [&] { return IMG_Command_DrawImageMask_Create(job, &maskBlock, heap.Copy(maskBits), 1); }},
      {"InitPath", IMG_CODE_INIT_PATH, IMG_KIND_PATH, 48, [&](IMG_CommandFilter* f) { return f->InitPath(f); },
       [&] { return IMG_Command_InitPath_Create(job); }},
      {"MovePoint", IMG_CODE_MOVE_POINT, IMG_KIND_PATH, 56, [&](IMG_CommandFilter* f) { return f->MovePoint(f, &c1); },
       [&] { return IMG_Command_MovePoint_Create(job, &c1); }},
      {"AddRectanglePath", IMG_CODE_ADD_RECTANGLE_PATH, IMG_KIND_PATH, 56,
       [&](IMG_CommandFilter* f) { return f->AddRectanglePath(f, &c2); },
       [&] { return IMG_Command_AddRectanglePath_Create(job, &c2); }},
      {"AddLinePath", IMG_CODE_ADD_LINE_PATH, IMG_KIND_PATH, 64 + 24,
       [&](IMG_CommandFilter* f) {
         // The points lie in a vector and not on the job's heap, so this call must leave them to
         // the caller, whereas DrawLine above takes its buffer over.
         std::vector<IMG_Point> copy = line;
         return f->AddLinePath(f, copy.data(), 3, 6);
       },
       [&] { return IMG_Command_AddLinePath_Create(job, heap.Copy(line), 3); }},
      {"ClosePath", IMG_CODE_CLOSE_PATH, IMG_KIND_PATH, 48, [&](IMG_CommandFilter* f) { return f->ClosePath(f); },
       [&] { return IMG_Command_ClosePath_Create(job); }},
      {"DrawPath", IMG_CODE_DRAW_PATH, IMG_KIND_DRAW, 48, [&](IMG_CommandFilter* f) { return f->DrawPath(f); },
       [&] { return IMG_Command_DrawPath_Create(job); }},
      {"ClipPath", IMG_CODE_CLIP_PATH, IMG_KIND_CLIP, 56, [&](IMG_CommandFilter* f) { return f->ClipPath(f, 2); },
       [&] { return IMG_Command_ClipPath_Create(job, 2); }},
      {"InitClip", IMG_CODE_INIT_CLIP, IMG_KIND_CLIP, 48, [&](IMG_CommandFilter* f) { return f->InitClip(f); },
       [&] { return IMG_Command_InitClip_Create(job); }},
      {"SetRectangleClip", IMG_CODE_SET_RECTANGLE_CLIP, IMG_KIND_CLIP, 72,
       [&](IMG_CommandFilter* f) { return f->SetRectangleClip(f, 1, &c1, &c2); },
       [&] { return IMG_Command_SetRectangleClip_Create(job, 1, &c1, &c2); }},
      {"SetFillRule", IMG_CODE_SET_FILL_RULE, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetFillMode(f, 1); },
       [&] { return IMG_Command_SetFillRule_Create(job, 1); }},
      {"SetDrawMode", IMG_CODE_SET_DRAW_MODE, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetDrawMode(f, 2); },
       [&] { return IMG_Command_SetDrawMode_Create(job, 2); }},
      {"SetStrokeWidth", IMG_CODE_SET_STROKE_WIDTH, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetLineWidth(f, 2.5f); },
       [&] { return IMG_Command_SetStrokeWidth_Create(job, 2.5f); }},
      {"SetCapStyle", IMG_CODE_SET_CAP_STYLE, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetLineCap(f, 2); },
       [&] { return IMG_Command_SetCapStyle_Create(job, 2); }},
      {"SetJoinStyle", IMG_CODE_SET_JOIN_STYLE, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetLineJoin(f, 1); },
       [&] { return IMG_Command_SetJoinStyle_Create(job, 1); }},
      {"SetMiterLimit", IMG_CODE_SET_MITER_LIMIT, IMG_KIND_ATTRIBUTE, 56,
       [&](IMG_CommandFilter* f) { return f->SetMiterLimit(f, 4); },
       [&] { return IMG_Command_SetMiterLimit_Create(job, 4); }},
      {"SetLineStyle", IMG_CODE_SET_LINE_STYLE, IMG_KIND_ATTRIBUTE, 72,
       [&](IMG_CommandFilter* f) { return f->SetLineType(f, 6, 0.5f, 4, heap.Copy(dashes)); },
       [&] { return IMG_Command_SetLineStyle_Create(job, 6, 0.5f, 4, heap.Copy(dashes)); }},
      {"SetLineStylePlain", IMG_CODE_SET_LINE_STYLE, IMG_KIND_ATTRIBUTE, 72,
       [&](IMG_CommandFilter* f) { return f->SetLineType(f, 1, 0, 0, nullptr); },
       [&] { return IMG_Command_SetLineStyle_Create(job, 1, 9, 4, heap.Copy(dashes)); }},
      {"SetMatrix", IMG_CODE_SET_MATRIX, IMG_KIND_ATTRIBUTE, 72,
       [&](IMG_CommandFilter* f) { return f->SetMatrix(f, &matrix); },
       [&] { return IMG_Command_SetMatrix_Create(job, &matrix); }},
      {"SetSolidColor", IMG_CODE_SET_SOLID_COLOR, IMG_KIND_COLOR, 64,
       [&](IMG_CommandFilter* f) { return f->SetSolidColor(f, 2, 0, red); },
       [&] { return IMG_Command_SetSolidColor_Create(job, 2, 0, red); }},
      {"SetHatchPattern", IMG_CODE_SET_HATCH_PATTERN, IMG_KIND_COLOR, 96,
       [&](IMG_CommandFilter* f) {
         IMG_HatchRecord r = hatch;
         return f->SetHatchPattern(f, 1, &r);
       },
       [&] {
         IMG_HatchRecord r = hatch;
         r.identifier = 77;  // cleared by the replay
         return IMG_Command_SetHatchPattern_Create(job, 1, &r);
       }},
      {"SetMaskPattern", IMG_CODE_SET_MASK_PATTERN, IMG_KIND_COLOR, 112 + 2,
       [&](IMG_CommandFilter* f) {
         IMG_MaskRecord r = maskPattern;
         // The shared block says the data is not owned, but a replay passes a buffer that the
         // filter has to free. The direct call must set the flag too, or the recorded lines could
         // differ.
         r.ownsData = 1;
         return f->SetMaskPattern(f, 0, &r, heap.Copy(maskBits));
       },
       [&] { return IMG_Command_SetMaskPattern_Create(job, 0, &maskPattern, maskBits.data()); }},
      {"SetRasterPattern", IMG_CODE_SET_RASTER_PATTERN, IMG_KIND_COLOR, 96 + 4,
       [&](IMG_CommandFilter* f) {
         IMG_RasterRecord r = raster;
         r.ownsData = 1;
         return f->SetRasterPattern(f, 0, &r, heap.Copy(rasterBits));
       },
       [&] { return IMG_Command_SetRasterPattern_Create(job, 0, &raster, rasterBits.data()); }},
  };

  // Building the table allocates nothing on this heap, as the copies are made when a function of a
  // row runs. The level read here therefore holds for every row.
  const int64_t baseline = heap.InUse();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingFilter original(job), kept(job), moved(job);
    ASSERT_EQ(c.original(original.filter()), 0);
    IMG_Command* command = c.make();
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(IMG_Command_IsValid(command));
    EXPECT_EQ(command->code, c.code);
    EXPECT_EQ(command->kind, c.kind);
    EXPECT_EQ(command->size, c.size);
    EXPECT_EQ(command->referenceCount, 1);
    // The keeping replay has to come first: the next one, with move set and a single reference,
    // may take the buffers out of the command and leave nothing for a further replay.
    ASSERT_EQ(command->execute(command, kept.filter(), 0), 0);
    ASSERT_EQ(command->execute(command, moved.filter(), 1), 0);
    EXPECT_EQ(kept.lines, original.lines);
    EXPECT_EQ(moved.lines, original.lines);
    // The release has to cope with buffer fields that the moving replay has already cleared.
    EXPECT_EQ(IMG_Command_Release(command), 0);
    // Checked inside the loop so that a leak is reported under the name of its own row.
    EXPECT_EQ(heap.InUse(), baseline);
  }
  EXPECT_TRUE(heap.Reports().empty());
}

// Takes one command from its first reference up to the limit and back down to its destruction,
// watching the heap to see when the record goes.
TEST(RecordedCommand, ReferencesCountUpTo127AndTheLastReleaseDestroys) {
  RopHeap heap;
  const int64_t baseline = heap.InUse();
  IMG_Command* c = IMG_Command_InitPath_Create(heap.job());
  IMG_Command* slot = nullptr;
  ASSERT_EQ(IMG_Command_AddRef(&slot, c), 0);
  EXPECT_EQ(c->referenceCount, 2);
  // Either holder may release first: the reference taken for slot keeps the record alive.
  EXPECT_EQ(IMG_Command_Release(c), 0);  // drops only
  EXPECT_EQ(c->referenceCount, 1);
  // Adds 126 references to the one left, 1 + 126 = 127. AddRef does not release what the slot held
  // before, so writing to the same slot again still counts each time.
  for (int i = 2; i <= 127; ++i) ASSERT_EQ(IMG_Command_AddRef(&slot, c), 0);
  EXPECT_EQ(c->referenceCount, 127);
  IMG_Command* other = nullptr;
  EXPECT_EQ(IMG_Command_AddRef(&other, c), -1);  // a 128th
  EXPECT_EQ(other, nullptr);
  // Assign keeps the same limit and leaves the empty slot empty.
  EXPECT_EQ(IMG_Command_Assign(&other, c), -1);
  // 126 releases bring the count from 127 to 1, so the record must still be on the heap
  // afterwards.
  for (int i = 127; i > 1; --i) ASSERT_EQ(IMG_Command_Release(c), 0);
  EXPECT_GT(heap.InUse(), baseline);
  EXPECT_EQ(IMG_Command_Release(c), 0);  // destroys
  EXPECT_EQ(heap.InUse(), baseline);
  // The slot still holds the address of the destroyed record. AddRef overwrites it without reading
  // it; Assign would look at the old command first.
  EXPECT_EQ(IMG_Command_AddRef(&slot, nullptr), 0);
  EXPECT_EQ(slot, nullptr);
}

// Follows the counts of two commands through one slot. The creator's reference stays apart from
// the slot's, so a command that leaves the slot falls back to 1 and is not destroyed.
TEST(RecordedCommand, AssignKeepsOneReferencePerSlot) {
  RopHeap heap;
  const int64_t baseline = heap.InUse();
  IMG_Command* a = IMG_Command_InitClip_Create(heap.job());
  IMG_Command* b = IMG_Command_DrawPath_Create(heap.job());
  IMG_Command* slot = nullptr;
  ASSERT_EQ(IMG_Command_Assign(&slot, a), 0);
  EXPECT_EQ(a->referenceCount, 2);
  ASSERT_EQ(IMG_Command_Assign(&slot, a), 0);  // the same object: no change
  EXPECT_EQ(a->referenceCount, 2);
  ASSERT_EQ(IMG_Command_Assign(&slot, b), 0);
  EXPECT_EQ(slot, b);
  EXPECT_EQ(a->referenceCount, 1);
  EXPECT_EQ(b->referenceCount, 2);
  // Emptying the slot drops its reference to b, which leaves one release for each command below.
  ASSERT_EQ(IMG_Command_Assign(&slot, nullptr), 0);
  EXPECT_EQ(slot, nullptr);
  EXPECT_EQ(IMG_Command_Release(a), 0);
  EXPECT_EQ(IMG_Command_Release(b), 0);
  EXPECT_EQ(heap.InUse(), baseline);
}

// Breaks single fields of a living record by hand and checks that the functions refuse it, then
// repairs the record so that it can be freed.
TEST(RecordedCommand, InvalidCommandsAreRefusedAndLeftAlone) {
  RopHeap heap;
  IMG_Command* c = IMG_Command_ClosePath_Create(heap.job());
  IMG_Command* slot = nullptr;
  c->referenceCount = -1;
  EXPECT_FALSE(IMG_Command_IsValid(c));
  EXPECT_EQ(IMG_Command_Release(c), -1);
  EXPECT_EQ(IMG_Command_AddRef(&slot, c), -1);
  uint8_t equal = 0;
  // Validity is checked before identity, so even a command compared with itself fails here.
  EXPECT_EQ(IMG_Command_CompareBase(c, c, &equal), -1);
  RecordingFilter f(heap.job());
  // The replay callback checks its record too and returns before anything reaches the filter.
  EXPECT_EQ(c->execute(c, f.filter(), 0), -1);
  EXPECT_TRUE(f.lines.empty());
  c->referenceCount = 1;
  c->kind = 1;  // the ROP bit alone is no recorded kind
  EXPECT_FALSE(IMG_Command_IsValid(c));
  // 16 and 64 are valid only alone; together they give 80, which has neither bit 2 nor bit 4.
  c->kind = IMG_KIND_DRAW | IMG_KIND_PATH;
  EXPECT_FALSE(IMG_Command_IsValid(c));
  c->kind = IMG_KIND_COLOR | IMG_KIND_DRAW;  // the colour bit makes any kind valid
  EXPECT_TRUE(IMG_Command_IsValid(c));
  // Release refuses an invalid record, so without a valid kind here the record would stay on the
  // heap.
  c->kind = IMG_KIND_PATH;
  EXPECT_EQ(IMG_Command_Release(c), 0);
  EXPECT_EQ(IMG_Command_Init(nullptr, heap.job(), 48, 1, 16), -1);
  IMG_Command record{};
  EXPECT_EQ(IMG_Command_Init(&record, nullptr, 48, 1, 16), -1);
}

// Starts from 9, which is neither answer, so a compare that returns 0 without writing its result
// is not taken for equal.
bool Equal(IMG_Command* a, IMG_Command* b) {
  uint8_t equal = 9;
  EXPECT_EQ(a->compare(a, b, &equal), 0);
  return equal == 1;
}

// Pairs commands that differ in one respect at a time, to show which operands take part in
// equality and which are left out.
TEST(RecordedCommand, EqualityComparesPayloadsAfterKindCodeAndSize) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const std::vector<IMG_Point> p{{1, 1}, {2, 2}, {3, 3}};
  std::vector<IMG_Command*> made;
  // Collects the commands made inside the expectations, where no variable would be left to release
  // them by.
  auto keep = [&](IMG_Command* c) {
    made.push_back(c);
    return c;
  };
  // Equal points, other counts: the sizes differ already.
  IMG_Command* l3 = keep(IMG_Command_DrawLine_Create(job, 3, heap.Copy(p)));
  // The buffer holds three points but the count is 2, so the size is 64 + 16 = 80 against 88 for
  // three points, and the compare can stop there.
  IMG_Command* l2 = keep(IMG_Command_DrawLine_Create(job, 2, heap.Copy(p)));
  IMG_Command* l3b = keep(IMG_Command_DrawLine_Create(job, 3, heap.Copy(p)));
  EXPECT_FALSE(Equal(l3, l2));
  EXPECT_TRUE(Equal(l3, l3b));
  // The clip mode of ClipPath takes no part.
  EXPECT_TRUE(Equal(keep(IMG_Command_ClipPath_Create(job, 1)), keep(IMG_Command_ClipPath_Create(job, 2))));
  // Floats by value: +0 equals -0, NaN equals nothing.
  EXPECT_TRUE(Equal(keep(IMG_Command_SetStrokeWidth_Create(job, 0.0f)),
                    keep(IMG_Command_SetStrokeWidth_Create(job, -0.0f))));
  // By value a NaN differs even from an equal NaN, so only the shortcut for the same object can
  // make this command equal to itself.
  IMG_Command* nan = keep(IMG_Command_SetMiterLimit_Create(job, std::nanf("")));
  EXPECT_FALSE(Equal(nan, keep(IMG_Command_SetMiterLimit_Create(job, std::nanf("")))));
  EXPECT_TRUE(Equal(nan, nan));  // the same object
  // Form 1 counts one byte; other forms all three, and the forms must match.
  const uint8_t g1[3] = {7, 1, 1}, g2[3] = {7, 2, 2};
  // The colours share the first byte, 7, and differ in the other two, which form 1 ignores.
  EXPECT_TRUE(Equal(keep(IMG_Command_SetSolidColor_Create(job, 0, 1, g1)),
                    keep(IMG_Command_SetSolidColor_Create(job, 0, 1, g2))));
  EXPECT_FALSE(Equal(keep(IMG_Command_SetSolidColor_Create(job, 0, 0, g1)),
                     keep(IMG_Command_SetSolidColor_Create(job, 0, 0, g2))));
  EXPECT_FALSE(Equal(keep(IMG_Command_SetSolidColor_Create(job, 0, 0, g1)),
                     keep(IMG_Command_SetSolidColor_Create(job, 0, 1, g1))));
  // Raster patterns: equal blocks and data, other targets.
  const uint8_t bits[4] = {1, 2, 3, 4};
  const IMG_RasterRecord r{0, 0, 2, 2, 4, 0, 1, 1, 8, 0};
  IMG_Command* r0 = keep(IMG_Command_SetRasterPattern_Create(job, 0, &r, bits));
  EXPECT_TRUE(Equal(r0, keep(IMG_Command_SetRasterPattern_Create(job, 0, &r, bits))));
  // Everything but the second argument is the same, so that argument has to be part of the
  // comparison.
  EXPECT_FALSE(Equal(r0, keep(IMG_Command_SetRasterPattern_Create(job, 1, &r, bits))));
  // Dashes count as dash count x 4 bytes, beyond the first count bytes too.
  const std::vector<float> d1{3, 1}, d2{3, 2};
  // Two dashes make 8 bytes. The lists differ in their second float, which starts at byte 4, so
  // comparing just 2 bytes would miss it.
  EXPECT_FALSE(Equal(keep(IMG_Command_SetLineStyle_Create(job, 6, 0, 2, heap.Copy(d1))),
                     keep(IMG_Command_SetLineStyle_Create(job, 6, 0, 2, heap.Copy(d2)))));
  // The same two lists under type 1 are equal, since that type keeps no dashes.
  EXPECT_TRUE(Equal(keep(IMG_Command_SetLineStyle_Create(job, 1, 0, 2, heap.Copy(d1))),
                    keep(IMG_Command_SetLineStyle_Create(job, 1, 0, 2, heap.Copy(d2)))));
  // Image masks of equal blocks with other bits are other drawings.
  const IMG_ImageMaskRecord mb{0, 0, 1, 0, 0, 1, 0, 0, 8, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  const uint8_t m1 = 0xF0, m2 = 0x0F;
  EXPECT_FALSE(Equal(keep(IMG_Command_DrawImageMask_Create(job, &mb, &m1, 0)),
                     keep(IMG_Command_DrawImageMask_Create(job, &mb, &m2, 0))));
  // DrawImage ignores the release flags and the two bytes after them.
  const uint8_t px[8] = {0};
  IMG_ImageRecord i1 = ImageBlock(8, 0), i2 = ImageBlock(8, 0);
  // Three fields are changed at once, and the images still have to compare equal.
  i2.ownsData = 0;
  i2.centreSnap = 0;
  i2.averagingEnable = 1;
  EXPECT_TRUE(Equal(keep(IMG_Command_DrawImage_Create(job, &i1, nullptr, nullptr, px, 0)),
                    keep(IMG_Command_DrawImage_Create(job, &i2, nullptr, nullptr, px, 0))));
  // Added on top of the three ignored differences, so this field alone turns the result.
  i2.enlargementEnable = 1;
  EXPECT_FALSE(Equal(keep(IMG_Command_DrawImage_Create(job, &i1, nullptr, nullptr, px, 0)),
                     keep(IMG_Command_DrawImage_Create(job, &i2, nullptr, nullptr, px, 0))));
  // Different types never compare equal.
  EXPECT_FALSE(Equal(keep(IMG_Command_InitPath_Create(job)), keep(IMG_Command_ClosePath_Create(job))));
  for (IMG_Command* c : made) EXPECT_EQ(IMG_Command_Release(c), 0);
}

// Passes operands that the create functions must reject, then checks that no half-built record
// stayed on the heap.
TEST(RecordedCommand, RefusedOperandsMakeNoCommand) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const int64_t baseline = heap.InUse();
  std::vector<IMG_Point> curve(3, IMG_Point{1, 1});
  // The points lie in a vector, so these calls rely on a refused create leaving the caller's
  // buffer alone.
  EXPECT_EQ(IMG_Command_Bezier_Create(job, nullptr, curve.data(), 0, 1), nullptr);
  // The last argument picks the drawn form with 1 and the path form with 0; 2 is neither.
  EXPECT_EQ(IMG_Command_Bezier_Create(job, nullptr, curve.data(), 1, 2), nullptr);
  EXPECT_EQ(IMG_Command_DrawLine_Create(job, -1, curve.data()), nullptr);
  EXPECT_EQ(IMG_Command_DrawLine_Create(job, 70000, curve.data()), nullptr);
  EXPECT_EQ(IMG_Command_DrawLine_Create(nullptr, 1, curve.data()), nullptr);
  IMG_ImageRecord image = ImageBlock(-1, 0);
  EXPECT_EQ(IMG_Command_DrawImage_Create(job, &image, nullptr, nullptr, nullptr, 0), nullptr);
  IMG_MaskRecord mask{};
  // A negative size has to be caught before it reaches an allocation or a copy.
  mask.dataSize = -4;
  EXPECT_EQ(IMG_Command_SetMaskPattern_Create(job, 0, &mask, nullptr), nullptr);
  EXPECT_EQ(heap.InUse(), baseline);
}

// Replays one image twice with move set, first with two references and then with one, to show that
// the flag alone does not give the buffers away.
TEST(RecordedCommand, SharedImageHandsOverCopiesAndASoleOwnerItsBuffers) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const uint8_t px[8] = {1, 2, 3, 4, 5, 6, 7, 8}, pal[6] = {9, 9, 9, 8, 8, 8};
  const IMG_ImageRecord block = ImageBlock(8, 6);
  // The create function returns the common part, which stands first in the record, so the cast
  // reaches the payload behind it.
  auto* c = reinterpret_cast<IMG_Command_DrawImage*>(
      IMG_Command_DrawImage_Create(job, &block, nullptr, pal, px, 0));
  ASSERT_NE(c, nullptr);
  IMG_Command* second = nullptr;
  ASSERT_EQ(IMG_Command_AddRef(&second, &c->base), 0);
  // The addresses are kept because equal contents would not tell a kept buffer from a replaced
  // one.
  uint8_t* const image = c->imageData;
  uint8_t* const palette = c->palette;
  RecordingFilter f(job);
  ASSERT_EQ(c->base.execute(&c->base, f.filter(), 1), 0);  // two owners: copies
  EXPECT_EQ(c->imageData, image);
  EXPECT_EQ(c->palette, palette);
  // The filter has freed the buffers it was given by now, so the last byte shows that it got a
  // copy and the command's own data is intact.
  EXPECT_EQ(c->imageData[7], 8);
  ASSERT_EQ(IMG_Command_Release(second), 0);
  // Read after the second reference is gone, so the drop measured below comes from the hand-over
  // alone.
  const int64_t before = heap.InUse();
  ASSERT_EQ(c->base.execute(&c->base, f.filter(), 1), 0);  // sole owner: the buffers go
  EXPECT_EQ(c->imageData, nullptr);
  EXPECT_EQ(c->palette, nullptr);
  EXPECT_LT(heap.InUse(), before);  // the filter freed them, nothing was copied
  // The filter cannot tell a copy from a moved buffer: both calls give the same line.
  EXPECT_EQ(f.lines[0], f.lines[1]);
  EXPECT_EQ(IMG_Command_Release(&c->base), 0);
}

// A raster pattern keeps its data even when the command is the sole owner and move is set, so it
// can be replayed any number of times.
TEST(RecordedCommand, RasterPatternReplaysACopyEveryTime) {
  RopHeap heap;
  const uint8_t bits[4] = {0, 255, 255, 0};
  const IMG_RasterRecord r{0, 0, 2, 2, 4, 0, 1, 1, 8, 0};
  auto* c = reinterpret_cast<IMG_Command_SetRasterPattern*>(
      IMG_Command_SetRasterPattern_Create(heap.job(), 0, &r, bits));
  uint8_t* const own = c->data;
  RecordingFilter f(heap.job());
  ASSERT_EQ(c->base.execute(&c->base, f.filter(), 1), 0);
  ASSERT_EQ(c->base.execute(&c->base, f.filter(), 1), 0);
  // The same address after two moving replays shows that the data never left the command.
  EXPECT_EQ(c->data, own);
  EXPECT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], f.lines[1]);
  EXPECT_EQ(IMG_Command_Release(&c->base), 0);
}

// Feeds the size estimate scales below 1, above 1, negative, zero, tiny and not a number. The
// result must stay a usable int32_t in each case.
TEST(RecordedCommand, ImageSizeScalesByTheInverseScaleAndSaturates) {
  IMG_ImageRecord block = ImageBlock(1000, 30);
  block.maskSize = 100;
  // The inverse scales multiply, 1/0.5 x 1/0.5 = 4, so the mask's 100 bytes count as 400 and the
  // image's 1000 as 4000. The palette's 30 bytes are not scaled.
  block.a = block.d = 0.5f;
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), 168 + 30 + 400 + 4000);
  block.a = block.d = 2;  // magnified: no scaling
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), 168 + 30 + 100 + 1000);
  block.a = -0.25f;  // mirrored: the Part's rule counts it as 1
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), 168 + 30 + 100 + 1000);
  // Only one direction is zero here, d is still 2, and that is enough to reach the limit.
  block.a = 0;  // no division by zero: the estimate saturates
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), std::numeric_limits<int32_t>::max());
  // Each inverse is about 1e30 and their product 1e60, past the range of float as well as int32_t,
  // so the limit must apply before the value is converted to an integer.
  block.a = 1e-30f;
  block.d = 1e-30f;
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), std::numeric_limits<int32_t>::max());
  // A NaN counts as a scale of 1 in both directions.
  block.a = block.d = std::nanf("");
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), 168 + 30 + 100 + 1000);
  // No scaling is needed to overflow here: the fixed part added to the largest image size already
  // would.
  block.imageSize = std::numeric_limits<int32_t>::max();
  block.a = block.d = 1;
  EXPECT_EQ(IMG_Command_DrawImage_EstimateSize(&block), std::numeric_limits<int32_t>::max());
}

// Uses up a small heap in two stages, so that first a buffer copy and then a record fails, and
// checks the report and the clean-up of each.
TEST(RecordedCommand, ShortHeapIsReportedAndReplaysGiveBackWhatTheyTook) {
  RopHeap heap(1u << 17);
  IMG_Context* job = heap.job();
  const std::vector<uint8_t> pixels(8000, 255), palette{0, 0, 0, 255, 255, 255};
  IMG_ImageRecord block = ImageBlock(8000, 6);
  IMG_Command* image = IMG_Command_DrawImage_Create(job, &block, nullptr, palette.data(), pixels.data(), 0);
  ASSERT_NE(image, nullptr);
  IMG_Command* second = nullptr;
  // With a second reference the replay has to copy its buffers although move is set, and the copy
  // is what must run short.
  IMG_Command_AddRef(&second, image);
  // Fill the heap: the palette copy still fits, the image copy does not.
  std::vector<void*> blocks;
  while (void* b = IMG_Memory_Alloc(job->memory, 1024)) blocks.push_back(b);
  // Drops what was reported up to here, so that the count of 1 below belongs to the replay.
  heap.ClearReports();
  RecordingFilter f(job);
  // Read after the filling, as the blocks stay allocated during the replay.
  const int64_t before = heap.InUse();
  EXPECT_EQ(image->execute(image, f.filter(), 1), -1);
  // The filter must not be called with only part of the operands, so both copies have to exist
  // before the call.
  EXPECT_TRUE(f.lines.empty());
  EXPECT_EQ(heap.InUse(), before);  // the palette copy went back
  ASSERT_EQ(heap.Reports().size(), 1u);
  // rfind from position 0 tests for a prefix, which leaves the file and place named at the end of
  // the message open.
  EXPECT_EQ(heap.Reports()[0].rfind("Cannot allocate buffer 8000 bytes file = ", 0), 0u) << heap.Reports()[0];
  // No room for a record either.
  while (void* b = IMG_Memory_Alloc(job->memory, 16)) blocks.push_back(b);
  heap.ClearReports();
  // Even this command without operands needs a record, and the 16-byte blocks have left no room
  // for it.
  EXPECT_EQ(IMG_Command_InitPath_Create(job), nullptr);
  ASSERT_EQ(heap.Reports().size(), 1u);
  EXPECT_EQ(heap.Reports()[0].rfind("Cannot allocate object IMG_Command_InitPath file = ", 0), 0u);
  for (void* b : blocks) IMG_Memory_Free(job->memory, b);
  // second and image are the same record, so the first call drops a reference and the next one
  // destroys it.
  EXPECT_EQ(IMG_Command_Release(second), 0);
  EXPECT_EQ(IMG_Command_Release(image), 0);
}

// Runs colours through the black test by form. Form 1 looks at the first byte, where FF is black
// whatever follows and 0 is not; forms 0 and 3 need all three bytes to be 0.
TEST(RecordedCommand, BlackIsFormOneFFOrThreeZeros) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const uint8_t ff[3] = {0xFF, 1, 1}, zero[3] = {0, 0, 0}, grey[3] = {0, 0, 1};
  struct Row {
    int32_t form;
    const uint8_t* color;
    bool black;
  } rows[] = {{1, ff, true}, {1, zero, false}, {0, zero, true}, {3, zero, true}, {0, grey, false}, {0, ff, false}};
  for (const Row& row : rows) {
    IMG_Command* c = IMG_Command_SetSolidColor_Create(job, 0, row.form, row.color);
    EXPECT_EQ(IMG_Command_IsBlackColor(c), row.black) << row.form;
    IMG_Command_Release(c);
  }
  IMG_Command* other = IMG_Command_InitClip_Create(job);
  // A command of another type, like a null one below, is simply not black; the test needs no check
  // before the call.
  EXPECT_FALSE(IMG_Command_IsBlackColor(other));
  EXPECT_FALSE(IMG_Command_IsBlackColor(nullptr));
  IMG_Command_Release(other);
}

// Sets up a hatch command in memory the caller provides instead of a heap record.
TEST(RecordedCommand, HatchSetUpInPlaceNeedsItsBase) {
  RopHeap heap;
  IMG_HatchRecord block{};
  // The record lies on the stack, so it is never released here: the last release would try to free
  // it to the job's heap.
  IMG_Command_SetHatchPattern record{};
  // Without a job the common part fails, and execute must then stay null so that the record cannot
  // pass as valid.
  EXPECT_EQ(IMG_Command_SetHatchPattern_Init(&record, nullptr, 0, &block), -1);
  EXPECT_EQ(record.base.execute, nullptr);
  ASSERT_EQ(IMG_Command_SetHatchPattern_Init(&record, heap.job(), 1, &block), 0);
  EXPECT_TRUE(IMG_Command_IsValid(&record.base));
  EXPECT_EQ(record.base.code, IMG_CODE_SET_HATCH_PATTERN);
}

}  // namespace
