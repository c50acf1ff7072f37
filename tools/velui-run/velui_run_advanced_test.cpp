// The Advanced tab of the printing preferences as a user meets it through
// velui-run: the tree at its top and bottom, a list and a number changed
// and read back by another process, the offset dialog's Cancel, the
// job-monitor option only with that program, Defaults, the context menu
// and the about dialog the Versions button opens.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

#include "sheet_fixture.h"
#include "testing/ddm_printer.h"
#include "jobtools/tavlib_standin.h"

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

// Opened for a user who may not change the settings: Defaults is grey,
// the buttons that open dialogs still open them.
TEST_F(VeluiRunAdvanced, WithoutPermissionDefaultsIsGrey) {
  const auto run =
      Sheet(std::string(kTab) + "snap T007_readonly\nclick 1012\nsnap about\nok\ncancel\n", "document", " --no-permission");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("T007_readonly", 1013), "\"Defaults\" style=58010000 visible disabled"))
      << Read("T007_readonly.txt");
  EXPECT_TRUE(Has(SnapLine("T007_readonly", 1012), " visible enabled")) << Read("T007_readonly.txt");
  EXPECT_TRUE(Has(SnapLine("about", 3801), "\"VEL Corvus C40 PCL\"")) << Read("about.txt");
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
  // The language number of the texts and the sheet's kind (2, the printing
  // preferences) follow the version; a driver as it comes has no comment.
  EXPECT_TRUE(std::regex_search(Read("D029.txt"), std::regex(R"(\nVersion \d+\.\d+\.\d+\.\d+ 1033 2 for VEL printers")")))
      << Read("D029.txt");
  EXPECT_TRUE(Has(SnapLine("D029", 3803), "Static id=3803 \"\"")) << SnapLine("D029", 3803);
}

// The about dialog for users of other languages: the driver's texts of the
// version line in the user's UI language with that language's number, or
// English and 1033 where the driver has no texts of that language. Every
// text fits (the layout check).
TEST_F(VeluiRunAdvanced, TheAboutDialogInTheUsersLanguage) {
  const struct {
    const char* ui;
    const char* line;  // the version line's head, language and tail
  } cases[] = {
      {"0x0407", "VEL-Druckertreiber\nVersion [0-9.]+ 1031 2 für VEL-Drucker\""},
      {"0x0408", "Πρόγραμμα οδήγησης εκτυπωτή VEL\nVersion [0-9.]+ 1032 2 για εκτυπωτές VEL\""},
      {"0x0411", "VEL プリンター ドライバー\nVersion [0-9.]+ 1041 2 VEL プリンター用\""},
      {"0x0413", "VEL Printer Driver\nVersion [0-9.]+ 1033 2 for VEL printers\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ui);
    ASSERT_EQ(Admin(std::string("setting set locale.uilanguage ") + c.ui), 0);
    const auto run = Sheet(std::string(kTab) + "click 1012\nsnap about\nok\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(std::regex_search(Read("about.txt"), std::regex(c.line))) << Read("about.txt");
    EXPECT_TRUE(Has(Read("journal.txt"), "layout of about: no finding")) << Read("journal.txt");
  }
}

// The sample with its render plug-in as well, so that a management program
// reaches the driver through a device context.
class VeluiRunCustomizedAbout : public VeluiRunAdvanced {
 protected:
  void SetUp() override {
    velctl_test::VelctlFixture::SetUp();
    ASSERT_EQ(Admin(Qvps::ddm::testing::SampleDriverAddArgs(root() / "stage")), 0);
    ASSERT_EQ(Admin("printer add Corvus --driver 'VEL Corvus C40' --port FILE:"), 0);
  }
};

// A distributor's customization installed by a management program: the
// version line says the driver is customized, the comment names for whom
// (its ampersand shown as itself) and is drawn on the logo.
TEST_F(VeluiRunCustomizedAbout, ACustomizedDriverSaysSoInTheAboutDialog) {
  const auto installed = velwin::testing::RunTool(Machine() + Bin() + "velddm-client customize Corvus " +
                                                  std::string(VEL_SAMPLES) + "/corvus/corvus_locks.dxd");
  ASSERT_EQ(installed.exit_code, 0) << installed.out;
  const auto run = Sheet(std::string(kTab) + "click 1012\nsnap D029_customized\nok\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D029_customized");
  EXPECT_TRUE(Has(Read("D029_customized.txt"), " for VEL printers (customized)\"")) << Read("D029_customized.txt");
  EXPECT_TRUE(Has(SnapLine("D029_customized", 3803), "\"Customized for Smith && Sons Office Supply\""))
      << Read("D029_customized.txt");
  EXPECT_TRUE(Has(Read("D029_customized.txt"), "Copyright (C) VEL")) << Read("D029_customized.txt");

  // A customization for the family's "Tunmo" maker: the legal text leaves
  // out the plug-in's own.
  const auto tunmo = root() / "tunmo.dxd";
  std::ofstream(tunmo) << "*PDCTID: \"0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d\"\n*AdditionalVersionComment: \"Tunmo\"\n"
                          "*Feature: pfsst_OEM\n{\n    *CustomizeFlag: NotChange\n    *CustomizedDefault: Tunmo\n}\n";
  const auto again = velwin::testing::RunTool(Machine() + Bin() + "velddm-client customize Corvus " + tunmo.string());
  ASSERT_EQ(again.exit_code, 0) << again.out;
  ASSERT_EQ(Sheet(std::string(kTab) + "click 1012\nsnap D029_tunmo\nok\ncancel\n").exit_code, 0);
  EXPECT_TRUE(Has(SnapLine("D029_tunmo", 3803), "\"Customized for Tunmo\"")) << Read("D029_tunmo.txt");
  EXPECT_FALSE(Has(Read("D029_tunmo.txt"), "Copyright (C) VEL")) << Read("D029_tunmo.txt");
}

}  // namespace
