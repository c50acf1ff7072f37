// The run-line encoders: pages through modes 0 and 1 read back by the ALLA
// decoder, the code of chosen lines, the budgets, margins and refusals.
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

#include <gtest/gtest.h>

#include <random>

#include "EdgeSink/Codec/Square21/testing/es_sq21_harness.h"

namespace {

using es_testing::EdgeSinkTest;
using es_testing::Pixel;
using es_testing::Row;
using es_testing::Sq21Setup;

class RunLineTest : public EdgeSinkTest {};

Row Gray(std::initializer_list<int> values) {
  Row row;
  for (int v : values) row.push_back(Pixel{uint32_t(v), 0});
  return row;
}

// Which bytes of a pixel travel in the setup's literals, and how a tag
// comes back (tag width 8: the code 255 is tag 2, every other code tag 0).
uint32_t ValueMask(const Sq21Setup& s) {
  if (s.colorMode <= 1) return 0xFF;
  if (s.colorMode == 4) return 0xFFFFFFFF;
  return s.extraPosition == 1 ? 0xFFFFFF00 : 0x00FFFFFF;
}

// Random pages of runs: fill and data runs, few values so that references
// match, lines that repeat the one above, and image runs (tag 2).
std::vector<Row> RandomPage(std::mt19937& random, const Sq21Setup& s, int32_t width, int32_t height) {
  std::vector<Row> rows;
  const int32_t values = 2 + int32_t(random() % 6);
  auto value = [&]() -> uint32_t {
    const uint32_t v = uint32_t(random() % uint32_t(values)) * 40;
    return s.colorMode <= 1 ? v : (v * 0x010101u) ^ (uint32_t(random() % 2) << 24);
  };
  for (int32_t y = 0; y < height; ++y) {
    if (y > 0 && random() % 4 == 0) {
      rows.push_back(rows.back());
      continue;
    }
    Row row;
    while (int32_t(row.size()) < width) {
      const int32_t n = 1 + int32_t(random() % 12);
      const uint8_t tag = random() % 3 == 0 ? 2 : uint8_t(random() % 4);
      const bool data = random() % 3 == 0;
      const uint32_t fill = value();
      for (int32_t i = 0; i < n && int32_t(row.size()) < width; ++i)
        row.push_back(Pixel{data ? value() : fill, uint8_t(tag | (data ? ES_RUN_DATA : 0))});
    }
    rows.push_back(row);
  }
  return rows;
}

// The largest difference of a travelling byte between two pixels.
int32_t Distance(uint32_t a, uint32_t b, uint32_t mask) {
  int32_t d = 0;
  for (int32_t k = 0; k < 4; ++k) {
    if (!((mask >> (8 * k)) & 0xFF)) continue;
    const int32_t diff = std::abs(int32_t((a >> (8 * k)) & 0xFF) - int32_t((b >> (8 * k)) & 0xFF));
    d = std::max(d, diff);
  }
  return d;
}

// Encodes, decodes, and checks every pixel: exact, or for image pixels of
// mode 1 within the loss allowed.
void RoundTrip(SIF_MemoryContext* heap, const Sq21Setup& s, int32_t width, const std::vector<Row>& rows,
               int32_t loss = 0) {
  const es_testing::Sq21Result r = es_testing::EncodeSq21(heap, s, width, rows);
  ASSERT_FALSE(r.failed);
  ASSERT_EQ(r.overflow, 0);
  const es_testing::Decoded d =
      es_testing::DecodePage(heap, s.Decoding(), width, int32_t(rows.size()), r.bytes);
  ASSERT_EQ(d.startResult, 0);
  ASSERT_EQ(d.rows.size(), rows.size());
  EXPECT_EQ(d.endResult, 0);
  const uint32_t mask = ValueMask(s);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < size_t(width); ++x) {
      const Pixel& in = rows[y][x];
      const Pixel& out = d.rows[y][x];
      const bool image = (in.flags & ES_RUN_TAG_MASK) == 2;
      const int32_t allowed = s.mode == 1 && image ? loss : 0;
      ASSERT_LE(Distance(in.value, out.value, mask), allowed) << "line " << y << " pixel " << x;
      if (s.tagWidth == 8) {
        ASSERT_EQ(out.flags & ES_RUN_TAG_MASK, image ? 2 : 0) << "line " << y << " pixel " << x;
      }
    }
}

