#pragma once
// A PCL XL device context over a real output state writing to a dump
// file, with the fake rendering plug-in answering settings and a colour
// conversion with no steps. A test draws one page and reads it back
// through the independent reader in strict mode, drawn at 300 dpi.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "module/colour/color_conversion.h"
#include "pclxl/context/xl_devdata.h"
#include "module/devicedata/device_data_set.h"
#include "module/drawing/paths/brush.h"
#include "pclxl/encoder/xl_encoder.h"
#include "pclxl/encoder/xl_operators.h"
#include "module/output/output_state.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/reader/pxl_tags.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "pclxl/state/state_operators.h"
#include "module/testing/fake_velrender.h"
#include "velwin/memory.h"
#include "velwin/paths.h"
#include "velwin/testing/temp_root.h"

namespace xl_drawing_testing {

using Bytes = std::vector<uint8_t>;
using Names = std::vector<std::string>;

class XlDrawingFixture : public velwin::testing::SysRootTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fake_.Bind());
    fake_.SetValues({{270, 0}, {291, 0}, {454, 0}, {455, 0}, {20, 300}, {348, 300}, {386, 0}, {467, 0}});
    std::filesystem::create_directories(root() / "c" / "out");
    dev_ = std::make_unique<XlDevData>();
    dev_->heap = HeapCreate(0, 8192, 0);
    dev_->output.state.reset(new OutputState);
    ASSERT_EQ(OpenDumpFile(dev_->output.state.get(), dump_.c_str()), 0);
    ResetGraphicsStateCache(dev_.get());
    dev_->colourObjects = &colour_;
    fake_.SetDevData(&handle_, dev_.get());
    ASSERT_EQ(XlBeginPage(dev_.get(), -1, -1, 50.0f, 50.0f), 0);
  }
  void TearDown() override {
    if (dev_ == nullptr) return;
    dev_->colourObjects = nullptr;
    HANDLE heap = dev_->heap;
    dev_->clip = ClipState{};
    dev_.reset();
    if (heap != nullptr) HeapDestroy(heap);
  }

  XlDevData* dev() { return dev_.get(); }

  // The sample model's device data (under `samples`), copied into the
  // driver folder and opened.
  bool OpenSampleDeviceData(const std::filesystem::path& samples, DeviceDataSet* set) {
    std::filesystem::create_directories(root() / "c" / "drv");
    for (const char* name : {"corvus.ddd", "corvus.cdd"})
      std::filesystem::copy_file(samples / "corvus" / name, root() / "c" / "drv" / name,
                                 std::filesystem::copy_options::overwrite_existing);
    return OpenDeviceDataFiles(u"C:\\drv\\corvus.ddd", &set->main, &set->companion) == 0;
  }

  // Ends the page and the dump and reads the job back (strict mode, drawn
  // at the session's 300 units an inch).
  const pxl_testing::Result& Read() {
    EXPECT_EQ(XlWriteOperator(dev(), 0x44), 0);  // EndPage
    EXPECT_EQ(CloseDumpFile(dev_->output.state.get()), 0);
    std::ifstream in(velwin::HostPath(dump_), std::ios::binary);
    job_ = pxl_testing::Job(Bytes(std::istreambuf_iterator<char>(in), {}));
    pxl_testing::Options options;
    options.mode = pxl_testing::Mode::kStrict;
    result_ = pxl_testing::ReadPclXl(job_, options);
    EXPECT_TRUE(result_.ok()) << result_.Describe();
    return result_;
  }

  // The operators of the page's drawing (between BeginPage and EndPage).
  Names DrawingOperators() {
    const auto& r = Read();
    Names names;
    bool inPage = false;
    for (const auto& op : r.operations) {
      const std::string name = pxl_testing::OperatorName(op.tag);
      if (name == "EndPage") inPage = false;
      if (inPage) names.push_back(name);
      if (name == "BeginPage") inPage = true;
    }
    return names;
  }

  // The operations named `name` of the page read last.
  std::vector<const pxl_testing::Operation*> Find(const std::string& name) const {
    std::vector<const pxl_testing::Operation*> out;
    for (const auto& op : result_.operations)
      if (name == pxl_testing::OperatorName(op.tag)) out.push_back(&op);
    return out;
  }

  uint32_t Pixel(int x, int y) const {
    EXPECT_EQ(result_.pages.size(), 1u);
    if (result_.pages.empty()) return 0xDEADBEEF;
    return result_.pages[0].At(x, y);
  }

  FakeVelrender fake_;
  ColorConversion colour_;
  int handle_ = 0;
  std::unique_ptr<XlDevData> dev_;
  Bytes job_;
  pxl_testing::Result result_;
  const std::u16string dump_ = u"C:\\out\\page.pxl";
};

// A realised brush record as the core's DrvRealizeBrush stores it: header,
// pattern rows padded to 32 bits, colour table.
struct RealizedRecord {
  std::vector<uint8_t> bytes;
  RealizedRecord(uint32_t width, uint32_t height, uint32_t format, uint32_t hatch, const std::vector<uint8_t>& rows,
                 const std::vector<uint32_t>& colours) {
    RealizedBrush header{};
    header.width = width;
    header.height = height;
    header.format = format;
    header.hatch = hatch;
    header.colourCount = static_cast<uint32_t>(colours.size());
    header.colourTableOffset = static_cast<uint32_t>(sizeof(RealizedBrush) + rows.size());
    bytes.resize(header.colourTableOffset + colours.size() * 4);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (!rows.empty()) std::memcpy(bytes.data() + sizeof header, rows.data(), rows.size());
    if (!colours.empty()) std::memcpy(bytes.data() + header.colourTableOffset, colours.data(), colours.size() * 4);
  }
};

}  // namespace xl_drawing_testing
