#include <gtest/gtest.h>

#include <limits>

#include "ddi/brush.h"
#include "ddi/regions/clipobj.h"
#include "ddi/ddi_test_driver.h"
#include "ddi/owned_surface.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace {

using namespace velwin::ddi;
using ddi_test::AllPixels;
using ddi_test::Recorded;
using ddi_test::TestDevice;

constexpr ULONG kDeviceRed = 0xFF0000, kDeviceWhite = 0xFFFFFF;  // device colours (blue-green-red)
constexpr ROP4 kPatCopy = 0xF0F0, kSrcCopy = 0xCCCC, kSrcAnd = 0x8888;

struct Bitmap {
  OwnedSurface s;
  Bitmap(SIZEL size, ULONG format, FLONG fl = BMF_TOPDOWN) {
    s.handle = reinterpret_cast<HSURF>(EngCreateBitmap(size, 0, format, fl, nullptr));
    s.so = EngLockSurface(s.handle);
  }
  SURFOBJ* so() const { return s.so; }
  void Fill(ULONG v) const {
    for (LONG y = 0; y < s.so->sizlBitmap.cy; ++y)
      for (LONG x = 0; x < s.so->sizlBitmap.cx; ++x) PutPixel(s.so, x, y, v);
  }
};

// A fallback on a device surface draws into a white bitmap of the visible
// area and hands it to the driver's DrvCopyBits, with the caller's clip.
TEST(EngFallback, DeviceSurfaceGetsComposedBitmap) {
  TestDevice dev(SIZEL{100, 50});
  auto red = CreateSolidBrush(dev.so, kDeviceRed, 0x0000FF);
  RECTL rect{90, 20, 130, 25};  // runs off the surface's right edge
  ASSERT_TRUE(EngBitBlt(dev.so, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &red->obj, nullptr,
                        kPatCopy));
  ASSERT_EQ(Recorded().copies.size(), 1u);
  const auto& call = Recorded().copies[0];
  EXPECT_EQ(call.dest.left, 90);
  EXPECT_EQ(call.dest.right, 100);
  EXPECT_EQ(call.dest.top, 20);
  EXPECT_EQ(call.dest.bottom, 25);
  EXPECT_EQ(call.source_at.x, 0);
  EXPECT_EQ(call.xlate, nullptr);
  EXPECT_EQ(call.format, static_cast<ULONG>(BMF_24BPP));
  EXPECT_EQ(call.pixels, std::vector<ULONG>(50, kDeviceRed));

  // A rectangular clip narrows the temporary; the destination reads white.
  Recorded().copies.clear();
  Bitmap src(SIZEL{8, 8}, BMF_24BPP);
  src.Fill(0x00FF00);
  PutPixel(src.so(), 2, 1, 0x0000FF);
  CLIPOBJ clip{};
  clip.iDComplexity = DC_RECT;
  clip.rclBounds = RECTL{12, 11, 14, 13};
  RECTL dest{10, 10, 18, 18};
  POINTL at{0, 0};
  ASSERT_TRUE(EngBitBlt(dev.so, src.so(), nullptr, &clip, nullptr, &dest, &at, nullptr, nullptr, nullptr, kSrcAnd));
  ASSERT_EQ(Recorded().copies.size(), 1u);
  EXPECT_EQ(Recorded().copies[0].clip, &clip);
  EXPECT_EQ(Recorded().copies[0].dest.left, 12);
  EXPECT_EQ(Recorded().copies[0].dest.bottom, 13);
  EXPECT_EQ(Recorded().copies[0].pixels, (std::vector<ULONG>{0x0000FF, 0x00FF00, 0x00FF00, 0x00FF00}));
}

