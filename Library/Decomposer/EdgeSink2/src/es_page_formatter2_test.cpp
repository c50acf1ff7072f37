// The ALLA2 and LRLE2 page formatters inside the edge-sink set: headers,
// stream names, traces, and pages that decode back exactly.
#include <gtest/gtest.h>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink2/es_edge_sink2_mgr.h"
#include "es_page_formatter2.h"
#include "EdgeSink2/testing/lrle2_decoder.h"
#include "Imager/sif_device.h"

namespace {

using namespace es_testing;
using Bytes = std::vector<uint8_t>;
using es2_test::kCmyk;
using es2_test::kGray;

// Builds a whole edge-sink set around one formatter, draws known figures through it and decodes
// the written streams to compare the pixels. MakeSet fixes the formats, with gray as variant A and
// normally CMYK as B, and Draw takes one page through start, image and end. Some tests call the
// formatter's own slots instead, to reach a single header or a refusal. Set and writer are remade
// for each configuration.
constexpr int32_t kLayouts[14] = {1, 8, 31, 31, 3, 31, INT32_MIN, 1, 1, 31, 31, 3, 31, INT32_MIN};

class PageFormatter : public es2_test::CodecTest {
 protected:
  // The set was given the writer, and both were given the fixture's heap, so they go in that order
  // before the base class cleans up. Either pointer may be null if a test stopped early or
  // destroyed it itself.
  void TearDown() override {
    if (set_) ES_EdgeSink2Mgr_Destroy(set_);
    if (writer_) writer_->ops->destroy(writer_);
    CodecTest::TearDown();
  }
  // A set with the formatter, encoder and stream count; variant A gray,
  // variant B `b`. perPage: the file mover instead of the spooling writer.
  ES_EdgeSinkSet* MakeSet(int32_t formatter, int32_t encoder, int32_t streams, ES_PlaneFormat b = kCmyk,
                          int32_t tagWord = 0, bool perPage = false, int32_t w = 300, int32_t h = 200) {
    SIF_SinkConfig sink{};
    sink.formatterType = formatter;
    sink.encoderType = encoder;
    sink.planeCount = streams;
    // Six words a variant, A first: depth, tag word, then the four fields of the plane format. The
    // tag word is shared by both variants.
    const int32_t words[12] = {8, tagWord, kGray.colorMode, kGray.bytesPerPixel, kGray.extraPosition, kGray.order,
                               8, tagWord, b.colorMode,     b.bytesPerPixel,     b.extraPosition,     b.order};
    std::memcpy(sink.planeWords, words, sizeof words);
    SIF_FormatterConfig alla{};
    alla.encoderType = 1;
    static constexpr int32_t kAlla[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
    std::memcpy(alla.planeWords, kAlla, sizeof kAlla);
    // The file mover puts each stream in a file named after the base path, so stream names can be
    // checked on disk. The spooling writer goes to Capture, whose output the tests read with
    // Written.
    writer_ = perPage ? SIF_PageWriter_Create(heap_, Capture, 7, streams, "C:\\Temp\\page")
                      : SIF_DirectWriter_Create(heap_, Capture, 7, streams);
    const ES_EdgeSink2Args args{uint16_t(w), uint16_t(h), 4,       300,     300,      &sink,   &alla,
                                kLayouts,    write_,      read_,   nullptr, nullptr, nullptr, writer_,
                                heap_,       nullptr};
    set_ = ES_EdgeSink2Mgr_Create(&args);
    return set_;
  }
  ES_Formatter2* Formatter() const { return set_->formatter; }

  // Draws one page of `format` (flag chooses the variant) through the set.
  int32_t Draw(int32_t flag, const ES_PlaneFormat& format, int32_t w, int32_t h) {
    // The first step that fails ends the draw and its answer is returned, so 0 means the page was
    // started, drawn and ended.
    if (int32_t r = ES_EdgeSink2Mgr_StartPage(set_, flag, 0); r != 0) return r;
    if (int32_t r = DrawPage(set_->distributor, w, h, format, Figures, ES_FilePair{7, -1}); r != 0) return r;
    return ES_EdgeSink2Mgr_EndPage(set_, 0);
  }
  // What the figures look like in the lines DrawPage builds.
  static Bytes Expected(const ES_PlaneFormat& format, int32_t w, int32_t h) {
    Bytes out;
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x) {
        const auto p = Figures(x, y, w, h);
        // Gray pixels are the figure's second component, inverted for model 0, so 200 is expected
        // as 55. Other formats take the first bytesPerPixel components as they stand.
        if (format.bytesPerPixel == 1) out.push_back(uint8_t(format.colorMode == 0 ? 255 - p[1] : p[1]));
        else out.insert(out.end(), p.begin(), p.begin() + format.bytesPerPixel);
      }
    return out;
  }
  // The spans only view the caller's vectors, which must outlive them; this is why the tests keep
  // the streams in a named variable.
  std::vector<std::span<const uint8_t>> Spans(const std::vector<Bytes>& streams) {
    return {streams.begin(), streams.end()};
  }

