// The JBIG device sink: grey pages through a chain (an ordered dither of
// the test's own in place of the halftone) into the JBIG stage; the command
// stream read back, each page's records decoded by jbigkit and compared
// with the dither; fax pages placed on the fax line; failed writes answered.
#include "sif_es_edge_sink2_tqx.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>

#include "sif/testing/sif_bilevel_testing.h"
#include "sif/testing/sif_capture_stage.h"
#include "Imager/sif_device.h"
#include "sif/hooks/sif_es2_hooks.h"
#include "sif/filters/sif_es_filter_fax.h"
#include "Imager/sif_streams.h"
#include "EdgeSink/testing/es_fixture.h"
#include "velwin/testing/tool_run.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace sif_testing;
using es_testing::Written;

// Stands in for the halftone: each grey run line becomes a 1-bit row of the
// 8 x 8 ordered dither (the test's OrderedDither), handed on as a band row.
struct DitherStage {
  ES_Encoder2Ops ops{
      .SelectVariant = SelectVariant,
      .Reset = Reset,
      .Start = Start,
      .End = End,
      .GetLine = GetLine,
      .GetBand = GetBand,
      .PutRunLine = PutRunLine,
      .PutBuffer = PutBuffer,
      .Destroy = Destroy,
  };
  ES_Encoder2* next;
  ES_LinePool* pool;
  int32_t width = 0;
  int32_t y = 0;

  static DitherStage* D(ES_Encoder2* s) { return reinterpret_cast<DitherStage*>(s); }
  static int32_t SelectVariant(ES_Encoder2* s, int32_t flag) { return D(s)->next->ops.SelectVariant(D(s)->next, flag); }
  static int32_t Reset(ES_Encoder2* s) { return D(s)->next->ops.Reset(D(s)->next); }
  static int32_t Start(ES_Encoder2* s, int32_t w, int32_t h, const ES_PlaneFormat* f) {
    D(s)->width = w;
    D(s)->y = 0;
    return D(s)->next->ops.Start(D(s)->next, w, h, f);
  }
  static int32_t End(ES_Encoder2* s) { return D(s)->next->ops.End(D(s)->next); }
  static ES_RunLine* GetLine(ES_Encoder2* s) { return ES_LinePool_GetRunLine(D(s)->pool); }
  static int32_t GetBand(ES_Encoder2*) { return 0; }
  static int32_t PutRunLine(ES_Encoder2* s, ES_RunLine* line) {
    DitherStage* d = D(s);
    Grey g{d->width, 1, Bytes(size_t(d->width))};
    for (int32_t i = 0; i < line->count; ++i) {
      const ES_Run& r = line->runs[i];
      for (int32_t x = r.start; x <= r.end && x < d->width; ++x)
        g.pixels[size_t(x)] = (r.flags & ES_RUN_DATA) ? r.value.pixels[x - r.start] : r.value.color[0];
    }
    // The dither of row y: the picture's row y at position 0 of a grey
    // picture of 8 rows, so that the threshold row matches.
    Grey rows{d->width, 8, Bytes(size_t(d->width) * 8)};
    std::memcpy(&rows.pixels[size_t(d->y % 8) * size_t(d->width)], g.pixels.data(), size_t(d->width));
    const Bits bits = OrderedDither(rows);
    ES_LinePool_PutRunLine(d->pool, line);
    ES_BandBuffer* b = ES_LinePool_GetBandBuffer(d->pool, ES_BAND_INTERLEAVED);
    if (!b) return -1;
    std::memcpy(b->rows[0], bits.Row(d->y % 8), size_t(bits.Stride()));
    ++d->y;
    return d->next->ops.PutBuffer(d->next, b);
  }
  static int32_t PutBuffer(ES_Encoder2*, ES_BandBuffer*) { return -1; }
  static int32_t Destroy(ES_Encoder2* s) {
    return D(s)->next->ops.Destroy(D(s)->next);
  }
};

// The stand-ins made; a chain that fails half-built leaves its filters
// behind, so the test, not their Destroy, frees them.
std::vector<std::unique_ptr<DitherStage>>& Made() {
  static std::vector<std::unique_ptr<DitherStage>> made;
  return made;
}

