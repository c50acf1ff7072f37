// The paper source of each side from the tray settings, the first source
// kept where pages share sheets, and the front cover's tray.
#include "module/placement/paper_source.h"

#include <gtest/gtest.h>

#include <string>

#include "module/entry/module_services.h"
#include "module/testing/fake_velrender.h"

namespace {

class PaperSource : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(plugin_.Bind()); }
  FakeVelrender plugin_;
};

TEST_F(PaperSource, TraySettingsAndTheFirstSource) {
  struct Case {
    const char* name;
    int selection, setting13, setting265;
    uint16_t pages;
    int32_t booklet;
    uint16_t side0, side1;  // side 1 after setting 13 became 6 (unless 15)
  } cases[] = {
      {"tray setting", 0, 2, 3, 1, 0, 2, 6},
      {"second tray setting", 0, 15, 3, 1, 0, 3, 3},
      {"selection 2 takes 265", 2, 2, 3, 1, 0, 3, 3},
      {"selection 2, back to 13", 2, 2, 258, 1, 0, 2, 6},
      {"N-up keeps the first", 0, 2, 3, 4, 0, 2, 2},
      {"booklet keeps the first", 0, 2, 3, 1, 1, 2, 2},
  };
  for (const Case& c : cases) {
    plugin_.SetValue(457, c.selection);
    plugin_.SetValue(13, c.setting13);
    plugin_.SetValue(265, c.setting265);
    DEVDATA devdata;
    devdata.jobSettings.pagesPerSheet = c.pages;
    devdata.jobSettings.booklet = c.booklet;
    PaperSourceContext context;
    EXPECT_EQ(SelectPaperSource(&devdata, 0, &context), c.side0) << c.name;
    // A later side whose tray setting changed.
    if (c.setting13 != 15) plugin_.SetValue(13, 6);
    EXPECT_EQ(SelectPaperSource(&devdata, 1, &context), c.side1) << c.name;
  }
}

TEST_F(PaperSource, FrontCover) {
  struct Case {
    const char* name;
    int setting13, duplex;
    bool coverDuplexes;
    uint16_t sides[3];
    int32_t coverFlag;
  } cases[] = {
      {"simplex: the first sheet", 15, 1, true, {8, 3, 3}, 0},
      {"duplex: both sides of the first sheet", 15, 2, true, {8, 8, 3}, 0},
      {"duplex, cover tray prints one side", 15, 2, false, {8, 3, 3}, 1},
      {"a chosen tray switches the cover off", 2, 2, true, {2, 2, 2}, 0},
  };
  for (const Case& c : cases) {
    plugin_.SetValue(457, 0);
    plugin_.SetValue(13, c.setting13);
    plugin_.SetValue(265, 3);
    DEVDATA devdata;
    devdata.jobSettings.pagesPerSheet = 1;
    devdata.jobSettings.coverMode = 1;
    devdata.jobSettings.coverTray = 8;
    devdata.jobSettings.duplex = c.duplex;
    PaperSourceContext context;
    context.coverTrayDuplexes = c.coverDuplexes;
    for (int side = 0; side < 3; ++side)
      EXPECT_EQ(SelectPaperSource(&devdata, side, &context), c.sides[side]) << c.name << " side " << side;
    EXPECT_EQ(devdata.jobSettings.bookletCoverFlag, c.coverFlag) << c.name;
    EXPECT_EQ(devdata.jobSettings.coverMode, 0) << c.name;
  }
}

}  // namespace

