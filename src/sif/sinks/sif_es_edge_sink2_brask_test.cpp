// The production device sink inside a sink set: its command stream checked
// by the stream checker, its ALLA2 planes decoded by the independent test
// decoder, filter order, configuration checks, failed writes and the
// page-size limit.
#include "sif_es_edge_sink2_brask.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "EdgeSink2/testing/alla2_decoder.h"
#include "EdgeSink2/Codec2/es2_codec_fixture.h"
#include "EdgeSink2/es_edge_sink2_mgr.h"
#include "sif/validate/sif_cmd_validator.h"
#include "Imager/sif_device.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace es_testing;
using Bytes = std::vector<uint8_t>;
using sif_testing::kCmyk;
using sif_testing::kGray;

// Drives the device sink two ways. Most page tests build a whole sink set with MakeSet, run
// StartJob, Draw and EndJob, then parse the captured bytes and decode the planes back to pixels.
// Tests of refusals and failed writes call the formatter's operations directly, so that they can
// leave out a call or stop a page early. The captured output, the message list and the write
// budget are shared with the base fixture, and the size budget is a global that the device
// callback reads.
constexpr int32_t kLayouts[14] = {1, 8, 31, 31, 3, 31, INT32_MIN, 1, 1, 31, 31, 3, 31, INT32_MIN};

// Global because the callback's signature has no context argument. SetUp puts it back to 0, so a
// budget set by one test does not reach the next.
int32_t g_budgetMegabytes = 0;
// Only id 128 of table 100 has an answer; it is the stripeLines value that MakeSet puts in the
// sink configuration. Changing one of the two numbers alone would make the budget read as 0.
int32_t BudgetNumber(int32_t table, int32_t id) { return table == 100 && id == 128 ? g_budgetMegabytes : 0; }
void* NoBuffer(int32_t, int32_t, int32_t, void*) { return nullptr; }

// Pixels of a page as the lines carry them (bpp 1: the green value).
Bytes Expected(Painter paint, const ES_PlaneFormat& format, int32_t w, int32_t h) {
  // Rows from the top, pixels from the left, without padding: the result has w * h * bytesPerPixel
  // bytes. The painter is called again here, so it has to give the same colour for the same
  // position each time.
  Bytes out;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      const auto p = paint(x, y, w, h);
      // One-byte pixels take the green value, inverted for colour mode 0: green 9 gives 246 there
      // and 9 in other modes.
      if (format.bytesPerPixel == 1) out.push_back(uint8_t(format.colorMode == 0 ? 255 - p[1] : p[1]));
      else out.insert(out.end(), p.begin(), p.begin() + format.bytesPerPixel);
    }
  return out;
}

// A fixed function of the position, so Expected can rebuild the page without storing it. The
// products wrap modulo 2^32, which is defined for unsigned values. The fourth byte stays 0.
std::array<uint8_t, 4> Noise(int32_t x, int32_t y, int32_t, int32_t) {
  uint32_t v = uint32_t(x) * 2654435761u ^ uint32_t(y) * 40503u;
  v ^= v >> 13;
  v *= 0x5bd1e995u;
  v ^= v >> 15;
  return {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), 0};
}

// Adds to the codec fixture a second pair of stream sets, a device context, the sink set and its
// writer. A test calls MakeSet at most once, since the members hold one set and one writer and
// TearDown destroys just those.
class ProductionSink : public es2_test::CodecTest {
 protected:
  void SetUp() override {
    CodecTest::SetUp();
    // A fatal failure in the base SetUp returns only from that function; without this test the
    // code below would go on with members that were not set up.
    if (HasFatalFailure()) return;
    std::vector<SIF_FileStream*> writers, readers;
    for (int i = 0; i < 5; ++i) {
      // Writer i and reader i share a path, so what is written through writeC_ can be read back
      // through readD_.
      const std::string path = "C:\\Temp\\spare" + std::to_string(i);
      writers.push_back(SIF_WriteFileStream_Create(heap_, path.c_str()));
      readers.push_back(SIF_ReadFileStream_Create(heap_, path.c_str()));
    }
    writeC_ = SIF_StreamSet_Create(heap_, writers.data(), 5, false);
    readD_ = SIF_StreamSet_Create(heap_, readers.data(), 5, true);
    device_ = std::make_unique<SIF_DeviceContext>();
    device_->getNumber = BudgetNumber;
    device_->getBuffer = NoBuffer;
    g_budgetMegabytes = 0;
  }
  void TearDown() override {
    // The set was built over the writer, so it goes first, and the base fixture's parts go last.
    // The two are tested apart because a refused creation leaves set_ null while writer_ already
    // exists.
    if (set_) ES_EdgeSink2Mgr_Destroy(set_);
    if (writer_) writer_->ops->destroy(writer_);
    CodecTest::TearDown();
  }

