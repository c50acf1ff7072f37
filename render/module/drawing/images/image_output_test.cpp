// Source bitmaps drawn as images: every depth with its palette, clamped
// and shifted rows, stretched and mirrored destinations, the monochrome
// mask path and the refusals.
#include "module/drawing/images/image_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/drawing/blits/bit_block.h"
#include "module/drawing/drawing_test_fixture.h"
#include "module/drawing/blits/source_rows.h"
#include "module/job/job_flow.h"

namespace drawing_test {
namespace {

using Bytes = std::vector<uint8_t>;

class ImageOutputTest : public DrawingFixture {
 protected:
  BOOL Draw(SURFOBJ* source, XLATEOBJ* translation, POINTL point, SIZEL size, RECTL dest, uint32_t code = 0xCC,
            BRUSHOBJ* brush = nullptr) {
    const RECTL fill{std::min(dest.left, dest.right), std::min(dest.top, dest.bottom),
                     std::max(dest.left, dest.right), std::max(dest.top, dest.bottom)};
    return BlitImage(devdata_.get(), nullptr, source, nullptr, size, point, POINTL{0, 0}, dest, fill, translation,
                     brush, nullptr, kRopThreeOperand, code);
  }
  std::string LastImageCall() const {
    for (auto it = Calls().rbegin(); it != Calls().rend(); ++it)
      if (it->rfind("Image", 0) == 0 || it->rfind("Mask", 0) == 0) return *it;
    return "";
  }
};

TEST_F(ImageOutputTest, EachDepthLeavesInTheFormTheLibraryTakes) {
  // The device's palette holds 0x00RRGGBB: entries go out blue, green, red.
  TableTranslation twoColours({0xFFFFFF, 0x102030});
  TableTranslation fourColours({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00});
  TableTranslation ramp({0x000000, 0x555555, 0xAAAAAA, 0xFFFFFF});
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  struct Case {
    const char* name;
    ULONG format;
    LONG width, height, stride;
    Bytes rows;
    XLATEOBJ* translation;
    std::string call;
    Bytes pixels, palette;
  };
  const Case cases[] = {
      {"1 bit", BMF_1BPP, 8, 2, 4, {0x55, 0, 0, 0, 0xAA, 0, 0, 0}, &twoColours.object,
       "Image 10 20 8x2 matrix 1 0 0 0.5 format 11 bits 1 entries 2", {0x55, 0xAA},
       {0xFF, 0xFF, 0xFF, 0x30, 0x20, 0x10}},
      {"4 bits", BMF_4BPP, 3, 1, 4, {0x01, 0x20, 0, 0}, &fourColours.object,
       "Image 10 20 3x1 matrix 0.375 0 0 0.25 format 11 bits 4 entries 4", {0x01, 0x20},
       {0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0xFF}},
      {"8 bits", BMF_8BPP, 2, 2, 4, {0, 1, 0, 0, 2, 3, 0, 0}, &ramp.object,
       "Image 10 20 2x2 matrix 0.25 0 0 0.5 format 11 bits 8 entries 4", {0, 1, 2, 3},
       {0, 0, 0, 0x55, 0x55, 0x55, 0xAA, 0xAA, 0xAA, 0xFF, 0xFF, 0xFF}},
      {"24 bits without a translation", BMF_24BPP, 2, 1, 8, {1, 2, 3, 4, 5, 6, 0, 0}, nullptr,
       "Image 10 20 2x1 matrix 0.25 0 0 0.25 format 4 bits 8 entries 0", {1, 2, 3, 4, 5, 6}, {}},
      {"32 bits lose the fourth byte", BMF_32BPP, 2, 1, 8, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}, &trivial,
       "Image 10 20 2x1 matrix 0.25 0 0 0.25 format 4 bits 8 entries 0", {1, 2, 3, 4, 5, 6}, {}},
      {"32 bits without a translation", BMF_32BPP, 2, 1, 8, {1, 2, 3, 0xEE, 4, 5, 6, 0xEE}, nullptr, "", {}, {}},
  };
  for (const Case& c : cases) {
    ClearCalls();
    TestBitmap source(c.format, c.width, c.height, c.rows, c.stride);
    const BOOL drawn = Draw(&source.surface, c.translation, {0, 0}, {c.width, c.height}, {10, 20, 18, 24});
    if (c.call.empty()) {
      // Only 24 bits are taken without a translation.
      EXPECT_FALSE(drawn) << c.name;
      continue;
    }
    ASSERT_TRUE(drawn) << c.name;
    EXPECT_EQ(LastImageCall(), c.call) << c.name;
    ASSERT_EQ(g_library.images.size(), 1u) << c.name;
    EXPECT_EQ(g_library.images[0], c.pixels) << c.name;
    EXPECT_EQ(g_library.palettes[0], c.palette) << c.name;
  }
}

TEST_F(ImageOutputTest, SourceRectangleIsClampedToTheSurface) {
  TestBitmap source(BMF_8BPP, 10, 1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0}, 12);
  TableTranslation ten({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
  ASSERT_TRUE(Draw(&source.surface, &ten.object, {-3, 0}, {10, 1}, {0, 0, 70, 1}));
  EXPECT_EQ(LastImageCall(), "Image 0 0 7x1 matrix 0.1 0 0 1 format 11 bits 8 entries 10");
  EXPECT_EQ(g_library.images[0], (Bytes{0, 1, 2, 3, 4, 5, 6}));
  // Past the right edge the width ends at the surface.
  ClearCalls();
  ASSERT_TRUE(Draw(&source.surface, &ten.object, {6, 0}, {10, 1}, {0, 0, 40, 1}));
  EXPECT_EQ(g_library.images[0], (Bytes{6, 7, 8, 9}));
}

TEST_F(ImageOutputTest, RowsStartingInsideAByteAreShifted) {
  TableTranslation sixteen(std::vector<ULONG>(16, 0x808080));
  // 4 bits, odd width from an odd x: each row starts at a byte boundary.
  TestBitmap nibbles(BMF_4BPP, 6, 2, {0x01, 0x23, 0x45, 0, 0x67, 0x89, 0xAB, 0}, 4);
  ASSERT_TRUE(Draw(&nibbles.surface, &sixteen.object, {1, 0}, {3, 2}, {0, 0, 3, 2}));
  EXPECT_EQ(g_library.images[0], (Bytes{0x12, 0x30, 0x78, 0x90}));
  // 1 bit from x = 3.
  ClearCalls();
  TableTranslation two({0, 0xFFFFFF});
  TestBitmap bits(BMF_1BPP, 16, 1, {0x1F, 0xC0, 0, 0}, 4);
  ASSERT_TRUE(Draw(&bits.surface, &two.object, {3, 0}, {10, 1}, {0, 0, 10, 1}));
  EXPECT_EQ(g_library.images[0], (Bytes{0xFE, 0x00}));
}

TEST_F(ImageOutputTest, DestinationDecidesScaleAndMirror) {
  TestBitmap source(BMF_24BPP, 4, 2, Bytes(24, 0x40), 12);
  struct Case {
    const char* name;
    RECTL dest;
    std::string call;
  };
  const Case cases[] = {
      {"at its size", {0, 0, 4, 2}, "Image 0 0 4x2 matrix 1 0 0 1 format 4 bits 8 entries 0"},
      {"enlarged", {0, 0, 16, 20}, "Image 0 0 4x2 matrix 0.25 0 0 0.1 format 4 bits 8 entries 0"},
      {"mirrored across", {8, 0, 0, 2}, "Image 8 0 4x2 matrix -0.5 0 0 1 format 4 bits 8 entries 0"},
      {"upside down", {0, 4, 4, 0}, "Image 0 4 4x2 matrix 1 0 0 -0.5 format 4 bits 8 entries 0"},
  };
  for (const Case& c : cases) {
    ClearCalls();
    ASSERT_TRUE(Draw(&source.surface, nullptr, {0, 0}, {4, 2}, c.dest)) << c.name;
    EXPECT_EQ(LastImageCall(), c.call) << c.name;
  }
}

TEST_F(ImageOutputTest, RefusedBeforeAnythingIsSent) {
  TestBitmap source(BMF_24BPP, 4, 2, Bytes(24, 0x40), 12);
  TestBitmap indexed(BMF_8BPP, 4, 2, Bytes(8, 0), 4);
  struct Case {
    const char* name;
    SURFOBJ* source;
    RECTL dest;
  };
  const Case cases[] = {
      {"zero destination width", &source.surface, {5, 0, 5, 2}},
      {"zero destination height", &source.surface, {0, 7, 4, 7}},
      {"8 bits without a translation", &indexed.surface, {0, 0, 4, 2}},
  };
  for (const Case& c : cases) {
    ClearCalls();
    SetLastError(0);
    EXPECT_FALSE(Draw(c.source, nullptr, {0, 0}, {4, 2}, c.dest)) << c.name;
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER) << c.name;
    EXPECT_TRUE(g_library.images.empty()) << c.name;
  }
}

// Sides over the header's 16-bit range go out in tiles, each where its
// part of the destination begins, never cut short.
TEST_F(ImageOutputTest, SourcesOverTheHeaderRangeGoOutInTiles) {
  TableTranslation two({0, 0xFFFFFF});
  struct Case {
    const char* name;
    LONG width, height;
    RECTL dest;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"up to the limit: one image", 32767, 1, {0, 0, 32767, 2},
       {"Image 0 0 32767x1 matrix 1 0 0 0.5 format 11 bits 1 entries 2"}},
      {"one pixel wider", 32768, 1, {0, 0, 16384, 2},
       {"Image 0 0 32767x1 matrix 2 0 0 0.5 format 11 bits 1 entries 2",
        "Image 16383.5 0 1x1 matrix 2 0 0 0.5 format 11 bits 1 entries 2"}},
      {"taller, mirrored", 1, 32770, {0, 32770, 1, 0},
       {"Image 0 32770 1x32767 matrix 1 0 0 -1 format 11 bits 1 entries 2",
        "Image 0 3 1x3 matrix 1 0 0 -1 format 11 bits 1 entries 2"}},
  };
  for (const Case& c : cases) {
    const LONG stride = (c.width + 31) / 32 * 4;
    Bytes rows(static_cast<size_t>(stride) * static_cast<size_t>(c.height));
    for (size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<uint8_t>(i * 7);
    TestBitmap source(BMF_1BPP, c.width, c.height, rows, stride);
    ClearCalls();
    ASSERT_TRUE(Draw(&source.surface, &two.object, {0, 0}, {c.width, c.height}, c.dest)) << c.name;
    std::vector<std::string> images;
    for (const std::string& call : Calls())
      if (call.rfind("Image", 0) == 0) images.push_back(call);
    EXPECT_EQ(images, c.calls) << c.name;
    // Every source pixel went out once.
    Bytes sent;
    for (const Bytes& tile : g_library.images) sent.insert(sent.end(), tile.begin(), tile.end());
    size_t bits = 0;
    for (uint8_t b : sent) bits += static_cast<size_t>(__builtin_popcount(b));
    size_t expected = 0;
    for (LONG y = 0; y < c.height; ++y)
      for (LONG x = 0; x < c.width; ++x)
        expected += (rows[static_cast<size_t>(y * stride + x / 8)] >> (7 - x % 8)) & 1u;
    EXPECT_EQ(bits, expected) << c.name;
  }
}

// While the colour library holds images back, an image without a clip
// object is queued with no clip. A masked one cannot wait (the queue keeps
// only the pixel rows): it goes out after the held ones, in drawing order,
// and under its own clip, not the one the last held image left.
TEST_F(ImageOutputTest, HeldImagesGoFirstAndAMaskedOneFollowsUnderItsClip) {
  // The colour library that holds them back, leaving their pixels alone.
  colour_->imageSteps |= kStepHoldBack;
  colour_->qmcHandle = 1;
  colour_->qmc.beginParam = [](intptr_t, int32_t, void*, int32_t) { return 0; };
  colour_->qmc.createParam = [](intptr_t, const uint8_t*, int32_t, int32_t) { return 0; };
  colour_->qmc.endParam = [](intptr_t) { return 0; };
  colour_->qmc.deleteParam = [](intptr_t) { return 0; };
  colour_->qmc.convert = [](intptr_t, const uint8_t* in, uint8_t* out, int32_t w, int32_t h) {
    std::copy_n(in, static_cast<size_t>(w) * static_cast<size_t>(h) * 3, out);
    return 0;
  };
  TestBitmap source(BMF_24BPP, 2, 1, {1, 2, 3, 4, 5, 6, 0, 0}, 8);
  TestBitmap other(BMF_24BPP, 2, 1, {7, 8, 9, 10, 11, 12, 0, 0}, 8);
  TestBitmap mask(BMF_1BPP, 2, 1, {0x80, 0, 0, 0}, 4);
  ASSERT_TRUE(Draw(&source.surface, nullptr, {0, 0}, {2, 1}, {10, 0, 12, 1}));
  EXPECT_TRUE(g_library.images.empty());
  ASSERT_NE(ImageQueueOf(devdata_.get()), nullptr);
  EXPECT_EQ(ImageQueueOf(devdata_.get())->count, 1);
  EXPECT_FALSE(ImageQueueOf(devdata_.get())->first->clip.present);

  CLIPOBJ clip{};
  clip.iDComplexity = DC_RECT;
  clip.rclBounds = {20, 0, 21, 1};
  const RECTL dest{20, 0, 22, 1};
  ASSERT_TRUE(BlitImage(devdata_.get(), &clip, &other.surface, &mask.surface, {2, 1}, {0, 0}, {0, 0}, dest, dest,
                        nullptr, nullptr, nullptr, kRopThreeOperand, 0xCC));
  EXPECT_EQ(ImageQueueOf(devdata_.get())->count, 0);
  ASSERT_EQ(g_library.images.size(), 2u);
  EXPECT_EQ(g_library.images[0], (Bytes{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(g_library.images[1], (Bytes{7, 8, 9, 10, 11, 12}));
  ASSERT_EQ(g_library.masks.size(), 1u);
  EXPECT_EQ(g_library.masks[0], (Bytes{0x80}));
  const auto at = [&](const std::string& call) {
    return std::find(Calls().begin(), Calls().end(), call) - Calls().begin();
  };
  const auto held = at("Image 10 0 2x1 matrix 1 0 0 1 format 4 bits 8 entries 0");
  const auto clipped = at("RectClip 20 0 21 1");
  const auto masked = at("Image 20 0 2x1 matrix 1 0 0 1 format 4 bits 8 entries 0 masked");
  const auto end = static_cast<std::ptrdiff_t>(Calls().size());
  ASSERT_LT(masked, end);
  ASSERT_LT(clipped, end);
  EXPECT_LT(held, clipped);
  EXPECT_LT(clipped, masked);
}

TEST_F(ImageOutputTest, BlackAndWhiteSourceWithASolidBrushBecomesAMask) {
  BRUSHOBJ brush{};
  brush.iSolidColor = 0x3060C0;
  struct Case {
    const char* name;
    ULONG format;
    Bytes rows;
    std::vector<ULONG> table;
    uint32_t code;
    std::string call;
    Bytes mask;
  };
  const Case cases[] = {
      {"1 bit, black first, 0xB8", BMF_1BPP, {0xA0, 0, 0, 0}, {0x000000, 0xFFFFFF}, 0xB8,
       "Mask 0 0 4x1 scale 1 1 polarity 1", {0xA0}},
      {"1 bit, black first, 0xE2", BMF_1BPP, {0xA0, 0, 0, 0}, {0x000000, 0xFFFFFF}, 0xE2,
       "Mask 0 0 4x1 scale 1 1 polarity 0", {0xA0}},
      {"1 bit, white first, 0xE2", BMF_1BPP, {0xA0, 0, 0, 0}, {0xFFFFFF, 0x000000}, 0xE2,
       "Mask 0 0 4x1 scale 1 1 polarity 1", {0xA0}},
      {"8 bits, white where the entry is white", BMF_8BPP, {0, 1, 1, 0}, {0x000000, 0xFFFFFF}, 0xB8,
       "Mask 0 0 4x1 scale 1 1 polarity 1", {0x60}},
  };
  for (const Case& c : cases) {
    ClearCalls();
    TableTranslation translation(c.table);
    TestBitmap source(c.format, 4, 1, c.rows, 4);
    ASSERT_TRUE(Draw(&source.surface, &translation.object, {0, 0}, {4, 1}, {0, 0, 4, 1}, c.code, &brush)) << c.name;
    EXPECT_EQ(LastImageCall(), c.call) << c.name;
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Solid 2 4 3060C0"), Calls().end()) << c.name;
    EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Rop 1 13"), Calls().end()) << c.name;
    ASSERT_EQ(g_library.masks.size(), 1u) << c.name;
    EXPECT_EQ(g_library.masks[0], c.mask) << c.name;
  }
  // A grey entry keeps it an image.
  ClearCalls();
  TableTranslation grey({0x000000, 0x808080});
  TestBitmap source(BMF_1BPP, 4, 1, {0xA0, 0, 0, 0}, 4);
  ASSERT_TRUE(Draw(&source.surface, &grey.object, {0, 0}, {4, 1}, {0, 0, 4, 1}, 0xB8, &brush));
  EXPECT_EQ(LastImageCall().rfind("Image", 0), 0u);
}

}  // namespace
}  // namespace drawing_test
