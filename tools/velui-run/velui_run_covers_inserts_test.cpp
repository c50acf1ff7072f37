// The special-pages tab as a user works it through velui-run: covers,
// inserts after listed pages and exception ranges added by their dialogs,
// the list's rows, delete with its question, undo, and the page lists the
// dialogs refuse with their messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

class VeluiRunSpecialPages : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Line(const std::string& name, int id) const { return SnapLine(name, id); }
  // The list's rows as the dump shows them: "[row|row...]".
  std::string Rows(const std::string& name) const {
    const std::string line = Line(name, kList);
    const size_t at = line.find(" items=");
    return at == std::string::npos ? line : line.substr(at + 7);
  }
  static constexpr int kList = 3001, kDelete = 3003, kDeleteAll = 3004, kUp = 3005, kDown = 3006, kUndo = 3007;
};

// Inserts after pages 3, 4 and 7, both covers on one paper and pages 5 to
// 9 two-sided: the list shows them in print order, each with its three
// columns. Delete asks first (No keeps the row, Yes takes it) and undo
// brings it back. The page is laid out as its picture in the repository
// shows it (at most 200 pixels differing, each channel by at most 64).
TEST_F(VeluiRunSpecialPages, PagesAreAddedListedDeletedAndUndone) {
  const auto run = Sheet(
      "tab 5\nsnap empty\n"
      "click 3009\ntype 3202 3-4, 7\nkey tab\nok\n"
      "click 3008\nselect 3101 Front and Back\nok\n"
      "click 3010\ntype 3302 5-9\nkey tab\nselect 3301 2-Sided (Short Edge)\nok\nsnap added\n"
      "click 3001 20 40\nanswer no\nclick 3003\nsnap kept\n"
      "answer yes\nclick 3003\nsnap deleted\nclick 3007\nsnap undone\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;

  EXPECT_EQ(Rows("empty"), "[]");
  for (int id : {kDelete, kDeleteAll, kUndo}) EXPECT_TRUE(Has(Line("empty", id), " disabled")) << id;
  const std::string paper = "Letter (8.5 x 11\"), Auto, Plain";
  const std::string added = "[Front Cover; Cover; Blank; " + paper + "|3; Insert; Sheets: 1; " + paper +
                            "|4; Insert; Sheets: 1; " + paper + "|5-9; Exception; 2-Sided (Short Edge); " + paper +
                            "|7; Insert; Sheets: 1; " + paper + "|Back Cover; Cover; Blank; " + paper + "]";
  EXPECT_EQ(Rows("added"), added);
  EXPECT_TRUE(Has(Line("added", kDeleteAll), " enabled")) << Line("added", kDeleteAll);
  // The row of page 3 was clicked; No keeps it, Yes deletes it.
  EXPECT_TRUE(Has(Line("kept", kList), "selected=[1]")) << Line("kept", kList);
  EXPECT_EQ(Rows("kept"), added);
  EXPECT_TRUE(Has(Line("kept", kDelete), " focused")) << "the button keeps the focus after No";
  EXPECT_FALSE(Has(Rows("deleted"), "|3; Insert")) << Rows("deleted");
  EXPECT_EQ(Rows("undone"), added);
  EXPECT_TRUE(Has(Line("undone", kUndo), " disabled")) << "one undo";
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Delete Special Pages\": Delete the selected special pages? -> No"))
      << journal;
  EXPECT_TRUE(Has(journal, "message box \"Delete Special Pages\": Delete the selected special pages? -> Yes"))
      << journal;
  for (const char* snap : {"empty", "added", "kept", "deleted", "undone"})
    EXPECT_TRUE(Has(journal, std::string("layout of ") + snap + ": no finding")) << journal;

  const auto reference = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages" / "corvus_T010_added.png";
  velwin::testing::UpdateReferenceIfAsked(root() / "out" / "added.png", reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(root() / "out" / "added.png", reference, 200, 64, &why)) << why;
}

