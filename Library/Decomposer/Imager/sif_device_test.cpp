// The device context: page set-up, margins, the drawing matrix, output per
// page, plane files, fax papers, the colour parameter, and creation when the
// device heap runs out at every step.
#include <gtest/gtest.h>

#include "sif/hooks/sif_device_hooks.h"
#include "testing/rq_job_fixture.h"

namespace velgfx::testing {
namespace {

class Device : public RqJob {
 protected:
  void TearDown() override {
    if (handle_) RQ_Finalize(handle_);
  }
  SIF_DeviceContext* Make() {
    handle_ = Initialize();
    return handle_ ? handle_->device : nullptr;
  }
  RQ_Handle* handle_ = nullptr;
};

TEST_F(Device, RasterWidthAlignment) {
  struct Case {
    int32_t depth, formatter;
    uint16_t colour;
    uint16_t width;
  } cases[] = {
      {8, 0x6200, 2, 4808}, {1, 0x6200, 2, 4864}, {1, 0x6201, 2, 4832}, {1, 10, 2, 4832}, {1, 0x6200, 1, 4864},
  };
  for (const Case& c : cases) {
    params_ = RenderModuleParams();
    params_.sink.word[RQ_SINK_DEPTH_A] = params_.sink.word[RQ_SINK_DEPTH_B] = c.depth;
    params_.sink.word[RQ_SINK_FORMATTER] = c.formatter;
    SIF_DeviceContext* device = Make();
    ASSERT_NE(device, nullptr);
    RQ_PageInfo info = A4Page(c.colour);
    info.width = 4803;
    RQ_PageSetup setup = A4Setup();
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
    EXPECT_EQ(device->rasterWidth, c.width) << c.depth << " " << c.formatter;
    SIF_Device_EndPage(device, 0);
    RQ_Finalize(handle_);
    handle_ = nullptr;
  }
}

// The page's own size, in the raster's directions, before the lines are
// rounded up to whole words: what the PDF page box shows.
TEST_F(Device, PageSizeIsThePagesOwnBeforeTheLinesAreRounded) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  int32_t across = 0, down = 0;
  EXPECT_EQ(SIF_Device_GetPageSize(device, &across, &down), -1) << "no page yet";
  EXPECT_EQ(SIF_Device_GetPageSize(nullptr, &across, &down), -1);
  struct Case {
    uint16_t orientation;
    int32_t rasterWidth, across, down;
  } cases[] = {{1, 4808, 4803, 7016}, {2, 7016, 7016, 4803}, {3, 4808, 4803, 7016}, {4, 7016, 7016, 4803}};
  for (const Case& c : cases) {
    RQ_PageInfo info = A4Page(2, c.orientation);
    info.width = 4803;
    info.extentX = 4803.0f;
    RQ_PageSetup setup = A4Setup();
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
    EXPECT_EQ(device->rasterWidth, c.rasterWidth) << c.orientation;
    ASSERT_EQ(SIF_Device_GetPageSize(device, &across, &down), 0);
    EXPECT_EQ(across, c.across) << c.orientation;
    EXPECT_EQ(down, c.down) << c.orientation;
    SIF_Device_EndPage(device, 0);
  }
}

TEST_F(Device, OrientationTurnsAndResolutions) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  struct Case {
    uint16_t orientation, turn, expected;
  } cases[] = {{1, 0, 1}, {4, 1, 1}, {3, 1, 4}, {2, 0, 2}};
  for (const Case& c : cases) {
    RQ_PageInfo info = A4Page(2, c.orientation);
    RQ_PageSetup setup = A4Setup();
    setup.turn = c.turn;
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
    EXPECT_EQ(device->orientation, c.expected);
    // Quarter turns exchange the raster size; the kept extents stay the page's own.
    const bool quarter = c.expected == 2 || c.expected == 4;
    EXPECT_EQ(device->rasterWidth, quarter ? 7016 : 4960);
    EXPECT_EQ(device->extentX, 4960.0f);
    SIF_Device_EndPage(device, 0);
  }
  // Codes outside 1 to 4 are refused before anything happens.
  StageLog().clear();
  for (uint16_t bad : {0, 5}) {
    RQ_PageInfo info = A4Page(2, bad);
    RQ_PageSetup setup = A4Setup();
    EXPECT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), -1);
  }
  EXPECT_TRUE(StageLog().empty());

  device->outputResolutionX = 100;
  device->outputResolutionY = 200;
  RQ_PageInfo info = A4Page();
  RQ_PageSetup setup = A4Setup();
  ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
  EXPECT_EQ(device->outputResolutionX, 200);
  EXPECT_EQ(device->outputResolutionY, 100);
  SIF_Device_EndPage(device, 0);
}

