// The fax filter against an independent placement of a grey picture on the
// fax line: centred (or cut to the line), the margins taking the colour of
// an edge fill run and 0 beside an edge copy run, and 8 mm of lines cut.
#include "sif/filters/sif_es_filter_fax.h"

#include <tuple>

#include "sif/testing/sif_bilevel_testing.h"
#include "sif/testing/sif_capture_stage.h"
#include "Imager/sif_device.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "EdgeSink/testing/es_fixture.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace sif_testing;

// The fax paper table: A4, B4 and A3 at their indexes; entry 0 automatic.
const SIF_FaxPaper kPapers[12] = {{255, {}, 0, 0},  {}, {2, {}, 1728, 0}, {}, {}, {5, {}, 2432, 0}, {}, {},
                                  {}, {}, {10, {}, 2048, 0}, {}};

void* Resources(int32_t table, int32_t number, int32_t, void*) {
  return table == 108 && number == 0 ? const_cast<SIF_FaxPaper*>(kPapers) : nullptr;
}

class FaxTest : public es_testing::EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    device_.getBuffer = Resources;
    device_.faxPaperIndex = 2;
    Resolution(200, 200);
  }
  void TearDown() override {
    ES_LinePool_Release(pool_);
    EdgeSinkTest::TearDown();
  }
  void Resolution(int32_t x, int32_t y) {
    device_.outputResolutionX = uint16_t(x);
    device_.outputResolutionY = uint16_t(y);
  }
  // The pool as the JBIG sink's set sizes it for a page of this width: its
  // lines take the widest fax line. Unsized, as wide as the band only.
  ES_Encoder2* Make(int32_t width, int32_t inputKind = 1, bool sized = true) {
    ES_LinePool_Release(pool_);
    ES_Descriptor d{0, 0, 6, 1, 1, 3, 1, 1};
    ES_SinkConfig sink{};
    sink.formatterType = 0x6201;
    sink.filterTypes[0] = 0x3007;
    sink.device = &device_;
    device_.maxPageWidth = uint16_t(width);
    if (sized) SIF_ES_AddSink2Needs(&sink, &d);
    pool_ = ES_LinePool_Create(heap_, width, 4, 1, &d);
    capture_ = std::make_unique<CaptureStage>(pool_);
    ES_Encoder2* f =
        SIF_ES_FaxFilter_Create(12345, inputKind, 8, &kGray, 8, &kGray, capture_->Stage(), pool_, heap_);
    ES_SinkConfig config{};
    config.device = &device_;
    if (f) SIF_ES_FaxFilter_InstallOps(f, &config);
    return f;
  }
  // One band of the picture; the band's start answer.
  int32_t Band(ES_Encoder2* f, const Grey& g) {
    const int32_t r = f->ops.Start(f, g.width, g.height, &kGray);
    for (int32_t y = 0; y < g.height; ++y) {
      ES_RunLine* line = f->ops.GetLine(f);
      EXPECT_NE(line, nullptr);
      RowToRuns(line, &g.pixels[size_t(y) * size_t(g.width)], g.width);
      EXPECT_EQ(0, f->ops.PutRunLine(f, line));
    }
    end_ = f->ops.End(f);
    return r;
  }
  SIF_DeviceContext device_{};
  ES_LinePool* pool_ = nullptr;
  std::unique_ptr<CaptureStage> capture_;
  int32_t end_ = 0;
};

TEST_F(FaxTest, BandsPlacedOnTheFaxLineAndCut) {
  struct Case {
    int32_t rx, ry, paper, width, lines;
    int32_t l, cut, top;  // fax line, lines cut, first line passed
  } cases[] = {
      {200, 200, 2, 1700, 200, 1728, 62, 32},  // A4: 14 pixels a side
      {200, 100, 2, 1701, 128, 1728, 30, 16},  // B - M0 odd: one line less cut
      {200, 200, 2, 1800, 100, 1728, 62, 32},  // wider than the fax line
      {200, 200, 2, 2500, 70, 1728, 62, 32},   // wider than the widest line
      {300, 300, 10, 2000, 120, 3072, 94, 48}, // B4 at 300 dpi
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " at " + std::to_string(c.rx) + "x" + std::to_string(c.ry));
    Resolution(c.rx, c.ry);
    device_.faxPaperIndex = uint16_t(c.paper);
    ES_Encoder2* f = Make(c.width);
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
    const Grey g = Figure(c.width, c.lines);
    ASSERT_EQ(0, Band(f, g));
    EXPECT_EQ(0, end_);
    EXPECT_EQ(c.l, capture_->width);
    EXPECT_EQ(c.lines - c.cut, capture_->lines);
    ASSERT_EQ(size_t(c.lines - c.cut), capture_->rows.size());
    EXPECT_TRUE(capture_->faults.empty()) << capture_->faults.front();
    const int32_t widest = 2432 * c.rx / 200;
    const int32_t pad = c.width > widest ? c.l - widest : c.l - c.width;
    for (int32_t i = 0; i < c.lines - c.cut; ++i) {
      const uint8_t* row = &g.pixels[size_t(c.top + i) * size_t(c.width)];
      ASSERT_EQ(FaxPlace(row, c.width, c.l, pad / 2), capture_->rows[size_t(i)]) << "line " << i;
    }
    EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
    f->ops.Destroy(f);
  }
}

