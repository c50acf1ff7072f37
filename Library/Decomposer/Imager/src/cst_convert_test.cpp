/*
 * Checks the conversion rules on small hand-made colour objects, with expected bytes that can be
 * worked out by hand. Preparation is tested by its answers alone; the conversion tests call the
 * pixel and line forms directly, without preparing first. The line test uses the pixel form as its
 * reference.
 */
#include "cst_convert.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

#include "cst_object.h"

namespace {

// All three type words get the same flags, so the type argument matters only where a rule names a
// type.
std::unique_ptr<RQ_ColorParam> Object(int16_t mode, uint32_t flags, uint32_t global = 0) {
  auto o = std::make_unique<RQ_ColorParam>();
  CST_Set<uint32_t>(o.get(), CST_GLOBAL_FLAGS, global);
  for (int t = 0; t < 3; ++t) CST_Set<uint32_t>(o.get(), CST_TYPE_FLAGS + 4 * t, flags);
  CST_Set<int16_t>(o.get(), CST_COLOR_MODE, mode);
  return o;
}

TEST(ColourConversion, PrepareRefusesWhatNeedsTheResourceTables) {
  EXPECT_EQ(CST_Prepare(Object(0, 0).get()), 0);
  // 0x1800 joins 0x0800 and 0x1000, both of which separation needs.
  EXPECT_EQ(CST_Prepare(Object(3, 0x1800).get()), 0);
  EXPECT_EQ(CST_Prepare(Object(4, 0x0800).get()), 0);
  EXPECT_EQ(CST_Prepare(Object(3, 0x1000).get()), -1) << "output curves";
  EXPECT_EQ(CST_Prepare(Object(3, 0x0800).get()), -1) << "colour table";
  EXPECT_EQ(CST_Prepare(Object(0, 0x0001).get()), -1) << "adjustments";
  EXPECT_EQ(CST_Prepare(Object(3, 0x0001, 3).get()), 0) << "preparation switched off";
}

TEST(ColourConversion, PixelsBySeparationGreyAndNeutralRules) {
  uint8_t p[4] = {0, 0, 255, 9};
  CST_ConvertPixel(Object(3, 0x1800).get(), p, 0);
  // Red has complements 255, 255, 0, so black is 0 and yellow and magenta are full.
  EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), (std::array<uint8_t, 4>{0, 255, 255, 0}));
  uint8_t rgb[4] = {1, 2, 3, 4};
  CST_ConvertPixel(Object(1, 0).get(), rgb, 0);
  EXPECT_EQ(rgb[3], 4) << "RGB modes keep the fourth byte";
  // Neutral grey prints with black only; type 2 is excluded.
  uint8_t n[4] = {128, 128, 128, 0};
  CST_ConvertPixel(Object(3, 0x1806).get(), n, 0);
  // Grey 128 is forced to 0 by flag 4, then inverted to 255.
  EXPECT_EQ((std::array<uint8_t, 4>{n[0], n[1], n[2], n[3]}), (std::array<uint8_t, 4>{255, 0, 0, 0}));
  uint8_t t2[4] = {128, 128, 128, 0};
  CST_ConvertPixel(Object(3, 0x1806).get(), t2, 2);
  // Plain separation instead: 255 - 128 = 127.
  EXPECT_EQ(t2[0], 127);
  uint8_t g[4] = {100, 100, 100, 7};
  CST_ConvertPixel(Object(4, 0x0800).get(), g, 0);
  EXPECT_EQ(g[0], 155);
  EXPECT_EQ(g[1], 100);
}

TEST(ColourConversion, LinesMatchThePixelFormAndNarrowSeparationsAreLeft) {
  uint8_t in[6] = {0, 0, 255, 10, 20, 30};
  uint8_t out[8] = {};
  uint8_t* ic[3] = {in, in + 1, in + 2};
  uint8_t* oc[4] = {out, out + 1, out + 2, out + 3};
  CST_Line li{0, 3, 2, ic}, lo{0, 4, 2, oc};
  auto o = Object(3, 0x1800);
  CST_ConvertLine(o.get(), &li, &lo, 0);
  uint8_t p[4] = {10, 20, 30, 0};
  CST_ConvertPixel(o.get(), p, 0);
  EXPECT_EQ(out[1], 255);
  // With an output step of 4, the second pixel fills bytes 4 to 7.
  EXPECT_EQ(out[4], p[0]);
  EXPECT_EQ(out[7], p[3]);
  uint8_t narrow[6] = {1, 1, 1, 1, 1, 1};
  // The repeated fourth pointer is not written through, because a step of 3 ends the call early.
  uint8_t* nc[4] = {narrow, narrow + 1, narrow + 2, narrow + 2};
  CST_Line ln{0, 3, 2, nc};
  CST_ConvertLine(o.get(), &li, &ln, 0);
  EXPECT_EQ(narrow[0], 1);
}

}  // namespace
