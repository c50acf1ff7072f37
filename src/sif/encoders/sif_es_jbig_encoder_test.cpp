// The JBIG encoder stage: its records cut back to their data must be a
// bi-level image entity that jbigkit decodes to the rows the stage was
// given, in plain and in fax mode, for rows wider than the stage's buffer;
// failed writes must surface.
#include "sif_es_jbig_encoder.h"

#include "EdgeSink/testing/es_fixture.h"
#include "Imager/sif_device.h"
#include "sif/testing/sif_bilevel_testing.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace sif_testing;

class JbigStageTest : public es_testing::EdgeSinkTest {
 protected:
  ES_Encoder2* Make(int32_t width, int32_t buffers = 2) {
    pool_ = Pool(width, 8, 1, 4, buffers);
    EXPECT_NE(pool_, nullptr);
    ES_Encoder2Args args{};
    args.parameter = 0;
    args.lineUnit = 1;
    args.a = ES_Variant2{1, 0, kMono, nullptr};
    args.b = ES_Variant2{8, 0, kCmyk, nullptr};
    args.pool = pool_;
    args.streams = &streams_;
    args.memory = heap_;
    ES_Encoder2* e = SIF_ES_JBIGEncoder_Create(&args);
    EXPECT_NE(e, nullptr);
    ES_SinkConfig config{};
    config.device = &device_;
    SIF_ES_JBIGEncoder_InstallOps(e, &config);
    return e;
  }

  int32_t PutRow(ES_Encoder2* e, const uint8_t* row, int32_t bytes) {
    ES_BandBuffer* b = ES_LinePool_GetBandBuffer(pool_, ES_BAND_INTERLEAVED);
    EXPECT_NE(b, nullptr);
    std::memcpy(b->rows[0], row, size_t(bytes));
    return e->ops.PutBuffer(e, b);
  }

  // One page of one band; the answers of every row.
  std::vector<int32_t> Code(ES_Encoder2* e, const Bits& img) {
    std::vector<int32_t> answers;
    EXPECT_EQ(0, e->ops.SelectVariant(e, 1));
    EXPECT_EQ(0, e->ops.Start(e, img.width, img.height, &kMono));
    for (int32_t y = 0; y < img.height; ++y) answers.push_back(PutRow(e, img.Row(y), img.Stride()));
    end_ = e->ops.End(e);
    EXPECT_EQ(0, e->ops.Reset(e));
    return answers;
  }

  SIF_DeviceContext device_{};
  MemoryStreams streams_;
  ES_LinePool* pool_ = nullptr;
  int32_t end_ = 0;
};

TEST_F(JbigStageTest, RecordsDecodeToTheRowsInPlainAndFaxMode) {
  struct Case {
    int32_t width, height, fax;
  } cases[] = {{1, 1, 0}, {203, 97, 0}, {640, 300, 0}, {640, 300, 1}, {333, 256, 1}, {96, 100, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " fax " + std::to_string(c.fax));
    device_.faxMode = c.fax;
    ES_Encoder2* e = Make(c.width);
    const Bits img = OrderedDither(Figure(c.width, c.height));
    for (int32_t r : Code(e, img)) ASSERT_EQ(0, r);
    EXPECT_EQ(0, end_);
    e->ops.Destroy(e);

    const std::vector<Bytes> records = Records(streams_.bytes[0]);
    ASSERT_FALSE(records.empty());
    // The header waits alone for the first row.
    ASSERT_EQ(20u, records[0].size());
    const Bytes& h = records[0];
    const uint32_t l0 = uint32_t(h[12]) << 24 | uint32_t(h[13]) << 16 | uint32_t(h[14]) << 8 | h[15];
    EXPECT_EQ(c.fax ? 128u : uint32_t(c.height), l0);
    EXPECT_EQ(c.fax ? 0x20 : 0, h[19]);
    for (const Bytes& r : records) EXPECT_FALSE(r.empty());

    const Bytes bie = Join(records);
    std::string error;
    const Bits got = DecodeJbig(bie, &error);
    ASSERT_EQ("", error);
    EXPECT_EQ("", Compare(img, got));

    // Stripe ends: SDNORM closes each stripe; in fax mode NEWLEN follows
    // the stripe whose index is YD / L0 - 1.
    const Bytes newlen{0xFF, 0x02, 0xFF, 0x05};
    size_t sdnorm = 0, newlens = 0;
    for (size_t i = 0; i + 1 < bie.size(); ++i)
      if (bie[i] == 0xFF && bie[i + 1] == 0x02) ++sdnorm;
    for (size_t i = 0; i + 4 <= bie.size(); ++i)
      if (std::equal(newlen.begin(), newlen.end(), bie.begin() + long(i))) ++newlens;
    EXPECT_EQ(size_t((c.height + int32_t(l0) - 1) / int32_t(l0)), sdnorm);
    EXPECT_EQ(c.fax && c.height >= 128 ? 1u : 0u, newlens);
  }
}

