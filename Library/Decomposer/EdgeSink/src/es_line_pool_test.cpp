// The line pool and the operations on run lines and band buffers.
#include "EdgeSink/testing/es_fixture.h"

namespace {

using namespace es_testing;

using LinePool = EdgeSinkTest;

// Checks the size arithmetic and where the pointers land. Width 100 aligned to 8 gives 100 + 4 =
// 104 and width 101 gives 101 + 5 = 106, while 5 is raised to 8. The leading margin is 1 even
// where the descriptor asks for 0.
TEST_F(LinePool, SizesFromTheDescriptor) {
  struct Case {
    int32_t width, before, after, margin, align;
    int32_t mainWidth, leading, trailing;
  } cases[] = {
      {100, 0, 0, 1, 8, 104, 1, 0},  {101, 0, 0, 1, 8, 106, 1, 0}, {5, 0, 0, 1, 8, 8, 1, 0},
      {100, 32, 3, 1, 1, 100, 32, 3}, {0, 0, 0, 1, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    const ES_Descriptor d{0, 0, 1, 1, c.before, c.after, c.margin, c.align};
    ES_LinePool* pool = ES_LinePool_Create(heap_, c.width, 10, 4, &d);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->mainWidth, c.mainWidth) << c.width;
    EXPECT_EQ(pool->leadingMargin, c.leading) << c.width;
    EXPECT_EQ(pool->trailingMargin, c.trailing) << c.width;
    EXPECT_EQ(pool->capacity, c.leading + c.mainWidth + c.trailing);
    ES_RunLine* line = ES_LinePool_GetRunLine(pool);
    EXPECT_EQ(line->runs, line->runsBase + c.leading);
    EXPECT_EQ(line->data, line->dataBase + 4 * c.leading);
    ES_BandBuffer* planar = ES_LinePool_GetBandBuffer(pool, ES_BAND_PLANAR);
    EXPECT_EQ(planar->rows[3], planar->rows[0] + 3 * pool->capacity);
    // The line and the band buffer are still out at this point; the release frees them along with
    // the pool.
    EXPECT_EQ(ES_LinePool_Release(pool), 0);
  }
}

// The pool holds two lines and one band buffer, so the third line and the second buffer must be
// null.
TEST_F(LinePool, HandsOutAndTakesBack) {
  const ES_Descriptor d{0, 0, 2, 1, 0, 0, 1, 1};
  ES_LinePool* pool = ES_LinePool_Create(heap_, 16, 4, 4, &d);
  ES_RunLine* a = ES_LinePool_GetRunLine(pool);
  ES_RunLine* b = ES_LinePool_GetRunLine(pool);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(ES_LinePool_GetRunLine(pool), nullptr);
  // Leaves marks on the line to show that the next GetRunLine clears them. As b is still out, a is
  // the only line that can come back.
  a->count = 3;
  a->hasData = 1;
  ES_LinePool_PutRunLine(pool, a);
  ES_RunLine* again = ES_LinePool_GetRunLine(pool);
  EXPECT_EQ(again, a);
  EXPECT_EQ(again->count, 0);
  EXPECT_EQ(again->hasData, 0);
  // An unknown kind is refused without using up the only buffer, which the next request still
  // gets.
  EXPECT_EQ(ES_LinePool_GetBandBuffer(pool, 2), nullptr);
  ASSERT_NE(ES_LinePool_GetBandBuffer(pool, ES_BAND_INTERLEAVED), nullptr);
  EXPECT_EQ(ES_LinePool_GetBandBuffer(pool, ES_BAND_INTERLEAVED), nullptr);
  ES_LinePool_AddRef(pool);
  EXPECT_EQ(ES_LinePool_Release(pool), 1);
  EXPECT_EQ(ES_LinePool_Release(pool), 0);
}

TEST_F(LinePool, CopyReportsBadOrderAndCopiesAll) {
  ES_LinePool* pool = Pool(8, 1, 3);
  ES_RunLine* source = ES_LinePool_GetRunLine(pool);
  ES_RunLine* target = ES_LinePool_GetRunLine(pool);
  // The fill covers pixels 0 to 3 and the data run starts at 3 as well, so the two overlap. That
  // is the bad order which prints "err", yet both runs must still arrive.
  SetRuns(source, {Fill(0, 3, {1, 2, 3, 0}), Data(source, 3, 3, {9, 8, 7, 6, 5, 4})});
  testing::internal::CaptureStdout();
  ES_RunLine_Copy(source, target, 3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "err\n");
  ASSERT_EQ(target->count, 2);
  // The copied run has to point into the target's own data, at pixel 3 times 3 bytes = 9, and not
  // at the source's pixels.
  EXPECT_EQ(target->runs[1].value.pixels, target->data + 9);
  EXPECT_EQ(std::memcmp(target->data + 9, "\x09\x08\x07\x06\x05\x04", 6), 0);
  ES_LinePool_Release(pool);
}

TEST_F(LinePool, ExpandAndPlanes) {
  ES_LinePool* pool = Pool(6, 1, 3);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  // Six pixels: 0 and 1 filled, 2 and 3 from data, 4 and 5 filled. Plane 0 therefore reads 1, 1,
  // 4, 7, 10, 10.
  SetRuns(line, {Fill(0, 1, {1, 2, 3, 0}), Data(line, 3, 2, {4, 5, 6, 7, 8, 9}), Fill(4, 5, {10, 11, 12, 0})});
  // A pixel size of 2 is refused with 1, and the runs must remain usable for the calls that
  // follow.
  EXPECT_EQ(ES_RunLine_Expand(line, 2), 1);
  ES_BandBuffer* band = ES_LinePool_GetBandBuffer(pool, ES_BAND_PLANAR);
  ASSERT_EQ(ES_RunLine_ToPlanes(line, band, 3), 0);
  EXPECT_EQ(std::memcmp(band->rows[0], "\x01\x01\x04\x07\x0a\x0a", 6), 0);
  EXPECT_EQ(std::memcmp(band->rows[2], "\x03\x03\x06\x09\x0c\x0c", 6), 0);
  // Comes after ToPlanes because expanding writes the fills into the line's own data.
  ASSERT_EQ(ES_RunLine_Expand(line, 3), 0);
  const uint8_t packed[18] = {1, 2, 3, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 10, 11, 12};
  EXPECT_EQ(std::memcmp(line->data, packed, 18), 0);
  ES_LinePool_Release(pool);
}

// Filled runs of every length up to past the four-pixel steps, in grey and
// in colour, expand to exactly what writing each pixel in turn gives.
TEST_F(LinePool, ExpandFillsEveryPixelOfEachRun) {
  // The colours probe the test for equal bytes: the first is grey in three bytes but not in four,
  // the second is grey throughout, the third has no equal bytes, and the last differs only in its
  // third byte.
  const std::vector<std::array<uint8_t, 4>> colours = {{255, 255, 255, 0}, {7, 7, 7, 7}, {1, 2, 3, 4}, {9, 9, 8, 9}};
  for (int32_t kind : {1, 3, 4}) {
    for (const auto& colour : colours) {
      for (int32_t length = 1; length <= 13; ++length) {
        ES_LinePool* pool = Pool(40, 1, 4);
        ES_RunLine* line = ES_LinePool_GetRunLine(pool);
        std::vector<uint8_t> twoPixels;
        for (int32_t k = 0; k < 2 * kind; ++k) twoPixels.push_back(uint8_t(60 + k));
        SetRuns(line, {Fill(0, 0, {50, 51, 52, 53}), Fill(1, int16_t(length), colour),
                       Data(line, kind, int16_t(length + 1), twoPixels),
                       Fill(int16_t(length + 3), 39, {colour[2], colour[0], colour[1], colour[3]})});
        // Collected before the expansion, since ES_RunLine_Expand works in the same data that the
        // data run is read from.
        std::vector<uint8_t> expected;
        for (int32_t i = 0; i < line->count; ++i) {
          const ES_Run& r = line->runs[i];
          for (int32_t x = r.start; x <= r.end; ++x)
            for (int32_t k = 0; k < kind; ++k)
              expected.push_back((r.flags & ES_RUN_DATA) ? line->data[size_t(kind) * size_t(x) + size_t(k)]
                                                         : r.value.color[k]);
        }
        ASSERT_EQ(ES_RunLine_Expand(line, kind), 0);
        EXPECT_EQ(std::vector<uint8_t>(line->data, line->data + expected.size()), expected)
            << "kind " << kind << ", run of " << length << ", colour " << int(colour[0]) << " " << int(colour[1]);
        ES_LinePool_Release(pool);
      }
    }
  }
}

TEST_F(LinePool, ExpandWithTag) {
  ES_LinePool* pool = Pool(4, 1, 4);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  // The last argument of each run is its tag, an index into values: 2 picks 0x12 for the filled
  // pixels and 1 picks 0x11 for the data pixels. The tag replaces the fourth byte, so 4, 8 and 12
  // vanish from the result.
  SetRuns(line, {Fill(0, 1, {1, 2, 3, 4}, 2), Data(line, 4, 2, {5, 6, 7, 8, 9, 10, 11, 12}, 1)});
  const int32_t values[4] = {0x10, 0x11, 0x12, 0x13};
  ES_PlaneFormat mode4{4, 4, 0, 0};
  // A refused format must leave the line as it was, because the next call expands the same one.
  EXPECT_EQ(ES_RunLine_ExpandWithTag(line, &mode4, values), -1);
  ES_PlaneFormat last{2, 4, 2, 0};
  ASSERT_EQ(ES_RunLine_ExpandWithTag(line, &last, values), 0);
  const uint8_t expected[16] = {1, 2, 3, 0x12, 1, 2, 3, 0x12, 5, 6, 7, 0x11, 9, 10, 11, 0x11};
  EXPECT_EQ(std::memcmp(line->data, expected, 16), 0);
  ES_LinePool_Release(pool);
}

// Entry k of a map names the source byte that goes to target byte k, the form
// ES_RunLine_ConvertPixels takes; a negative entry names none. In the fourth case the extra byte
// moves from front to back, hence {1, 2, 3, 0}. The map is compared only where the call succeeds.
TEST_F(LinePool, PlaneFormatMaps) {
  struct Case {
    ES_PlaneFormat source, target;
    std::array<int32_t, 4> map;
    int32_t result;
  } cases[] = {
      {{2, 4, 2, 0}, {2, 3, 0, 1}, {2, 1, 0, -3}, 0},
      {{0, 1, 0, 0}, {0, 1, 0, 0}, {0, -1, -1, -1}, 0},
      {{4, 4, 0, 0}, {4, 4, 0, 2}, {3, 2, 1, 0}, 0},
      {{2, 4, 1, 0}, {2, 4, 2, 0}, {1, 2, 3, 0}, 0},
      {{2, 4, 2, 0}, {4, 4, 0, 0}, {0, 0, 0, 0}, -1},
  };
  for (const Case& c : cases) {
    int32_t map[4] = {};
    EXPECT_EQ(ES_PlaneFormat_Map(&c.source, &c.target, map), c.result);
    if (c.result == 0) {
      EXPECT_EQ((std::array<int32_t, 4>{map[0], map[1], map[2], map[3]}), c.map);
    }
  }
}

TEST_F(LinePool, ConvertPixels) {
  ES_LinePool* pool = Pool(4, 1, 4);
  ES_RunLine* line = ES_LinePool_GetRunLine(pool);
  // Widening 3-byte pixels to 4 in place, right to left.
  SetRuns(line, {Data(line, 3, 0, {1, 2, 3, 4, 5, 6}), Fill(2, 3, {7, 8, 9, 0})});
  // Reverses the three bytes and gives the fourth no source, so it becomes 0: 1, 2, 3 turns into
  // 3, 2, 1, 0. Going left to right would overwrite the first byte of pixel 1 before it was read.
  const int32_t widen[4] = {2, 1, 0, -1};
  ASSERT_EQ(ES_RunLine_ConvertPixels(line, 3, 4, widen, 0), 0);
  EXPECT_EQ(std::memcmp(line->data, "\x03\x02\x01\x00\x06\x05\x04\x00", 8), 0);
  // Fill colours go through the same map as the data pixels: 7, 8, 9 becomes 9, 8, 7, 0.
  EXPECT_EQ(std::memcmp(line->runs[1].value.color, "\x09\x08\x07\x00", 4), 0);
  // Narrowing to 3 bytes.
  const int32_t narrow[4] = {0, 1, 2, -3};
  // Works on the widened line from above, so the bytes keep their reversed order and only the
  // fourth is dropped.
  ASSERT_EQ(ES_RunLine_ConvertPixels(line, 4, 3, narrow, 0), 0);
  EXPECT_EQ(std::memcmp(line->data, "\x03\x02\x01\x06\x05\x04", 6), 0);
  // One byte, inverted.
  SetRuns(line, {Data(line, 1, 0, {0, 200}), Fill(2, 3, {5, 0, 0, 0})});
  const int32_t one[4] = {0, -1, -1, -1};
  // The last argument inverts each byte as 255 minus its value: 0 becomes 255, 200 becomes 55, and
  // the fill's 5 becomes 250.
  ASSERT_EQ(ES_RunLine_ConvertPixels(line, 1, 1, one, 1), 0);
  EXPECT_EQ(line->data[0], 255);
  EXPECT_EQ(line->data[1], 55);
  EXPECT_EQ(line->runs[1].value.color[0], 250);
  // Unsupported pairs of pixel sizes, here 3 to 1 and 1 to 2, are refused with 1.
  EXPECT_EQ(ES_RunLine_ConvertPixels(line, 3, 1, one, 1), 1);
  EXPECT_EQ(ES_RunLine_ConvertPixels(line, 1, 2, one, 1), 1);
  ES_LinePool_Release(pool);
}

TEST_F(LinePool, SplitAndInterleave) {
  ES_LinePool* pool = Pool(16, 1, 4);
  ES_BandBuffer* planes = ES_LinePool_GetBandBuffer(pool, ES_BAND_PLANAR);
  ES_BandBuffer* row = ES_LinePool_GetBandBuffer(pool, ES_BAND_INTERLEAVED);
  for (int k = 0; k < 3; ++k) std::memset(planes->rows[k], 0, 16);
  planes->rows[0][0] = 0x80;
  // At one bit a sample, the planes' bits are woven pixel by pixel: pixel 0 of plane 0 is the top
  // bit of the output, so 0x80 stays 0x80.
  ASSERT_EQ(ES_BandBuffer_Interleave(planes->rows, row, 1, 8, 3), 0);
  EXPECT_EQ(row->rows[0][0], 0x80);
  EXPECT_EQ(row->rows[0][1] | row->rows[0][2], 0);
  // Pixel 1 of plane 2 is bit 1 * 3 + 2 = 5.
  planes->rows[0][0] = 0;
  // 0x40 is pixel 1 of its plane. Bits count from the top, so bit 5 of the output is 0x80 >> 5 =
  // 0x04.
  planes->rows[2][0] = 0x40;
  ES_BandBuffer_Interleave(planes->rows, row, 1, 8, 3);
  EXPECT_EQ(row->rows[0][0], 0x04);
  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  std::memcpy(row->rows[0], rgb, 6);
  // Two pixels of three bytes go to three planes of two bytes: plane 1 starts with 2 and plane 2
  // ends with 6.
  ASSERT_EQ(ES_BandBuffer_Split(row, planes->rows, 2, 3), 0);
  EXPECT_EQ(planes->rows[1][0], 2);
  EXPECT_EQ(planes->rows[2][1], 6);
  ASSERT_EQ(ES_BandBuffer_Interleave(planes->rows, row, 8, 2, 3), 0);
  EXPECT_EQ(std::memcmp(row->rows[0], rgb, 6), 0);
  // Two planes are not a supported count, and the split answers 1.
  EXPECT_EQ(ES_BandBuffer_Split(row, planes->rows, 2, 2), 1);
  ES_LinePool_Release(pool);
}

}  // namespace