// Two inserts after page 3 are put in the user's order by the arrow
// buttons: each shows its arrow while it can move and its greyed arrow
// otherwise, and the focus goes to the other button when the one pressed
// can move no further. The add pictures open their dialogs, the help
// button the page's topic. The page is laid out as its picture shows it.
TEST_F(VeluiRunSpecialPages, InsertsAreMovedByTheArrowsAndThePicturesOpenTheirDialogs) {
  const auto run = Sheet(
      "tab 5\nclick 3009\ntype 3202 3\nkey tab\nok\n"
      "click 3009\ntype 3202 3\nkey tab\nclick 3203\nselect 3402 Blue\nok\nok\n"
      "click 3001 20 24\nsnap first\nclick 3006\nsnap moved\nclick 3005\nsnap back\n"
      "click 65457 4 4\nsnap picture\ncancel\nclick 65455\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string white = "3; Insert; Sheets: 1; Letter (8.5 x 11\"), Auto, Plain";
  const std::string blue = "3; Insert; Sheets: 1; Letter (8.5 x 11\"), Blue, Plain";
  EXPECT_EQ(Rows("first"), "[" + white + "|" + blue + "]");
  EXPECT_TRUE(Has(Line("first", kUp), " disabled")) << Line("first", kUp);
  EXPECT_TRUE(Has(Line("first", kDown), " enabled")) << Line("first", kDown);
  EXPECT_TRUE(Has(Line("first", kUp), "\"\"")) << "the arrow replaces the caption: " << Line("first", kUp);
  EXPECT_EQ(Rows("moved"), "[" + blue + "|" + white + "]");
  EXPECT_TRUE(Has(Line("moved", kDown), " disabled")) << Line("moved", kDown);
  EXPECT_TRUE(Has(Line("moved", kUp), " focused")) << Line("moved", kUp);
  EXPECT_EQ(Rows("back"), "[" + white + "|" + blue + "]");
  EXPECT_TRUE(Has(Line("back", kDown), " focused")) << Line("back", kDown);
  EXPECT_TRUE(Has(Read("picture.txt"), "#32770 id=0 \"Add Inserts\"")) << Read("picture.txt");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "sppages.htm")) << journal;
  for (const char* snap : {"first", "moved"})
    EXPECT_TRUE(Has(journal, std::string("layout of ") + snap + ": no finding")) << journal;

  // The towards-the-start arrow black, the other greyed.
  const auto reference = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages" / "corvus_T010_moved.png";
  velwin::testing::UpdateReferenceIfAsked(root() / "out" / "moved.png", reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(root() / "out" / "moved.png", reference, 200, 64, &why)) << why;
}

// A page list the grammar or the document refuses is named by its message
// on leaving the box; the box gets the stored text back and the dialog
// stays open, so OK adds nothing.
TEST_F(VeluiRunSpecialPages, RefusedPageListsAreNamed) {
  struct Case {
    const char* typed;
    const char* caption;
  };
  const Case cases[] = {
      {"3;4", "Invalid Page List"},             // a character the grammar does not know
      {"-", "Invalid Page List"},               // no page number
      {"10000", "Invalid Page List"},           // past the last page
      {"7-5", "Invalid Page Range"},            // ends before it starts
      {"3, -", "Too Many Open Ranges"},         // two open ends in one range
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto run =
        Sheet(std::string("tab 5\nclick 3009\nanswer ok\ntype 3202 ") + c.typed + "\nkey tab\nsnap typed\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string journal = Read("journal.txt");
    EXPECT_TRUE(Has(journal, std::string("message box \"") + c.caption + "\"")) << journal;
    EXPECT_TRUE(Has(Line("typed", 3202), "\"\"")) << Line("typed", 3202);
  }
  const auto after = Sheet("tab 5\nsnap list\ncancel\n");
  ASSERT_EQ(after.exit_code, 0) << after.out;
  EXPECT_EQ(Rows("list"), "[]");
}

// A front cover on A5 "Thick 1", then both covers on one paper: the back
// cover takes the front cover's paper without a question, and the list
// shows both covers on it.
TEST_F(VeluiRunSpecialPages, BothCoversOnOnePaperTakeTheFrontCoversPaper) {
  const auto run = Sheet(
      "tab 5\nclick 3008\nselect 3101 Front Cover\nclick 3102\nselect 3401 A5 (148 x 210 mm)\n"
      "select 3403 Thick 1\nok\nselect 3101 Front and Back\nclick 3103\nsnap back\nok\nok\nsnap covers\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("back", 3404), "\"A5 (148 x 210 mm)\"")) << Line("back", 3404);
  EXPECT_TRUE(Has(Line("back", 3406), "\"Thick 1\"")) << Line("back", 3406);
  EXPECT_EQ(Rows("covers"), "[Front Cover; Cover; Blank; A5 (148 x 210 mm), Auto, Thick 1|"
                            "Back Cover; Cover; Blank; A5 (148 x 210 mm), Auto, Thick 1]");
  const std::string journal = Read("journal.txt");
  EXPECT_FALSE(Has(journal, "message box")) << journal;
  EXPECT_TRUE(Has(journal, "layout of back: no finding")) << journal;
}