TEST(EngFallback, DeviceSurfaceFailures) {
  auto blit = [](TestDevice& dev, RECTL rect) {
    auto red = CreateSolidBrush(dev.so, kDeviceRed, 0x0000FF);
    return EngBitBlt(dev.so, nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &red->obj, nullptr,
                     kPatCopy);
  };
  {
    // DrvCopyBits not hooked: nothing can reach the device.
    TestDevice dev(SIZEL{10, 10}, BMF_24BPP, HOOK_BITBLT);
    SetLastError(0);
    EXPECT_FALSE(blit(dev, RECTL{0, 0, 5, 5}));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_TRUE(Recorded().copies.empty());
  }
  {
    // A temporary beyond what the engine allocates: FALSE, never TRUE with nothing drawn.
    TestDevice dev(SIZEL{40000, 40000}, BMF_32BPP);
    SetLastError(0);
    EXPECT_FALSE(blit(dev, RECTL{0, 0, 40000, 40000}));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_TRUE(Recorded().copies.empty());
    // Nothing visible is done without a call.
    EXPECT_TRUE(blit(dev, RECTL{-20, -20, -1, -1}));
    EXPECT_TRUE(Recorded().copies.empty());
  }
}

// The public call's checks: missing operands, the source read only inside
// itself, a complex clip followed rectangle by rectangle.
TEST(EngFallback, BitBltChecksAndClips) {
  Bitmap target(SIZEL{16, 8}, BMF_8BPP, 0);
  Bitmap source(SIZEL{4, 4}, BMF_8BPP);
  source.Fill(7);
  RECTL rect{0, 0, 8, 8};
  POINTL at{-2, -1};
  SetLastError(0);
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, &at, nullptr, nullptr, nullptr,
                         kSrcCopy));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, nullptr, nullptr,
                         kPatCopy));
  EXPECT_FALSE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr, &at, nullptr, nullptr,
                         nullptr, kSrcCopy));

  // The source overhangs its top left by (2, 1): only the 4 x 4 it holds is copied.
  ASSERT_TRUE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, &rect, &at, nullptr, nullptr, nullptr,
                        kSrcCopy));
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 16; ++x)
      EXPECT_EQ(GetPixel(target.so(), x, y), (x >= 2 && x < 6 && y >= 1 && y < 5) ? 7u : 0u) << x << "," << y;

  // Coordinates at the ends of the LONG range are cut, not overflowed.
  constexpr LONG kLow = std::numeric_limits<LONG>::min(), kHigh = std::numeric_limits<LONG>::max();
  target.Fill(0);
  RECTL huge{kLow, kLow, kHigh, kHigh};
  POINTL far{kLow, kHigh}, near{kLow + 1, kLow + 2};
  EXPECT_TRUE(EngBitBlt(target.so(), source.so(), nullptr, nullptr, nullptr, &huge, &far, nullptr, nullptr, nullptr,
                        kSrcCopy));
  EXPECT_EQ(AllPixels(target.so()), std::vector<ULONG>(16 * 8, 0));
  auto hatch = CreateHatchBrush(target.so(), HS_CROSS, 0, 0xFFFFFF);
  EXPECT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &huge, nullptr, nullptr, &hatch->obj, &near,
                        0x5A5A));
  RECTL shifted{kHigh - 4, 0, kHigh, 4}, from{0, 0, 2, 2};
  EXPECT_TRUE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &huge, &from,
                            nullptr, COLORONCOLOR));
  EXPECT_TRUE(EngStretchBlt(target.so(), source.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &shifted, &huge,
                            nullptr, COLORONCOLOR));

  // A complex clip: two rectangles.
  target.Fill(0);
  const RECTL parts[] = {{1, 1, 3, 3}, {10, 4, 12, 7}};
  ClipObject clip(Region::FromRects(parts, 2));
  ASSERT_EQ(clip.obj.iDComplexity, DC_COMPLEX);
  auto brush = CreateSolidBrush(target.so(), 9, 0);
  RECTL all{0, 0, 16, 8};
  ASSERT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, &clip.obj, nullptr, &all, nullptr, nullptr, &brush->obj,
                        nullptr, kPatCopy));
  for (LONG y = 0; y < 8; ++y)
    for (LONG x = 0; x < 16; ++x)
      EXPECT_EQ(GetPixel(target.so(), x, y), clip.region.Contains(x, y) ? 9u : 0u) << x << "," << y;
}

