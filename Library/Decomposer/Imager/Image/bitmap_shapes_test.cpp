#include "bitmap_shapes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "testing_page.h"

namespace {

using velgfx::testing::RecordingPage;

const IMG_Matrix kIdentity{1, 0, 0, 1, 0, 0};
const IMG_Matrix kShear{1, 0, 0.5f, 1, 0, 0};

IMG_ImageMaskRecord Mask(uint16_t w, uint16_t h, float a, float d) {
  IMG_ImageMaskRecord r{};
  r.x = 10, r.y = 20, r.a = a, r.d = d;
  r.width = w, r.height = h;
  r.dataSize = int32_t((w + 7) / 8 * h);
  r.invertedPolarity = 0;
  r.centreSnap = 1;
  return r;
}

TEST(BitmapShapes, MasksAreReducedToTheDeviceAndStretchedByThePage) {
  RecordingPage page;
  std::vector<uint8_t> bits(13 * 100, 0);
  for (int y = 0; y < 100; ++y) bits[size_t(13 * y + 1)] = 0xFF;  // columns 8..15 set
  // 100 x 100 onto 50 x 200: halved across, kept down.
  IMG_ImageMaskRecord r = Mask(100, 100, 2.0f, 0.5f);
  IMG_BitmapShape* s = IMG_MaskShape_Create(page.context(), &r, bits.data());
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(page.bitmap.width, 50);
  EXPECT_EQ(page.bitmap.height, 100);
  EXPECT_EQ(page.bitmap.deviceWidth, 50);
  EXPECT_EQ(page.bitmap.deviceHeight, 200);
  EXPECT_EQ(page.bitmap.x, 10);
  EXPECT_EQ(page.bitmap.y, 20);
  EXPECT_EQ(page.bitmap.polarity, 1);
  // Columns 4..7 of the halved mask hold the set source columns 8..15;
  // polarity 0 inverts them on the way.
  EXPECT_EQ(page.bitmapData[0], 0xF0);
  EXPECT_EQ(page.Opened(), page.Closed());
  s->destroy(s);

  // Same size under the identity: handed on as it is.
  IMG_ImageMaskRecord same = Mask(100, 100, 1.0f, 1.0f);
  s = IMG_MaskShape_Create(page.context(), &same, bits.data());
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(page.bitmap.data, bits.data());
  EXPECT_EQ(page.bitmap.polarity, 0);
  s->destroy(s);
}

TEST(BitmapShapes, FailedMaskAndGlyphDrawsAnswerFailureAndCloseTheirBracket) {
  RecordingPage page;
  std::vector<uint8_t> bits(8, 0xFF);
  IMG_ImageMaskRecord r = Mask(8, 8, 1, 1);
  IMG_BitmapShape* s = IMG_MaskShape_Create(page.context(), &r, bits.data());
  EXPECT_EQ(s->draw(s, page.pi(), page.filter(), &kShear), -1);
  EXPECT_EQ(page.Opened(), 1);
  EXPECT_EQ(page.Closed(), 1);
  s->destroy(s);

  uint8_t glyph[18 + 3 * 2] = {};
  const float offset[2] = {1, 2};
  std::memcpy(glyph + 4, offset, 8);
  const uint16_t height = 2, width = 20;
  std::memcpy(glyph + 12, &height, 2);
  std::memcpy(glyph + 14, &width, 2);
  glyph[16] = 3;
  const IMG_Point at{10, 10};
  s = IMG_GlyphShape_Create(page.context(), &at, glyph);
  EXPECT_EQ(s->draw(s, page.pi(), page.filter(), &kShear), -1);
  EXPECT_EQ(page.Opened(), page.Closed());
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(page.glyph.rowBits, 24) << "three bytes a row";
  EXPECT_EQ(page.glyph.x, 11);
  EXPECT_EQ(page.glyph.y, 12);
  EXPECT_EQ(page.glyph.size, 6);
  EXPECT_EQ(page.Opened(), page.Closed());
  s->destroy(s);
}

IMG_ImageRecord Image(uint16_t w, uint16_t h, int32_t space, uint8_t depth, uint16_t rowSize) {
  IMG_ImageRecord r{};
  r.x = 0, r.y = 0, r.a = 1, r.d = 1;
  r.width = w, r.rowSize = rowSize, r.height = h;
  r.colorSpace = space, r.depth = depth, r.order = 1;
  r.imageSize = rowSize * h;
  r.centreSnap = 1;
  r.scaleX = r.scaleY = 1;
  return r;
}

TEST(BitmapShapes, ImagesInDeviceOrder) {
  RecordingPage page;
  // A 3 x 2 palette image (8-bit indices) turned a quarter: 2 x 3 rows of
  // indices behind the palette as colour table.
  const uint8_t indices[6] = {0, 1, 2, 3, 4, 5};
  uint8_t palette[18];
  for (int i = 0; i < 18; ++i) palette[i] = uint8_t(10 * i);
  IMG_ImageRecord r = Image(3, 2, 2, 8, 3);
  r.paletteEntries = 6, r.paletteByteSize = 18;
  IMG_BitmapShape* s = IMG_ImageShape_Make(page.context(), &r, nullptr, palette, indices, nullptr);
  ASSERT_NE(s, nullptr);
  const IMG_Matrix quarter{0, 1, -1, 0, 100, 0};
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &quarter), 0);
  EXPECT_EQ(page.image.format, 2);
  EXPECT_EQ(page.image.sourceWidth, 2);
  EXPECT_EQ(page.image.sourceHeight, 3);
  EXPECT_EQ(page.image.deviceWidth, 2);
  EXPECT_EQ(page.image.x, 98);
  ASSERT_EQ(page.imageBlock.size(), 768u + 6);
  EXPECT_EQ(page.imageBlock[5], 50) << "the palette is the colour table";
  // First output row: source column 0 from the last row upward.
  EXPECT_EQ((std::vector<uint8_t>(page.imageBlock.begin() + 768, page.imageBlock.end())),
            (std::vector<uint8_t>{3, 0, 4, 1, 5, 2}));
  EXPECT_EQ(page.calls.back(), "endObject");
  s->destroy(s);
}

