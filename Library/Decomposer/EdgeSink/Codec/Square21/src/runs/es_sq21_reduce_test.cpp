// Block reduction: the examples, and random groups against a reference
// written from the rules alone (a snapshot of the group per block and a
// column map for blocks merged alone).
#include "EdgeSink/Codec/Square21/src/runs/es_sq21_reduce.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <vector>

namespace {

using Lines = std::vector<std::vector<uint8_t>>;  // above, group lines, below

void Process(Lines& lines, int32_t width, int32_t c, int32_t kind, int32_t method) {
  std::vector<uint8_t*> list;
  for (auto& l : lines) list.push_back(l.data());
  ES_Reduce_ProcessGroup(width, c, int32_t(lines.size()) - 2, list.data(), kind, method);
}

// ---------------------------------------------------------------- reference

struct Reference {
  int32_t width, c, n, kind, method;
  int32_t bytes, first, count;
  Lines rows;

  using Px = std::array<int32_t, 4>;
  Px Get(const Lines& from, int32_t y, int32_t x) const {
    Px p{};
    for (int32_t b = 0; b < bytes; ++b) p[size_t(b)] = from[size_t(y)][size_t(x * bytes + b)];
    return p;
  }
  bool SameValue(const Px& a, const Px& b) const {
    for (int32_t i = first; i < first + count; ++i)
      if (a[size_t(i)] != b[size_t(i)]) return false;
    return true;
  }
  // Every listed pixel (row of rows, column) gets the mean of their values.
  void Merge(const std::vector<std::pair<int32_t, int32_t>>& at) {
    if (at.size() < 2) return;
    const int32_t k = int32_t(at.size());
    for (int32_t i = first; i < first + count; ++i) {
      int32_t sum = 0;
      for (auto [y, x] : at) sum += rows[size_t(y)][size_t(x * bytes + i)];
      for (auto [y, x] : at) rows[size_t(y)][size_t(x * bytes + i)] = uint8_t((sum + k / 2) / k);
    }
  }
  bool Tagged(int32_t y, int32_t x) const {
    const uint8_t a = rows[size_t(y)][size_t(x * bytes)];
    return kind == 256 ? (a & 3) == 1 : a == 0xFF;
  }

  void Run() {
    if ((c == 1 && n == 1) || c > 16 || n > 16 || method > 2) return;
    if (kind != 0 && kind != 3 && kind != 256 && kind != 257) return;
    std::vector<std::pair<int32_t, int32_t>> blocks;  // start, columns
    for (int32_t x0 = 0; x0 < width; x0 += c) blocks.push_back({x0, std::min(c, width - x0)});
    if (method != 1) {
      for (auto [x0, w] : blocks) {
        std::vector<std::pair<int32_t, int32_t>> at;
        for (int32_t y = 1; y <= n; ++y)
          for (int32_t x = x0; x < x0 + w; ++x)
            if (method == 2 || kind == 0 || kind == 3 || Tagged(y, x)) at.push_back({y, x});
        Merge(at);
      }
      return;
    }
    // Method 1: first block, middle blocks, then the block of the last
    // column; a width within one cell is one block, merged alone.
    std::vector<std::pair<int32_t, int32_t>> order;
    for (size_t i = 0; i < blocks.size(); ++i) {
      const bool alone = i == 0 || i + 1 == blocks.size();
      order.push_back({int32_t(i), alone ? 1 : 0});
    }
    if (blocks.size() > 1) {
      // The last block goes last; the first stays first.
      auto last = order.back();
      order.pop_back();
      order.push_back(last);
    }
    for (auto [index, alone] : order) {
      const auto [x0, w] = blocks[size_t(index)];
      const Lines snapshot = rows;
      auto column = [&](int32_t x) {
        if (!alone) return x;
        if (x < x0) return w > 1 ? x0 + 1 : x0;
        if (x >= x0 + w) return w > 1 ? x0 + w - 2 : x0;
        return x;
      };
      std::vector<std::pair<int32_t, int32_t>> at;
      for (int32_t y = 1; y <= n; ++y)
        for (int32_t x = x0; x < x0 + w; ++x) {
          const Px p = Get(snapshot, y, x);
          bool isolated = true;
          for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
              if ((dy || dx) && SameValue(p, Get(snapshot, y + dy, column(x + dx)))) isolated = false;
          if (isolated) at.push_back({y, x});
        }
      Merge(at);
    }
  }
};

// ----------------------------------------------------------------- examples

TEST(BlockReduction, AverageOfTwoByTwoBlocksAndALastColumn) {
  Lines l = {{9, 9, 9}, {1, 2, 10}, {3, 4, 13}, {9, 9, 9}};
  Process(l, 3, 2, 0, 2);
  // (1 + 2 + 3 + 4 + 2) / 4 = 3; (10 + 13 + 1) / 2 = 12.
  EXPECT_EQ(l, (Lines{{9, 9, 9}, {3, 3, 12}, {3, 3, 12}, {9, 9, 9}}));
}

TEST(BlockReduction, MeansRoundHalvesUp) {
  Lines l = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 4}, {0, 0, 0}};
  Process(l, 3, 3, 0, 2);
  EXPECT_EQ(l[1][0], 0);  // (4 + 4) / 9
  l = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 5}, {0, 0, 0}};
  Process(l, 3, 3, 0, 2);
  EXPECT_EQ(l[1][0], 1);  // (5 + 4) / 9
}

