#include "sif/recoder/sif_es_block_simplifier.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "sif/recoder/sif_es_recoder_testing.h"

namespace {

using recoder_testing::Heap;

struct SimplifierDeleter {
  void operator()(SIF_ES_BlockSimplifier* s) const { SIF_ES_BlockSimplifier_Destroy(s); }
};
using Simplifier = std::unique_ptr<SIF_ES_BlockSimplifier, SimplifierDeleter>;

// The final 0 creates the simplifier without lines of its own, so these tests must pass a view of
// a Window to the passes. Height comes last here, unlike in CreateDefault, so that it can default.
Simplifier make(int32_t width, int32_t bpp, int32_t threshold, int32_t keepTest, int32_t height = 30) {
  return Simplifier(SIF_ES_BlockSimplifier_CreateDefault(width, height, bpp, threshold, 0, keepTest, 1, 0));
}

// Four lines with the room the passes need around them.
struct Window {
  int32_t width, bpp, stride;
  std::vector<uint8_t> block;
  std::array<uint8_t*, 4> lines;
  // stride must stay declared before block, because members are initialised in declaration order
  // and the block's size is computed from it. For w = 3 and b = 1 the stride is 67, the block has
  // 332 bytes and the lines start at 32, 99, 166 and 233. The line pointers lead into this
  // object's own block, so a copied Window would still point at the first one's pixels.
  Window(int32_t w, int32_t b) : width(w), bpp(b), stride((w + 64) * b), block(size_t(4 * stride + 64 * b), 0) {
    for (int i = 0; i < 4; ++i) lines[i] = block.data() + 32 * b + i * stride;
  }
  // x may lie beyond width: the gap between lines is 64 pixels, which the padding test uses to
  // look at columns 10 and 11 of a 10 pixel line.
  uint8_t* px(int line, int x) { return lines[line] + x * bpp; }
  void set1(int line, int x, uint8_t v) { *px(line, x) = v; }
  void set4(int line, int x, uint32_t v) { std::memcpy(px(line, x), &v, 4); }
  uint32_t get4(int line, int x) {
    uint32_t v;
    std::memcpy(&v, px(line, x), 4);
    return v;
  }
  // Pixel i of block b in block order: column by column, lines 1 to 3.
  uint8_t* block_px(int b, int i) { return px(1 + i % 3, 3 * b + i / 3); }
  uint8_t* const* view() const { return lines.data(); }
};

TEST(BlockSimplifier, OneByteBlockGoesToTwoLevelsThenTheRefilterFlattensIt) {
  for (int32_t keep : {0, 1}) {
    SCOPED_TRACE(keep);
    Simplifier s = make(3, 1, 32, keep);
    Window w(3, 1);
    // The range is 90, above the threshold 32, and the mean is 180 / 9 = 20. Split at the mean,
    // the groups are eight tens and a single 100, so the two levels equal the input and the pixels
    // come back unchanged.
    const uint8_t values[9] = {10, 10, 10, 10, 10, 10, 10, 10, 100};
    for (int i = 0; i < 9; ++i) *w.block_px(0, i) = values[i];
    SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(*w.block_px(0, i), values[i]) << i;
    EXPECT_EQ(s->activity[0], 90);
    EXPECT_EQ(s->means[0], 20);
    EXPECT_EQ(s->model->histogram[90], 1);
    EXPECT_EQ(s->linesDone, 3);
    // The recorded range 90 is below 106, so now the block falls to its mean of 20. linesDone
    // stays at 3 because the refilter goes over the same group again instead of advancing.
    SIF_ES_BlockSimplifier_Refilter(s.get(), w.view(), 106);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(*w.block_px(0, i), 20) << i;
    EXPECT_EQ(s->activity[0], 0);
    EXPECT_EQ(s->linesDone, 3);
  }
}

TEST(BlockSimplifier, NineEqualPixelsNeverChange) {
  struct Case {
    int32_t bpp;
    uint8_t above;  // the line above: equal pixels there make the block kept
    int32_t activity;
  };
  // With 77 above, the keep test applies and the block is recorded as 255 instead of its true
  // range 0; with 0 above it is recorded as 0. The pixels are the same either way, so the record
  // is what tells the two paths apart.
  for (const Case c : {Case{1, 77, 255}, Case{1, 0, 0}, Case{4, 77, 255}, Case{4, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.bpp << " " << int(c.above));
    Simplifier s = make(3, c.bpp, 32, 1);
    Window w(3, c.bpp);
    for (int line = 1; line <= 3; ++line) std::memset(w.lines[line], 77, size_t(3 * c.bpp));
    std::memset(w.lines[0], c.above, size_t(3 * c.bpp));
    SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
    for (int line = 1; line <= 3; ++line)
      for (int i = 0; i < 3 * c.bpp; ++i) EXPECT_EQ(w.lines[line][i], 77);
    EXPECT_EQ(s->activity[0], c.activity);
    EXPECT_EQ(s->model->histogram[c.activity], 1);
  }
}

TEST(BlockSimplifier, AThinLineThatContinuesAboveIsKept) {
  Simplifier s = make(9, 1, 32, 1);
  Window w(9, 1);
  for (int line = 0; line < 4; ++line) {
    std::memset(w.lines[line], 200, 9);
    w.set1(line, 4, 0);
  }
  SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
  for (int line = 1; line < 4; ++line) EXPECT_EQ(*w.px(line, 4), 0);
  EXPECT_EQ(s->activity[1], 255);
  // The two plain blocks beside the line also match the line above them, so the three blocks of
  // the 9 pixel width are counted at 255.
  EXPECT_EQ(s->model->histogram[255], 3);
  // Without the keep test the line is two levels of a range of 200.
  Simplifier t = make(9, 1, 32, 0);
  SIF_ES_BlockSimplifier_Simplify(t.get(), w.view(), 0);
  EXPECT_EQ(t->activity[1], 200);
}

TEST(BlockSimplifier, FourByteBlockSplitsAlongTheLaneThatVaries) {
  for (bool laneMode : {false, true}) {
    SCOPED_TRACE(laneMode);
    Simplifier s = make(3, 4, 32, 0);
    if (laneMode) SIF_ES_BlockSimplifier_SetLaneMode1(s.get());
    Window w(3, 4);
    uint32_t before[9];
    for (int i = 0; i < 9; ++i) {
      const uint32_t lane2 = i % 2 ? 200u : 0u;
      // Lane 0 ranges over 0 to 8, lane 2 jumps between 0 and 200, and the other two are constant;
      // pixel 3, for example, is 0x44C82203. The activity must therefore come from lane 2, and a
      // split along it reproduces that lane exactly.
      before[i] = uint32_t(i) | 0x22u << 8 | lane2 << 16 | 0x44u << 24;
      std::memcpy(w.block_px(0, i), &before[i], 4);
    }
    SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
    EXPECT_EQ(s->activity[0], 200);
    for (int i = 0; i < 9; ++i) {
      uint32_t after;
      std::memcpy(&after, w.block_px(0, i), 4);
      EXPECT_EQ((after >> 16) & 0xFF, (before[i] >> 16) & 0xFF) << i;
      EXPECT_EQ(after >> 24, 0x44u);
      EXPECT_EQ((after >> 8) & 0xFF, 0x22u);
      // Without the lane mode the small differences in lane 0 may be averaged away, so that lane
      // is checked just in the mode that has to preserve it.
      if (laneMode) {
        EXPECT_EQ(after & 0xFF, before[i] & 0xFF) << i;
      }
    }
  }
}

TEST(BlockSimplifier, RightEdgeIsPaddedWithTheLastPixelAndClearedAfter) {
  // Width 10: four blocks; the last covers columns 9, 10 and 11.
  Simplifier s = make(10, 1, 32, 0);
  Window w(10, 1);
  for (int line = 1; line <= 3; ++line) w.set1(line, 9, 90);
  w.set1(0, 9, 90);
  SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
  EXPECT_EQ(s->means[3], 90);  // 30 if the padding were zero
  EXPECT_EQ(s->activity[3], 0);
  for (int line = 0; line < 4; ++line) {
    EXPECT_EQ(*w.px(line, 9), 90);
    EXPECT_EQ(*w.px(line, 10), 0);
    EXPECT_EQ(*w.px(line, 11), 0);
  }
  // Three blocks of zeros and the padded block, whose nine pixels are all 90, have range 0; the
  // padded block counts like a full one.
  EXPECT_EQ(s->model->histogram[0], 4);
}

TEST(BlockSimplifier, ReducedPassFlattensOnlyNarrowBlocks) {
  Simplifier s = make(12, 1, 32, 1);
  Window w(12, 1);
  // Block 0: range 20 (flattened); block 1: range 100 (stays); block 2:
  // coarsely equal (flattened); block 3: range 20 but a copy of the line
  // above (kept).
  const uint8_t narrow[9] = {100, 110, 120, 105, 115, 100, 120, 110, 100};
  const uint8_t wide[9] = {0, 100, 0, 100, 0, 100, 0, 100, 0};
  const uint8_t coarse[9] = {64, 65, 66, 67, 68, 69, 70, 71, 72};
  for (int i = 0; i < 9; ++i) {
    *w.block_px(0, i) = narrow[i];
    *w.block_px(1, i) = wide[i];
    *w.block_px(2, i) = coarse[i];
    *w.block_px(3, i) = i / 3 == 1 ? 80 : 60;
  }
  for (int x = 9; x < 12; ++x) w.set1(0, x, *w.px(1, x));
  SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 1);
  EXPECT_EQ(s->reducedSeen, 1);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(*w.block_px(0, i), 109) << i;
    EXPECT_EQ(*w.block_px(1, i), wide[i]) << i;
    EXPECT_EQ(*w.block_px(2, i), 68) << i;
    EXPECT_EQ(*w.block_px(3, i), i / 3 == 1 ? 80 : 60) << i;
  }
  // A reduced pass leaves the histogram alone, so the statistics behind the threshold estimate do
  // not change.
  for (int v = 0; v < 256; ++v) EXPECT_EQ(s->model->histogram[v], 0);
}

