// The pass-through encoder: each line's expanded pixels, bytes-per-line of
// them, straight into the code buffer; short writes answered, lines always
// back in the pool.
#include "sif_es_dorvan_encoder.h"

#include "EdgeSink/testing/es_fixture.h"
#include "sif/testing/sif_plane_formats.h"

namespace {

using namespace es_testing;
using sif_testing::kCmyk;
using sif_testing::kGray;

class DorvanTest : public EdgeSinkTest {
 protected:
  ES_Stage* Make(int32_t inputKind, int32_t depthA, const ES_PlaneFormat& a, int32_t depthB, const ES_PlaneFormat& b,
                 ES_Buffer* second = nullptr) {
    pool_ = Pool(128, 4, 4);
    out_ = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
    EXPECT_EQ(0, out_->ops.Open(out_, nullptr, 0, ES_WINDOW_WRITE, 0));
    ES_Stage* e = SIF_ES_DorvanEncoder_Create(0, inputKind, depthA, 0, &a, depthB, 0, &b, pool_, out_, second, heap_);
    EXPECT_NE(e, nullptr);
    return e;
  }
  void TearDown() override {
    if (out_) out_->ops.Destroy(out_);
    EdgeSinkTest::TearDown();
  }
  ES_LinePool* pool_ = nullptr;
  ES_Buffer* out_ = nullptr;
};

TEST_F(DorvanTest, LineBytesByDepthAndKind) {
  struct Case {
    int32_t inputKind, depth;
    ES_PlaneFormat plane;
    int32_t width, bytes;
  } cases[] = {{2, 1, kGray, 100, 13}, {2, 8, kCmyk, 100, 400}, {4, 8, kCmyk, 100, 100}, {4, 1, kCmyk, 100, 13}};
  for (const Case& c : cases) {
    ES_Stage* e = Make(c.inputKind, c.depth, c.plane, c.depth, c.plane);
    ASSERT_EQ(0, e->ops.SelectPlaneSet(e, 1));
    ASSERT_EQ(0, e->ops.StartPage(e, c.width, 1, &c.plane));
    ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
    SetRuns(line, {Fill(0, int16_t(c.width - 1), {7, 7, 7, 7})});
    EXPECT_EQ(c.bytes, e->ops.PutLine(e, line));
    EXPECT_EQ(c.bytes, e->ops.EndPage(e));
    e->ops.Destroy(e);
    out_->ops.Destroy(out_);
    out_ = nullptr;
  }
}

TEST_F(DorvanTest, PixelsOfEveryLineInOrder) {
  ES_Stage* e = Make(2, 8, kGray, 8, kCmyk);
  EXPECT_EQ(-1, e->ops.StartPage(e, 4, 2, &kCmyk));  // no page
  EXPECT_TRUE(Messages().empty());
  ASSERT_EQ(0, e->ops.SelectPlaneSet(e, 0));  // kind 0: set B
  ASSERT_EQ(0, e->ops.StartPage(e, 3, 2, &kCmyk));
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  SetRuns(line, {Fill(0, 0, {1, 2, 3, 4}), Data(line, 4, 1, {5, 6, 7, 8, 9, 10, 11, 12})});
  EXPECT_EQ(12, e->ops.PutLine(e, line));
  line = ES_LinePool_GetRunLine(pool_);
  SetRuns(line, {Fill(0, 2, {0, 0, 0, 255})});
  EXPECT_EQ(12, e->ops.PutLine(e, line));
  EXPECT_EQ(24, e->ops.EndPage(e));
  const std::string want{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 0, 0, 0, '\xff', 0, 0, 0, '\xff', 0, 0, 0, '\xff'};
  EXPECT_EQ(want, Written());
  EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
  // Slots it does not serve.
  EXPECT_EQ(nullptr, e->ops.GetLine(e));
  EXPECT_EQ(-1, e->ops.PutBand(e, nullptr));
  e->ops.Destroy(e);
}

TEST_F(DorvanTest, FailuresAreAnswered) {
  ES_Stage* e = Make(2, 8, kGray, 8, kCmyk);
  ASSERT_EQ(0, e->ops.SelectPlaneSet(e, 1));
  // A plane record that differs from the page's.
  for (auto [plane, check] : {std::pair{ES_PlaneFormat{2, 1, 0, 0}, 177}, {ES_PlaneFormat{1, 4, 0, 0}, 183},
                              {ES_PlaneFormat{1, 1, 0, 2}, 190}}) {
    Messages().clear();
    EXPECT_EQ(-1, e->ops.StartPage(e, 4, 1, &plane));
    EXPECT_TRUE(Reported("SIF_ES_DorvanEncoder", check));
    EXPECT_TRUE(Reported("SIF_ES_DorvanEncoder", 252));
  }
  ASSERT_EQ(0, e->ops.StartPage(e, 4, 3, &kGray));
  // A short write: -1, the line back in the pool, nothing counted.
  WriteBudget() = 2;
  ES_RunLine* line = ES_LinePool_GetRunLine(pool_);
  SetRuns(line, {Fill(0, 3, {9, 9, 9, 9})});
  EXPECT_EQ(-1, e->ops.PutLine(e, line));
  WriteBudget() = -1;
  // A component count the expansion does not know.
  ES_RunLine* odd = ES_LinePool_GetRunLine(pool_);
  SetRuns(odd, {Fill(0, 3, {9, 9, 9, 9})});
  const ES_PlaneFormat two{1, 2, 0, 0};
  ES_Stage* f = SIF_ES_DorvanEncoder_Create(0, 2, 8, 0, &two, 8, 0, &two, ES_LinePool_AddRef(pool_), out_, nullptr,
                                            heap_);
  ASSERT_EQ(0, f->ops.SelectPlaneSet(f, 1));
  ASSERT_EQ(0, f->ops.StartPage(f, 4, 1, &two));
  EXPECT_EQ(-1, f->ops.PutLine(f, odd));
  EXPECT_EQ(0, f->ops.EndPage(f));
  f->ops.Destroy(f);
  EXPECT_EQ(pool_->lineCount, pool_->freeLineCount);
  EXPECT_EQ(0, e->ops.EndPage(e));
  e->ops.Destroy(e);
}

}  // namespace
