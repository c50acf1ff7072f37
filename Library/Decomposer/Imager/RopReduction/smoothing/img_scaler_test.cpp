/*
 * Tests the scaler from the inside out: single lines, the blend of two lines, whole images, and
 * then the separate vector angle function. Doubling is checked against exact bytes, while other
 * ratios are checked by properties such as rising order, flat areas staying flat and corners
 * staying in place. The vector blend is compared byte for byte with the plain one, and angles are
 * compared with atan2. Random inputs use fixed seeds, so a failure repeats on the next run.
 */
#include "img_scaler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// The source width is derived from the input size, so the input must hold whole pixels of n bytes.
Bytes Resample(const Bytes& in, int32_t width, int32_t n, bool interpolate) {
  Bytes out(static_cast<size_t>(width * n));
  IMG_Scaler_ResampleLine(out.data(), width, in.data(), static_cast<int32_t>(in.size()) / n, n, interpolate);
  return out;
}

TEST(ScalerLine, DoublingInterpolatesAtQuartersAndKeepsTheEnds) {
  EXPECT_EQ(Resample({0, 255}, 4, 1, true), (Bytes{0, 64, 191, 255}));
  EXPECT_EQ(Resample({0, 255}, 4, 1, false), (Bytes{0, 0, 255, 255}));
  // Every byte of a pixel alike.
  EXPECT_EQ(Resample({0, 255, 255, 0}, 4, 2, true), (Bytes{0, 255, 64, 191, 191, 64, 255, 0}));
  EXPECT_EQ(Resample({9}, 2, 1, true), (Bytes{9, 9}));
}

TEST(ScalerLine, EnlargingStaysBetweenNeighboursAndCopiesAtEqualWidth) {
  // Width 3 from one pixel is neither equal nor double, so this runs the general stepping with
  // next held on the only pixel.
  EXPECT_EQ(Resample({77}, 3, 1, true), (Bytes{77, 77, 77}));
  EXPECT_EQ(Resample({1, 2, 3}, 3, 1, true), (Bytes{1, 2, 3}));
  const Bytes ramp{0, 100, 200};
  // None of these widths is 3 or 6, which keeps every case on the general path.
  for (int32_t width : {5, 7, 11, 50}) {
    for (bool interpolate : {true, false}) {
      const Bytes out = Resample(ramp, width, 1, interpolate);
      EXPECT_EQ(out.front(), 0);
      for (size_t i = 1; i < out.size(); ++i) EXPECT_GE(out[i], out[i - 1]) << width;
      EXPECT_GE(out.back(), 190);
      if (!interpolate) {
        for (uint8_t v : out) EXPECT_TRUE(v == 0 || v == 100 || v == 200);
      }
    }
  }
}

TEST(ScalerBlend, WeightsAndTheVectorPathGiveTheSameBytes) {
  const Bytes a{10, 200, 0, 255}, b{250, 0, 255, 0};
  Bytes out(4);
  IMG_Scaler_BlendLinesPlain(out.data(), a.data(), b.data(), 0, 4);
  EXPECT_EQ(out, a);
  IMG_Scaler_BlendLinesPlain(out.data(), a.data(), b.data(), 255, 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], a[i] + ((255 * (b[i] - a[i]) + 128) >> 8));

  // Without the probe the flag could still be down and both calls below would run the plain loop.
  IMG_Scaler_ProbeSse2();
  std::mt19937 g(3);
  // The outputs have room for the largest offset plus the largest count, 7 + 290 bytes.
  Bytes x(300), y(300), fast(320), plain(320);
  for (auto& v : x) v = static_cast<uint8_t>(g());
  for (auto& v : y) v = static_cast<uint8_t>(g());
  for (int32_t t = 0; t <= 256; t += 3) {
    for (size_t offset : {0u, 1u, 7u}) {
      // 5 stays below the vector threshold, 32 is the smallest count that passes it, and 33 and
      // 290 leave varying tails; the offsets change the length of the unaligned head.
      for (size_t count : {5u, 32u, 33u, 290u}) {
        IMG_Scaler_BlendLines(fast.data() + offset, x.data(), y.data(), t, count);
        IMG_Scaler_BlendLinesPlain(plain.data() + offset, x.data(), y.data(), t, count);
        ASSERT_TRUE(std::equal(plain.begin() + offset, plain.begin() + offset + count, fast.begin() + offset))
            << t << " " << offset << " " << count;
      }
    }
  }
}

TEST(ScalerImage, DoublingBlendsLinesAtAQuarterAndThreeQuarters) {
  const Bytes src{0, 255, 255, 0};
  Bytes dst(16), l0(4), l1(4);
  IMG_ScalerImage image{1, 2, 2, 2, 2, src.data(), dst.data(), {l0.data(), l1.data()}};
  ASSERT_EQ(IMG_Scaler_ScaleLine(&image, 4, 4), 0);
  // The lines resample to 0, 64, 191, 255 and its reverse. The second row mixes them at weight 64:
  // its second byte is 64 + ((127 x 64 + 128) >> 8) = 96.
  EXPECT_EQ(dst, (Bytes{0, 64, 191, 255, 64, 96, 159, 191, 191, 159, 96, 64, 255, 191, 64, 0}));
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(image.lineStride, 4);

  // The first scaling made 4 x 4 the current size, so the record is rebuilt; otherwise the second
  // call would take the 4-byte source for a 4 x 4 image.
  image = {1, 2, 2, 2, 2, src.data(), dst.data(), {l0.data(), l1.data()}};
  ASSERT_EQ(IMG_Scaler_ScaleImageNearest(&image, 4, 4), 0);
  EXPECT_EQ(dst, (Bytes{0, 0, 255, 255, 0, 0, 255, 255, 255, 255, 0, 0, 255, 255, 0, 0}));
}

