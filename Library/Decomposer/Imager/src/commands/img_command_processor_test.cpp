// The command processor and the filter chain of a page.
#include <gtest/gtest.h>

#include <algorithm>

#include "img_command_processor.h"
#include "Imager/src/memory/img_memory.h"
#include "Imager/src/page/img_page.h"
#include "Imager/testing/img_doubles.h"

namespace velgfx::testing {
namespace {

using Lines = std::vector<std::string>;

// Stands in front of the chain's next filter and logs what passes.
struct Spy {
  // Must stay the first member: the operations receive a pointer to base and cast it back to Spy.
  IMG_CommandFilter base;
  // The real terminator, which still carries out the commands.
  IMG_CommandFilter* inner;
  std::vector<std::string>* seen;
};

// Generates one logging function per operation. SpyDrawLine, for instance, records "DrawLine" and
// then returns inner->DrawLine(inner, count, points). The name is logged before the call, so a
// command that fails further down is recorded as well, and the inner filter gets itself as first
// argument, not the spy.
#define SPY_OP(name, params, args)                                               \
  int32_t Spy##name(IMG_CommandFilter* f IMG_STRIP params) {                     \
    Spy* s = reinterpret_cast<Spy*>(f);                                          \
    s->seen->push_back(#name);                                                   \
    return s->inner->name(s->inner IMG_STRIP args);                              \
  }
IMG_COMMAND_OPERATIONS(SPY_OP)
#undef SPY_OP

class ChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(fx.job(), nullptr);
    ASSERT_EQ(fx.StartPage(), 0);
    processor = fx.job()->processor;
    // Watch what the first filter hands to the terminator.
    IMG_CommandFilter* first = processor->first;
    spy.inner = first->next;
    spy.seen = &seen;
    // Copying the terminator's record first gives the spy the same context, page number and null
    // link. The operations are replaced afterwards; in the other order the copy would overwrite
    // them.
    spy.base = *first->next;
#define SPY_SET(name, params, args) spy.base.name = Spy##name;
    IMG_COMMAND_OPERATIONS(SPY_SET)
#undef SPY_SET
    first->next = &spy.base;
  }
  void TearDown() override {
    // The real terminator must be back in place before the fixture cleans up. The members are
    // destroyed in reverse order, so spy is gone by the time fx is, and a chain still pointing at
    // it would be followed into a dead object. A null processor means SetUp stopped early and
    // nothing was relinked.
    if (processor) processor->first->next = spy.inner;
  }
  JobFixture fx;
  IMG_CommandProcessor* processor = nullptr;
  Spy spy{};
  std::vector<std::string> seen;
};

TEST_F(ChainTest, RopFilterComesFirstAndPassesEveryCommandAtOnce) {
  IMG_CommandFilter* first = processor->first;
  EXPECT_EQ(first->pageNumber, 1);
  EXPECT_EQ(spy.inner->next, nullptr);  // the terminator ends the chain
  const int16_t line[4] = {0, 0, 5, 5};
  // Kind 0 with code 13 is also what a new processor starts with; it passes without a report.
  ASSERT_EQ(IMG_CommandProcessor_SetRopMode(processor, 0, 13), 0);
  ASSERT_EQ(IMG_CommandProcessor_DrawLine(processor, 2, line), 0);
  ASSERT_EQ(IMG_CommandProcessor_Forward(processor, &IMG_CommandFilter::SaveClip), 0);
  EXPECT_EQ(seen, (Lines{"SetRopMode", "DrawLine", "SaveClip"}));
  EXPECT_TRUE(Reports().empty());
}

