// Tray answers from device data built for the test: the feed of a paper,
// the rotation of back sides and the page-start orientation.
#include "module/placement/paper_feed.h"

#include <gtest/gtest.h>

#include <string>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/testing/fake_velrender.h"

namespace {

// Sizes are in tenths of a millimetre. 2016 and 2886 are the paper less 42 on both sides: 2100 -
// 84 and 2970 - 84. Code 9 is the one trays 1 and 5 list.
constexpr LayoutPaperRecord kA4Paper{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};

// A paper-size entry with its kind byte and first size reference.
ddtest::Bytes PaperEntry(const std::string& name, uint8_t kind, uint16_t sizeRef) {
  ddtest::Writer w;
  // The same size reference is written three times. Kind 0xFF also changes the field after them,
  // to 0xFFFF instead of 1.
  w.Text(name).U8(kind).U16(sizeRef).U16(sizeRef).U16(sizeRef).U16(kind == 0xFF ? 0xFFFF : 1).U16(7);
  w.U8(1).U16(0).U16(9);
  return w.b;
}

// Each test gets a fresh fixture, so changes to the layout or job settings in one test do not
// reach another.
class PaperFeed : public ::testing::Test {
 protected:
  // The size entries (first number 17) are referred to by number: trays 1, 2 and 7 use size 1, up
  // to 2200 by 3000, which holds A4 upright only. Trays 3, 4 and 5 use size 2, up to 3500 by 3500,
  // which holds it both ways. Paper 9 points to a size with equal limits; papers 262 and 30 share
  // a real range.
  void SetUp() override {
    ASSERT_TRUE(plugin_.Bind());
    // Tray 1 lists A4 with attribute 2; tray 2 takes A4 only upright;
    // tray 3 and the bypass tray take it either way; tray 5 lists A4 as 0.
    const auto [main, companion] = ddtest::BuildPair({
        {17, 1, false, ddtest::SizeFields(1000, 1000, 2200, 3000)},
        {17, 2, false, ddtest::SizeFields(1000, 1000, 3500, 3500)},
        {5, 1, false, ddtest::SourceFields("Tray 1", 1, {9}, {2}, 0x500, 6)},
        {5, 2, false, ddtest::SourceFields("Tray 2", 1, {}, {}, 0x500)},
        {5, 3, false, ddtest::SourceFields("Tray 3", 2, {}, {}, 0x500)},
        {5, 4, false, ddtest::SourceFields("Bypass", 2, {}, {}, 0x500)},
        {5, 5, false, ddtest::SourceFields("Tray 5", 2, {9}, {0}, 0x500)},
        {5, 7, false, ddtest::SourceFields("Interposer", 1, {}, {}, 0x500)},
        {17, 3, false, ddtest::SizeFields(2100, 2970, 2100, 2970)},
        {17, 4, false, ddtest::SizeFields(900, 1000, 3000, 4300)},
        {10, 9, false, PaperEntry("A4", 2, 3)},
        {10, 262, false, PaperEntry("User", 0xFF, 4)},
        {10, 30, false, PaperEntry("Roll", 7, 4)},
    });
    // The built pair is local to SetUp, so the bytes move to members that last through the test
    // body.
    main_ = main;
    companion_ = companion;
    AttachDeviceData(&set_.main, main_, nullptr);
    // The companion is attached with a pointer to the main set, so the main set goes first.
    AttachDeviceData(&set_.companion, companion_, &set_.main);
    // A fatal failure in SetUp keeps the test body from running on bad data.
    ASSERT_EQ(CheckDeviceDataHeader(&set_.main), kDdOk);
    ASSERT_EQ(CheckDeviceDataHeader(&set_.companion), kDdOk);
    devdata_.deviceData = &set_;
    // Both papers start as A4, so the choice between them matters only once a test changes one.
    layout_.pagePaper = layout_.outputPaper = kA4Paper;
    layout_.pagesPerSheet = 1;
  }

