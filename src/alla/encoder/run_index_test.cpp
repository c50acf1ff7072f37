// The run index against unit-by-unit comparison: every bit, and every run's
// length, on lines whose lengths fall on and beside the index's words.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "alla/encoder/run_index.h"

namespace alla {
namespace {

TEST(AllaRunIndex, MatchesUnitByUnitComparison) {
  std::mt19937 random(7);
  for (int32_t n : {0, 1, 15, 63, 64, 65, 127, 128, 200, 4960}) {
    SCOPED_TRACE(n);
    // Long equal stretches broken at random, and a line equal throughout.
    for (int pattern = 0; pattern < 3; ++pattern) {
      std::vector<uint8_t> line(static_cast<size_t>(n) + 16), source(line.size());
      for (size_t i = 0; i < line.size(); ++i) {
        line[i] = static_cast<uint8_t>(random());
        const bool differ = pattern == 0 ? random() % 2 == 0 : pattern == 1 && random() % 97 == 0;
        source[i] = differ ? static_cast<uint8_t>(line[i] ^ (1 + random() % 255)) : line[i];
      }
      // Every way of comparing the processor can take gives the same index.
      for (RunIndexCompare compare : {RunIndexCompare::widest, RunIndexCompare::sixteen, RunIndexCompare::single}) {
        SCOPED_TRACE(static_cast<int>(compare));
        std::vector<uint64_t> bits(static_cast<size_t>(run_index_words(n)), ~uint64_t{0});
        index_equal_bytes(line.data(), source.data(), n, bits.data(), compare);
        for (int32_t i = 0; i < 64 * run_index_words(n); ++i)
          ASSERT_EQ(run_index_has(bits.data(), i), i < n && line[i] == source[i]) << i;
        for (int32_t p = 0; p <= n; ++p) {
          int32_t run = 0;
          while (p + run < n && line[p + run] == source[p + run]) ++run;
          ASSERT_EQ(run_index_length(bits.data(), p), run) << p;
        }
      }
    }
  }
}

}  // namespace
}  // namespace alla
