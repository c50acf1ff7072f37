// The job settings of a PCL XL job: values the reader rejects, and the
// decisions the job and page flow read from the block.
#include "job/xl_job_settings.h"

#include <gtest/gtest.h>

#include <functional>

#include "job/job_test_fixture.h"

namespace {

class XlJobSettingsTest : public xl_job_testing::XlJobFixture {
 protected:
  // A case's list is applied last, which lets {16, 4} override the base of 1. Without the two
  // cleared blocks a flag set by one case, such as formJob, could still stand in the next.
  int Read(const FakeVelrender::ValueList& values) {
    plugin_.Reset();
    plugin_.SetValues({{16, 1}, {295, 1}});
    plugin_.SetValues(values);
    dev_.jobSettings = JobSettings{};
    dev_.xlJob = XlJobExtras{};
    return ReadJobSettings(&dev_, GetPdlVersion(&dev_));
  }
};

// Some values sit just past accepted ones: 270 at 7 is taken as automatic in the next test and 10
// is refused here, and 332 may be 2 but not 3.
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
  // Shows that the base is valid by itself, so each -1 above comes from what its case added.
  EXPECT_EQ(Read({}), 0);
}

// Several lists carry a setting that must lose: 404 and 407 are present, yet the cover still comes
// from 332 and 333, and 262 at 267 yields no custom paper because 295 is 2.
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
      {"blank back sides hold the pages", {{1312, 1}},
       [](const XlDevData& d) { return d.jobSettings.holdPages && d.xlJob.blankBackSides; }},
      {"the form job writes no orientation comment", {{336, 1}, {5149, 1}},
       [](const XlDevData& d) { return d.xlJob.formJob && !d.xlJob.orientationComment; }},
      {"page items with their values", {{1297, 1}, {352, 44}},
       [](const XlDevData& d) {
         return d.jobSettings.headerFooterItemsOn && d.jobSettings.headerFooterItems[1] == 44;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A rejected list stops the test here, before the predicate can pass or fail by chance on a
    // half-filled block.
    ASSERT_EQ(Read(c.values), 0);
    EXPECT_TRUE(c.holds(dev_));
  }
}

// The settings lie below, inside and above the range; only the one inside, 0x02000005, comes back
// as it was set.
TEST_F(XlJobSettingsTest, PdlVersionIsClampedToThePclXlRange) {
  struct Case {
    int setting;
    uint32_t version;
  } cases[] = {{0, 0x02000000}, {0x01020013, 0x02000000}, {0x02000005, 0x02000005}, {0x03000000, 0x02010000}};
  for (const Case& c : cases) {
    // Replaces the value of the pass before, so no reset is needed between cases.
    plugin_.SetValue(8205, c.setting);
    EXPECT_EQ(GetPdlVersion(&dev_), c.version) << c.setting;
  }
  // The caller's version is not clamped on the way in: a value that GetPdlVersion would lower to
  // 0x02010000 ends in -1.
  EXPECT_EQ(ReadJobSettings(&dev_, 0x03000000), -1) << "a version outside the range is refused";
}

}  // namespace
