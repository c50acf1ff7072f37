/*
 * Runs the trapping filter on built pages and compares what leaves it with Trap, a model that
 * looks up any pixel of the page directly instead of keeping a ring of lines. TrapBlock writes
 * TrapParams in the byte layout the filter loads at the start of a band. Further tests work single
 * windows by hand, and check run flags, bands shorter than the window, pages of another kind and
 * the answers to failures. Trap must be given the run style the page was fed with, because it
 * leaves runs without a dark pixel alone.
 */
#include "sif/filters/window/sif_es_filter_trapping.h"

#include "sif/filters/sif_es_filter_testing.h"

namespace filter_test {
namespace {

// t1 to t5 are the dark, light, trap, strong and average levels; r0 is the least component 0 for
// replacement, r1 to r3 the most the other components may hold, and v1 to v3 the values they get.
// The limit of 1023 is above 4 x 255 = 1020, so by default nothing is scaled down.
struct TrapParams {
  bool five = false, replace = false;
  uint8_t t1 = 128, t2 = 10, t3 = 10, t4 = 128, t5 = 128;
  uint32_t limit = 1023;
  uint8_t r0 = 200, r1 = 20, r2 = 20, r3 = 20;
  uint8_t v1 = 60, v2 = 50, v3 = 40;
};

std::vector<uint8_t> TrapBlock(const TrapParams& p) {
  std::vector<uint8_t> b(28, 0);
  PutLE32(b, 4, (p.replace ? 2u : 0u) | (p.five ? 4u : 0u));
  b[8] = p.t1, b[9] = p.t2, b[10] = p.t3, b[11] = p.t4, b[12] = p.t5;
  PutLE32(b, 16, p.limit | 0xFC00u);  // only the low 10 bits count
  b[20] = p.r3, b[21] = p.r2, b[22] = p.r1, b[23] = p.r0;
  b[24] = p.v3, b[25] = p.v2, b[26] = p.v1;
  return b;
}

using Pixel = std::array<uint8_t, 4>;

// The trapping rules written out over a page of four-byte pixels, with
// blank pixels around the band; only runs with a dark pixel are judged.
Page Trap(const TrapParams& p, const Page& page, ES_LinePool* pool, Runs style) {
  const int32_t n = p.five ? 5 : 3, h = n / 2;
  // The zeros outside the page have an effect: a component 0 of 0 is at or below t2, so a dark
  // pixel at the page's edge counts as lying next to a light area.
  auto at = [&](int32_t x, int32_t y) -> Pixel {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return {0, 0, 0, 0};
    const uint8_t* q = page.at(x, y);
    return {q[0], q[1], q[2], q[3]};
  };
  Page out = page;
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  for (int32_t y = 0; y < page.height; ++y) {
    BuildLine(line, page, y, style);
    for (int32_t r = 0; r < line->count; ++r) {
      bool dark = false;
      // One dark pixel opens the whole run to judging. If r0 is below t1, a pixel between the two
      // can therefore be replaced in one run and kept in another.
      for (int32_t x = line->runs[r].start; x <= line->runs[r].end; ++x) dark |= at(x, y)[0] >= p.t1;
      if (!dark) continue;
      for (int32_t x = line->runs[r].start; x <= line->runs[r].end; ++x) {
        const Pixel c = at(x, y);
        Pixel result = c;
        bool light = false;
        for (int32_t dy = -h; dy <= h; ++dy)
          for (int32_t dx = -h; dx <= h; ++dx) light |= at(x + dx, y + dy)[0] <= p.t2;
        // The replacement belongs to the else of this test: a dark pixel with a light one in its
        // window is never replaced, even when none of its components is trapped.
        if (c[0] >= p.t1 && light) {
          Pixel m = c;
          bool trapped = false;
          for (int32_t k = 1; k <= 3; ++k) {
            bool strong = false;
            for (int32_t dy = -h; dy <= h; ++dy)
              for (int32_t dx = -h; dx <= h; ++dx) strong |= at(x + dx, y + dy)[size_t(k)] >= p.t4;
            if (c[size_t(k)] > p.t3 || !strong) continue;
            trapped = true;
            // The centre row and column are left out, so a 3 x 3 window averages at most 4 pixels
            // and a 5 x 5 window at most 16. Each mean reads the page and not m, so the order of
            // the components does not matter.
            int32_t sum = 0, count = 0;
            for (int32_t dy = -h; dy <= h; ++dy)
              for (int32_t dx = -h; dx <= h; ++dx) {
                const uint8_t v = at(x + dx, y + dy)[size_t(k)];
                if (dx != 0 && dy != 0 && v >= p.t5) sum += v, ++count;
              }
            // The strong test covers the whole window but the mean does not, so a trapped
            // component can end up 0.
            m[size_t(k)] = uint8_t(count ? sum / count : 0);
          }
          if (trapped) {
            const uint32_t s = uint32_t(m[1]) + m[2] + m[3] + c[0];
            result = m;
            // Asking for a nonzero colour also keeps the divisor s - c[0] from being 0.
            if (s > p.limit && (m[1] | m[2] | m[3]))
              for (int32_t k = 1; k <= 3; ++k)
                result[size_t(k)] = uint8_t((p.limit > c[0] ? p.limit - c[0] : 0) * m[size_t(k)] / (s - c[0]));
          }
        } else if (p.replace && c[0] >= p.r0 && c[1] <= p.r1 && c[2] <= p.r2 && c[3] <= p.r3) {
          result = {c[0], p.v1, p.v2, p.v3};
        }
        std::memcpy(out.at(x, y), result.data(), 4);
      }
    }
  }
  ES_LinePool_PutRunLine(pool, line);
  return out;
}

// Dark text and rules over coloured areas.
Page Press(int32_t w, int32_t h, uint32_t seed) {
  Page p{w, h, 4, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
  std::mt19937 random(seed);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t* q = p.at(x, y);
      if (x < w / 2) q[1] = 210;                       // a cyan half
      if (y > h / 3 && y < (2 * h) / 3) q[2] = 180;    // a magenta band
      if (x > (3 * w) / 4) q[3] = uint8_t(random() % 256);  // noise in yellow
      if ((x / 3 + y / 4) % 5 == 0 || (x > w / 4 && x < w / 4 + 3)) q[0] = 240;  // dark strokes
      if (x == w / 8 && y % 2) q[0] = 255, q[1] = 5;
    }
  return p;
}

class TrappingTest : public FilterTest {
 protected:
  ES_Encoder2* MakeTrap(const TrapParams& p, int32_t width, int32_t inputKind = 1) {
    Library().blocks[{104, 1}] = TrapBlock(p);
    ES_Encoder2* f = Make(SIF_ES_Trapping_Create, SIF_ES_Trapping_InstallOps, 5, width, inputKind, 6);
    capture_.components = 4;
    return f;
  }
  void Drop() {
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
  // The pixels that leave one band whose lines are given as pixel rows.
  std::vector<Pixel> Centre(const TrapParams& p, const std::vector<std::vector<Pixel>>& rows) {
    const int32_t w = int32_t(rows[0].size());
    Page page{w, int32_t(rows.size()), 4, {}};
    for (const auto& row : rows)
      for (const Pixel& px : row) page.pixels.insert(page.pixels.end(), px.begin(), px.end());
    EXPECT_NE(MakeTrap(p, w), nullptr);
    EXPECT_EQ(RunPage(page, 0, Runs::kData), 0);
    const Page got = Received(w, 4);
    std::vector<Pixel> out;
    for (int32_t y = 0; y < got.height; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const uint8_t* q = got.at(x, y);
        out.push_back({q[0], q[1], q[2], q[3]});
      }
    Drop();
    return out;
  }
};

TEST_F(TrappingTest, PagesMatchTheRulesWrittenOut) {
  for (int32_t variant = 0; variant < 8; ++variant) {
    TrapParams p;
    // Bit 0 sets the window size, bit 1 the replacement, and bit 2 both a tighter limit and t5 =
    // 0, with which empty pixels enter the mean too.
    p.five = variant & 1;
    p.replace = variant & 2;
    p.limit = variant & 4 ? 300 : 1023;
    p.t5 = variant & 4 ? 0 : 128;
    for (Runs style : {Runs::kMixed, Runs::kRandom}) {
      SCOPED_TRACE(testing::Message() << "variant " << variant << " style " << int(style));
      const Page page = Press(53, 21, uint32_t(variant));
      ASSERT_NE(MakeTrap(p, page.width), nullptr);
      const int32_t free = pool_->freeLineCount;
      ASSERT_EQ(RunPage(page, 0, style), 0);
      const Page expected = Trap(p, page, pool_, style);
      EXPECT_EQ(Received(page.width, 4).pixels, expected.pixels);
      EXPECT_NE(expected.pixels, page.pixels);  // the page has something to trap
      EXPECT_EQ(pool_->freeLineCount, free);
      Drop();
    }
  }
}

TEST_F(TrappingTest, TheExamplesOfTheRules) {
  const Pixel k{255, 0, 0, 0}, c{0, 200, 0, 0};
  const std::vector<std::vector<Pixel>> edge{{k, k, c}, {k, k, c}, {k, k, c}};
  TrapParams p;
  // Component 1 of the centre is 0 and the right column holds 200. Of the four corners two are 200
  // and two fall below t5, so the mean is 400 / 2 = 200.
  EXPECT_EQ(Centre(p, edge)[4], (Pixel{255, 200, 0, 0}));
  p.limit = 400;
  // 255 + 200 = 455 exceeds 400; the budget is 145, and 145 * 200 / 200 = 145.
  EXPECT_EQ(Centre(p, edge)[4], (Pixel{255, 145, 0, 0}));
  // Strong values only in the centre row and column: nothing to average.
  const std::vector<std::vector<Pixel>> cross{{k, c, k}, {k, k, {0, 0, 0, 0}}, {k, k, k}};
  p.limit = 1023;
  EXPECT_EQ(Centre(p, cross)[4], (Pixel{255, 0, 0, 0}));
  // Replacement inside a dark area, not at its edge.
  p.replace = true;
  const std::vector<std::vector<Pixel>> inside{{k, k, k, k, k}, {k, k, k, k, k}, {k, k, k, k, k}};
  const auto got = Centre(p, inside);
  // No component 0 in this window is at or below t2, so the pixel falls through to the
  // replacement: 255 >= 200, and the other components are within 20.
  EXPECT_EQ(got[7], (Pixel{255, 60, 50, 40}));  // line 1, pixel 2: window all dark
  EXPECT_EQ(got[2], (Pixel{255, 0, 0, 0}));  // line 0 sees the blank line above
}

TEST_F(TrappingTest, LinesWithoutDarkPixelsKeepTheirRuns) {
  TrapParams p;
  const int32_t w = 20;
  ASSERT_NE(MakeTrap(p, w), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 0), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, w, 2, &kCmyk), 0);
  for (int32_t y = 0; y < 2; ++y) {
    ES_RunLine* line = filter_->ops.GetLine(filter_);
    if (y == 0) {
      line->runs[0] = es_testing::Fill(0, 9, {100, 20, 0, 0}, 1);
      // These bits must not reach the next stage; 1 << 24 is the one the filter itself sets to
      // mark content. Only the tag 1 is expected to survive.
      line->runs[0].flags |= 0x40 | (1 << 24) | (1 << 30);
      line->runs[1] = es_testing::Data(line, 4, 10, std::vector<uint8_t>(40, 7), 2);
      line->count = 2;
    } else {
      line->runs[0] = es_testing::Fill(0, w - 1, {0, 0, 0, 0}, 3);
      line->count = 1;
    }
    ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
    EXPECT_EQ(capture_.lines.size(), size_t(y));  // a 3 x 3 window: one line late
  }
  ASSERT_EQ(filter_->ops.End(filter_), 0);
  ASSERT_EQ(capture_.lines.size(), 2u);
  const Captured& first = capture_.lines[0];
  ASSERT_EQ(first.runs.size(), 2u);
  EXPECT_EQ(first.runs[0].flags, 1);
  EXPECT_EQ(first.runs[1].flags, ES_RUN_DATA | 2);
  EXPECT_EQ(std::vector<uint8_t>(first.pixels.begin() + 40, first.pixels.end()), std::vector<uint8_t>(40, 7));
  const Captured& blank = capture_.lines[1];
  ASSERT_EQ(blank.runs.size(), 1u);
  EXPECT_EQ(blank.runs[0].flags, 0);
  EXPECT_EQ(blank.runs[0].end, w - 1);
}

TEST_F(TrappingTest, BandsShorterThanTheWindowStillLeave) {
  TrapParams p;
  p.five = true;
  p.replace = true;
  p.r0 = 200;
  // The window reaches two lines down, so in bands of one or two lines nothing can leave before
  // End.
  for (int32_t lines : {1, 2, 3}) {
    SCOPED_TRACE(lines);
    Page page{6, lines, 4, {}};
    // 250 reaches r0, but a window of five rows never fits inside three lines. Each one takes in a
    // blank line, which counts as light, so no pixel is replaced.
    for (int32_t i = 0; i < 6 * lines; ++i) page.pixels.insert(page.pixels.end(), {250, 0, 0, 0});
    ASSERT_NE(MakeTrap(p, 6), nullptr);
    const int32_t free = pool_->freeLineCount;
    ASSERT_EQ(RunPage(page, 0, Runs::kColour), 0);
    EXPECT_EQ(Received(6, 4).pixels, Trap(p, page, pool_, Runs::kColour).pixels);
    EXPECT_EQ(capture_.lines.size(), size_t(lines));
    EXPECT_EQ(pool_->freeLineCount, free);
    Drop();
  }
}

TEST_F(TrappingTest, OtherPageKindsPassUnchanged) {
  TrapParams p;
  ASSERT_NE(MakeTrap(p, 10), nullptr);
  Library().asked.clear();
  capture_.components = 1;
  const Page page = Scene(10, 4, 1);
  ASSERT_EQ(RunPage(page, 1, Runs::kRandom), 0);
  EXPECT_TRUE(Library().asked.empty());
  EXPECT_EQ(Received(10, 1).pixels, page.pixels);
  // Band rows are passed on too.
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 10, 1, &kGray), 0);
  ES_BandBuffer* buffer = ES_LinePool_GetBandBuffer(pool_, ES_BAND_INTERLEAVED);
  capture_.bufferBytes = 2;
  EXPECT_EQ(filter_->ops.PutBuffer(filter_, buffer), 0);
  EXPECT_EQ(capture_.buffers.size(), 1u);
}

