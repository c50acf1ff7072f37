// The basic tab's own rules as a user meets them through velui-run: a
// sample print needs two copies, the application zoom starts at 100 %,
// the zoom read-out follows the settings, and a DQZ poster that outgrows
// its sheets is warned of.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunBasicTab : public velui_run_test::SampleSheetFixture {
 protected:
  static std::string Line(const std::string& dump, int id) { return DumpLine(dump, id); }
  std::string Features() { return Tool("features Corvus").out; }
};

// Basic tab ids: job type 1140, copies 1171 (up-down 1172), application
// zoom 1173, its value 1174, the zoom read-out 1175.

// A sample print of one copy is refused with its message; the job type
// stays, in the sheet and in the saved preferences.
TEST_F(VeluiRunBasicTab, OneCopySamplePrintIsRefused) {
  const auto run = Sheet("answer ok\nselect 1140 Sample Print\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Sample Print Needs Copies\"")) << journal;
  EXPECT_TRUE(Has(Line(Read("basic.txt"), 1140), "\"Normal Print\"")) << Read("basic.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = NormalPrint\n")) << Read("settings.txt");

  // With two copies (and the user ID it asks for) the same choice is written.
  ASSERT_EQ(Tool("set Corvus --save preferences Copies=2 SecurePrintUserID=alice").exit_code, 0);
  const auto two = Sheet("select 1140 Sample Print\nok\n");
  ASSERT_EQ(two.exit_code, 0) << two.out;
  EXPECT_FALSE(Has(Read("journal.txt"), "Sample Print Needs Copies")) << Read("journal.txt");
  EXPECT_TRUE(Has(Features(), "\nJobType = SamplePrint\n"));
}

// Under a sample print the copies cannot be stepped or typed below two:
// the conflict is named and the stored two copies stay.
TEST_F(VeluiRunBasicTab, SamplePrintKeepsTwoCopies) {
  ASSERT_EQ(Tool("set Corvus --save preferences Copies=2 JobType=SamplePrint SecurePrintUserID=alice").exit_code, 0);
  const auto run = Sheet("answer ok\nclick 1171\nkey down\nsnap stepped\n"
                         "answer ok\nkey a ctrl\ntype 1171 1\nkey tab\nsnap typed\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  size_t conflicts = 0;
  for (size_t at = 0; (at = journal.find("Copies cannot be set to 1", at)) != std::string::npos; ++at) ++conflicts;
  EXPECT_EQ(conflicts, 2u) << journal;
  EXPECT_TRUE(Has(journal, "Job Type: Sample Print")) << journal;
  EXPECT_TRUE(Has(Line(Read("stepped.txt"), 1171), "\"2\"")) << Read("stepped.txt");
  EXPECT_TRUE(Has(Line(Read("typed.txt"), 1171), "\"2\"")) << Read("typed.txt");
}

// Ticking the application zoom starts its value at 100 % with the focus
// in the value; while it is off the value cannot be typed.
TEST_F(VeluiRunBasicTab, ApplicationZoomStartsAtOneHundred) {
  const auto run = Sheet("click 1174\nkey a ctrl\ntype 1174 150\nkey tab\nsnap typed\n"
                         "click 1173\nsnap off\nclick 1173\nsnap on\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line(Read("typed.txt"), 1174), "\"150\"")) << Read("typed.txt");
  // ES_READONLY (0x800) while the zoom is off and one page prints a sheet.
  EXPECT_TRUE(Has(Line(Read("off.txt"), 1174), "style=50812880")) << Read("off.txt");
  EXPECT_TRUE(Has(Line(Read("off.txt"), 1173), "checked=0")) << Read("off.txt");
  const std::string on = Line(Read("on.txt"), 1174);
  EXPECT_TRUE(Has(on, "\"100\" style=50812080")) << on;
  EXPECT_TRUE(Has(on, " focused ")) << on;
  EXPECT_TRUE(Has(Line(Read("on.txt"), 1173), "checked=1")) << Read("on.txt");
}