ES_Encoder2* Filters(int32_t code, int32_t value, int32_t inputKind, ES_Encoder2* inner, ES_LinePool* pool,
                     ES_Heap* memory) {
  if (code == 0x3005) {
    Made().push_back(std::make_unique<DitherStage>(DitherStage{.next = inner, .pool = pool}));
    return reinterpret_cast<ES_Encoder2*>(Made().back().get());
  }
  if (code == 0x3007) return SIF_ES_FaxFilter_Create(value, inputKind, 8, &kMono, 8, &kMono, inner, pool, memory);
  return nullptr;
}

// The real fax filter takes its installer; the dither stand-in none.
void Install(ES_Encoder2* stage, const ES_SinkConfig* config, int32_t code) {
  if (code == 0x3007) SIF_ES_FaxFilter_InstallOps(stage, config);
}

const SIF_FaxPaper kPapers[12] = {{255, {}, 0, 0}, {}, {2, {}, 1728, 0}, {}, {}, {5, {}, 2432, 0}, {}, {},
                                  {}, {}, {10, {}, 2048, 0}, {}};
void* Resources(int32_t table, int32_t number, int32_t, void*) {
  return table == 108 && number == 0 ? const_cast<SIF_FaxPaper*>(kPapers) : nullptr;
}

// One page of the stream: the page header's attributes, the image data of
// its records, the group flag.
struct PageOut {
  std::map<int, Bytes> attrs;
  Bytes bie;
  int flag = -1;
};
struct Stream {
  Bytes job;
  std::vector<PageOut> pages;
  bool ended = false;
};

Stream Parse(const std::string& text) {
  const Bytes s(text.begin(), text.end());
  Stream out;
  size_t i = 0;
  auto need = [&](size_t n) {
    if (s.size() - i < n) throw std::runtime_error("stream cut short at " + std::to_string(i));
  };
  try {
    need(12);
    out.job.assign(s.begin(), s.begin() + 12);
    i = 12;
    while (i < s.size()) {
      if (s[i] == 'B') {
        out.ended = true;
        ++i;
        break;
      }
      if (s[i] != 'C') throw std::runtime_error("no page at " + std::to_string(i));
      ++i;
      PageOut page;
      while (need(1), s[i] != 'Q') {
        need(2);
        const int attr = s[i], type = s[i + 1];
        const size_t n = type == 0xA1 ? 1 : type == 0xA2 ? 2 : type == 0xA4 || type == 0xC2 || type == 0xC3 ? 4 : 8;
        need(2 + n);
        page.attrs[attr] = Bytes(s.begin() + long(i + 2), s.begin() + long(i + 2 + n));
        i += 2 + n;
      }
      ++i;
      size_t start = i;
      while (need(1), s[i] == 'R') {
        need(5);
        const size_t size = s[i + 3] == 0xA1 ? 1 : s[i + 3] == 0xA2 ? 2 : 4;
        need(4 + size);
        size_t n = 0;
        for (size_t k = 0; k < size; ++k) n |= size_t(s[i + 4 + k]) << (8 * k);
        i += 4 + size + n;
      }
      const std::vector<Bytes> records = Records(Bytes(s.begin() + long(start), s.begin() + long(i)));
      page.bie = Join(records);
      need(5);
      if (s[i] != 'S' || s[i + 1] != 'D' || s[i + 2] != 0xC1 || s[i + 3] != 0xA1)
        throw std::runtime_error("no page end at " + std::to_string(i));
      page.flag = s[i + 4];
      i += 5;
      out.pages.push_back(std::move(page));
    }
    if (i != s.size()) throw std::runtime_error("bytes after the job end");
  } catch (const std::exception& e) {
    ADD_FAILURE() << e.what();
  }
  return out;
}

uint32_t Le32(const Bytes& b, size_t at) {
  return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}

