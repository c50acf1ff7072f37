// Pixel classes: black-and-white tests, white masks, image relations.
#include <gtest/gtest.h>

#include <vector>

#include "Imager/RopReduction/recorded/recorded_draw_commands.h"
#include "Imager/RopReduction/recorded/recorded_state_commands.h"
#include "rop_image.h"
#include "Imager/RopReduction/testing/rop_fixture.h"

namespace {

using velgfx::testing::RopHeap;
using Bytes = std::vector<uint8_t>;

// Owns the pixel and palette bytes that d points into, so an Image has to outlive each use of its
// d. A copy would still point at the buffers of its source.
struct Image {
  IMG_RopImage d{};
  Bytes data, palette;
  Image(IMG_Context* job, int32_t space, uint8_t depth, uint16_t w, uint16_t h, Bytes pixels, Bytes pal = {},
        int32_t interleaved = 1)
      : data(std::move(pixels)), palette(std::move(pal)) {
    d.job = job;
    d.colorSpace = space;
    d.interleaved = interleaved;
    d.depth = depth;
    d.width = w;
    d.height = h;
    d.data = data.data();
    d.dataSize = int32_t(data.size());
    if (!palette.empty()) {
      d.paletteDepth = 8;
      // Entries of space 2 take three bytes each and those of space 3 one, so six bytes make two
      // entries or six.
      d.paletteEntries = uint16_t(space == 2 ? palette.size() / 3 : palette.size());
      d.paletteBytes = uint16_t(palette.size());
      d.palette = palette.data();
    }
  }
};

int BlackWhite(const Image& i) {
  // Neither 0 nor 1, so a successful call that forgot to write the flag would show up as 9.
  uint8_t flag = 9;
  if (IMG_RopData_IsBlackWhite(&i.d, &flag) != 0) return -1;
  return flag;
}

TEST(RopImage, BlackAndWhiteByColourSpaceAndDepth) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const Bytes white{255, 255, 255}, black{0, 0, 0};
  // The planar row reads pixel 0 from samples 0, 2 and 4 and pixel 1 from 1, 3 and 5. One-bit grey
  // passes with any bits, since its samples can only be 0 or the maximum. The last two rows expect
  // a refusal, not a 0.
  struct Row {
    const char* what;
    Image image;
    int expected;
  } rows[] = {
      {"rgb 8 bw", Image(job, 0, 8, 2, 1, {0, 0, 0, 255, 255, 255}), 1},
      {"rgb 8 grey", Image(job, 0, 8, 2, 1, {0, 0, 0, 128, 128, 128}), 0},
      {"rgb 4 interleaved", Image(job, 0, 4, 2, 1, {0xFF, 0xF0, 0x00}), 1},  // (15,15,15) (0,0,0)
      {"rgb 4 not max", Image(job, 0, 4, 2, 1, {0xFF, 0xE0, 0x00}), 0},
      {"rgb planes", Image(job, 0, 8, 2, 1, {0, 255, 0, 255, 0, 255}, {}, 0), 1},
      {"grey 8", Image(job, 1, 8, 3, 1, {0, 255, 0}), 1},
      {"grey 8 mid", Image(job, 1, 8, 3, 1, {0, 254, 0}), 0},
      {"grey 1", Image(job, 1, 1, 9, 1, {0xA5, 0x80}), 1},
      {"indexed rgb 8", Image(job, 2, 8, 2, 1, {0, 1}, {0, 0, 0, 255, 255, 255}), 1},
      {"indexed rgb 8 red", Image(job, 2, 8, 2, 1, {0, 1}, {0, 0, 0, 255, 0, 0}), 0},
      {"indexed ink 8", Image(job, 3, 8, 2, 1, {0, 1}, {255, 0}), 1},
      {"two-colour rgb {white, black}", Image(job, 2, 1, 8, 1, {0x0F}, {255, 255, 255, 0, 0, 0}), 1},
      {"two-colour rgb {black, black}", Image(job, 2, 1, 8, 1, {0x0F}, {0, 0, 0, 0, 0, 0}), 0},
      {"two-colour one entry", Image(job, 2, 1, 8, 1, {0x00}, {255, 255, 255}), 1},
      {"two-colour ink {white, black}", Image(job, 3, 1, 8, 1, {0x0F}, {0, 255}), 1},
      {"grey planes: no classifier", Image(job, 1, 8, 2, 1, {0, 255}, {}, 0), -1},
      {"unknown space", Image(job, 5, 8, 2, 1, {0, 255}), -1},
  };
  for (const Row& row : rows) EXPECT_EQ(BlackWhite(row.image), row.expected) << row.what;
}

