// The white-byte search against the rule it stands for, byte by byte: a
// full byte is white where it, its left and right neighbours above and its
// left neighbour on the line are zero.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "jbig/sif_jbig_white_bytes.h"

namespace {

constexpr uint32_t kMargin = 24;

struct Lines {
  explicit Lines(uint32_t bytes) : storage(3, std::vector<uint8_t>(bytes + 2 * kMargin, 0)) {}
  uint8_t* line(int i) { return storage[size_t(i)].data() + kMargin; }
  std::vector<std::vector<uint8_t>> storage;
};

bool WhiteByRule(Lines& l, uint32_t j, bool twoLine) {
  const int i = int(j);
  uint32_t ink = l.line(0)[i - 1] | l.line(0)[i] | l.line(1)[i - 1] | l.line(1)[i] | l.line(1)[i + 1];
  if (!twoLine) ink |= l.line(2)[i - 1] | l.line(2)[i] | l.line(2)[i + 1];
  return ink == 0;
}

TEST(JbigWhiteBytes, BothScansMarkWhatTheRuleMarks) {
  std::mt19937 random(7);
  for (uint32_t full : {1u, 7u, 8u, 9u, 15u, 16u, 17u, 63u, 64u, 65u, 127u, 128u, 200u, 640u}) {
    for (int density : {0, 2, 30, 100}) {
      // The margins stay white; a byte right of the last full byte may be
      // inked (a partial last byte).
      Lines l(full + 1);
      for (int k = 0; k < 3; ++k)
        for (uint32_t j = 0; j <= full; ++j)
          if (int(random() % 100) < density) l.line(k)[j] = uint8_t(1u << (random() % 8));
      for (bool twoLine : {false, true}) {
        for (SIF_JBIG_WhiteScan scan : {SIF_JBIG_SCAN_WIDEST, SIF_JBIG_SCAN_EIGHT}) {
          std::vector<uint64_t> bits((full + 63) / 64, 0x5a5a5a5a5a5a5a5au);
          SIF_JBIG_MarkWhiteBytes(l.line(0), l.line(1), twoLine ? nullptr : l.line(2), full, bits.data(), scan);
          for (uint32_t j = 0; j < full; ++j)
            ASSERT_EQ((bits[j / 64] >> (j % 64)) & 1, WhiteByRule(l, j, twoLine) ? 1u : 0u)
                << "full " << full << " density " << density << " byte " << j << (twoLine ? " two-line" : "")
                << (scan == SIF_JBIG_SCAN_EIGHT ? " eight at a time" : " widest");
        }
      }
    }
  }
}

}  // namespace