class JbigSinkTest : public es_testing::EdgeSinkTest {
 protected:
  void SetUp() override {
    EdgeSinkTest::SetUp();
    SIF_ES_SetFilterCreator(Filters, Install);
    device_.getBuffer = Resources;
    device_.faxPaperIndex = 2;
    device_.outputResolutionX = 200;
    device_.outputResolutionY = 200;
    SIF_FileStream* w = SIF_WriteFileStream_Create(heap_, "C:\\Temp\\jbig0");
    SIF_FileStream* r = SIF_ReadFileStream_Create(heap_, "C:\\Temp\\jbig0");
    setA_ = SIF_StreamSet_Create(heap_, &w, 1, false);
    setB_ = SIF_StreamSet_Create(heap_, &r, 1, true);
    output_ = SIF_DirectWriter_Create(heap_, es_testing::Capture, 0, 1);
    config_.formatterType = 0x6201;
    // Trapping and trim are dropped by the sink.
    const int32_t codes[] = {0x3001, 0x3005, 0x3006};
    for (int32_t i = 0; i < 3; ++i) {
      config_.filterTypes[i] = codes[i];
      config_.filterValues[i] = 1000 + i;
    }
    config_.encoderType = 0x2101;
    config_.encoderParam = 1;
    config_.setA = ES_PlaneSet{1, 0, kMono};
    config_.setB = ES_PlaneSet{8, 0, kCmyk};
    config_.device = &device_;
  }
  void TearDown() override {
    SIF_ES_SetFilterCreator(nullptr);
    if (sink_) sink_->ops.Destroy(sink_);
    setA_->ops->closeAll(setA_);
    output_->ops->destroy(output_);
    Made().clear();
    EdgeSinkTest::TearDown();
  }
  // The pool as the sink set sizes it, the sink's needs added.
  ES_Formatter2* Make(int32_t width, int32_t height) {
    ES_Descriptor d{0, 0, 6, 2, 1, 3, 1, 1};
    device_.maxPageWidth = uint16_t(width);
    SIF_ES_AddSink2Needs(&config_, &d);
    pool_ = ES_LinePool_Create(heap_, width, height, 1, &d);
    sink_ = SIF_ES_EdgeSink2TQX_Create(&config_, pool_, 200, 200, setA_, setB_, output_, nullptr, nullptr, heap_,
                                       &device_);
    return sink_;
  }
  // One page of one band; the answers of the band's start and end.
  std::pair<int32_t, int32_t> Page(const Grey& g, uint16_t groupPages = 0, uint16_t attr6 = 0,
                                   uint16_t paper = 4) {
    SIF_PageRecord record{};
    auto* p = reinterpret_cast<uint8_t*>(&record);
    record.setup.size = 52;
    std::memcpy(p + 6, &paper, 2);
    const uint32_t custom[2] = {1000, 2000};
    std::memcpy(p + 16, custom, 8);
    for (uint16_t k = 0; k < 5; ++k) {
      const uint16_t v = uint16_t(0x10 + k);
      std::memcpy(p + 24 + 2 * k, &v, 2);
    }
    std::memcpy(p + 34, &attr6, 2);
    std::memcpy(p + 44, &groupPages, 2);
    ES_Formatter2* f = sink_;
    EXPECT_EQ(0, f->ops.SelectPlaneSet(f, 1, reinterpret_cast<intptr_t>(&record)));
    const int32_t start = f->ops.StartPage(f, nullptr, 0, g.width, g.height, &kMono, {}, {}, nullptr);
    for (int32_t y = 0; y < g.height && start == 0; ++y) {
      ES_RunLine* line = f->ops.GetLine(f);
      EXPECT_NE(line, nullptr);
      RowToRuns(line, &g.pixels[size_t(y) * size_t(g.width)], g.width);
      EXPECT_EQ(0, f->ops.PutLine(f, line));
    }
    const int32_t end = start == 0 ? f->ops.EndPage(f) : -99;
    EXPECT_EQ(0, f->ops.ReleasePlaneSet(f, 0));
    return {start, end};
  }
  SIF_DeviceContext device_{};
  ES_SinkConfig config_{};
  SIF_StreamSet* setA_ = nullptr;
  SIF_StreamSet* setB_ = nullptr;
  SIF_OutputWriter* output_ = nullptr;
  ES_LinePool* pool_ = nullptr;
  ES_Formatter2* sink_ = nullptr;
};

