/*
 * Checks the edge enhancement filter against a second, plain statement of its rules that sees the
 * whole page at once. Block turns Params into the bytes of a table 105 entry, which the fixture
 * stores in the resource library for the filter. Enhance walks the runs the filter is fed and asks
 * Reference about each component, and the tests compare its page with the one captured behind the
 * filter. The later tests use small inputs with results worked out by hand, and look at line
 * delay, run form and the return of lines to the pool.
 */
#include "sif/filters/window/sif_es_filter_edge_enhance.h"

#include "sif/filters/sif_es_filter_testing.h"

namespace filter_test {
namespace {

// The parameters of one entry of table 105, per component.
struct Params {
  // With these defaults the gradient threshold B and the floor E are 0, so by the rules below each
  // pixel takes the table value. A limit of 1020 is 4 x 255, the largest possible sum, so it
  // scales nothing.
  bool gradient = true, minimum = false, line = true;
  std::array<int32_t, 4> A{}, B{}, C{}, D{}, E{};
  uint32_t limit = 1020;
  // Output table: level n of component i.
  static uint8_t Out(int32_t n, int32_t i) { return uint8_t((n * 3 + 41 * i + 7) % 256); }
};

// Layout: switches at 4, one record of 8 bytes per component from 8 to 39, the output table from
// 40, the limit at 1064. The table's 256 levels of 4 bytes fill 40 to 1063 exactly. Within a level
// component 3 comes first: component 0 of level 2 lies at 40 + 8 + 3 = 51.
std::vector<uint8_t> Block(const Params& p) {
  std::vector<uint8_t> b(1068, 0);
  PutLE32(b, 4, (p.gradient ? 0x80u : 0) | (p.minimum ? 0x40u : 0) | (p.line ? 0x20u : 0));
  for (size_t c = 0; c < 4; ++c) {
    b[8 + 8 * c] = uint8_t(p.C[c]);
    b[9 + 8 * c] = uint8_t(p.A[c]);
    b[10 + 8 * c] = uint8_t(p.E[c]);
    PutLE16(b, 12 + 8 * c, p.B[c]);
    b[14 + 8 * c] = uint8_t(p.D[c]);
  }
  for (int32_t n = 0; n < 256; ++n)
    for (int32_t i = 0; i < 4; ++i) b[size_t(40 + 4 * n + (3 - i))] = Params::Out(n, i);
  PutLE32(b, 1064, p.limit);
  return b;
}

// The filter written out over a whole page, with zero pixels around it.
struct Reference {
  const Params& p;
  const Page& page;
  int32_t V(int32_t x, int32_t y, int32_t i) const {
    if (x < 0 || y < 0 || x >= page.width || y >= page.height) return 0;
    return page.at(x, y)[i];
  }
  // Component i of pixel (x, y); true when the table value was taken.
  bool Pixel(int32_t x, int32_t y, int32_t i, uint8_t* out) const {
    int32_t w[3][3];
    for (int32_t dy = -1; dy <= 1; ++dy)
      for (int32_t dx = -1; dx <= 1; ++dx) w[dy + 1][dx + 1] = V(x + dx, y + dy, i);
    const int32_t c = w[1][1];
    *out = uint8_t(c);
    if (c < p.E[size_t(i)]) return false;
    int32_t least = 255;
    for (auto& row : w)
      for (int32_t v : row) least = std::min(least, v);
    const bool minimumPassed = p.minimum && least < p.A[size_t(i)];
    if (p.gradient && (!p.minimum || minimumPassed)) {
      const int32_t top = w[0][0] + w[0][1] + w[0][2], bottom = w[2][0] + w[2][1] + w[2][2];
      const int32_t left = w[0][0] + w[1][0] + w[2][0], right = w[0][2] + w[1][2] + w[2][2];
      const int32_t upperLeft = w[0][0] + w[0][1] + w[1][0], lowerRight = w[1][2] + w[2][1] + w[2][2];
      const int32_t lowerLeft = w[1][0] + w[2][0] + w[2][1], upperRight = w[0][1] + w[0][2] + w[1][2];
      // Opposite sides of three pixels are compared in four directions, and the largest difference
      // counts; it lies between 0 and 765.
      const int32_t g = std::max({std::abs(top - bottom), std::abs(left - right), std::abs(upperLeft - lowerRight),
                                  std::abs(lowerLeft - upperRight)});
      if (g >= p.B[size_t(i)]) return *out = Params::Out(c, i), true;
    }
    if (p.line) {
      // Lines through the centre: (dx, dy) steps.
      const int32_t steps[4][2] = {{1, 0}, {0, 1}, {1, -1}, {1, 1}};
      for (auto [sx, sy] : steps) {
        const int32_t a = w[1 - sy][1 - sx], b = w[1 + sy][1 + sx];
        if (a != c || b != c) continue;
        // -1 stands for not yet set. The first pixel off the line sets the background, and the
        // other five must equal it.
        int32_t background = -1;
        bool even = true;
        for (int32_t yy = 0; yy < 3 && even; ++yy)
          for (int32_t xx = 0; xx < 3 && even; ++xx) {
            const bool onLine =
                (xx == 1 && yy == 1) || (xx == 1 - sx && yy == 1 - sy) || (xx == 1 + sx && yy == 1 + sy);
            if (onLine) continue;
            if (background < 0) background = w[yy][xx];
            even = w[yy][xx] == background;
          }
        if (even && background <= p.C[size_t(i)] && c - background >= p.D[size_t(i)])
          return *out = Params::Out(c, i), true;
      }
    }
    return false;
  }
};

// The runs matter to the result: the limit holds from the first changed pixel of a run to its end,
// unchanged pixels included, so the line must be cut in the style the filter was fed. Windows read
// the original page while results go to a copy, so no pixel sees a neighbour's new value.
Page Enhance(const Params& p, const Page& page, int32_t pageKind, ES_LinePool* pool, Runs style) {
  Reference ref{p, page};
  Page out = page;
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  for (int32_t y = 0; y < page.height; ++y) {
    BuildLine(line, page, y, style);
    for (int32_t r = 0; r < line->count; ++r) {
      bool changed = false;
      for (int32_t x = line->runs[r].start; x <= line->runs[r].end; ++x) {
        uint8_t* px = out.at(x, y);
        for (int32_t i = 0; i < page.pixelBytes; ++i) changed |= ref.Pixel(x, y, i, px + i);
        const uint32_t sum = uint32_t(px[0]) + (page.pixelBytes == 4 ? uint32_t(px[1]) + px[2] + px[3] : 0);
        if (changed && pageKind == 0 && page.pixelBytes == 4 && sum > p.limit && (px[1] | px[2] | px[3])) {
          // Component 0 keeps its value and the others share what is left. With limit 400 and 100,
          // 200, 200, 100 the sum is 600, the budget 300 and the rest 500, giving 120, 120 and 60.
          // The comparison keeps the unsigned subtraction from wrapping when component 0 alone
          // exceeds the limit.
          const uint32_t budget = p.limit > px[0] ? p.limit - px[0] : 0;
          const uint32_t rest = sum - px[0];
          for (int32_t c = 1; c <= 3; ++c) px[c] = uint8_t(budget * px[c] / rest);
        }
      }
    }
  }
  ES_LinePool_PutRunLine(pool, line);
  return out;
}

class EdgeEnhanceTest : public FilterTest {
 protected:
  ES_Encoder2* MakeEdge(const Params& p, int32_t width, int32_t value = 2, int32_t inputKind = 1) {
    Library().blocks[{105, value < 1 ? 1 : value}] = Block(p);
    return Make(SIF_ES_EdgeEnhance_Create, SIF_ES_EdgeEnhance_InstallOps, value, width, inputKind);
  }
  void Drop() {
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
};

// The thresholds differ between components, so reading one component's value for another can show
// in the page. E = 0 for component 2 lets even its empty pixels be judged.
Params Mixed(bool gradient, bool minimum, bool line) {
  Params p;
  p.gradient = gradient;
  p.minimum = minimum;
  p.line = line;
  p.A = {40, 1, 90, 255};
  p.B = {250, 120, 600, 60};
  p.C = {10, 40, 0, 200};
  p.D = {50, 20, 100, 5};
  p.E = {1, 30, 0, 100};
  p.limit = 500;
  return p;
}

TEST_F(EdgeEnhanceTest, PagesMatchTheRulesWrittenOut) {
  for (int32_t tests = 0; tests < 8; ++tests)
    for (int32_t pb : {1, 4}) {
      const Params p = Mixed(tests & 1, tests & 2, tests & 4);
      const Runs style = tests % 2 ? Runs::kRandom : Runs::kMixed;
      SCOPED_TRACE(testing::Message() << "switches " << tests << " bytes " << pb);
      const Page page = Scene(61, 29, pb, uint32_t(tests));
      for (int32_t kind : {0, 1}) {
        if (pb == 4 && kind == 1) continue;
        if (pb == 1 && kind == 0) continue;
        ASSERT_NE(MakeEdge(p, page.width), nullptr);
        const int32_t free = pool_->freeLineCount;
        ASSERT_EQ(RunPage(page, kind, style), 0);
        EXPECT_EQ(Received(page.width, pb).pixels, Enhance(p, page, kind, pool_, style).pixels);
        EXPECT_EQ(pool_->freeLineCount, free);
        Drop();
      }
    }
}

TEST_F(EdgeEnhanceTest, ThinLinesAndGradientsAsTheExamplesSay) {
  Params line;
  line.gradient = false;
  line.C = {10, 10, 10, 10};
  line.D = {50, 50, 50, 50};
  line.E = {1, 1, 1, 1};
  Page page{7, 6, 1, std::vector<uint8_t>(42, 0)};
  // A vertical line in column 3, rows 1 to 4. At (3, 2) the pixels above and below are 200 and the
  // other six 0, so it takes Out(200, 0) = 607 % 256 = 95. At (3, 1) the pixel above is 0, so no
  // line passes through it.
  for (int32_t y = 1; y < 5; ++y) page.at(3, y)[0] = 200;
  ASSERT_NE(MakeEdge(line, 7), nullptr);
  ASSERT_EQ(RunPage(page, 1, Runs::kColour), 0);
  const Page got = Received(7, 1);
  EXPECT_EQ(got.at(3, 2)[0], Params::Out(200, 0));
  EXPECT_EQ(got.at(3, 3)[0], Params::Out(200, 0));
  EXPECT_EQ(got.at(3, 1)[0], 200);  // an end of the line
  EXPECT_EQ(got.at(0, 0)[0], 0);
  Drop();
  // Gradient: 0 above, 100 in the pixel's line and below: G = 300.
  for (auto [b, changes] : {std::pair{300, true}, {301, false}}) {
    // The top row sums to 0 and the bottom row to 300, while the diagonal sides differ by only
    // 200, so the threshold is met at 300 and missed at 301.
    Params g;
    g.line = false;
    g.B = {b, b, b, b};
    Page ramp{3, 3, 1, {0, 0, 0, 100, 100, 100, 100, 100, 100}};
    ASSERT_NE(MakeEdge(g, 3), nullptr);
    ASSERT_EQ(RunPage(ramp, 1, Runs::kData), 0);
    EXPECT_EQ(Received(3, 1).at(1, 1)[0], changes ? Params::Out(100, 0) : 100) << b;
    Drop();
  }
  // The minimum test gates the gradient test.
  Params m;
  m.line = false;
  m.minimum = true;
  m.A = {1, 1, 1, 1};
  // The least value is 5, not below A = 1, so the gradient test is not reached, although its
  // threshold of 0 would be met.
  Page flat{3, 3, 1, {5, 5, 5, 100, 100, 100, 100, 100, 100}};
  ASSERT_NE(MakeEdge(m, 3), nullptr);
  ASSERT_EQ(RunPage(flat, 1, Runs::kData), 0);
  EXPECT_EQ(Received(3, 1).at(1, 1)[0], 100);
}

TEST_F(EdgeEnhanceTest, ColourPagesHoldChangedRunsUnderTheLimit) {
  Params p;
  p.line = false;
  p.B = {0, 0, 0, 0};  // every pixel takes the table
  p.limit = 400;
  const Page page = Scene(9, 3, 4);
  ASSERT_NE(MakeEdge(p, 9), nullptr);
  ASSERT_EQ(RunPage(page, 0, Runs::kData), 0);
  const Page got = Received(9, 4);
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 9; ++x) {
      const uint8_t* px = got.at(x, y);
      EXPECT_EQ(px[0], Params::Out(page.at(x, y)[0], 0));
      EXPECT_LE(int32_t(px[1]) + px[2] + px[3], std::max(0, 400 - px[0]) + 0);
    }
}

TEST_F(EdgeEnhanceTest, LinesLeaveOneLateAndEmptyLinesAsOneFillRun) {
  Params p;
  ASSERT_NE(MakeEdge(p, 12, 0), nullptr);  // value 0 reads entry 1
  Library().asked.clear();
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 12, 3, &kGray), 0);
  EXPECT_EQ(Library().asked, (std::vector<std::pair<int32_t, int32_t>>{{105, 1}}));
  for (int32_t y = 0; y < 3; ++y) {
    ES_RunLine* line = filter_->ops.GetLine(filter_);
    line->runs[0] = es_testing::Fill(0, 5, {0}, 1);
    line->runs[1] = es_testing::Fill(6, 11, {y == 1 ? uint8_t(0) : uint8_t(0)}, 3);
    line->count = 2;
    ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
    // Line y is judged with the line below it, so when it arrives only the y lines before it have
    // left; the end of the band releases the third.
    EXPECT_EQ(capture_.lines.size(), size_t(y));
  }
  ASSERT_EQ(filter_->ops.End(filter_), 0);
  ASSERT_EQ(capture_.lines.size(), 3u);
  for (const Captured& c : capture_.lines) {
    ASSERT_EQ(c.runs.size(), 1u);
    EXPECT_EQ(c.runs[0].start, 0);
    EXPECT_EQ(c.runs[0].end, 11);
    EXPECT_EQ(c.runs[0].flags, 0);
    EXPECT_EQ(c.hasData, 0);
  }
  EXPECT_EQ(capture_.ends, 1);
}