TEST_F(ChainTest, NonCopyRopIsReportedAndPassedOnWithoutDroppingThePath) {
  const IMG_Point p{1, 1};
  ASSERT_EQ(IMG_CommandProcessor_Forward(processor, &IMG_CommandFilter::MovePoint, &p), 0);
  ASSERT_EQ(IMG_CommandProcessor_SetRopMode(processor, 0, 5), 0);
  // 0x5A appears as 90 in the report, which prints the code in decimal. Kind 0 is reported as R2
  // and kind 1 as R3.
  ASSERT_EQ(IMG_CommandProcessor_SetRopMode(processor, 1, 0x5A), 0);
  EXPECT_EQ(seen, (Lines{"MovePoint", "SetRopMode", "SetRopMode"}));
  EXPECT_EQ(Reports(), (Lines{"   1:R2   5 Unsupported\n", "   1:R3  90 Unsupported\n"}));
  // The path begun by MovePoint has to survive both changes, and the page still stores the last
  // code although it was reported.
  EXPECT_NE(processor->page->currentPath, nullptr);
  EXPECT_EQ(processor->page->graphicsContext.ropCode, 0x5A);
}

TEST_F(ChainTest, DegenerateLinesAreDroppedAndClosedRectanglesFilledAsRectangles) {
  const int16_t three_equal[6] = {2, 2, 2, 2, 2, 2};
  EXPECT_EQ(IMG_CommandProcessor_DrawLine(processor, 3, three_equal), 0);
  EXPECT_TRUE(seen.empty());
  // One point above the limit of five, so the equality test is skipped and the line goes through.
  const int16_t six_equal[12] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
  EXPECT_EQ(IMG_CommandProcessor_DrawLine(processor, 6, six_equal), 0);
  EXPECT_EQ(seen, (Lines{"DrawLine"}));

  const int16_t box[10] = {0, 0, 10, 0, 10, 5, 0, 5, 0, 0};
  seen.clear();
  // The same box is drawn twice, and only the draw mode differs: at first it stays a line, and in
  // mode 0 it arrives as a rectangle.
  ASSERT_EQ(IMG_CommandProcessor_DrawLine(processor, 5, box), 0);  // stroke mode: a line
  ASSERT_EQ(IMG_CommandProcessor_SetDrawMode(processor, 0), 0);
  fx.Clear();
  ASSERT_EQ(IMG_CommandProcessor_DrawLine(processor, 5, box), 0);
  EXPECT_EQ(seen, (Lines{"DrawLine", "SetDrawMode", "DrawRectangle"}));
  EXPECT_EQ(fx.Lines("shape.Create"), (Lines{"shape.Create rect 0,0-10,5 exact=1"}));
}

TEST_F(ChainTest, LineTypesBringTheirOwnDashes) {
  // The count of 99 and the null data must both be ignored, because type 4 has its own four
  // lengths.
  ASSERT_EQ(IMG_CommandProcessor_SetLineType(processor, 4, 0.5f, 99, nullptr), 0);
  const IMG_GraphicsContext& gc = processor->page->graphicsContext;
  ASSERT_EQ(gc.dashCount, 4);
  EXPECT_EQ(gc.dashArray[0], 3);
  EXPECT_EQ(gc.dashArray[1], 1);
  EXPECT_EQ(gc.dashArray[3], 1);
  EXPECT_EQ(gc.dashOffset, 0.5f);
  const float custom[3] = {2, 4, 6};
  ASSERT_EQ(IMG_CommandProcessor_SetLineType(processor, 6, 0, 3, custom), 0);
  EXPECT_EQ(gc.dashArray[2], 6);
  // Type 1 takes no dashes even when data is given, and the earlier array must be gone from the
  // graphics context.
  ASSERT_EQ(IMG_CommandProcessor_SetLineType(processor, 1, 0, 3, custom), 0);
  EXPECT_EQ(gc.dashArray, nullptr);
  EXPECT_EQ(gc.dashCount, 0);
}

