// The trim filter against an independent crop of a grey picture: the band
// keeps columns h .. h + W - 1 (h half the excess, rounded down), nothing
// of the right edge is lost and no run overlaps another.
#include "sif/filters/sif_es_filter_trim.h"

#include "sif/testing/sif_bilevel_testing.h"
#include "sif/testing/sif_capture_stage.h"
#include "EdgeSink/testing/es_fixture.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace sif_testing;

class TrimTest : public es_testing::EdgeSinkTest {
 protected:
  ES_Encoder2* Make(int32_t value, int32_t width, int32_t inputKind = 1) {
    pool_ = Pool(width, 4, 1, 4, 1);
    capture_ = std::make_unique<CaptureStage>(pool_);
    ES_Encoder2* t = SIF_ES_Trim_Create(value, inputKind, 8, &kGray, 8, &kGray, capture_->Stage(), pool_, heap_);
    if (t) SIF_ES_Trim_InstallOps(t, nullptr);
    return t;
  }
  void TearDown() override {
    ES_LinePool_Release(pool_);
    EdgeSinkTest::TearDown();
  }
  // One page of one band of the picture through the filter.
  int32_t Run(ES_Encoder2* t, const Grey& g) {
    EXPECT_EQ(0, t->ops.SelectVariant(t, 1));
    EXPECT_EQ(0, t->ops.Start(t, g.width, g.height, &kGray));
    for (int32_t y = 0; y < g.height; ++y) {
      ES_RunLine* line = t->ops.GetLine(t);
      EXPECT_NE(line, nullptr);
      RowToRuns(line, &g.pixels[size_t(y) * size_t(g.width)], g.width);
      EXPECT_EQ(0, t->ops.PutRunLine(t, line));
    }
    const int32_t r = t->ops.End(t);
    EXPECT_EQ(0, t->ops.Reset(t));
    return r;
  }
  ES_LinePool* pool_ = nullptr;
  std::unique_ptr<CaptureStage> capture_;
};

TEST_F(TrimTest, KeepsTheMiddleColumnsOfWiderBands) {
  struct Case {
    int32_t value, width;
  } cases[] = {{4800, 4864}, {100, 105}, {100, 100}, {100, 60}, {1, 7}, {50, 51}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.value) + " of " + std::to_string(c.width));
    ES_Encoder2* t = Make(c.value, c.width);
    ASSERT_NE(t, nullptr);
    const Grey g = Figure(c.width, 6);
    ASSERT_EQ(0, Run(t, g));
    const int32_t w = std::min(c.value, c.width);
    const int32_t h = (c.width - w) / 2;
    EXPECT_EQ(w, capture_->width);
    EXPECT_EQ(6, capture_->lines);
    EXPECT_TRUE(capture_->faults.empty()) << capture_->faults.front();
    ASSERT_EQ(6u, capture_->rows.size());
    for (int32_t y = 0; y < 6; ++y)
      for (int32_t x = 0; x < w; ++x)
        ASSERT_EQ(g.At(x + h, y), capture_->rows[size_t(y)][size_t(x)]) << x << "," << y;
    EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
    t->ops.Destroy(t);
    EXPECT_TRUE(capture_->destroyed);
  }
}

TEST_F(TrimTest, RunsAtTheEdges) {
  // Excess 64, h 32: a run wholly in the left cut is dropped, one that
  // starts in it begins at 0, one that reaches into the right cut ends at
  // W - 1, one wholly in the right cut is dropped.
  ES_Encoder2* t = Make(4800, 4864);
  ASSERT_EQ(0, t->ops.SelectVariant(t, 1));
  ASSERT_EQ(0, t->ops.Start(t, 4864, 1, &kGray));
  ES_RunLine* line = t->ops.GetLine(t);
  es_testing::SetRuns(line, {es_testing::Fill(0, 20, {1}), es_testing::Fill(21, 100, {2}),
                             es_testing::Fill(101, 4820, {3}), es_testing::Fill(4821, 4840, {4}),
                             es_testing::Fill(4841, 4863, {5})});
  ASSERT_EQ(0, t->ops.PutRunLine(t, line));
  ASSERT_TRUE(capture_->faults.empty()) << capture_->faults.front();
  const std::vector<uint8_t>& row = capture_->rows.at(0);
  EXPECT_EQ(2, row[0]);
  EXPECT_EQ(2, row[68]);
  EXPECT_EQ(3, row[69]);
  EXPECT_EQ(3, row[4788]);
  EXPECT_EQ(4, row[4789]);  // right-edge content kept
  EXPECT_EQ(4, row[4799]);
  EXPECT_EQ(0, t->ops.End(t));
  t->ops.Destroy(t);
}

TEST_F(TrimTest, RefusalsAndCounts) {
  // Targets below one pixel are refused.
  pool_ = Pool(16, 4, 1);
  CaptureStage capture(pool_);
  EXPECT_EQ(nullptr, SIF_ES_Trim_Create(0, 1, 8, &kGray, 8, &kGray, capture.Stage(), pool_, heap_));
  EXPECT_EQ(nullptr, SIF_ES_Trim_Create(-8, 1, 8, &kGray, 8, &kGray, capture.Stage(), pool_, heap_));
  // An input kind the filter does not accept.
  EXPECT_EQ(nullptr, SIF_ES_Trim_Create(8, 8, 8, &kGray, 8, &kGray, capture.Stage(), pool_, heap_));
  EXPECT_TRUE(es_testing::Reported("SIF_ES_FilterTrim", 71));
  ES_LinePool_Release(pool_);

  ES_Encoder2* t = Make(8, 16);
  // No page open.
  EXPECT_EQ(-1, t->ops.Start(t, 16, 2, &kGray));
  ASSERT_EQ(0, t->ops.SelectVariant(t, 0));
  ASSERT_EQ(0, t->ops.Start(t, 16, 2, &kGray));
  EXPECT_EQ(-1, t->ops.PutBuffer(t, nullptr));
  ES_RunLine* line = t->ops.GetLine(t);
  es_testing::SetRuns(line, {es_testing::Fill(0, 15, {9})});
  ASSERT_EQ(0, t->ops.PutRunLine(t, line));
  // One line short of the band.
  EXPECT_EQ(-1, t->ops.End(t));
  EXPECT_EQ(0, capture_->ends);
  t->ops.Destroy(t);

  // Band-buffer input: lines are refused.
  t = Make(8, 16, 2);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(0, t->ops.SelectVariant(t, 1));
  ASSERT_EQ(0, t->ops.Start(t, 16, 1, &kGray));
  line = t->ops.GetLine(t);
  EXPECT_EQ(-1, t->ops.PutRunLine(t, line));
  ES_LinePool_PutRunLine(pool_, line);
  t->ops.Destroy(t);
}

}  // namespace