TEST_F(Device, PagesAreClippedToTheMaximumPage) {
  params_.init.maxPageWidth = 4000;
  params_.init.maxPageHeight = 6000;
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  RQ_PageInfo info = A4Page();
  RQ_PageSetup setup = A4Setup();
  ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
  EXPECT_EQ(device->rasterWidth, 4000);
  EXPECT_EQ(device->rasterHeight, 6000);
  EXPECT_EQ(device->extentX, 4000.0f);
  EXPECT_EQ(device->extentY, 6000.0f);
  EXPECT_TRUE(Logged("img.StartPage 4000x6000 colour=2 orientation=1 pm=3,4,2,1"));
  EXPECT_TRUE(Logged("es.StartPage useA=0 size=52 codes=0,0,0,0"));
}

TEST_F(Device, MarginsArePaintedWhiteOutsideThePrintableArea) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  struct Case {
    float left, top;
    int rectangles;
    const char* first;
  } cases[] = {
      {0, 0, 0, nullptr},
      {0, 50, 1, "img.DrawRectangle 0 0 4960.5 50 1"},
      {100, 100, 4, "img.DrawRectangle 0 0 4960.5 100 1"},
  };
  for (const Case& c : cases) {
    RQ_PageInfo info = A4Page();
    RQ_PageSetup setup = A4Setup(c.left, c.top);
    if (c.left < 100) {  // the printable area reaches the page's right and bottom edges
      setup.width = 4960 - c.left - 1;
      setup.height = 7016 - c.top - 1;
    }
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
    StageLog().clear();
    ASSERT_EQ(SIF_Device_ShowPage(device), 0);
    EXPECT_EQ(CountLogged("img.DrawRectangle"), c.rectangles) << c.left << "," << c.top;
    if (c.first) {
      EXPECT_TRUE(Logged(c.first));
    }
    EXPECT_EQ(StageLog().front(), "img.SetMatrix 1 0 0 1 0 0");
    EXPECT_TRUE(Logged("img.SetSolidColor 2 4 ffffff"));
    EXPECT_TRUE(Logged("img.SetRopMode 1 13"));
    EXPECT_EQ(StageLog().back(), "img.Render second=-1 rnd=4,4,1,3,4,4,1,3,0");
    SIF_Device_EndPage(device, 0);
  }
}

TEST_F(Device, AxisFollowsResolutionAndOrientation) {
  params_.init.inputResolutionX = params_.init.inputResolutionY = 300;
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  struct Case {
    uint16_t orientation;
    const char* matrix;
  } cases[] = {
      {1, "img.SetMatrix 2 0 0 2 20 40"},
      {2, "img.SetMatrix -0 2 -2 0 6975 20"},
      {3, "img.SetMatrix -2 -0 -0 -2 4939 6975"},
      {4, "img.SetMatrix 0 -2 2 -0 40 4939"},
  };
  for (const Case& c : cases) {
    RQ_PageInfo info = A4Page(2, c.orientation);
    RQ_PageSetup setup = A4Setup();
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
    StageLog().clear();
    SIF_Device_SetAxis(device, 1, 0, 0, 1, 10, 20);
    EXPECT_EQ(StageLog().back(), c.matrix);
    SIF_Device_EndPage(device, 0);
  }
}

TEST_F(Device, PlaneFilesLiveAsLongAsTheHandle) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(TempFiles().size(), 10u) << "five planes for each of the two sets";
  for (const std::string& name : TempFiles()) EXPECT_EQ(name.rfind("tmpsif_", 0), 0u);
  RQ_Finalize(handle_);
  handle_ = nullptr;
  EXPECT_TRUE(TempFiles().empty());

  params_.sink.word[RQ_SINK_PLANES] = 0;
  device = Make();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->writer->planes, 1) << "the encoder's own count";
  EXPECT_EQ(TempFiles().size(), 2u);
}

