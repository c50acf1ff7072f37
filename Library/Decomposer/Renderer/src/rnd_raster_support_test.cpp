/*
 * Checks the raster support on small images whose expected rows, columns and bytes can be worked
 * out by hand. The Support fixture owns the memory context, the colour parameters and the object
 * under test; Image builds a raster, and Entry and Pixel look into the band loaded for it. Most
 * cases use class -1 with the order flag set, so the bytes pass through unchanged and a wrong
 * value points to row, column or clipping arithmetic. Temporary files stand behind images that
 * have no data in memory.
 */
#include "Renderer/src/rnd_raster_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Renderer/src/rnd_test_memory.h"
#include "Imager/src/colour/cst_object.h"

namespace {

// The destructor's body runs before the members are destroyed, so Destroy still finds the memory
// context alive.
struct Support {
  rnd_test::Memory memory;
  std::unique_ptr<RQ_ColorParam> colour = std::make_unique<RQ_ColorParam>();
  RND_DLRasterSupport* support;
  Support(int32_t width, int16_t colourMode = 0, uint32_t flags = 0) {
    CST_Set<int16_t>(colour.get(), CST_COLOR_MODE, colourMode);
    // Gives the same flags to the three object types, whose values lie 4 bytes apart.
    for (int t = 0; t < 3; ++t) CST_Set<uint32_t>(colour.get(), CST_TYPE_FLAGS + 4 * t, flags);
    support = RND_DLRasterSupport_Create(memory.context(), colour.get(), width);
  }
  ~Support() { RND_DLRasterSupport_Destroy(support); }
  // Uses the identity map, so components keep their places whether or not the order flag is set.
  void Page(int32_t w, int32_t h, int32_t bytes = 4, FILE* file = nullptr) {
    const int32_t map[4] = {0, 1, 2, 3};
    RND_DLRasterSupport_StartPage(support, w, h, map, bytes, file);
  }
};

// Without data the image is read from the file, starting at offset 0; with data the offset is -1,
// which ReadAt would refuse.
PM_DLRaster Image(uint8_t kind, int16_t x, int16_t y, uint16_t w, uint16_t h, uint16_t sw, uint16_t sh, uint8_t* data,
                  uint8_t* palette = nullptr) {
  PM_DLRaster r{};
  r.rasterClass = PM_DL_RASTER_IMAGE;
  r.kind = kind;
  r.rop = 12;
  r.image = PM_DLImageRaster{x, y, w, h, sw, sh, nullptr, data, data ? -1 : 0, palette, nullptr};
  return r;
}

RND_RasterEntry* Entry(PM_DLRaster& r) { return static_cast<RND_RasterEntry*>(r.image.cacheEntry); }
// Reads a pixel by its source row, not by its row within the band, so firstRow is subtracted. It
// fits bands of 4-byte pixels only; the value is in host byte order, with the first component
// lowest on a little-endian machine.
uint32_t Pixel(RND_RasterEntry* e, int row, int x, int width) {
  uint32_t v;
  std::memcpy(&v, e->band + (size_t(row - e->firstRow) * width + x) * 4, 4);
  return v;
}

TEST(RasterSupport, BandRowsFollowThePixelCentres) {
  Support s(64);
  s.Page(64, 200);
  auto im = Image(16, 0, 5, 4, 40, 4, 20, nullptr);
  int32_t first = -1, last = -1;
  ASSERT_EQ(RND_DLRasterSupport_BandRows(s.support, &im, 16, &first, &last), 0);
  EXPECT_EQ(first, 5);
  EXPECT_EQ(last, 13);
  RND_DLRasterSupport_BandRows(s.support, &im, 7, &first, &last);
  EXPECT_EQ(first, 0) << "the image's first line";
  RND_DLRasterSupport_BandRows(s.support, &im, 40, &first, &last);
  EXPECT_EQ(last, 19) << "the image's last line";
}

TEST(RasterSupport, EntriesHoldTheirBandAndLeaveAfterTheirImage) {
  Support s(64);
  s.Page(64, 64);
  std::vector<uint32_t> pixels(4 * 40);
  // Each pixel holds its own index, so row r, column x of a 4-pixel-wide image reads 4r + x.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint32_t(i);
  auto tall = Image(16, 0, 0, 4, 40, 4, 40, reinterpret_cast<uint8_t*>(pixels.data()));
  auto shortOne = Image(16, 8, 3, 4, 10, 4, 10, reinterpret_cast<uint8_t*>(pixels.data()));
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &tall, 0, -1, 1), 0);
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &shortOne, 3, -1, 1), 0);
  RND_RasterEntry* e = Entry(tall);
  // 15 * 4 + 2 = 62, from the last row of the first band.
  EXPECT_EQ(Pixel(e, 15, 2, 4), 62u);
  EXPECT_EQ(RND_DLRasterSupport_Attach(s.support, &tall, 5, -1, 1), 0) << "a second attach does nothing";
  EXPECT_EQ(Entry(tall), e);
  RND_DLRasterSupport_StartBand(s.support, 5);
  EXPECT_EQ(e->firstRow, 0) << "not a band start";
  // The band at 16 unlinks the short image and reloads the tall one into the same entry, now from
  // source row 16.
  ASSERT_EQ(RND_DLRasterSupport_StartBand(s.support, 16), 0);
  EXPECT_EQ(e->firstRow, 16);
  EXPECT_EQ(e->lastRow, 31);
  EXPECT_EQ(Pixel(e, 16, 0, 4), 64u);
  EXPECT_EQ(Entry(shortOne), nullptr) << "ended inside the last band";
  EXPECT_EQ(s.support->active, e);
  EXPECT_EQ(s.support->active->next, nullptr);
}