TEST_F(RunLineTest, WorkedExamplesOfTheLineCode) {
  Sq21Setup s;
  es_testing::Sq21Result one = es_testing::EncodeSq21(heap_, s, 4, {Gray({0, 0, 0, 5})});
  EXPECT_EQ(es_testing::Hex(one.bytes), "3A 1F FF");
  es_testing::Sq21Result two = es_testing::EncodeSq21(heap_, s, 4, {Gray({0, 0, 0, 5}), Gray({0, 0, 0, 5})});
  EXPECT_EQ(es_testing::Hex(two.bytes), "3A 1D 1F FF");
}

TEST_F(RunLineTest, ExactModeReadsBackUnchanged) {
  std::mt19937 random(11);
  const Sq21Setup setups[] = {
      [] { Sq21Setup s; return s; }(),
      [] { Sq21Setup s; s.colorMode = 4; return s; }(),
      [] { Sq21Setup s; s.colorMode = 2; s.extraPosition = 2; return s; }(),
      [] { Sq21Setup s; s.colorMode = 3; s.extraPosition = 1; return s; }(),
      [] { Sq21Setup s; s.colorMode = 2; s.extraPosition = 2; s.tagWidth = 8; return s; }(),
      [] { Sq21Setup s; s.colorMode = 2; s.extraPosition = 1; s.tagWidth = 8; s.tagFirst = 1; return s; }(),
      [] { Sq21Setup s; s.matchOther = 0; s.matchKind2 = 0x1E; return s; }(),
      [] { Sq21Setup s; s.colorMode = 4; s.matchOther = 0x12; s.matchKind2 = 0x8000000C; return s; }(),
  };
  for (const Sq21Setup& s : setups)
    for (int32_t page = 0; page < 6; ++page) {
      const int32_t width = 1 + int32_t(random() % 90);
      const int32_t height = 1 + int32_t(random() % 12);
      SCOPED_TRACE("type " + std::to_string(s.Type()) + " page " + std::to_string(page));
      RoundTrip(heap_, s, width, RandomPage(random, s, width, height));
    }
}

TEST_F(RunLineTest, ImageReductionStaysWithinItsLoss) {
  std::mt19937 random(12);
  for (int32_t type = 0; type < 4; ++type) {
    Sq21Setup s;
    s.mode = 1;
    s.quality = 300;  // tolerance at most 10
    if (type == 1) s.colorMode = 4;
    if (type == 2) s.colorMode = 2, s.extraPosition = 2;
    if (type == 3) s.colorMode = 2, s.extraPosition = 1, s.tagWidth = 8, s.tagFirst = 1;
    for (int32_t page = 0; page < 6; ++page) {
      const int32_t width = 1 + int32_t(random() % 90);
      const int32_t height = 1 + int32_t(random() % 12);
      std::vector<Row> rows = RandomPage(random, s, width, height);
      // Near values in image runs, so that near matches happen.
      for (Row& row : rows)
        for (Pixel& p : row)
          if ((p.flags & 3) == 2) p.value += uint32_t(random() % 7) * (s.colorMode <= 1 ? 1u : 0x010101u);
      SCOPED_TRACE("type " + std::to_string(s.Type()) + " page " + std::to_string(page));
      // A replacement moves a pixel by the tolerance, an error step by as
      // much again.
      RoundTrip(heap_, s, width, rows, 20);
    }
  }
}