TEST(BlockReduction, TaggedAverageTakesOnlyTaggedPixels) {
  // Kind 257, block 2 x 1 ... 2 x 2: pixels are attribute, three colours.
  Lines one = {std::vector<uint8_t>(8, 0),
               {0xFF, 10, 20, 30, 0x00, 50, 60, 70},
               {0x00, 1, 2, 3, 0x00, 4, 5, 6},
               std::vector<uint8_t>(8, 0)};
  Lines copy = one;
  Process(one, 2, 2, 257, 0);
  EXPECT_EQ(one, copy);  // a single tagged pixel: unchanged
  Lines two = {std::vector<uint8_t>(8, 0),
               {0xFF, 10, 20, 30, 0x00, 50, 60, 70},
               {0x00, 1, 2, 3, 0xFF, 21, 41, 61},
               std::vector<uint8_t>(8, 0)};
  Process(two, 2, 2, 257, 0);
  EXPECT_EQ(two[1], (std::vector<uint8_t>{0xFF, 16, 31, 46, 0x00, 50, 60, 70}));
  EXPECT_EQ(two[2], (std::vector<uint8_t>{0x00, 1, 2, 3, 0xFF, 16, 31, 46}));
  // Kind 256 tags by attribute AND 3 = 1; the attribute bytes stay.
  Lines t256 = {std::vector<uint8_t>(8, 0), {0x05, 0, 0, 0, 0x01, 9, 9, 9}, std::vector<uint8_t>(8, 0)};
  Process(t256, 2, 2, 256, 0);
  EXPECT_EQ(t256[1], (std::vector<uint8_t>{0x05, 5, 5, 5, 0x01, 5, 5, 5}));
}

TEST(BlockReduction, IsolatedPixelsMerge) {
  // Width 6, c = 3, n = 1: two blocks, each merged alone. Block 0 holds
  // two isolated pixels (10 and 21) and one that equals the line above.
  Lines l = {{7, 7, 5, 0, 0, 0}, {10, 7, 21, 0, 0, 0}, {0, 0, 0, 0, 0, 0}};
  Process(l, 6, 3, 0, 1);
  EXPECT_EQ(l[1], (std::vector<uint8_t>{16, 7, 16, 0, 0, 0}));
  // A single isolated pixel in its block is left alone.
  Lines single = {{0, 0, 0, 0}, {0, 9, 0, 0}, {0, 0, 0, 0}};
  Lines before = single;
  Process(single, 4, 2, 0, 1);
  EXPECT_EQ(single, before);
}

TEST(BlockReduction, NothingChangesOutsideTheTable) {
  Lines base = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
  struct Case {
    int32_t c, kind, method, n;
  } cases[] = {{1, 0, 2, 1}, {17, 0, 2, 2}, {2, 0, 3, 2}, {2, 1, 2, 2}, {2, 0, -1, 2}};
  for (const Case& k : cases) {
    Lines l(base.begin(), base.begin() + k.n + 2);
    const Lines before = l;
    Process(l, 4, k.c, k.kind, k.method);
    EXPECT_EQ(l, before) << k.c << " " << k.kind << " " << k.method;
  }
}

TEST(BlockReduction, RandomGroupsMatchTheReference) {
  std::mt19937 random(21);
  for (int32_t round = 0; round < 3000; ++round) {
    const int32_t kinds[] = {0, 3, 256, 257};
    const int32_t kind = kinds[random() % 4];
    const int32_t method = int32_t(random() % 3);
    const int32_t c = 1 + int32_t(random() % 16);
    const int32_t n = 1 + int32_t(random() % 16);
    const int32_t width = 1 + int32_t(random() % 40);
    const int32_t bytes = kind == 0 ? 1 : 4;
    // Few values, so that equal neighbours and isolated pixels both occur.
    const int32_t values = 2 + int32_t(random() % 5);
    Lines l(size_t(n + 2), std::vector<uint8_t>(size_t(width * bytes)));
    for (auto& row : l)
      for (size_t i = 0; i < row.size(); ++i) {
        const bool attribute = kind >= 256 && i % 4 == 0;
        row[i] = attribute ? uint8_t(random() % 3 == 0 ? 0xFF : random() % 4) : uint8_t(40 * (random() % values));
      }
    Reference ref{width, c, n, kind, method, bytes, kind >= 256 ? 1 : 0, kind == 0 ? 1 : kind == 3 ? 4 : 3, l};
    ref.Run();
    Process(l, width, c, kind, method);
    ASSERT_EQ(l, ref.rows) << "kind " << kind << " method " << method << " c " << c << " n " << n << " width "
                           << width;
  }
}

}  // namespace
