/*
 * Checks the dual-colour tables by building one for a colour code and pushing single pixels
 * through it. CreateDualColorLut hands back a shared table, ApplyDualColorLut maps blue, green,
 * red bytes with it, and Convert wraps that call for one pixel. Expected values are fixed numbers
 * at the corners of the colour cube, and the grid's middle node is read straight from the table.
 * The last test covers codes that have no table and a null table.
 */
#include "pclxl/colour/dual_colour_lut.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using Bgr = std::array<uint8_t, 3>;

Bgr Convert(const DualColorLut* lut, Bgr in) {
  Bgr out{};
  ApplyDualColorLut(lut, in.data(), out.data(), 1);
  return out;
}

TEST(DualColorLut, RedTableMapsTheKnownNodes) {
  std::shared_ptr<const DualColorLut> lut;
  ASSERT_EQ(CreateDualColorLut(&lut, 1, false), 0);
  ASSERT_NE(lut, nullptr);
  EXPECT_EQ(lut->table.size(), kDualColourEntries);
  // Pixels blue, green, red.
  struct Case {
    Bgr in, out;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},          {{255, 255, 255}, {255, 255, 255}}, {{0, 0, 255}, {77, 32, 255}},
      {{0, 255, 0}, {151, 124, 255}}, {{255, 0, 0}, {28, 12, 94}},        {{255, 0, 255}, {105, 44, 255}},
  };
  for (const Case& c : cases) EXPECT_EQ(Convert(lut.get(), c.in), c.out) << int(c.in[0]) << " " << int(c.in[1]);
  // The node of the grid's middle is grey 128.
  const std::size_t middle = (8 * 289 + 8 * 17 + 8) * 3;
  // The grid has 17 nodes an axis, so index 8 on each axis is node 2456 and, at three channels a
  // node, entry 7368. Entries are wider than a byte: 128 * 257 is 32896, or 0x8080, the byte 128
  // repeated.
  EXPECT_EQ(lut->table[middle], 128 * 257);
}

TEST(DualColorLut, SaturationVariantGivesTheOneColour) {
  std::shared_ptr<const DualColorLut> lut;
  ASSERT_EQ(CreateDualColorLut(&lut, 1, true), 0);
  // Red, green and blue inputs all end as the same blue 11, green 1, red 255.
  for (Bgr primary : {Bgr{0, 0, 255}, Bgr{0, 255, 0}, Bgr{255, 0, 0}})
    EXPECT_EQ(Convert(lut.get(), primary), (Bgr{11, 1, 255}));
  // White must stay paper white in this variant too, not take the tint.
  EXPECT_EQ(Convert(lut.get(), Bgr{255, 255, 255}), (Bgr{255, 255, 255}));
}

// Every colour has its table in both variants: green and blue are red's
// with the channels exchanged, cyan, magenta and yellow the negatives of
// red, green and blue.
TEST(DualColorLut, EveryColourHasItsTable) {
  constexpr Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0};
  constexpr Bgr kCyan{255, 255, 0}, kMagenta{255, 0, 255}, kYellow{0, 255, 255};
  // The expected values follow from red's table. Red from red is {77, 32, 255}; exchanging blue
  // and red gives blue from blue, {255, 32, 77}, and taking each channel from 255 gives cyan from
  // cyan, {178, 223, 0}. The input is exchanged or negated in the same way.
  struct Case {
    const char* name;
    int colour;
    bool saturation;
    Bgr in, out;
  } cases[] = {
      {"red from red", 1, false, kRed, {77, 32, 255}},
      {"blue from blue", 2, false, kBlue, {255, 32, 77}},
      {"blue from green", 2, false, kGreen, {255, 124, 151}},
      {"blue from red", 2, false, kRed, {94, 12, 28}},
      {"green from green", 3, false, kGreen, {77, 255, 32}},
      {"green from red", 3, false, kRed, {151, 255, 124}},
      {"green from blue", 3, false, kBlue, {28, 94, 12}},
      {"cyan from cyan", 4, false, kCyan, {178, 223, 0}},
      {"cyan from magenta", 4, false, kMagenta, {104, 131, 0}},
      {"cyan from yellow", 4, false, kYellow, {227, 243, 161}},
      {"magenta from magenta", 5, false, kMagenta, {178, 0, 223}},
      {"magenta from cyan", 5, false, kCyan, {104, 0, 131}},
      {"yellow from yellow", 6, false, kYellow, {0, 223, 178}},
      {"yellow from magenta", 6, false, kMagenta, {0, 131, 104}},
      {"saturated blue", 2, true, kGreen, {255, 1, 11}},
      {"saturated green", 3, true, kBlue, {11, 255, 1}},
      {"saturated cyan", 4, true, kRed, {244, 254, 0}},
      {"saturated magenta", 5, true, kYellow, {244, 0, 254}},
      {"saturated yellow", 6, true, kCyan, {0, 254, 244}},
  };
  for (const Case& c : cases) {
    std::shared_ptr<const DualColorLut> lut;
    ASSERT_EQ(CreateDualColorLut(&lut, c.colour, c.saturation), 0) << c.name;
    EXPECT_EQ(lut->colour, c.colour) << c.name;
    EXPECT_EQ(Convert(lut.get(), c.in), c.out) << c.name;
    // Black and white are fixed points of each table, whatever the colour or variant.
    EXPECT_EQ(Convert(lut.get(), Bgr{0, 0, 0}), (Bgr{0, 0, 0})) << c.name;
    EXPECT_EQ(Convert(lut.get(), Bgr{255, 255, 255}), (Bgr{255, 255, 255})) << c.name;
    const std::size_t middle = (8 * 289 + 8 * 17 + 8) * 3;
    for (std::size_t ch = 0; ch < 3; ++ch) EXPECT_EQ(lut->table[middle + ch], 128 * 257) << c.name;
  }
}

TEST(DualColorLut, ColoursWithoutATableFailAndNoTableCopies) {
  for (int colour : {0, 7, -1}) {
    std::shared_ptr<const DualColorLut> lut;
    EXPECT_EQ(CreateDualColorLut(&lut, colour, false), kDualColourTableFailed) << colour;
    // A failed call leaves the caller's pointer null.
    EXPECT_EQ(lut, nullptr);
  }
  EXPECT_EQ(Convert(nullptr, Bgr{1, 2, 3}), (Bgr{1, 2, 3}));
}

}  // namespace