TEST_F(RunLineTest, LinesInOrderCodeAsTheSameLinesCleanedUp) {
  // Lines in order are coded as they come (the image-reduction mode copies
  // only lines with image runs); the same lines out of order go through the
  // clean-up and the copy. Both give the same bytes.
  std::mt19937 random(21);
  for (int32_t type = 0; type < 3; ++type)
    for (int32_t mode = 0; mode < 2; ++mode) {
      Sq21Setup s;
      s.mode = mode;
      s.quality = mode == 1 ? 300 : 0;
      if (type == 1) s.colorMode = 4;
      if (type == 2) s.colorMode = 2, s.extraPosition = 1, s.tagWidth = 8, s.tagFirst = 1;
      for (int32_t page = 0; page < 4; ++page) {
        const int32_t width = 1 + int32_t(random() % 90);
        std::vector<Row> rows = RandomPage(random, s, width, 2 + int32_t(random() % 10));
        // Every other line without image runs; near values in the others.
        for (size_t y = 0; y < rows.size(); ++y)
          for (Pixel& p : rows[y]) {
            if ((p.flags & 3) != 2) continue;
            if (y % 2 == 0) p.flags &= ~3;
            else p.value += uint32_t(random() % 5) * (s.colorMode <= 1 ? 1u : 0x010101u);
          }
        SCOPED_TRACE("type " + std::to_string(s.Type()) + " mode " + std::to_string(mode) + " page " +
                     std::to_string(page));
        Sq21Setup apart = s;
        apart.runPastTheEnd = true;
        const auto a = es_testing::EncodeSq21(heap_, s, width, rows);
        const auto b = es_testing::EncodeSq21(heap_, apart, width, rows);
        ASSERT_FALSE(a.failed || b.failed);
        EXPECT_EQ(es_testing::Hex(a.bytes), es_testing::Hex(b.bytes));
      }
    }
}

TEST_F(RunLineTest, ImageReductionReplacesNearPixelsAndSavesBytes) {
  Sq21Setup exact;
  Sq21Setup lossy;
  lossy.mode = 1;
  lossy.quality = 600;
  std::vector<Row> rows;
  std::mt19937 random(3);
  for (int32_t y = 0; y < 8; ++y) {
    Row row;
    for (int32_t x = 0; x < 64; ++x) row.push_back(Pixel{uint32_t(100 + random() % 3), uint8_t(2 | ES_RUN_DATA)});
    rows.push_back(row);
  }
  const auto a = es_testing::EncodeSq21(heap_, exact, 64, rows);
  const auto b = es_testing::EncodeSq21(heap_, lossy, 64, rows);
  EXPECT_LT(b.bytes.size() * 2, a.bytes.size());
  RoundTrip(heap_, lossy, 64, rows, 20);
}

TEST_F(RunLineTest, ARunPendingAcrossLinesGoesOutInPieces) {
  // Four blank lines of 10000: one run of 40000 pixels, written as two
  // pieces of 17057 while it grows, 5886 pixels left for the page end.
  Sq21Setup s;
  const std::vector<Row> rows(4, Row(10000, Pixel{0, 0}));
  const auto r = es_testing::EncodeSq21(heap_, s, 10000, rows);
  // Twice 0 and twenty 1 bits, then 0, class 14 (111111) and 5886 - 674 in
  // 14 bits, the escape, 111 and ones.
  std::string bits;
  for (unsigned char c : r.bytes)
    for (int b = 7; b >= 0; --b) bits += (c >> b) & 1 ? '1' : '0';
  const std::string piece = "0" + std::string(20, '1');
  std::string rest = "0111111";
  for (int b = 13; b >= 0; --b) rest += ((5886 - 674) >> b) & 1 ? '1' : '0';
  const std::string expected = piece + piece + rest + "11111" + "111";
  ASSERT_GE(bits.size(), expected.size());
  EXPECT_EQ(bits.substr(0, expected.size()), expected);
  RoundTrip(heap_, s, 10000, rows);
}

TEST_F(RunLineTest, AfterARunThatStoppedAtAMismatchThePlacesBehindItCountOneLower) {
  // Line 0: a run of kind 0, the literal 5, a run straight up that goes on
  // into line 1. Line 1 ends that run, runs 2 pixels on the left neighbour
  // (place 1, coded 0), then 1 pixel up and left (place 2, coded 1), then
  // the literal 7.
  Sq21Setup s;
  const auto r = es_testing::EncodeSq21(heap_, s, 4, {Gray({0, 5, 0, 0}), Gray({0, 0, 5, 7})});
  std::string bits;
  for (unsigned char c : r.bytes)
    for (int b = 7; b >= 0; --b) bits += (c >> b) & 1 ? '1' : '0';
  const std::string expected = std::string("0") + "00" + "10" + "100001" + "110" + "010" + "0" + "010" + "110" + "00" +
                               "10" + "01100" + "11111" + "111";
  ASSERT_GE(bits.size(), expected.size());
  EXPECT_EQ(bits.substr(0, expected.size()), expected);
  EXPECT_EQ(bits.substr(expected.size()), std::string(bits.size() - expected.size(), '1'));
  RoundTrip(heap_, s, 4, {Gray({0, 5, 0, 0}), Gray({0, 0, 5, 7})});
}

