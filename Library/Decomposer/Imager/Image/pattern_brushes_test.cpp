/*
 * Takes each kind of brush through create, realize, select and destroy, and checks the descriptor
 * and cell bytes that the recording page received. The matrices are the identity, a quarter turn,
 * a doubling and a shear, which together cover copied, turned, enlarged and refused cells. Cell
 * bytes are read from the page after select, so each realize must succeed before its results mean
 * anything.
 */
#include "pattern_brushes.h"

#include <gtest/gtest.h>

#include <vector>

#include "testing_page.h"

namespace {

using velgfx::testing::RecordingPage;

using velgfx::testing::kIdentity;

// Polarity 1 makes set bits 0 and clear bits 255 in the realised cell. Only the first byte of each
// colour is set, so a change to the other two shows.
IMG_HatchRecord Hatch(int32_t style, float x = 0, float y = 0) {
  IMG_HatchRecord r{};
  r.x = x, r.y = y, r.style = style, r.polarity = 1, r.identifier = 7;
  r.foreground[0] = 10, r.background[0] = 200;
  return r;
}

TEST(PatternBrushes, HatchCellUnderTheIdentity) {
  RecordingPage page;
  const IMG_HatchRecord r = Hatch(1, -3, 5);
  IMG_Brush* b = IMG_HatchBrush_Create(page.context(), &r);
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(b->realize(b, &kIdentity), 0);
  ASSERT_EQ(b->select(b, page.pi()), 0);
  const IMG_PatternDescriptor& d = page.pattern;
  EXPECT_EQ(d.width, 8);
  EXPECT_EQ(d.height, 8);
  // Eight one-byte rows have grown to 64 bytes, one for each pixel.
  EXPECT_EQ(d.dataSize, 64);
  EXPECT_EQ(d.kind, 0);
  EXPECT_EQ(d.identifier, 7);
  EXPECT_EQ(d.xOrigin, 5) << "a negative origin moves by a cell";
  EXPECT_EQ(d.yOrigin, 5);
  // Style 1 is set everywhere but in its fourth row, so only y = 3 gives 255.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(page.patternData[size_t(8 * y + x)], y == 3 ? 255 : 0) << x << "," << y;
  b->destroy(b);
  // Styles end at 6.
  const IMG_HatchRecord bad = Hatch(7);
  EXPECT_EQ(IMG_HatchBrush_Create(page.context(), &bad), nullptr);
}

TEST(PatternBrushes, ColoursAndTurns) {
  RecordingPage page;
  // A grey foreground becomes its complement on all three bytes.
  IMG_HatchRecord r = Hatch(3);
  r.foregroundColorSpace = 1;
  IMG_Brush* b = IMG_HatchBrush_Create(page.context(), &r);
  ASSERT_EQ(b->realize(b, &kIdentity), 0);
  b->select(b, page.pi());
  // The byte was 0 before, so 245 is 255 - 10 taken from the first byte. The background keeps its
  // 200 because its colour space is 0.
  EXPECT_EQ(page.pattern.foreground[2], 245);
  EXPECT_EQ(page.pattern.background[0], 200);
  // The diagonal of style 3 under a quarter turn runs the other way.
  b->destroy(b);
  b = IMG_HatchBrush_Create(page.context(), &r);
  const IMG_Matrix quarter{0, 1, -1, 0, 0, 0};
  ASSERT_EQ(b->realize(b, &quarter), 0);
  b->select(b, page.pi());
  // The clear bits of style 3 lie where x = y. The turn sends (x, y) to (7 - y, x), so their sum
  // becomes 7.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(page.patternData[size_t(8 * y + x)], x + y == 7 ? 255 : 0) << x << "," << y;
  b->destroy(b);
  // A shear realises nothing.
  b = IMG_HatchBrush_Create(page.context(), &r);
  // With both a diagonal and an off-diagonal term the axes no longer meet at right angles, and no
  // orientation fits.
  const IMG_Matrix shear{1, 0, 0.5f, 1, 0, 0};
  EXPECT_EQ(b->realize(b, &shear), -1);
  b->destroy(b);
}

TEST(PatternBrushes, MaskCells) {
  RecordingPage page;
  // 10 x 3, one column set: 2 bytes a row.
  const uint8_t cell[6] = {0x40, 0x00, 0x40, 0x00, 0x40, 0x00};
  IMG_MaskRecord r{};
  // The size is exactly what the cell needs, 2 bytes by 3 rows, so one byte fewer is refused at
  // the end.
  r.width = 10, r.height = 3, r.dataSize = 6, r.polarity = 0, r.identifier = 9;
  IMG_Brush* b = IMG_MaskBrush_Create(page.context(), &r, cell);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<IMG_PatternBrush*>(b)->rowBytes, 2);
  EXPECT_EQ(reinterpret_cast<IMG_PatternBrush*>(b)->polarity, 1) << "record polarity 0";
  const IMG_Matrix quarter{0, 1, -1, 0, 0, 0};
  ASSERT_EQ(b->realize(b, &quarter), 0);
  ASSERT_EQ(b->select(b, page.pi()), 0);
  EXPECT_EQ(page.pattern.width, 3) << "a quarter turn swaps the sizes";
  EXPECT_EQ(page.pattern.height, 10);
  EXPECT_EQ(page.pattern.kind, 1);
  // 0x40 is the second pixel from the left. The turn makes column 1 into row 1, and its set bits
  // come out as 0.
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(page.patternData[size_t(3 * y + x)], y == 1 ? 0 : 255) << x << "," << y;
  b->destroy(b);
  r.dataSize = 5;
  EXPECT_EQ(IMG_MaskBrush_Create(page.context(), &r, cell), nullptr) << "fewer bytes than the cell holds";
}

