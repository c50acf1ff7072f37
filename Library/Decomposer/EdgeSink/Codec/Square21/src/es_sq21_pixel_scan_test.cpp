// The word-wise scan of the pixel modes: the run up to a difference, for
// every run length across two words, every byte of the differing pixel and
// every start within a word.
#include "EdgeSink/Codec/Square21/src/es_sq21_pixel_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

template <int B>
void CheckEveryRun() {
  for (int32_t start = 0; start < 8; ++start)
    for (int32_t length = 0; length <= 17; ++length)
      for (int32_t byte = 0; byte < B; ++byte) {
        // Room for the word read past the difference, and no other
        // difference before it.
        std::vector<uint8_t> a(size_t(start + B * (length + 1) + 8), 0x5A);
        std::vector<uint8_t> b = a;
        b[size_t(start + B * length + byte)] ^= 0x01;
        EXPECT_EQ(ES_SQ21_PixelsToDifference<B>(a.data() + start, b.data() + start), length)
            << "start " << start << ", length " << length << ", byte " << byte;
      }
}

TEST(SQ21PixelScan, RunEndsAtTheFirstDifferingPixel) {
  CheckEveryRun<1>();
  CheckEveryRun<4>();
}

TEST(SQ21PixelScan, RunAgainstTheLineItselfShiftedByOnePixel) {
  // The left neighbour's run: pixels equal to the pixel before them.
  const uint8_t line[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 3, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ES_SQ21_PixelsToDifference<1>(line + 1, line), 9);
  EXPECT_EQ(ES_SQ21_PixelsToDifference<1>(line + 10, line + 9), 0);
}

}  // namespace