TEST(RasterSupport, ThreeComponentsGainAZeroByteAndIndexedRowsExpand) {
  Support s(64);
  s.Page(64, 64);
  uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  auto im = Image(0, 0, 0, 2, 1, 2, 1, rgb);
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &im, 0, -1, 1), 0);
  // The second pixel is 4, 5, 6 and an added 0.
  EXPECT_EQ(Pixel(Entry(im), 0, 1, 2), 0x00060504u);
  // A 1-bit row of 10 pixels in 2 bytes; bit 1 is palette entry 1.
  uint8_t block[768 + 2] = {};
  std::memset(block, 0xFF, 3);  // entry 0 white, entry 1 black
  uint8_t* bits = block + 768;
  // 0xA0 and 0x40 give the indices 1, 0, 1, 0, 0, 0, 0, 0 and then 0, 1; the last 6 bits are
  // padding and must not appear as pixels.
  bits[0] = 0xA0;
  bits[1] = 0x40;
  auto mono = Image(1, 0, 1, 10, 1, 10, 1, bits, block);
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &mono, 1, -1, 1), 0);
  std::vector<uint32_t> row;
  for (int x = 0; x < 10; ++x) row.push_back(Pixel(Entry(mono), 0, x, 10));
  EXPECT_EQ(row, (std::vector<uint32_t>{0, 0xFFFFFF, 0, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0}));
}

// Rows of a 4-byte source converted to 8-bit output need four times the
// bytes of their band raster: they are read in pieces of the work buffer.
TEST(RasterSupport, FileRowsLargerThanTheWorkBufferAreReadInPieces) {
  Support s(8, 4, 0x0800);  // grey, no output curves: 255 - grey
  FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // One byte a pixel makes the band 96 * 16 = 1536 bytes, exactly the cache for width 8, so no
  // clip takes place.
  const int sw = 96, rows = 16;
  std::vector<uint8_t> pixels(size_t(sw) * rows * 4);
  // The values repeat after 200 pixels, while a piece holds 1152 / 4 = 288, so a piece put in the
  // wrong place would show.
  for (size_t i = 0; i < pixels.size() / 4; ++i) std::memset(&pixels[i * 4], int(i % 200), 3);
  std::fwrite(pixels.data(), 1, pixels.size(), file);
  s.Page(96, 64, 1, file);
  ASSERT_GT(pixels.size(), s.support->workSize);
  auto im = Image(16, 0, 0, sw, rows, sw, rows, nullptr);
  // Class 0 sends the rows through the colour conversion. The 1536 pixels arrive as five pieces of
  // 288 and one of 96.
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &im, 0, 0, 1), 0);
  RND_RasterEntry* e = Entry(im);
  for (size_t i = 0; i < size_t(sw) * rows; ++i) ASSERT_EQ(e->band[i], 255 - int(i % 200)) << i;
  std::fclose(file);
}