TEST_F(JbigSinkTest, PagesDecodeToTheDitherAndGroupsClose) {
  ES_Formatter2* f = Make(203, 90);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.StartJob(f, 0, 0, 0));
  std::vector<Grey> pages;
  for (int32_t k = 0; k < 4; ++k) {
    pages.push_back(Figure(203 - 10 * k, 90 - 7 * k));
    EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), Page(pages.back(), 3));
  }
  ASSERT_EQ(0, f->ops.EndJob(f, 0, 0, 0));

  const Stream s = Parse(Written());
  EXPECT_EQ((Bytes{0x41, 0x81, 0xA1, 0x00, 0x82, 0xA2, 0x03, 0x00, 0x83, 0xA2, 0x01, 0x00}), s.job);
  ASSERT_EQ(4u, s.pages.size());
  EXPECT_TRUE(s.ended);
  for (size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const PageOut& p = s.pages[k];
    EXPECT_EQ(uint32_t(pages[k].width), Le32(p.attrs.at(0x9A), 0));
    EXPECT_EQ(uint32_t(pages[k].height), Le32(p.attrs.at(0x9A), 4));
    EXPECT_EQ(p.attrs.at(0x9A), p.attrs.at(0xA2));
    EXPECT_EQ(Bytes{5}, p.attrs.at(0x9C));
    EXPECT_EQ(Bytes{4}, p.attrs.at(0x94));
    EXPECT_EQ(Bytes{0x11}, p.attrs.at(0x92));
    EXPECT_EQ(0u, p.attrs.count(0x95));  // only for custom paper
    EXPECT_EQ(k == 2 ? 1 : 0, p.flag);   // a group of three closes with the third page
    std::string error;
    EXPECT_EQ("", Compare(OrderedDither(pages[k]), DecodeJbig(p.bie, &error))) << error;
  }
  EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
  EXPECT_EQ(pool_->bufferCount, pool_->freeBufferCount);
}

TEST_F(JbigSinkTest, FaxPagesSitOnTheFaxLine) {
  device_.faxMode = 1;
  config_.filterTypes[3] = 0x3007;  // listed last, runs first
  ES_Formatter2* f = Make(1700, 300);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.StartJob(f, 0, 0, 0));
  const Grey g = Figure(1700, 300);
  EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), Page(g, 0, 0, 255));
  ASSERT_EQ(0, f->ops.EndJob(f, 0, 0, 0));
  const Stream s = Parse(Written());
  EXPECT_EQ(0x0B, s.job.at(6));
  ASSERT_EQ(1u, s.pages.size());
  const PageOut& p = s.pages[0];
  // The fax paper's code; the page's own custom size is not sent.
  EXPECT_EQ(Bytes{2}, p.attrs.at(0x94));
  EXPECT_EQ(0u, p.attrs.count(0x95));
  EXPECT_EQ(1728u, Le32(p.attrs.at(0x9A), 0));
  EXPECT_EQ(238u, Le32(p.attrs.at(0x9A), 4));
  // Reference: rows 32 .. 269 placed on the fax line, then dithered.
  Grey placed{1728, 238, Bytes(size_t(1728) * 238)};
  for (int32_t y = 0; y < 238; ++y) {
    const std::vector<uint8_t> row = FaxPlace(&g.pixels[size_t(32 + y) * 1700], 1700, 1728, 14);
    std::memcpy(&placed.pixels[size_t(y) * 1728], row.data(), 1728);
  }
  std::string error;
  const Bits got = DecodeJbig(p.bie, &error);
  EXPECT_EQ("", Compare(OrderedDither(placed), got)) << error;
}

// A binary PBM (P4) as jbgtopbm writes it; width 0 when it is not one.
Bits ReadPbm(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int32_t w = 0, h = 0;
  in >> magic >> w >> h;
  in.get();
  if (magic != "P4" || w <= 0 || h <= 0) return {};
  Bits b = BlankBits(w, h);
  in.read(reinterpret_cast<char*>(b.rows.data()), std::streamsize(b.rows.size()));
  return in ? b : Bits{};
}

