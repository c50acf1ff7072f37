// The graphics tab's print-position dialog and its Defaults, the mailbox
// number a "Save to Mailbox" job asks for, and the e-mail confirmation of
// the job-done notice, as a user meets them through velui-run.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunPrintPosition : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Line(const std::string& snap, int id) const { return SnapLine(snap, id); }
  static size_t Count(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; ++at) ++n;
    return n;
  }
};

// Graphics tab (tab 6): the print-position button 22201, Defaults 22202,
// the notice 22203. Print-position dialog: Do Not Adjust 22211, Adjust
// 22212, the units group 22213, the left/right shift 22216 with its unit
// 22219, the up/down shift 22220 with its unit 22223, Defaults 22224.

// The units and their names are shown only while the position is
// adjusted; the dialog's Defaults gives the shift and the position back.
TEST_F(VeluiRunPrintPosition, UnitsFollowThePositionAndDefaultsResetIt) {
  const auto run = Sheet("tab 6\nclick 22201\nsnap fixed\nclick 22212\nsnap adjusted\n"
                         "click 22216\nkey a ctrl\ntype 22216 1.00\nkey tab\nsnap shifted\n"
                         "click 22224\nsnap defaults\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("fixed.txt"), "#32770 id=0 \"Print Position\"")) << Read("fixed.txt");
  struct Case {
    const char* snap;
    bool shown;
  };
  for (const Case& c : {Case{"fixed", false}, Case{"adjusted", true}, Case{"shifted", true}, Case{"defaults", false}}) {
    for (int id : {22213, 22214, 22219, 22223}) {
      const std::string line = Line(c.snap, id);
      EXPECT_TRUE(Has(line, c.shown ? " visible enabled" : " hidden disabled")) << c.snap << ": " << line;
    }
  }
  EXPECT_TRUE(Has(Line("adjusted", 22212), "checked=1"));
  EXPECT_TRUE(Has(Line("shifted", 22216), "\"1.00\"")) << Line("shifted", 22216);
  EXPECT_TRUE(Has(Line("defaults", 22216), "\"0.00\"")) << Line("defaults", 22216);
  EXPECT_TRUE(Has(Line("defaults", 22211), "checked=1")) << Line("defaults", 22211);
}

// The tab's Defaults covers the dialog below it: a shift kept with OK is
// gone when the dialog opens again after the tab's Defaults.
TEST_F(VeluiRunPrintPosition, TabDefaultsResetTheDialogBelowIt) {
  const auto run = Sheet("tab 6\nclick 22201\nclick 22212\nclick 22220\nkey a ctrl\ntype 22220 0.50\nkey tab\nok\n"
                         "click 22201\nsnap kept\ncancel\nclick 22202\nclick 22201\nsnap reset\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("kept", 22220), "\"0.50\"")) << Line("kept", 22220);
  EXPECT_TRUE(Has(Line("kept", 22212), "checked=1")) << Line("kept", 22212);
  EXPECT_TRUE(Has(Line("reset", 22220), "\"0.00\"")) << Line("reset", 22220);
  EXPECT_TRUE(Has(Line("reset", 22211), "checked=1")) << Line("reset", 22211);
}

// The basic tab's edge-erase sheet (button 64990) has a print-position
// page (its second): Adjust 65232, Do Not Adjust 65231, the left/right
// shift 65233 and Defaults 65239, which puts the position and the shift
// back; the sheet's OK keeps a shift, its Cancel gives it back.
TEST_F(VeluiRunPrintPosition, TheEdgeErasePrintPositionPageAndItsDefaults) {
  const std::string shift = "click 65232\nclick 65233\nkey a ctrl\ntype 65233 25\nkey tab\n";
  const auto run = Sheet("click 64990\ntab 1\n" + shift + "snap typed\nclick 65239\nsnap C006\n" + shift +
                         "ok\nclick 64990\ntab 1\nsnap kept\nclick 65239\ncancel\nclick 64990\ntab 1\n"
                         "snap cancelled\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("typed", 65232), "checked=1")) << Line("typed", 65232);
  EXPECT_TRUE(Has(Line("typed", 65233), "\"25\"")) << Line("typed", 65233);
  EXPECT_TRUE(Has(Line("C006", 65231), "checked=1")) << Line("C006", 65231);
  EXPECT_TRUE(Has(Line("C006", 65233), "\"0\"")) << Line("C006", 65233);
  ExpectPicture("C006");
  for (const char* snap : {"kept", "cancelled"}) {
    EXPECT_TRUE(Has(Line(snap, 65232), "checked=1")) << snap << ": " << Line(snap, 65232);
    EXPECT_TRUE(Has(Line(snap, 65233), "\"25\"")) << snap << ": " << Line(snap, 65233);
  }
}

// Mailbox dialog: the number 22230.

// A "Save to Mailbox" job without a mailbox opens the mailbox dialog at the
// number; a number typed there satisfies the check at OK.
TEST_F(VeluiRunPrintPosition, SaveToMailboxAsksForTheNumber) {
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=SaveToMailBox").exit_code, 0);
  const auto run = Sheet("answer ok\nsnap asked\ntype 22230 17\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("asked.txt"), "#32770 id=0 \"Save to Mailbox\"")) << Read("asked.txt");
  EXPECT_TRUE(Has(Line("asked", 22230), "\"\" style=")) << Line("asked", 22230);
  EXPECT_TRUE(Has(Line("asked", 22230), " focused ")) << Line("asked", 22230);
  EXPECT_EQ(Count(Read("journal.txt"), "message box \"Entry Missing\""), 1u) << Read("journal.txt");
  EXPECT_TRUE(Has(Read("settings.txt"), "\nJobType = SaveToMailBox\n")) << Read("settings.txt");
}

// The document name the stored job is found by takes only what the device
// can print: a refused name is named in a message and emptied again, an
// accepted one is kept with the job.
TEST_F(VeluiRunPrintPosition, TheMailboxDocumentNameIsChecked) {
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=SaveToMailBox").exit_code, 0);
  const auto run = Sheet("answer ok\ntype 22230 17\nanswer ok\ntype 23641 a/b*\nkey tab\nsnap refused\n"
                         "type 23641 report\nkey tab\nsnap named\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_EQ(Count(Read("journal.txt"), "message box \"Check the Text\""), 1u) << Read("journal.txt");
  EXPECT_TRUE(Has(Line("refused", 23641), "Edit id=23641 \"\"")) << Line("refused", 23641);
  EXPECT_TRUE(Has(Line("named", 23641), "\"report\"")) << Line("named", 23641);
  EXPECT_TRUE(Has(Line("named", 23640), "\"Document Name\"")) << Line("named", 23640);
}

// An empty number confirmed with OK is no mailbox: the dialog closes
// without a range message, and the sheet asks again at its OK.
TEST_F(VeluiRunPrintPosition, EmptyMailboxNumberIsConfirmed) {
  ASSERT_EQ(Tool("set Corvus --save preferences JobType=SaveToMailBox").exit_code, 0);
  const auto run = Sheet("answer ok\nok\nsnap closed\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("closed.txt"), "\"Corvus Printing Preferences\"")) << Read("closed.txt");
  EXPECT_FALSE(Has(Read("closed.txt"), "#32770 id=0 \"Save to Mailbox\"")) << Read("closed.txt");
  const std::string journal = Read("journal.txt");
  EXPECT_EQ(Count(journal, "message box "), 1u) << journal;
}

