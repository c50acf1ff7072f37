// Alpha and colour-key blits: the screens of constant alphas, the masks of
// per-pixel alpha and colour keys, and the blits that draw through them.
#include "pclxl/drawing/blits/xl_alpha_blend.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/drawing/blits/transparent_blt.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/drawing/blits/xl_surface_pixels.h"
#include "module/settings/setting_access.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace xl_alpha_blend_test {
namespace {

using xl_drawing_testing::Names;

// Checks the alpha and colour-key blits at three levels. The setup tests read back the operators
// written for a constant alpha, the mask tests compare mask and copy pixel by pixel on small
// one-row surfaces, and the blit tests swap the image writer for one that records its images.
// Fixture tests call Read before they look up operators with Find, since that turns the output so
// far into something searchable. The recorded images live in a global list that has to be cleared
// before a run whose images are counted.
class XlAlphaBlendTest : public xl_drawing_testing::XlDrawingFixture {};

TEST_F(XlAlphaBlendTest, ConstantAlphasPickARopAndAScreen) {
  struct Case {
    std::string name;
    BLENDFUNCTION blend;
    int usable;
    uint32_t rop4;
    // -1 stands for a blend refused before any operator is written.
    double rop3;          // the last SetROP
    double screenRow;     // first pattern byte; -1: no pattern
    double patternSide;   // destination size of the screen at 600 dpi
  };
  const std::vector<Case> cases = {
      {"opaque: the source", {AC_SRC_OVER, 0, 255, 0}, 1, 0xCCCC, 0xCC, -1, 0},
      {"invisible: nothing", {AC_SRC_OVER, 0, 0, 0}, 1, 0xAAAA, 0xAA, -1, 0},
      {"100: half the pixels at 300 dpi", {AC_SRC_OVER, 0, 100, 0}, 1, 0xCACA, 0xA0, 0x55, 16},
      {"40: a quarter at 600 dpi", {AC_SRC_OVER, 0, 40, 0}, 1, 0xCACA, 0xA0, 0x11, 8},
      {"200: three quarters at 600 dpi", {AC_SRC_OVER, 0, 200, 0}, 1, 0xCACA, 0xA0, 0x77, 8},
      {"another blend operation", {1, 0, 100, 0}, 0, 0xCACA, -1, -1, 0},
      {"blend flags", {AC_SRC_OVER, 1, 100, 0}, 0, 0xCACA, -1, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fixture is restarted by hand so that Find sees the operators of the current case alone.
    TearDown();
    SetUp();
    // The pattern resolution starts at 150, which none of the screens uses, so a missing restore
    // would show below.
    fake_.SetValues({{20, 600}, {348, 150}});
    // Preset to the screened value, which the setup leaves as it is unless the alpha is 0 or 255.
    uint32_t rop4 = 0xCACA;
    ASSERT_EQ(SetupConstantAlpha(dev(), c.blend, &rop4), c.usable);
    EXPECT_EQ(rop4, c.rop4);
    // The job's pattern resolution is back.
    EXPECT_EQ(GetSettingUShort(dev(), 348), 150);
    Read();
    const auto rops = Find("SetROP");
    if (c.rop3 < 0) {
      EXPECT_TRUE(rops.empty());
      continue;
    }
    ASSERT_FALSE(rops.empty());
    // The last one counts: a screened alpha sets 0xCA first, and 0xA0 follows when the brush is
    // made.
    EXPECT_EQ((*rops.back()->Get(0x2C))[0], c.rop3);
    const auto patterns = Find("ReadRastPattern");
    if (c.screenRow < 0) {
      EXPECT_TRUE(patterns.empty());
      continue;
    }
    ASSERT_EQ(patterns.size(), 1u);
    EXPECT_EQ(patterns[0]->data[0], c.screenRow);
    // The 8 x 8 screen grows by 600 over its own resolution: at 300 dpi it covers 16 device pixels
    // a side, at 600 dpi it covers 8.
    EXPECT_EQ(Find("BeginRastPattern")[0]->Get(0x67)->numbers, (std::vector<double>{c.patternSide, c.patternSide}));
  }
}

// A 32-bit source of four pixels and its working objects.
struct AlphaSource {
  std::vector<uint32_t> pixels;
  SURFOBJ surface{};
  // The surface points into this object's own vector, so a copy of the struct would still refer to
  // the pixels of the first. The stride is 4 bytes a pixel whatever the format says.
  explicit AlphaSource(std::vector<uint32_t> p, ULONG format = BMF_32BPP) : pixels(std::move(p)) {
    surface.iType = STYPE_BITMAP;
    surface.iBitmapFormat = format;
    surface.sizlBitmap = {static_cast<LONG>(pixels.size()), 1};
    surface.lDelta = static_cast<LONG>(pixels.size() * 4);
    surface.pvScan0 = surface.pvBits = pixels.data();
    surface.fjBitmap = BMF_TOPDOWN;
  }
};

TEST(XlAlphaMask, AlphaBelowHalfIsTransparentAndTurnsWhite) {
  // 0x7F and 0x80 are the alphas on either side of the threshold, and 0x00 and 0xFF are the ends
  // of the range.
  AlphaSource source({0x7FFFFFFF, 0x80000000, 0x00123456, 0xFF123456});
  auto copy = CopySurfaceBits(&source.surface);
  auto mask = CreateOpaqueMaskSurface(&source.surface);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(mask, nullptr);
  bool white = false;
  ASSERT_EQ(BuildAlphaMask(&source.surface, nullptr, copy.get(), &mask->surface, &white), 1);
  EXPECT_TRUE(white);
  const uint32_t expectedMask[] = {0, 1, 0, 1};
  // The white written into the copy has a zero top byte, while opaque pixels keep all 32 bits.
  const uint32_t expectedCopy[] = {0xFFFFFF, 0x80000000, 0xFFFFFF, 0xFF123456};
  for (LONG x = 0; x < 4; ++x) {
    EXPECT_EQ(ReadSurfacePixel(&mask->surface, x, 0), expectedMask[x]) << x;
    EXPECT_EQ(ReadSurfacePixel(&copy->surface, x, 0), expectedCopy[x]) << x;
  }
  AlphaSource notAlpha({1, 2, 3}, BMF_24BPP);
  // The format alone causes the refusal, as the other arguments are still the valid ones from
  // above.
  EXPECT_EQ(BuildAlphaMask(&notAlpha.surface, nullptr, copy.get(), &mask->surface, &white), 0);
}

TEST(XlColorKeyMask, KeyPixelsAreTransparentInEveryFormat) {
  struct Case {
    std::string name;
    ULONG format;
    LONG width;
    std::vector<uint8_t> row;
    std::vector<ULONG> table;  // an indexed source's colours
    ULONG key;
    std::vector<ULONG> mask;
    bool white;
  };
  // Pixels are packed high bits first: 0x50 holds 0, 1, 0, 1, so key 1 gives the mask 1, 0, 1, 0,
  // and the bytes 0x12 0x21 hold 1, 2, 2, 1. The wider formats store the low byte first, so 0x34
  // 0x12 is the pixel 0x1234.
  const std::vector<Case> cases = {
      {"1-bit", BMF_1BPP, 4, {0x50, 0, 0, 0}, {0x000000, 0xFFFFFF}, 1, {1, 0, 1, 0}, true},
      {"4-bit", BMF_4BPP, 4, {0x12, 0x21, 0, 0}, {0, 0x0000FF, 0x00FF00}, 2, {1, 0, 0, 1}, false},
      {"8-bit", BMF_8BPP, 3, {7, 9, 7, 0}, std::vector<ULONG>(16, 0x123456), 7, {0, 1, 0}, false},
      {"16-bit", BMF_16BPP, 2, {0x34, 0x12, 0x00, 0x7C}, {}, 0x1234, {0, 1}, true},
      {"24-bit, three bytes low first", BMF_24BPP, 2, {0x56, 0x34, 0x12, 0x00, 0x00, 0xFF, 0, 0}, {}, 0x123456,
       {0, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case is const while the surface needs writable memory, so the row is copied, as is the
    // table further down. Both copies outlive the objects that point at them.
    std::vector<uint8_t> bits = c.row;
    SURFOBJ s{};
    s.iType = STYPE_BITMAP;
    s.iBitmapFormat = c.format;
    s.sizlBitmap = {c.width, 1};
    s.lDelta = static_cast<LONG>(bits.size());
    s.pvScan0 = s.pvBits = bits.data();
    std::vector<ULONG> table = c.table;
    XLATEOBJ xlate{};
    // The translation decides how white is found: by searching the table for indexed sources, or
    // as the all-ones colour when it is trivial.
    if (!table.empty()) {
      xlate.flXlate = XO_TABLE;
      xlate.cEntries = static_cast<ULONG>(table.size());
      xlate.pulXlate = table.data();
    } else {
      xlate.flXlate = XO_TRIVIAL;
    }
    auto copy = CopySurfaceBits(&s);
    auto mask = CreateOpaqueMaskSurface(&s);
    bool white = false;
    ASSERT_EQ(BuildColorKeyMask(&s, &xlate, c.key, copy.get(), &mask->surface, &white), 1);
    EXPECT_EQ(white, c.white);
    for (LONG x = 0; x < c.width; ++x) {
      EXPECT_EQ(ReadSurfacePixel(&mask->surface, x, 0), c.mask[size_t(x)]) << x;
      // Pixels are expected to turn white only where the key matched and a white value exists.
      if (c.mask[size_t(x)] == 0 && white) {
        ULONG w = 0;
        ASSERT_TRUE(FindWhiteSourceColor(&s, &xlate, &w));
        EXPECT_EQ(ReadSurfacePixel(&copy->surface, x, 0), w) << x;
      }
    }
  }
}

std::vector<XlBlitImage> g_images;
// Returns 1 so that the blit counts as a success. The stored image keeps the address of its
// source, which the tests compare while the surfaces are still alive.
int CaptureImage(XlDevData*, const XlBlitImage& image) {
  g_images.push_back(image);
  return 1;
}

TEST_F(XlAlphaBlendTest, MaskedBlitsRunTheirPassesInOrder) {
  AlphaSource source({0x7FFFFFFF, 0x80000000});
  auto copy = CopySurfaceBits(&source.surface);
  auto mask = CreateOpaqueMaskSurface(&source.surface);
  auto maskXlate = CreateMaskTranslation();
  RECTL dest{10, 10, 12, 11}, src{0, 0, 2, 1};
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  // Both variants write into the same output, which is read once after the loop, so their ROPs end
  // up in one list.
  for (bool white : {true, false}) {
    g_images.clear();
    ASSERT_TRUE(MaskedBlit(dev(), nullptr, copy.get(), &mask->surface, nullptr, &trivial, &maskXlate->object, &dest,
                           &src, white, CaptureImage));
    ASSERT_EQ(g_images.size(), white ? 2u : 3u);
    // With white the mask is laid down first; without it the copy has to be XORed in before the
    // mask.
    EXPECT_EQ(g_images[0].source, white ? &mask->surface : &copy->surface);
  }
  Read();
  std::vector<double> rops;
  for (const auto* op : Find("SetROP")) rops.push_back((*op->Get(0x2C))[0]);
  // The first two belong to the run with white, the last three to the run without.
  EXPECT_EQ(rops, (std::vector<double>{0xEE, 0x88, 0x66, 0x22, 0x66}));
}

TEST_F(XlAlphaBlendTest, DisabledCallsAndMissingRectanglesAreRefused) {
  AlphaSource source({0x80000000});
  RECTL dest{0, 0, 1, 1}, src{0, 0, 1, 1};
  BLENDOBJ blend{{AC_SRC_OVER, 0, 255, 0}};
  // The call is otherwise complete, so the FALSE comes from the setting alone.
  dev()->jobSettings.transparencyMethod = 2;  // TransparentBlt only
  EXPECT_FALSE(AlphaBlendPrepared(dev(), nullptr, &source.surface, nullptr, nullptr, &dest, &src, &blend,
                                  CaptureImage));
  dev()->jobSettings.transparencyMethod = 1;  // AlphaBlend only
  EXPECT_FALSE(TransparentBltPrepared(dev(), nullptr, &source.surface, nullptr, nullptr, &dest, &src, 0,
                                      CaptureImage));
  // Cleared first, so that an error left by an earlier call cannot satisfy the check below.
  SetLastError(0);
  EXPECT_FALSE(AlphaBlendPrepared(dev(), nullptr, &source.surface, nullptr, nullptr, &dest, nullptr, &blend,
                                  CaptureImage));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // An opaque constant alpha is a plain copy of the source.
  g_images.clear();
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  EXPECT_TRUE(AlphaBlendPrepared(dev(), nullptr, &source.surface, nullptr, &trivial, &dest, &src, &blend,
                                 CaptureImage));
  ASSERT_EQ(g_images.size(), 1u);
  // The same address shows that a constant alpha draws the caller's surface itself and makes no
  // working copy.
  EXPECT_EQ(g_images[0].source, &source.surface);
}

}  // namespace
}  // namespace xl_alpha_blend_test
