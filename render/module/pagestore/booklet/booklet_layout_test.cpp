// Booklet half-sides: the alignment by side number and the virtual page
// of a half sheet.
#include "module/pagestore/booklet/booklet_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "module/placement/page_matrix.h"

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

// The page of a booklet half-side on an A4 sheet at 600 dpi: where the
// corners of its printable area land on the device sheet.
struct Box {
  float left, top, right, bottom;
};

Box PlacedPage(const PageLayout& layout, const BookletHalfSide& side) {
  PageMatrix m;
  EXPECT_EQ(BookletSideMatrix(layout, side, &m), 0);
  const float w = layout.pagePaper.printableWidth * 600 / 254.0f, h = layout.pagePaper.printableHeight * 600 / 254.0f;
  Box box{1e9f, 1e9f, -1e9f, -1e9f};
  for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
    const float dx = m.a * x + m.c * y + m.e, dy = m.b * x + m.d * y + m.f;
    box = Box{std::min(box.left, dx), std::min(box.top, dy), std::max(box.right, dx), std::max(box.bottom, dy)};
  }
  return box;
}

PageLayout BookletA4() {
  const LayoutPaperRecord a4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  PageLayout layout;
  layout.pagePaper = layout.outputPaper = a4;
  layout.creepOn = 1;
  return layout;
}

// The opened sheet lies across the upright device sheet: the left half is
// its lower half, the right half its upper one, and each page is turned a
// quarter so that its top faces the sheet's left edge.
TEST(BookletSide, EachHalfHoldsItsPageTurnedOntoTheSheet) {
  const PageLayout layout = BookletA4();
  const float sheetW = 2100 * 600 / 254.0f, sheetH = 2970 * 600 / 254.0f, fold = sheetH / 2;
  const Box left = PlacedPage(layout, {0, false, 0, 0, 0});
  const Box right = PlacedPage(layout, {1, false, 1, 0, 0});
  EXPECT_GE(left.top, fold - 1);
  EXPECT_LE(left.bottom, sheetH);
  EXPECT_LE(right.bottom, fold + 1);
  EXPECT_GE(right.top, 0);
  for (const Box& b : {left, right}) {
    EXPECT_GE(b.left, -1);
    EXPECT_LE(b.right, sheetW + 1);
    // Scaled by about 1/sqrt(2) and turned: the page's height runs across.
    EXPECT_NEAR(b.right - b.left, 2886 * 600 / 254.0f * 0.7f, 0.05f * sheetW);
  }
  PageMatrix m;
  ASSERT_EQ(BookletSideMatrix(layout, {0, false, 0, 0, 0}, &m), 0);
  EXPECT_EQ(m.a, 0);
  EXPECT_EQ(m.d, 0);
  EXPECT_LT(m.b, 0) << "the page's x runs up the sheet";
  EXPECT_GT(m.c, 0) << "the page's y runs away from the sheet's left edge";
  // Turned by 180 degrees, the left half's page lands on the upper half,
  // its top facing the right edge.
  ASSERT_EQ(BookletSideMatrix(layout, {0, true, 0, 0, 0}, &m), 0);
  EXPECT_GT(m.b, 0);
  EXPECT_LT(m.c, 0);
  const Box turned = PlacedPage(layout, {0, true, 0, 0, 0});
  EXPECT_LE(turned.bottom, fold + 1);
}

// The binding margin keeps both pages off the fold; creep pushes the
// pages of the outer sheets further out, by (largest - index) x amount / 10
// tenths of a millimetre, and the innermost sheet not at all.
TEST(BookletSide, BindingMarginAndCreepMoveThePagesOutFromTheFold) {
  PageLayout layout = BookletA4();
  const float px = 600 / 254.0f;
  const Box plainLeft = PlacedPage(layout, {0, false, 0, 2, 2});
  const Box plainRight = PlacedPage(layout, {1, false, 1, 2, 2});
  layout.bindingMargin = 50;
  layout.creepAmount = 30;  // 0.3 mm a sheet
  const struct {
    uint16_t index;
    float fromFold;  // 0.1 mm
  } cases[] = {{2, 50}, {1, 53}, {0, 56}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    const Box l = PlacedPage(layout, {0, false, 0, 2, c.index});
    const Box r = PlacedPage(layout, {1, false, 1, 2, c.index});
    EXPECT_NEAR(l.top - plainLeft.top, c.fromFold * px, 0.5f);
    EXPECT_NEAR(plainRight.bottom - r.bottom, c.fromFold * px, 0.5f);
    // Moved, not narrowed.
    EXPECT_NEAR(l.bottom - l.top, plainLeft.bottom - plainLeft.top, 0.5f);
  }
  // Creep switched off: the binding margin alone.
  layout.creepOn = 0;
  EXPECT_NEAR(PlacedPage(layout, {0, false, 0, 2, 0}).top - plainLeft.top, 50 * px, 0.5f);
  // With the creep flag the half is narrowed from the fold instead: the
  // page is fitted into less room and keeps the outer edge.
  layout.creepOn = 1;
  layout.creepFlag = 1;
  const Box narrowed = PlacedPage(layout, {0, false, 0, 2, 0});
  const float fold = 2970 * px / 2;
  EXPECT_GE(narrowed.top - fold, 56 * px - 1.5f);
  EXPECT_LT(narrowed.bottom - narrowed.top, plainLeft.bottom - plainLeft.top);
  EXPECT_NEAR(narrowed.bottom, plainLeft.bottom, 1.5f);
}