TEST_F(JbigStageTest, FullBufferGoesOutAsARecordOfItsOwn) {
  // The widest line, noisy; the buffer's size lowered so that rows overflow
  // it (full size: the rows must fit as they are).
  const Bits img = Noise(32768, 3, 7, 3);
  for (int32_t limit : {SIF_ES_JBIG_BUFFER_SIZE, 1000, 7}) {
    SCOPED_TRACE(limit);
    ES_Encoder2* e = Make(img.width);
    SIF_ES_JBIGEncoder_LimitRecords(e, limit);
    for (int32_t r : Code(e, img)) ASSERT_EQ(0, r);
    EXPECT_EQ(0, end_);
    e->ops.Destroy(e);
    const std::vector<Bytes> records = Records(streams_.bytes[0]);
    size_t full = 0;
    for (const Bytes& r : records) {
      EXPECT_LE(r.size(), size_t(limit));
      full += r.size() == size_t(limit);
    }
    if (limit < SIF_ES_JBIG_BUFFER_SIZE) {
      EXPECT_GE(full, 3u);
    }
    std::string error;
    EXPECT_EQ("", Compare(img, DecodeJbig(Join(records), &error))) << error;
  }
}

TEST_F(JbigStageTest, FailedWritesAreAnswered) {
  const Bits img = OrderedDither(Figure(200, 40));
  // Budgets: inside the first record's head, inside its data, and after the
  // header record, inside a later row's record.
  for (int64_t budget : {2, 4, 10, 25, 60}) {
    SCOPED_TRACE(budget);
    streams_.budget = budget;
    ES_Encoder2* e = Make(img.width);
    const std::vector<int32_t> answers = Code(e, img);
    EXPECT_EQ(pool_->bufferCount, pool_->freeBufferCount);  // every row went back
    e->ops.Destroy(e);
    // Every row from the first that could not be written on answers -1.
    size_t first = answers.size();
    for (size_t i = 0; i < answers.size(); ++i)
      if (answers[i] != 0) {
        first = std::min(first, i);
        EXPECT_EQ(-1, answers[i]);
      }
    EXPECT_LT(first, answers.size());
  }
}

TEST_F(JbigStageTest, RecordHeadTypesTheLength) {
  ES_Encoder2* e = Make(16);
  ASSERT_EQ(0, e->ops.SelectVariant(e, 1));
  ASSERT_EQ(0, e->ops.Start(e, 16, 1, &kMono));
  streams_.bytes[0].clear();
  struct Case {
    int32_t n;
    Bytes head;
  } cases[] = {{255, {0x52, 0xA4, 0xB1, 0xA1, 0xFF}},
               {256, {0x52, 0xA4, 0xB1, 0xA2, 0x00, 0x01}},
               {32766, {0x52, 0xA4, 0xB1, 0xA2, 0xFE, 0x7F}},
               {32767, {0x52, 0xA4, 0xB1, 0xA4, 0xFF, 0x7F, 0x00, 0x00}}};
  for (const Case& c : cases) {
    streams_.bytes[0].clear();
    EXPECT_EQ(int32_t(c.head.size()), SIF_ES_JBIGEncoder_WriteBlockHeader(e, c.n));
    EXPECT_EQ(c.head, streams_.bytes[0]);
  }
  streams_.budget = 3;
  EXPECT_EQ(-1, SIF_ES_JBIGEncoder_WriteBlockHeader(e, 300));
  e->ops.Destroy(e);
}