// Two inserts edited at once: the dialog is titled for editing, shows both
// pages, and neither where they go nor their pages can be changed; one
// insert alone is edited with its page.
TEST_F(VeluiRunSpecialPages, SeveralInsertsAreEditedWithTheirPagesFixed) {
  const auto run = Sheet(
      "tab 5\nclick 3009\ntype 3202 3, 7\nkey tab\nok\n"
      "click 3001 20 24\nclick 3002\nsnap one\ncancel\n"
      "click 3001 20 24\nkey down shift\nclick 3002\nsnap both\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("one.txt"), "#32770 id=0 \"Edit Inserts\"")) << Read("one.txt");
  EXPECT_TRUE(Has(Line("one", 3202), "\"3\" style=50810080 visible enabled")) << Line("one", 3202);
  EXPECT_TRUE(Has(Line("both", 3202), "\"3, 7\"")) << Line("both", 3202);
  EXPECT_TRUE(Has(Line("both", 3202), " disabled")) << Line("both", 3202);
  EXPECT_TRUE(Has(Line("both", 3201), " disabled")) << Line("both", 3201);
}

// Two inserts of different colours edited at once: the paper dialog offers
// "No Change" where they differ and shows the size they share; OK keeps
// each insert's own colour.
TEST_F(VeluiRunSpecialPages, AMultipleEditKeepsWhatDiffers) {
  const auto run = Sheet(
      "tab 5\nclick 3009\ntype 3202 3\nkey tab\nok\n"
      "click 3009\ntype 3202 7\nkey tab\nclick 3203\nselect 3402 Blue\nok\nok\n"
      "click 3001 20 24\nkey down shift\nclick 3002\nsnap edit\nclick 3203\nsnap paper\nok\nok\nsnap list\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  // The summary beside the paper button leaves out the colour they differ in.
  EXPECT_TRUE(Has(Read("edit.txt"), "id=3204 \"Paper Size: Letter (8.5 x 11\")\r\nPaper Type: Plain\r\n\""))
      << Read("edit.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of edit: no finding")) << Read("journal.txt");
  EXPECT_TRUE(Has(Line("paper", 3402), "\"No Change\"")) << Line("paper", 3402);
  EXPECT_TRUE(Has(Line("paper", 3401), "\"Letter (8.5 x 11\")\"")) << Line("paper", 3401);
  EXPECT_EQ(Rows("list"), "[3; Insert; Sheets: 1; Letter (8.5 x 11\"), Auto, Plain|"
                          "7; Insert; Sheets: 1; Letter (8.5 x 11\"), Blue, Plain]");
}

// Defaults in the paper dialog of a multiple edit bring back "No Change"
// for every paper setting, so OK still keeps each insert's colour; the
// dialog with its Defaults buttons is laid out.
TEST_F(VeluiRunSpecialPages, DefaultsOfAMultipleEditAreNoChange) {
  const auto run = Sheet(
      "tab 5\nclick 3009\ntype 3202 3\nkey tab\nok\n"
      "click 3009\ntype 3202 7\nkey tab\nclick 3203\nselect 3402 Blue\nok\nok\n"
      "click 3001 20 24\nkey down shift\nclick 3002\nclick 3203\nselect 3402 Yellow\nsnap chosen\n"
      "click 3407\nsnap defaults\nok\nok\nsnap list\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("chosen", 3402), "\"Yellow\"")) << Line("chosen", 3402);
  for (int id : {3401, 3402, 3403}) EXPECT_TRUE(Has(Line("defaults", id), "\"No Change\"")) << Line("defaults", id);
  EXPECT_TRUE(Has(Line("defaults", 3407), "\"&Defaults\"")) << Line("defaults", 3407);
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of defaults: no finding")) << Read("journal.txt");
  EXPECT_EQ(Rows("list"), "[3; Insert; Sheets: 1; Letter (8.5 x 11\"), Auto, Plain|"
                          "7; Insert; Sheets: 1; Letter (8.5 x 11\"), Blue, Plain]");
}

// More inserts than the list takes: OK names the page list and the dialog
// stays open; nothing is added.
TEST_F(VeluiRunSpecialPages, InsertsPastTheLimitAreRefusedByName) {
  const auto run = Sheet("tab 5\nclick 3009\ntype 3202 1-251\nkey tab\nanswer ok\nok\nsnap refused\ncancel\n"
                         "snap list\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Too Many Special Pages\": Pages names more pages than the list can take."))
      << journal;
  EXPECT_TRUE(Has(Read("refused.txt"), "#32770 id=0 \"Add Inserts\"")) << "the dialog stays open";
  EXPECT_EQ(Rows("list"), "[]");
}

// An insert on paper the staples cannot take: leaving the tab runs the
// special-pages rules, and the sample's constraint then refuses two staples
// on the finishing menu, naming the insert's paper; the staples stay off.
TEST_F(VeluiRunSpecialPages, AnInsertTheStaplesCannotTakeRefusesThem) {
  ASSERT_EQ(Tool("set Corvus --save device Finisher=BFinisher").exit_code, 0);
  const auto run = Sheet("tab 5\nclick 3009\ntype 3202 3\nkey tab\nclick 3203\nselect 3403 Thick 1\nok\nok\n"
                         "snap thick\ntab 1\nanswer ok\nmenu 23404 Two Staples\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_EQ(Rows("thick"), "[3; Insert; Sheets: 1; Letter (8.5 x 11\"), Auto, Thick 1]");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Setting Not Allowed\": Staple cannot be set to Two Staples with the "
                           "following settings:"))
      << journal;
  EXPECT_TRUE(Has(journal, "Special Pages: Insert Paper")) << journal;
  EXPECT_TRUE(Has(journal, "Cannot Be Stapled")) << journal;
  EXPECT_TRUE(Has(Read("settings.txt"), "\nStapleInMenu = Off\n")) << Read("settings.txt");
}

}  // namespace
