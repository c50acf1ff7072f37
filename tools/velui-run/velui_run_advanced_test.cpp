// The Advanced tab of the printing preferences as a user meets it through
// velui-run: the tree at its top and bottom, a list and a number changed
// and read back by another process, the offset dialog's Cancel, the
// job-monitor option only with that program, Defaults, the context menu
// and the about dialog the Versions button opens.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"
#include "tavlib_standin.h"

namespace {

// The tree page: the tree 1000, a list item's values 1002, a number 1003;
// the tab's buttons Versions 1012, Defaults 1013, Help 1014. The about
// dialog: model name 3801, version line 3802, legal text 3805.
constexpr const char* kTab = "tab 8\n";
constexpr const char* kOptions = "tree 1000 Corvus Advanced Document Settings/Document Options/";

class VeluiRunAdvanced : public velui_run_test::SampleSheetFixture {
 protected:
  void TearDown() override {
    unsetenv("VEL_TAVLIB_RECORD");
    SampleSheetFixture::TearDown();
  }
  static std::string Item(const std::string& name) { return std::string(kOptions) + name + "\n"; }
  std::string Features() { return Tool("features Corvus").out; }
};

// The tree as it opens and scrolled to its end; no item chosen, so no
// value control lies on it (tolerance: the fixture's 200 pixels, 64 a
// channel). The job-monitor option is missing without that program.
TEST_F(VeluiRunAdvanced, TheTreeFromTopToBottom) {
  const auto run = Sheet(std::string(kTab) + "snap T007_top\nwheel 1000 -60\nsnap T007_bottom\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("T007_top");
  ExpectPicture("T007_bottom");
  const std::string top = Read("T007_top.txt");
  EXPECT_TRUE(Has(SnapLine("T007_top", 1012), "\"&Versions\"")) << top;
  EXPECT_TRUE(Has(SnapLine("T007_top", 1013), "\"Defaults\" style=50010000 visible enabled")) << top;
  EXPECT_TRUE(Has(SnapLine("T007_top", 1014), "\"&Help\"")) << top;
  const auto missing = Sheet(std::string(kTab) + Item("Job Monitor") + "cancel\n");
  EXPECT_EQ(missing.exit_code, 1);
  EXPECT_TRUE(Has(missing.out, "is no tree with the items")) << missing.out;
}

TEST_F(VeluiRunAdvanced, TheJobMonitorOptionWithTheProgram) {
  ASSERT_TRUE(tavlib_testing::InstallStandIn(HKEY_LOCAL_MACHINE,
                                             std::u16string(tavlib_testing::kStandInFolder) + u"\\monitor.exe",
                                             root() / "tavlib"));
  const auto run = Sheet(std::string(kTab) + Item("Job Monitor") + "snap oskel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("oskel", 1002), "\"Off\"")) << Read("oskel.txt");
  // Started once for the probe and stopped again at once.
  const auto calls = tavlib_testing::TakeCalls(root() / "tavlib");
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().rfind("Uninit", 0), 0u) << calls.back();
}

// A list item and a number item changed in the tree, OK: the printer's
// settings read by another process hold both. The basic tab's copies box,
// not shown again since, still holds the old number and writes nothing.
TEST_F(VeluiRunAdvanced, ChangesReachThePrintersSettings) {
  const auto run = Sheet(std::string(kTab) + Item("Paper Type") + "dropdown 1002\nkey down\nkey enter\n" +
                         Item("Copies") + "type 1003 3\nkey tab\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nMediaType = Recycled\n")) << features;
  EXPECT_TRUE(Has(features, "\nCopies = 31\n")) << features;
}

// Every few sets opens its dialog; Cancel there brings the option chosen
// before back.
TEST_F(VeluiRunAdvanced, CancelInTheOffsetDialogKeepsThePreviousOption) {
  const auto run = Sheet(std::string(kTab) + Item("Offset Stacking") +
                         "dropdown 1002\nkey down\nkey down\nsnap D044\ncancel\nkey escape\nsnap after\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("D044.txt"), "\"Offset Every Few Sets\"")) << Read("D044.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of D044: no finding")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("after", 1002), "\"On\"")) << Read("after.txt");
}

// Defaults below the tree puts the page's settings back; a right click on
// the tree shows the tab's context menu.
TEST_F(VeluiRunAdvanced, DefaultsAndTheContextMenu) {
  const auto run = Sheet(std::string(kTab) + Item("Paper Type") + "dropdown 1002\nkey down\nkey enter\n" +
                         "click 1013\nrclick 1000\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Features(), "\nMediaType = Plain\n"));
  EXPECT_TRUE(Has(Read("journal.txt"), "menu shown: &Help | &Versions")) << Read("journal.txt");
}

// Versions opens the about dialog: the model name, the version line from
// the plug-in's version resource, the legal text and the logo.
TEST_F(VeluiRunAdvanced, VersionsOpensTheAboutDialog) {
  const auto run = Sheet(std::string(kTab) + "click 1012\nsnap D029\nok\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D029");
  EXPECT_TRUE(Has(SnapLine("D029", 3801), "\"VEL Corvus C40 PCL\"")) << Read("D029.txt");
  EXPECT_TRUE(Has(Read("D029.txt"), "VEL Printer Driver\nVersion ")) << Read("D029.txt");
  EXPECT_TRUE(Has(Read("D029.txt"), "Copyright (C) VEL")) << Read("D029.txt");
}

}  // namespace
