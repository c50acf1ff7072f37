// The screen and separation-to-contone filters.
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

// Rows of bits of one plane, by diffusing rows of one value.
std::vector<std::string> Screen(int32_t width, int32_t rows, uint8_t value) {
  std::vector<int32_t> e(size_t(width) + 4), f(size_t(width) + 4);
  std::vector<uint8_t> v(size_t(width), value);
  std::vector<std::string> out;
  for (int32_t y = 0; y < rows; ++y) {
    std::string bits(size_t(width + 7) / 8, '\0');
    ES_FilterScreen_DiffuseRow(v.data(), width, e.data() + 1, f.data() + 1, reinterpret_cast<uint8_t*>(bits.data()));
    std::swap(e, f);
    out.push_back(bits);
  }
  return out;
}

TEST(ScreenDiffusion, ValueRowsGiveTheirPatterns) {
  const auto half = Screen(64, 4, 128);
  EXPECT_EQ(half[0], std::string(8, '\xAA'));
  EXPECT_EQ(half[1], std::string(8, '\x55'));
  EXPECT_EQ(half[2], std::string(8, '\xAA'));
  EXPECT_EQ(Screen(16, 2, 255)[1], std::string(2, '\xFF'));
  EXPECT_EQ(Screen(16, 2, 0)[1], std::string(2, '\0'));
  // Width 10: the second byte holds pixels 8 and 9 in its top bits.
  EXPECT_EQ(Screen(10, 1, 255)[0], "\xFF\xC0");
}

class Filters : public EdgeSinkTest {
 protected:
  // A screen filter over a sep2contone filter over a Null encoder taking
  // interleaved rows, as the PDF formatter chains them for one bit.
  std::string Page(int32_t width, int32_t height, uint8_t value, int times) {
    ES_LinePool* pool = Pool(width, height, 3, 4, 2);
    ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
    const ES_PlaneFormat f{2, 3, 0, 0};
    const int32_t types[] = {6, 5, 0}, values1[] = {0, 0, 0}, values2[] = {1, 4, 0};
    ES_Stage* head =
        ES_Encoder_CreateChain(types, values1, values2, 0, 0, ES_INPUT_INTERLEAVED, 1, 0, &f, 1, 0, &f, pool, out,
                               nullptr, heap_);
    EXPECT_NE(head, nullptr);
    if (!head) return {};
    Written().clear();
    for (int t = 0; t < times; ++t) {
      EXPECT_EQ(head->ops.StartPage(head, width, height, &f), -1);  // no set chosen
      EXPECT_EQ(head->ops.SelectPlaneSet(head, 1), 0);
      out->ops.Open(out, nullptr, 0, ES_WINDOW_WRITE, 0);
      EXPECT_EQ(head->ops.StartPage(head, width, height, &f), 0);
      for (int32_t y = 0; y < height; ++y) {
        ES_RunLine* line = ES_LinePool_GetRunLine(pool);
        SetRuns(line, {Fill(0, int16_t(width - 1), {value, value, value, 0})});
        EXPECT_GE(head->ops.PutLine(head, line), 0);
      }
      EXPECT_EQ(head->ops.EndPage(head), (width * 3 + 7) / 8 * height);
      EXPECT_EQ(head->ops.ReleasePlaneSet(head), 0);
    }
    EXPECT_EQ(pool->freeLineCount, pool->lineCount);
    EXPECT_EQ(pool->freeBufferCount, pool->bufferCount);
    EXPECT_EQ(head->ops.Destroy(head), 0);
    out->ops.Destroy(out);
    EXPECT_EQ(ES_LinePool_Release(pool), 0);
    return Written();
  }
};

TEST_F(Filters, HalfGreyScreensToTheCheckerboard) {
  // Three components of 128 interleaved: pixel p of every plane is set on
  // even rows at even p, so bits come in groups of three.
  const std::string page = Page(8, 2, 128, 1);
  ASSERT_EQ(page.size(), 6u);
  EXPECT_EQ(page.substr(0, 3), "\xE3\x8E\x38");
  EXPECT_EQ(page.substr(3, 3), "\x1C\x71\xC7");
}

TEST_F(Filters, PagesStartFromClearErrors) {
  const std::string twice = Page(37, 5, 77, 2);
  ASSERT_EQ(twice.size() % 2, 0u);
  EXPECT_EQ(twice.substr(0, twice.size() / 2), twice.substr(twice.size() / 2));
}

TEST_F(Filters, WiderPagesThanThePoolGrowTheErrorRows) {
  // The error rows are sized at the page start, not by the pool.
  ES_LinePool* pool = Pool(16, 1, 3, 2, 2);
  ES_Buffer* out = ES_Buffer_Create(ES_BUFFER_DIRECT, 0, 0, Capture, heap_);
  const ES_PlaneFormat f{2, 3, 0, 0};
  ES_Stage* sink = ES_NullEncoder_Create(0, ES_INPUT_PLANAR, 1, 0, &f, 1, 0, &f, pool, out, nullptr, heap_);
  ES_LinePool_AddRef(pool);
  ES_Stage* screen = ES_FilterScreen_Create(0, ES_INPUT_RUNLINES, &f, &f, sink, pool, heap_);
  ASSERT_NE(screen, nullptr);
  screen->ops.SelectPlaneSet(screen, 1);
  EXPECT_EQ(screen->ops.StartPage(screen, 4000, 1, &f), 0);
  EXPECT_EQ(screen->ops.EndPage(screen), -1);  // no line came
  EXPECT_EQ(screen->ops.Destroy(screen), 0);
  out->ops.Destroy(out);
  ES_LinePool_Release(pool);
}

TEST_F(Filters, Sep2ContoneRefusesWhatItCannotTake) {
  ES_LinePool* pool = Pool(8, 1, 3);
  const ES_PlaneFormat f{2, 3, 0, 0};
  EXPECT_EQ(ES_FilterSep2Contone_Create(0, ES_INPUT_RUNLINES, 1, &f, 1, &f, nullptr, pool, heap_), nullptr);
  EXPECT_TRUE(Reported("ES_FilterSep2Contone", 86));
  EXPECT_EQ(ES_FilterScreen_Create(0, 8, &f, &f, nullptr, pool, heap_), nullptr);
  ES_LinePool_Release(pool);
}

}  // namespace
