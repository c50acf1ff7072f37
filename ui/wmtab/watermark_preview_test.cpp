// The watermark preview's arithmetic over the sample model: the page in the
// control, the printable area of a paper, the stored offsets of a drag and
// the offset texts.
#include "watermark_preview_geometry.h"
#include "watermark_preview_margins.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

TEST(WatermarkPreviewGeometry, ThePageInTheControl) {
  const struct {
    long shortSide, longSide;
    bool landscape;
    int clientWidth, clientHeight;
    bool made;
    int width, height;
  } cases[] = {
      {210000, 297000, false, 200, 200, true, 134, 190},
      {210000, 297000, true, 200, 200, true, 190, 134},
      // Narrow control: the width decides.
      {210000, 297000, false, 60, 200, true, 50, 70},
      // Nothing to divide by: no page.
      {0, 297000, false, 200, 200, false, 0, 0},
      {210000, 0, false, 200, 200, false, 0, 0},
      {210000, 297000, false, 10, 200, false, 0, 0},
      {210000, 297000, true, 200, 10, false, 0, 0},
  };
  for (const auto& c : cases) {
    int w = 0, h = 0;
    EXPECT_EQ(PreviewPageSize(c.shortSide, c.longSide, c.landscape, c.clientWidth, c.clientHeight, &w, &h), c.made);
    if (!c.made) continue;
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
  }
}

TEST(WatermarkPreviewGeometry, OffsetsInWholeMillimetres) {
  // 96 pixels an inch: 10 mm are 37.8 pixels.
  EXPECT_EQ(PixelsToTenths(38, 96), 100);
  EXPECT_EQ(PixelsToTenths(-38, 96), -100);
  EXPECT_EQ(PixelsToTenths(0, 96), 0);
  EXPECT_EQ(PixelsToTenths(38, 0), 0) << "no resolution, no offset";
  EXPECT_EQ(OffsetText(12.4f, false), u"12");
  EXPECT_EQ(OffsetText(25.4f, true), u"1.0");
  EXPECT_EQ(MicronsToPixels(25400, 96), 96);
}

class WatermarkPreviewPaperTest : public testing::SampleDialogTest {};

TEST_F(WatermarkPreviewPaperTest, TheSamplesPaperAndItsPrintableArea) {
  long w = 0, h = 0;
  ASSERT_TRUE(PreviewPaperSize(data_.get(), "A4", &w, &h));
  // A4 as the model gives it, in micrometres.
  EXPECT_EQ(w, 209994);
  EXPECT_EQ(h, 296989);
  RECT area{};
  ASSERT_TRUE(PreviewPrintableArea(data_.get(), "A4", &area));
  EXPECT_EQ(area.left, 198 * 254 / 12);
  EXPECT_EQ(area.right, 209994 - 198 * 254 / 12);
  EXPECT_EQ(area.bottom, 296989 - 198 * 254 / 12);
  EXPECT_FALSE(PreviewPaperSize(data_.get(), "NoSuchPaper", &w, &h));
}

// The print margins the preview leaves white, in page pixels at 96 dpi
// from A4's printable area (4191 micrometres from each edge).
TEST_F(WatermarkPreviewPaperTest, TheMarginsOfThePreviewPaper) {
  RECT area{};
  ASSERT_TRUE(PreviewPrintableArea(data_.get(), "A4", &area));
  ASSERT_EQ(area.left, 4191);
  const auto set = [&](const char* feature, const char* value) {
    ASSERT_EQ(data_->SetOption(feature, value), S_OK) << feature << "=" << value;
  };
  const auto margins = [&] { return PreviewMargins(data_.get(), "A4", area, 96, 96); };
  set("Margins_Left", "200");
  set("Margins_Top", "100");
  set("Margins_Right", "30");
  set("Margins_Bottom", "150");
  set("SpecifyMargins", "Off");
  EXPECT_EQ(margins().left, 0) << "no margins unless they are asked for";
  set("SpecifyMargins", "On");
  // The sample keeps no entry for A4: any other paper's margins; 3 mm lie
  // inside the unprintable border.
  for (const char* bySize : {"On", "Off"}) {
    set("SpecifyMarginsPaperSize", bySize);
    const RECT m = margins();
    EXPECT_EQ(m.left, 60) << bySize;
    EXPECT_EQ(m.top, 22) << bySize;
    EXPECT_EQ(m.right, 0) << bySize;
    EXPECT_EQ(m.bottom, 41) << bySize;
  }
}

TEST(WatermarkPreviewGuide, AnchorsAndPointsByPosition) {
  // A page of 200 x 300 with its printable area 10 from the edges, margins
  // 5, 6, 7, 8 and the watermark's box (50, 60)-(90, 80).
  const SIZE page{200, 300};
  const POINT offsets{10, 10};
  const RECT margins{5, 6, 7, 8}, box{50, 60, 90, 80};
  const struct {
    const char* position;
    POINT anchor, point;
  } cases[] = {
      {"LeftTop", {16, 17}, {51, 61}},
      {"Top", {98, 17}, {70, 61}},
      {"RightBottom", {182, 281}, {89, 79}},
      {"Left", {16, 148}, {51, 70}},
      {"Bottom", {98, 281}, {70, 79}},
  };
  for (const auto& c : cases) {
    const WatermarkGuide guide = GuideOf(c.position, page, offsets, margins, box);
    EXPECT_EQ(guide.anchor.x, c.anchor.x) << c.position;
    EXPECT_EQ(guide.anchor.y, c.anchor.y) << c.position;
    EXPECT_EQ(guide.point.x, c.point.x) << c.position;
    EXPECT_EQ(guide.point.y, c.point.y) << c.position;
  }
}

}  // namespace
}  // namespace Qvpf