// Hatch brushes drawn by the engine repeat their cell from the brush origin.
TEST(EngFallback, HatchBrushAlignedToOrigin) {
  Bitmap target(SIZEL{16, 16}, BMF_24BPP);
  auto hatch = CreateHatchBrush(target.so(), HS_HORIZONTAL, 0x0000FF, 0xFFFFFF);
  RECTL rect{0, 0, 16, 16};
  POINTL origin{0, 2};
  ASSERT_TRUE(EngBitBlt(target.so(), nullptr, nullptr, nullptr, nullptr, &rect, nullptr, nullptr, &hatch->obj,
                        &origin, kPatCopy));
  // The cell's line is its row 3: target rows 5 and 13.
  for (LONG y = 0; y < 16; ++y) EXPECT_EQ(GetPixel(target.so(), 7, y), (y % 8 == 5) ? kDeviceRed : kDeviceWhite) << y;
}

TEST(EngFallback, StretchOnDeviceSurface) {
  TestDevice dev(SIZEL{64, 64});
  Bitmap src(SIZEL{2, 2}, BMF_24BPP);
  PutPixel(src.so(), 0, 0, 1), PutPixel(src.so(), 1, 0, 2), PutPixel(src.so(), 0, 1, 3), PutPixel(src.so(), 1, 1, 4);
  RECTL dest{10, 10, 14, 14}, from{0, 0, 2, 2};
  ASSERT_TRUE(EngStretchBlt(dev.so, src.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &dest, &from, nullptr,
                            COLORONCOLOR));
  ASSERT_EQ(Recorded().copies.size(), 1u);
  EXPECT_EQ(Recorded().copies[0].pixels,
            (std::vector<ULONG>{1, 1, 2, 2, 1, 1, 2, 2, 3, 3, 4, 4, 3, 3, 4, 4}));

  // Mirrored: the destination given right to left; the source rectangle
  // running past the source is cut with its share of the destination.
  Recorded().copies.clear();
  RECTL mirrored{14, 10, 10, 12}, overhang{0, 0, 4, 1};
  ASSERT_TRUE(EngStretchBlt(dev.so, src.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &mirrored, &from, nullptr,
                            COLORONCOLOR));
  ASSERT_TRUE(EngStretchBlt(dev.so, src.so(), nullptr, nullptr, nullptr, nullptr, nullptr, &dest, &overhang, nullptr,
                            COLORONCOLOR));
  ASSERT_EQ(Recorded().copies.size(), 2u);
  EXPECT_EQ(Recorded().copies[0].pixels, (std::vector<ULONG>{2, 2, 1, 1, 4, 4, 3, 3}));
  EXPECT_EQ(Recorded().copies[1].dest.right, 12);
  EXPECT_EQ(Recorded().copies[1].pixels, (std::vector<ULONG>{1, 2, 1, 2, 1, 2, 1, 2}));
}

TEST(EngFallback, StretchRopWithBrushAndMask) {
  Bitmap target(SIZEL{8, 2}, BMF_8BPP);
  target.Fill(0x0F);
  Bitmap mask(SIZEL{4, 1}, BMF_1BPP);
  PutPixel(mask.so(), 1, 0, 1), PutPixel(mask.so(), 2, 0, 1);
  auto brush = CreateSolidBrush(target.so(), 0x30, 0);
  RECTL dest{0, 0, 8, 2}, from{0, 0, 4, 1};
  // Pattern OR destination where the mask is set.
  ASSERT_TRUE(EngStretchBltROP(target.so(), nullptr, mask.so(), nullptr, nullptr, nullptr, nullptr, &dest, &from,
                               nullptr, COLORONCOLOR, &brush->obj, 0xAAFA));
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 8; ++x) EXPECT_EQ(GetPixel(target.so(), x, y), (x >= 2 && x < 6) ? 0x3Fu : 0x0Fu) << x;
}