  ES_EdgeSinkSet* MakeSet(int32_t encoder = ES_ENCODER2_ALLA2, int32_t streams = 5, int32_t w = 120, int32_t h = 90,
                          std::vector<std::pair<int32_t, int32_t>> filters = {}) {
    SIF_SinkConfig sink{};
    sink.formatterType = 0x6200;
    sink.encoderType = encoder;
    sink.planeCount = streams;
    sink.stripeLines = 128;  // the budget index
    for (size_t i = 0; i < filters.size(); ++i) {
      sink.filterCodes[i] = filters[i].first;
      sink.filterValues[i] = filters[i].second;
    }
    // Six words for each plane set: depth, extra, then the four format words. The gray set comes
    // first and is drawn as page kind 1, the CMYK set second and is drawn as kind 0.
    const int32_t words[12] = {8, 0, kGray.colorMode, kGray.bytesPerPixel, kGray.extraPosition, kGray.order,
                               8, 0, kCmyk.colorMode, kCmyk.bytesPerPixel, kCmyk.extraPosition, kCmyk.order};
    std::memcpy(sink.planeWords, words, sizeof words);
    SIF_FormatterConfig alla{};
    alla.encoderType = 1;
    static constexpr int32_t kAlla[12] = {8, 255, 2, 4, 2, 1, 8, 255, 2, 4, 2, 1};
    std::memcpy(alla.planeWords, kAlla, sizeof kAlla);
    writer_ = SIF_DirectWriter_Create(heap_, Capture, 7, streams);
    // Width and height are narrowed to 16 bits, so a test page must stay below 65536 in both
    // directions.
    const ES_EdgeSink2Args args{uint16_t(w), uint16_t(h), 4,      300,     300,     &sink, &alla, kLayouts,
                                write_,      read_,       writeC_, readD_,  nullptr, writer_, heap_, device_.get()};
    set_ = ES_EdgeSink2Mgr_Create(&args);
    return set_;
  }

  // Runs one page from start to end and gives the first nonzero answer, or 0 when each step
  // succeeded. The kind must fit the format: 1 with kGray, 0 with kCmyk. The record is a local
  // whose address is passed on, and it lives until the page has ended.
  int32_t Draw(int32_t kind, const ES_PlaneFormat& format, int32_t w, int32_t h, Painter paint = Figures) {
    SIF_PageRecord record{};
    record.setup.size = 52;
    record.setup.turn = 0;
    record.setup.faxPaperIndex = 4;  // the paper index at +6
    record.PlaneCodes()[0] = 8;
    if (int32_t r = ES_EdgeSink2Mgr_StartPage(set_, kind, reinterpret_cast<intptr_t>(&record)); r != 0) return r;
    if (int32_t r = DrawPage(set_->distributor, w, h, format, paint, ES_FilePair{7, -1}); r != 0) return r;
    return ES_EdgeSink2Mgr_EndPage(set_, 0);
  }

  // A copy, so bytes captured later do not change a result already taken.
  static Bytes Out() { return Bytes(Written().begin(), Written().end()); }