TEST(PatternBrushes, RasterCells) {
  RecordingPage page;
  const uint8_t grey[2] = {0, 100};
  IMG_RasterRecord r{};
  r.width = 2, r.height = 1, r.dataSize = 2, r.colorSpace = 1, r.order = 1, r.depth = 8, r.identifier = 3;
  IMG_Brush* b = IMG_RasterBrush_Create(page.context(), &r, grey);
  // One row of two pixels becomes 4 x 2, with each source pixel repeated twice both ways.
  const IMG_Matrix twice{2, 0, 0, 2, 0, 0};
  ASSERT_EQ(b->realize(b, &twice), 0);
  ASSERT_EQ(b->select(b, page.pi()), 0);
  EXPECT_EQ(page.pattern.width, 4);
  EXPECT_EQ(page.pattern.height, 2);
  EXPECT_EQ(page.pattern.kind, 2);
  EXPECT_EQ(page.pattern.transparent, 1);
  // Raster brushes carry no colours of their own, so the descriptor's stay zero.
  EXPECT_EQ(page.pattern.foreground[0], 0);
  ASSERT_EQ(page.patternData.size(), 32u) << "four bytes a pixel";
  EXPECT_EQ(page.patternData[0], 255);
  EXPECT_EQ(page.patternData[8 + 1], 155) << "third pixel: source pixel 1, 255 - 100";
  // The record said grey; after realising, the cell holds three-channel colour.
  EXPECT_EQ(reinterpret_cast<IMG_PatternBrush*>(b)->colorSpace, 0);
  b->destroy(b);
  const uint8_t rgb[6] = {1, 2, 3, 4, 5, 6};
  r.colorSpace = 0, r.dataSize = 6;
  b = IMG_RasterBrush_Create(page.context(), &r, rgb);
  ASSERT_EQ(b->realize(b, &kIdentity), 0);
  b->select(b, page.pi());
  // The second pixel starts at byte 4 because each takes four bytes, and three-channel values pass
  // through without being complemented.
  EXPECT_EQ((std::vector<uint8_t>(page.patternData.begin() + 4, page.patternData.begin() + 7)),
            (std::vector<uint8_t>{4, 5, 6}));
  b->destroy(b);
}

}  // namespace