TEST_F(RunLineTest, RowSwitchesWhenTheBalanceReachesEight) {
  // Seven literals leave the row; eight switch to row 1 at the line end.
  Sq21Setup s;
  auto literals = [](int n) {
    Row row;
    for (int i = 0; i < n; ++i) row.push_back(Pixel{uint32_t(1 + i % 2 * 100 + i), 0});
    return row;
  };
  EXPECT_EQ(es_testing::EncodeSq21(heap_, s, 7, {literals(7)}).codeRow, 0);
  EXPECT_EQ(es_testing::EncodeSq21(heap_, s, 8, {literals(8)}).codeRow, 1);
  EXPECT_EQ(es_testing::EncodeSq21(heap_, s, 9, {literals(9)}).codeRow, 1);
  RoundTrip(heap_, s, 8, {literals(8), literals(8), Row(8, Pixel{7, 0})});
}

TEST_F(RunLineTest, BudgetsAndTheLargestLine) {
  Sq21Setup s;
  s.lineBudget = 3;
  Row noisy;
  for (int i = 0; i < 16; ++i) noisy.push_back(Pixel{uint32_t(i * 37 % 251), 0});
  const auto r = es_testing::EncodeSq21(heap_, s, 16, {Row(16, Pixel{0, 0}), noisy, Row(16, Pixel{0, 0})});
  EXPECT_EQ(r.answers, (std::vector<int32_t>{0, 1, 0}));
  EXPECT_EQ(r.largestLineNumber, 1);
  EXPECT_GT(r.largestLine, 3);
  // Mode 1: a page over its budget answers 0 and fails the page even when
  // the line keeps to its own budget.
  s.mode = 1;
  s.lineBudget = 1000;
  s.pageBudget = 4;
  const auto p = es_testing::EncodeSq21(heap_, s, 16, {noisy, noisy});
  EXPECT_EQ(p.answers, (std::vector<int32_t>{0, 0}));
  EXPECT_EQ(p.pageFailed, 1);
}

TEST_F(RunLineTest, AWindowTooSmallForTheLineFailsThePageWithoutOverrunningIt) {
  // One-byte pixels with an 8-bit tag can take more than twice the raw line.
  Sq21Setup s;
  s.window = 64;
  s.reserve = 16;
  Row noisy;
  for (int i = 0; i < 200; ++i) noisy.push_back(Pixel{uint32_t(i * 97 % 256), uint8_t(i % 4)});
  const auto r = es_testing::EncodeSq21(heap_, s, 200, {noisy});
  EXPECT_EQ(r.answers, (std::vector<int32_t>{1}));
  EXPECT_EQ(r.pageFailed, 1);
  EXPECT_EQ(r.overflow, 1);
}