TEST_F(JbigStageTest, BandChecksAndPageState) {
  ES_Encoder2* e = Make(64);
  // No page: refused without a message.
  EXPECT_EQ(-1, e->ops.Start(e, 64, 4, &kMono));
  EXPECT_TRUE(es_testing::Messages().empty());
  // A plane record whose components differ from the page's.
  ASSERT_EQ(0, e->ops.SelectVariant(e, 1));
  const ES_PlaneFormat other{0, 4, 0, 0};
  EXPECT_EQ(-1, e->ops.Start(e, 64, 4, &other));
  EXPECT_TRUE(es_testing::Reported("SIF_ES_JBIGEncoder", 189));
  EXPECT_TRUE(es_testing::Reported("SIF_ES_JBIGEncoder", 262));
  // After the page ends, refused again.
  ASSERT_EQ(0, e->ops.Reset(e));
  EXPECT_EQ(-1, e->ops.Start(e, 64, 4, &kMono));
  // A width the coder refuses fails the band.
  ASSERT_EQ(0, e->ops.SelectVariant(e, 1));
  EXPECT_EQ(-1, e->ops.Start(e, 0, 4, &kMono));
  EXPECT_EQ(-1, e->ops.Start(e, 32769, 4, &kMono));
  // A stream set that cannot be opened fails the band.
  streams_.failOpen = true;
  EXPECT_EQ(-1, e->ops.Start(e, 64, 4, &kMono));
  streams_.failOpen = false;
  // Rows beyond the band's count code as nothing; the end answers the
  // stream set's close.
  ASSERT_EQ(0, e->ops.Start(e, 64, 1, &kMono));
  const uint8_t row[8] = {0xFF, 0, 0xF0, 0, 0, 0, 0, 1};
  EXPECT_EQ(0, PutRow(e, row, 8));
  const size_t after = streams_.bytes[0].size();
  EXPECT_EQ(0, PutRow(e, row, 8));
  EXPECT_EQ(after, streams_.bytes[0].size());
  streams_.failClose = true;
  EXPECT_EQ(-2, e->ops.End(e));
  e->ops.Destroy(e);
}

TEST_F(JbigStageTest, RunLinesPassThroughUncoded) {
  ES_Encoder2* e = Make(16);
  ASSERT_EQ(0, e->ops.SelectVariant(e, 0));  // plane set B: 8 bits, 4 components
  ASSERT_EQ(0, e->ops.Start(e, 4, 1, &kCmyk));
  ES_RunLine* line = e->ops.GetLine(e);
  ASSERT_NE(line, nullptr);
  es_testing::SetRuns(line, {es_testing::Fill(0, 1, {1, 2, 3, 4}), es_testing::Fill(2, 3, {9, 8, 7, 6})});
  streams_.bytes[0].clear();
  EXPECT_EQ(0, e->ops.PutRunLine(e, line));
  EXPECT_EQ((Bytes{1, 2, 3, 4, 1, 2, 3, 4, 9, 8, 7, 6, 9, 8, 7, 6}), streams_.bytes[0]);
  // A failed write answers -1; the line still goes back to the pool.
  streams_.budget = 0;
  line = e->ops.GetLine(e);
  ASSERT_NE(line, nullptr);
  es_testing::SetRuns(line, {es_testing::Fill(0, 3, {1, 1, 1, 1})});
  EXPECT_EQ(-1, e->ops.PutRunLine(e, line));
  EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
  e->ops.Destroy(e);
}

}  // namespace
