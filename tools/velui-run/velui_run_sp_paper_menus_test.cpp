// The paper menus of the special-pages add dialogs, opened from their
// paper summaries as a user opens them: the special page's own settings,
// the covers kept on one paper, "No Change" while several inserts are
// edited, and the tray-8 inserter.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

class VeluiRunSPPaperMenus : public velui_run_test::SampleSheetFixture {
 protected:
  std::string MenuLine(size_t nth = 0) const {
    const std::string journal = Read("journal.txt");
    size_t at = journal.find("menu shown: ");
    for (; nth > 0 && at != std::string::npos; --nth) at = journal.find("menu shown: ", at + 1);
    if (at == std::string::npos) return journal;
    return journal.substr(at, journal.find('\n', at) - at);
  }
  // A control of a snapshot with every line of its text.
  std::string Line(const std::string& name, int id) const {
    const std::string snap = Read(name + ".txt");
    const size_t at = snap.find(" id=" + std::to_string(id) + " ");
    if (at == std::string::npos) return snap;
    return snap.substr(at, snap.find("\n  ", at) - at);
  }
  std::string List() { return Tool("specialpages Corvus list").out; }
};

// The cover summaries open their menus (the back cover's lists the second
// set's papers); a back-cover colour picked with both covers on one paper
// is the front cover's too, otherwise the back cover's alone. The list a
// later process reads keeps the pick.
struct CoverCase {
  const char* covers;
  const char* frontSummary;
  std::vector<std::string> rows;
  friend void PrintTo(const CoverCase& c, std::ostream* out) { *out << c.covers; }
};

class VeluiRunSPCoverMenus : public VeluiRunSPPaperMenus, public testing::WithParamInterface<CoverCase> {};

TEST_P(VeluiRunSPCoverMenus, ABackCoverPickIsBothCoversUnderOnePaper) {
  const CoverCase& c = GetParam();
  const auto run =
      Sheet(std::string("tab 5\nclick 3008\nselect 3101 ") + c.covers + "\nmenu 3105 Blue\nsnap picked\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string menu = MenuLine();
  EXPECT_TRUE(Has(menu, "menu shown: &A4 (210 x 297 mm)")) << menu;
  EXPECT_TRUE(Has(menu, " | &Custom Size (210 x 297 mm) | - | &Auto (checked) | &White | &Blue | ")) << menu;
  EXPECT_TRUE(Has(menu, " | - | Tray 8 &Inserter -> picked &Blue")) << menu;
  EXPECT_FALSE(Has(menu, "No Change")) << menu;
  EXPECT_TRUE(Has(Line("picked", 3105), "Back Cover Colour: Blue\r\n")) << Line("picked", 3105);
  EXPECT_TRUE(Has(Line("picked", 3104), c.frontSummary)) << Line("picked", 3104);
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of picked: no finding")) << Read("journal.txt");
  const std::string list = List();
  for (const std::string& row : c.rows) EXPECT_TRUE(Has(list, row)) << row << "\n" << list;
}

INSTANTIATE_TEST_SUITE_P(
    Covers, VeluiRunSPCoverMenus,
    testing::Values(CoverCase{"Front and Back", "Paper Colour: Blue\r\n",
                              {"1 front-cover Front Cover: size Letter, colour Blue, type Plain, covers Both",
                               "2 back-cover Back Cover: size Letter, colour Blue, type Plain, covers Both"}},
                    CoverCase{"Back Cover", "Paper Colour: Auto\r\n",
                              {"1 back-cover Back Cover: size Letter, colour Blue, type Plain, covers Back"}}));

// Two inserts of different colours edited at once: each setting of the
// menu starts with "No Change" and a separator; a size picked after the
// separator is that size for both, each keeping its colour; the tray-8
// inserter entry then feeds both from the inserter.
TEST_F(VeluiRunSPPaperMenus, AMultipleEditPicksOneSettingForEveryInsert) {
  const std::string added =
      "tab 5\nclick 3009\ntype 3202 3\nkey tab\nok\n"
      "click 3009\ntype 3202 7\nkey tab\nclick 3203\nselect 3402 Blue\nok\nok\n"
      "click 3001 20 24\nkey down shift\nclick 3002\n";
  const auto run = Sheet(added + "menu 3204 A5 (148 x 210 mm)\nsnap picked\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string menu = MenuLine();
  EXPECT_TRUE(Has(menu, "menu shown: &No Change ")) << menu;
  EXPECT_TRUE(Has(menu, " | - | &No Change | - | &A4 (210 x 297 mm) | &A5 (148 x 210 mm) | ")) << menu;
  // The colours differ: "No Change" is the colour's current entry.
  EXPECT_TRUE(Has(menu, " | - | &No Change (checked) | - | &Auto | &White | &Blue | ")) << menu;
  EXPECT_TRUE(Has(Line("picked", 3204), "\"Paper Size: A5 (148 x 210 mm)\r\nPaper Type: Plain\r\n\""))
      << Line("picked", 3204);
  std::string list = List();
  EXPECT_TRUE(Has(list, "insert 3: size A5, colour Auto, type Plain")) << list;
  EXPECT_TRUE(Has(list, "insert 7: size A5, colour Blue, type Plain")) << list;

  const auto inserter = Sheet("tab 5\nclick 3001 20 24\nkey down shift\nclick 3002\nmenu 3204 Tray 8 Inserter\n"
                              "snap picked\nok\nok\n");
  ASSERT_EQ(inserter.exit_code, 0) << inserter.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("picked", 3204), "\"Tray 8 Inserter\"")) << Line("picked", 3204);
  list = List();
  EXPECT_TRUE(Has(list, "insert 3: size A5, colour Auto, type Plain, ")) << list;
  for (const char* page : {"insert 3: ", "insert 7: "}) {
    const size_t at = list.find(page);
    ASSERT_NE(at, std::string::npos) << list;
    EXPECT_TRUE(Has(list.substr(at, list.find('\n', at) - at), "inserter On")) << list;
  }
}