TEST(BlockSimplifier, AfterAReducedPassCloseLevelsAreFlattened) {
  // Range 40, two levels 25 apart: kept as two levels at first, flattened
  // once a reduced pass was seen.
  const uint8_t values[9] = {20, 30, 40, 50, 60, 20, 30, 40, 60};
  for (bool seen : {false, true}) {
    Simplifier s = make(3, 1, 32, 0);
    // Setting the flag directly stands in for an earlier reduced pass. The range 40 is above the
    // threshold 32 but the gap 50 - 25 is below it, so the flag alone decides the outcome.
    s->reducedSeen = seen;
    Window w(3, 1);
    for (int i = 0; i < 9; ++i) *w.block_px(0, i) = values[i];
    SIF_ES_BlockSimplifier_Simplify(s.get(), w.view(), 0);
    // Mean 39: high group 40, 50, 60, 40, 60 at 50, low group at 25.
    EXPECT_EQ(*w.block_px(0, 4), seen ? 39 : 50);
    EXPECT_EQ(*w.block_px(0, 0), seen ? 39 : 25);
  }
}

// The shift lags one reset behind: the first reset to 106 still shows 5, from threshold 32, and
// the next one shows 6, from 106. The keep flag has no such delay.
TEST(BlockSimplifier, ResetTakesTheCoarseShiftOfThePreviousThreshold) {
  Simplifier s = make(9, 4, 32, 1);
  EXPECT_EQ(s->coarseShift, 5);
  SIF_ES_BlockSimplifier_Reset(s.get(), 106, 1);
  EXPECT_EQ(s->coarseShift, 5);
  SIF_ES_BlockSimplifier_Reset(s.get(), 106, 0);
  EXPECT_EQ(s->coarseShift, 6);
  EXPECT_EQ(s->keepTest, 0);
}

