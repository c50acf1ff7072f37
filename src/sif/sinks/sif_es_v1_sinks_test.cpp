// The first-generation device sinks (codes 8 and 9) over the null encoder:
// their command streams read back by the stream checker.
#include "sif_es_v1_sinks.h"

#include <gtest/gtest.h>

#include "sif/validate/sif_cmd_validator.h"
#include "sif/hooks/sif_es_hooks.h"
#include "EdgeSink/testing/es_fixture.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace es_testing;
using Bytes = std::vector<uint8_t>;
using sif_testing::kGray;

class V1Sink : public EdgeSinkTest {
 protected:
  void TearDown() override {
    // A sink's encoder took the pool's reference over and drops it itself.
    if (sink_) sink_->ops.Destroy(sink_);
    else if (pool_) ES_LinePool_Release(pool_);
    EdgeSinkTest::TearDown();
  }
  ES_Formatter* Make(int32_t code, int32_t depth, int32_t width, int32_t height,
                     std::vector<std::pair<int32_t, int32_t>> filters = {}) {
    config_ = ES_SinkConfig{};
    config_.formatterType = code;
    config_.encoderType = ES_ENCODER_NULL;
    config_.setA = {depth, 0, kGray};
    config_.setB = {depth, 0, kGray};
    for (size_t i = 0; i < filters.size(); ++i)
      config_.filterTypes[i] = filters[i].first, config_.filterValues[i] = filters[i].second;
    pool_ = Pool(width, height, 1, 4, 2);
    sink_ = SIF_ES_CreateSink(&config_, pool_, 1, Capture, 300, 300, heap_);
    return sink_;
  }
  int32_t Line(uint8_t value, int32_t width, int32_t runs = 1) {
    // The first-generation encoders hand out no lines: the producer takes
    // them from the pool.
    ES_RunLine* line = sink_->ops.GetLine(sink_);
    if (!line) line = ES_LinePool_GetRunLine(pool_);
    if (!line) return -100;
    line->count = runs;
    for (int32_t r = 0; r < runs; ++r)
      line->runs[r] = Fill(int16_t(r * width / runs), int16_t((r + 1) * width / runs - 1), {value, value, value, 0});
    return sink_->ops.PutLine(sink_, line);
  }
  ES_SinkConfig config_{};
  ES_LinePool* pool_ = nullptr;
  ES_Formatter* sink_ = nullptr;
};

TEST_F(V1Sink, LineFramingWritesARecordPerLineAndSkipsBlankRuns) {
  const int32_t w = 64, h = 100;
  ASSERT_NE(Make(8, 1, w, h), nullptr);
  ASSERT_EQ(sink_->ops.StartJob(sink_, 0, 0, 0), 0);
  SIF_PageRecord record{};
  ASSERT_EQ(sink_->ops.SelectPlaneSet(sink_, 1, reinterpret_cast<intptr_t>(&record)), 0);
  ASSERT_EQ(sink_->ops.StartPage(sink_, nullptr, 0, w, h, &kGray, {-1, -1}, {7, -1}, nullptr), 0);
  for (int32_t y = 0; y < h; ++y) {
    const bool blank = (y >= 10 && y < 30) || y >= 95;
    // Line 50: five runs of colour 0 is not blank.
    ASSERT_EQ(Line(blank || y == 50 ? 0 : uint8_t(y + 1), w, y == 50 ? 5 : 1), 0) << y;
  }
  ASSERT_EQ(sink_->ops.EndPage(sink_), 0);
  ASSERT_EQ(sink_->ops.ReleasePlaneSet(sink_, 0), 0);
  ASSERT_EQ(sink_->ops.EndJob(sink_, 0, 0, 0), 0);
  const Bytes out(Written().begin(), Written().end());
  const sif_validate::Job job = sif_validate::Parse(out, sif_validate::Shape::kLines);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 1u);
  const sif_validate::Page& p = job.pages[0];
  EXPECT_EQ(p.lineRecords, 75);
  EXPECT_EQ(p.skippedLines, 25);
  for (const sif_validate::Record& r : p.records) EXPECT_EQ(r.data.size(), 8u);
  EXPECT_EQ(p.records[0].data[0], 1);
  EXPECT_EQ(p.records[10].data[0], 31);  // the first line after the skip
  // The skip of 20 sits between lines 9 and 30.
  const Bytes skip20 = {'T', 0xB1, 0xA2, 20, 0};
  EXPECT_NE(std::search(out.begin(), out.end(), skip20.begin(), skip20.end()), out.end());
  EXPECT_FALSE(p.header.count(0x95));
  EXPECT_EQ(job.header.size(), 1u);  // 0x82 and 0x83 only with the device encoder
}