TEST_F(RunLineTest, GuardByteStopsEveryReference) {
  const ES_Descriptor d{0, 0, 4, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 8, 2, 1, &d);
  ASSERT_NE(pool, nullptr);
  ES_RunLine* prev = ES_LinePool_GetRunLine(pool);
  ES_RunLine* cur = ES_LinePool_GetRunLine(pool);
  es_testing::FillLine(prev, Gray({0, 0, 0, 0, 0, 0, 0, 0x40}), 1);
  es_testing::FillLine(cur, Gray({0x10, 0, 0, 0, 0, 0, 0, 0x20}), 1);
  auto* st = static_cast<ES_SQ21LineState*>(std::calloc(1, sizeof(ES_SQ21LineState)));
  ASSERT_EQ(ES_LineCoder_Prepare(&st->coder, 8, 2, 0, 0), 0);
  st->width = 8;
  st->previous = prev;
  st->current = cur;
  ES_SQ21_PadLineMargins(st);
  const ES_Run& right = cur->runs[cur->count];
  EXPECT_EQ(right.start, 8);
  EXPECT_EQ(right.end, 10);
  const uint8_t guard = right.value.color[0];
  // Fill 0, last pixels 0x40 and 0x20, the fifth reference (x - 8) 0x10.
  EXPECT_EQ(guard, 0x80);
  EXPECT_EQ(cur->runs[-1].start, -32);
  EXPECT_EQ(cur->runs[-1].value.color[0], 0);
  ES_SQ21_RestoreRightMargin(st);
  EXPECT_EQ(right.value.color[0], 0);
  // Fill 255 and last pixels without bit 6 or 5 set.
  es_testing::FillLine(prev, Gray({0, 0, 0, 0, 0, 0, 0, 0x80}), 1);
  es_testing::FillLine(cur, Gray({0xEF, 0, 0, 0, 0, 0, 0, 0x00}), 1);
  st->coder.fill = 255;
  ES_SQ21_PadLineMargins(st);
  EXPECT_EQ(cur->runs[cur->count].value.color[0], 0x70);
  std::free(st);
  ES_LinePool_PutRunLine(pool, prev);
  ES_LinePool_PutRunLine(pool, cur);
  ES_LinePool_Release(pool);
}

TEST_F(RunLineTest, CopiesClipRunsToTheLine) {
  const ES_Descriptor d{0, 0, 4, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 8, 2, 1, &d);
  ASSERT_NE(pool, nullptr);
  ES_RunLine* from = ES_LinePool_GetRunLine(pool);
  ES_RunLine* to = ES_LinePool_GetRunLine(pool);
  for (int i = 0; i < 8; ++i) from->data[i] = uint8_t(10 + i);
  from->runs[0] = ES_Run{0x80, -4, 2, {}};
  from->runs[0].value.pixels = from->data - 4;
  from->runs[1] = ES_Run{0x80, 3, 200, {}};
  from->runs[1].value.pixels = from->data + 3;
  from->runs[2] = ES_Run{0x00, 300, 400, {}};
  from->count = 3;
  from->hasData = 2;
  ASSERT_EQ(ES_SQ21_CopyRunLine(from, to, 1, 8), 0);
  ASSERT_EQ(to->count, 2);
  EXPECT_EQ(to->runs[0].start, 0);
  EXPECT_EQ(to->runs[0].end, 2);
  EXPECT_EQ(to->runs[0].value.pixels, to->data);
  EXPECT_EQ(to->runs[1].end, 7);
  EXPECT_EQ(to->data[7], 17);
  EXPECT_EQ(ES_SQ21_CopyRunLine(nullptr, to, 1, 8), -1);
  ES_LinePool_PutRunLine(pool, from);
  ES_LinePool_PutRunLine(pool, to);
  ES_LinePool_Release(pool);
}

TEST_F(RunLineTest, MalformedLinesAreCodedAsTheirVisiblePixels) {
  // Runs out of order, overlapping and past the line: the encoder codes
  // what a left-to-right reading of the line shows and never reads past it.
  const ES_Descriptor d{0, 0, 4, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 6, 1, 1, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 256, 0, es_testing::Capture, heap_);
  ASSERT_TRUE(pool && out);
  out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
  auto* st = static_cast<ES_SQ21LineState*>(std::calloc(1, sizeof(ES_SQ21LineState)));
  ASSERT_EQ(ES_LineCoder_Prepare(&st->coder, 6, 1, 0, 0), 0);
  st->output = out;
  st->reserveSize = 32;
  st->pool = pool;
  es_testing::ChoosePieces(st, 0);
  st->width = 6;
  st->lineBudget = 1000;
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  line->runs[0] = ES_Run{0, 2, 3, {{7}}};
  line->runs[1] = ES_Run{0, 0, 9, {{8}}};
  line->runs[2] = ES_Run{0, 5, 30000, {{9}}};
  line->count = 3;
  EXPECT_EQ(ES_SQ21_EncodeLineALLA(st, line), 0);
  ASSERT_EQ(line->count, 2);
  EXPECT_EQ(line->runs[0].start, 0);
  EXPECT_EQ(line->runs[0].end, 3);
  EXPECT_EQ(line->runs[1].start, 4);
  EXPECT_EQ(line->runs[1].end, 5);
  ES_LinePool_PutRunLine(pool, line);
  std::free(st);
  out->ops.Destroy(out);
  ES_LinePool_Release(pool);
}