  ES_EdgeSinkSet* set_ = nullptr;
  SIF_OutputWriter* writer_ = nullptr;
};

TEST_F(PageFormatter, AllaPagesDecodeBackAndReachTheWriter) {
  for (int32_t streams : {1, 4, 5}) {
    ASSERT_NE(MakeSet(ES_FORMATTER2_ALLA2, ES_ENCODER2_ALLA2, streams), nullptr);
    ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
    // Gray is drawn first, so it is image 0 of the job and the CMYK page is image 1, as the trace
    // text below expects.
    for (int32_t flag : {1, 0}) {
      const ES_PlaneFormat format = flag ? kGray : kCmyk;
      // Output and messages pile up over pages, so both are emptied to leave only this page's.
      Written().clear();
      Messages().clear();
      ASSERT_EQ(Draw(flag, format, 120, 90), 0) << streams;
      es2_testing::Alla2Format f;
      f.width = 120;
      f.height = 90;
      f.colour_model = format.colorMode;
      f.stream_count = streams;
      // The same 8 and 1 are the second values of the A and B records in kLayouts; the decoder has
      // to use the distance the encoder was given.
      f.same_line_distance = flag ? 8 : 1;
      const int32_t n = es2_testing::Alla2ActiveStreams(f);
      const std::vector<Bytes> bytes = Streams(n);
      const auto spans = Spans(bytes);
      const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
      ASSERT_TRUE(d.ok()) << d.error << " streams " << streams << " flag " << flag;
      EXPECT_EQ(d.image.pixels, Expected(format, 120, 90));
      // The writer got the streams in order; each was traced.
      std::string all;
      for (int32_t i = 0; i < n; ++i) {
        all.append(bytes[size_t(i)].begin(), bytes[size_t(i)].end());
        const std::string trace = "Page(" + std::to_string(flag ? 0 : 1) + "), ALLA2(" + std::to_string(i) + "), " +
                                  std::to_string(bytes[size_t(i)].size()) + " byte\n";
        EXPECT_NE(std::find(Messages().begin(), Messages().end(), trace), Messages().end()) << trace;
      }
      // Comparing with the joined streams checks their order as well as their content, and that
      // nothing else was written.
      EXPECT_EQ(Written(), all);
    }
    ASSERT_EQ(ES_EdgeSink2Mgr_EndJob(set_, 0, 0, 0), 0);
    // The next round overwrites both pointers, so this round's set and writer are destroyed here
    // and set to null, which keeps TearDown from destroying them twice.
    ES_EdgeSink2Mgr_Destroy(set_);
    set_ = nullptr;
    writer_->ops->destroy(writer_);
    writer_ = nullptr;
  }
}

TEST_F(PageFormatter, AllaHeaderOfAFullGrayPage) {
  ASSERT_NE(MakeSet(ES_FORMATTER2_ALLA2, ES_ENCODER2_ALLA2, 1, kCmyk, 0, false, 4960, 7016), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartPage(set_, 1, 0), 0);
  ES_Formatter2* f = Formatter();
  // This slot of the formatter starts an image, not a page: it leads to StartImage, while the
  // variant was selected by the set's StartPage above. In the same way the EndPage slot below ends
  // the image.
  ASSERT_EQ(f->ops.StartPage(f, nullptr, 0, 4960, 7016, &kGray, {-1, -1}, {7, -1}, nullptr), 0);
  for (int32_t y = 0; y < 7016; ++y) {
    ES_RunLine* line = f->ops.GetLine(f);
    ASSERT_NE(line, nullptr);
    // The run's ends are both inclusive, so 0 to 4959 fills all 4960 pixels of the line.
    line->runs[0] = Fill(0, 4959, {0, 0, 0, 0});
    line->count = 1;
    ASSERT_EQ(f->ops.PutLine(f, line), 0);
  }
  ASSERT_EQ(f->ops.EndPage(f), 0);
  const Bytes s = Stream(0);
  ASSERT_GE(s.size(), 16u);
  // Width and height are big-endian: 4960 is 0x1360 and 7016 is 0x1B68.
  EXPECT_EQ(Bytes(s.begin(), s.begin() + 16),
            (Bytes{0xC2, 0xC0, 0xCF, 0xBA, 0x00, 0x00, 0x13, 0x60, 0x00, 0x00, 0x1B, 0x68, 0x00, 0x00, 0x00, 0x08}));
  const es2_testing::Alla2Header header = es2_testing::ParseAlla2Header(s);
  EXPECT_TRUE(header.error.empty()) << header.error;
}

TEST_F(PageFormatter, LrleFourStreamsNamedByComponentOrder) {
  // Page files are asked for because the names are what is tested here.
  ASSERT_NE(MakeSet(ES_FORMATTER2_LRLE2, ES_ENCODER2_LRLE2, 4, kCmyk, 0, true), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  ASSERT_EQ(Draw(0, kCmyk, 60, 40), 0);
  // This sequence is the run at entry 16 of the suffix table, which model 4 reaches with order 3:
  // 4 + 4 * 3.
  const char* suffixes[4] = {"_k", "_c", "_m", "_y"};
  std::vector<Bytes> planes;
  for (const char* suffix : suffixes) {
    const auto path = TempFolder() / (std::string("page") + suffix + ".lr2");
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::string s = Load(path);
    planes.emplace_back(s.begin(), s.end());
    ASSERT_GE(s.size(), 16u);
    // Each of the four files has the full header, with size 1 for one component without a tag.
    EXPECT_EQ(Bytes(s.begin(), s.begin() + 16), (Bytes{0, 0, 0, 60, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 0}));
  }
  es2_testing::Lrle2Format f;
  f.width = 60;
  f.height = 40;
  f.colour_model = 4;
  f.stream_count = 4;
  f.far_distance = 1;
  const auto spans = Spans(planes);
  const es2_testing::Decoded d = es2_testing::DecodeLrle2Page(spans, f);
  ASSERT_TRUE(d.ok()) << d.error;
  EXPECT_EQ(d.image.pixels, Expected(kCmyk, 60, 40));
}

TEST_F(PageFormatter, LrleFiveStreamsHeaderOnlyOnColourPages) {
  ASSERT_NE(MakeSet(ES_FORMATTER2_LRLE2, ES_ENCODER2_LRLE2, 5), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  // The colour page comes first, so the gray page that follows also shows that no header or stream
  // count is carried over from it.
  for (int32_t flag : {0, 1}) {
    const ES_PlaneFormat format = flag ? kGray : kCmyk;
    ASSERT_EQ(Draw(flag, format, 50, 30), 0);
    es2_testing::Lrle2Format f;
    f.width = 50;
    f.height = 30;
    f.colour_model = format.colorMode;
    f.stream_count = 5;
    f.far_distance = flag ? 8 : 1;
    const std::vector<Bytes> bytes = Streams(es2_testing::Lrle2ActiveStreams(f));
    // Of the five streams a gray page uses two. LrleHeader has no case for two, so the image
    // starts without a header and parsing one must fail.
    ASSERT_EQ(bytes.size(), flag ? 2u : 5u);
    const es2_testing::Lrle2Header header = es2_testing::ParseLrle2Header(bytes[0]);
    if (flag) {
      EXPECT_FALSE(header.error.empty());
    } else {
      EXPECT_TRUE(header.error.empty()) << header.error;
      EXPECT_EQ(header.pixel_bytes, 8);
      EXPECT_EQ(Bytes(bytes[0].begin(), bytes[0].begin() + 16),
                (Bytes{0, 0, 0, 50, 0, 0, 0, 30, 0, 0, 0, 8, 0, 0, 0, 0}));
    }
    const auto spans = Spans(bytes);
    const es2_testing::Decoded d = es2_testing::DecodeLrle2Page(spans, f);
    ASSERT_TRUE(d.ok()) << d.error << " flag " << flag;
    EXPECT_EQ(d.image.pixels, Expected(format, 50, 30));
  }
}

TEST_F(PageFormatter, ImagesOutsideAPageAndTheTraceCount) {
  ASSERT_NE(MakeSet(ES_FORMATTER2_ALLA2, ES_ENCODER2_ALLA2, 1), nullptr);
  // The formatter is called directly because Draw would open a page first, and the refusal needs
  // none to be open.
  ES_Formatter2* f = Formatter();
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  // No page variant: reported, and refused so that no line reaches an
  // encoder that never started.
  EXPECT_EQ(f->ops.StartPage(f, nullptr, 0, 10, 10, &kGray, {-1, -1}, {7, -1}, nullptr), -1);
  EXPECT_TRUE(Reported("ES_EdgeSink2ALLA", 380));
  // That image counted: the next two are images 1 and 2 of the job.
  ASSERT_EQ(Draw(1, kGray, 20, 10), 0);
  // Drops the traces of the image before, so the number found below can only come from the last
  // draw.
  Messages().clear();
  ASSERT_EQ(Draw(1, kGray, 20, 10), 0);
  // Only the start of the text is compared, as the byte count after it is not fixed by this test.
  EXPECT_NE(std::find_if(Messages().begin(), Messages().end(),
                         [](const std::string& m) { return m.rfind("Page(2), ALLA2(0), ", 0) == 0; }),
            Messages().end());
}

TEST_F(PageFormatter, ConfigurationRules) {
  // Each case breaks one rule and keeps the others, so the expected number shows which rule
  // refused it. The model cases lie just outside the range 0 to 4, one at each end.
  struct Case {
    int32_t encoder, bitsA, bitsB, tagA, tagB, modelA, modelB, line;
  } cases[] = {{0x2002, 8, 8, 0, 0, 1, 4, 282}, {0x2001, 1, 8, 0, 0, 1, 4, 287}, {0x2001, 8, 4, 0, 0, 1, 4, 291},
               {0x2001, 8, 8, 2, 0, 1, 4, 297}, {0x2001, 8, 8, 0, 3, 1, 4, 303}, {0x2001, 8, 8, 0, 0, 1, 5, 312},
               {0x2001, 8, 8, 0, 0, -1, 4, 320}};
  for (const Case& c : cases) {
    Messages().clear();
    ES_SinkConfig config{};
    config.encoderType = c.encoder;
    config.setA = {c.bitsA, c.tagA, {c.modelA, 1, 0, 0}};
    config.setB = {c.bitsB, c.tagB, {c.modelB, 4, 1, 3}};
    EXPECT_EQ(ES_EdgeSink2ALLA_CheckConfig(&config, heap_), 0);
    EXPECT_TRUE(Reported("ES_EdgeSink2ALLA", c.line)) << c.line;
    // Creation repeats the check, adds its own report 187 and returns null before an encoder is
    // made.
    EXPECT_EQ(ES_EdgeSink2ALLA_Create(&config, nullptr, 0, 0, kLayouts, write_, read_, nullptr, nullptr, nullptr,
                                      nullptr, SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap_),
              nullptr);
    EXPECT_TRUE(Reported("ES_EdgeSink2ALLA", 187));
  }
  ES_SinkConfig good{};
  good.encoderType = 0x2002;
  // Tag words 255 and 8 both pass the check, though images of a variant with 255 are refused
  // later.
  good.setA = {8, 255, {1, 1, 0, 0}};
  good.setB = {8, 8, {4, 4, 1, 3}};
  EXPECT_EQ(ES_EdgeSink2LRLE_CheckConfig(&good, heap_), 1);
}

TEST_F(PageFormatter, AVariantWithoutATagPlaneRefusesItsImages) {
  // The set itself must be made: the tag word 255 is a valid configuration, and the refusal
  // belongs to the image start.
  ASSERT_NE(MakeSet(ES_FORMATTER2_LRLE2, ES_ENCODER2_LRLE2, 1, kCmyk, 255), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartPage(set_, 1, 0), 0);
  ES_Formatter2* f = Formatter();
  EXPECT_EQ(f->ops.StartPage(f, nullptr, 0, 10, 10, &kGray, {-1, -1}, {7, -1}, nullptr), -1);
}

}  // namespace
