// The booklet, poster, folding and trimmer dialogs as a user meets them
// through velui-run: the saddle-stitch maximum (15 sheets in the sample),
// the question of the poster and booklet dialog, the fold titles that grey
// with their options, the trimmer's mirrored width, and OK that keeps and
// Cancel that gives the settings back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

// Layout tab (tab 3) buttons: booklet finishing 22101, booklet creation
// 22102, folding 22103, trimmer 22104; basic tab (tab 0): poster and
// booklet 22100. Dialog items: subsets 22021-22023, sheets 22025,
// finishing 22031 (printer default) to 22034 (fold and staple), units
// 22002/22003; fold titles 22050-22053 and folds 22060-22069; trim check
// 22070, its width 22072 and range 22075.
class VeluiRunBookletDialogs : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Line(const std::string& snap, int id) const { return SnapLine(snap, id); }
};

// A booklet stapled from custom subsets holds at most 15 sheets: choosing
// custom subsets lowers 25 to 15; typing 25 under them keeps 25 and drops
// the stapling. OK keeps that, as the reopened dialog shows.
TEST_F(VeluiRunBookletDialogs, BookletCreationKeepsTheSaddleStitchMaximum) {
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  const auto run = Sheet("tab 3\nclick 22102\nclick 22034\nclick 22025\nkey a ctrl\ntype 22025 25\nkey tab\n"
                         "click 22023\nsnap lowered\n"
                         "click 22025\nkey a ctrl\ntype 22025 25\nkey tab\nsnap typed\nok\n"
                         "click 22102\nsnap kept\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("lowered", 22023), "checked=1")) << Read("lowered.txt");
  EXPECT_TRUE(Has(Line("lowered", 22025), "\"15\"")) << Read("lowered.txt");
  EXPECT_TRUE(Has(Line("lowered", 22034), "checked=1")) << Read("lowered.txt");
  // The units follow the booklet.
  EXPECT_TRUE(Has(Line("lowered", 22002), " enabled ")) << Read("lowered.txt");
  for (const char* snap : {"typed", "kept"}) {
    EXPECT_TRUE(Has(Line(snap, 22025), "\"25\"")) << Read(std::string(snap) + ".txt");
    EXPECT_TRUE(Has(Line(snap, 22032), "checked=1")) << Read(std::string(snap) + ".txt");
  }
}

// Without a booklet the units are dimmed; with it they can be chosen.
TEST_F(VeluiRunBookletDialogs, BookletUnitsFollowThePageLayout) {
  const auto run = Sheet("tab 3\nclick 22101\nsnap finishing\ncancel\nclick 22102\nsnap creation\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  for (const char* snap : {"finishing", "creation"})
    for (int id : {22002, 22003})
      EXPECT_TRUE(Has(Line(snap, id), " disabled ")) << snap << " " << id << "\n" << Read(std::string(snap) + ".txt");
}

// Typing more sheets than the maximum in the poster and booklet dialog
// asks: Yes drops the stapling and keeps the count, No puts the count
// back and keeps the stapling.
TEST_F(VeluiRunBookletDialogs, PosterBookletAsksBeforeDroppingTheStitching) {
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  struct Case {
    const char* answer;
    const char* sheets;
    int finishing;
  };
  for (const Case& c : {Case{"yes", "\"25\"", 22032}, Case{"no", "\"5\"", 22034}}) {
    const auto run = Sheet(std::string("tab 3\nclick 22102\nclick 22034\nclick 22023\nok\n"
                                       "tab 0\nclick 22100\nanswer ") +
                           c.answer +
                           "\nclick 22025\nkey a ctrl\ntype 22025 25\nkey tab\nsnap poster\nok\n"
                           "tab 3\nclick 22102\nsnap creation\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    const std::string journal = Read("journal.txt");
    EXPECT_TRUE(Has(journal, "message box \"Change Settings\"")) << c.answer << "\n" << journal;
    EXPECT_TRUE(Has(Line("poster", 22025), c.sheets)) << c.answer << "\n" << Read("poster.txt");
    EXPECT_TRUE(Has(Line("creation", 22025), c.sheets)) << c.answer << "\n" << Read("creation.txt");
    EXPECT_TRUE(Has(Line("creation", c.finishing), "checked=1")) << c.answer << "\n" << Read("creation.txt");
  }
}

// The poster and booklet dialog: OK keeps its page layout in the DEVMODE
// (read in a new process), Cancel gives the one before back; it notes the
// booklet maximum.
TEST_F(VeluiRunBookletDialogs, PosterBookletOkKeepsCancelRestores) {
  struct Case {
    const char* close;
    const char* kept;
  };
  for (const Case& c : {Case{"ok", "\nPageLayout = Poster\n"}, Case{"cancel", "\nPageLayout = None\n"}}) {
    ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=None").exit_code, 0);
    const auto run = Sheet(std::string("click 22100\nclick 22042\nsnap poster\n") + c.close + "\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Line("poster", 22046), "\"Fold and staple takes up to 15 sheets.\"")) << Read("poster.txt");
    EXPECT_TRUE(Has(Tool("features Corvus").out, c.kept)) << c.close;
  }
}

// A fold title greys when both folds of its group are greyed: the
// tri-folds take A4 and Letter only.
TEST_F(VeluiRunBookletDialogs, FoldTitlesGreyWithTheirFolds) {
  struct Case {
    const char* paper;
    const char* triFolds;
  };
  for (const Case& c : {Case{"A5", " disabled "}, Case{"A4", " enabled "}}) {
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences PaperSize=") + c.paper).exit_code, 0);
    const auto run = Sheet("tab 3\nclick 22103\nsnap fold\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    for (int id : {22050, 22051}) EXPECT_TRUE(Has(Line("fold", id), " enabled ")) << c.paper << "\n" << Read("fold.txt");
    for (int id : {22052, 22053}) EXPECT_TRUE(Has(Line("fold", id), c.triFolds)) << c.paper << "\n" << Read("fold.txt");
  }
}

// Each dialog: a choice kept by OK is there when it opens again; a choice
// cancelled is not.
TEST_F(VeluiRunBookletDialogs, EveryDialogKeepsOnOkAndRestoresOnCancel) {
  struct Case {
    int button;
    int choice;
    int before;
  };
  const Case cases[] = {{22101, 22033, 22031}, {22102, 22022, 22021}, {22103, 22064, 22060}};
  for (const Case& c : cases)
    for (const char* close : {"ok", "cancel"}) {
      const std::string open = "click " + std::to_string(c.button) + "\n";
      const auto run = Sheet("tab 3\n" + open + "click " + std::to_string(c.choice) + "\n" + close + "\n" + open +
                             "snap again\ncancel\nok\n");
      ASSERT_EQ(run.exit_code, 0) << run.out;
      const int checked = std::string(close) == "ok" ? c.choice : c.before;
      EXPECT_TRUE(Has(Line("again", checked), "checked=1")) << c.button << " " << close << "\n" << Read("again.txt");
    }
}

// The trimmer shows what the sheet keeps: half the A4 long edge (148.5 mm)
// less the width cut, within the mirrored range; OK keeps it, Cancel does
// not.
TEST_F(VeluiRunBookletDialogs, TrimmerShowsTheLengthKept) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  const auto run = Sheet("tab 3\nclick 22104\nclick 22070\nclick 22072\nkey a ctrl\ntype 22072 143.5\nkey tab\n"
                         "snap typed\nok\nclick 22104\nsnap kept\nclick 22072\nkey a ctrl\ntype 22072 140.0\nkey tab\n"
                         "cancel\nclick 22104\nsnap cancelled\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Line("typed", 22075), "\"(128.5 - 148.5 mm)\"")) << Read("typed.txt");
  for (const char* snap : {"typed", "kept", "cancelled"})
    EXPECT_TRUE(Has(Line(snap, 22072), "\"143.5\"")) << snap << "\n" << Read(std::string(snap) + ".txt");
  EXPECT_TRUE(Has(Line("kept", 22070), "checked=1")) << Read("kept.txt");
}

// A model whose trimmer setting cannot be read: OK still closes the
// trimmer dialog (storing nothing), so the user is never kept in it.
TEST_F(VeluiRunBookletDialogs, TrimmerOkClosesWhenTrimmingCannotBeRead) {
  InstallVariant(root() / "model", [](std::string* description) {
    for (size_t at = 0; (at = description->find("*Feature: BookletTrim\n", at)) != std::string::npos; ++at)
      description->replace(at, 21, "*Feature: BookletTrimOff");
  });
  const auto run = Sheet("tab 3\nclick 22104\nsnap trimmer\nok\nsnap after\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("trimmer.txt"), "\"Trimmer/Square Fold\"")) << Read("trimmer.txt");
  EXPECT_FALSE(Has(Read("after.txt"), "Trimmer/Square Fold")) << Read("after.txt");
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
}

