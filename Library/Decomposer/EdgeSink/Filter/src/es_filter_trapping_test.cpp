// The trapping filter over a Null encoder: the pixels that leave it.
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

using Rgb = std::array<uint8_t, 3>;
const Rgb kBlue{0, 0, 255}, kYellow{255, 255, 0}, kPureRed{255, 0, 0}, kBlack{0, 0, 0}, kLightGray{240, 240, 240};
const Rgb kTrappedYellow{224, 224, 0}, kTrappedBlue{0, 0, 224};

class Trapping : public EdgeSinkTest {
 protected:
  // Rows of colours through the filter (extra byte last) and a Null
  // encoder; answers the colours that came out.
  std::vector<std::vector<Rgb>> Run(const std::vector<std::vector<Rgb>>& rows, int32_t set = 0,
                                    int32_t tagOf2Column = -1) {
    const int32_t w = int32_t(rows[0].size()), h = int32_t(rows.size());
    ES_LinePool* pool = Pool(w, h, 4, 6, 0);
    ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
    const ES_PlaneFormat f{2, 4, 2, 0};
    const int32_t types[] = {ES_FILTER_TRAPPING, 0}, values1[] = {0, 0}, values2[] = {ES_INPUT_RUNLINES, 0};
    ES_Stage* head = ES_Encoder_CreateChain(types, values1, values2, ES_ENCODER_NULL, 0, ES_INPUT_RUNLINES, 8, 0, &f,
                                            8, 0, &f, pool, out, nullptr, heap_);
    EXPECT_NE(head, nullptr);
    std::vector<std::vector<Rgb>> result;
    if (!head) return result;
    Written().clear();
    out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
    head->ops.SelectPlaneSet(head, set);
    EXPECT_EQ(head->ops.StartPage(head, w, h, &f), 0);
    for (int32_t y = 0; y < h; ++y) {
      ES_RunLine* line = ES_LinePool_GetRunLine(pool);
      std::vector<ES_Run> runs;
      for (int32_t x = 0; x < w; ++x) {
        const Rgb& c = rows[size_t(y)][size_t(x)];
        runs.push_back(Fill(int16_t(x), int16_t(x), {c[0], c[1], c[2], 0}, x == tagOf2Column ? 2 : 1));
      }
      SetRuns(line, runs);
      EXPECT_GE(head->ops.PutLine(head, line), 0);
    }
    EXPECT_GE(head->ops.EndPage(head), 0);
    out->ops.FinishPage(out);
    const std::string& bytes = Written();
    EXPECT_EQ(bytes.size(), size_t(w) * size_t(h) * 4);
    for (int32_t y = 0; y < h && bytes.size() == size_t(w) * size_t(h) * 4; ++y) {
      std::vector<Rgb> row;
      for (int32_t x = 0; x < w; ++x) {
        const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
        row.push_back(Rgb{uint8_t(bytes[i]), uint8_t(bytes[i + 1]), uint8_t(bytes[i + 2])});
      }
      result.push_back(row);
    }
    EXPECT_EQ(pool->freeLineCount, pool->lineCount);
    head->ops.Destroy(head);
    out->ops.Destroy(out);
    return result;
  }

  static std::vector<std::vector<Rgb>> Split(int32_t w, int32_t h, int32_t at, Rgb left, Rgb right) {
    std::vector<std::vector<Rgb>> rows(size_t(h), std::vector<Rgb>(size_t(w), Rgb{}));
    for (auto& row : rows)
      for (int32_t x = 0; x < w; ++x) row[size_t(x)] = x < at ? left : right;
    return rows;
  }
};

TEST_F(Trapping, ComplementaryColoursTrapTwoPixelsEachWay) {
  const auto out = Run(Split(8, 4, 4, kBlue, kYellow));
  ASSERT_EQ(out.size(), 4u);
  for (int32_t y = 0; y < 3; ++y) {  // the last row is not examined
    EXPECT_EQ(out[size_t(y)][1], kBlue) << y;
    EXPECT_EQ(out[size_t(y)][2], kTrappedBlue) << y;
    EXPECT_EQ(out[size_t(y)][3], kTrappedBlue) << y;
    EXPECT_EQ(out[size_t(y)][4], kTrappedYellow) << y;
    EXPECT_EQ(out[size_t(y)][5], kTrappedYellow) << y;
    EXPECT_EQ(out[size_t(y)][6], kYellow) << y;
  }
  EXPECT_EQ(out[3][4], kYellow);
}

TEST_F(Trapping, PairsThatDoNotTrap) {
  // Red and blue share no complementary light channels; black next to gray
  // is gray.
  EXPECT_EQ(Run(Split(6, 3, 3, kPureRed, kBlue)), Split(6, 3, 3, kPureRed, kBlue));
  EXPECT_EQ(Run(Split(6, 3, 3, kBlack, kLightGray)), Split(6, 3, 3, kBlack, kLightGray));
  // Plane set A passes lines unchanged.
  EXPECT_EQ(Run(Split(8, 4, 4, kBlue, kYellow), 1), Split(8, 4, 4, kBlue, kYellow));
}

TEST_F(Trapping, DownwardTrapReachesOneRow) {
  // Row 0: blue | yellow at column 4; below it yellow throughout. The
  // corner carries the yellow trap down to row 1 only; row 2 had not
  // reached the window when row 0 was examined, and stays as it was.
  auto rows = Split(8, 4, 8, kYellow, kYellow);
  for (int32_t x = 0; x < 4; ++x) rows[0][size_t(x)] = kBlue;
  const auto out = Run(rows);
  ASSERT_EQ(out.size(), 4u);
  EXPECT_EQ(out[0][4], kTrappedYellow);
  EXPECT_EQ(out[1][4], kTrappedYellow);
  EXPECT_EQ(out[1][5], kTrappedYellow);
  EXPECT_EQ(out[2][4], kYellow);
  EXPECT_EQ(out[2][5], kYellow);
}

TEST_F(Trapping, ShortPagesLeaveAllTheirLines) {
  for (int32_t h : {1, 2, 3}) {
    const auto out = Run(Split(8, h, 4, kBlue, kYellow));
    ASSERT_EQ(out.size(), size_t(h)) << h;
    if (h >= 2) {
      EXPECT_EQ(out[0][4], kTrappedYellow) << h;
    }
  }
}

}  // namespace
