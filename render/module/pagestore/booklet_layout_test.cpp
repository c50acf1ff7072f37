// Booklet half-sides: the alignment by side number and the virtual page
// of a half sheet.
#include "pagestore/booklet_layout.h"

#include <gtest/gtest.h>

#include <cmath>

namespace booklet_test {

TEST(BookletLayout, AlignmentByNumber) {
  const struct {
    int number;
    bool flag;
    int codes[6];  // for codes 0..4 and an unknown code 7
  } cases[] = {
      {1, true, {3, 2, 1, 0, 4, 4}},
      {1, false, {1, 0, 3, 2, 4, 4}},
      {3, true, {3, 2, 1, 0, 4, 4}},
      {2, true, {0, 1, 2, 3, 4, 4}},
      {0, false, {0, 1, 2, 3, 4, 4}},
  };
  const int input[6] = {0, 1, 2, 3, 4, 7};
  for (const auto& c : cases)
    for (int i = 0; i < 6; ++i)
      EXPECT_EQ(RotationForSide(c.number, c.flag, input[i]), c.codes[i])
          << "number " << c.number << " flag " << c.flag << " code " << input[i];
}

// Half of an A-series sheet holds the whole sheet scaled by 1/sqrt(2); a
// Letter sheet's half is limited by its width.
TEST(BookletLayout, HalfSheetHoldsTheScaledPage) {
  const LayoutPaperRecord a4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  const LayoutPaperRecord letter{1, 2159, 2794, 2075, 2710, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  const struct {
    const char* name;
    LayoutPaperRecord paper;
    float k;
  } cases[] = {
      {"A4", a4, 2100.0f * 2 / 2970},  // min(0.707, 0.707)
      {"Letter", letter, 2794.0f / 2 / 2159},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HalfSheetPlacement p;
    ASSERT_EQ(ComputeHalfSheetPlacement(600, c.paper, 42, 42, 0, 0, &p), 0);
    const float w = c.paper.width * 600 / 254.0f, h = c.paper.height * 600 / 254.0f;
    const float k = std::min(c.k, w / h);
    EXPECT_NEAR(p.scale, k, 1e-3);
    // The target scaled by k fits the half sheet: its long side the
    // sheet's width, its short side half the sheet's height.
    EXPECT_LE((p.target.top - p.target.bottom) * k, w + 0.5f);
    EXPECT_LE((p.target.right - p.target.left) * k, h / 2 + 0.5f);
    EXPECT_NEAR(p.target.left, 42 * 600 / 254.0f, 1e-3);
    EXPECT_NEAR(p.virtualWidth - (p.target.right - p.target.left), 84 * 600 / 254.0f, 0.01);
    // A shift narrows the target and the virtual page alike.
    HalfSheetPlacement shifted;
    ASSERT_EQ(ComputeHalfSheetPlacement(600, c.paper, 42, 42, 100, 0, &shifted), 0);
    const float cut = 100 * 600 / 254.0f / k;
    EXPECT_NEAR(p.target.right - shifted.target.right, cut, 0.01);
    EXPECT_NEAR(p.virtualWidth - shifted.virtualWidth, cut, 0.01);
  }
}

TEST(BookletLayout, HalfSheetOfNothingFails) {
  LayoutPaperRecord empty{};
  HalfSheetPlacement p;
  EXPECT_EQ(ComputeHalfSheetPlacement(600, empty, 0, 0, 0, 0, &p), -1);
  const LayoutPaperRecord a4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  EXPECT_EQ(ComputeHalfSheetPlacement(0, a4, 0, 0, 0, 0, &p), -1);
}

}  // namespace booklet_test
