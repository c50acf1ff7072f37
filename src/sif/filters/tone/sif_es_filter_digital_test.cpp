/*
 * Checks the seven-tap filter against a convolution written out in plain form, and pins its
 * rounding, its line ends, its choice of kernel by object class and its answers to bad input. A
 * test puts kernel blocks into the fixture's resource library, makes a filter whose set-up value
 * names two of them, sends lines through it and compares what the capture stage behind it
 * received. The blocks must be in the library before a band starts, because the filter fetches
 * them then. Where a test drives the operations by hand, the page kind is selected first, then the
 * band started, lines put and the band ended.
 */
#include "sif/filters/tone/sif_es_filter_digital.h"

#include "sif/filters/sif_es_filter_testing.h"

namespace filter_test {
namespace {

using Kernel = std::array<int32_t, 4>;  // c0, c1, c2, c3 in 1/4096

// A kernel resource: the same kernel for every component, or one each.
std::vector<uint8_t> KernelSet(const std::array<Kernel, 4>& k) {
  // Four leading bytes, left 0, then four components of four 16-bit coefficients: 4 + 4 x 8 = 36.
  std::vector<uint8_t> b(36, 0);
  // Coefficient 3 of component 2, for example, lies at byte 4 + 16 + 6 = 26.
  for (int c = 0; c < 4; ++c)
    for (int t = 0; t < 4; ++t) PutLE16(b, size_t(4 + 8 * c + 2 * t), k[size_t(c)][size_t(t)]);
  return b;
}
std::vector<uint8_t> Uniform(const Kernel& k) { return KernelSet(std::array<Kernel, 4>{k, k, k, k}); }

// The object class of every pixel of line y as BuildLine cuts it.
std::vector<int32_t> Classes(ES_LinePool* pool, const Page& page, int32_t y, Runs style) {
  // Pixels that no run covers keep class 0 and so take the kernel of other pixels.
  std::vector<int32_t> classes(size_t(page.width), 0);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  BuildLine(line, page, y, style);
  // Run ends are inclusive, and the class is the low two bits of the flags.
  for (int32_t i = 0; i < line->count; ++i)
    for (int32_t x = line->runs[i].start; x <= line->runs[i].end; ++x) classes[size_t(x)] = line->runs[i].flags & 3;
  ES_LinePool_PutRunLine(pool, line);
  return classes;
}

// The seven-tap convolution, written out: the three pixels at each end
// stay, the rest take sum / 4096 rounded half up, held to 0 .. 255.
Page Convolve(ES_LinePool* pool, const Page& page, Runs style, const std::array<Kernel, 4>& other,
              const std::array<Kernel, 4>& image) {
  // Starting from a copy is what leaves the three pixels at each end as they were.
  Page out = page;
  for (int32_t y = 0; y < page.height; ++y) {
    const std::vector<int32_t> classes = Classes(pool, page, y, style);
    for (int32_t x = 3; x + 3 < page.width; ++x)
      for (int32_t c = 0; c < page.pixelBytes; ++c) {
        // The class of the centre pixel alone picks the kernel; its neighbours may belong to the
        // other class and still enter the sum.
        const Kernel& k = (classes[size_t(x)] == 2 ? image : other)[size_t(c)];
        int64_t sum = 0;
        // The distance indexes the kernel, so c0 counts once and c1 to c3 twice; the weights of a
        // flat area add up to c0 + 2 (c1 + c2 + c3).
        for (int32_t d = -3; d <= 3; ++d) sum += int64_t(k[size_t(std::abs(d))]) * page.at(x + d, y)[c];
        // Floor, not a cast, so that negative sums also round half up; a cast would cut them
        // towards 0.
        const double v = std::floor(double(sum) / 4096.0 + 0.5);
        out.at(x, y)[c] = uint8_t(std::clamp(v, 0.0, 255.0));
      }
  }
  return out;
}

class DigitalFilterTest : public FilterTest {
 protected:
  void Kernels(int32_t number, const std::vector<uint8_t>& block) { Library().blocks[{106, number}] = block; }
  ES_Encoder2* MakeDigital(int32_t value, int32_t width, int32_t inputKind = 1) {
    return Make(SIF_ES_DigitalFilter_Create, SIF_ES_DigitalFilter_InstallOps, value, width, inputKind);
  }
};

TEST_F(DigitalFilterTest, TheValueNamesTwoKernelResources) {
  // The value is high x 256 + low: 260 = 1 x 256 + 4, 517 = 2 x 256 + 5, 774 = 3 x 256 + 6.
  for (auto [value, high, low] : {std::tuple{260, 1, 4}, {517, 2, 5}, {774, 3, 6}}) {
    // All six resources exist, so a wrong choice shows up in the list of requests and not as a
    // failed band.
    for (int n = 1; n <= 6; ++n) Kernels(n, Uniform(Kernel{4096, 0, 0, 0}));
    Library().asked.clear();
    ASSERT_NE(MakeDigital(value, 16), nullptr);
    ASSERT_EQ(RunPage(Page{16, 1, 1, std::vector<uint8_t>(16, 9)}, 1, Runs::kColour), 0);
    // The order counts too: the kernel of other pixels is asked for first, then that of image
    // pixels, once each for this page.
    EXPECT_EQ(Library().asked, (std::vector<std::pair<int32_t, int32_t>>{{106, high}, {106, low}}));
    // The filter is destroyed before the pool is released, and both pointers are cleared before
    // the next round makes new ones.
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
}

TEST_F(DigitalFilterTest, PagesMatchAConvolution) {
  // A kernel per component, and one kernel for all components.
  for (bool uniform : {false, true})
    for (int32_t pb : {1, 4})
      for (Runs style : {Runs::kColour, Runs::kMixed, Runs::kPhoto, Runs::kRandom}) {
        SCOPED_TRACE(testing::Message() << pb << " " << int(style) << " " << uniform);
        // Every kernel here has the weight sum 4096, e.g. 5376 - 2 x 512 - 2 x 128, so flat areas
        // keep their value and differences come from edges. The components differ, so that a
        // mixed-up component shows.
        std::array<Kernel, 4> sharpen{Kernel{5376, -512, -128, 0}, Kernel{4864, -256, -128, 0},
                                      Kernel{6144, -768, -256, 0}, Kernel{4096, 0, 0, 0}};
        std::array<Kernel, 4> smooth{Kernel{1024, 768, 512, 256}, Kernel{2048, 512, 384, 128},
                                     Kernel{1536, 640, 512, 128}, Kernel{1024, 1024, 0, 512}};
        if (uniform) sharpen.fill(sharpen[0]), smooth.fill(smooth[0]);
        // The value 517 below makes 2 the kernel set of other pixels and 5 that of image pixels;
        // Convolve takes them in the same order.
        Kernels(2, KernelSet(sharpen));
        Kernels(5, KernelSet(smooth));
        const Page page = Scene(83, 17, pb);
        ASSERT_NE(MakeDigital(517, page.width), nullptr);
        // Counted before the page runs, so that a line kept by the filter shows as a lower count
        // afterwards.
        const int32_t free = pool_->freeLineCount;
        ASSERT_EQ(RunPage(page, pb == 1 ? 1 : 0, style), 0);
        EXPECT_EQ(Received(page.width, pb).pixels, Convolve(pool_, page, style, sharpen, smooth).pixels);
        EXPECT_EQ(pool_->freeLineCount, free);
        for (const Captured& line : capture_.lines) {
          EXPECT_EQ(line.hasData, 1);
          // Fill runs leave as data runs as well; apart from the two class bits no other flag may
          // remain.
          for (const ES_Run& r : line.runs) EXPECT_EQ(r.flags & ~3, ES_RUN_DATA);
        }
        filter_->ops.Destroy(filter_);
        filter_ = nullptr;
        ES_LinePool_Release(pool_);
        pool_ = nullptr;
      }
}

TEST_F(DigitalFilterTest, RoundsHalfUpAndClamps) {
  struct Case {
    int32_t c0;
    uint8_t sample;
    uint8_t expected;
  };
  // h = c0 x sample.
  const Case cases[] = {{2047, 1, 0},   {2048, 1, 1},   {-1, 200, 0},       {32767, 255, 255},
                        {4096, 77, 77}, {6143, 1, 1},   {6144, 1, 2},       {2 * 4096 - 1, 127, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.c0);
    Kernels(1, Uniform(Kernel{c.c0, 0, 0, 0}));
    // Both halves of 0x101 name resource 1, so the class of the pixels has no effect on the
    // result.
    ASSERT_NE(MakeDigital(0x101, 8), nullptr);
    ASSERT_EQ(RunPage(Page{8, 1, 1, std::vector<uint8_t>(8, c.sample)}, 1, Runs::kData), 0);
    // Pixel 3 is the first one with three neighbours on its left; pixel 0 must come through
    // unfiltered.
    EXPECT_EQ(capture_.lines.at(0).pixels[3], c.expected);
    EXPECT_EQ(capture_.lines.at(0).pixels[0], c.sample);
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
}

TEST_F(DigitalFilterTest, ShortLinesAndBordersBetweenClasses) {
  Kernels(1, Uniform(Kernel{0, 4096, 0, 0}));  // other pixels: mean of the two neighbours x 2
  Kernels(4, Uniform(Kernel{4096, 0, 0, 0}));  // image pixels: unchanged
  ASSERT_NE(MakeDigital(260, 16), nullptr);
  // Width 7: only pixel 3; width 6: nothing.
  for (int32_t w : {7, 6}) {
    capture_.lines.clear();
    Page page{w, 1, 1, {10, 20, 30, 40, 50, 60, 70}};
    page.pixels.resize(size_t(w));
    ASSERT_EQ(RunPage(page, 1, Runs::kData), 0);
    std::vector<uint8_t> expected = page.pixels;
    // Pixel 3 becomes the sum of its neighbours, 30 + 50.
    if (w == 7) expected[3] = 80;
    EXPECT_EQ(capture_.lines.at(0).pixels, expected) << w;
  }
  // A class-2 run from pixel 5 on: pixel 4 takes its own kernel with pixel
  // 5's value, pixel 5 its own.
  capture_.lines.clear();
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 12, 1, &kGray), 0);
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  // Class 1 falls under other pixels, so this run takes the neighbour-sum kernel.
  line->runs[0] = es_testing::Fill(0, 4, {10}, 1);
  line->runs[1] = es_testing::Fill(5, 11, {100}, 2);
  line->count = 2;
  ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
  ASSERT_EQ(filter_->ops.End(filter_), 0);
  // Pixel 3 gives 10 + 10 = 20 and pixel 4 gives 10 + 100 = 110; from pixel 5 on the image kernel
  // keeps 100. Pixels 0 to 2 would be 20 too if the line start were filtered.
  const std::vector<uint8_t> expected{10, 10, 10, 20, 110, 100, 100, 100, 100, 100, 100, 100};
  EXPECT_EQ(capture_.lines.at(0).pixels, expected);
  EXPECT_EQ(capture_.lines[0].runs.at(1).flags, ES_RUN_DATA | 2);
}

TEST_F(DigitalFilterTest, FailuresAreAnsweredAndLinesGoBack) {
  Kernels(1, Uniform(Kernel{4096, 0, 0, 0}));
  ASSERT_NE(MakeDigital(260, 16), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  // Kernel resource 4 is missing: the band is refused, downstream not told.
  EXPECT_EQ(filter_->ops.Start(filter_, 16, 2, &kGray), -1);
  EXPECT_EQ(capture_.width, -1);
  // The same filter accepts the band once the resource is there, as the kernels are looked up at
  // each start.
  Kernels(4, Uniform(Kernel{4096, 0, 0, 0}));
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 4, &kGray), 0);
  const int32_t free = pool_->freeLineCount;
  // Runs outside the band: a start past the end, an end before the start,
  // more runs than pixels.
  for (int k = 0; k < 3; ++k) {
    ES_RunLine* line = filter_->ops.GetLine(filter_);
    // In a band of 16 pixels the last one is 15, so a run at 16 lies just outside; 5 to 4 is a run
    // of negative extent.
    line->runs[0] = es_testing::Fill(k == 0 ? 16 : 5, k == 0 ? 16 : 4, {1});
    line->count = k == 2 ? 17 : 1;
    // This run is valid in itself; only the count of 17 is wrong.
    if (k == 2) line->runs[0] = es_testing::Fill(0, 0, {1});
    EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1) << k;
    // A refused line has still been taken: the filter returns it to the pool, and the caller must
    // not do so again.
    EXPECT_EQ(pool_->freeLineCount, free);
  }
  // Announced 4, sent 3.
  EXPECT_EQ(filter_->ops.End(filter_), -1);
  EXPECT_EQ(capture_.ends, 0);
  EXPECT_TRUE(capture_.lines.empty());
}

TEST_F(DigitalFilterTest, OtherInputKindsAreRefused) {
  Kernels(1, Uniform(Kernel{4096, 0, 0, 0}));
  Kernels(4, Uniform(Kernel{4096, 0, 0, 0}));
  // Creation accepts input kind 4; the refusal comes only when a line or buffer is put.
  ASSERT_NE(MakeDigital(260, 16, 4), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 1, &kGray), 0);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  // This refusal leaves the line with the caller, unlike that of a line with bad runs, so the test
  // returns it itself.
  ES_LinePool_PutRunLine(pool_, line);
  EXPECT_EQ(filter_->ops.PutBuffer(filter_, nullptr), -1);
}

}  // namespace
}  // namespace filter_test