TEST(BookletSide, HalvesOtherThanTwoAreRefused) {
  PageLayout layout = BookletA4();
  PageMatrix m;
  EXPECT_EQ(BookletSideMatrix(layout, {2, false, 0, 0, 0}, &m), -1);
  EXPECT_EQ(BookletSideMatrix(layout, {0, false, 0, 0, 0}, nullptr), -1);
  layout.halfSheetMode = 1;
  layout.outputPaper = LayoutPaperRecord{};
  EXPECT_EQ(BookletSideMatrix(layout, {0, false, 0, 0, 0}, &m), -1) << "no half of a sheet without size";
}

// Several pages a half: each page takes its N-up cell on the half's
// virtual page, and the half is played onto its half of the sheet, so the
// pages of a half lie side by side inside that half, none over another.
TEST(BookletSide, SeveralPagesAHalfShareTheirHalf) {
  const float sheetW = 2100 * 600 / 254.0f, sheetH = 2970 * 600 / 254.0f, fold = sheetH / 2;
  const struct {
    uint16_t pages, columns, rows;
    int32_t rotatedGrid;
  } grids[] = {{2, 1, 2, 1}, {4, 2, 2, 0}};
  for (const auto& g : grids) {
    SCOPED_TRACE(g.pages);
    PageLayout layout = BookletA4();
    layout.pagesPerSheet = g.pages;
    layout.columns = g.columns;
    layout.rows = g.rows;
    layout.rotatedGrid = g.rotatedGrid;
    layout.cellsLandscape = g.rotatedGrid;
    layout.halfSheetMode = 1;
    for (int half : {0, 1}) {
      SCOPED_TRACE(half);
      PageMatrix side;
      ASSERT_EQ(BookletSideMatrix(layout, {half, false, static_cast<uint32_t>(half), 0, 0}, &side), 0);
      std::vector<Box> boxes;
      for (int cell = 0; cell < g.pages; ++cell) {
        PageMatrix m;
        ASSERT_EQ(NupPageMatrix(layout, cell, 0, NupMatrixOptions{}, &m), 0);
        const PageMatrix placed = ComposeMatrix(m, side);
        const float w = 2016 * 600 / 254.0f, h = 2886 * 600 / 254.0f;
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const auto& [x, y] : {std::pair{0.0f, 0.0f}, {w, 0.0f}, {0.0f, h}, {w, h}}) {
          const float dx = placed.a * x + placed.c * y + placed.e, dy = placed.b * x + placed.d * y + placed.f;
          b = Box{std::min(b.left, dx), std::min(b.top, dy), std::max(b.right, dx), std::max(b.bottom, dy)};
        }
        EXPECT_GE(b.left, -1);
        EXPECT_LE(b.right, sheetW + 1);
        if (half == 0) {
          EXPECT_GE(b.top, fold - 1) << cell;
          EXPECT_LE(b.bottom, sheetH + 1) << cell;
        } else {
          EXPECT_GE(b.top, -1) << cell;
          EXPECT_LE(b.bottom, fold + 1) << cell;
        }
        // Each page takes about its share of the half.
        const float area = (b.right - b.left) * (b.bottom - b.top);
        EXPECT_GT(area, 0.6f * sheetW * fold / g.pages) << cell;
        EXPECT_LT(area, 1.01f * sheetW * fold / g.pages) << cell;
        for (const Box& other : boxes) {
          const float overlapX = std::min(b.right, other.right) - std::max(b.left, other.left);
          const float overlapY = std::min(b.bottom, other.bottom) - std::max(b.top, other.top);
          EXPECT_TRUE(overlapX <= 1 || overlapY <= 1) << "cell " << cell << " overlaps another";
        }
        boxes.push_back(b);
      }
    }
  }
}

}  // namespace booklet_test