TEST(RopImage, PaletteIndexAndDataSizeAreChecked) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  // Index 2 of a two-entry palette is no colour of it: other, never a read
  // past the palette.
  EXPECT_EQ(BlackWhite(Image(job, 2, 8, 2, 1, {0, 2}, {0, 0, 0, 255, 255, 255})), 0);
  // Byte 0x03 holds the indices 0 and 3, and 3 lies outside the two entries.
  EXPECT_EQ(BlackWhite(Image(job, 3, 4, 2, 1, {0x03}, {0, 255})), 0);
  // A palette whose bytes are fewer than its entries claim.
  Image shortPalette(job, 2, 8, 2, 1, {0, 1}, {0, 0, 0, 255, 255, 255});
  // The entry count stays 2, but entry 1 needs bytes 3 to 5 and only 4 bytes are declared, so its
  // pixel is other.
  shortPalette.d.paletteBytes = 4;
  EXPECT_EQ(BlackWhite(shortPalette), 0);
  // Data shorter than its rows: refused, not read.
  Image shortData(job, 1, 8, 4, 2, {0, 255, 0, 255, 0});
  // Four by two grey pixels need 8 bytes and only 5 are there.
  EXPECT_EQ(BlackWhite(shortData), -1);
  IMG_RopMask mask{};
  EXPECT_EQ(IMG_RopData_MakeMask(&shortData.d, &mask), -1);
  Image noData(job, 0, 8, 1, 1, {});
  // Set by hand because an empty vector may still return a pointer that is not null.
  noData.d.data = nullptr;
  EXPECT_EQ(BlackWhite(noData), -1);
  Image noJob(job, 1, 8, 1, 1, {0});
  noJob.d.job = nullptr;
  EXPECT_EQ(BlackWhite(noJob), -1);
}

TEST(RopImage, MaskMarksWhitePixelsOrTakesTwoColourBits) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  // Taken after the job exists, so the comparison at the end counts only what the masks allocate.
  const int64_t baseline = heap.InUse();
  IMG_RopMask mask{};
  // Two-colour {white, black}: the image's bits, inverted 1.
  Image wb(job, 2, 1, 10, 2, {0xC0, 0x40, 0x3F, 0x80}, {255, 255, 255, 0, 0, 0});
  ASSERT_EQ(IMG_RopData_MakeMask(&wb.d, &mask), 0);
  EXPECT_EQ(mask.size, 4);
  // Width 10 takes two bytes per row in image and mask alike, so all four bytes are carried over
  // unchanged, padding bits included.
  EXPECT_EQ(Bytes(mask.data, mask.data + 4), wb.data);
  EXPECT_EQ(mask.inverted, 1);
  // Each mask is freed before the next call, because MakeMask replaces the struct without
  // releasing its buffer.
  IMG_RopMask_Free(job, &mask);
  Image bw(job, 2, 1, 10, 2, {0xC0, 0x40, 0x3F, 0x80}, {0, 0, 0, 255, 255, 255});
  ASSERT_EQ(IMG_RopData_MakeMask(&bw.d, &mask), 0);
  // Same bits as before; only the swapped palette turns the flag, as entry 0 is now black.
  EXPECT_EQ(mask.inverted, 0);
  IMG_RopMask_Free(job, &mask);
  // Grey: bits set where white (0), rows padded to bytes.
  Image grey(job, 1, 8, 9, 2, {0, 255, 255, 0, 255, 255, 255, 255, 0, 255, 255, 255, 255, 255, 255, 255, 255, 128});
  ASSERT_EQ(IMG_RopData_MakeMask(&grey.d, &mask), 0);
  EXPECT_EQ(mask.size, 4);
  // Row 0 is white at pixels 0, 3 and 8, giving 0x90 and 0x80. Row 1 has no 0, and its final 128
  // is other, so its bits stay clear.
  EXPECT_EQ(Bytes(mask.data, mask.data + 4), (Bytes{0x90, 0x80, 0x00, 0x00}));
  EXPECT_EQ(mask.inverted, 0);
  IMG_RopMask_Free(job, &mask);
  // An image of height 0 makes an empty mask.
  Image empty(job, 1, 8, 9, 0, {});
  ASSERT_EQ(IMG_RopData_MakeMask(&empty.d, &mask), 0);
  EXPECT_EQ(mask.size, 0);
  EXPECT_EQ(mask.data, nullptr);
  // The empty mask has no buffer to free, so equality here also shows that the three masks before
  // it were returned.
  EXPECT_EQ(heap.InUse(), baseline);
}

