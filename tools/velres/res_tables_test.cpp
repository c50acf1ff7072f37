// The resource stand-in's tables: the sizes and formulas its README gives.
#include <gtest/gtest.h>

#include <cstring>
#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "res_tables.h"

// Checks the generated tables by reading them back at fixed byte offsets and comparing them with
// sizes, invariants and independently computed formulas. Blocks are reached in two ways:
// velres::Buffer gives a span whose length can be tested, while the exported C functions give a
// bare pointer or number, as a program loading the library gets them. At decodes fields from
// either, and BayerRanks rebuilds the threshold order that the fax screens must follow. The tests
// share no state and can run in any order.
extern "C" void* RES_GetBuffer(int32_t table, int32_t number, int32_t flag, void* device);
extern "C" int32_t RES_GetNumber(int32_t table, int32_t number);

namespace {

// The offset counts bytes, not elements of T, and is not checked against the block's size, so the
// caller must know that the field lies inside. Copying with memcpy keeps the read valid for an
// offset that is not aligned for T.
template <typename T>
T At(const void* block, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const uint8_t*>(block) + offset, sizeof v);
  return v;
}

TEST(ResourceTables, EveryTableTheGraphicsLibraryReadsHasItsSize) {
  struct Case {
    int32_t table, number, flag;
    size_t size;
  } cases[] = {
      {100, 1000, 0, velres::kRateTableSize},      {100, 1003, 0, velres::kRateTableSize},
      {101, 0, 0, velres::kColorTableSize},        {101, 15, 0, velres::kColorTableSize},
      {102, 3000, 0, 12 + 64},                     {102, 3001, 1, 12 + 16},
      {102, 3002, 0, 12 + 16},                     {102, 3003, 1, 12 + 64},
      {102, 3004, 1, 12 + 256},                    {102, 3005, 0, 12 + 1024},
      {103, 4000, 0, velres::kOutputCurvesSize},
      {103, 4507, 0, velres::kGreyCurveSize},      {104, 1, 0, velres::kTrappingSize},
      {105, 1, 0, velres::kEdgeEnhanceSize},       {105, 4, 0, velres::kEdgeEnhanceSize},
      {106, 1, 0, velres::kKernelSetSize},         {106, 6, 0, velres::kKernelSetSize},
      {107, 0, 0, velres::kToneLevelSize},         {108, 0, 0, 12 * velres::kFaxPaperEntries},
  };
  // The C function returns no length, so the size is taken from the span and the pointer is only
  // tested for null.
  for (const Case& c : cases) {
    EXPECT_EQ(velres::Buffer(c.table, c.number, c.flag).size(), c.size) << c.table << "/" << c.number;
    EXPECT_NE(RES_GetBuffer(c.table, c.number, c.flag, nullptr), nullptr);
  }
}

TEST(ResourceTables, UnknownIdsAnswerNull) {
  // Several of these ids lie just outside a valid range: colour tables end at 15, screens at 3005,
  // and kernel sets run from 1 to 6, so both 0 and 7 must fail.
  const int32_t unknown[][2] = {{99, 0}, {100, 999}, {101, 16}, {102, 3006}, {103, 4001}, {104, 2},
                                {105, 0}, {106, 0},  {106, 7},  {107, 1},    {108, 1},    {110, 0}};
  for (const auto& id : unknown) EXPECT_EQ(RES_GetBuffer(id[0], id[1], 0, nullptr), nullptr) << id[0] << "/" << id[1];
  EXPECT_EQ(RES_GetNumber(109, 5), 0);
  EXPECT_EQ(RES_GetNumber(111, 0), 0);
}

TEST(ResourceTables, KernelsLeaveFlatAreasAlone) {
  for (int n = 1; n <= velres::kKernelSets; ++n) {
    const void* set = RES_GetBuffer(106, n, 0, nullptr);
    for (int k = 0; k < 4; ++k) {
      // A component takes 8 bytes after a 4-byte header: one weight counted once, then three
      // counted twice. Component 3 starts at 28 and its last weight ends at 36, the size of the
      // set. A sum other than 4096 would brighten or darken even areas.
      const int sum = At<int16_t>(set, 4 + 8 * k) +
                      2 * (At<int16_t>(set, 6 + 8 * k) + At<int16_t>(set, 8 + 8 * k) + At<int16_t>(set, 10 + 8 * k));
      EXPECT_EQ(sum, 4096) << "kernel " << n << " component " << k;
    }
  }
}