TEST_F(Device, OutputLayoutsOfTheTwoVariants) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  const int32_t a[7] = {1, 8, 31, 31, 3, 31, INT32_MIN};
  const int32_t b[7] = {1, 1, 31, 31, 3, 31, INT32_MIN};
  EXPECT_TRUE(std::equal(a, a + 7, device->encoderTable));
  EXPECT_TRUE(std::equal(b, b + 7, device->encoderTable + 7));
}

TEST_F(Device, OneFilePerPage) {
  SetField(params_.output.filePath, "");
  params_.sink.word[RQ_SINK_FORMATTER] = 0;
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->perPageOutput);
  RQ_PageInfo info = A4Page();
  RQ_PageSetup setup = A4Setup();
  RQ_OutputParam page = params_.output;
  EXPECT_EQ(SIF_Device_StartPage(device, &info, &page, &setup), -1) << "a page needs a file path";
  for (int n = 1; n <= 2; ++n) {
    SetField(page.filePath, "C:\\Out\\page" + std::to_string(n) + ".bin");
    ASSERT_EQ(SIF_Device_StartPage(device, &info, &page, &setup), 0);
    ASSERT_EQ(SIF_Device_EndPage(device, 0), 0);
  }
  EXPECT_EQ(Read("page1.bin"), PageBytes(1));
  EXPECT_EQ(Read("page2.bin"), PageBytes(2));
  EXPECT_EQ(device->output.outputHandle, ~0ull) << "the page's file is closed at its end";
}

TEST_F(Device, PlaneFilesPerPageMoveToThePagesNames) {
  SetField(params_.output.filePath, "");
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  RQ_PageInfo info = A4Page();
  RQ_PageSetup setup = A4Setup();
  RQ_OutputParam page = params_.output;
  SetField(page.filePath, "C:\\Out\\page1-");
  ASSERT_EQ(SIF_Device_StartPage(device, &info, &page, &setup), 0);
  ASSERT_EQ(SIF_Device_EndPage(device, 0), 0);
  for (int plane = 0; plane < 5; ++plane)
    EXPECT_EQ(Read("page1-p" + std::to_string(plane) + ".pln"), PlaneBytes(1, plane));
}

TEST_F(Device, FaxPapers) {
  params_.sink.word[RQ_SINK_FILTER_CODES] = 0x3007;
  params_.init.outputResolutionX = params_.init.outputResolutionY = 200;
  params_.init.inputResolutionX = params_.init.inputResolutionY = 200;
  params_.init.imageResolutionX = params_.init.imageResolutionY = 200;
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  EXPECT_EQ(device->faxMode, 1);
  RQ_PageInfo info = A4Page();
  // Narrower and shorter than A4 fax paper: it lies turned on it.
  info.width = 1600;
  info.height = 1700;
  info.extentX = 1600;
  info.extentY = 1700;
  RQ_PageSetup setup = A4Setup(0, 0);
  setup.faxPaperIndex = 0;  // automatic
  ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
  SIF_FaxPaper paper;
  SIF_Device_GetFaxPaper(&paper, device);
  EXPECT_EQ(paper.code, 2);
  EXPECT_EQ(paper.lineWidth, 1728);
  EXPECT_EQ(paper.turn, 1);
  EXPECT_EQ(device->orientation, 2);
  EXPECT_EQ(device->rasterWidth, 1700) << "turned, and not aligned";
  SIF_Device_EndPage(device, 0);
  setup.faxPaperIndex = 10;
  ASSERT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), 0);
  EXPECT_EQ(SIF_Device_GetFaxPaper(&paper, device)->lineWidth, 2048);
  SIF_Device_EndPage(device, 0);
  for (uint16_t bad : {16, 255, 0xFFFF}) {
    setup.faxPaperIndex = bad;
    EXPECT_EQ(SIF_Device_StartPage(device, &info, &params_.output, &setup), -1) << bad;
  }
  EXPECT_EQ(SIF_Device_GetFaxPaper(&paper, nullptr)->code, 0);
}