// The kept bits of every row must begin at the first kept column, read from
// the old row only.
TEST(RasterSupport, ClippingAOneBitImageShiftsItsRows) {
  Support s(64);
  s.Page(16, 64);
  const int sw = 20, oldBytes = 3;
  // Exactly the image's bytes, so that a read past them is caught.
  auto data = std::make_unique<uint8_t[]>(768 + oldBytes * 2);
  uint8_t* bits = data.get() + 768;
  const uint8_t rows[2][3] = {{0b10110011, 0b01011100, 0b11100000}, {0b01010101, 0b11001100, 0b10100000}};
  std::memcpy(bits, rows, sizeof rows);
  // Three columns lie left of the page and one right of it: -3 + 20 = 17 against a page width of
  // 16.
  auto im = Image(1, -3, 0, sw, 2, sw, 2, bits, data.get());
  ASSERT_EQ(RND_DLRasterSupport_ClipImage(s.support, &im), 0);
  EXPECT_EQ(im.image.x, 0);
  EXPECT_EQ(im.image.width, 16);
  // The first kept column is trunc(2.5) = 2 and the last trunc(18.5) = 18, which makes 17 columns
  // for 16 pixels.
  const int first = 2, kept = im.image.sourceWidth;
  EXPECT_EQ(kept, 17);
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i < kept; ++i) {
      const int c = first + i;
      const int want = (rows[r][c / 8] >> (7 - c % 8)) & 1;
      // 17 bits still take 3 bytes, so the new rows stay 3 bytes apart. The last byte of a new row
      // has no old byte to its right within the row and is filled with zeros.
      const int got = (bits[r * 3 + i / 8] >> (7 - i % 8)) & 1;
      ASSERT_EQ(got, want) << r << " " << i;
    }
}

TEST(RasterSupport, ClippingAnImageInTheFileCompactsItThere) {
  Support s(64);
  FILE* file = std::tmpfile();
  std::vector<uint8_t> pixels(6 * 3 * 3);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i);
  std::fwrite(pixels.data(), 1, pixels.size(), file);
  s.Page(4, 2, 4, file);
  // One column hangs over on the left, one on the right, and the third row lies below the page.
  auto im = Image(0, -1, 0, 6, 3, 6, 3, nullptr);
  ASSERT_EQ(RND_DLRasterSupport_ClipImage(s.support, &im), 0);
  EXPECT_EQ(im.image.sourceWidth, 5);  // columns trunc(0.5) = 0 .. trunc(4.5) = 4
  EXPECT_EQ(im.image.sourceHeight, 2);
  std::vector<uint8_t> back(5 * 3 * 2);
  // Clipping leaves the file position behind its last write, so the check has to go back to the
  // start.
  std::fseek(file, 0, SEEK_SET);
  ASSERT_EQ(std::fread(back.data(), 1, back.size(), file), back.size());
  // New rows are 5 * 3 = 15 bytes long and old ones 6 * 3 = 18, so old byte 18 moves to 15.
  EXPECT_EQ(back[15], pixels[18]) << "row 1 starts at old row 1, column 0";
  std::fclose(file);
}

