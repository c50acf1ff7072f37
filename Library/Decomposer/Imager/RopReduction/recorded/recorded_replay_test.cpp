// Recorded commands replayed into the imager's own terminal filter: the
// page sees exactly what the original calls gave it, and the buffers the
// commands hand over are the ones the page takes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "recorded_draw_commands.h"
#include "recorded_state_commands.h"
#include "Imager/src/commands/img_command_processor.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/testing/img_doubles.h"

namespace {

using velgfx::testing::ImagerLog;
using velgfx::testing::JobFixture;

// One call in two forms, run at the same place in the sequence: original calls the filter
// directly, make builds the recorded command that replays it. Both get the context so that buffers
// to be handed over can be allocated from its heap.
struct Step {
  std::function<int32_t(IMG_CommandFilter*, IMG_Context*)> original;
  std::function<IMG_Command*(IMG_Context*)> make;
};

// Buffers that are handed over must come from the imager heap, so a stack array won't do. The size
// is in bytes: the floats {3, 1} take 8, the mask bytes {0xF0, 0x0F} take 2. The block is raw
// memory that std::copy assigns into, so T has to be a plain type.
template <typename T>
T* HeapCopy(IMG_Context* c, std::vector<T> values) {
  auto* block = static_cast<T*>(IMG_Memory_Alloc(c->memory, uint32_t(values.size() * sizeof(T))));
  std::copy(values.begin(), values.end(), block);
  return block;
}

// Each run gets its own fixture and page, so drawing state from one pass is not carried into the
// other. In both modes the calls enter at the filter after the processor's first one, which makes
// the two logs comparable.
std::vector<std::string> RunSteps(const std::vector<Step>& steps, bool replay) {
  JobFixture fx;
  EXPECT_EQ(fx.StartPage(), 0);
  IMG_CommandFilter* terminator = fx.job()->processor->first->next;
  IMG_Context* c = fx.context();
  for (const Step& step : steps) {
    if (!replay) {
      EXPECT_EQ(step.original(terminator, c), 0);
      continue;
    }
    IMG_Command* command = step.make(c);
    EXPECT_NE(command, nullptr);
    // EXPECT does not stop the function, and the fatal ASSERT forms need a void return type, so a
    // null command is reported above and skipped here before it is dereferenced.
    if (!command) continue;
    // The last argument, 1, asks the command to give away its buffer; RasterExecute ignores it and
    // passes a copy. The release comes after the replay because it drops the reference that make
    // returned.
    EXPECT_EQ(command->execute(command, terminator, 1), 0);
    EXPECT_EQ(IMG_Command_Release(command), 0);
  }
  EXPECT_TRUE(fx.Lines("REQUIRE").empty());
  return ImagerLog();
}

TEST(RecordedReplay, PageSeesTheOriginalCalls) {
  // Static constants can be used in the lambdas without a capture. The three pattern records below
  // are locals captured by reference, so they must outlive steps.
  static const uint8_t kRed[3] = {255, 0, 0};
  static const IMG_Point kA{2, 3}, kB{40, 30}, kC{10, 10};
  static const IMG_Matrix kScale{2, 0, 0, 2, 5, 5};
  static const IMG_EllipseArgs kEllipse{20, 20, 8, 6, 0, 360, 0};
  IMG_HatchRecord hatch{0, 0, 0, 0, {0, 0, 0}, {255, 255, 255}, 1, 0, 3, 0};
  IMG_MaskRecord mask{0, 0, 8, 2, 2, 1, 0, 0, {0, 0, 0}, {255, 255, 255}, 1, 0, 0};
  IMG_RasterRecord raster{0, 0, 2, 2, 4, 1, 1, 1, 8, 0};
  const std::vector<Step> steps = {
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetSolidColor(f, 2, 0, kRed); },
       [](IMG_Context* c) { return IMG_Command_SetSolidColor_Create(c, 2, 0, kRed); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetDrawMode(f, 0); },
       [](IMG_Context* c) { return IMG_Command_SetDrawMode_Create(c, 0); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetFillMode(f, 1); },
       [](IMG_Context* c) { return IMG_Command_SetFillRule_Create(c, 1); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->DrawRectangle(f, &kA, &kB, 1); },
       [](IMG_Context* c) { return IMG_Command_DrawRectangle_Create(c, &kA, &kB, 1); }},
      {[](IMG_CommandFilter* f, IMG_Context* c) {
         // The array is built inside the lambda because the call takes it over; one shared buffer
         // could not serve both runs.
         return f->DrawLine(f, 3, HeapCopy<IMG_Point>(c, {{1, 1}, {9, 9}, {1, 9}}));
       },
       [](IMG_Context* c) { return IMG_Command_DrawLine_Create(c, 3, HeapCopy<IMG_Point>(c, {{1, 1}, {9, 9}, {1, 9}})); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetLineWidth(f, 2); },
       [](IMG_Context* c) { return IMG_Command_SetStrokeWidth_Create(c, 2); }},
      {[](IMG_CommandFilter* f, IMG_Context* c) { return f->SetLineType(f, 6, 0, 2, HeapCopy<float>(c, {3, 1})); },
       [](IMG_Context* c) { return IMG_Command_SetLineStyle_Create(c, 6, 0, 2, HeapCopy<float>(c, {3, 1})); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetMatrix(f, &kScale); },
       [](IMG_Context* c) { return IMG_Command_SetMatrix_Create(c, &kScale); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->InitPath(f); },
       [](IMG_Context* c) { return IMG_Command_InitPath_Create(c); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->MovePoint(f, &kA); },
       [](IMG_Context* c) { return IMG_Command_MovePoint_Create(c, &kA); }},
      {[](IMG_CommandFilter* f, IMG_Context*) {
         // The direct call gets a stack array, while the recorded form needs a heap copy, because
         // the command adopts its points.
         IMG_Point p[2] = {{20, 3}, {20, 20}};
         return f->AddLinePath(f, p, 2, 4);
       },
       [](IMG_Context* c) { return IMG_Command_AddLinePath_Create(c, HeapCopy<IMG_Point>(c, {{20, 3}, {20, 20}}), 2); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->ClosePath(f); },
       [](IMG_Context* c) { return IMG_Command_ClosePath_Create(c); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->DrawPath(f); },
       [](IMG_Context* c) { return IMG_Command_DrawPath_Create(c); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->SetRectangleClip(f, 2, &kA, &kB); },
       [](IMG_Context* c) { return IMG_Command_SetRectangleClip_Create(c, 2, &kA, &kB); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->InitClip(f); },
       [](IMG_Context* c) { return IMG_Command_InitClip_Create(c); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->MovePoint(f, &kC); },
       [](IMG_Context* c) { return IMG_Command_MovePoint_Create(c, &kC); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->AddRectanglePath(f, &kB); },
       [](IMG_Context* c) { return IMG_Command_AddRectanglePath_Create(c, &kB); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->ClipPath(f, 1); },
       [](IMG_Context* c) { return IMG_Command_ClipPath_Create(c, 1); }},
      {[&](IMG_CommandFilter* f, IMG_Context*) {
         // A copy is passed so that a write by the filter can't reach the next use of hatch. The
         // recorded side needs none, as the command stores its own.
         IMG_HatchRecord r = hatch;
         return f->SetHatchPattern(f, 0, &r);
       },
       [&](IMG_Context* c) { return IMG_Command_SetHatchPattern_Create(c, 0, &hatch); }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->DrawEllipse(f, &kEllipse); },
       [](IMG_Context* c) { return IMG_Command_Ellipse_Create(c, &kEllipse, 1); }},
      {[&](IMG_CommandFilter* f, IMG_Context* c) {
         IMG_MaskRecord r = mask;
         return f->SetMaskPattern(f, 0, &r, HeapCopy<uint8_t>(c, {0xF0, 0x0F}));
       },
       [&](IMG_Context* c) { return IMG_Command_SetMaskPattern_Create(c, 0, &mask, HeapCopy<uint8_t>(c, {0xF0, 0x0F})); }},
      {[&](IMG_CommandFilter* f, IMG_Context* c) {
         IMG_RasterRecord r = raster;
         return f->SetRasterPattern(f, 0, &r, HeapCopy<uint8_t>(c, {0, 255, 255, 0}));
       },
       [&](IMG_Context* c) {
         return IMG_Command_SetRasterPattern_Create(c, 0, &raster, HeapCopy<uint8_t>(c, {0, 255, 255, 0}));
       }},
      {[](IMG_CommandFilter* f, IMG_Context*) { return f->DrawRectangle(f, &kC, &kB, 0); },
       [](IMG_Context* c) { return IMG_Command_DrawRectangle_Create(c, &kC, &kB, 0); }},
  };
  const std::vector<std::string> original = RunSteps(steps, false);
  const std::vector<std::string> replayed = RunSteps(steps, true);
  // Two empty logs would compare equal, so this check demands more log lines than steps: with the
  // 23 steps above, at least 24.
  EXPECT_GT(original.size(), steps.size());
  EXPECT_EQ(replayed, original);
}

}  // namespace