TEST(BitmapShapes, OneBitGreyImagesGoAsBits) {
  RecordingPage page;
  // 12 x 2 one-bit grey rows, kept as bits: rows of 2 bytes.
  const uint8_t rows[4] = {0xA5, 0xF0, 0x3C, 0x10};
  IMG_ImageRecord r = Image(12, 2, 1, 1, 2);
  IMG_BitmapShape* s = IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, rows, nullptr);
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(page.image.format, 1);
  ASSERT_EQ(page.imageBlock.size(), 768u + 4);
  EXPECT_EQ(page.imageBlock[768], 0xA5);
  EXPECT_EQ(page.imageBlock[769] & 0xF0, 0xF0);
  EXPECT_EQ(page.imageBlock[770], 0x3C);
  EXPECT_EQ(page.imageBlock[3], 254) << "grey ramp, darkest last";
  s->destroy(s);
}

TEST(BitmapShapes, ImagesReducedAveragedAndThroughFiles) {
  RecordingPage page;
  // 4 x 2 colour onto 2 x 1 device pixels, averaged 2 x 2.
  uint8_t rgb[24];
  for (int i = 0; i < 24; ++i) rgb[i] = uint8_t(i * 10);
  IMG_ImageRecord r = Image(4, 2, 0, 8, 12);
  r.a = 2, r.d = 2;
  r.averagingEnable = 1;
  IMG_BitmapShape* s = IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, rgb, nullptr);
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(page.image.format, 0);
  EXPECT_EQ(page.image.sourceWidth, 2);
  EXPECT_EQ(page.image.sourceHeight, 1);
  ASSERT_EQ(page.imageBlock.size(), 6u);
  EXPECT_EQ(page.imageBlock[0], (0 + 30 + 120 + 150) / 4);
  s->destroy(s);

  // The same rows into the page manager's file.
  page.answerWithFile = true;
  s = IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, rgb, nullptr);
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  uint8_t written[6] = {};
  std::rewind(page.imageFile);
  ASSERT_EQ(std::fread(written, 1, 6, page.imageFile), 6u);
  EXPECT_EQ(written[0], (0 + 30 + 120 + 150) / 4);
  s->destroy(s);

  // A failed start still closes the bracket.
  page.failStart = true;
  s = IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, rgb, nullptr);
  EXPECT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), -1);
  EXPECT_EQ(page.Opened(), page.Closed());
  s->destroy(s);
}

TEST(BitmapShapes, ImagesThatCannotBeMadeOrDrawn) {
  RecordingPage page;
  const uint8_t data[8] = {};
  IMG_ImageRecord r = Image(4, 2, 1, 8, 4);
  for (const float scale : {0.0f, 1.5f}) {
    IMG_ImageRecord bad = r;
    bad.scaleX = scale;
    EXPECT_EQ(IMG_ImageShape_Make(page.context(), &bad, nullptr, nullptr, data, nullptr), nullptr) << scale;
  }
  IMG_ImageRecord shortRows = r;
  shortRows.rowSize = 3;
  EXPECT_EQ(IMG_ImageShape_Make(page.context(), &shortRows, nullptr, nullptr, data, nullptr), nullptr);
  const uint8_t palette[3] = {};
  EXPECT_EQ(IMG_ImageShape_Make(page.context(), &r, nullptr, palette, data, nullptr), nullptr) << "grey with a palette";
  EXPECT_EQ(IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, nullptr, "/nonexistent/image"), nullptr);
  // A device rectangle that rounds to no width draws nothing.
  IMG_ImageRecord thin = r;
  thin.a = 100;
  thin.centreSnap = 0;
  IMG_BitmapShape* s = IMG_ImageShape_Make(page.context(), &thin, nullptr, nullptr, data, nullptr);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  EXPECT_EQ(std::count(page.calls.begin(), page.calls.end(), "startImage"), 0);
  s->destroy(s);
}

}  // namespace