TEST(ScalerImage, AnyEnlargementKeepsFlatImagesFlatAndTheCornersInPlace) {
  for (int32_t n : {1, 3, 4}) {
    // The sizes cover general stepping in both directions, then equal width with a stepped height,
    // then a stepped width with equal height.
    for (auto [w, h, W, H] : {std::array{3, 2, 7, 5}, std::array{5, 4, 5, 9}, std::array{2, 3, 9, 3}}) {
      Bytes flat(static_cast<size_t>(w * h * n), 42), dst(static_cast<size_t>(W * H * n), 0);
      Bytes l0(static_cast<size_t>(W * n)), l1(l0.size());
      for (bool interpolate : {true, false}) {
        ASSERT_EQ(IMG_Scaler_Scale(dst.data(), W, H, W * n, flat.data(), w, h, w * n, n, l0.data(), l1.data(),
                                   interpolate),
                  0);
        for (uint8_t v : dst) ASSERT_EQ(v, 42);
      }
      // Distinct corner values land in the corners by nearest choice.
      Bytes src(static_cast<size_t>(w * h * n), 0);
      src[0] = 10;
      src[static_cast<size_t>((w * h - 1) * n)] = 200;
      ASSERT_EQ(IMG_Scaler_Scale(dst.data(), W, H, W * n, src.data(), w, h, w * n, n, l0.data(), l1.data(), false),
                0);
      EXPECT_EQ(dst[0], 10);
      EXPECT_EQ(dst[static_cast<size_t>((W * H - 1) * n)], 200);
    }
  }
}

TEST(ScalerImage, ASmallerTargetIsRefusedAndLeavesTheObject) {
  const Bytes src(16, 1);
  Bytes dst(16, 0), l0(16), l1(16);
  IMG_ScalerImage image{1, 4, 4, 4, 4, src.data(), dst.data(), {l0.data(), l1.data()}};
  EXPECT_EQ(IMG_Scaler_ScaleLine(&image, 1, 4), -1);
  EXPECT_EQ(IMG_Scaler_ScaleImageNearest(&image, 4, 3), -1);
  EXPECT_EQ(image.width, 4);
  EXPECT_EQ(image.height, 4);
  EXPECT_EQ(dst, Bytes(16, 0));
  // 8 x 8 passes the size checks, so this refusal comes from the pixel size alone. It must come
  // before any write, as the buffers are too small for that target.
  image.bytesPerPixel = 5;
  EXPECT_EQ(IMG_Scaler_ScaleLine(&image, 8, 8), -1);
}

TEST(VectorAngle, AxesDiagonalsAndHalfTurns) {
  struct Case {
    int32_t u, v;
    uint16_t angle;
  };
  // The last two cases lie just off an axis: atan(1 / 256) is about 40.7 units, and 40 is expected
  // on either side.
  for (const Case& c : {Case{0, -1, 0}, Case{1, 0, 0x4000}, Case{1, 1, 0x6000}, Case{0, 1, 0x8000},
                        Case{-1, -1, 0x6000}, Case{1, -1, 0x2000}, Case{0, 0, 0x2000}, Case{-1, 0, 0x4000},
                        Case{256, -1, 0x4000 - 40}, Case{1, -256, 40}}) {
    EXPECT_EQ(IMG_Geometry_VectorAngle(c.u, c.v), c.angle) << c.u << "," << c.v;
  }
  // Within a table step of the true direction, and no overflow at the
  // ends of the integer range.
  std::mt19937 g(9);
  std::uniform_int_distribution<int32_t> d(-(1 << 20), 1 << 20);
  for (int i = 0; i < 2000; ++i) {
    const int32_t u = d(g), v = d(g);
    if (!u && !v) continue;
    double expected = std::atan2(u, -v) * 32768 / std::numbers::pi;  // (0, -1) -> 0
    // Opposite vectors share one angle, so the negative half of atan2 is moved up by half a turn.
    if (expected < 0) expected += 32768;
    const double got = IMG_Geometry_VectorAngle(u, v);
    // Angles wrap at 32768, so 10 and 32760 are 18 apart, not 32750. The limit of 64 units is
    // about 0.35 degrees.
    const double diff = std::min(std::fabs(got - expected), 32768 - std::fabs(got - expected));
    EXPECT_LT(diff, 64) << u << "," << v;
  }
  // INT32_MIN has no positive counterpart in 32 bits, so its magnitude needs a wider or unsigned
  // type.
  EXPECT_EQ(IMG_Geometry_VectorAngle(INT32_MIN, INT32_MIN), 0x6000);
  EXPECT_EQ(IMG_Geometry_VectorAngle(INT32_MAX, 0), 0x4000);
}

}  // namespace
