// The edge-sink set as the device context builds it.
#include "es_edge_sink2_mgr.h"
#include "Imager/sif_device.h"
#include "Imager/sif_streams.h"
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

class SinkSet : public EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    ops_.getCallback = [](SIF_OutputWriter*) -> RQ_WriteCallback { return Capture; };
    writer_.ops = &ops_;
    static constexpr int32_t kAlla[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
    alla_.encoderType = 1;
    std::memcpy(alla_.planeWords, kAlla, sizeof kAlla);
  }
  // Sink set-up words 10..21 for both sets: depth, word 11 / 17, format.
  void Planes(int32_t depth, int32_t tagWord, ES_PlaneFormat f) {
    const int32_t words[6] = {depth, tagWord, f.colorMode, f.bytesPerPixel, f.extraPosition, f.order};
    std::memcpy(sink_.planeWords, words, sizeof words);
    std::memcpy(sink_.planeWords + 6, words, sizeof words);
  }
  ES_EdgeSinkSet* Create(int32_t w = 120, int32_t h = 90) {
    const ES_EdgeSink2Args args{uint16_t(w), uint16_t(h), 4,       300,     300,      &sink_,   &alla_,  nullptr,
                                nullptr,     nullptr,     nullptr, nullptr, nullptr, &writer_, heap_, nullptr};
    return ES_EdgeSink2Mgr_Create(&args);
  }

  SIF_WriterOps ops_{};
  SIF_OutputWriter writer_{};
  SIF_SinkConfig sink_{};
  SIF_FormatterConfig alla_{};
};

TEST_F(SinkSet, PdfJobThroughTheSet) {
  sink_.formatterType = ES_FORMATTER_PDF;
  // Direct output asked for in word 11: the PDF formatter still takes it.
  Planes(8, 1, {2, 4, 2, 0});
  ES_EdgeSinkSet* set = Create();
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->sinkConfig.setA.extra, 0);
  // Null encoder, no filters, the ALLA encoder and its pair, two more.
  EXPECT_EQ(set->pool->lineCount, 4);
  EXPECT_EQ(set->pool->leadingMargin, 32);
  EXPECT_EQ(set->pool->trailingMargin, 3);
  const ES_EdgeSink2Stage stage = ES_EdgeSink2Mgr_Stage();
  auto* d = static_cast<ES_Distributor*>(stage.distributor(set));
  SIF_Location location{7, -1};
  ASSERT_EQ(stage.startJob(set, &location, 0), 0);
  for (int page = 0; page < 2; ++page) {
    ASSERT_EQ(stage.startPage(set, 1, nullptr), 0);
    ASSERT_EQ(DrawPage(d, 120, 90, ES_PlaneFormat{2, 4, 2, 0}, Figures, ES_FilePair{7, -1}), 0);
    ASSERT_EQ(stage.endPage(set, 0), 0);
  }
  ASSERT_EQ(stage.endJob(set, 0), 0);
  // The store of the display list's fallback: the ALLA formatter and decoder.
  EXPECT_NE(set->allaFormatter, nullptr);
  EXPECT_NE(set->allaDecoder, nullptr);
  EXPECT_EQ(stage.destroy(set), 0);
  const auto path = Scratch("set.pdf");
  Save(path, Written());
  int status = 0;
  const std::string check = Shell("qpdf --check " + path.string(), &status);
  EXPECT_EQ(status, 0) << check;
}

TEST_F(SinkSet, RefusedConfigurations) {
  struct Case {
    int32_t formatter, encoder, filter, line;
  } cases[] = {
      {0x6300, 0, 0, 179},  // no creator takes the type
      {0x6201, 0x2001, 0, 179},  // the device's JBIG sink refuses any encoder but its own
      {0x6100, 0x2003, 0, 118},  // no such second-generation encoder
      {ES_FORMATTER_PDF, 0, 0x3008, 118},  // no such device filter
      {ES_FORMATTER_PDF, 0, 11, 118},  // no such filter
  };
  Planes(8, 0, {2, 4, 2, 0});
  for (const Case& c : cases) {
    Messages().clear();
    sink_.formatterType = c.formatter;
    sink_.encoderType = c.encoder;
    sink_.filterCodes[3] = c.filter;  // after a 0: still summed
    EXPECT_EQ(Create(), nullptr);
    EXPECT_TRUE(Reported("ES_EdgeSink2Mgr", c.line)) << c.line;
    if (c.line == 118) {
      ASSERT_FALSE(Messages().empty());
      EXPECT_EQ(Messages().back(), "Filter spec Error\n");
    }
  }
  // Nothing is left behind: failing again and again does not use the heap up.
  sink_.formatterType = 0x6300;
  sink_.filterCodes[3] = 0;
  for (int i = 0; i < 3000; ++i) ASSERT_EQ(Create(200, 10), nullptr);
  sink_.formatterType = ES_FORMATTER_PDF;
  sink_.encoderType = 0;
  ES_EdgeSinkSet* set = Create(200, 10);
  ASSERT_NE(set, nullptr);
  ES_EdgeSink2Mgr_Destroy(set);
}

TEST_F(SinkSet, BmpAndRawSets) {
  Planes(8, 0, {2, 4, 2, 0});
  for (int32_t type : {ES_FORMATTER_BMP, ES_FORMATTER_RAW, ES_FORMATTER_RUNDUMP}) {
    sink_.formatterType = type;
    sink_.encoderType = type == ES_FORMATTER_RAW ? ES_ENCODER_DELTARUN : 0;
    ES_EdgeSinkSet* set = Create(16, 8);
    ASSERT_NE(set, nullptr) << type;
    const ES_EdgeSink2Stage stage = ES_EdgeSink2Mgr_Stage();
    SIF_Location location{7, -1};
    ASSERT_EQ(stage.startJob(set, &location, 0), 0);
    ASSERT_EQ(stage.startPage(set, 0, nullptr), 0);
    ASSERT_EQ(DrawPage(set->distributor, 16, 8, ES_PlaneFormat{2, 4, 2, 0}, Figures, ES_FilePair{7, -1}), 0);
    ASSERT_EQ(stage.endPage(set, 0), 0);
    ASSERT_EQ(stage.endJob(set, 0), 0);
    EXPECT_EQ(stage.destroy(set), 0);
  }
  EXPECT_TRUE(std::filesystem::exists(TempFolder() / "ras_001.bmp"));
}

}  // namespace