namespace {

TEST_F(PaperSource, PaperChangesBeforeASide) {
  plugin_.SetValue(457, 0);
  plugin_.SetValue(13, 2);
  DEVDATA devdata;
  JobSettings& job = devdata.jobSettings;
  PageLayout& layout = devdata.pageLayout;
  job.pagesPerSheet = 1;
  job.paperSourcePerPage = 1;
  layout.paperSource = 2;
  PaperSourceContext context;
  EXPECT_EQ(DetectPaperChange(&devdata, 0, &context, false), 0);
  plugin_.SetValue(13, 3);
  EXPECT_EQ(DetectPaperChange(&devdata, 1, &context, false), 1);
  EXPECT_EQ(layout.paperSource, 3);
  // Without the per-page source the tray setting is not read again.
  job.paperSourcePerPage = 0;
  plugin_.SetValue(13, 4);
  EXPECT_EQ(DetectPaperChange(&devdata, 2, &context, false), 0);
  EXPECT_EQ(layout.paperSource, 3);

  // A custom-size job prints on the page's paper, unless the form is the
  // custom size itself.
  job.customPaper = 1;
  layout.pagePaper = LayoutPaperRecord{267, 1000, 1500, 916, 1416, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  layout.outputPaper = LayoutPaperRecord{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  EXPECT_EQ(DetectPaperChange(&devdata, 2, &context, true), 0);
  EXPECT_EQ(layout.outputPaper.width, 2100);
  EXPECT_EQ(DetectPaperChange(&devdata, 2, &context, false), 0);
  EXPECT_EQ(layout.outputPaper.width, 1000);
  EXPECT_EQ(layout.outputPaper.paperCode, 267);
  // Source 7 from the tray setting is the automatic tray: the sides of a
  // duplex job stay on their sheets.
  job.duplex = 2;
  job.paperSourcePerPage = 1;
  plugin_.SetValue(13, 7);
  layout.paperSource = 7;
  for (int side = 0; side < 4; ++side) EXPECT_EQ(DetectPaperChange(&devdata, side, &context, false), 0) << side;
}

// The interposer's tray (7 in setting 265) feeds the back of a front cover
// of a custom-size duplex job: that side is a sheet of its own, also when
// the source was 7 before.
TEST_F(PaperSource, TheInterposerCoverBackIsASheetOfItsOwn) {
  plugin_.SetAttribute("*CapSupport_INTERPOSER_BY_PDL:", "True");
  plugin_.SetValues({{457, 0}, {13, 15}, {265, 7}, {404, 1}});
  DEVDATA devdata;
  JobSettings& job = devdata.jobSettings;
  PageLayout& layout = devdata.pageLayout;
  job.pagesPerSheet = 1;
  job.duplex = 2;
  job.customPaper = 1;
  job.coverMode = 1;
  job.coverTray = 7;
  layout.paperSource = 7;
  layout.pagePaper = LayoutPaperRecord{267, 1000, 1500, 916, 1416, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
  PaperSourceContext context;
  EXPECT_EQ(DetectPaperChange(&devdata, 1, &context, false), 1);
  EXPECT_EQ(layout.paperSource, 7);
  // Without the interposer's tray in 265 the back stays on the cover.
  plugin_.SetValue(265, 3);
  layout.outputPaper = LayoutPaperRecord{};
  EXPECT_EQ(DetectPaperChange(&devdata, 1, &context, false), 0);
}

// Manual duplex on the Selvor platform prints the backs on the sheets of
// the fronts: the first paper is kept, another paper cancels the manual
// duplex and says so in the pass flags; elsewhere the paper is not kept.
TEST_F(PaperSource, ManualDuplexKeepsItsFirstPaper) {
  struct Case {
    const char* platform;
    uint16_t laterPaper;
    int16_t laterWidth;
    int manualDuplexAfter;
    int passFlagsAfter;
  } const cases[] = {
      {"Selvor", 9, 2100, 1, 1},
      {"Selvor", 1, 2159, 0, 0x100 | 1},
      {"Other", 1, 2159, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + " " + std::to_string(c.laterPaper));
    plugin_.SetOption("pfsst_DevicePF", c.platform);
    DetectDevicePlatform(nullptr);
    DEVDATA devdata;
    devdata.jobSettings.manualDuplex = 1;
    devdata.jobPage.passFlags = 1;
    PageLayout& layout = devdata.pageLayout;
    layout.outputPaper = LayoutPaperRecord{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};
    PaperSourceContext context;
    DetectPaperChange(&devdata, 0, &context, false);
    EXPECT_EQ(devdata.jobSettings.manualDuplex, 1);
    layout.outputPaper.paperCode = c.laterPaper;
    layout.outputPaper.width = c.laterWidth;
    DetectPaperChange(&devdata, 1, &context, false);
    EXPECT_EQ(devdata.jobSettings.manualDuplex, c.manualDuplexAfter);
    EXPECT_EQ(devdata.jobPage.passFlags, c.passFlagsAfter);
  }
  plugin_.SetOption("pfsst_DevicePF", "Other");
  DetectDevicePlatform(nullptr);
}

}  // namespace