TEST(RasterSupport, AnImageThatCannotFitIsClippedOnceThenFailsCleanly) {
  Support s(8);  // cache 1536 bytes
  s.Page(8, 64);
  std::vector<uint32_t> pixels(100 * 16);
  auto wide = Image(16, -50, 0, 100, 16, 100, 16, reinterpret_cast<uint8_t*>(pixels.data()));
  // Unclipped, the band would need 16 * 100 * 4 = 6400 bytes; with 9 columns left it takes 576.
  ASSERT_EQ(RND_DLRasterSupport_Attach(s.support, &wide, 0, -1, 1), 0);
  EXPECT_EQ(wide.image.x, 0);
  EXPECT_EQ(wide.image.width, 8);
  EXPECT_EQ(wide.image.sourceWidth, 9);  // columns 49..57
  std::vector<uint32_t> more(16 * 16);
  auto second = Image(16, 0, 0, 16, 16, 16, 16, reinterpret_cast<uint8_t*>(more.data()));
  // This band of 16 * 16 * 4 = 1024 bytes would fit an empty cache, so it is not clipped, but only
  // 1536 - 576 = 960 bytes are left.
  EXPECT_EQ(RND_DLRasterSupport_Attach(s.support, &second, 0, -1, 1), 1) << "the cache is used up";
  EXPECT_EQ(second.image.cacheEntry, nullptr);
}

TEST(RasterSupport, PatternColoursAreConvertedOnce) {
  Support s(8);
  // Swaps the first and third component, which makes a second rearrangement visible: it would
  // restore the original order.
  const int32_t map[4] = {2, 1, 0, 3};
  RND_DLRasterSupport_StartPage(s.support, 8, 8, map, 4, nullptr);
  PM_DLRaster p{};
  p.rasterClass = PM_DL_RASTER_PATTERN;
  p.kind = 1;
  const uint8_t fg[4] = {1, 2, 3, 4};
  std::memcpy(p.pattern.firstColour, fg, 4);
  // Class -1 without the order flag only rearranges the bytes; no colour conversion takes part.
  ASSERT_EQ(RND_DLRasterSupport_ConvertPaint(s.support, &p, -1, 0), 0);
  EXPECT_EQ((std::vector<uint8_t>(p.pattern.firstColour, p.pattern.firstColour + 4)),
            (std::vector<uint8_t>{3, 2, 1, 4}));
  RND_DLRasterSupport_ConvertPaint(s.support, &p, -1, 0);
  EXPECT_EQ(p.pattern.firstColour[0], 3) << "not rearranged twice";
  PM_DLRaster bad{};
  bad.rasterClass = PM_DL_RASTER_PATTERN;
  // Not one of the pattern kinds 0, 1 and 2, so it must be refused.
  bad.kind = 5;
  EXPECT_EQ(RND_DLRasterSupport_ConvertPaint(s.support, &bad, -1, 1), 1);
}

TEST(RasterSupport, CopyAndExpandRefuseWhatTheyCannotDo) {
  uint8_t a[8] = {}, b[8] = {};
  // The two descriptors agree in count, so the refusal comes from 3 components not fitting into 1.
  RND_LineDesc three{3, 3, 2, {a, a + 1, a + 2, a + 2}}, one{1, 1, 2, {b, b, b, b}};
  EXPECT_EQ(RND_DLRasterSupport_CopyComponents(&three, &one), 1);
  // Here the components match and the counts differ, 2 against 1.
  RND_LineDesc fewer{3, 3, 1, {b, b + 1, b + 2, b + 2}};
  EXPECT_EQ(RND_DLRasterSupport_CopyComponents(&three, &fewer), 1);
  uint8_t palette[8] = {};
  // An index of 4 bits is refused, and so is a 3-byte output pixel below, before anything is
  // written.
  EXPECT_EQ(RND_DLRasterSupport_ExpandIndexed(4, 4, a, b, 1, 1, palette), 1);
  EXPECT_EQ(RND_DLRasterSupport_ExpandIndexed(8, 3, a, b, 1, 1, palette), 1);
}

}  // namespace
