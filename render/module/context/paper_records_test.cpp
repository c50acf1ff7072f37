// The paper descriptions of a device context, from a device-data pair
// written for the test: a user size's printable area, and which record
// each paper keeps along the fallbacks.
#include "module/context/paper_records.h"

#include <gtest/gtest.h>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/testing/fake_velrender.h"
#include "module/testing/printer_fixture.h"

namespace {

class PaperRecordsTest : public PrinterFixture {
 protected:
  void SetUp() override {
    PrinterFixture::SetUp();
    ASSERT_TRUE(plugin_.Bind());
    using ddtest::PaperFields;
    using ddtest::SizeFields;
    const auto [main, companion] = ddtest::BuildPair({
        {17, 1, false, SizeFields(900, 1400, 3000, 4300)},  // custom: smallest, largest paper
        {17, 2, false, SizeFields(800, 1300, 2000, 4200)},  // custom: smallest, largest printable
        {17, 3, false, SizeFields(40, 40, 40, 40)},         // margins
        {17, 4, false, SizeFields(2100, 2970, 2100, 2970)},
        {17, 5, false, SizeFields(2020, 2890, 2020, 2890)},
        {10, 9, false, PaperFields("A4", 4, 5, 3, 9, 0x500)},
        {10, 262, true, PaperFields("Custom", 1, 2, 3, 0xFFFF, 0x500, 1)},
    });
    WriteDriverFile("model.ddd", main);
    WriteDriverFile("model.cdd", companion);
    AddPrinter({u"model.dxd", u"model.ddd", u"model.cdd"});
    devdata_.printer = printer_;
    devdata_.deviceData = OpenDeviceData(printer_);
    ASSERT_NE(devdata_.deviceData, nullptr);
    plugin_.SetPaperValue("default-id", 9);
  }
  void TearDown() override {
    ReleasePaperRecord(&devdata_.documentPaper);
    ReleasePaperRecord(&devdata_.outputPaper);
    CloseDeviceData(devdata_.deviceData);
    PrinterFixture::TearDown();
  }

  FakeVelrender plugin_;
  DEVDATA devdata_;
};

TEST_F(PaperRecordsTest, UserSizeCentresWhatExceedsTheLargestPrintableArea) {
  struct {
    uint32_t width, height;
    const char* unit;
    uint32_t left, top, right, bottom;  // margins in 0.1 mm
  } cases[] = {
      {1000, 1500, "1", 40, 40, 40, 40},   // fits: the record's margins
      {2100, 2970, "1", 50, 40, 50, 40},   // 2000 printable of 2100: 50 on each side
      {2101, 2970, "1", 51, 40, 50, 40},   // the odd unit goes left
      {2101, 2970, "8", 51, 40, 55, 42},   // 2101 mod 8 = 5, 2970 mod 8 = 2 added
      {2100, 4300, "254", 50, 50, 50 + 2100 % 254, 50 + 4300 % 254},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " unit " << c.unit);
    plugin_.SetAttribute("*RMUserPaperUnit:", c.unit);
    PaperRecord paper{};
    ASSERT_EQ(ComputeUserPaperArea(&devdata_, &paper, c.width, c.height), 1);
    EXPECT_EQ(paper.left, TenthMmToPaperUnits(c.left));
    EXPECT_EQ(paper.top, TenthMmToPaperUnits(c.top));
    EXPECT_EQ(paper.right, TenthMmToPaperUnits(c.width - c.right));
    EXPECT_EQ(paper.bottom, TenthMmToPaperUnits(c.height - c.bottom));
  }
}

TEST_F(PaperRecordsTest, UserSizeNeedsThePaperUnitAndEdgeToEdgeDropsMargins) {
  PaperRecord paper{};
  EXPECT_EQ(ComputeUserPaperArea(&devdata_, &paper, 1000, 1500), 0);  // no "*RMUserPaperUnit:"
  plugin_.SetAttribute("*RMUserPaperUnit:", "1");
  plugin_.SetValue(383, 1);
  ASSERT_EQ(ComputeUserPaperArea(&devdata_, &paper, 1000, 1500), 1);
  EXPECT_EQ(paper.left, 0u);
  EXPECT_EQ(paper.right, TenthMmToPaperUnits(1000));
}