  FakeVelrender plugin_;
  ddtest::Bytes main_, companion_;
  DeviceDataSet set_;
  DEVDATA devdata_;
  PageLayout layout_;
};

TEST_F(PaperFeed, TrayAnswers) {
  EXPECT_EQ(QueryDeviceDataByte(&devdata_, 1), 6);
  // There is no tray 9 in the data, so the lookup itself fails.
  EXPECT_EQ(QueryDeviceDataByte(&devdata_, 9), -1);
  // Trays 1 and 5 show that the list beats the sizes: by size alone A4 would give 1 and 3, but the
  // listed values are 2 and 0.
  const struct {
    uint16_t tray;
    int feed;
  } trays[] = {{1, 2}, {2, 1}, {3, 3}, {5, 0}, {9, 0}};
  for (const auto& t : trays) EXPECT_EQ(PaperFeedFits(&devdata_, t.tray, kA4Paper), t.feed) << t.tray;
  // Tray 1 would answer 2; without a device data set the answer is 0.
  DEVDATA noDeviceData;
  EXPECT_EQ(PaperFeedFits(&noDeviceData, 1, kA4Paper), 0);
}

TEST_F(PaperFeed, BackSideRotation) {
  // Tray 3 feeds A4 both ways, so its rows reach the settings. With setting 1352 at 1 and no SEF
  // landscape, x is 0 and y is 1, and the answer is y, 1. With the capability and 1352 at 0 the
  // answer is x, now also 1. Tray 9 has feed 0 and takes the same path.
  struct Case {
    const char* name;
    uint16_t tray;
    int sefLandscape, setting1352, setting438, heldCopies, copy;
    int answer;
  } cases[] = {
      {"feed 2 turns", 1, 0, 0, 0, 0, 0, 1},
      {"feed 1 never", 2, 0, 1, 0, 0, 0, 0},
      {"either way, long edge first", 3, 0, 0, 0, 0, 0, 0},
      {"either way, setting 1352", 3, 0, 1, 0, 0, 0, 1},
      {"either way, short-edge-first device", 3, 1, 0, 0, 0, 0, 1},
      {"listed as 0", 5, 1, 1, 0, 0, 0, 0},
      {"no entry", 9, 0, 1, 0, 0, 0, 1},
      {"bypass by setting 438", 4, 0, 0, 1, 0, 0, 0},
      {"bypass otherwise", 4, 0, 0, 0, 0, 0, 1},
      {"held copy 1", 3, 0, 0, 0, 1, 1, 1},
      {"held copy 2", 3, 0, 1, 0, 1, 2, 0},
      {"no held copy yet", 3, 0, 0, 0, 1, 0, 1},
      // The interposer tray with held copies asks the bypass tray.
      {"interposer via the bypass", 7, 0, 0, 0, 1, 2, 0},
  };
  for (const Case& c : cases) {
    plugin_.Reset();
    ASSERT_TRUE(plugin_.Bind());
    // Every row writes the capability and all three settings, zeros included, so no row leans on
    // the one before.
    plugin_.SetAttribute("*CapSupport_SEF_LANDSCAPE:", c.sefLandscape ? "True" : "False");
    plugin_.SetValue(1352, c.setting1352);
    plugin_.SetValue(438, c.setting438);
    plugin_.SetValue(29308, c.heldCopies);
    EXPECT_EQ(BackSideRotationNeeded(&devdata_, layout_, c.tray, c.copy), c.answer) << c.name;
  }
  // Tray 1 has just answered 1 through feed 2; the fax check returns before the tray is asked.
  devdata_.jobSettings.jobType = kJobTypeFax;
  EXPECT_EQ(BackSideRotationNeeded(&devdata_, layout_, 1, 0), 0) << "fax jobs never turn";
  // A custom output size is fed as the page's paper.
  devdata_.jobSettings.jobType = kJobTypeNormal;
  // The page's paper is still A4 with code 9, so tray 1 finds its listed 2 and the answer is 1.
  // The output width of 3000 plays no part.
  layout_.outputPaper.paperCode = kCustomPaperCode;
  layout_.outputPaper.width = 3000;
  EXPECT_EQ(BackSideRotationNeeded(&devdata_, layout_, 1, 0), 1);
}

TEST_F(PaperFeed, PageRotation) {
  // The flag follows from the tray and its setting; the code can leave 1 only with `always180`
  // set. With flag 0 the matching orientation is 1, so orientation 2 gives code 3.
  struct Case {
    const char* name;
    uint16_t tray;
    int always180, setting1352, setting438, orientation;
    uint16_t pages;
    int flag, code;
  } cases[] = {
      {"tray by setting 1352", 3, 0, 1, 0, 1, 1, 1, 1},
      {"tray, 1352 off", 3, 0, 0, 0, 1, 1, 0, 1},
      {"bypass, either way", 4, 0, 0, 0, 1, 1, 1, 1},
      {"bypass, setting 438", 4, 0, 0, 1, 1, 1, 0, 1},
      {"turned always, orientation differs", 3, 1, 0, 0, 2, 1, 0, 3},
      {"turned always, orientation matches", 3, 1, 0, 0, 1, 1, 0, 1},
      {"turned always, N-up cells differ", 3, 1, 1, 0, 1, 4, 1, 3},
  };
  for (const Case& c : cases) {
    plugin_.Reset();
    ASSERT_TRUE(plugin_.Bind());
    plugin_.SetAttribute("*CapSupport_LAND_ROTATE180_ALWAYS:", c.always180 ? "True" : "False");
    plugin_.SetValue(1352, c.setting1352);
    plugin_.SetValue(438, c.setting438);
    plugin_.SetValue(7, c.orientation);
    layout_.pagesPerSheet = c.pages;
    // With the cells at 0, the four-page row differs because its setting 1352 makes the flag 1.
    layout_.cellsLandscape = 0;
    // The function writes 0 or 1 to the flag and 1 or 3 to the code, so a leftover -1 would show
    // an output that was not set.
    int flag = -1, code = -1;
    SelectPageRotation(&devdata_, layout_, c.tray, &flag, &code);
    EXPECT_EQ(flag, c.flag) << c.name;
    EXPECT_EQ(code, c.code) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(PaperFeed, SideOptions) {
  // Tray 1 feeds A4 with 2, which settles the rotation before this setting is read.
  plugin_.SetValue(1352, 0);
  layout_.paperSource = 1;
  EXPECT_EQ(SideMatrixOptions(&devdata_, layout_, 0).backSideRotation, 1);
  // SideMatrixOptions does not set this member, so the check covers the default of
  // NupMatrixOptions.
  EXPECT_TRUE(SideMatrixOptions(&devdata_, layout_, 0).deviceConversion);
  layout_.paperSource = kBypassTray;
  plugin_.SetOption("pfsst_BypassTrayType", "SSF");
  EXPECT_FALSE(SideMatrixOptions(&devdata_, layout_, 0).bypassSsf) << "only with manual duplex";
  // The option was already "SSF" above; only the manual duplex flag changes between the two
  // checks.
  devdata_.jobSettings.manualDuplex = 1;
  EXPECT_TRUE(SideMatrixOptions(&devdata_, layout_, 0).bypassSsf);
  plugin_.SetOption("pfsst_BypassTrayType", "LEF");
  EXPECT_FALSE(SideMatrixOptions(&devdata_, layout_, 0).bypassSsf);
}

}  // namespace

namespace {

TEST_F(PaperFeed, PaperDimensions) {
  // Paper 30 has kind 7 and a size range, so it fails at 2000 by 3000 but passes as kind 2 at
  // exactly 2100 by 2970. The custom code is looked up as entry 262, whose kind is 0xFF, and 1234
  // by 2345 is cut to 123 by 234.
  struct Case {
    const char* name;
    uint16_t code;
    int16_t width, height;
    int result;
    uint8_t kind;
    uint16_t widthMm, heightMm;
  } cases[] = {
      {"fixed size: no dimensions", 9, 2100, 2970, 0, 2, 0, 0},
      {"custom size in millimetres", kCustomPaperCode, 1234, 2345, 0, 0xFF, 123, 234},
      {"variable fixed kind fails", 30, 2000, 3000, -1, 0, 0, 0},
      {"variable fixed kind, A4 portrait", 30, 2100, 2970, 0, 2, 0, 0},
      {"no entry", 77, 2100, 2970, -1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    LayoutPaperRecord paper = kA4Paper;
    paper.paperCode = c.code;
    paper.width = c.width;
    paper.height = c.height;
    uint8_t kind = 0;
    // Starting at 99 proves that a fixed size really writes 0 to both dimensions.
    uint16_t w = 99, h = 99;
    ASSERT_EQ(GetPaperDimensionsMm(&devdata_, paper, &kind, &w, &h), c.result) << c.name;
    // Outputs are compared only on success, since a failing call may leave them unset.
    if (c.result != 0) continue;
    EXPECT_EQ(kind, c.kind) << c.name;
    EXPECT_EQ(w, c.widthMm) << c.name;
    EXPECT_EQ(h, c.heightMm) << c.name;
  }
}

}  // namespace
