// Bitmap rows (mirroring, red and blue, down-sampling sizes and tables) and
// one-bit images from real engine bitmaps, read back and drawn by the
// reader.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pclxl/image/bitmaps/bitmap_output.h"
#include "pclxl/image/bitmaps/bitmap_rows.h"
#include "pclxl/image/bitmaps/downsample.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/state/state_operators.h"
#include "pclxl/testing/test_sink.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Whole rows are compared, so the cases also fix the padding: the 4-bit pixels 1, 2, 3 in {0x12,
// 0x30} become 3, 2, 1 followed by a zero nibble. In the 24-bit case pixels change places while
// the bytes within each keep their order.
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
  Bytes rgb = {1, 2, 3, 4, 5, 6};
  SwapRedBlue(rgb.data(), 1, 2);
  EXPECT_EQ(rgb, (Bytes{3, 2, 1, 6, 5, 4}));
}

// The first case wants 1200 x 300 / 1200 = 300 columns, and 3000 is within 14 x 300, so 300
// stands. From 6000 columns the same 300 would be 20 : 1, so the width becomes 6000 / 14 + 1 =
// 429. The third case wants 1200 but is held to its 200 source columns.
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
    EXPECT_EQ(ComputeDownsampledSize(c.sourceWidth, 100, c.destWidth, 100000, c.target, c.resolution, c.resolution,
                                     &w, &h),
              c.smaller)
        << c.name;
    EXPECT_EQ(w, c.width) << c.name;
    EXPECT_EQ(h, 100u) << c.name;
  }
}