TEST_F(PaperRecordsTest, DocumentPaperFallbacks) {
  plugin_.SetAttribute("*RMUserPaperUnit:", "1");
  struct {
    const char* name;
    int inputId;
    const char* option;
    bool plugInSize;
    uint16_t keptId;
    uint32_t width;  // 0.1 mm
  } cases[] = {
      // The plug-in's dimensions (micrometres) and imageable area, then
      // the record of that size.
      {"by size", 0, "A4", true, 9, 2100},
      // A "QVC" option is never looked up by size: the custom record.
      {"QVC option", 0, "QVCspecial", true, 262, 2100},
      // Nothing from the plug-in: the DEVMODE's width and length.
      {"devmode size", 0, "X", false, 262, 1500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ReleasePaperRecord(&devdata_.documentPaper);
    ReleasePaperRecord(&devdata_.outputPaper);
    devdata_.documentPaper = {};
    devdata_.outputPaper = {};
    plugin_.SetPaperValue("input-id", c.inputId);
    plugin_.SetPaperText("input-option", c.option);
    plugin_.SetPaperValue("id-from-size", 9);
    for (const char* key : {"dim-w", "dim-h", "area-a", "area-b", "area-c", "area-d"})
      plugin_.SetPaperValue(key, c.plugInSize ? 1000 : 0);
    if (c.plugInSize) {
      plugin_.SetPaperValue("dim-w", 210000);
      plugin_.SetPaperValue("dim-h", 297000);
    }
    plugin_.SetValue(6, 0x4 | 0x8);
    plugin_.SetValue(10, 1500);
    plugin_.SetValue(9, 2000);
    ASSERT_EQ(InitPaperRecords(&devdata_), 1);
    ASSERT_NE(devdata_.documentPaper.sizeRecord, nullptr);
    EXPECT_EQ(devdata_.documentPaper.sizeRecord->id, c.keptId);
    EXPECT_EQ(devdata_.documentPaper.width, TenthMmToPaperUnits(c.width));
    EXPECT_EQ(devdata_.documentPaper.landscape, 0u);
  }
}

TEST_F(PaperRecordsTest, LandscapeTurnsOnlyTheDocumentPaper) {
  plugin_.SetAttribute("*RMUserPaperUnit:", "1");
  plugin_.SetValue(6, 0x4 | 0x8);
  plugin_.SetValue(10, 1500);
  plugin_.SetValue(9, 2000);
  plugin_.SetValue(7, 2);
  ASSERT_EQ(InitPaperRecords(&devdata_), 1);
  const PaperRecord& doc = devdata_.documentPaper;
  EXPECT_EQ(doc.landscape, 1u);
  EXPECT_EQ(doc.width, TenthMmToPaperUnits(2000));
  EXPECT_EQ(doc.height, TenthMmToPaperUnits(1500));
  // The former top margin is the new left one; the right edge is what the
  // old left margin left of the old width.
  EXPECT_EQ(doc.left, TenthMmToPaperUnits(40));
  EXPECT_EQ(doc.top, TenthMmToPaperUnits(1500) - TenthMmToPaperUnits(1500 - 40));
  EXPECT_EQ(devdata_.outputPaper.landscape, 0u);
  EXPECT_EQ(devdata_.outputPaper.width, TenthMmToPaperUnits(1500));
}

TEST_F(PaperRecordsTest, FindsRecordsByIdAndTellsWhatFits) {
  DeviceDataRecord* record = nullptr;
  ASSERT_EQ(FindPaperSizeRecord(&devdata_.deviceData->main, &devdata_.deviceData->companion, 262, &record), 0);
  EXPECT_TRUE(PaperSizeFitsRecord(record, TenthMmToPaperUnits(900), TenthMmToPaperUnits(4300)));
  EXPECT_FALSE(PaperSizeFitsRecord(record, TenthMmToPaperUnits(899), TenthMmToPaperUnits(1400)));
  EXPECT_FALSE(PaperSizeFitsRecord(record, TenthMmToPaperUnits(900), TenthMmToPaperUnits(4301)));
  uint16_t leading[2], trailing[2];
  EXPECT_EQ(GetFormMargins(record, true, leading, trailing), 1);
  EXPECT_EQ(leading[0] + leading[1] + trailing[0] + trailing[1], 0);
  FreeDeviceDataRecord(&record, -1);
  EXPECT_EQ(FindPaperSizeRecord(&devdata_.deviceData->main, &devdata_.deviceData->companion, 77, &record), 2);
  EXPECT_EQ(record, nullptr);
}

}  // namespace