// In a multiple edit the menu's first "No Change" (command 2, after the
// popup's own; its text is padded to the summary's width) takes back a
// colour picked before: OK keeps each insert's own colour.
TEST_F(VeluiRunSPPaperMenus, NoChangeOfTheMenuKeepsEachInsertsPaper) {
  const auto run = Sheet(
      "tab 5\nclick 3009\ntype 3202 3\nkey tab\nok\n"
      "click 3009\ntype 3202 7\nkey tab\nclick 3203\nselect 3402 Blue\nok\nok\n"
      "click 3001 20 24\nkey down shift\nclick 3002\nmenu 3204 Yellow\nsnap yellow\nmenu 3204 2\n"
      "snap kept\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("yellow", 3204), "Paper Colour: Yellow\r\n")) << Line("yellow", 3204);
  EXPECT_TRUE(Has(Line("kept", 3204), "\"No Change\"")) << Line("kept", 3204);
  EXPECT_TRUE(Has(MenuLine(1), "-> picked &No Change ")) << MenuLine(1);
  const std::string list = List();
  EXPECT_TRUE(Has(list, "insert 3: size Letter, colour Auto, type Plain")) << list;
  EXPECT_TRUE(Has(list, "insert 7: size Letter, colour Blue, type Plain")) << list;
}

// The picture beside an exception's duplex choice shows the option's own
// picture, and while two exceptions of different sides are edited at once
// the "no change" picture. Both dialogs are laid out as their pictures in
// the repository show them (at most 40 pixels differing, each channel by at
// most 64).
TEST_F(VeluiRunSPPaperMenus, TheDuplexPictureShowsNoChangeInAMultipleEdit) {
  const auto run = Sheet(
      "tab 5\nclick 3010\ntype 3302 2\nkey tab\nselect 3301 2-Sided (Short Edge)\nsnap one\nok\n"
      "click 3010\ntype 3302 5\nkey tab\nselect 3301 1-Sided\nok\n"
      "click 3001 20 24\nkey down shift\nclick 3002\nsnap both\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("both", 3301), "\"No Change\" ")) << Line("both", 3301);
  for (const char* snap : {"one", "both"}) {
    SCOPED_TRACE(snap);
    EXPECT_TRUE(Has(Line(snap, 3305), " visible enabled")) << Line(snap, 3305);
    EXPECT_TRUE(Has(Read("journal.txt"), std::string("layout of ") + snap + ": no finding")) << Read("journal.txt");
    const auto reference =
        std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages" / (std::string("corvus_D037_duplex_") + snap + ".png");
    const auto taken = root() / "out" / (std::string(snap) + ".png");
    velwin::testing::UpdateReferenceIfAsked(taken, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(taken, reference, 40, 64, &why)) << why;
  }
}

// The paper dialog of two covers on different papers shows each cover's
// paper beside its settings, following a choice at once; the dialog is laid
// out as its picture in the repository shows it.
TEST_F(VeluiRunSPPaperMenus, ThePaperDialogSummarisesEachCover) {
  const auto run = Sheet("tab 5\nclick 3008\nselect 3101 Front and Back, Different Papers\nclick 3103\n"
                         "select 3405 Blue\nsnap paper\nok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("paper", 3409), "\"Paper Size: Letter (8.5 x 11\")\r\nPaper Colour: Auto\r\n")) << Line("paper", 3409);
  EXPECT_TRUE(Has(Line("paper", 3410), "\"Back Cover Size: Letter (8.5 x 11\")\r\nBack Cover Colour: Blue\r\n"))
      << Line("paper", 3410);
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of paper: no finding")) << Read("journal.txt");
  const auto reference = std::filesystem::path(VEL_VELUI_RUN_DIR) / "pages" / "corvus_D039_covers.png";
  velwin::testing::UpdateReferenceIfAsked(root() / "out" / "paper.png", reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(root() / "out" / "paper.png", reference, 200, 64, &why)) << why;
}

}  // namespace
