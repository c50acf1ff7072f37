#include "res_tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <span>
#include <utility>
#include <vector>

namespace velres {

namespace {

using Block = std::vector<uint8_t>;

template <typename T>
void Put(Block& b, size_t offset, T value) {
  std::memcpy(b.data() + offset, &value, sizeof value);
}

uint8_t Clamp(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// 100, 1000 + n: the SQ21 encoder's rate table of plane set n, one 204-byte
// block per mode {line ratio, page ratio, level count, eight levels
// {quality, left distance, predictor mask, image predictor mask, group
// method, group height}}. A line may take twice its raw bytes, a page its
// raw bytes (the device replaces the page ratio from the stream budget).
// Levels go from exact (quality 0) to ever wider near matches; Round21
// smooths in groups of 2 to 4 lines. The left distance is the one the
// decoder reads kind 4 at: 8 for one-byte pixels (set A, the gray set in
// use), 1 for four-byte pixels (set 0, B).
Block RateTable(int n) {
  struct Level {
    int32_t quality, groupMethod, groupHeight;
  };
  static constexpr Level kExact[] = {{0, 0, 1}};
  static constexpr Level kNear[] = {{150, 0, 1}, {300, 0, 1}, {600, 0, 1}, {1200, 0, 1}};
  static constexpr Level kRound[] = {{300, 0, 2}, {600, 1, 3}, {1200, 2, 4}};
  const std::span<const Level> modes[4] = {kExact, kNear, kNear, kRound};
  const int32_t distance = n == 0 ? 1 : 8;
  constexpr int32_t kPredictors = 0x1E;  // up, up-left, up-right, kind 4
  Block b(kRateTableSize);
  for (size_t m = 0; m < 4; ++m) {
    const size_t at = kRateEntrySize * m;
    Put<float>(b, at, 0.5f);
    Put<float>(b, at + 4, 1.0f);
    Put<int32_t>(b, at + 8, static_cast<int32_t>(modes[m].size()));
    for (size_t l = 0; l < modes[m].size(); ++l) {
      const Level& v = modes[m][l];
      const int32_t words[6] = {v.quality, distance, kPredictors, kPredictors, v.groupMethod, v.groupHeight};
      std::memcpy(b.data() + at + 12 + 24 * l, words, sizeof words);
    }
  }
  return b;
}

// 101, n: an 8-byte header (grid size 17), three identity input curves and
// a 17 x 17 x 17 grid of separations, indexed 289 blue + 17 green + red
// (the pixel's bytes 0, 1, 2): black = the least complement, the three
// complements less black, each entry a little-endian word with black in
// bits 24-31, then yellow, magenta and cyan in bits 0-7.
Block ColorTable(int n) {
  Block b(kColorTableSize);
  Put<int32_t>(b, 0, 17);
  Put<int32_t>(b, 4, n);
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) b[8 + 256 * c + i] = static_cast<uint8_t>(i);
  size_t at = 8 + 3 * 256;
  for (int bl = 0; bl < 17; ++bl)
    for (int g = 0; g < 17; ++g)
      for (int r = 0; r < 17; ++r) {
        const int cyan = 255 - std::min(r * 16, 255), magenta = 255 - std::min(g * 16, 255);
        const int yellow = 255 - std::min(bl * 16, 255);
        const int black = std::min({cyan, magenta, yellow});
        b[at++] = Clamp(cyan - black);
        b[at++] = Clamp(magenta - black);
        b[at++] = Clamp(yellow - black);
        b[at++] = Clamp(black);
      }
  return b;
}

// 102, 3000 + n: threshold screens {W, H, S, 6 bytes, W x H thresholds},
// thresholds 1 + rank x 254 / (W H - 1), so that 0 prints nothing and 255
// everything. 0: Bayer 8 x 8; 1: Bayer 4 x 4; 2: clustered dot 4 x 4
// shifted by 2. 3 to 5 are the fax screens the halftone takes by the sum
// of the output resolutions (400, 800, 1200): dispersed Bayer cells of about
// one millimetre, 8, 16 and 32 pixels a side at 200, 400 and 600 dpi, so
// that text keeps its edges and every cell is a whole number of bytes.
// Bayer ranks: each doubling spreads a rank m over 4 m, 4 m + 2 (right),
// 4 m + 3 (below), 4 m + 1 (diagonal), so that every level is as evenly
// spread as it can be (no rows or columns at half grey).
int Bayer(int x, int y, int size) {
  int v = 0;
  for (int bit = 1; bit < size; bit *= 2) {
    const int q = ((x & bit) ? 1 : 0) ^ ((y & bit) ? 3 : 0);
    v = v * 4 + (q == 1 ? 2 : q == 2 ? 1 : q == 3 ? 3 : 0);
  }
  return v;
}

Block Screen(int n) {
  static constexpr int kCluster[16] = {12, 5, 6, 13, 4, 0, 1, 7, 11, 3, 2, 8, 15, 10, 9, 14};
  static constexpr int kSide[kScreens] = {8, 4, 4, 8, 16, 32};
  const int w = kSide[n], h = w, shift = n == 2 ? 2 : 0;
  Block b(kScreenHeader + static_cast<size_t>(w * h));
  Put<uint16_t>(b, 0, static_cast<uint16_t>(w));
  Put<uint16_t>(b, 2, static_cast<uint16_t>(h));
  Put<uint16_t>(b, 4, static_cast<uint16_t>(shift));
  const int cells = w * h;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const int rank = n == 2 ? kCluster[y * 4 + x] : Bayer(x, y, w);
      b[kScreenHeader + static_cast<size_t>(y * w + x)] = static_cast<uint8_t>(1 + rank * 254 / (cells - 1));
    }
  return b;
}

// 103, 4000: four identity output curves; 103, 4500 + n: an identity grey
// curve.
Block Identity(size_t curves) {
  Block b(256 * curves);
  for (size_t c = 0; c < curves; ++c)
    for (int i = 0; i < 256; ++i) b[256 * c + static_cast<size_t>(i)] = static_cast<uint8_t>(i);
  return b;
}

// 104, 1: trapping on with a 3 x 3 window.
Block Trapping() {
  Block b(kTrappingSize);
  Put<int32_t>(b, 4, 0x2);
  const uint8_t thresholds[5] = {128, 64, 32, 200, 16};
  std::memcpy(b.data() + 8, thresholds, 5);
  Put<int32_t>(b, 16, 600);
  const uint8_t replacement[7] = {40, 40, 40, 40, 64, 64, 64};
  std::memcpy(b.data() + 20, replacement, 7);
  return b;
}

// 105, n (1..4): edge enhancement with all three tests on, thresholds
// growing with n, the identity output table and a limit of 4 x 255.
Block EdgeEnhance(int n) {
  Block b(kEdgeEnhanceSize);
  Put<int32_t>(b, 4, 0xE0);
  for (int c = 0; c < 4; ++c) {
    b[8 + 8 * c] = static_cast<uint8_t>(32 * n);
    b[9 + 8 * c] = static_cast<uint8_t>(16 * n);
    b[10 + 8 * c] = static_cast<uint8_t>(8 * n);
    Put<uint16_t>(b, 12 + 8 * c, static_cast<uint16_t>(100 * n));
    b[14 + 8 * c] = static_cast<uint8_t>(4 * n);
  }
  for (int level = 0; level < 256; ++level)
    for (int i = 0; i < 4; ++i) b[40 + 4 * static_cast<size_t>(level) + static_cast<size_t>(i)] = static_cast<uint8_t>(level);
  Put<int32_t>(b, 1064, 4 * 255);
  return b;
}

// 106, n (1..6): seven-tap kernels in units of 1/4096 with
// c0 + 2 (c1 + c2 + c3) = 4096, so flat areas stay as they are. 1 to 3
// sharpen, more with n; 4 to 6 smooth, more with n.
Block KernelSet(int n) {
  Block b(kKernelSetSize);
  const int strength = n <= 3 ? n : n - 3;
  int c1, c2, c3;
  if (n <= 3) {
    c1 = -256 * strength;
    c2 = -64 * strength;
    c3 = 0;
  } else {
    c1 = 512 * strength;
    c2 = 256 * strength;
    c3 = 64 * strength;
  }
  const int c0 = 4096 - 2 * (c1 + c2 + c3);
  for (int k = 0; k < 4; ++k) {
    Put<int16_t>(b, 4 + 8 * k, static_cast<int16_t>(c0));
    Put<int16_t>(b, 6 + 8 * k, static_cast<int16_t>(c1));
    Put<int16_t>(b, 8 + 8 * k, static_cast<int16_t>(c2));
    Put<int16_t>(b, 10 + 8 * k, static_cast<int16_t>(c3));
  }
  return b;
}

// 107, 0: four rows of seven tone levels around 64, 128, 192 and 255 in
// steps of 8 (the middle level of each row leaves the curve as it is).
Block ToneLevels() {
  Block b(kToneLevelSize);
  const int centre[4] = {64, 128, 192, 255};
  for (int r = 0; r < 4; ++r)
    for (int i = 0; i < 7; ++i) b[static_cast<size_t>(7 * r + i)] = Clamp(centre[r] + (i - 3) * 8);
  return b;
}

// 108, 0: sixteen 12-byte fax papers {code, 2 bytes, line width at 200 dpi,
// turn flag}. Entry 0 is automatic (255); A4 (code 2) and letter-sized
// papers are 1728 wide, B4 (10) 2048, A3 (5) 2432; A5 and B5 lie turned.
Block FaxPapers() {
  struct Paper {
    uint16_t code;
    int32_t width;
    int32_t turn;
  };
  static constexpr Paper kPapers[kFaxPaperEntries] = {
      {255, 0, 0},   {1, 1728, 0}, {2, 1728, 0}, {3, 1728, 0},  {4, 1728, 1},  {5, 2432, 0},
      {6, 1728, 0},  {7, 1728, 0}, {8, 1728, 1}, {9, 1728, 1},  {10, 2048, 0}, {11, 2048, 0},
      {12, 1728, 0}, {13, 2432, 0}, {14, 1728, 0}, {15, 2048, 1}};
  Block b(12 * kFaxPaperEntries);
  for (int i = 0; i < kFaxPaperEntries; ++i) {
    Put<uint16_t>(b, 12 * static_cast<size_t>(i), kPapers[i].code);
    Put<int32_t>(b, 12 * static_cast<size_t>(i) + 4, kPapers[i].width);
    Put<int32_t>(b, 12 * static_cast<size_t>(i) + 8, kPapers[i].turn);
  }
  return b;
}

struct Key {
  int32_t table, number, flag;
  auto operator<=>(const Key&) const = default;
};

const std::map<Key, Block>& Blocks() {
  static const std::map<Key, Block> blocks = [] {
    std::map<Key, Block> m;
    for (int n = 0; n < 4; ++n) m[{100, 1000 + n, 0}] = RateTable(n);
    for (int n = 0; n < kColorTables; ++n) m[{101, n, 0}] = ColorTable(n);
    for (int n = 0; n < kScreens; ++n)
      for (int flag = 0; flag < 2; ++flag) m[{102, 3000 + n, flag}] = Screen(n);
    m[{103, 4000, 0}] = Identity(4);
    for (int n = 0; n < 256; ++n) m[{103, 4500 + n, 0}] = Identity(1);
    m[{104, 1, 0}] = Trapping();
    for (int n = 1; n <= kEdgeEnhanceEntries; ++n) m[{105, n, 0}] = EdgeEnhance(n);
    for (int n = 1; n <= kKernelSets; ++n) m[{106, n, 0}] = KernelSet(n);
    m[{107, 0, 0}] = ToneLevels();
    m[{108, 0, 0}] = FaxPapers();
    return m;
  }();
  return blocks;
}

}  // namespace

std::span<const uint8_t> Buffer(int32_t table, int32_t number, int32_t flag) {
  // Only the screens come in two variants; every other table has one.
  if (table != 102) flag = 0;
  const auto& blocks = Blocks();
  const auto it = blocks.find({table, number, flag});
  if (it == blocks.end()) return {};
  return it->second;
}

int32_t Number(int32_t table, int32_t number) {
  switch (table) {
    // The page byte budget in MiB and the divisor of the rate ratio share
    // the table: 16 MiB for each step of the number, from 16.
    case 100: return number >= 0 && number <= 255 ? 16 * (number + 1) : 0;
    // The fax paper table's entry count.
    case 108: return number == 0 ? kFaxPaperEntries : 0;
    // Colour table of the colour modes 6 to 15: tables 6 to 15.
    case 109: return number >= 6 && number <= 15 ? number : 0;
    default: return 0;
  }
}

}  // namespace velres
