// Images of a PCL XL page through the job's colour object: the steps the
// settings choose, and the images the outside library holds back until
// the page's queue is flushed (the stand-in library inverts what it
// converts).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/colour/xl_colour_object.h"
#include "module/drawing/images/image_queue.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/drawing/blits/xl_queued_images.h"
#include "pclxl/image/bitmaps/bitmap_output.h"
#include "module/job/job_flow.h"
#include "module/testing/qmc_stand_in.h"

namespace {

// Every colour setting the object reads, none asking for a step.
void PlainColourSettings(FakeVelrender& fake) {
  for (uint16_t id : {270, 1314, 273, 274, 278, 282, 286, 287, 288, 1326, 1327, 1303, 1304, 1305, 291, 454, 455})
    fake.SetValues({{id, 0}});
}

class XlColourImages : public xl_drawing_testing::XlDrawingFixture {
 protected:
  void SetUp() override {
    XlDrawingFixture::SetUp();
    PlainColourSettings(fake_);
    dev()->colourObjects = nullptr;
    ASSERT_EQ(CreateImageQueue(dev()), 0);
    dev()->output.queuedImages = XlOutputQueuedImages;
    // Two pixels, red and white (blue, green, red bytes).
    bits_ = {0, 0, 255, 255, 255, 255, 0, 0};
    surface_.iBitmapFormat = BMF_24BPP;
    surface_.sizlBitmap = {2, 1};
    surface_.lDelta = 8;
    surface_.pvScan0 = bits_.data();
  }
  void TearDown() override {
    if (dev() != nullptr) {
      FreeImageQueue(dev());
      DestroyColorObject(dev());
    }
    XlDrawingFixture::TearDown();
  }

  int Send() {
    return SendBitmapImage(dev(), &surface_, SIZEL{2, 1}, POINTL{0, 0}, RECTL{20, 30, 22, 31}, nullptr, true);
  }
  int PrepareBlit() {
    ImageQueue* queue = ImageQueueOf(dev());
    return PrepareImageColorSteps(ColorObjectsOf(dev()), &queue->run, dev(), 2, 1, 24, 2, 0xCC);
  }
  void BindStandInLibrary() {
    ASSERT_TRUE(qmc_.loaded());
    ColorConversion* object = ColorObjectsOf(dev());
    object->qmcHandle = qmc_.Bind(&object->qmc);
  }
  std::string Log() const { return qmc_.Log(); }
  // The job's colour object without the library: the image is sent, not
  // queued, its red pixel as `red`.
  void ExpectSentUnheld(uint32_t red) {
    ASSERT_EQ(CreateColorObject(dev()), 0);
    EXPECT_EQ(ColorObjectsOf(dev())->qmcHandle, 0);
    ASSERT_EQ(PrepareBlit(), 0);
    EXPECT_FALSE(ColorObjectsOf(dev())->imageSteps & kStepHoldBack);
    ASSERT_EQ(Send(), 1);
    EXPECT_EQ(ImageQueueOf(dev())->count, 0);
    Read();
    EXPECT_EQ(Pixel(20, 30), red);
    EXPECT_EQ(Pixel(21, 30), 0xFFFFFFu);
  }

