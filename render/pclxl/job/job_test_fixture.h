#pragma once
// A PCL XL device context over a dump file, with the fake plug-in bound
// for its settings, options and job header: the job layers' tests write
// through it and read the bytes back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/context/xl_devdata.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/drawing/images/image_queue.h"
#include "pclxl/job/pages/page_transform.h"
#include "module/job/jobsettings/print_job_info.h"
#include "pclxl/job/start/xl_job_settings.h"
#include "module/output/output_state.h"
#include "module/placement/page_layout_record.h"
#include "pclxl/state/state_operators.h"
#include "module/testing/fake_velrender.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace xl_job_testing {

using Bytes = std::vector<uint8_t>;

// A job-attribute style header of a PCL XL job, as the PJL checker reads them.
inline constexpr char kHeader[] = "\x1b%-12345X@PJL SET RESOLUTION=600\n@PJL ENTER LANGUAGE=PCLXL\n";

inline std::string Text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// A paper entry of this module's device data: name, media size code
// (0xFF custom) and the size record it refers to.
inline ddtest::Bytes XlPaperEntry(const std::string& name, uint8_t kind, uint16_t sizeRef) {
  ddtest::Writer w;
  w.Text(name).U8(kind).U16(sizeRef).U16(sizeRef).U16(sizeRef).U16(kind == 0xFF ? 0xFFFF : 1).U16(7);
  w.U8(1).U16(0).U16(9);
  return w.b;
}

class XlJobFixture : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    std::filesystem::create_directories(root() / "c" / "out");
    dev_.pdev = &dev_;  // any object: the fake answers for every one
    dev_.flags |= kDevDataCacheValid;
    dev_.output.state.reset(new OutputState);
    ASSERT_EQ(OpenDumpFile(dev_.output.state.get(), dump_.c_str()), 0);
    ResetGraphicsStateCache(&dev_);
    dev_.composer = XlCreatePageComposer(&dev_);
    dev_.jobPage = JobPageState{};
    dev_.jobPage.jobFlags = kJobDocumentOpen | kJobOutputBegun;
    // One upright A4 page a sheet at 600 dpi, 4.2 mm margins all round.
    constexpr LayoutPaperRecord kA4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
    dev_.pageLayout = PageLayout{};
    dev_.pageLayout.pagePaper = dev_.pageLayout.outputPaper = kA4;
    dev_.pageLayout.resolutionX = dev_.pageLayout.resolutionY = 600;
  }
  void TearDown() override {
    FreePrintJobInfoRecord(&dev_);
    // What the job's release frees: the colour object and the image queue.
    FreeColorConversion(ColorObjectsOf(&dev_));
    dev_.colourObjects = nullptr;
    FreeImageQueue(&dev_);
    velwin::testing::SysRootTest::TearDown();
  }
  // The settings every job needs (one-sided, one page a sheet, 600 dpi),
  // then the test's, read into the job settings.
  void ReadSettings(const FakeVelrender::ValueList& values) {
    plugin_.SetValues({{16, 1}, {295, 1}, {20, 600}, {21, 600}});
    plugin_.SetValues(values);
    ASSERT_EQ(XlReadJobSettings(&dev_, XlGetPdlVersion(&dev_)), 0);
  }
  Bytes Written() {
    EXPECT_EQ(CloseDumpFile(dev_.output.state.get()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }

  FakeVelrender plugin_;
  XlDevData dev_;
  const std::u16string dump_ = u"C:\\out\\job.pxl";
};

}  // namespace xl_job_testing
