// The real imager job behind the library handle: RQ_* calls reach it with
// their values, through the device context, over a recording edge-sink set
// and recording neighbours of the imager.
#include <gtest/gtest.h>

#include "Imager/src/img_job.h"
#include "Imager/testing/img_doubles.h"
#include "Imager/testing/rq_job_fixture.h"

// The exported calls the script below makes (no header declares them: the
// render module binds them by name).
RQ_API int RQ_SetDrawMode(RQ_Handle* h, int16_t drawMethod);
RQ_API int RQ_SetSolidColor(RQ_Handle* h, int16_t drawMethod, int16_t colorSpace, const uint8_t* data);
RQ_API int RQ_DrawRectangle(RQ_Handle* h, float x1, float y1, float x2, float y2, int16_t flag);
RQ_API int RQ_SetLineCap(RQ_Handle* h, int16_t cap);
RQ_API int RQ_SetRasterSmoothingMode(RQ_Handle* h, int16_t mode, uint8_t value);

namespace velgfx::testing {
namespace {

class ImagerStage : public RqJob {
 protected:
  void SetUp() override {
    RqJob::SetUp();
    GfxStages stages = RecordingStages();
    stages.imager = IMG_Job_Stage();
    SetStages(stages);
  }
  void TearDown() override { SetStages(RecordingStages()); }
  JobFixture neighbours;  // services, objects and report observer
};

TEST_F(ImagerStage, ScriptOfCallsReachesThePageManager) {
  RQ_Handle* h = Initialize();
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(RQ_StartJob(h, 0), 0);
  RQ_PageInfo info = A4Page();
  const RQ_PageSetup setup = A4Setup(0, 0);
  ASSERT_EQ(RQ_StartPage(h, &info, &params_.output, &setup), 0);
  const uint8_t red[3] = {0xff, 0, 0};
  ASSERT_EQ(RQ_SetDrawMode(h, 2), 0);
  ASSERT_EQ(RQ_SetSolidColor(h, 2, 4, red), 0);
  ASSERT_EQ(RQ_DrawRectangle(h, 10, 20, 30, 40, 1), 0);
  EXPECT_EQ(RQ_SetLineCap(h, 4), -1);
  EXPECT_EQ(RQ_SetRasterSmoothingMode(h, 1, 0), -1);  // only between pages
  ASSERT_EQ(RQ_ShowPage(h), 0);
  ASSERT_EQ(RQ_EndPage(h, 0), 0);
  EXPECT_EQ(RQ_DrawRectangle(h, 10, 20, 30, 40, 1), -1);  // no page
  ASSERT_EQ(RQ_EndJob(h), 0);
  ASSERT_EQ(RQ_Finalize(h), 0);

  const auto boxes = neighbours.Lines("pm.PaintBox");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "pm.PaintBox 20 40 10 30 h=7016");
  EXPECT_EQ(neighbours.Lines("pm.SetPaint").front(), "pm.SetPaint 0 color=ff000000 mode=c");
  EXPECT_EQ(neighbours.Lines("rnd.Render").size(), 1u);
  EXPECT_EQ(neighbours.Lines("pm.EndPage").size(), 1u);
  EXPECT_TRUE(Logged("es.EndPage 0"));
  bool cap = false;
  for (const std::string& r : Reports()) cap |= r.rfind("REQUIRE(cap == 1 || cap == 2 || cap == 3) failed", 0) == 0;
  EXPECT_TRUE(cap);
}

}  // namespace
}  // namespace velgfx::testing