TEST_F(Device, FilterResourcesComeFromTheResourceLibrary) {
  SIF_DeviceContext* device = Make();
  ASSERT_NE(device, nullptr);
  EXPECT_NE(SIF_Device_GetFilterResource(0, device, 8), nullptr);
  EXPECT_NE(SIF_Device_GetFilterResource(2, device, 0x3005), nullptr);
  EXPECT_NE(SIF_Device_GetFilterResource(1, device, 0x3001), nullptr);
  EXPECT_NE(SIF_Device_GetFilterResource(1, device, 0x3002), nullptr);
  EXPECT_NE(SIF_Device_GetFilterResource(4, device, 0x3004), nullptr);
  EXPECT_EQ(SIF_Device_GetFilterResource(9, device, 0x3004), nullptr) << "an unknown id answers null";
  EXPECT_EQ(SIF_Device_GetFilterResource(1, device, 0x3003), nullptr);
  EXPECT_EQ(SIF_Device_GetFilterResource(1, nullptr, 8), nullptr);
}

TEST_F(Device, ColourParameterFollowsThePlaneSet) {
  struct Case {
    int32_t selector, spaceA, spaceB, depthA;
    int16_t mode_in, mode_out;
    int32_t page_colour;
  } cases[] = {
      {1, 0, 4, 1, 0, 4, 1}, {1, 0, 4, 8, 0, 4, 1}, {0, 4, 0, 8, 5, 4, 1}, {2, 1, 2, 8, 0, 1, 2}, {2, 1, 4, 8, 0, 3, 2}, {2, 1, 4, 8, 7, 7, 2},
  };
  for (const Case& c : cases) {
    params_ = RenderModuleParams();
    params_.sink.word[RQ_SINK_SELECTOR] = c.selector;
    params_.sink.word[RQ_SINK_FORMAT_A] = c.spaceA;
    params_.sink.word[RQ_SINK_FORMAT_B] = c.spaceB;
    params_.sink.word[RQ_SINK_DEPTH_A] = c.depthA;
    CST_Set<int32_t>(&params_.color, 0, 3);
    CST_Set<int32_t>(&params_.color, 4, 0x7);
    CST_Set<int16_t>(&params_.color, CST_COLOR_MODE, c.mode_in);
    SIF_DeviceContext* device = Make();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(CST_Get<int16_t>(device->color, CST_COLOR_MODE), c.mode_out);
    EXPECT_EQ(CST_Get<int32_t>(device->color, 0), 0) << "global flags cleared";
    EXPECT_EQ(CST_Get<int32_t>(device->color, 4), 0x5) << "bit 1 of the type flags cleared";
    EXPECT_EQ(CST_Get<int16_t>(device->color, CST_DEVICE_WORD), 1);
    EXPECT_EQ(device->pageColor, c.page_colour);
    EXPECT_EQ(SIF_Device_SetColorParameter(device, &params_.color), -1) << "needs an open page";
    RQ_Finalize(handle_);
    handle_ = nullptr;
  }
}

// Creation with the device heap running out at each step: every failure
// leaves nothing behind, and enough memory succeeds.
TEST_F(Device, CreationSurvivesEveryAllocationFailure) {
  std::vector<uint8_t> block(1 << 20);
  int failures = 0, successes = 0;
  for (bool per_plane : {false, true}) {
    for (uint32_t room = 0; room <= 120000; room += 1024) {
      InstallRecordingStages();
      params_ = RenderModuleParams();
      if (!per_plane) params_.sink.word[RQ_SINK_FORMATTER] = 0;
      SIF_MemoryContext* memory =
          SIF_Memory_Create(block.data(), static_cast<uint32_t>(block.size()), 1, "C:\\Temp\\");
      ASSERT_NE(memory, nullptr);
      // Leave about room bytes for the context.
      const int64_t left = int64_t{memory->heap->total - memory->heap->lower_top} * 16 - 64;
      ASSERT_NE(SIF_Memory_Alloc(memory, static_cast<uint32_t>(left - room)), nullptr);
      const int before = OpenDescriptors();
      SIF_DeviceContext* device = SIF_Device_Create(memory, &params_.init, &params_.output, &params_.sink,
                                                    &params_.color, nullptr, &params_.resource);
      if (device) {
        ++successes;
        SIF_Device_Finalize(device);
      } else {
        ++failures;
        EXPECT_EQ(CountLogged("es.Destroy"), CountLogged("es.Create")) << room;
        SIF_Memory_Destroy(memory);
      }
      EXPECT_EQ(OpenDescriptors(), before) << room;
      EXPECT_TRUE(TempFiles().empty()) << room;
    }
  }
  EXPECT_GT(failures, 20);
  EXPECT_GT(successes, 4);
}

}  // namespace
}  // namespace velgfx::testing