TEST(ResourceTables, ScreensHoldEveryThresholdRankOnce) {
  // Only screens of up to 255 cells can pass, since distinct thresholds must fit in 1 to 255; the
  // 256 cells of screen 3004 could not.
  for (int n = 0; n < 3; ++n) {
    const auto screen = velres::Buffer(102, 3000 + n, 0);
    const int w = At<uint16_t>(screen.data(), 0), h = At<uint16_t>(screen.data(), 2);
    std::set<int> seen(screen.begin() + 12, screen.end());
    // The set drops duplicates, so a size equal to the cell count proves that no threshold
    // repeats.
    EXPECT_EQ(static_cast<int>(seen.size()), w * h) << "screen " << n;
    EXPECT_EQ(*seen.begin(), 1) << "0 prints nothing";
    EXPECT_EQ(*seen.rbegin(), 255) << "255 prints everything";
  }
  // Bayer 4 x 4, row 0: ranks 0, 8, 2, 10.
  const auto bayer = velres::Buffer(102, 3001, 0);
  EXPECT_EQ(bayer[12], 1);
  // Integer division truncates: rank 8 gives 2032 / 15 = 135, so the threshold is 136; rank 2
  // gives 33 and so 34.
  EXPECT_EQ(bayer[13], 1 + 8 * 254 / 15);
  EXPECT_EQ(bayer[14], 1 + 2 * 254 / 15);
}

// The Bayer matrix of side n, doubled from [[0, 2], [3, 1]]: each cell of
// the smaller matrix spread over four with 4 m, 4 m + 2, 4 m + 3, 4 m + 1.
std::vector<int> BayerRanks(int n) {
  // Side 1 holds the single rank 0. The side n must be a power of two, otherwise the doubling
  // overshoots it.
  std::vector<int> m{0};
  for (int side = 1; side < n; side *= 2) {
    std::vector<int> next(size_t(4 * side * side));
    for (int y = 0; y < side; ++y)
      for (int x = 0; x < side; ++x) {
        const int v = 4 * m[size_t(y * side + x)];
        const int quad[2][2] = {{v, v + 2}, {v + 3, v + 1}};
        // The four values land a whole smaller side apart, not next to each other. From 0, 2, 3, 1
        // the second pass puts 0 and 2 at columns 0 and 2 and 8 and 10 at columns 1 and 3, so row
        // 0 reads 0, 8, 2, 10.
        for (int dy = 0; dy < 2; ++dy)
          for (int dx = 0; dx < 2; ++dx) next[size_t((y + dy * side) * 2 * side + x + dx * side)] = quad[dy][dx];
      }
    m = std::move(next);
  }
  return m;
}

// The fax screens the halftone takes at 200, 400 and 600 dpi: dispersed
// cells of 8, 16 and 32 pixels (the last one for the 32-pixel routine),
// thresholds rising with the Bayer rank from 1 to 255, no shift; both
// flags the same screen.
TEST(ResourceTables, FaxScreensAreDispersedCellsOfTheirResolution) {
  const int sides[3] = {8, 16, 32};
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(3 + k);
    const int side = sides[k], cells = side * side;
    const auto screen = velres::Buffer(102, 3003 + k, 1);
    // Must stop the test on a mismatch, because the reads below rely on this length.
    ASSERT_EQ(screen.size(), 12u + size_t(cells));
    EXPECT_EQ(At<uint16_t>(screen.data(), 0), side);
    EXPECT_EQ(At<uint16_t>(screen.data(), 2), side);
    EXPECT_EQ(At<uint16_t>(screen.data(), 4), 0);
    const auto other = velres::Buffer(102, 3003 + k, 0);
    EXPECT_TRUE(std::equal(screen.begin(), screen.end(), other.begin(), other.end()));
    const std::vector<int> ranks = BayerRanks(side);
    // Dividing by cells - 1 maps the top rank to exactly 255. At side 32 the 1024 ranks share 255
    // values: ranks 0 to 4 give 1 and rank 5 gives 2.
    for (int i = 0; i < cells; ++i)
      ASSERT_EQ(screen[12 + size_t(i)], 1 + ranks[size_t(i)] * 254 / (cells - 1)) << "cell " << i;
  }
}