TEST_F(RunLineTest, ImageReductionWithoutAPoolLineCodesNothing) {
  const ES_Descriptor d{0, 0, 1, 0, ES_SQ21_LEFT_MARGIN, ES_SQ21_RIGHT_MARGIN, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 4, 1, 1, &d);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 256, 0, es_testing::Capture, heap_);
  ASSERT_TRUE(pool && out);
  out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
  auto* st = static_cast<ES_SQ21LineState*>(std::calloc(1, sizeof(ES_SQ21LineState)));
  ASSERT_EQ(ES_LineCoder_Prepare(&st->coder, 4, 1, 0, 0), 0);
  std::vector<uint8_t> errors(2 * 144);
  st->coder.workB = errors.data();
  st->output = out;
  st->reserveSize = 32;
  st->pool = pool;
  es_testing::ChoosePieces(st, 0);
  st->width = 4;
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);  // the pool's only line
  es_testing::FillLine(line, Gray({1, 2, 3, 4}), 1);
  EXPECT_EQ(ES_SQ21_EncodeLineImageReduction(st, line), -1);
  EXPECT_EQ(st->coder.linesCoded, 0);
  EXPECT_EQ(st->coder.outCount, 0);
  ES_LinePool_PutRunLine(pool, line);
  std::free(st);
  out->ops.Destroy(out);
  ES_LinePool_Release(pool);
}

TEST(SQ21Pieces, PromoteReferenceRewritesPositions) {
  ES_LineCoder c{};
  ES_LineCoder_ResetReferences(&c);
  ES_SQ21_PromoteReference(&c, 3);
  EXPECT_EQ(c.order[0]->id, 3);
  EXPECT_EQ(c.order[1]->id, 0);
  EXPECT_EQ(c.order[3]->id, 2);
  EXPECT_EQ((std::vector<int32_t>{c.positions[0], c.positions[1], c.positions[2], c.positions[3], c.positions[4]}),
            (std::vector<int32_t>{1, 2, 3, 0, 4}));
  // Every place from mixed orders, beside a move to the front of a list;
  // places outside the list change nothing.
  std::mt19937 random(5);
  std::vector<int32_t> ids = {3, 0, 1, 2, 4};
  for (int32_t step = 0; step < 40; ++step) {
    const int32_t place = step % 7 == 6 ? 5 : int32_t(random() % 5);
    ES_SQ21_PromoteReference(&c, place);
    if (place < 5) {
      const int32_t id = ids[size_t(place)];
      ids.erase(ids.begin() + place);
      ids.insert(ids.begin(), id);
    }
    for (int32_t i = 0; i < 5; ++i) {
      ASSERT_EQ(c.order[i]->id, ids[size_t(i)]) << "step " << step;
      ASSERT_EQ(c.positions[ids[size_t(i)]], i) << "step " << step;
    }
  }
  ES_SQ21_PromoteReference(&c, -1);
  EXPECT_EQ(c.order[0]->id, ids[0]);
}

// The line loop's packed order list promotes as the list itself does.
TEST(SQ21Pieces, PackedOrderPromotesAsTheList) {
  ES_LineCoder list{}, packed{};
  ES_LineCoder_ResetReferences(&list);
  ES_LineCoder_ResetReferences(&packed);
  uint32_t ids = ES_SQ21_PackOrder(&packed);
  EXPECT_EQ(ids, 0x43210u);
  std::mt19937 random(17);
  for (int32_t step = 0; step < 60; ++step) {
    const int32_t place = int32_t(random() % 5);
    ES_SQ21_PromoteReference(&list, place);
    ES_SQ21_PromotePositions(packed.positions, place);
    ids = ES_SQ21_PromotePacked(ids, place);
    ES_SQ21_UnpackOrder(&packed, ids);
    for (int32_t i = 0; i < 5; ++i) {
      ASSERT_EQ(packed.order[i], &packed.references[list.order[i]->id]) << "step " << step;
      ASSERT_EQ(packed.positions[i], list.positions[i]) << "step " << step;
    }
    ASSERT_EQ(ES_SQ21_PackOrder(&packed), ids);
  }
  // Not packed: a reference twice, or one outside the coder's own.
  ES_LineCoder twice{}, foreign{};
  ES_LineCoder_ResetReferences(&twice);
  twice.order[1] = twice.order[0];
  EXPECT_EQ(ES_SQ21_PackOrder(&twice), ~0u);
  ES_LineCoderReference other{2, 0};
  ES_LineCoder_ResetReferences(&foreign);
  foreign.order[3] = &other;
  EXPECT_EQ(ES_SQ21_PackOrder(&foreign), ~0u);
}