  // Decodes an ALLA2 page of the stream and compares it with the painter.
  void ExpectPage(const sif_validate::Page& page, int32_t kind, const ES_PlaneFormat& format, int32_t w, int32_t h,
                  Painter paint = Figures) {
    // A failed ASSERT here leaves only this helper; the calling test carries on with its next
    // line.
    ASSERT_TRUE(page.alla2);
    es2_testing::Alla2Format f;
    f.width = w;
    f.height = h;
    f.colour_model = format.colorMode;
    f.stream_count = 5;
    // Agrees with the second word of each half of kLayouts: 8 in the first half for gray, 1 in the
    // second for colour. A change to either table entry has to be made here too.
    f.same_line_distance = kind ? 8 : 1;
    f.tag_bits = 0;
    const int32_t active = es2_testing::Alla2ActiveStreams(f);
    // The record carries all streams even when the format uses fewer, so the surplus ones must be
    // present but empty. Only the active ones go to the decoder.
    for (size_t i = size_t(active); i < page.streams.size(); ++i)
      EXPECT_TRUE(page.streams[i].empty()) << "unused stream " << i << " has bytes";
    std::vector<std::span<const uint8_t>> spans(page.streams.begin(), page.streams.begin() + active);
    const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
    ASSERT_TRUE(d.ok()) << d.error;
    // An exact comparison: a page that was not re-coded has to come back without loss.
    EXPECT_EQ(d.image.pixels, Expected(paint, format, w, h));
  }

  SIF_StreamSet* writeC_ = nullptr;
  SIF_StreamSet* readD_ = nullptr;
  std::unique_ptr<SIF_DeviceContext> device_;
  ES_EdgeSinkSet* set_ = nullptr;
  SIF_OutputWriter* writer_ = nullptr;
};

TEST_F(ProductionSink, GrayAndColourPagesFrameTheirPlanesAndDecodeBack) {
  ASSERT_NE(MakeSet(), nullptr);
  // Installing the sink's operations again (as the hook does) changes nothing.
  EXPECT_EQ(SIF_ES_InstallSink2Ops(set_->formatter, 0x6200), 1);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  ASSERT_EQ(Draw(1, kGray, 120, 90), 0);
  ASSERT_EQ(Draw(0, kCmyk, 120, 90), 0) << ::testing::PrintToString(Messages());
  ASSERT_EQ(ES_EdgeSink2Mgr_EndJob(set_, 0, 0, 0), 0);
  const Bytes out = Out();
  // Guards the iterator arithmetic of the next check, which reads 12 bytes.
  ASSERT_GE(out.size(), 12u);
  // The job header byte by byte: command 0x41, then 0x81 with a one-byte 0, 0x82 with a two-byte 6
  // and 0x83 with a two-byte 1. The low byte comes first, so 6 is stored as 6, 0.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 12), (Bytes{0x41, 0x81, 0xA1, 0, 0x82, 0xA2, 6, 0, 0x83, 0xA2, 1, 0}));
  const sif_validate::Job job = sif_validate::Parse(out, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 2u);
  EXPECT_TRUE(job.ended);

  const sif_validate::Page& gray = job.pages[0];
  EXPECT_EQ(gray.Number(0x99), 1u);
  EXPECT_EQ(gray.Number(0x9D), 9u);
  EXPECT_EQ(gray.Number(0xA0), 8u);
  EXPECT_EQ(gray.Number(0x9F), 5u);
  EXPECT_EQ(gray.Number(0x9E), 2u);
  // The paper index that Draw put in the record.
  EXPECT_EQ(gray.Number(0x94), 4u);
  EXPECT_EQ(gray.Number(0x9A, 0), 120u);
  EXPECT_EQ(gray.Number(0x9A, 1), 90u);
  EXPECT_EQ(gray.blockWords[1], 0x108u);
  ExpectPage(gray, 1, kGray, 120, 90);

  const sif_validate::Page& colour = job.pages[1];
  EXPECT_EQ(colour.Number(0x99), 2u);
  EXPECT_EQ(colour.Number(0x9D), 0x8Bu);
  EXPECT_EQ(colour.Number(0xA0), 8u);
  EXPECT_EQ(colour.blockWords[1], 0x40010108u);
  ExpectPage(colour, 0, kCmyk, 120, 90);
}

