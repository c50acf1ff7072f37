// The image area in the page's coordinates: whatever the page matrix (one
// page a sheet, a turned N-up cell, a mirror, a fractional offset), the
// rectangle sent covers every pixel of the sheet's image area and reaches
// less than one page unit past it.
#include "pclxl/state/printable_clip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pclxl/testing/test_sink.h"

namespace {

// The sample's A4 sheet at 600 dpi, 4.2 mm margins all round: its image
// area is the pixels 99 to 4861 across and 99 to 6916 down.
constexpr int kLeft = 99, kTop = 99, kRight = 4862, kBottom = 6917;  // right and bottom exclusive

void LayOutA4(XlDevData* dev) {
  LayoutPaperRecord& paper = dev->pageLayout.outputPaper;
  paper.width = 2100;
  paper.height = 2970;
  paper.printableWidth = 2016;
  paper.printableHeight = 2886;
  paper.originX = paper.originY = 42;
  dev->pageLayout.resolutionX = dev->pageLayout.resolutionY = 600;
}

TEST(XlPrintableClip, TheRectangleCoversTheImageAreaExactly) {
  struct Case {
    const char* name;
    float m[6];
    double unit;  // sheet pixels per page unit
  } cases[] = {
      {"one page a sheet", {1, 0, 0, 1, 99.2f, 99.2f}, 1},
      {"two up, turned", {0, -0.7f, 0.7f, 0, 99.2f, 3508.5f}, 0.7},
      {"turned the other way", {0, 0.7f, -0.7f, 0, 4861.2f, 99.2f}, 0.7},
      {"half turn", {-1, 0, 0, -1, 4861.4f, 6916.5f}, 1},
      {"four up, scaled", {0.5f, 0, 0, 0.5f, 2480.3f, 3508.1f}, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    xltest::Device dev;
    LayOutA4(dev);
    std::array<int32_t, 4> r{};
    ASSERT_TRUE(PrintableAreaInPage(dev, c.m, &r));
    // The page's rectangle on the sheet, through the matrix as the stream
    // sends it (whole-pixel offsets).
    const double e = std::trunc(c.m[4]), f = std::trunc(c.m[5]);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const int32_t x : {r[0], r[2]}) {
      for (const int32_t y : {r[1], r[3]}) {
        const double sx = c.m[0] * x + c.m[2] * y + e;
        const double sy = c.m[1] * x + c.m[3] * y + f;
        x0 = std::min(x0, sx);
        x1 = std::max(x1, sx);
        y0 = std::min(y0, sy);
        y1 = std::max(y1, sy);
      }
    }
    EXPECT_LE(x0, kLeft);
    EXPECT_LE(y0, kTop);
    EXPECT_GE(x1, kRight);
    EXPECT_GE(y1, kBottom);
    EXPECT_GT(x0, kLeft - c.unit - 1e-3);
    EXPECT_GT(y0, kTop - c.unit - 1e-3);
    EXPECT_LT(x1, kRight + c.unit + 1e-3);
    EXPECT_LT(y1, kBottom + c.unit + 1e-3);
  }
}

TEST(XlPrintableClip, NoSheetOrNoInverseClipsNothing) {
  xltest::Device dev;
  std::array<int32_t, 4> r{};
  const float identity[6] = {1, 0, 0, 1, 0, 0};
  EXPECT_FALSE(PrintableAreaInPage(dev, identity, &r)) << "a layout without a sheet";
  EXPECT_EQ(XlClipToPrintableArea(dev, identity), 0);
  EXPECT_TRUE(dev.Take().empty());
  LayOutA4(dev);
  const float flat[6] = {0, 0, 0, 0, 10, 10};
  EXPECT_FALSE(PrintableAreaInPage(dev, flat, &r));
}

}  // namespace
