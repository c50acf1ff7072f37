// Bitmap rows (mirroring, red and blue, down-sampling sizes and tables) and
// one-bit images from real engine bitmaps, read back and drawn by the
// reader.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image/bitmap_output.h"
#include "image/bitmap_rows.h"
#include "pxl_reader.h"
#include "pxl_test_streams.h"
#include "state/state_operators.h"
#include "testing/test_sink.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Rows are reversed in place. At 4 bits and width 3, 0x12 0x30 holds pixels 1, 2, 3 and becomes
// 0x32 0x10, with the unused last half byte zero.
TEST(MirrorImageRow, ReversesPixelsOfEveryDepth) {
  const struct {
    const char* name;
    int bits;
    uint32_t width;
    Bytes in, out;
  } cases[] = {
      // Pixels 1100000001 -> 1000000011; what lies past the tenth pixel
      // never comes to the front, and the last six bits are zero.
      {"1 bit, width 10", 1, 10, {0xC0, 0x7F}, {0x80, 0xC0}},
      {"1 bit, width 8", 1, 8, {0x01}, {0x80}},
      {"4 bits, width 3", 4, 3, {0x12, 0x30}, {0x32, 0x10}},
      {"4 bits, width 4", 4, 4, {0x12, 0x34}, {0x43, 0x21}},
      {"8 bits", 8, 3, {1, 2, 3}, {3, 2, 1}},
      {"24 bits", 24, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {7, 8, 9, 4, 5, 6, 1, 2, 3}},
  };
  for (const auto& c : cases) {
    Bytes row = c.in;
    MirrorImageRow(row.data(), c.width, uint32_t(row.size()), c.bits);
    EXPECT_EQ(row, c.out) << c.name;
  }
  // One pixel wide and two rows high: the second row starts right after the first, at byte 3,
  // without padding.
  Bytes rgb = {1, 2, 3, 4, 5, 6};
  SwapRedBlue(rgb.data(), 1, 2);
  EXPECT_EQ(rgb, (Bytes{3, 2, 1, 6, 5, 4}));
}

// The width aimed at is the destination width times target over resolution: 1200 * 300 / 1200 =
// 300 in the first case. From 6,000 that would be 20 : 1, so the cap gives 6000 / 14 = 428.6,
// rounded up to 429.
TEST(ComputeDownsampledSize, CapsTheReductionAt14) {
  const struct {
    const char* name;
    uint32_t sourceWidth, destWidth, target, resolution;
    uint32_t width;
    bool smaller;
  } cases[] = {
      {"3,000 shown 1,200 wide at 300 of 1,200", 3000, 1200, 300, 1200, 300, true},
      {"6,000 shown as wide: the 14 : 1 cap", 6000, 1200, 300, 1200, 429, true},
      {"never larger than the source", 200, 1200, 600, 600, 200, false},
      {"an empty destination counts as 1", 10, 0, 300, 600, 1, true},
  };
  for (const auto& c : cases) {
    uint32_t w = 0, h = 0;
    // The height is kept out of play: a destination of 100,000 asks for far more than the 100
    // source rows, so it stays 100 and the result depends on the width alone.
    EXPECT_EQ(ComputeDownsampledSize(c.sourceWidth, 100, c.destWidth, 100000, c.target, c.resolution, c.resolution,
                                     &w, &h),
              c.smaller)
        << c.name;
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, 100u) << c.name;
  }
}

// An entry holds the first and last source pixel that an output pixel covers, each with its
// weight, 256 being a whole pixel. In three onto two each output covers 1.5 pixels, so pixel 1 is
// shared, 128 to either side. Ratios beyond 14 : 1, enlargements and an output of 0 give an empty
// table.
TEST(BuildResampleAxisTable, EntriesCoverTheSourceWithWeights) {
  using Table = std::vector<ResampleAxisEntry>;
  const auto same = [](const Table& a, const Table& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) return false;
    return true;
  };
  const struct {
    const char* name;
    uint32_t source, output;
    Table table;
  } cases[] = {
      {"halving", 4, 2, {{0, 256, 1, 256}, {2, 256, 3, 256}}},
      {"three onto two", 3, 2, {{0, 256, 1, 128}, {1, 128, 2, 256}}},
      {"one to one", 2, 2, {{0, 256, 0, 256}, {1, 256, 1, 256}}},
      {"more than 14 : 1", 15, 1, {}},
      {"growing", 2, 3, {}},
      {"no output", 5, 0, {}},
  };
  for (const auto& c : cases) EXPECT_TRUE(same(BuildResampleAxisTable(c.source, c.output), c.table)) << c.name;
}

// An engine bitmap from rows top to bottom.
struct Bitmap {
  HBITMAP handle = nullptr;
  SURFOBJ* so = nullptr;
  Bitmap(LONG width, LONG height, ULONG format, const std::vector<Bytes>& rows) {
    handle = EngCreateBitmap(SIZEL{width, height}, 0, format, BMF_TOPDOWN, nullptr);
    so = EngLockSurface(reinterpret_cast<HSURF>(handle));
    // Rows are placed by lDelta and not by their own size, because a scan line is padded to a
    // multiple of four bytes: ten one-bit pixels fill 2 bytes of a 4-byte line.
    for (LONG y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(so->pvScan0) + ptrdiff_t(y) * so->lDelta, rows[size_t(y)].data(),
                  rows[size_t(y)].size());
  }
  ~Bitmap() {
    // The lock goes before the surface is deleted. Either may be null when the constructor's calls
    // failed.
    if (so) EngUnlockSurface(so);
    if (handle) EngDeleteSurface(reinterpret_cast<HSURF>(handle));
  }
  // A copy would unlock and delete the same surface a second time.
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;
};