// Both calls succeed with no output, so the job header has to wait for the first page and the job
// end must be left out when there was none.
TEST_F(ProductionSink, AJobWithoutPagesWritesNothing) {
  ASSERT_NE(MakeSet(), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  ASSERT_EQ(ES_EdgeSink2Mgr_EndJob(set_, 0, 0, 0), 0);
  EXPECT_TRUE(Written().empty());
}

// Announces three lines and delivers two. Uses the operations directly, because Draw would deliver
// the whole page.
TEST_F(ProductionSink, AShortPageIsRefusedWithoutItsRecord) {
  ASSERT_NE(MakeSet(), nullptr);
  ES_Formatter* f = set_->formatter;
  ASSERT_EQ(f->ops.StartJob(f, 0, 0, 0), 0);
  SIF_PageRecord record{};
  ASSERT_EQ(f->ops.SelectPlaneSet(f, 1, reinterpret_cast<intptr_t>(&record)), 0);
  ASSERT_EQ(f->ops.StartPage(f, nullptr, 0, 40, 3, &kGray, {-1, -1}, {7, -1}, nullptr), 0);
  for (int i = 0; i < 2; ++i) {
    ES_RunLine* line = f->ops.GetLine(f);
    ASSERT_NE(line, nullptr);
    // Run ends are inclusive: 0 to 39 covers all 40 pixels, so a single run makes a complete line.
    line->runs[0] = Fill(0, 39, {9, 9, 9, 0});
    line->count = 1;
    ASSERT_EQ(f->ops.PutLine(f, line), 0);
  }
  // Taken after the page start, whose header may already be out; from here on the refused page
  // must not add a byte.
  const size_t before = Written().size();
  EXPECT_EQ(f->ops.EndPage(f), -1);
  EXPECT_EQ(Written().size(), before);
}

// The same page start as in the short-page test, but without StartJob and SelectPlaneSet before
// it.
TEST_F(ProductionSink, StartBandWithoutAPageIsReported) {
  ASSERT_NE(MakeSet(), nullptr);
  ES_Formatter* f = set_->formatter;
  EXPECT_EQ(f->ops.StartPage(f, nullptr, 0, 40, 3, &kGray, {-1, -1}, {7, -1}, nullptr), -1);
  EXPECT_TRUE(Reported("SIF_ES_EdgeSink2Brask", 811));
}

TEST_F(ProductionSink, FailedWritesAreCountedAndReported) {
  ASSERT_NE(MakeSet(), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  // Room for the job header and part of the page header only.
  WriteBudget() = 20;
  ES_Formatter* f = set_->formatter;
  SIF_PageRecord record{};
  ASSERT_EQ(f->ops.SelectPlaneSet(f, 1, reinterpret_cast<intptr_t>(&record)), 0);
  // A positive answer, not -1: the page was started although part of its header was lost, and the
  // sink still accepts lines.
  EXPECT_GT(f->ops.StartPage(f, nullptr, 0, 40, 1, &kGray, {-1, -1}, {7, -1}, nullptr), 0);
  ES_RunLine* line = f->ops.GetLine(f);
  ASSERT_NE(line, nullptr);
  line->runs[0] = Fill(0, 39, {9, 9, 9, 0});
  line->count = 1;
  ASSERT_EQ(f->ops.PutLine(f, line), 0);
  EXPECT_EQ(f->ops.EndPage(f), -1);  // the record head does not go out
  // Lifts the limit, so the nonzero answer below comes from the earlier failures and not from the
  // job end itself.
  WriteBudget() = -1;
  // The job end goes out, but the job is not reported as whole.
  EXPECT_NE(f->ops.EndJob(f, 0, 0, 0), 0);
  // 'B' is the job end command, the counterpart of the 0x41 that opens the job.
  EXPECT_EQ(Written().back(), 'B');
}

// Each case spoils one field of an otherwise accepted set-up and names the check that must report
// it; 640 is reported as well for each refusal. The extra value 0x107 has the same low byte as the
// 7 in the case before it.
TEST_F(ProductionSink, ConfigurationChecks) {
  struct Case {
    int32_t encoder, depthA, depthB, extraA, extraB, modelA, modelB, check;
  } cases[] = {{0x2000, 8, 8, 0, 0, 1, 4, 701}, {0x2001, 4, 8, 0, 0, 1, 4, 706},   {0x2001, 8, 2, 0, 0, 1, 4, 710},
               {0x2001, 8, 8, 7, 0, 1, 4, 715}, {0x2001, 8, 8, 0, 0x107, 1, 4, 720}, {0x2001, 8, 8, 0, 0, 1, 5, 726},
               {0x2001, 8, 8, 0, 0, -1, 4, 732}};
  for (const Case& c : cases) {
    // Without this, the 640 left by the previous case would satisfy the second check below.
    Messages().clear();
    ES_SinkConfig config{};
    config.formatterType = 0x6200;
    config.encoderType = c.encoder;
    config.encoderParam = 5;
    config.setA = {c.depthA, c.extraA, {c.modelA, 1, 0, 0}};
    config.setB = {c.depthB, c.extraB, {c.modelB, 4, 1, 3}};
    // The line pool and the output are null, yet a numbered check is expected, so the
    // configuration has to be judged before either is needed.
    EXPECT_EQ(SIF_ES_EdgeSink2Brask_Create(&config, nullptr, 0, 0, kLayouts, write_, read_, writeC_, readD_, nullptr,
                                           nullptr, SIF_ES_GetTable16(), SIF_ES_GetTable256(), heap_, nullptr),
              nullptr);
    EXPECT_TRUE(Reported("SIF_ES_EdgeSink2Brask", c.check)) << c.check;
    EXPECT_TRUE(Reported("SIF_ES_EdgeSink2Brask", 640)) << c.check;
  }
}

// Needs no fixture, as the function works on the configuration alone. Trim values go up to a
// multiple: 100 becomes 104 in steps of 8, and 128 in steps of 64 once a depth is 1. Codes 9 and 8
// take over the value of 0x3001 and 0x3005 when those are listed. A position's input kind follows
// from the filter before it: 2 after code 9, 4 after code 8.
TEST(ProductionSinkFilters, OrderScreenCheckAndTrimRounding) {
  struct Case {
    const char* name;
    int32_t depthA, depthB;
    std::vector<std::pair<int32_t, int32_t>> in;
    int32_t answer;
    std::vector<std::pair<int32_t, int32_t>> out;
    std::vector<int32_t> kinds;
    int32_t trim;
  } cases[] = {
      {"fax dropped, trapping before the tone curve", 8, 8, {{0x3003, 1}, {0x3007, 2}, {0x3001, 5}}, 0,
       {{0x3001, 5}, {0x3003, 1}}, {1, 1}, 0},
      {"two trappings keep the second value", 8, 8, {{0x3001, 5}, {0x3004, 3}, {0x3001, 6}}, 0,
       {{0x3001, 6}, {0x3004, 3}}, {1, 1}, 0},
      {"trim rounded to 8", 8, 8, {{0x3006, 100}}, 0, {{0x3006, 104}}, {1}, 104},
      {"trim rounded to 64 at 1 bit", 1, 8, {{0x3006, 100}, {0x3005, 2}}, 0, {{0x3006, 128}, {0x3005, 2}}, {1, 1},
       128},
      {"halftone without a 1-bit depth", 8, 8, {{0x3005, 1}}, -1, {}, {}, 0},
      {"1-bit depth without a screen", 1, 8, {{0x3001, 1}}, -1, {}, {}, 0},
      {"first-generation screen counts", 8, 1, {{8, 4}, {9, 2}, {0x3001, 3}}, 0,
       {{0x3001, 3}, {9, 3}, {8, 4}}, {1, 1, 2}, 0},
      {"halftone and 8 share a value", 1, 1, {{8, 4}, {0x3005, 7}}, 0, {{8, 7}, {0x3005, 7}}, {1, 4}, 0},
  };
  for (const Case& c : cases) {
    ES_SinkConfig config{};
    config.setA.depth = c.depthA;
    config.setB.depth = c.depthB;
    for (size_t i = 0; i < c.in.size(); ++i) config.filterTypes[i] = c.in[i].first, config.filterValues[i] = c.in[i].second;
    int32_t kinds[16] = {};
    // Starts at a value no case expects, so a result of 0 proves that the function wrote it.
    int32_t trim = -1;
    ASSERT_EQ(SIF_ES_EdgeSink2Brask_OrderFilters(&config, kinds, &trim), c.answer) << c.name;
    // A refused list has no expected order, so only the answer is compared.
    if (c.answer != 0) continue;
    for (size_t i = 0; i < c.out.size(); ++i) {
      EXPECT_EQ(config.filterTypes[i], c.out[i].first) << c.name << " " << i;
      EXPECT_EQ(config.filterValues[i], c.out[i].second) << c.name << " " << i;
      EXPECT_EQ(kinds[i], c.kinds[i]) << c.name << " " << i;
    }
    // The slot after the last kept filter must be cleared: with the fax filter dropped, three
    // entries become two and the third may not linger.
    EXPECT_EQ(config.filterTypes[c.out.size()], 0) << c.name;
    EXPECT_EQ(trim, c.trim) << c.name;
  }
}

// The same refusal as in the table above, now seen through the set: no set comes back and the
// message is logged.
TEST_F(ProductionSink, IllegalScreenFailsCreation) {
  EXPECT_EQ(MakeSet(ES_ENCODER2_ALLA2, 5, 120, 90, {{0x3005, 1}}), nullptr);
  EXPECT_NE(std::find(Messages().begin(), Messages().end(), "Illegal screen filter!!\n"), Messages().end());
}

TEST_F(ProductionSink, AColourPageOverTheBudgetIsRecodedUnderIt) {
  const int32_t w = 720, h = 500;
  ASSERT_NE(MakeSet(ES_ENCODER2_ALLA2, 5, w, h), nullptr);
  ASSERT_EQ(ES_EdgeSink2Mgr_StartJob(set_, 0, 0, 0), 0);
  // Noise codes to about its raw size (1.4 MB): the budget is 1 MB.
  g_budgetMegabytes = 1;
  ASSERT_EQ(Draw(0, kCmyk, w, h, Noise), 0);
  // A gray page is never re-coded, whatever its size.
  ASSERT_EQ(Draw(1, kGray, w, h, Noise), 0);
  ASSERT_EQ(ES_EdgeSink2Mgr_EndJob(set_, 0, 0, 0), 0);
  const Bytes out = Out();
  const sif_validate::Job job = sif_validate::Parse(out, sif_validate::Shape::kProduction);
  ASSERT_TRUE(job.ok()) << job.error;
  ASSERT_EQ(job.pages.size(), 2u);
  size_t colourBytes = 0;
  for (auto s : job.pages[0].streams) colourBytes += s.size();
  // The limit covers the sum of all planes: 720 * 500 * 4 is 1,440,000 raw bytes against 1,048,576
  // allowed.
  EXPECT_LE(colourBytes, size_t(1) << 20);
  // The re-coded page still decodes as a whole page.
  es2_testing::Alla2Format f;
  f.width = w;
  f.height = h;
  f.colour_model = 4;
  f.stream_count = 5;
  f.same_line_distance = 1;
  f.tag_bits = 0;
  std::vector<std::span<const uint8_t>> spans(job.pages[0].streams.begin(), job.pages[0].streams.end());
  const es2_testing::Decoded d = es2_testing::DecodeAlla2Page(spans, f);
  // Only a complete decode is asked for; the pixels are not compared, unlike those of the gray
  // page below, which must match exactly.
  EXPECT_TRUE(d.ok()) << d.error;
  ExpectPage(job.pages[1], 1, kGray, w, h, Noise);
}

}  // namespace