// The bi-level path made visible: each page's records cut back to a JBIG
// file, turned into a picture by jbigkit's jbgtopbm and compared with the
// dither. The pictures stay beside the build's programs (bilevel/*.pbm and
// *.png) for a person to open.
TEST_F(JbigSinkTest, JbgtopbmShowsThePages) {
  device_.faxMode = 1;
  config_.filterTypes[3] = 0x3007;
  ES_Formatter2* f = Make(1700, 400);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.StartJob(f, 0, 0, 0));
  const Grey g = Figure(1700, 400);
  ASSERT_EQ((std::pair<int32_t, int32_t>{0, 0}), Page(g));
  ASSERT_EQ(0, f->ops.EndJob(f, 0, 0, 0));
  const Stream s = Parse(Written());
  ASSERT_EQ(1u, s.pages.size());

  const std::filesystem::path jbg = root() / "fax-page.jbg", pbm = root() / "fax-page.pbm";
  std::ofstream(jbg, std::ios::binary).write(reinterpret_cast<const char*>(s.pages[0].bie.data()),
                                             std::streamsize(s.pages[0].bie.size()));
  const velwin::testing::ToolRun run = velwin::testing::RunTool("jbgtopbm '" + jbg.string() + "' '" + pbm.string() + "'");
  ASSERT_EQ(0, run.exit_code) << run.out;
  const int32_t lines = 400 - 62;
  Grey placed{1728, lines, Bytes(size_t(1728) * size_t(lines))};
  for (int32_t y = 0; y < lines; ++y) {
    const std::vector<uint8_t> row = FaxPlace(&g.pixels[size_t(32 + y) * 1700], 1700, 1728, 14);
    std::memcpy(&placed.pixels[size_t(y) * 1728], row.data(), 1728);
  }
  EXPECT_EQ("", Compare(OrderedDither(placed), ReadPbm(pbm)));

  if (const char* bin = std::getenv("VEL_BIN")) {
    const std::filesystem::path out = std::filesystem::path(bin) / ".." / "bilevel";
    std::filesystem::create_directories(out);
    std::filesystem::copy_file(pbm, out / "fax-page.pbm", std::filesystem::copy_options::overwrite_existing);
    const velwin::testing::ToolRun png = velwin::testing::RunTool(
        "/usr/bin/python3 -c 'import sys; from PIL import Image; Image.open(sys.argv[1]).save(sys.argv[2])' '" +
        pbm.string() + "' '" + (out / "fax-page.png").string() + "'");
    EXPECT_EQ(0, png.exit_code) << png.out;
  }
}

TEST_F(JbigSinkTest, CustomPaperAndHeaderOrder) {
  ES_Formatter2* f = Make(16, 4);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.StartJob(f, 0, 0, 0));
  EXPECT_EQ((std::pair<int32_t, int32_t>{0, 0}), Page(Figure(16, 4), 0, 0, 255));
  const std::string& w = Written();
  // Page header right after the job header, attributes in the set order.
  const Bytes head(w.begin() + 12, w.begin() + 12 + 52);
  const Bytes want{0x43, 0x91, 0xA1, 0x00, 0x92, 0xA1, 0x11, 0x93, 0xA1, 0x12, 0x94, 0xA1, 0xFF, 0x95, 0xC2,
                   0xE8, 0x03, 0xD0, 0x07, 0x96, 0xA1, 0x10, 0x9A, 0xC4, 16,   0,    0,    0,    4,    0,
                   0,    0,    0x9C, 0xA1, 0x05, 0x97, 0xC3, 0,    0,    0,    0,    0xA2, 0xC4, 16,   0,
                   0,    0,    4,    0,    0,    0,    0x51};
  EXPECT_EQ(want, head);
}

