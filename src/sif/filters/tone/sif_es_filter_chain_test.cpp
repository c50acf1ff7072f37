// The filters as the device sinks reach them: by type code through the
// hooks, wrapped around an encoder last listed first, their operations
// installed over the chain; and the halftone as the first-generation
// filter 0x1000.
#include "EdgeSink/src/es_stage_forward.h"
#include "sif/filters/tone/sif_es_filter_halftone.h"
#include "sif/filters/sif_es_filter_testing.h"
#include "sif/filters/tone/sif_es_filter_trc.h"
#include "sif/hooks/sif_es_hooks.h"
#include "sif/hooks/sif_es2_hooks.h"

namespace filter_test {
namespace {

// Checks that filters created and installed through the hooks work alone, as a chain and behind a
// first-generation stage table. The fixture puts the trapping and kernel blocks into the resource
// library before a test runs. The chain test sends one page through three separate filters in
// turn, then through the three linked together, and compares the pixels. The other tests look up
// descriptors by code and drive the halftone with a single line against a capture table of its
// own.
class ChainTest : public FilterTest {
 protected:
  void SetUp() override {
    FilterTest::SetUp();
    if (HasFatalFailure()) return;
    // The resources of the production chain: trapping, digital filter.
    std::vector<uint8_t> trap(28, 0);
    trap[8] = 128, trap[9] = 64, trap[10] = 32, trap[11] = 100, trap[12] = 16;
    PutLE32(trap, 16, 700);
    Library().blocks[{104, 1}] = trap;
    std::vector<uint8_t> kernel(36, 0);
    // Each component has 8 bytes of coefficients from byte 4 on; the fourth stays 0. The taps add
    // up to 5120 - 4 x 256 = 4096, which is 1.0 in 12-bit fixed point, so flat areas keep their
    // value while edges change.
    for (size_t c = 0; c < 4; ++c)
      PutLE16(kernel, 4 + 8 * c, 5120), PutLE16(kernel, 6 + 8 * c, -256), PutLE16(kernel, 8 + 8 * c, -256);
    // The digital filter splits its value 517 into 2 (high byte) and 5 (low byte) and loads one
    // kernel set from each. Both blocks are the same, so the result does not depend on which runs
    // count as image.
    Library().blocks[{106, 2}] = kernel;
    Library().blocks[{106, 5}] = kernel;
  }
};

TEST_F(ChainTest, TheProductionChainEqualsItsFiltersOneAfterTheOther) {
  const Page page = Scene(57, 19, 4);
  // Each filter alone, the page passed from one to the next.
  Page expected = page;
  const std::pair<int32_t, int32_t> steps[] = {{0x3001, 5}, {0x3004, 517}, {0x3003, 70}};
  for (auto [code, value] : steps) {
    ES_Encoder2* f = nullptr;
    const ES_Descriptor lines{0, 0, 6, 2, 0, 0, 1, 1};
    ASSERT_NE(pool_ = ES_LinePool_Create(heap_, page.width, 8, 4, &lines), nullptr);
    capture_ = Capture{};
    capture_.pool = pool_;
    Install(&capture_);
    f = SIF_ES_CreateFilter(code, value, 1, 8, &kGray, 8, &kCmyk, reinterpret_cast<ES_Encoder2*>(&capture_), pool_,
                            heap_);
    ASSERT_NE(f, nullptr) << code;
    SIF_ES_InstallFilterOps(f, &config_, code);
    // RunPage drives filter_, and TearDown destroys it if an assertion leaves the loop early.
    filter_ = f;
    ASSERT_EQ(RunPage(expected, 0, Runs::kMixed), 0) << code;
    expected = Received(page.width, 4);
    // The filter goes before the pool it works on; both pointers are then cleared so that TearDown
    // does not release them again.
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
  // The chain: first listed outermost.
  const ES_Descriptor lines{0, 0, 8, 2, 0, 0, 1, 1};
  pool_ = ES_LinePool_Create(heap_, page.width, 8, 4, &lines);
  ASSERT_NE(pool_, nullptr);
  capture_ = Capture{};
  capture_.pool = pool_;
  Install(&capture_);
  // A copy, so that the chain's slots do not end up in the fixture's own configuration.
  ES_SinkConfig config = config_;
  const int32_t codes[ES_FILTER_SLOTS] = {0x3001, 0x3004, 0x3003};
  const int32_t values[ES_FILTER_SLOTS] = {5, 517, 70};
  const int32_t inputKinds[ES_FILTER_SLOTS] = {1, 1, 1};
  std::copy(std::begin(codes), std::end(codes), config.filterTypes);
  std::copy(std::begin(values), std::end(values), config.filterValues);
  config.encoderType = 0x2000;
  filter_ = ES_EdgeSink2Mgr_CreateFilterChain(reinterpret_cast<ES_Encoder2*>(&capture_), codes, values, inputKinds,
                                              8, 0, &kGray, 8, 0, &kCmyk, pool_, heap_);
  ASSERT_NE(filter_, nullptr);
  // Installs the filters' tables; the capture keeps its own (the null
  // encoder's would replace it, so the walk stops at the last filter).
  const Capture keep = capture_;
  ES_EdgeSink2Mgr_ResetChainSlots(filter_, &config);
  // Has to come before the page is run, or the lines would not reach the capture's operations.
  capture_.ops = keep.ops;
  // Taken before the page so that the count afterwards shows whether every run line came back to
  // the pool.
  const int32_t free = pool_->freeLineCount;
  ASSERT_EQ(RunPage(page, 0, Runs::kMixed), 0);
  EXPECT_EQ(Received(page.width, 4).pixels, expected.pixels);
  EXPECT_EQ(pool_->freeLineCount, free);
  // Without this the comparison above would also hold if the filters left the page unchanged.
  EXPECT_NE(expected.pixels, page.pixels);
}

TEST_F(ChainTest, TheHooksKnowTheCodesAndTheirDescriptors) {
  for (int32_t code = 0x3001; code <= 0x3005; ++code) {
    const ES_Descriptor* d = SIF_ES_GetFilterDescriptor(code);
    ASSERT_NE(d, nullptr) << code;
    EXPECT_EQ(d->accepted, code == 0x3005 ? 1 : 7);
    EXPECT_EQ(d->output, code == 0x3005 ? 3 : 1);
  }
  ASSERT_NE(SIF_ES_GetV1FilterDescriptor(0x1000), nullptr);
  EXPECT_EQ(SIF_ES_GetV1FilterDescriptor(0x1000)->output, 2);
  // The halftone refuses input kinds without run lines, through the hook too.
  const ES_Descriptor lines{0, 0, 2, 2, 0, 0, 1, 1};
  ASSERT_NE(pool_ = ES_LinePool_Create(heap_, 8, 8, 4, &lines), nullptr);
  EXPECT_EQ(SIF_ES_CreateFilter(0x3005, 1, 4, 1, &kGray, 1, &kCmyk, reinterpret_cast<ES_Encoder2*>(&capture_), pool_,
                                heap_),
            nullptr);
}

// The first-generation stage table behind the halftone 0x1000.
struct V1Capture {
  // First member, since the address of the whole struct is passed as an ES_Stage.
  ES_StageOps ops;
  ES_LinePool* pool;
  std::vector<std::vector<uint8_t>> rows;
  int32_t bytes;
};

TEST_F(ChainTest, TheHalftoneServesTheFirstGeneration) {
  // 12 header bytes, then 4 x 4 thresholds running from 8 to 248 in steps of 16.
  std::vector<uint8_t> screen(12 + 16, 0);
  PutLE16(screen, 0, 4), PutLE16(screen, 2, 4);
  for (int i = 0; i < 16; ++i) screen[size_t(12 + i)] = uint8_t(8 + 16 * i);
  Library().blocks[{102, 3002}] = screen;
  device_->formatterType = 8;
  const ES_Descriptor lines{0, 0, 2, 2, 0, 0, 1, 1};
  pool_ = ES_LinePool_Create(heap_, 24, 8, 4, &lines);
  ASSERT_NE(pool_, nullptr);
  // Static because lambdas that turn into plain function pointers cannot capture a local; the
  // assignment below clears what an earlier run of the test left.
  static V1Capture v1;
  v1 = V1Capture{};
  v1.pool = pool_;
  // 24 pixels at one bit each make 3 bytes a row.
  v1.bytes = 3;
  // Fills the whole table first; done after the assignments below, it would overwrite them.
  ES_Stage_FillUnsupported(&v1.ops);
  v1.ops.SelectPlaneSet = [](ES_Stage*, int32_t) { return 0; };
  v1.ops.StartPage = [](ES_Stage*, int32_t, int32_t, const ES_PlaneFormat*) { return 0; };
  v1.ops.EndPage = [](ES_Stage*) { return 0; };
  v1.ops.GetLine = [](ES_Stage*) { return ES_LinePool_GetRunLine(v1.pool); };
  v1.ops.PutBand = [](ES_Stage*, ES_BandBuffer* b) {
    // The row is copied out before the buffer returns to the pool, where it can be handed out
    // again.
    v1.rows.emplace_back(b->rows[0], b->rows[0] + v1.bytes);
    ES_LinePool_PutBandBuffer(v1.pool, b);
    return 0;
  };
  v1.ops.Destroy = [](ES_Stage*) { return 0; };
  ES_Stage* f = SIF_ES_CreateV1Filter(0x1000, 2, 1, 1, &kGray, 1, &kCmyk, reinterpret_cast<ES_Stage*>(&v1), pool_,
                                      heap_);
  ASSERT_NE(f, nullptr);
  SIF_ES_InstallV1FilterOps(f, &config_, 0x1000);
  ASSERT_EQ(f->ops.SelectPlaneSet(f, 1), 0);
  ASSERT_EQ(f->ops.StartPage(f, 24, 1, &kGray), 0);
  ES_RunLine* line = f->ops.GetLine(f);
  line->runs[0] = es_testing::Fill(0, 23, {128});
  line->count = 1;
  ASSERT_EQ(f->ops.PutLine(f, line), 0);
  ASSERT_EQ(f->ops.EndPage(f), 0);
  // Thresholds 8, 24, ..., row 0: 8 24 40 56 against 128: all ink.
  ASSERT_EQ(v1.rows.size(), 1u);
  EXPECT_EQ(v1.rows[0], (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
  // TearDown knows only filter_, so this stage is destroyed by hand, while the pool is still
  // there.
  f->ops.Destroy(f);
}

}  // namespace
}  // namespace filter_test