TEST(RopImage, RelationOfTwoColourImagesByBytes) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const Bytes bwPalette{0, 0, 0, 255, 255, 255};
  Image a(job, 2, 1, 16, 2, {0x0F, 0xF0, 0x33, 0xCC}, bwPalette);
  uint8_t usable = 9;
  uint32_t masks[2] = {9, 9};
  // An image against itself: the first bits agree, so nothing is inverted and each colour meets
  // only itself.
  ASSERT_EQ(IMG_RopData_RelateImages(&a.d, &a.d, &usable, masks), 0);
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(masks[1], IMG_PIXEL_BLACK);
  EXPECT_EQ(masks[0], IMG_PIXEL_WHITE);
  Image complement(job, 2, 1, 16, 2, {0xF0, 0x0F, 0xCC, 0x33}, bwPalette);
  // 0x0F and 0xF0 differ in the top bit, so the complement is tried and fits all four bytes; black
  // then meets white and white meets black.
  ASSERT_EQ(IMG_RopData_RelateImages(&a.d, &complement.d, &usable, masks), 0);
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(masks[1], IMG_PIXEL_WHITE);
  EXPECT_EQ(masks[0], IMG_PIXEL_BLACK);
  // Only the last bit differs (0xCD for 0xCC). That is a valid call with an unusable result, so it
  // returns 0 and not -1.
  Image other(job, 2, 1, 16, 2, {0x0F, 0xF0, 0x33, 0xCD}, bwPalette);
  ASSERT_EQ(IMG_RopData_RelateImages(&a.d, &other.d, &usable, masks), 0);
  EXPECT_EQ(usable, 0);
  Image threeEntries(job, 2, 1, 16, 2, {0x0F, 0xF0, 0x33, 0xCC}, {0, 0, 0, 255, 255, 255, 1, 1, 1});
  // A one-bit image may declare one or two entries; a third is refused before any pixel byte is
  // compared.
  EXPECT_EQ(IMG_RopData_RelateImages(&a.d, &threeEntries.d, &usable, masks), -1);
  // Other sizes: not usable, nothing read.
  Image smaller(job, 2, 1, 8, 2, {}, bwPalette);
  smaller.d.data = nullptr;
  // Succeeds although the data pointer is null, because the sizes are compared before readability
  // is tested.
  ASSERT_EQ(IMG_RopData_RelateImages(&a.d, &smaller.d, &usable, masks), 0);
  EXPECT_EQ(usable, 0);
  EXPECT_EQ(masks[0] | masks[1], 0u);
}

TEST(RopImage, RelationPixelByPixel) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  // Ink values: 255 is black and 0 white, so the first two pixels are black. The RGB image below
  // shows the same picture with the numbers reversed.
  Image ref(job, 1, 8, 4, 1, {255, 255, 0, 0});
  Image same(job, 0, 8, 4, 1, {0, 0, 0, 0, 0, 0, 255, 255, 255, 255, 255, 255});
  uint8_t usable = 9;
  uint32_t masks[2];
  ASSERT_EQ(IMG_RopData_RelateImages(&ref.d, &same.d, &usable, masks), 0);
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(masks[1], IMG_PIXEL_BLACK);
  EXPECT_EQ(masks[0], IMG_PIXEL_WHITE);
  Image grey(job, 1, 8, 4, 1, {255, 100, 0, 7});
  // Black meets 255 and 100, white meets 0 and 7, so both sets hold other and the scan gives up at
  // the last pixel.
  ASSERT_EQ(IMG_RopData_RelateImages(&ref.d, &grey.d, &usable, masks), 0);
  EXPECT_EQ(usable, 0);  // both sides mixed
  Image half(job, 1, 8, 4, 1, {255, 100, 0, 0});
  ASSERT_EQ(IMG_RopData_RelateImages(&ref.d, &half.d, &usable, masks), 0);
  // One side that stays a single colour is enough: black meets black and other, while white meets
  // only white.
  EXPECT_EQ(usable, 1);
  EXPECT_EQ(masks[1], IMG_PIXEL_BLACK | IMG_PIXEL_OTHER);
  EXPECT_EQ(masks[0], IMG_PIXEL_WHITE);
  // A reference pixel that is neither black nor white is an error.
  EXPECT_EQ(IMG_RopData_RelateImages(&grey.d, &ref.d, &usable, masks), -1);
}

TEST(RopImage, DescribeTakesTheImageAndItsPalette) {
  RopHeap heap;
  IMG_Context* job = heap.job();
  const uint8_t px[2] = {0x0F, 0xF0}, pal[6] = {0, 0, 0, 255, 255, 255};
  IMG_ImageRecord block{};
  block.width = 8;
  block.rowSize = 1;
  block.height = 2;
  block.colorSpace = 2;
  block.order = 1;
  block.depth = 1;
  // Eight one-bit pixels fill one byte per row, so two rows make 2 bytes.
  block.imageSize = 2;
  block.paletteEntries = 2;
  block.paletteByteSize = 6;
  IMG_Command* c = IMG_Command_DrawImage_Create(job, &block, nullptr, pal, px, 0);
  IMG_RopImage d;
  ASSERT_EQ(IMG_CommandImage_Describe(job, c, &d), 0);
  EXPECT_EQ(d.colorSpace, 2);
  EXPECT_EQ(d.depth, 1);
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.paletteDepth, 8);
  EXPECT_EQ(d.paletteEntries, 2);
  EXPECT_EQ(d.paletteBytes, 6);
  EXPECT_EQ(d.dataSize, 2);
  uint8_t flag = 0;
  // The command is still held here, since d points at its image and palette.
  ASSERT_EQ(IMG_RopData_IsBlackWhite(&d, &flag), 0);
  EXPECT_EQ(flag, 1);
  IMG_Command* other = IMG_Command_InitClip_Create(job);
  // A valid command of another kind is refused as well, not just an invalid one.
  EXPECT_EQ(IMG_CommandImage_Describe(job, other, &d), -1);
  IMG_Command_Release(other);
  IMG_Command_Release(c);
}

}  // namespace