TEST(SQ21Pieces, ErrorSteps) {
  // Offsets -1, m, m + 1, m + 3 with m = 4 on one error row of bytes.
  const int32_t offsets[4] = {-1, 4, 5, 7};
  uint8_t gray[9] = {};
  uint8_t* at = gray + 1;
  at[-1] = uint8_t(-3);
  at[4] = 5;
  at[5] = 0;
  at[7] = 1;
  uint8_t pixel = 100;
  ES_SQ21_ErrorStep1(&pixel, at, offsets);
  EXPECT_EQ(pixel, 100);  // (-12 + 10 + 0 + 1) / 8 = 0
  at[-1] = 100;
  at[4] = 100;
  pixel = 250;
  ES_SQ21_ErrorStep1(&pixel, at, offsets);
  EXPECT_EQ(pixel, 255);  // clamped
  // Halving: all errors -1 lower a byte by one.
  uint8_t wide[9 * 4];
  std::memset(wide, 0xFF, sizeof wide);
  uint8_t four[4] = {10, 0, 20, 30};
  ES_SQ21_ErrorStep4(four, wide + 4, offsets);
  EXPECT_EQ((std::vector<int>{four[0], four[1], four[2], four[3]}), (std::vector<int>{9, 0, 19, 29}));
  uint8_t three[4] = {10, 10, 10, 10};
  ES_SQ21_ErrorStep3(three, wide + 4, offsets);
  EXPECT_EQ((std::vector<int>{three[0], three[1], three[2], three[3]}), (std::vector<int>{9, 9, 9, 10}));
}

TEST(SQ21Pieces, ApproxMatcherTakesTheNearestImageReference) {
  ES_LineCoder c{};
  ES_LineCoder_ResetReferences(&c);
  uint8_t current = 100;
  const uint8_t left = 104, above = 97, right = 99;
  ES_SQ21_MatchScratch s{};
  s.current = &current;
  s.currentFlags = 2;
  s.reference[0] = &left;
  s.referenceFlags[0] = 2;
  s.reference[1] = &above;
  s.referenceFlags[1] = 2;
  s.reference[3] = &right;
  s.referenceFlags[3] = 0;  // not an image run: never taken
  uint8_t error = 0;
  int32_t position = -1;
  EXPECT_EQ(ES_SQ21_ApproxMatcherGray(0, &s, &error, c.order, &position, 2), 0);
  EXPECT_EQ(current, 100);
  EXPECT_EQ(ES_SQ21_ApproxMatcherGray(0, &s, &error, c.order, &position, 3), 1);
  EXPECT_EQ(current, 97);
  EXPECT_EQ(position, 1);
  EXPECT_EQ(int8_t(error), 3);
  // Low3 leaves byte 3: a pixel that then differs from the reference is no run.
  uint8_t cur4[4] = {10, 10, 10, 1}, ref4[4] = {11, 11, 11, 2};
  s = ES_SQ21_MatchScratch{};
  s.current = cur4;
  s.reference[2] = ref4;
  s.referenceFlags[2] = 2;
  uint8_t error4[4] = {};
  EXPECT_EQ(ES_SQ21_ApproxMatcherLow3(0, &s, error4, c.order, &position, 1), 0);
  EXPECT_EQ((std::vector<int>{cur4[0], cur4[3], int8_t(error4[0]), error4[3]}), (std::vector<int>{11, 1, -1, 0}));
  EXPECT_EQ(position, 2);
}

}  // namespace