// Each dialog opens laid out (no item off its frame or over another) and
// looks as pages/corvus_Dnnn.png shows it: at most 200 pixels differing,
// each channel by at most 64 (VEL_UPDATE_REFERENCES rewrites them).
TEST_F(VeluiRunBookletDialogs, EveryDialogOpensLaidOut) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save preferences PageLayout=Booklet").exit_code, 0);
  const std::pair<const char*, const char*> dialogs[] = {{"tab 3\nclick 22101", "D025"}, {"tab 3\nclick 22102", "D016"},
                                                         {"tab 3\nclick 22103", "D014"}, {"tab 3\nclick 22104", "D059"},
                                                         {"tab 0\nclick 22100", "D061"}};
  const std::filesystem::path folder = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages";
  for (const auto& [open, code] : dialogs) {
    SCOPED_TRACE(code);
    const auto run = Sheet(std::string(open) + "\nsnap " + code + "\ncancel\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("journal.txt"), std::string("layout of ") + code + ": no finding")) << Read("journal.txt");
    const auto picture = root() / "out" / (std::string(code) + ".png");
    const auto reference = folder / (std::string("corvus_") + code + ".png");
    velwin::testing::UpdateReferenceIfAsked(picture, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(picture, reference, 200, 64, &why)) << why;
  }
}

}  // namespace