TEST(BlockSimplifier, ThresholdModel) {
  Simplifier s = make(9, 4, 32, 1);
  EXPECT_EQ(s->model->slope, 6.0);
  // All 100 blocks lie below 58, so the target 100 + 1.5 / 6 * 100 = 125 exceeds what any
  // threshold can reach, and the answer is 256. Asking again from 256 leaves nowhere to go: 257
  // and status -3.
  s->model->histogram[40] = 100;
  EXPECT_EQ(SIF_ES_BlockSimplifier_Estimate(s.get(), 58, 3.0, 1.5), 256);
  EXPECT_EQ(s->status, 0);
  EXPECT_EQ(SIF_ES_BlockSimplifier_Estimate(s.get(), 256, 2.0, 1.5), 257);
  EXPECT_EQ(s->status, -3);
  // The history outlives a reset; a repeated measurement (no slope) does not
  // divide by zero into an undefined conversion.
  SIF_ES_BlockSimplifier_Reset(s.get(), 58, 1);
  EXPECT_EQ(s->model->estimates, 2);
  s->model->histogram[10] = 50;
  // These blocks lie above 58, so a higher threshold still has something to flatten and the
  // estimate must rise.
  s->model->histogram[90] = 50;
  EXPECT_GT(SIF_ES_BlockSimplifier_Estimate(s.get(), 58, 2.0, 1.5), 58);
  // A first estimate along the slope: flatten 50 % more blocks.
  Simplifier t = make(9, 4, 32, 1);
  // With ten blocks at each value, 820 blocks lie below 82, hence the answer.
  for (int v = 0; v < 100; ++v) t->model->histogram[v] = 10;
  // C(32) = 320, N = 1000, target = 320 + (int)(3 / 6 * 1000) = 820.
  EXPECT_EQ(SIF_ES_BlockSimplifier_Estimate(t.get(), 32, 4.5, 1.5), 82);
}