// The sink set sizes the lines for the widest fax line of the device: at
// 200 x 200 dpi 2432 pixels, at 300 x 200 (a turned page lies across the
// larger resolution) 3648; a pool that was not sized refuses the band and
// writes nothing past its lines.
TEST_F(FaxTest, TheSinkSetSizesTheLinesForTheWidestFaxLine) {
  for (auto [rx, ry, widest] : {std::tuple{200, 200, 2432}, {300, 200, 3648}, {200, 300, 3648}}) {
    SCOPED_TRACE(std::to_string(rx) + "x" + std::to_string(ry));
    Resolution(rx, ry);
    ES_Encoder2* f = Make(1000);
    EXPECT_GE((pool_->capacity - pool_->leadingMargin) * pool_->bytesPerPixel, widest);
    f->ops.Destroy(f);
  }
  // Neither a set without a fax filter, nor the production sink (whose
  // chain leaves the fax filter out), nor a page already wide enough adds
  // anything.
  Resolution(200, 200);
  ES_SinkConfig sink{};
  sink.formatterType = 0x6201;
  sink.device = &device_;
  device_.maxPageWidth = 1000;
  ES_Descriptor d{0, 0, 1, 0, 1, 3, 1, 1};
  EXPECT_EQ(0, SIF_ES_AddSink2Needs(&sink, &d));
  sink.filterTypes[5] = 0x3007;  // any slot counts
  EXPECT_EQ(1, SIF_ES_AddSink2Needs(&sink, &d));
  EXPECT_EQ(1432, d.after);
  sink.formatterType = 0x6200;
  d.after = 3;
  EXPECT_EQ(0, SIF_ES_AddSink2Needs(&sink, &d));
  sink.formatterType = 0x6201;
  device_.maxPageWidth = 2500;
  EXPECT_EQ(0, SIF_ES_AddSink2Needs(&sink, &d));
  EXPECT_EQ(3, d.after);
  sink.device = nullptr;
  EXPECT_EQ(0, SIF_ES_AddSink2Needs(&sink, &d));

  // A pool as wide as the band: 1728 pixels do not fit a 1700-pixel line.
  ES_Encoder2* f = Make(1700, 1, false);
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  EXPECT_EQ(-1, Band(f, Figure(1700, 100)));
  EXPECT_EQ(-1, end_);
  EXPECT_EQ(0, capture_->starts);
  EXPECT_TRUE(capture_->rows.empty());
  EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
  f->ops.Destroy(f);
}

TEST_F(FaxTest, ShortBandsAnnounceNothing) {
  // 8 mm at 200 dpi is 62 lines: a band of 62 or fewer has none to pass.
  for (int32_t lines : {1, 61, 62, 63}) {
    SCOPED_TRACE(lines);
    ES_Encoder2* f = Make(100);
    ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
    const int32_t start = Band(f, Figure(100, lines));
    if (lines <= 62) {
      EXPECT_EQ(-1, start);
      EXPECT_EQ(-1, end_);
      EXPECT_EQ(0, capture_->starts);
      EXPECT_TRUE(capture_->rows.empty());
    } else {
      // 63 - 62 is odd: one line less is cut.
      EXPECT_EQ(0, start);
      EXPECT_EQ(2, capture_->lines);
      EXPECT_EQ(2u, capture_->rows.size());
    }
    EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
    f->ops.Destroy(f);
  }
}

TEST_F(FaxTest, WideBandStaysAndRefusals) {
  ES_Encoder2* f = Make(2500);
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  // No page: -1, but the wide band is noted.
  ASSERT_EQ(0, f->ops.Reset(f));
  EXPECT_EQ(-1, f->ops.Start(f, 2500, 100, &kGray));
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  // A narrower band now is still placed as a wide one: pad = L - G.
  const Grey g = Figure(1000, 70);
  ASSERT_EQ(0, Band(f, g));
  ASSERT_EQ(8u, capture_->rows.size());
  EXPECT_EQ(FaxPlace(&g.pixels[32 * 1000], 1000, 1728, (1728 - 2432) / 2), capture_->rows[0]);
  EXPECT_EQ(-1, f->ops.PutBuffer(f, nullptr));
  f->ops.Destroy(f);

  // Without a fax paper (no device resources) there is no line to place.
  device_.getBuffer = nullptr;
  f = Make(100);
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  EXPECT_EQ(-1, f->ops.Start(f, 100, 100, &kGray));
  f->ops.Destroy(f);
  device_.getBuffer = Resources;

  // A line count other than the band's fails the band's end.
  f = Make(100);
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  ASSERT_EQ(0, f->ops.Start(f, 100, 100, &kGray));
  ES_RunLine* line = f->ops.GetLine(f);
  es_testing::SetRuns(line, {es_testing::Fill(0, 99, {7})});
  ASSERT_EQ(0, f->ops.PutRunLine(f, line));
  EXPECT_EQ(-1, f->ops.End(f));
  f->ops.Destroy(f);

  // Input kinds it does not take; lines of band buffers are refused.
  ES_LinePool_Release(pool_);
  pool_ = Pool(16, 4, 1);
  CaptureStage capture(pool_);
  EXPECT_EQ(nullptr, SIF_ES_FaxFilter_Create(0, 8, 8, &kGray, 8, &kGray, capture.Stage(), pool_, heap_));
  EXPECT_TRUE(es_testing::Reported("SIF_ES_FilterSvFax", 102));
  f = Make(100, 4);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.SelectVariant(f, 1));
  line = f->ops.GetLine(f);
  EXPECT_EQ(-1, f->ops.PutRunLine(f, line));
  ES_LinePool_PutRunLine(pool_, line);
  f->ops.Destroy(f);
}

}  // namespace
