// The paper-type check and the feed rotation against device data built
// for the test: trays and paper types switched on or off, trays that list
// their feed per paper or only their size range.
#include "module/pagestore/paper_type_check.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "module/devicedata/device_data_test_files.h"
#include "module/pagestore/feed_rotation.h"
#include "module/testing/fake_velrender.h"

namespace type_check_test {

// Lengths are in tenths of a millimetre: 2100 less 42 at both edges gives the printable 2016, and
// 2970 likewise gives 2886. The last value is the duplex flag.
constexpr LayoutPaperRecord kA4Duplex{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
// Differs from kA4Duplex in the last value alone, so a changed answer between the two can only
// come from the duplex flag.
constexpr LayoutPaperRecord kA4Simplex{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 0};
constexpr char kDuplexMacro[] = "@CM_PaperType_CanSelectWhen_Duplex";

// Holds a device data set built in memory and a device context pointing at it. Derived fixtures
// choose the format version by calling Attach from SetUp.
class DeviceDataFixture : public ::testing::Test {
 protected:
  // Returns void because the ASSERT macros leave the function with a plain return. The format goes
  // into the file headers and into the tray and type entries alike, so both agree on whether the
  // enabled byte is in use.
  void Attach(uint32_t format) {
    ASSERT_TRUE(plugin_.Bind());
    ddtest::FileLayout layout;
    layout.format = format;
    // Tray 1 on and tray 2 off; paper types 5 on and 6 off. Tray 1 lists
    // A4 as fed one way; tray 3 takes it either way, as does the bypass.
    const auto [main, companion] = ddtest::BuildPair(
        {
            {17, 1, false, ddtest::SizeFields(1000, 1000, 3500, 3500)},
            {5, 1, false, ddtest::SourceFields("Tray 1", 1, {9}, {2}, format, 1)},
            {5, 2, false, ddtest::SourceFields("Tray 2", 1, {}, {}, format, 0)},
            {5, 3, false, ddtest::SourceFields("Tray 3", 1, {}, {}, format, 1)},
            {5, 4, false, ddtest::SourceFields("Bypass", 1, {}, {}, format, 1)},
            {6, 5, false, ddtest::SourceFields("Plain", 1, {}, {}, format, 1)},
            {6, 6, false, ddtest::SourceFields("Film", 1, {}, {}, format, 0)},
        },
        layout, layout);
    // The bytes are kept in members before they are attached, so they last as long as the set that
    // was attached to them.
    main_ = main;
    companion_ = companion;
    // The main file goes first, since attaching the companion takes the main one as its partner.
    AttachDeviceData(&set_.main, main_, nullptr);
    AttachDeviceData(&set_.companion, companion_, &set_.main);
    ASSERT_EQ(CheckDeviceDataHeader(&set_.main), kDdOk);
    ASSERT_EQ(CheckDeviceDataHeader(&set_.companion), kDdOk);
    devdata_.deviceData = &set_;
  }

  FakeVelrender plugin_;
  // Declared ahead of set_, and set_ ahead of devdata_: members are destroyed in reverse, so
  // nothing outlives what it points to.
  ddtest::Bytes main_, companion_;
  DeviceDataSet set_;
  DEVDATA devdata_;
};

class PaperTypeCheck : public DeviceDataFixture {
 protected:
  void SetUp() override { Attach(0x500); }
};

// Each refusing row has one cause. Tray 2 is refused with type 0 and duplex paper, so only its off
// entry can be the reason; type 6 is refused from tray 1, which is on. The rows with tray 9 and
// type 77 have no entry at all and must pass.
TEST_F(PaperTypeCheck, TraysAndTypesAsTheDeviceDataLists) {
  const struct {
    const char* name;
    uint16_t source;
    int type;
    const LayoutPaperRecord* paper;
    const char* bypassType;  // null: the option cannot be read
    BOOL expected;
  } cases[] = {
      {"paper type 0 is always selectable", 1, 0, &kA4Duplex, nullptr, TRUE},
      {"source 0 is not looked up", 0, 0, &kA4Duplex, nullptr, TRUE},
      {"tray switched off", 2, 0, &kA4Duplex, nullptr, FALSE},
      {"tray without an entry", 9, 0, &kA4Duplex, nullptr, TRUE},
      {"type switched on", 1, 5, &kA4Duplex, nullptr, TRUE},
      {"type switched off", 1, 6, &kA4Duplex, nullptr, FALSE},
      {"type without an entry", 1, 77, &kA4Duplex, nullptr, TRUE},
      {"interposer with simplex-only paper", 7, 0, &kA4Simplex, nullptr, FALSE},
      {"interposer without paper to check", 7, 0, nullptr, nullptr, TRUE},
      {"interposer still checks the type", 7, 6, &kA4Duplex, nullptr, FALSE},
      {"bypass with simplex-only paper", 4, 0, &kA4Simplex, nullptr, FALSE},
      {"bypass type the macro lets through", 4, 0, &kA4Duplex, "Plain", TRUE},
      {"bypass type the macro refuses", 4, 0, &kA4Duplex, "Thick", FALSE},
      {"bypass type that cannot be read", 4, 0, &kA4Duplex, nullptr, TRUE},
      {"simplex-only paper in a plain tray", 1, 0, &kA4Simplex, nullptr, TRUE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Cases must not inherit options: the unreadable bypass type follows the "Thick" row and would
    // be refused too if that option were still set.
    plugin_.Reset();
    // "Plain" is the one bypass type the macro lists, which is why "Thick" is refused. It is set
    // again here because the reset comes before it.
    plugin_.SetMacroTarget(kDuplexMacro, "BypassPaperType", "Plain");
    if (c.bypassType != nullptr) plugin_.SetOption("BypassPaperType", c.bypassType);
    plugin_.SetValue(266, c.type);
    EXPECT_EQ(IsPaperTypeSelectable(&devdata_, c.paper, c.source), c.expected);
  }
}

// The side's values are read from the page layout at the time of the call, so changing the layout
// between calls changes the answer.
TEST_F(PaperTypeCheck, CurrentSideAsksAboutItsOwnSourceAndPaper) {
  plugin_.SetValue(266, 0);
  devdata_.pageLayout.outputPaper = kA4Duplex;
  devdata_.pageLayout.paperSource = 1;
  EXPECT_TRUE(PaperSourceAllowsDuplex(&devdata_));
  devdata_.pageLayout.paperSource = 2;
  EXPECT_FALSE(PaperSourceAllowsDuplex(&devdata_));
  devdata_.pageLayout.paperSource = 7;
  // With type 0 and duplex paper the interposer would pass, so the simplex paper is what makes the
  // next answer false.
  devdata_.pageLayout.outputPaper = kA4Simplex;
  EXPECT_FALSE(PaperSourceAllowsDuplex(&devdata_));
}

// The same number 2 gives three outcomes: on without device data, off as a source, and on as a
// paper type, because the query selects which entries are searched.
TEST_F(PaperTypeCheck, WithoutDeviceDataEverythingIsEnabled) {
  DEVDATA bare;
  EXPECT_EQ(IsSettingOptionEnabled(&bare, 2, kOptionQuerySource), TRUE);
  EXPECT_EQ(IsSettingOptionEnabled(&devdata_, 2, kOptionQuerySource), FALSE);
  EXPECT_EQ(IsSettingOptionEnabled(&devdata_, 6, kOptionQueryPaperType), FALSE);
  EXPECT_EQ(IsSettingOptionEnabled(&devdata_, 2, kOptionQueryPaperType), TRUE) << "no type 2";
}

// Device data older than the enabled byte switches nothing off.
class OldDeviceData : public DeviceDataFixture {
 protected:
  // 0x100 lies below the 0x200 limit, so IsSettingOptionEnabled answers TRUE before it looks at an
  // entry's byte.
  void SetUp() override { Attach(0x100); }
};

// Tray 2 and type 6 are both listed as off, and either one would refuse at format 0x500, so TRUE
// shows that both lookups ignore the byte.
TEST_F(OldDeviceData, OffEntriesCountAsOn) {
  plugin_.SetValue(266, 6);
  EXPECT_EQ(IsPaperTypeSelectable(&devdata_, &kA4Duplex, 2), TRUE);
}

class FeedRotation : public DeviceDataFixture {
 protected:
  void SetUp() override { Attach(0x500); }
};

// Rows with nonzero codes expect the turn to follow from the code, while rows with both codes 0
// expect it to follow from the tray's entry. A4 can enter tray 3 either way because 2100 and 2970
// both lie between 1000 and 3500; tray 1 lists paper 9 with one fixed feed.
TEST_F(FeedRotation, QuarterTurnWhereFeedAndPageDiffer) {
  // Neither the paper code nor the size of A4, for the row that expects the second feed code to
  // count instead of the first.
  constexpr LayoutPaperRecord kOther{4, 2970, 4200, 2886, 4116, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  const struct {
    const char* name;
    uint16_t codes[2];
    int32_t orientation;
    uint16_t layoutValue;
    bool force;
    const LayoutPaperRecord* paper;
    uint16_t source;
    uint8_t byte438;
    int rotation;
  } cases[] = {
      {"mixed feed, A4, landscape page", {0x0606, 0}, 1, 1, false, &kA4Duplex, 1, 0, 0},
      {"mixed feed, A4, portrait page", {0x0606, 0}, 0, 1, false, &kA4Duplex, 1, 0, 90},
      {"short-edge feed, portrait page", {0x0101, 0}, 0, 1, false, &kA4Duplex, 1, 0, 0},
      {"short-edge feed, landscape page", {0x0202, 0}, 1, 1, false, &kA4Duplex, 1, 0, 270},
      {"long-edge feed, 2-up turns the page", {0x0303, 0}, 0, 2, false, &kA4Duplex, 1, 0, 0},
      {"long-edge feed, 8-up turns the page", {0x0404, 0}, 1, 8, false, &kA4Duplex, 1, 0, 90},
      {"forced page kind", {0x0303, 0}, 0, 1, true, &kA4Duplex, 1, 0, 0},
      {"mixed feed, other paper: second code", {0x0606, 0x0404}, 0, 1, false, &kOther, 1, 0, 90},
      {"tray lists A4 fed long edge", {0, 0}, 0, 1, false, &kA4Duplex, 1, 0, 90},
      {"tray takes A4 either way", {0, 0}, 1, 1, false, &kA4Duplex, 3, 0, 0},
      {"bypass either way, byte 0", {0, 0}, 1, 1, false, &kA4Duplex, 4, 0, 270},
      {"bypass either way, byte 1", {0, 0}, 1, 1, false, &kA4Duplex, 4, 1, 0},
      {"tray the device data lacks", {0, 0}, 1, 1, false, &kA4Duplex, 9, 0, 0},
      {"no paper", {0x0606, 0}, 1, 1, false, nullptr, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each row, so no field carries over from the row before.
    FeedRequest request;
    request.orientation = c.orientation;
    request.paper = c.paper;
    request.paperSource = c.source;
    request.byte438 = c.byte438;
    request.layoutValue = c.layoutValue;
    request.feedCodes[0] = c.codes[0];
    request.feedCodes[1] = c.codes[1];
    request.forceTurnedPage = c.force;
    EXPECT_EQ(PaperFeedRotation(&devdata_, request), c.rotation);
  }
}

}  // namespace type_check_test
