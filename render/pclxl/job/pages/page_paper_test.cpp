// The media size of a BeginPage from device data built for the test: a
// paper of its record's size takes the record's code, any other paper goes
// out as the size it is.
#include "pclxl/job/pages/page_paper.h"

#include <gtest/gtest.h>

#include <string>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "pclxl/job/job_test_fixture.h"

namespace {

// A paper-size entry with its kind byte and first size reference.
using xl_job_testing::XlPaperEntry;

TEST(XlPaperSize, ARecordOfThePapersSizeGivesItsCodeElseTheSizeItIs) {
  // A4 (code 2) and Letter (code 0) of fixed sizes, the user size (custom)
  // and a roll of a variable size with a code of its own.
  const auto [main, companion] = ddtest::BuildPair({
      {17, 1, false, ddtest::SizeFields(2100, 2970, 2100, 2970)},
      {17, 2, false, ddtest::SizeFields(2159, 2794, 2159, 2794)},
      {17, 3, false, ddtest::SizeFields(900, 1000, 3000, 4300)},
      {10, 9, false, XlPaperEntry("A4", 2, 1)},
      {10, 1, false, XlPaperEntry("Letter", 0, 2)},
      {10, 262, false, XlPaperEntry("User", 0xFF, 3)},
      {10, 30, false, XlPaperEntry("Roll", 7, 3)},
  });
  DeviceDataSet set;
  AttachDeviceData(&set.main, main, nullptr);
  AttachDeviceData(&set.companion, companion, &set.main);
  ASSERT_EQ(CheckDeviceDataHeader(&set.main), kDdOk);
  XlDevData dev;
  dev.deviceData = &set;

  struct Case {
    const char* name;
    uint16_t code;
    int16_t width, height;  // 0.1 mm
    int result, size;
    float widthMm, heightMm;
  } cases[] = {
      {"A4 on its record", 9, 2100, 2970, 0, 2, 0, 0},
      {"Letter on its record", 1, 2159, 2794, 0, 0, 0, 0},
      // A paper the device data has no record for, kept on the default
      // paper's record: the record's code would feed the wrong paper.
      {"A5 on the A4 record", 9, 1480, 2100, 0, kXlCustomMediaSize, 148.0f, 210.0f},
      {"a custom size", kCustomPaperCode, 1234, 2345, 0, kXlCustomMediaSize, 123.4f, 234.5f},
      {"a custom size of A4", kCustomPaperCode, 2100, 2970, 0, 2, 0, 0},
      {"a variable record with a code", 30, 2000, 3000, 0, kXlCustomMediaSize, 200.0f, 300.0f},
      {"no record", 77, 2100, 2970, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LayoutPaperRecord paper{};
    paper.paperCode = c.code;
    paper.width = c.width;
    paper.height = c.height;
    int size = -5;
    float w = -1.0f, h = -1.0f;
    ASSERT_EQ(GetXlPaperDimensionsMm(&dev, paper, &size, &w, &h), c.result);
    if (c.result != 0) continue;
    EXPECT_EQ(size, c.size);
    EXPECT_FLOAT_EQ(w, c.widthMm);
    EXPECT_FLOAT_EQ(h, c.heightMm);
  }
  XlDevData none;
  int size = 0;
  float w = 0, h = 0;
  EXPECT_EQ(GetXlPaperDimensionsMm(&none, LayoutPaperRecord{}, &size, &w, &h), -1);
}

}  // namespace