// E-mail confirmation: the address 22240, OK 1.

// Choosing the notice opens the confirmation; OK is offered once an
// address is typed; Cancel leaves the notice off, OK keeps it on.
TEST_F(VeluiRunPrintPosition, EmailNoticeNeedsAnAddress) {
  const auto run = Sheet("tab 6\nselect 22203 On\nsnap asked\ntype 22240 someone@example.com\nsnap typed\n"
                         "cancel\nsnap cancelled\nselect 22203 On\ntype 22240 someone@example.com\nok\nsnap kept\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("asked.txt"), "#32770 id=0 \"E-mail Job Confirmation\"")) << Read("asked.txt");
  EXPECT_TRUE(Has(Line("asked", 1), " disabled ")) << Line("asked", 1);
  EXPECT_TRUE(Has(Line("typed", 1), " enabled ")) << Line("typed", 1);
  EXPECT_TRUE(Has(Line("cancelled", 22203), "\"Off\"")) << Line("cancelled", 22203);
  EXPECT_TRUE(Has(Line("kept", 22203), "\"On\"")) << Line("kept", 22203);
}

// The dialog's own hot key (Alt+H) leaves the address unchecked: the focus
// goes to the dialog's Cancel (item 3604), whose click closes it and leaves
// the notice off.
TEST_F(VeluiRunPrintPosition, EmailHotKeyLeavesForCancel) {
  const auto run = Sheet("tab 6\nselect 22203 On\ntype 22240 someone@example.com\nkey h alt\nsnap hot\n"
                         "click 3604\nsnap cancelled\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("hot", 3604), "\"Cancel\"")) << Read("hot.txt");
  EXPECT_TRUE(Has(Line("hot", 3604), " focused ")) << Read("hot.txt");
  EXPECT_EQ(Count(Read("journal.txt"), "message box "), 0u) << Read("journal.txt");
  EXPECT_FALSE(Has(Read("cancelled.txt"), "\"E-mail Job Confirmation\"")) << Read("cancelled.txt");
  EXPECT_TRUE(Has(Line("cancelled", 22203), "\"Off\"")) << Line("cancelled", 22203);
}

// The tray/output tab (tab 2) reads the zoom out as the basic tab does
// (1205): the paper against itself, and the note for several pages a sheet.
TEST_F(VeluiRunPrintPosition, TrayTabReadsTheZoomOut) {
  const std::pair<const char*, const char*> cases[] = {{"MultipleUp=1Up", "\"100%\""},
                                                       {"MultipleUp=2Up", "\" (N-up/booklet)\""}};
  for (const auto& [settings, shown] : cases) {
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences ") + settings).exit_code, 0) << settings;
    const auto run = Sheet("tab 2\nsnap tray\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line("tray", 1205), shown)) << settings << ": " << Line("tray", 1205);
  }
}

// The advanced paper selection (button 1206 of the tray/output tab): the
// paper size 22250 with the zoom it prints at (22252, 22253); Cancel gives
// the paper back, OK keeps the one chosen.
TEST_F(VeluiRunPrintPosition, AdvancedPaperSelectionKeepsOrGivesBack) {
  const std::pair<const char*, const char*> cases[] = {{"cancel", "\nPaperSize = A4\n"}, {"ok", "\nPaperSize = A5\n"}};
  for (const auto& [close, stored] : cases) {
    const auto run = Sheet(std::string("tab 2\nclick 1206\nsnap asked\nselect 22250 A5 (148 x 210 mm)\n") + close +
                           "\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("asked.txt"), "#32770 id=0 \"Advanced Paper Selection\"")) << Read("asked.txt");
    EXPECT_TRUE(Has(Line("asked", 22252), "\"100%\"")) << Line("asked", 22252);
    EXPECT_TRUE(Has(Line("asked", 22253), "\"100%\"")) << Line("asked", 22253);
    EXPECT_TRUE(Has("\n" + Read("settings.txt"), stored)) << close << "\n" << Read("settings.txt");
  }
}

}  // namespace