TEST_F(TrappingTest, FailuresAreAnsweredAndLinesGoBack) {
  TrapParams p;
  ASSERT_NE(MakeTrap(p, 8), nullptr);
  Library().blocks.clear();
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 0), 0);
  EXPECT_EQ(filter_->ops.Start(filter_, 8, 2, &kCmyk), -1);  // no resource
  EXPECT_EQ(capture_.width, -1);
  Library().blocks[{104, 1}] = TrapBlock(p);
  EXPECT_EQ(filter_->ops.Start(filter_, 8, 2, &kCmyk), 0);
  const int32_t free = pool_->freeLineCount;
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  // The run ends before it starts, so the line is refused, but it still goes back to the pool and
  // counts towards the two announced.
  line->runs[0] = es_testing::Fill(3, 2, {255});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  EXPECT_EQ(filter_->ops.End(filter_), -1);  // one of two
  line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 7, {255});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
  // The last line is still waiting for the end of the band. As it cannot leave, End fails and is
  // not passed on, so the next stage counts no end.
  capture_.starved = true;
  EXPECT_EQ(filter_->ops.End(filter_), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  EXPECT_EQ(capture_.ends, 0);
  Drop();
  // Input kind 4 is accepted at creation, yet run lines are refused and stay with the caller,
  // which returns this one below.
  ASSERT_NE(MakeTrap(p, 8, 4), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 0), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 8, 1, &kCmyk), 0);
  line = ES_LinePool_GetRunLine(pool_);
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  ES_LinePool_PutRunLine(pool_, line);
}

}  // namespace
}  // namespace filter_test
