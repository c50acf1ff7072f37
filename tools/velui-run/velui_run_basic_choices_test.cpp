// The basic tab's booklet choice, its two-colour hue and its favourite
// combo as a user meets them through velui-run: each choice reaches the
// saved preferences (read back by velctl in a new process) and, where it
// changes what prints, the job's header.
#include <gtest/gtest.h>

#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

// Basic tab ids: the favourite combo 2620, the two-colour hue 2625, the
// booklet choice 2622 and its icon 2624, two-sided printing 1130.
class VeluiRunBasicChoices : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
  // The job header of the saved preferences, after the strict PJL check.
  std::string CheckedHeader() {
    const auto header = Tool("jobheader Corvus --pdl PCL");
    EXPECT_EQ(header.exit_code, 0) << header.out;
    const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error << "\n" << header.out;
    return header.out;
  }
};

// The combo and the icon make the same booklet: the page layout and the
// finishing follow the choice, the job prints a booklet bound on the short
// edge, and each control shows what the other chose.
TEST_F(VeluiRunBasicChoices, TheBookletChoiceMakesTheBookletThatPrints) {
  ASSERT_TRUE(Has(CheckedHeader(), "@BKLT=OFF")) << "the sample prints no booklet at first";
  struct Case {
    const char* steps;
    const char* booklet;
    const char* finishing;
    const char* shown;
  };
  const Case cases[] = {
      {"select 2622 Fold and Staple\n", "OnFoldAndStaple", "FoldAndStaple", "\"Fold and Staple\""},
      {"click 2624 20 20\nclick 2624 20 20\n", "OnFold", "Fold", "\"Fold\""},
      {"select 2622 On\n", "On", "None", "\"On\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    ASSERT_EQ(Tool("set Corvus --save preferences Booklet=Off PageLayout=None BookletFinishing=None").exit_code, 0);
    const auto run = Sheet(std::string(c.steps) + "snap chosen\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(Read("journal.txt"), "layout of chosen: no finding")) << Read("journal.txt");
    EXPECT_TRUE(Has(SnapLine("chosen", 2622), c.shown)) << Read("chosen.txt");
    const std::string stored = Features();
    EXPECT_TRUE(Has(stored, std::string("\nBooklet = ") + c.booklet + "\n")) << Setting(stored, "Booklet");
    EXPECT_TRUE(Has(stored, "\nPageLayout = Booklet\n")) << Setting(stored, "PageLayout");
    EXPECT_TRUE(Has(stored, std::string("\nBookletFinishing = ") + c.finishing + "\n"))
        << Setting(stored, "BookletFinishing");
    const std::string header = CheckedHeader();
    EXPECT_TRUE(Has(header, "BKLT=NONEDIVIDE")) << header;
    EXPECT_TRUE(Has(header, "@PJL SET BINDING=SHORTEDGE")) << header;
  }
}

// The booklet choice offers only what the rules leave: a model whose rules
// refuse the fold, the finishing as a whole or the booklet layout loses the
// choices that need it.
TEST_F(VeluiRunBasicChoices, TheBookletChoiceOffersWhatTheRulesLeave) {
  const std::pair<const char*, const char*> cases[] = {
      {"BookletFinishing.Fold", "items=[Off|On|Fold and Staple]"},
      {"BookletFinishing", "items=[Off|On]"},
      {"PageLayout.Booklet", "items=[Off]"},
  };
  for (const auto& [refused, offered] : cases) {
    SCOPED_TRACE(refused);
    InstallEditedSample("corvus.dxd", [&](std::string& description) {
      description += std::string("\n*ConstraintsArray: RefusedForTheTest\n{\n") +
                     "    *Constraint: LIST(Duplex.None, NORMAL, NONE)\n    *Constraint: LIST(" + refused +
                     ", DIMOUT, NONE)\n}\n";
    });
    const auto run = Sheet("snap offered\ncancel\n");
    ASSERT_EQ(run.exit_code, 0) << run.out;
    EXPECT_TRUE(Has(SnapLine("offered", 2622), offered)) << SnapLine("offered", 2622);
  }
}

// The hue picked on the basic tab is kept: velctl reads it, the next
// sheet shows it on the basic tab.
TEST_F(VeluiRunBasicChoices, TheTwoColorHueIsKept) {
  const auto run = Sheet("select 2625 Blue and Black\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Features(), "\nDualColorHue = BlueBlack\n")) << Setting(Features(), "DualColorHue");
  const auto again = Sheet("snap again\ncancel\n");
  ASSERT_EQ(again.exit_code, 0) << again.out;
  EXPECT_TRUE(Has(SnapLine("again", 2625), "\"Blue and Black\"")) << Read("again.txt");
}

// A favourite picked on the basic tab applies at once: the two-sided
// combo beside it shows its value, the paper/output tab's combo names it,
// and the job prints two-sided.
TEST_F(VeluiRunBasicChoices, TheFavoriteComboAppliesAFavorite) {
  const auto run = Sheet("select 2620 2-Sided\nsnap picked\ntab 1\nsnap paper\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("picked", 2620), "\"2-Sided\"")) << Read("picked.txt");
  EXPECT_TRUE(Has(SnapLine("picked", 1130), "\"Long Edge\"")) << Read("picked.txt");
  EXPECT_TRUE(Has(SnapLine("paper", 64211), "\"2-Sided\"")) << Read("paper.txt");
  EXPECT_TRUE(Has(Features(), "\nDuplex = DuplexLongEdge\n")) << Setting(Features(), "Duplex");
  EXPECT_TRUE(Has(CheckedHeader(), "\n@PJL SET DUPLEX=ON\n@PJL SET BINDING=LONGEDGE\n"));
}

}  // namespace
