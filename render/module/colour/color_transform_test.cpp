// The colour temperature tables, the brightness/saturation/contrast matrix
// and the grey curve on known pixels, and the white-point adaptation.
#include "module/colour/color_transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// The member order is the byte order of a pixel. The tests pass the address of b as a three-byte
// pixel, so reordering the members would swap channels.
struct Bgr {
  uint8_t b, g, r;
};

Bgr ThroughTable(const ColorTransform& t, Bgr in) {
  Bgr out{};
  ConvertColorsLut(&t, &in.b, &out.b, 1);
  return out;
}

TEST(ColorTemperatureTable, KnownGreysAndHighlights) {
  struct Case {
    uint32_t temperature, gamma;
    uint8_t grey;
    uint16_t curve;
    Bgr expected;
  };
  // Grey 250 at 5000 K: the curve gives 62741, which is 1301 above 0xF000, so the result lies 1301
  // / 4096 = 0.318 of the way from the darkest corner to white. Blue goes from about 44620 towards
  // 65535 and reaches about 51270, or 0.782 linear, which the sRGB table turns into 229. Grey 128
  // stays below the top cell and shows the plain matrix tint.
  const Case cases[] = {
      {6500, 22, 128, 14386, {129, 129, 129}},
      {5000, 22, 128, 14386, {111, 128, 139}},
      // In the top cell: between the highlight corners.
      {5000, 22, 250, 62741, {229, 248, 255}},
      {5000, 22, 255, 65535, {255, 255, 255}},
      {9300, 22, 255, 65535, {255, 255, 255}},
      {6500, 10, 0, 0, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    ColorTransform t;
    ASSERT_EQ(BuildColorTemperatureTable(&t, c.temperature, c.gamma), 0);
    EXPECT_EQ(t.mode, kTransformMatrix);
    EXPECT_EQ(t.highlightFlag, c.temperature != 6500);
    EXPECT_EQ(t.curves[0][c.grey], c.curve) << c.temperature << " K, grey " << int(c.grey);
    // Equal channels hide a swap on the input side, but the tinted 5000 K rows have different blue
    // and red outputs and would expose one on the output side.
    const Bgr out = ThroughTable(t, {c.grey, c.grey, c.grey});
    EXPECT_EQ((std::vector<int>{out.b, out.g, out.r}), (std::vector<int>{c.expected.b, c.expected.g, c.expected.r}))
        << c.temperature << " K, grey " << int(c.grey);
  }
}

TEST(ColorTemperatureTable, OtherValuesLeaveItUnusableAndPixelsCopied) {
  // One bad temperature, two bad gammas with a good temperature, and one pair wrong in both.
  const std::pair<uint32_t, uint32_t> refused[] = {{6000, 22}, {6500, 20}, {0, 0}, {9300, 27}};
  for (const auto& [temperature, gamma] : refused) {
    ColorTransform t;
    // A successful build comes first, so the check below proves that a refused call resets the
    // mode and does not merely leave the default.
    ASSERT_EQ(BuildColorTemperatureTable(&t, 6500, 22), 0);
    EXPECT_EQ(BuildColorTemperatureTable(&t, temperature, gamma), -1);
    EXPECT_EQ(t.mode, kTransformUnusable);
    const Bgr out = ThroughTable(t, {10, 20, 30});
    EXPECT_EQ((std::vector<int>{out.b, out.g, out.r}), (std::vector<int>{10, 20, 30}));
  }
  Bgr in{1, 2, 3}, out{};
  ConvertColorsLut(nullptr, &in.b, &out.b, 1);
  EXPECT_EQ(out.r, 3);
}

TEST(ColorMatrix, BrightnessSaturationContrast) {
  ColorMatrix identity;
  ASSERT_EQ(BuildColorMatrix(&identity, 0, 0, 0), 0);
  // Indices 0, 4 and 8 are the diagonal. Exact equality holds because k - S is exactly 0 here and
  // truncation has nothing to drop.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(identity.m[i], i % 4 == 0 ? 65536 : 0) << i;
  EXPECT_EQ(identity.offset, (std::array<int32_t, 3>{0, 0, 0}));

  // Expected from the formula in floating point (the module's integer path
  // may lose a level): k = 1 + 0.003 contrast, S = 1 + 0.01 saturation (0.005
  // below 0), out = k luminance + S (channel - luminance) + (1 - k) 255 +
  // brightness / 2.
  struct Case {
    int32_t brightness, saturation, contrast;
    Bgr in;
    double b, g, r;
  };
  // Contrast 100 on {0, 128, 255}: luminance is 0.3 * 255 + 0.59 * 128 = 152.02, so each channel
  // moves by 0.3 * 152.02 - 76.5 = -30.9, giving 97.1 and 224.1 with blue clamped at 0. Saturation
  // 100 on red 200: luminance 60, red 60 + 2 * 140 = 340, clamped to 255.
  const Case cases[] = {
      {0, 0, 0, {7, 128, 255}, 7, 128, 255},
      {100, 0, 0, {0, 100, 230}, 50, 150, 255},
      {500, 0, 0, {0, 100, 230}, 50, 150, 255},  // clamped to 100
      {-100, 0, 0, {0, 100, 230}, 0, 50, 180},
      {0, 0, 100, {128, 128, 128}, 89.9, 89.9, 89.9},
      {0, 0, 100, {0, 128, 255}, 0, 97.1, 224.1},
      {0, -200, 0, {0, 0, 255}, 38.25, 38.25, 165.75},  // clamped to -100: S = 0.5
      {0, 100, 0, {90, 90, 90}, 90, 90, 90},
      {0, 100, 0, {0, 0, 200}, 0, 0, 255},
  };
  for (const Case& c : cases) {
    ColorMatrix m;
    ASSERT_EQ(BuildColorMatrix(&m, c.brightness, c.saturation, c.contrast), 0);
    Bgr out{};
    ConvertColorsMatrix(&m, &c.in.b, &out.b, 1);
    // The expected values are fractions and the integer path rounds the product and the offset
    // down separately, hence a tolerance of one level.
    EXPECT_NEAR(out.b, c.b, 1) << c.brightness << " " << c.saturation << " " << c.contrast;
    EXPECT_NEAR(out.g, c.g, 1) << c.brightness << " " << c.saturation << " " << c.contrast;
    EXPECT_NEAR(out.r, c.r, 1) << c.brightness << " " << c.saturation << " " << c.contrast;
  }
  EXPECT_EQ(BuildColorMatrix(nullptr, 0, 0, 0), -1);
  Bgr in{1, 2, 3}, out{};
  ConvertColorsMatrix(nullptr, &in.b, &out.b, 1);
  EXPECT_EQ(out.g, 2);
}

TEST(GrayCurve, BrightnessAndContrast) {
  GrayCurve identity;
  ASSERT_EQ(BuildGrayCurve(&identity, 0, 0), 0);
  // 257 x (gain >> 2) >> 22 loses a little below full scale.
  for (int v = 0; v < 256; ++v) EXPECT_NEAR(ApplyGrayCurve(identity, uint8_t(v)), v, 1) << v;
  // Full scale must be exact, or white paper would pick up a tint of grey: 65535 * 16384 >> 22 =
  // 255.
  EXPECT_EQ(ApplyGrayCurve(identity, 255), 255);
  struct Case {
    int32_t brightness, contrast;
    uint8_t in, expected;
  };
  // Contrast 100 has gain 1.3 and an offset that rounds down to -77. Input 255 scales to 332 and
  // lands on 255 again, while 30 scales to 39 and clamps to 0. The brightness rows shift by 50 and
  // reach both clamps.
  const Case cases[] = {{100, 0, 0, 50}, {100, 0, 250, 255}, {-100, 0, 40, 0}, {0, 100, 255, 255}, {0, 100, 30, 0}};
  for (const Case& c : cases) {
    GrayCurve curve;
    ASSERT_EQ(BuildGrayCurve(&curve, c.brightness, c.contrast), 0);
    EXPECT_EQ(ApplyGrayCurve(curve, c.in), c.expected) << c.brightness << " " << c.contrast << " " << int(c.in);
  }
  EXPECT_EQ(BuildGrayCurve(nullptr, 0, 0), -1);
}

TEST(AdaptedOutputMatrix, MediaWhiteBecomesSrgbWhite) {
  // Each white has Y = 1, so the adapted matrix should take it to 1 in each linear channel. The
  // tolerance leaves room for the rounded matrix constants.
  const double whites[][3] = {{0.9642, 1.0, 0.8249}, {0.9505, 1.0, 1.089}, {0.97, 1.0, 1.2}};
  for (const auto& w : whites) {
    const auto m = BuildAdaptedOutputMatrix(w[0], w[1], w[2]);
    ASSERT_TRUE(m);
    for (int row = 0; row < 3; ++row)
      EXPECT_NEAR((*m)[row][0] * w[0] + (*m)[row][1] * w[1] + (*m)[row][2] * w[2], 1.0, 0.003) << w[2];
  }
  // No chromaticity: nothing to adapt from.
  EXPECT_FALSE(BuildAdaptedOutputMatrix(0, 0, 0));
  // Here the components cancel to a sum of 0; in the next case the sum is 2 but y is 0, which a
  // separate check refuses.
  EXPECT_FALSE(BuildAdaptedOutputMatrix(1, -1, 0));
  EXPECT_FALSE(BuildAdaptedOutputMatrix(1, 0, 1));
}

}  // namespace
