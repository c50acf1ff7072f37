// The job settings of a PCL XL job: values the reader rejects, and the
// decisions the job and page flow read from the block.
#include "pclxl/job/start/xl_job_settings.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

#include "pclxl/job/job_test_fixture.h"

namespace {

class XlJobSettingsTest : public xl_job_testing::XlJobFixture {
 protected:
  // The base values go in first so that a case can replace them: {295, 3} has to win over {295,
  // 1}. Both blocks are emptied because the calls of one test share the device and the reader
  // expects a cleared block. The version is already clamped, so it cannot be the reason for a -1
  // here.
  int Read(const FakeVelrender::ValueList& values) {
    plugin_.Reset();
    plugin_.SetValues({{16, 1}, {295, 1}});
    plugin_.SetValues(values);
    dev_.jobSettings = JobSettings{};
    dev_.xlJob = XlJobExtras{};
    return XlReadJobSettings(&dev_, XlGetPdlVersion(&dev_));
  }
};

// Each case moves the accepted base to one refused combination. The poster case sets 321 along
// with 296, where 770 is 0x0302, the bytes 3 and 2; the next test shows 0x0102 being accepted.
TEST_F(XlJobSettingsTest, RejectedValuesStopTheJob) {
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
  } cases[] = {
      {"three-up", {{295, 3}}},
      {"sides 4", {{16, 4}}},
      {"colour mode 10", {{270, 10}}},
      {"layout kind 3", {{321, 3}}},
      {"poster of 3 by 2", {{321, 1}, {296, 770}}},
      {"cover mode 3", {{332, 3}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.values), -1) << c.name;
  // An empty list leaves only the base values, which must be accepted; without this check a reader
  // that refused everything would pass the loop above.
  EXPECT_EQ(Read({}), 0);
}

// Neighbouring cases differ in one setting to show which one decides. 270 at 3 gives colour, and
// 1289 at 1 turns the same 3 into automatic; 12 at 3 with 18 at 1 makes the driver collate and
// hold the pages, and 8206 at 1 undoes both. 258 is 0x0102: the low byte gives two across, the
// high byte one down.
TEST_F(XlJobSettingsTest, TheBlockHoldsTheFlowsDecisions) {
  struct Case {
    const char* name;
    FakeVelrender::ValueList values;
    std::function<bool(const XlDevData&)> holds;
  } cases[] = {
      {"colour mode 3 without automatic colour is colour", {{270, 3}},
       [](const XlDevData& d) { return d.jobSettings.colorMode == kJobColorColor; }},
      {"colour mode 3 with automatic colour is automatic", {{270, 3}, {1289, 1}},
       [](const XlDevData& d) { return d.jobSettings.colorMode == kJobColorAuto; }},
      {"colour modes 4 to 9 are automatic", {{270, 7}},
       [](const XlDevData& d) { return d.jobSettings.colorMode == kJobColorAuto; }},
      {"poster 258 is two across, one down", {{321, 1}, {296, 258}},
       [](const XlDevData& d) { return d.jobSettings.posterTilesX == 2 && d.jobSettings.posterTilesY == 1; }},
      {"cover from 332 and 333 without the attribute", {{332, 2}, {333, 7}, {404, 1}, {407, 9}},
       [](const XlDevData& d) { return d.jobSettings.coverMode == 2 && d.jobSettings.coverTray == 7; }},
      {"custom paper only on single pages", {{262, 267}, {295, 2}},
       [](const XlDevData& d) { return d.jobSettings.customPaper == 0; }},
      {"driver copies hold the pages", {{12, 3}, {18, 1}},
       [](const XlDevData& d) { return d.jobSettings.driverCollation && d.jobSettings.holdPages; }},
      {"the printer's copies hold nothing", {{12, 3}, {18, 1}, {8206, 1}},
       [](const XlDevData& d) { return !d.jobSettings.driverCollation && !d.jobSettings.holdPages; }},
      {"reverse order holds the pages", {{1312, 1}},
       [](const XlDevData& d) { return d.jobSettings.holdPages && d.jobSettings.reverseOrder; }},
      {"the form job writes no orientation comment", {{336, 1}, {5149, 1}},
       [](const XlDevData& d) { return d.xlJob.formJob && !d.xlJob.orientationComment; }},
      {"page items with their values", {{1297, 1}, {352, 44}},
       [](const XlDevData& d) {
         // Setting 352 lands in entry 1, not 0, and is stored whole: 0x0203 keeps its high byte 2
         // as well as its low byte 3. With 1297 at 0 the entry reads 0xFFFF instead.
         return d.jobSettings.headerFooterItemsOn && d.jobSettings.headerFooterItems[1] == 44;
       }},
      {"a page item keeps its column", {{1297, 1}, {352, 0x0203}},
       [](const XlDevData& d) { return d.jobSettings.headerFooterItems[1] == 0x0203; }},
      {"a page item that is off has no place", {{1297, 0}, {352, 0x0203}},
       [](const XlDevData& d) { return d.jobSettings.headerFooterItems[1] == 0xFFFF; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fatal, because after a -1 the predicate would judge a block that may be filled only in part.
    // It also ends the test, so later cases do not run.
    ASSERT_EQ(Read(c.values), 0);
    EXPECT_TRUE(c.holds(dev_));
  }
}

// 0 and 0x01020013 lie below the range and rise to 0x02000000, 0x02000005 lies inside and passes
// unchanged, and 0x03000000 falls to 0x02010000.
TEST_F(XlJobSettingsTest, PdlVersionIsClampedToThePclXlRange) {
  struct Case {
    int setting;
    uint32_t version;
  } cases[] = {{0, 0x02000000}, {0x01020013, 0x02000000}, {0x02000005, 0x02000005}, {0x03000000, 0x02010000}};
  for (const Case& c : cases) {
    plugin_.SetValue(8205, c.setting);
    EXPECT_EQ(XlGetPdlVersion(&dev_), c.version) << c.setting;
  }
  // Hands the version over directly, past the clamp that would have made it 0x02010000, so the
  // reader has to check the range itself.
  EXPECT_EQ(XlReadJobSettings(&dev_, 0x03000000), -1) << "a version outside the range is refused";
}

}  // namespace

namespace xl_job_settings_extension_test {

// The job-information extension: nothing unless its option is on; then the
// finishing positions the options turn setting 326 and 344 into.
class JobInfoExtensionTest : public xl_job_testing::XlJobFixture {};

// In hexadecimal the conversions are easier to follow: 774 is 0x0306 and becomes 0x0103 (259) in
// portrait and 0x0203 (515) in landscape, and two-up gives portrait the landscape result. 1542 is
// 0x0606 and becomes 0x0101, 0x0202, 0x0303 or 0x0104 depending on the options. Codes such as 300
// and 400 pass through.
TEST_F(JobInfoExtensionTest, FinishingPositionsFollowTheOptions) {
  using Options = std::vector<std::pair<const char*, const char*>>;
  struct Case {
    const char* name;
    Options options;
    // The two settings are converted separately: with StapleInMenu at None, 326 keeps 1542 while
    // 344 still becomes 514 in landscape.
    int fold326, fold344;
    // Filled by position: the fourth value is finishingPosition, from 326, and the sixth is
    // secondFolding, from 344.
    XlJobInfoExtension expected;  // `on` and the two positions
  };
  const Options portraitStaple2 = {{"Orientation", "Portrait"}, {"StapleInMenu", "Staple2"}, {"MixPageSize_RM", "A4"}};
  const Case cases[] = {
      {"off: nothing", {{"pfsst_PJLJobInfoCommentExtention", "Off"}}, 1542, 1542, {}},
      {"other codes are kept", {}, 300, 400, {1, 0, 0, 300, 0, 400, 1}},
      {"774 portrait", {{"Orientation", "Portrait"}}, 774, 0, {1, 0, 0, 259, 0, 0, 1}},
      {"774 landscape", {{"Orientation", "Landscape"}}, 774, 0, {1, 0, 0, 515, 0, 0, 1}},
      {"774 portrait two-up turns", {{"Orientation", "Portrait"}, {"MultipleUp", "2Up"}}, 774, 0, {1, 0, 0, 515, 0, 0, 1}},
      {"1542 portrait, two staples on small paper", portraitStaple2, 1542, 1542, {1, 0, 0, 257, 0, 257, 1}},
      {"1799 landscape, four staples on big paper",
       {{"Orientation", "Landscape"}, {"StapleInMenu", "Staple4"}, {"MixPageSize_RM", "A3"}}, 1799, 1542,
       {1, 0, 0, 2827, 0, 771, 1}},
      {"1542, one staple, second pattern fitted, binding pattern 1, small paper",
       {{"StapleInMenu", "Staple1"}, {"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "On"},
        {"BindPosition", "Pattern1"}, {"MixPageSize_RM", "A4"}},
       1542, 1542, {1, 0, 0, 260, 0, 257, 1}},
      {"1542, second pattern fitted, other binding, big paper",
       {{"StapleInMenu", "Staple2"}, {"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "On"},
        {"BindPosition", "Pattern2"}, {"MixPageSize_RM", "B4"}},
       1542, 1542, {1, 0, 0, 771, 0, 771, 1}},
      {"1542 with an unknown staple keeps the code", {{"StapleInMenu", "None"}, {"Orientation", "Landscape"}}, 1542,
       1542, {1, 0, 0, 1542, 0, 514, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plugin_.Reset();
    // Comes before the case's own options so that the first case can turn it Off again.
    plugin_.SetOption("pfsst_PJLJobInfoCommentExtention", "On");
    for (const auto& [feature, option] : c.options) plugin_.SetOption(feature, option);
    plugin_.SetValues({{16, 1}, {295, 1}, {326, c.fold326}, {344, c.fold344}});
    dev_.xlJob = XlJobExtras{};
    ASSERT_EQ(XlReadJobSettings(&dev_, XlGetPdlVersion(&dev_)), 0);
    const XlJobInfoExtension& e = dev_.xlJob.infoExtension;
    EXPECT_EQ(e.on, c.expected.on);
    EXPECT_EQ(e.finishingPosition, c.expected.finishingPosition);
    EXPECT_EQ(e.secondFolding, c.expected.secondFolding);
  }
}

// Setting 1330 and the pattern together choose mixedSizePattern: 1 when 1330 is 0, otherwise 2 for
// First and 3 for Second. Of setting 445 only the low byte survives, so 0x1FF comes out as 0xFF.
// Setting 7 at 2 sets shortEdge, at 1 it does not.
TEST_F(JobInfoExtensionTest, TheOtherItemsComeFromTheirSettings) {
  struct Case {
    const char* name;
    int orientation, byte445, mixed1330;
    const char* folding;
    const char* pattern;
    XlJobInfoExtension expected;
  } cases[] = {
      {"short edge, a byte, mixed sizes", 2, 0x1FF, 1, "BiFoldAndStapleMultiple", "First", {1, 1, 1, 0, 0xFF, 0, 2}},
      {"long edge, no mixed sizes", 1, 3, 0, "BiFold", "First", {1, 0, 0, 0, 3, 0, 1}},
      {"mixed sizes in the second pattern", 1, 0, 1, "None", "Second", {1, 0, 0, 0, 0, 0, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plugin_.Reset();
    plugin_.SetOption("pfsst_PJLJobInfoCommentExtention", "On");
    // Of the three choices tried, only BiFoldAndStapleMultiple sets biFoldMultipleStaple; a plain
    // BiFold must leave it 0.
    plugin_.SetOption("FoldingType", c.folding);
    plugin_.SetOption("pfsst_MixSizeSettingPattern", c.pattern);
    plugin_.SetOption("FitToOrientation", "On");
    plugin_.SetValues({{16, 1}, {295, 1}, {7, c.orientation}, {445, c.byte445}, {1330, c.mixed1330}});
    dev_.xlJob = XlJobExtras{};
    ASSERT_EQ(XlReadJobSettings(&dev_, XlGetPdlVersion(&dev_)), 0);
    const XlJobInfoExtension& e = dev_.xlJob.infoExtension;
    EXPECT_EQ(e.shortEdge, c.expected.shortEdge);
    EXPECT_EQ(e.biFoldMultipleStaple, c.expected.biFoldMultipleStaple);
    EXPECT_EQ(e.value445, c.expected.value445);
    EXPECT_EQ(e.mixedSizePattern, c.expected.mixedSizePattern);
  }
}

}  // namespace xl_job_settings_extension_test