// With three pixels onto two, output pixel 0 spans source 0 to 1.5: pixel 0 whole (256) and half
// of pixel 1 (128). Output pixel 1 takes the other half of pixel 1 and all of pixel 2. One to one
// gives entries whose first and last pixel are the same.
TEST(BuildResampleAxisTable, EntriesCoverTheSourceWithWeights) {
  using Table = std::vector<ResampleAxisEntry>;
  const auto same = [](const Table& a, const Table& b) {
    if (a.size() != b.size()) return false;
    // Comparing entries as bytes works because their four 16-bit fields fill the 8-byte struct
    // without padding.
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
    // Rows are placed lDelta apart, not by their own length, because a scan line can be padded
    // beyond the 2 bytes that ten 1-bit pixels need.
    for (LONG y = 0; y < height; ++y)
      std::memcpy(static_cast<uint8_t*>(so->pvScan0) + ptrdiff_t(y) * so->lDelta, rows[size_t(y)].data(),
                  rows[size_t(y)].size());
  }
  ~Bitmap() {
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
  Bytes page = pxl_testing::Hex(pxl_testing::kPageHex);
  page.insert(page.end(), stream.begin(), stream.end());
  page.push_back(0x44);
  *job = pxl_testing::Job(page);
  pxl_testing::Options options;
  options.mode = pxl_testing::Mode::kStrict;
  return pxl_testing::ReadPclXl(*job, options);
}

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
  // The same picture as the 1-bit bitmap: pixel 0 of the first row is bytes 0 to 2, pixel 9 of the
  // second row bytes 27 to 29.
  std::memset(white.data(), 0xFF, 3);
  std::memset(black.data() + 27, 0xFF, 3);
  const Bitmap deep(10, 2, BMF_24BPP, {white, black});
  // Right and bottom are exclusive, so the destination covers columns 20 to 29 and rows 30 and 31.
  // Given right to left, source column 0 lands on 29 and column 9 on 20; given bottom to top, the
  // first source row lands on page row 31. The 24-bit bitmap has no translation and must still
  // give the same page as the 1-bit one.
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

TEST(SendMonochromeImage, EmptyOrTooLargeDestinations) {
  const Bitmap oneBit(10, 2, BMF_1BPP, {{0x80, 0x00}, {0x00, 0x40}});
  // Empty sizes count as success because there is nothing to draw, while a width of 70000 exceeds
  // 65535 and is refused. No case may leave a byte in the device's output, so the refusal has to
  // come before anything is written.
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
  const long writes = xltest::TheSink().writes - before;
  // The undisturbed run above gives the number of writes, from which a late and a middle one are
  // picked to fail. Resetting the state cache lets each run start as the counted one did, so that
  // its write numbers still apply.
  for (long n : {writes - 1, writes - 2, writes / 2}) {
    ResetGraphicsStateCache(dev);
    dev.FailOneWrite(n);
    EXPECT_EQ(SendMonochromeImage(dev, oneBit.so, SIZEL{10, 2}, POINTL{0, 0}, RECTL{0, 0, 10, 2}, nullptr), 0)
        << "write " << n << " of " << writes;
    // Cleared so that the setting cannot carry over to later writes through the sink.
    xltest::TheSink().failingWrite = -1;
  }
}

TEST(ResampleRow, WeightedMeansOfTheSourcePixels) {
  // Halving gives (0 + 4 + 4 + 8) / 4 = 4 at the top left. Three onto two weights the pixels 256
  // and 128, so (0 x 256 + 90 x 128) / 384 = 30 and (90 x 128 + 180 x 256) / 384 = 150. The last
  // two cases are one picture turned, so both axes must weight alike.
  const struct {
    const char* name;
    uint32_t width, height, outWidth, outHeight;
    std::vector<Bytes> rows;
    std::vector<Bytes> out;
  } cases[] = {
      {"halving is the mean of each 2 x 2", 4, 4, 2, 2,
       {{0, 4, 8, 8}, {4, 8, 8, 8}, {100, 100, 0, 2}, {100, 100, 2, 0}},
       {{4, 8}, {100, 1}}},
      // 3 onto 2: the middle pixel counts half in each output pixel.
      {"three onto two across", 3, 3, 2, 2, {{0, 90, 180}, {0, 90, 180}, {0, 90, 180}}, {{30, 150}, {30, 150}}},
      {"three onto two down", 3, 3, 2, 2, {{0, 0, 0}, {90, 90, 90}, {180, 180, 180}}, {{30, 30}, {150, 150}}},
  };
  for (const auto& c : cases) {
    // Each case needs its own record, because the resampler counts the rows it was fed and does
    // not start again.
    DownsampleRecord record;
    ASSERT_TRUE(BuildDownsampleTables(&record, c.width, c.height, c.outWidth, c.outHeight, 1)) << c.name;
    std::vector<Bytes> out;
    // Zero means the row was gathered but finished no output row. A finished row is copied out at
    // once because the next one is written into the same buffer.
    for (const Bytes& row : c.rows)
      if (const uint32_t n = ResampleRow(record.resampler.get(), row.data()); n != 0)
        out.push_back(Bytes(record.resampler->row.begin(), record.resampler->row.begin() + n));
    EXPECT_EQ(out, c.out) << c.name;
  }
  DownsampleRecord refused;
  EXPECT_FALSE(BuildDownsampleTables(&refused, 30, 30, 2, 2, 3)) << "15 : 1";
  EXPECT_FALSE(BuildDownsampleTables(&refused, 3, 3, 4, 4, 3)) << "growing";
  EXPECT_EQ(refused.active, 0);
}

TEST(SendBitmapImage, ADownsampledCopyGoesOutAtTheReducedSize) {
  // 8 x 8 pixels, the left half blue, the right half red (blue, green, red
  // bytes in the surface).
  std::vector<Bytes> rows(8, Bytes(24));
  // Columns 0 to 3 become pure blue and 4 to 7 pure red. With 8 columns going onto 4, the edge
  // falls between two output columns, so averaging mixes no colours.
  for (auto& row : rows)
    for (int x = 0; x < 8; ++x) row[size_t(3 * x + (x < 4 ? 0 : 2))] = 0xFF;
  const Bitmap bitmap(8, 8, BMF_24BPP, rows);
  DownsampleRecord record;
  ASSERT_TRUE(BuildDownsampleTables(&record, 8, 8, 4, 4, 3));
  xltest::Device dev;
  // The size passed is still the full 8 x 8 source; the 4 x 4 that goes out comes from the record.
  // Each reduced pixel then covers 4 x 4 page pixels of the 16 x 16 destination.
  ASSERT_EQ(SendBitmapImage(dev, bitmap.so, SIZEL{8, 8}, POINTL{0, 0}, RECTL{20, 30, 36, 46}, nullptr, false, &record),
            1);
  Bytes job;
  const auto result = Draw(dev.Take(), &job);
  ASSERT_TRUE(result.ok()) << result.Describe();
  for (const auto& op : result.operations)
    if (op.tag == 0xB0) {
      EXPECT_EQ(op.Get(0x6C)->IntAt(), 4);  // SourceWidth
      EXPECT_EQ(op.Get(0x6B)->IntAt(), 4);  // SourceHeight
    }
  const auto& page = result.pages[0];
  EXPECT_EQ(page.At(21, 31), 0x0000FFu);
  EXPECT_EQ(page.At(34, 44), 0xFF0000u);
}

// Rows of a test pattern: 24-bit pixels, or indices of `bits` bits.
std::vector<Bytes> PatternRows(LONG width, LONG height, int bits) {
  std::vector<Bytes> rows;
  for (LONG y = 0; y < height; ++y) {
    Bytes row(size_t((width * bits + 7) / 8));
    for (LONG x = 0; x < width; ++x) {
      if (bits == 24) {
        // The channels follow different functions of x and y, so a turned or mirrored picture, or
        // one with exchanged channels, does not match the right one. Values past 255 wrap.
        row[size_t(3 * x)] = uint8_t(x * 7 + y);
        row[size_t(3 * x + 1)] = uint8_t(y * 3);
        row[size_t(3 * x + 2)] = uint8_t(x * 3);
      } else if (bits == 8) {
        row[size_t(x)] = uint8_t(x + 2 * y);
      } else {
        // Two pixels share a byte, the even one in the high nibble: pixels 2 and 3 of row 0 give
        // 0x23.
        row[size_t(x / 2)] |= uint8_t(((x + y) & 15) << (x % 2 ? 0 : 4));
      }
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

TEST(SendBitmapImage, LargeImagesGoOutTurnedWhileTheDeviceAsks) {
  std::vector<ULONG> entries(256);
  for (ULONG i = 0; i < 256; ++i) entries[i] = (i << 16) | ((255 - i) << 8) | (i / 2);
  XLATEOBJ translation{};
  translation.cEntries = 256;
  translation.pulXlate = entries.data();
  // Turning takes the flag and more than 64 pixels on both sides: 65 x 70 is turned, 64 x 1,000 is
  // not.
  const struct {
    const char* name;
    ULONG format;
    int bits;
    LONG width, height;
    RECTL destination;
    bool asked, turned;
  } cases[] = {
      {"24 bits, 65 x 70", BMF_24BPP, 24, 65, 70, {100, 120, 165, 190}, true, true},
      {"24 bits drawn twice as large", BMF_24BPP, 24, 65, 70, {100, 120, 230, 260}, true, true},
      {"24 bits drawn right to left", BMF_24BPP, 24, 65, 70, {165, 120, 100, 190}, true, true},
      {"8-bit indexed", BMF_8BPP, 8, 66, 65, {40, 50, 106, 115}, true, true},
      {"65 x 65 without the flag", BMF_24BPP, 24, 65, 65, {100, 120, 165, 185}, false, false},
      {"64 x 1,000 is not turned", BMF_24BPP, 24, 64, 1000, {100, 0, 164, 1000}, true, false},
      {"4-bit pixels cannot be turned and go as they are", BMF_4BPP, 4, 70, 70, {100, 120, 170, 190}, true, false},
  };
  for (const auto& c : cases) {
    const Bitmap bitmap(c.width, c.height, c.format, PatternRows(c.width, c.height, c.bits));
    XLATEOBJ* xlate = c.bits <= 8 ? &translation : nullptr;
    const SIZEL size{c.width, c.height};
    // The same image sent as it is, for the pages to agree.
    xltest::Device plain;
    ASSERT_EQ(SendBitmapImage(plain, bitmap.so, size, POINTL{0, 0}, c.destination, xlate, false), 1) << c.name;
    Bytes plainJob;
    const auto expected = Draw(plain.Take(), &plainJob);
    ASSERT_TRUE(expected.ok()) << c.name << ": " << expected.Describe();

    xltest::Device dev;
    dev->rotateImages = c.asked ? 1 : 0;
    ASSERT_EQ(SendBitmapImage(dev, bitmap.so, size, POINTL{0, 0}, c.destination, xlate, false), 1) << c.name;
    Bytes job;
    const auto result = Draw(dev.Take(), &job);
    ASSERT_TRUE(result.ok()) << c.name << ": " << result.Describe();
    std::vector<int64_t> angles;
    for (const auto& op : result.operations) {
      if (op.tag == 0x76) angles.push_back(op.Get(0x29)->IntAt());
      if (op.tag == 0xB0) {
        EXPECT_EQ(op.Get(0x6C)->IntAt(), c.turned ? c.height : c.width) << c.name;
        EXPECT_EQ(op.Get(0x6B)->IntAt(), c.turned ? c.width : c.height) << c.name;
      }
    }
    // The two turns add up to 360, so the page is upright again for whatever follows. An image
    // sent as it is must not turn the page at all.
    EXPECT_EQ(angles, c.turned ? (std::vector<int64_t>{90, 270}) : std::vector<int64_t>{}) << c.name;
    const auto& want = expected.pages[0];
    const auto& got = result.pages[0];
    ASSERT_EQ(got.width, want.width);
    int differing = 0;
    for (int y = 0; y < got.height; ++y)
      for (int x = 0; x < got.width; ++x) differing += got.At(x, y) != want.At(x, y);
    EXPECT_EQ(differing, 0) << c.name;
    // Two blank pages would agree as well, so a point 3 columns and 5 rows inside the image must
    // not be white. The smaller of left and right is the image's left edge, since one destination
    // is given right to left.
    EXPECT_NE(got.At(int(std::min(c.destination.left, c.destination.right)) + 3, int(c.destination.top) + 5),
              0xFFFFFFu)
        << c.name << ": the image is on the page";
  }
}

}  // namespace