TEST_F(EdgeEnhanceTest, UnchangedRunsKeepTheirForm) {
  Params p;
  p.gradient = p.line = false;  // nothing changes
  const Page page = Scene(30, 5, 1);
  ASSERT_NE(MakeEdge(p, 30), nullptr);
  ASSERT_EQ(RunPage(page, 1, Runs::kMixed), 0);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  for (int32_t y = 0; y < page.height; ++y) {
    BuildLine(line, page, y, Runs::kMixed);
    const Captured& got = capture_.lines.at(size_t(y));
    // Blank lines leave as a single run, as the test above shows, so their runs cannot be compared
    // one by one.
    bool blank = true;
    for (int32_t i = 0; i < line->count; ++i)
      blank &= !(line->runs[i].flags & ES_RUN_DATA) && line->runs[i].value.color[0] == 0;
    if (blank) continue;
    ASSERT_EQ(int32_t(got.runs.size()), line->count);
    for (int32_t i = 0; i < line->count; ++i) EXPECT_EQ(got.runs[size_t(i)].flags, line->runs[i].flags);
  }
  ES_LinePool_PutRunLine(pool_, line);
  EXPECT_EQ(Received(30, 1).pixels, page.pixels);
}

TEST_F(EdgeEnhanceTest, FailuresAreAnsweredAndLinesGoBack) {
  Params p;
  ASSERT_NE(MakeEdge(p, 16, 3), nullptr);
  Library().blocks.clear();  // no entry 3
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  EXPECT_EQ(filter_->ops.Start(filter_, 16, 2, &kGray), -1);
  EXPECT_EQ(capture_.width, -1);
  Library().blocks[{105, 3}] = Block(p);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 2, &kGray), 0);
  const int32_t free = pool_->freeLineCount;
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  // A run starting at -1 lies outside the line. The call fails, yet the filter still gives the
  // line back, as the free count shows.
  line->runs[0] = es_testing::Fill(-1, 3, {1});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  // One of two lines: the band cannot end.
  EXPECT_EQ(filter_->ops.End(filter_), -1);
  // The refused line counted as the first of two, so this is the last one expected.
  line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 15, {9});
  line->count = 1;
  capture_.starved = true;  // the first line cannot leave
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  // Beyond the announced count: given back, not taken.
  line = ES_LinePool_GetRunLine(pool_);
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
  EXPECT_EQ(pool_->freeLineCount, free);
  capture_.starved = false;
  EXPECT_EQ(filter_->ops.End(filter_), 0);
  EXPECT_EQ(capture_.lines.size(), 2u);  // the line that could not leave leaves at the end
  Drop();
  // With input kind 2 the filter is created and starts, but refuses run lines. Here the line stays
  // with the caller, which has to put it back itself.
  ASSERT_NE(MakeEdge(p, 16, 2, 2), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 1, &kGray), 0);
  line = ES_LinePool_GetRunLine(pool_);
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  ES_LinePool_PutRunLine(pool_, line);
}

}  // namespace
}  // namespace filter_test