TEST(BlockSimplifier, FailedAllocationsLeaveNothing) {
  for (bool own : {false, true}) {
    int32_t n = 1;
    // Each round starts with a fresh heap and fails the next allocation in turn, until n passes
    // the last one and creation succeeds. An allocation failure that went unnoticed would end the
    // loop early and show up in the final check of n.
    for (;; ++n) {
      Heap heap;
      heap.failAt = n;
      SIF_ES_BlockSimplifier* s =
          SIF_ES_BlockSimplifier_Create(100, 30, 4, 32, 0, 1, 1, own, Heap::alloc, &heap, Heap::release, &heap);
      if (s) {
        EXPECT_EQ(SIF_ES_BlockSimplifier_Destroy(s), nullptr);
        EXPECT_TRUE(heap.live.empty());
        break;
      }
      EXPECT_TRUE(heap.live.empty()) << n;
    }
    EXPECT_EQ(n, own ? 6 : 5);  // the allocations, then success
  }
  // Width 10 makes four blocks, which take one byte and four bytes each in the two arrays; with
  // the record and the model these are the four allocations counted above.
  EXPECT_EQ(SIF_ES_BlockSimplifier_MemorySize(10, 4, 0), 4 + 16 + sizeof(SIF_ES_BlockSimplifier) + sizeof(SIF_ES_ThresholdModel));
  EXPECT_EQ(SIF_ES_BlockSimplifier_CreateDefault(10, 3, 3, 32, 0, 1, 1, 0), nullptr);
}

struct Lines {
  std::vector<uint8_t> in, out;
  size_t pos = 0;
  int32_t shortAt = -1;  // line number that comes short
  static int32_t read(uint8_t* line, int32_t bytes, void* ctx) {
    auto* l = static_cast<Lines*>(ctx);
    // The line number is derived from the byte position, which holds as long as each call asks for
    // the same length. A short line does not move the position, and -1 matches no line.
    if (int32_t(l->pos / size_t(bytes)) == l->shortAt) return bytes - 1;
    std::memcpy(line, l->in.data() + l->pos, size_t(bytes));
    l->pos += size_t(bytes);
    return bytes;
  }
  static int32_t write(uint8_t* line, int32_t bytes, void* ctx) {
    auto* l = static_cast<Lines*>(ctx);
    l->out.insert(l->out.end(), line, line + bytes);
    return bytes;
  }
  static int32_t refuse(uint8_t*, int32_t, void*) { return 0; }
};

TEST(BlockSimplifier, StandaloneModeReadsSimplifiesAndWritesGroups) {
  const int32_t width = 8, height = 7;
  Simplifier s(SIF_ES_BlockSimplifier_CreateDefault(width, height, 1, 32, 0, 0, 0, 1));
  ASSERT_NE(s, nullptr);
  Lines lines;
  for (int32_t i = 0; i < width * height; ++i) lines.in.push_back(uint8_t(100 + i % 5));  // narrow: flattened
  SIF_ES_BlockSimplifier_SetLineCallbacks(s.get(), Lines::read, &lines, Lines::write, &lines);
  for (int g = 0; g < 3; ++g) EXPECT_EQ(SIF_ES_BlockSimplifier_ProcessGroup(s.get()), 0);
  ASSERT_EQ(lines.out.size(), size_t(width * height));
  EXPECT_EQ(s->linesRead, height);
  EXPECT_EQ(s->linesDone, height);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(lines.out[size_t(y * width + x)], lines.out[0]);
  // The last group again: one line (the seventh) is written once more.
  EXPECT_EQ(SIF_ES_BlockSimplifier_RefilterGroup(s.get(), 106), 0);
  EXPECT_EQ(lines.out.size(), size_t(width * (height + 1)));

  Simplifier r(SIF_ES_BlockSimplifier_CreateDefault(width, height, 1, 32, 0, 0, 0, 1));
  Lines short_read = lines;
  short_read.pos = 0;
  short_read.shortAt = 4;
  SIF_ES_BlockSimplifier_SetLineCallbacks(r.get(), Lines::read, &short_read, Lines::write, &short_read);
  EXPECT_EQ(SIF_ES_BlockSimplifier_ProcessGroup(r.get()), 0);
  EXPECT_EQ(SIF_ES_BlockSimplifier_ProcessGroup(r.get()), -1);
  Simplifier t(SIF_ES_BlockSimplifier_CreateDefault(width, height, 1, 32, 0, 0, 0, 1));
  Lines refused = lines;
  refused.pos = 0;
  SIF_ES_BlockSimplifier_SetLineCallbacks(t.get(), Lines::read, &refused, Lines::refuse, &refused);
  EXPECT_EQ(SIF_ES_BlockSimplifier_ProcessGroup(t.get()), -2);
  // Without own lines there is no standalone mode.
  Simplifier u = make(width, 1, 32, 0);
  EXPECT_EQ(SIF_ES_BlockSimplifier_ProcessGroup(u.get()), -1);
}

}  // namespace