  std::vector<uint8_t> bits_;
  SURFOBJ surface_{};
  QmcStandIn qmc_;
};

TEST_F(XlColourImages, AMonochromeJobSendsItsImagesGrey) {
  fake_.SetValues({{270, 1}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  ASSERT_EQ(PrepareBlit(), 0);
  ASSERT_EQ(Send(), 1);
  Read();
  ASSERT_EQ(Find("SetColorSpace").size(), 1u);
  EXPECT_EQ(Find("SetColorSpace")[0]->Get(0x03)->IntAt(), 1);  // eGray
  EXPECT_EQ(Pixel(20, 30), 0x4C4C4Cu);
  EXPECT_EQ(Pixel(21, 30), 0xFFFFFFu);
}

TEST_F(XlColourImages, ImageBrightnessChangesOnlyImages) {
  fake_.SetValues({{1314, 1}, {273, 4}, {277, -50}, {281, 0}, {285, 0}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  EXPECT_EQ(ColorObjectsOf(dev())->adjustFlags, 0x10);
  ASSERT_EQ(PrepareBlit(), 0);
  ASSERT_EQ(Send(), 1);
  Read();
  // Brightness -50 takes 25 from every channel.
  EXPECT_EQ(Pixel(20, 30), 0xE60000u);
  EXPECT_EQ(Pixel(21, 30), 0xE6E6E6u);
}

TEST_F(XlColourImages, HeldImagesWaitForTheFlushAndGoOutConverted) {
  fake_.SetValues({{291, 2}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  BindStandInLibrary();
  ASSERT_EQ(PrepareBlit(), 0);
  ASSERT_TRUE(ColorObjectsOf(dev())->imageSteps & kStepHoldBack);
  ASSERT_EQ(Send(), 1);
  EXPECT_EQ(ImageQueueOf(dev())->count, 1);
  // A drawing that is not an image flushes the queue, the library
  // converting.
  ASSERT_EQ(FlushImageQueue(dev(), true), 0);
  EXPECT_EQ(ImageQueueOf(dev())->first, nullptr);
  const std::string log = Log();
  EXPECT_NE(log.find("QMC_CreateParam32 81 2x1"), std::string::npos) << log;
  EXPECT_NE(log.find("QMC_ColorConvert32 81 2x1"), std::string::npos) << log;
  Read();
  ASSERT_EQ(Find("BeginImage").size(), 1u);
  EXPECT_EQ(Pixel(20, 30), 0x00FFFFu);  // red inverted
  EXPECT_EQ(Pixel(21, 30), 0x000000u);
}

TEST_F(XlColourImages, LargeHeldImagesGoOutTurnedWhileTheDeviceAsks) {
  // 65 x 66 pixels of a pattern (blue, green, red bytes).
  constexpr LONG kWidth = 65, kHeight = 66;
  bits_.assign(size_t(kWidth * kHeight * 3), 0);
  for (LONG y = 0; y < kHeight; ++y)
    for (LONG x = 0; x < kWidth; ++x) {
      uint8_t* p = bits_.data() + (y * kWidth + x) * 3;
      p[0] = uint8_t(x * 7 + y);
      p[1] = uint8_t(y * 3);
      p[2] = uint8_t(x * 3);
    }
  surface_.sizlBitmap = {kWidth, kHeight};
  surface_.lDelta = kWidth * 3;
  surface_.pvScan0 = bits_.data();
  dev()->rotateImages = 1;
  fake_.SetValues({{291, 2}});
  ASSERT_EQ(CreateColorObject(dev()), 0);
  BindStandInLibrary();
  ImageQueue* queue = ImageQueueOf(dev());
  ASSERT_EQ(PrepareImageColorSteps(ColorObjectsOf(dev()), &queue->run, dev(), kWidth, kHeight, 24, 2, 0xCC), 0);
  ASSERT_EQ(SendBitmapImage(dev(), &surface_, SIZEL{kWidth, kHeight}, POINTL{0, 0},
                            RECTL{20, 30, 20 + kWidth, 30 + kHeight}, nullptr, true),
            1);
  ASSERT_EQ(queue->count, 1);
  ASSERT_EQ(FlushImageQueue(dev(), true), 0);
  Read();
  const auto turns = Find("SetPageRotation");
  ASSERT_EQ(turns.size(), 2u);
  EXPECT_EQ(turns[0]->Get(0x29)->IntAt(), 90);
  EXPECT_EQ(turns[1]->Get(0x29)->IntAt(), 270);
  ASSERT_EQ(Find("BeginImage").size(), 1u);
  EXPECT_EQ(Find("BeginImage")[0]->Get(0x6C)->IntAt(), kHeight);  // SourceWidth
  // Every pixel in its place, converted (the stand-in inverts).
  int differing = 0;
  for (LONG y = 0; y < kHeight; ++y)
    for (LONG x = 0; x < kWidth; ++x) {
      const uint8_t* p = bits_.data() + (y * kWidth + x) * 3;
      const uint32_t want = uint32_t(255 - p[2]) << 16 | uint32_t(255 - p[1]) << 8 | uint32_t(255 - p[0]);
      differing += Pixel(int(20 + x), int(30 + y)) != want;
    }
  EXPECT_EQ(differing, 0);
}

// Without the library's handle no image waits for a flush: each goes out
// as it is drawn, in dual colour through the table (which takes the
// library's place, so the library is never loaded).
TEST_F(XlColourImages, WithoutTheLibraryNothingIsHeld) {
  fake_.SetValues({{291, 2}});
  ExpectSentUnheld(0xFF0000u);
}

TEST_F(XlColourImages, DualColourImagesGoThroughTheTableUnheld) {
  fake_.SetValues({{291, 2}});
  dev()->xlJob.dualColour = 1;
  dev()->xlJob.dualColourCode = 1;
  ExpectSentUnheld(0xFF204Du);
}

}  // namespace