// The SQ21 rate blocks: every mode has levels the encoder accepts (ratios
// above 0, kind-4 distances the decoder reads: 8 for set A's one-byte
// pixels, 1 for set B's four-byte ones; Round21 groups of 1 to 16 lines),
// from exact to ever wider near matches.
TEST(ResourceTables, RateTablesHoldLevelsForEveryMode) {
  for (int n = 0; n < 4; ++n) {
    const auto block = velres::Buffer(100, 1000 + n, 0);
    ASSERT_EQ(block.size(), velres::kRateTableSize);
    for (size_t m = 0; m < 4; ++m) {
      SCOPED_TRACE("set " + std::to_string(n) + " mode " + std::to_string(m));
      const size_t at = velres::kRateEntrySize * m;
      EXPECT_GT(At<float>(block.data(), at), 0.0f);
      EXPECT_GT(At<float>(block.data(), at + 4), 0.0f);
      const int32_t count = At<int32_t>(block.data(), at + 8);
      ASSERT_GE(count, 1);
      // An entry is 12 bytes and room for eight levels of 24, which makes 204; a larger count
      // would send the loop below into the next mode's entry.
      ASSERT_LE(count, 8);
      EXPECT_EQ(count == 1, m == 0) << "only mode 0 is exact alone";
      // Starting at -1 lets the first level be 0, while later ones must strictly rise.
      int32_t quality = -1;
      for (int32_t l = 0; l < count; ++l) {
        const size_t level = at + 12 + 24 * size_t(l);
        EXPECT_GT(At<int32_t>(block.data(), level), quality);
        quality = At<int32_t>(block.data(), level);
        EXPECT_EQ(At<int32_t>(block.data(), level + 4), n == 0 ? 1 : 8);
        const int32_t height = At<int32_t>(block.data(), level + 20);
        if (m == 3) {
          EXPECT_TRUE(height >= 1 && height <= 16) << height;
        }
      }
      if (m == 0) {
        EXPECT_EQ(At<int32_t>(block.data(), at + 12), 0) << "exact: no near match";
      }
    }
  }
}

TEST(ResourceTables, CurvesLevelsAndColourTables) {
  const auto* curves = static_cast<const uint8_t*>(RES_GetBuffer(103, 4000, 0, nullptr));
  const auto* grey = static_cast<const uint8_t*>(RES_GetBuffer(103, 4500, 0, nullptr));
  for (int i = 0; i < 256; ++i) {
    ASSERT_EQ(curves[768 + i], i);
    ASSERT_EQ(grey[i], i);
  }
  // The middle level of each row leaves a tone curve as it is.
  const auto* levels = static_cast<const uint8_t*>(RES_GetBuffer(107, 0, 0, nullptr));
  // The 28 bytes form four rows of seven, so the middles sit at 7 * row + 3. They step by 64, with
  // the last held at 255 to fit a byte.
  EXPECT_EQ(levels[3], 64);
  EXPECT_EQ(levels[10], 128);
  EXPECT_EQ(levels[17], 192);
  EXPECT_EQ(levels[24], 255);
  // White separates to nothing, black to black only.
  const auto* table = static_cast<const uint8_t*>(RES_GetBuffer(101, 3, 0, nullptr));
  // The grid follows 8 header bytes and 768 more, with four bytes to a node and 17 nodes to an
  // axis. Red varies fastest, so full red is node 16 and white is the last, node 4912.
  const size_t grid = 8 + 768;
  EXPECT_EQ(At<uint32_t>(table, grid), 0xFF000000u) << "black: (255, 0, 0, 0), black in bits 24-31";
  EXPECT_EQ(At<uint32_t>(table, grid + 4 * 16), 0x00FFFF00u) << "red: yellow and magenta";
  EXPECT_EQ(At<uint32_t>(table, grid + 4 * (17 * 17 * 17 - 1)), 0u);
  EXPECT_EQ(RES_GetNumber(109, 6), 6);
  EXPECT_EQ(RES_GetNumber(109, 15), 15);
}

TEST(ResourceTables, FaxPapersAndNumbers) {
  const void* papers = RES_GetBuffer(108, 0, 0, nullptr);
  EXPECT_EQ(At<uint16_t>(papers, 0), 255) << "entry 0 is automatic";
  // Entries are 12 bytes with the width at offset 4, so entry 2 is read at byte 28.
  EXPECT_EQ(At<int32_t>(papers, 12 * 2 + 4), 1728);
  EXPECT_EQ(At<int32_t>(papers, 12 * 5 + 4), 2432);
  EXPECT_EQ(At<int32_t>(papers, 12 * 10 + 4), 2048);
  // Table 108 answers both calls: the buffer holds the entries and the number gives their count,
  // which velsink-run uses to refuse a paper index past the end.
  EXPECT_EQ(RES_GetNumber(108, 0), velres::kFaxPaperEntries);
  EXPECT_EQ(RES_GetNumber(100, 5), 96);
  EXPECT_EQ(RES_GetNumber(100, 0), 16);
}

}  // namespace
