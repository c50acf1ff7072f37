// The watermark preview's arithmetic over the sample model: the page in the
// control, the printable area of a paper, the stored offsets of a drag and
// the offset texts.
#include "watermark_preview_geometry.h"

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

}  // namespace
}  // namespace Qvpf