// The read-out: the paper against itself for the PDL the sample prints
// with, the note for pages laid out several a sheet, and for DQZ the
// paper's short name with the typed zoom.
TEST_F(VeluiRunBasicTab, ZoomReadOutFollowsTheSettings) {
  struct Case {
    const char* settings;
    const char* shown;
  };
  const Case cases[] = {
      {"MultipleUp=1Up", "\"100%\""},
      {"MultipleUp=2Up", "\" (N-up/booklet)\""},
      {"MultipleUp=1Up PDLKind=DQZ", "\"A4 (100%)\""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences ") + c.settings).exit_code, 0) << c.settings;
    const auto run = Sheet("snap basic\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line(Read("basic.txt"), 1175), c.shown)) << c.settings << "\n" << Read("basic.txt");
  }
}

// A DQZ poster of 2 x 2 sheets at 201 %: the typed zoom is kept and the
// user is told the page outgrows its sheets; at 200 % nothing is said.
TEST_F(VeluiRunBasicTab, DqzPosterThatOutgrowsItsSheetsIsWarnedOf) {
  ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=DQZ PageLayout=Poster PosterMode=2x2").exit_code, 0);
  const auto run = Sheet("click 1174\nkey a ctrl\ntype 1174 200\nkey tab\n"
                         "answer ok\nclick 1174\nkey a ctrl\ntype 1174 201\nkey tab\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  size_t warnings = 0;
  for (size_t at = 0; (at = journal.find("message box \"Poster Does Not Fit\"", at)) != std::string::npos; ++at)
    ++warnings;
  EXPECT_EQ(warnings, 1u) << journal;
  // The box names the zoom typed and lists the other settings by name.
  EXPECT_TRUE(Has(journal, "With Zoom set to 201")) << journal;
  EXPECT_TRUE(Has(journal, "Paper Size: A4")) << journal;
  EXPECT_TRUE(Has(journal, "Poster Sheets: 2 x 2")) << journal;
  EXPECT_TRUE(Has(Line(Read("basic.txt"), 1175), "\"A4 (201%)\"")) << Read("basic.txt");
}

}  // namespace

namespace {

// "Custom Size" opens the custom paper size dialog and leaves the paper
// size to it: cancelled, the paper stays A4.
TEST_F(VeluiRunBasicTab, CustomSizeOpensItsDialog) {
  const auto run = Sheet("select 1102 Custom Size\nsnap custom\ncancel\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("custom.txt"), "#32770 id=0 \"Custom Paper Form\"")) << Read("custom.txt");
  EXPECT_TRUE(Has(Line(Read("basic.txt"), 1102), "\"A4 (210 x 297 mm)\"")) << Read("basic.txt");
  EXPECT_TRUE(Has("\n" + Read("settings.txt"), "\nPaperSize = A4\n")) << Read("settings.txt");
}

}  // namespace

namespace {

// The layout tab (tab 3): pages a sheet 1651, their order 1652, the page
// layout's buttons 1655 and 1656.

// Two pages a sheet name their horizontal orders by the page that comes
// first; other counts keep the orders' own names.
TEST_F(VeluiRunBasicTab, TwoUpOrdersHaveNamesOfTheirOwn) {
  const auto run = Sheet("tab 3\nselect 1651 2\nsnap two\nselect 1651 4\nsnap four\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line(Read("two.txt"), 1652), "items=[Left Page First|Right Page First|")) << Read("two.txt");
  EXPECT_TRUE(Has(Line(Read("four.txt"), 1652), "items=[Left to Right|Right to Left|")) << Read("four.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nMultipleUp = 4Up\n")) << Read("settings.txt");
}

// A booklet is never a page-layout button: the group offers the normal
// page and the poster, stands on its first button while a booklet is set,
// and keeps a poster chosen there.
TEST_F(VeluiRunBasicTab, PageLayoutButtonsLeaveTheBookletOut) {
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  const auto run = Sheet("tab 3\nsnap layout\nclick 1656\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string layout = Read("layout.txt");
  EXPECT_TRUE(Has(Line(layout, 1655), "\"Normal\"")) << layout;
  EXPECT_TRUE(Has(Line(layout, 1655), "checked=1")) << layout;
  EXPECT_TRUE(Has(Line(layout, 1656), "\"Poster\"")) << layout;
  // The basic tab's booklet choice (hidden behind this page) is no button.
  for (size_t at = 0; (at = layout.find("Button id=", at)) != std::string::npos; ++at)
    EXPECT_FALSE(Has(layout.substr(at, layout.find('\n', at) - at), "\"Booklet\"")) << layout;
  EXPECT_TRUE(Has(Read("settings.txt"), "\nPageLayout = Poster\n")) << Read("settings.txt");
}

}  // namespace