TEST(EngFallback, TransparentBltSkipsTheColour) {
  Bitmap target(SIZEL{4, 1}, BMF_32BPP);
  target.Fill(5);
  Bitmap src(SIZEL{4, 1}, BMF_8BPP);
  PutPixel(src.so(), 0, 0, 1), PutPixel(src.so(), 1, 0, 9), PutPixel(src.so(), 2, 0, 2), PutPixel(src.so(), 3, 0, 9);
  ULONG table[256] = {};
  for (ULONG i = 0; i < 256; ++i) table[i] = 0x100 + i;
  XLATEOBJ xlate{};
  xlate.flXlate = XO_TABLE;
  xlate.cEntries = 256;
  xlate.pulXlate = table;
  RECTL rect{0, 0, 4, 1};
  ASSERT_TRUE(EngTransparentBlt(target.so(), src.so(), nullptr, &xlate, &rect, &rect, 9, 0));
  EXPECT_EQ(AllPixels(target.so()), (std::vector<ULONG>{0x101, 5, 0x102, 5}));
}

TEST(EngFallback, AlphaBlendConstantAndPerPixel) {
  TestDevice dev(SIZEL{8, 8}, BMF_32BPP);
  Bitmap src(SIZEL{2, 1}, BMF_32BPP);
  PutPixel(src.so(), 0, 0, 0x000000);    // black, alpha 0
  PutPixel(src.so(), 1, 0, 0x80000080);  // premultiplied blue (in the low byte) at alpha 128
  RECTL rect{0, 0, 2, 1}, from{0, 0, 2, 1};
  BLENDOBJ constant{{AC_SRC_OVER, 0, 128, 0}};
  ASSERT_TRUE(EngAlphaBlend(dev.so, src.so(), nullptr, nullptr, &rect, &from, &constant));
  BLENDOBJ per_pixel{{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA}};
  ASSERT_TRUE(EngAlphaBlend(dev.so, src.so(), nullptr, nullptr, &rect, &from, &per_pixel));
  ASSERT_EQ(Recorded().copies.size(), 2u);
  // Over white: half black is grey 127; the premultiplied pixel keeps its blue and half the white.
  EXPECT_EQ(Recorded().copies[0].pixels[0], 0x7F7F7Fu);
  EXPECT_EQ(Recorded().copies[1].pixels, (std::vector<ULONG>{0xFFFFFF, 0x7F7FFF}));

  Bitmap narrow(SIZEL{2, 1}, BMF_24BPP);
  SetLastError(0);
  EXPECT_FALSE(EngAlphaBlend(dev.so, narrow.so(), nullptr, nullptr, &rect, &from, &per_pixel));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A quarter turn through the parallelogram: source (sx, sy) lands on (1 - sy, sx).
TEST(EngFallback, PlgBltTurnsTheBitmap) {
  Bitmap target(SIZEL{4, 4}, BMF_8BPP);
  Bitmap src(SIZEL{3, 2}, BMF_8BPP);
  for (LONG y = 0; y < 2; ++y)
    for (LONG x = 0; x < 3; ++x) PutPixel(src.so(), x, y, ULONG(10 * y + x + 1));
  POINTFIX corners[3] = {{LTOFX(2), LTOFX(0)}, {LTOFX(2), LTOFX(3)}, {LTOFX(0), LTOFX(0)}};
  RECTL from{0, 0, 3, 2};
  ASSERT_TRUE(EngPlgBlt(target.so(), src.so(), nullptr, nullptr, nullptr, nullptr, nullptr, corners, &from, nullptr,
                        COLORONCOLOR));
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 4; ++x) {
      const ULONG expected = (x < 2 && y < 3) ? GetPixel(src.so(), y, 1 - x) : 0;
      EXPECT_EQ(GetPixel(target.so(), x, y), expected) << x << "," << y;
    }
  // On a device surface it arrives through DrvCopyBits.
  TestDevice dev(SIZEL{8, 8}, BMF_8BPP);
  ASSERT_TRUE(EngPlgBlt(dev.so, src.so(), nullptr, nullptr, nullptr, nullptr, nullptr, corners, &from, nullptr,
                        COLORONCOLOR));
  EXPECT_EQ(Recorded().copies.size(), 1u);
}

}  // namespace