TEST_F(V1Sink, LineFramingReportsFailedHeaderWrites) {
  ASSERT_NE(Make(8, 1, 64, 2), nullptr);
  ASSERT_EQ(sink_->ops.StartJob(sink_, 0, 0, 0), 0);
  SIF_PageRecord record{};
  ASSERT_EQ(sink_->ops.SelectPlaneSet(sink_, 1, reinterpret_cast<intptr_t>(&record)), 0);
  WriteBudget() = 0;
  EXPECT_NE(sink_->ops.StartPage(sink_, nullptr, 0, 64, 2, &kGray, {-1, -1}, {7, -1}, nullptr), 0);
}

TEST_F(V1Sink, FirstGenerationSinkWritesOnePlaneRecord) {
  const int32_t w = 40, h = 6;
  ASSERT_NE(Make(9, 8, w, h, {{0x3001, 5}}), nullptr);  // second-generation codes are dropped
  ASSERT_EQ(sink_->ops.StartJob(sink_, 0, 0, 0), 0);
  SIF_PageRecord record{};
  ASSERT_EQ(sink_->ops.SelectPlaneSet(sink_, 1, reinterpret_cast<intptr_t>(&record)), 0);
  // The distributor lends the plane buffer its work area.
  std::vector<uint8_t> area(4096);
  ASSERT_EQ(sink_->ops.StartPage(sink_, area.data(), int32_t(area.size()), w, h, &kGray, {-1, -1}, {7, -1}, nullptr),
            0);
  for (int32_t y = 0; y < h; ++y) ASSERT_EQ(Line(uint8_t(10 * y + 1), w), 0);
  ASSERT_EQ(sink_->ops.EndPage(sink_), 0);
  ASSERT_EQ(sink_->ops.ReleasePlaneSet(sink_, 0), 0);
  ASSERT_EQ(sink_->ops.EndJob(sink_, 0, 0, 0), 0);
  const Bytes out(Written().begin(), Written().end());
  ASSERT_GE(out.size(), 12u);
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), (Bytes{0x41, 0x81, 0xA1, 0, 0x82, 0xA2, 1, 0, 0x83, 0xA2, 1, 0}));
  const sif_validate::Job job = sif_validate::Parse(out, sif_validate::Shape::kPlanes);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 1u);
  const sif_validate::Page& p = job.pages[0];
  EXPECT_EQ(p.Number(0x9D), 0x11u);
  EXPECT_EQ(p.Number(0xA0), 8u);
  EXPECT_EQ(p.Number(0x9C), 0u);
  ASSERT_EQ(p.records.size(), 1u);
  Bytes want;
  for (int32_t y = 0; y < h; ++y) want.insert(want.end(), size_t(w), uint8_t(10 * y + 1));
  EXPECT_EQ(Bytes(p.records[0].data.begin(), p.records[0].data.end()), want);
}

TEST_F(V1Sink, FirstGenerationScreenCheck) {
  EXPECT_EQ(Make(9, 1, 64, 4), nullptr);
  EXPECT_NE(std::find(Messages().begin(), Messages().end(), "Illegal screen filter!!\n"), Messages().end());
  EXPECT_TRUE(Reported("SIF_ES_EdgeSinkBrask", 318));
  ES_LinePool_Release(pool_);
  pool_ = nullptr;
  Messages().clear();
  EXPECT_EQ(Make(9, 8, 64, 4, {{8, 1}}), nullptr);
  EXPECT_TRUE(Reported("SIF_ES_EdgeSinkBrask", 318));
}

}  // namespace