TEST_F(ChainTest, ImagesLoseSmoothingUnderNonCopyRopAndNeverMixDataWithAFile) {
  IMG_ImageRecord record{};
  record.averagingEnable = 1;
  record.enlargementEnable = 1;
  const uint8_t data[4] = {};
  // Memory data and a file name together are refused before the chain is reached, so nothing is
  // logged.
  EXPECT_EQ(IMG_CommandProcessor_DrawImage(processor, &record, nullptr, nullptr, data, "file"), -1);
  EXPECT_TRUE(seen.empty());
  IMG_CommandProcessor_SetRopMode(processor, 1, 0x66);
  seen.clear();
  // ROP3 0x66 may start a reducible run: the first filter holds the image.
  EXPECT_EQ(IMG_CommandProcessor_DrawImage(processor, &record, data, nullptr, data, nullptr), 0);
  EXPECT_EQ(record.averagingEnable, 0);
  EXPECT_EQ(record.enlargementEnable, 0);
  EXPECT_TRUE(seen.empty());
  EXPECT_NE(std::find(Reports().begin(), Reports().end(), "   1:MaskData found in draw image command"),
            Reports().end());
  // A flush sends the run on unreduced; with no image shape in the library
  // yet the draw fails once the terminator has it.
  EXPECT_EQ(IMG_CommandFilter_FlushChain(processor->first), -1);
  // The spy's own Flush is logged first, since the last filter is flushed first. The held commands
  // follow when the ROP filter is flushed, so the test looks at the end of the log.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "SetRopMode");
  EXPECT_EQ(seen.back(), "DrawImage");
}

TEST_F(ChainTest, ExhaustedHeapIsReportedTwiceThenAsNoBuffer) {
  // Take the whole heap so that the copy of the points cannot be made.
  IMG_MemoryContext* memory = fx.context()->memory;
  // Large blocks take most of the heap and blocks of 16 bytes use up the rest. The line below
  // needs exactly that size: 2 points of two 4-byte floats.
  std::vector<void*> taken;
  while (void* block = IMG_Memory_Alloc(memory, 4096)) taken.push_back(block);
  while (void* block = IMG_Memory_Alloc(memory, 16)) taken.push_back(block);
  const int16_t line[4] = {0, 0, 5, 5};
  EXPECT_EQ(IMG_CommandProcessor_DrawLine(processor, 2, line), -1);
  // One report for the first try, one for the try after the flush, and the final one with the page
  // number.
  ASSERT_EQ(Reports().size(), 3u);
  EXPECT_EQ(Reports()[0].rfind("Cannot allocate buffer 16 bytes file = ", 0), 0u);
  EXPECT_EQ(Reports()[1].rfind("Cannot allocate buffer 16 bytes file = ", 0), 0u);
  EXPECT_EQ(Reports()[2].rfind("   1:No Buffer 16 bytes file = ", 0), 0u);
  EXPECT_EQ(seen, (Lines{"Flush"}));  // the chain was flushed between the tries
  for (void* block : taken) IMG_Memory_Free(memory, block);
}

TEST_F(ChainTest, FlushChainGoesFromTheLastFilterToTheFirst) {
  ASSERT_EQ(IMG_CommandFilter_FlushChain(processor->first), 0);
  // A single entry shows that flushing the ROP filter does not pass Flush on; the chain function
  // visits the filters itself.
  EXPECT_EQ(seen, (Lines{"Flush"}));
}

}  // namespace
}  // namespace velgfx::testing

namespace velgfx::testing {
namespace {

// Works on the unmodified chain, so it uses a fixture of its own instead of the one with the spy.
// The failure starts in the terminator and has to come back through the first filter.
TEST(CommandProcessor, ChainThatFailsToDestroyKeepsTheProcessor) {
  JobFixture fx;
  ASSERT_EQ(fx.StartPage(), 0);
  IMG_CommandProcessor* processor = fx.job()->processor;
  IMG_CommandFilter* terminator = processor->first->next;
  IMG_Context* context = terminator->context;
  terminator->context = nullptr;  // the terminator can no longer free itself
  EXPECT_EQ(IMG_CommandProcessor_Destroy(processor), -1);
  // Both pointers must remain, because the second call below needs them to finish the work.
  EXPECT_NE(processor->first, nullptr);
  EXPECT_NE(processor->page, nullptr);
  terminator->context = context;
  EXPECT_EQ(IMG_CommandProcessor_Destroy(processor), 0);
  // The processor is already gone, so the job must not destroy it again when the fixture ends.
  fx.job()->processor = nullptr;
}

}  // namespace
}  // namespace velgfx::testing