TEST_F(JbigSinkTest, RefusedConfigurations) {
  struct Case {
    const char* what;
    void (*change)(ES_SinkConfig&);
    bool screen;
    size_t messages;
  } cases[] = {
      {"encoder", [](ES_SinkConfig& c) { c.encoderType = 0x2001; }, false, 2},
      {"depth A", [](ES_SinkConfig& c) { c.setA.depth = 8; }, false, 2},
      {"depth B", [](ES_SinkConfig& c) { c.setB.depth = 1; }, false, 2},
      {"tag B", [](ES_SinkConfig& c) { c.setB.extra = 7; }, false, 2},
      {"colour A", [](ES_SinkConfig& c) { c.setA.format.colorMode = 5; }, false, 2},
      {"no halftone", [](ES_SinkConfig& c) { c.filterTypes[1] = 0x3004; }, true, 2},
      // A filter that cannot be made (the stand-in makes no edge
      // enhancement): no chain, silently.
      {"filter", [](ES_SinkConfig& c) { c.filterTypes[0] = 0x3002; }, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ES_SinkConfig saved = config_;
    c.change(config_);
    es_testing::Messages().clear();
    pool_ = Pool(16, 4, 1);
    EXPECT_EQ(nullptr, SIF_ES_EdgeSink2TQX_Create(&config_, pool_, 200, 200, setA_, setB_, output_, nullptr, nullptr,
                                                  heap_, &device_));
    EXPECT_EQ(1, pool_->references);  // the sink set's reference, untouched
    EXPECT_EQ(c.messages, es_testing::Messages().size());
    bool illegal = false;
    for (const std::string& m : es_testing::Messages()) illegal |= m == "Illegal screen filter!!\n";
    EXPECT_EQ(c.screen, illegal);
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
    config_ = saved;
  }
}

TEST_F(JbigSinkTest, FailedWritesAndShortBandsAreAnswered) {
  ES_Formatter2* f = Make(64, 8);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(0, f->ops.StartJob(f, 0, 0, 0));
  // The job header cannot go out whole.
  es_testing::WriteBudget() = 5;
  EXPECT_EQ(-1, Page(Figure(64, 8)).first);
  es_testing::WriteBudget() = -1;
  // One line short of the band: the end fails and writes nothing.
  ES_Formatter2* s = sink_;
  SIF_PageRecord record{};
  ASSERT_EQ(0, s->ops.SelectPlaneSet(s, 1, reinterpret_cast<intptr_t>(&record)));
  const Grey g = Figure(64, 8);
  ASSERT_EQ(0, s->ops.StartPage(s, nullptr, 0, 64, 8, &kMono, {}, {}, nullptr));
  for (int32_t y = 0; y < 7; ++y) {
    ES_RunLine* line = s->ops.GetLine(s);
    RowToRuns(line, &g.pixels[size_t(y) * 64], 64);
    ASSERT_EQ(0, s->ops.PutLine(s, line));
  }
  const size_t written = Written().size();
  EXPECT_EQ(-1, s->ops.EndPage(s));
  EXPECT_EQ(written, Written().size());
  ASSERT_EQ(0, s->ops.ReleasePlaneSet(s, 0));
  // The job end cannot go out.
  es_testing::WriteBudget() = 0;
  EXPECT_EQ(-1, s->ops.EndJob(s, 0, 0, 0));
  es_testing::WriteBudget() = -1;
}

TEST_F(JbigSinkTest, FilterOrderAndInputKinds) {
  ES_SinkConfig c = config_;
  const int32_t codes[] = {0x3005, 0x3003, 0x3001, 0x3002, 0x3007, 0x3004, 0x3006, 9, 0x3003};
  for (int32_t i = 0; i < 9; ++i) {
    c.filterTypes[i] = codes[i];
    c.filterValues[i] = i;
  }
  int32_t kinds[ES_FILTER_SLOTS];
  ASSERT_TRUE(SIF_ES_EdgeSink2TQX_OrderFilters(&c, kinds));
  const int32_t order[] = {0x3007, 0x3002, 0x3004, 0x3003, 0x3005, 0};
  for (int32_t i = 0; i < 6; ++i) EXPECT_EQ(order[i], c.filterTypes[i]) << i;
  EXPECT_EQ(8, c.filterValues[3]);  // the tone curve's last value
  const int32_t want[] = {1, 1, 1, 1, 1};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(want[i], kinds[i]) << i;
  // Both depths 8 with a halftone: refused; without one: accepted.
  c.setA.depth = 8;
  EXPECT_FALSE(SIF_ES_EdgeSink2TQX_OrderFilters(&c, kinds));
  c.filterTypes[4] = 0;
  EXPECT_TRUE(SIF_ES_EdgeSink2TQX_OrderFilters(&c, kinds));
}

}  // namespace
