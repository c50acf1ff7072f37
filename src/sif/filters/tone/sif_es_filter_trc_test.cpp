/*
 * Drives the tone-curve filter through its stage operations and compares what the capturing stage
 * behind it receives with expected samples. Fixed samples check the rounding and the held
 * percentage, while whole pages are compared with an integer formula that shares no arithmetic
 * with the filter. Other cases cover fill colours, failing calls and refused input kinds. A page
 * kind has to be selected before a band can start, and a filter and its pool are destroyed before
 * the next pair is made within a test. Counts of free pool lines show that no line is lost, on
 * success or failure.
 */
#include "sif/filters/tone/sif_es_filter_trc.h"

#include "sif/filters/sif_es_filter_testing.h"

namespace filter_test {
namespace {

class TRCTest : public FilterTest {};

// s x p / 100, rounded half up, with p held to 0 .. 100.
uint8_t Reference(uint8_t s, int32_t p) {
  p = std::clamp(p, 0, 100);
  // Doubling both sides keeps the half in whole numbers: for 255 at 30 percent, (15300 + 100) /
  // 200 is 77, the rounded 76.5.
  return uint8_t((int32_t(s) * p * 2 + 100) / 200);
}

TEST_F(TRCTest, ScalesSamplesAsTheRecipeSays) {
  struct Case {
    int32_t percentage;
    std::vector<std::pair<uint8_t, uint8_t>> samples;
  };
  // 255 at 30 and at 70 percent falls exactly on a half, 76.5 and 178.5, and so does 5 at 30
  // percent, 1.5; these catch a change in the rounding.
  const Case cases[] = {
      {30, {{255, 77}, {1, 0}, {2, 1}, {5, 2}, {128, 38}}},
      {70, {{255, 179}, {1, 1}, {128, 90}}},
      {100, {{255, 255}, {0, 0}, {17, 17}}},
      {0, {{255, 0}, {1, 0}}},
      // Above 100 the percentage is held at 100: no byte wraps.
      {150, {{255, 255}, {200, 200}, {1, 1}}},
      {-20, {{255, 0}, {9, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percentage);
    ASSERT_NE(Make(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, c.percentage, 16), nullptr);
    Page page{int32_t(c.samples.size()), 1, 1, {}};
    for (auto [s, expected] : c.samples) page.pixels.push_back(s);
    // The two styles take the two branches of the filter, fill colours and sample data, and must
    // give equal results.
    for (Runs style : {Runs::kColour, Runs::kData}) {
      // Without this the second style would find two captured lines, and the first would still be
      // the one compared.
      capture_.lines.clear();
      ASSERT_EQ(RunPage(page, 1, style), 0);
      ASSERT_EQ(capture_.lines.size(), 1u);
      for (size_t i = 0; i < c.samples.size(); ++i) EXPECT_EQ(capture_.lines[0].pixels[i], c.samples[i].second) << i;
    }
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
}

TEST_F(TRCTest, PagesMatchALookupTableAndKeepTheirRuns) {
  for (int32_t percentage : {30, 70}) {
    for (int32_t pb : {1, 4}) {
      SCOPED_TRACE(testing::Message() << percentage << "% " << pb);
      const Page page = Scene(97, 23, pb);
      ASSERT_NE(Make(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, percentage, page.width), nullptr);
      // Taken before the band starts, so that equality afterwards means the whole page left no
      // line behind.
      const int32_t free = pool_->freeLineCount;
      ASSERT_EQ(RunPage(page, pb == 1 ? 1 : 0, Runs::kRandom), 0);
      Page expected = page;
      for (uint8_t& s : expected.pixels) s = Reference(s, percentage);
      EXPECT_EQ(Received(page.width, pb).pixels, expected.pixels);
      EXPECT_EQ(pool_->freeLineCount, free);  // every line back
      // The runs keep their kind, starts and ends.
      ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
      for (int32_t y = 0; y < page.height; ++y) {
        // This relies on BuildLine making the same random runs for the same page and row as it did
        // when the page was sent.
        BuildLine(line, page, y, Runs::kRandom);
        const Captured& got = capture_.lines[size_t(y)];
        // The count must match before the loop indexes the captured runs.
        ASSERT_EQ(int32_t(got.runs.size()), line->count);
        for (int32_t i = 0; i < line->count; ++i) {
          EXPECT_EQ(got.runs[size_t(i)].flags, line->runs[i].flags);
          EXPECT_EQ(got.runs[size_t(i)].start, line->runs[i].start);
          EXPECT_EQ(got.runs[size_t(i)].end, line->runs[i].end);
        }
      }
      // The borrowed line goes back before its pool is released.
      ES_LinePool_PutRunLine(pool_, line);
      filter_->ops.Destroy(filter_);
      filter_ = nullptr;
      ES_LinePool_Release(pool_);
      pool_ = nullptr;
    }
  }
}

TEST_F(TRCTest, FourByteFillRunsScaleFourColourBytesOnly) {
  ASSERT_NE(Make(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 50, 8), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 0), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 8, 1, &kCmyk), 0);
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 7, {200, 100, 50, 10});
  // The bytes past the four components get values that scaling would change: 4 would become 2, and
  // 7 would become 4.
  for (int k = 4; k < 8; ++k) line->runs[0].value.color[k] = uint8_t(k);
  line->count = 1;
  capture_.components = 4;
  ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
  const ES_Run& r = capture_.lines.at(0).runs.at(0);
  EXPECT_EQ(r.flags & ES_RUN_DATA, 0);
  EXPECT_EQ(std::vector<uint8_t>(r.value.color, r.value.color + 8), (std::vector<uint8_t>{100, 50, 25, 5, 4, 5, 6, 7}));
}

TEST_F(TRCTest, FailuresAnswerMinusOneAndGiveTheLineBack) {
  ASSERT_NE(Make(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 30, 16), nullptr);
  // No page: no band.
  EXPECT_EQ(filter_->ops.Start(filter_, 16, 3, &kGray), -1);
  // With a page kind selected, the same Start call succeeds.
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 3, &kGray), 0);
  const int32_t free = pool_->freeLineCount;
  // A run past the band's end.
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  // Ends are inclusive, so in a band of 16 pixels the last valid end is 15 and 16 is one too far.
  line->runs[0] = es_testing::Fill(0, 16, {1});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  // The test does not put the line back itself, so an equal count shows that the filter did so on
  // failure.
  EXPECT_EQ(pool_->freeLineCount, free);
  // No free line downstream.
  line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 15, {1});
  line->count = 1;
  // The run is valid this time, so the failure comes from having no outgoing line to fill.
  capture_.starved = true;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  capture_.starved = false;
  // Two lines counted of three announced.
  EXPECT_EQ(filter_->ops.End(filter_), -1);
  // Neither the failed lines nor the end of the incomplete band reached the next stage.
  EXPECT_EQ(capture_.ends, 0);
  EXPECT_TRUE(capture_.lines.empty());
}

TEST_F(TRCTest, OtherInputKindsAreRefused) {
  // The last argument selects input kind 2. The stage can be made and its band started, but it
  // accepts neither run lines nor buffers through these calls.
  ASSERT_NE(Make(SIF_ES_TRC_Create, SIF_ES_TRC_InstallOps, 30, 16, 2), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 1, &kGray), 0);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(filter_->ops.PutBuffer(filter_, nullptr), -1);
  // Unlike a line that fails during processing, a line refused for its input kind stays with the
  // caller, who must return it.
  ES_LinePool_PutRunLine(pool_, line);
  // A kind without run lines or band rows is not created.
  EXPECT_EQ(SIF_ES_TRC_Create(8, 0, 8, &kGray, 8, &kCmyk, filter_, pool_, heap_), nullptr);
  // The list must hold something before its last message is read.
  ASSERT_FALSE(es_testing::Messages().empty());
  EXPECT_NE(es_testing::Messages().back().find("Fatal Error at .\\src\\SIF_ES_FilterTRC, "), std::string::npos);
}

}  // namespace
}  // namespace filter_test
