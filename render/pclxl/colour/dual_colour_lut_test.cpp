#include "colour/dual_colour_lut.h"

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
  EXPECT_EQ(lut->table[middle], 128 * 257);
}

TEST(DualColorLut, SaturationVariantGivesTheOneColour) {
  std::shared_ptr<const DualColorLut> lut;
  ASSERT_EQ(CreateDualColorLut(&lut, 1, true), 0);
  for (Bgr primary : {Bgr{0, 0, 255}, Bgr{0, 255, 0}, Bgr{255, 0, 0}})
    EXPECT_EQ(Convert(lut.get(), primary), (Bgr{11, 1, 255}));
  EXPECT_EQ(Convert(lut.get(), Bgr{255, 255, 255}), (Bgr{255, 255, 255}));
}

TEST(DualColorLut, ColoursWithoutATableFailAndNoTableCopies) {
  for (int colour : {0, 2, 3, 4, 5, 6, 7}) {
    std::shared_ptr<const DualColorLut> lut;
    EXPECT_EQ(CreateDualColorLut(&lut, colour, false), kDualColourTableFailed) << colour;
    EXPECT_EQ(lut, nullptr);
  }
  EXPECT_EQ(Convert(nullptr, Bgr{1, 2, 3}), (Bgr{1, 2, 3}));
}

}  // namespace