// The page the reader draws from the bytes written.
pxl_testing::Result Draw(const Bytes& stream, Bytes* job) {
  *job = pxl_testing::Job(pxl_testing::OnePage(""));
  // The stream under test is only part of a page, so it is set between the opening of a page and
  // its end before the strict reader sees it.
  Bytes page = pxl_testing::Hex(pxl_testing::kPageHex);
  page.insert(page.end(), stream.begin(), stream.end());
  page.push_back(0x44);
  *job = pxl_testing::Job(page);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  return pxl_testing::ReadPclXl(*job, options);
}

// The two white pixels sit at opposite corners of the 10 x 2 block, so a missing flip shows. {30,
// 30, 20, 32} has right below left: the left pixel of the first row then lands on x = 29 and the
// right pixel of the second on x = 20.
TEST(SendMonochromeImage, OneBitImagesDrawMirroredAsTheDestinationSays) {
  // 10 x 2 pixels: the first row's left pixel and the second row's right
  // pixel set (white through the translation), the rest black.
  const Bitmap oneBit(10, 2, BMF_1BPP, {{0x80, 0x00}, {0x00, 0x40}});
  ULONG entries[2] = {0x000000, 0xFFFFFF};
  XLATEOBJ translation{};
  translation.cEntries = 2;
  translation.pulXlate = entries;
  // 24-bit: white where the pixel is white.
  Bytes white(30, 0), black(30, 0);
  std::memset(white.data(), 0xFF, 3);
  // The tenth pixel, bytes 27 to 29 of 30, to match the 0x40 in the second byte of the one-bit
  // row.
  std::memset(black.data() + 27, 0xFF, 3);
  const Bitmap deep(10, 2, BMF_24BPP, {white, black});
  const struct {
    const char* name;
    const Bitmap* bitmap;
    XLATEOBJ* translation;
    RECTL destination;
    POINTL firstWhite, secondWhite;  // on the page
  } cases[] = {
      {"1 bit, as given", &oneBit, &translation, {20, 30, 30, 32}, {20, 30}, {29, 31}},
      {"1 bit, right to left", &oneBit, &translation, {30, 30, 20, 32}, {29, 30}, {20, 31}},
      {"1 bit, bottom to top", &oneBit, &translation, {20, 32, 30, 30}, {20, 31}, {29, 30}},
      {"24 bits reduced to one", &deep, nullptr, {20, 30, 30, 32}, {20, 30}, {29, 31}},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    ASSERT_EQ(SendMonochromeImage(dev, c.bitmap->so, SIZEL{10, 2}, POINTL{0, 0}, c.destination, c.translation), 1)
        << c.name;
    Bytes job;
    const auto result = Draw(dev.Take(), &job);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    const auto& page = result.pages[0];
    for (int y = 30; y < 32; ++y)
      for (int x = 20; x < 30; ++x) {
        const bool shouldBeWhite = (x == c.firstWhite.x && y == c.firstWhite.y) ||
                                   (x == c.secondWhite.x && y == c.secondWhite.y);
        EXPECT_EQ(page.At(x, y), shouldBeWhite ? 0xFFFFFFu : 0u) << c.name << " at " << x << "," << y;
      }
  }
}

// Empty sizes count as done and return 1, while 70,000 is over the 65,535 a side may have and
// returns 0. In both cases the stream has to stay empty.
TEST(SendMonochromeImage, EmptyOrTooLargeDestinations) {
  const Bitmap oneBit(10, 2, BMF_1BPP, {{0x80, 0x00}, {0x00, 0x40}});
  const struct {
    const char* name;
    SIZEL size;
    RECTL destination;
    int result;
  } cases[] = {
      {"an empty destination is done", {10, 2}, {20, 30, 20, 32}, 1},
      {"a zero source size is done", {0, 2}, {20, 30, 30, 32}, 1},
      {"a destination beyond 16 bits is refused", {10, 2}, {0, 0, 70000, 2}, 0},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    EXPECT_EQ(SendMonochromeImage(dev, oneBit.so, c.size, POINTL{0, 0}, c.destination, nullptr), c.result) << c.name;
    EXPECT_TRUE(dev.Take().empty()) << c.name;
  }
}

TEST(SendMonochromeImage, AFailedWriteAfterBeginImageIsAFailure) {
  const Bitmap oneBit(10, 2, BMF_1BPP, {{0x80, 0x00}, {0x00, 0x40}});
  xltest::Device dev;
  const long before = xltest::TheSink().writes;
  ASSERT_EQ(SendMonochromeImage(dev, oneBit.so, SIZEL{10, 2}, POINTL{0, 0}, RECTL{0, 0, 10, 2}, nullptr), 1);
  // The run without a fault gives the number of writes, from which the places to fail, two near
  // the end and one at the middle, are worked out.
  const long writes = xltest::TheSink().writes - before;
  for (long n : {writes - 1, writes - 2, writes / 2}) {
    // State remembered from the run before could leave out writes and shift the numbering that n
    // relies on, so it is dropped first.
    ResetGraphicsStateCache(dev);
    dev.FailOneWrite(n);
    EXPECT_EQ(SendMonochromeImage(dev, oneBit.so, SIZEL{10, 2}, POINTL{0, 0}, RECTL{0, 0, 10, 2}, nullptr), 0)
        << "write " << n << " of " << writes;
    xltest::TheSink().failingWrite = -1;
  }
}

}  // namespace
