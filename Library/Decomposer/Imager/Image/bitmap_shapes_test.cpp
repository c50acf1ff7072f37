#include "bitmap_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "testing_page.h"

namespace {

using velgfx::testing::RecordingPage;

using velgfx::testing::kIdentity;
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

IMG_ImageRecord ImageRecord(uint16_t w, uint16_t h, int32_t space, uint8_t depth, uint16_t rowSize) {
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
  IMG_ImageRecord r = ImageRecord(3, 2, 2, 8, 3);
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
  IMG_ImageRecord r = ImageRecord(12, 2, 1, 1, 2);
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
  IMG_ImageRecord r = ImageRecord(4, 2, 0, 8, 12);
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
  IMG_ImageRecord r = ImageRecord(4, 2, 1, 8, 4);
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

// A soft-edged disc on a ground that darkens to the right, w x w grey
// levels (amounts of black): more levels than the enlarger copies as
// blocks.
std::vector<uint8_t> Disc(int w) {
  std::vector<uint8_t> v(size_t(w) * size_t(w));
  for (int y = 0; y < w; ++y)
    for (int x = 0; x < w; ++x) {
      const double dx = x - (w - 1) / 2.0, dy = y - (w - 1) / 2.0;
      const double edge = (w / 2.0 - 1.5 - std::sqrt(dx * dx + dy * dy)) * 80 + 128;
      v[size_t(y * w + x)] = uint8_t(std::clamp(edge, 3.0 * x, 255.0));
    }
  return v;
}

// Doubled blocks in which the four pixels differ: none when each source
// pixel is copied into its 2 x 2 block.
size_t MixedBlocks(const std::vector<uint8_t>& doubled, int w, int n) {
  size_t mixed = 0;
  const size_t row = size_t(2 * w * n);
  for (int y = 0; y < 2 * w; y += 2)
    for (int x = 0; x < 2 * w; ++x) {
      const size_t at = size_t(y) * row + size_t(x) * size_t(n);
      const uint8_t v = doubled[at];
      mixed += (x % 2 == 0) && (doubled[at + size_t(n)] != v || doubled[at + row] != v || doubled[at + row + size_t(n)] != v);
    }
  return mixed;
}

TEST(BitmapShapes, StronglyEnlargedImagesAreDoubledSmoothlyInDeviceOrder) {
  constexpr int kW = 16;
  const std::vector<uint8_t> disc = Disc(kW);
  auto draw = [](RecordingPage& page, IMG_ImageRecord r, const uint8_t* data, const IMG_Matrix& m) {
    IMG_BitmapShape* s = IMG_ImageShape_Make(page.context(), &r, nullptr, nullptr, data, nullptr);
    EXPECT_EQ(s->draw(s, page.pi(), page.filter(), &m), 0);
    s->destroy(s);
    EXPECT_EQ(page.Opened(), page.Closed());
    return std::vector<uint8_t>(page.imageBlock.begin() + (page.image.format == 0 ? 0 : 768), page.imageBlock.end());
  };
  IMG_ImageRecord r = ImageRecord(kW, kW, 1, 8, kW);
  r.a = r.d = 0.125f;  // eight device pixels a source pixel
  r.enlargementEnable = 1;
  RecordingPage page;
  const std::vector<uint8_t> doubled = draw(page, r, disc.data(), kIdentity);
  EXPECT_EQ(page.image.format, 2);
  EXPECT_EQ(page.image.deviceWidth, 8 * kW);
  EXPECT_EQ(page.image.sourceWidth, 2 * kW) << "the block the page manager stretches is the doubled one";
  EXPECT_EQ(page.image.sourceHeight, 2 * kW);
  ASSERT_EQ(doubled.size(), size_t(4 * kW * kW));
  EXPECT_EQ(page.imageBlock[3], 254) << "grey ramp as colour table";
  // The ground and the disc's middle keep their values; along the outline
  // the doubled pixels are interpolated, not copied in blocks.
  EXPECT_EQ(doubled[0], disc[0]);
  EXPECT_EQ(doubled[size_t(kW * 2 * kW + kW)], 0xFF);
  EXPECT_GT(MixedBlocks(doubled, kW, 1), size_t(kW)) << "the outline is smoothed";

  // Without the setting, or below four times, the source goes as it is.
  IMG_ImageRecord plain = r;
  plain.enlargementEnable = 0;
  RecordingPage page2;
  EXPECT_EQ(draw(page2, plain, disc.data(), kIdentity), disc);
  IMG_ImageRecord small = r;
  small.a = small.d = 0.5f;
  RecordingPage page3;
  EXPECT_EQ(draw(page3, small, disc.data(), kIdentity).size(), disc.size());

  // Turned a quarter: the same as the upright image of the turned source.
  std::vector<uint8_t> turned(disc.size());
  std::vector<uint8_t> asymmetric = disc;
  for (int x = 0; x < kW; ++x) asymmetric[size_t(x)] = 0x80;  // a grey first row tells the turn
  for (int y = 0; y < kW; ++y)
    for (int x = 0; x < kW; ++x) turned[size_t(x * kW + (kW - 1 - y))] = asymmetric[size_t(y * kW + x)];
  const IMG_Matrix quarter{0, 1, -1, 0, 1000, 0};
  RecordingPage page4, page5;
  const std::vector<uint8_t> viaTurn = draw(page4, r, asymmetric.data(), quarter);
  EXPECT_EQ(page4.image.sourceWidth, 2 * kW);
  EXPECT_EQ(viaTurn, draw(page5, r, turned.data(), kIdentity));

  // Colour data: three bytes a pixel, into the page manager's file.
  std::vector<uint8_t> rgb(size_t(3 * kW * kW));
  for (size_t i = 0; i < disc.size(); ++i) rgb[3 * i] = disc[i], rgb[3 * i + 1] = 0x40, rgb[3 * i + 2] = ~disc[i];
  IMG_ImageRecord colour = ImageRecord(kW, kW, 0, 8, 3 * kW);
  colour.a = colour.d = 0.125f;
  colour.enlargementEnable = 1;
  RecordingPage page6;
  page6.answerWithFile = true;
  draw(page6, colour, rgb.data(), kIdentity);
  EXPECT_EQ(page6.image.format, 0);
  std::vector<uint8_t> written(size_t(3 * 4 * kW * kW) + 1);
  std::rewind(page6.imageFile);
  ASSERT_EQ(std::fread(written.data(), 1, written.size(), page6.imageFile), written.size() - 1);
  written.pop_back();
  EXPECT_EQ(written[0], disc[0]);
  EXPECT_EQ(written[1], 0x40);
  EXPECT_EQ(written[2], uint8_t(~disc[0]));
  EXPECT_GT(MixedBlocks(written, kW, 3), size_t(kW));
}

TEST(BitmapShapes, TheMaskSmootherBlendsReducedMasksByCoverage) {
  // 100 x 100, one set column (10) and one set row (41); polarity 1.
  std::vector<uint8_t> bits(13 * 100, 0);
  for (int y = 0; y < 100; ++y) bits[size_t(13 * y + 1)] = 0x20;
  for (int x = 0; x < 13; ++x) bits[size_t(13 * 41 + x)] = 0xFF;
  IMG_ImageMaskRecord r = Mask(100, 100, 2.0f, 2.0f);  // onto 50 x 50
  r.invertedPolarity = 1;
  r.smoothingEnableA = 1;
  for (const bool file : {false, true}) {
    RecordingPage page;
    page.answerWithFile = file;
    IMG_BitmapShape* s = IMG_MaskShape_Create(page.context(), &r, bits.data());
    ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
    s->destroy(s);
    EXPECT_NE(std::find(page.calls.begin(), page.calls.end(), "startImageMask"), page.calls.end());
    EXPECT_EQ(std::count(page.calls.begin(), page.calls.end(), "endImageMask"), 1);
    EXPECT_EQ(page.image.sourceWidth, 50);
    EXPECT_EQ(page.image.deviceWidth, 50);
    std::vector<uint8_t> got = page.imageBlock;
    if (file) {
      got.resize(50 * 50);
      std::rewind(page.imageFile);
      ASSERT_EQ(std::fread(got.data(), 1, got.size(), page.imageFile), got.size());
    }
    ASSERT_EQ(got.size(), 2500u);
    // A 2 x 2 window over the column or the row is half covered, over
    // both three quarters; the mask's colour is blended by these bytes.
    EXPECT_EQ(got[size_t(5)], 127) << "column 10 at half strength";
    EXPECT_EQ(got[size_t(10 * 50 + 5)], 127);
    EXPECT_EQ(got[size_t(20 * 50 + 30)], 127) << "row 41";
    EXPECT_EQ(got[size_t(20 * 50 + 5)], 191) << "where they cross";
    EXPECT_EQ(got[size_t(10 * 50 + 30)], 0) << "untouched";
    EXPECT_EQ(got[size_t(0)], 0);
    EXPECT_EQ(page.Opened(), page.Closed());
  }
  // A mask that is not reduced goes to the bitmap operation as before.
  IMG_ImageMaskRecord big = Mask(100, 100, 0.5f, 0.5f);
  big.smoothingEnableA = 1;
  RecordingPage page;
  IMG_BitmapShape* s = IMG_MaskShape_Create(page.context(), &big, bits.data());
  ASSERT_EQ(s->draw(s, page.pi(), page.filter(), &kIdentity), 0);
  s->destroy(s);
  EXPECT_NE(std::find(page.calls.begin(), page.calls.end(), "bitmap 1 1"), page.calls.end());
  EXPECT_EQ(std::count(page.calls.begin(), page.calls.end(), "startImageMask"), 0);
}

}  // namespace
