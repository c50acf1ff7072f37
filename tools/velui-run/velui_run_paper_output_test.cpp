// The paper/output tab as a user meets it through velui-run: the paper and
// finishing menus its summary buttons open, what a pick there keeps in the
// preferences and what the trays report in the tray entries.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

class VeluiRunPaperOutput : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
};

// Paper/output tab ids: paper summary 23401 and its button 23402, finishing
// summary 23403 and its button 23404.

// The paper menu: the sizes with one separator before the custom sizes, the
// trays, colours, types and the dialog entries; a size picked there is the
// preferences' after OK, read by another process.
TEST_F(VeluiRunPaperOutput, APaperPickedFromTheMenuIsKept) {
  const auto run = Sheet("tab 1\nmenu 23402 A5 (148 x 210 mm)\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string menu = MenuLine();
  // The first entry is padded to the width of the field below the menu.
  EXPECT_TRUE(Has(menu, "menu shown: &A4 (210 x 297 mm) ")) << menu;
  EXPECT_TRUE(Has(menu, " | &A5 (148 x 210 mm) | ")) << menu;
  EXPECT_TRUE(Has(menu, " | &Envelope #10 (4.125 x 9.5\") | &A3 (297 x 420 mm) | &Tabloid (11 x 17\") | - | "
                        "&Custom Size | Custom Size by &Width and Length | - | "))
      << menu;
  EXPECT_TRUE(Has(menu, " | &Auto Select (checked) | &Tray 1 | ")) << menu;
  EXPECT_TRUE(Has(menu, " | &Mixed Paper Sizes | &Covers and Separators | &Transparency Separators -> "
                        "picked &A5 (148 x 210 mm)"))
      << menu;
  EXPECT_TRUE(Has(Features(), "\nPaperSize = A5\n"));
}

// A tray that reports its paper carries it in its entry; the automatic
// choice and the bypass tray never do.
TEST_F(VeluiRunPaperOutput, TrayEntriesCarryWhatTheTraysReport) {
  ASSERT_EQ(Tool("set Corvus --save device PaperSize_Tray1=A4 PaperDirection_Tray1=SEF PaperType_Tray1=Plain "
                 "PaperColor_Tray1=White")
                .exit_code,
            0);
  const auto run = Sheet("tab 1\nmenu 23402 Tray 1 - A4, SEF, Plain, White\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(MenuLine(), " | &Auto Select (checked) | &Tray 1 - A4, SEF, Plain, White | ")) << MenuLine();
  EXPECT_TRUE(Has(Features(), "\nInputBin = Tray1\n"));
}

// The focus on the paper summary opens the same menu; the summary's lines
// follow the pick.
TEST_F(VeluiRunPaperOutput, TheSummaryOpensItsMenu) {
  const auto run = Sheet("tab 1\nsnap before\nmenu 23401 A3 (297 x 420 mm)\nsnap after\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(MenuLine(), "-> picked &A3 (297 x 420 mm)")) << MenuLine();
  EXPECT_TRUE(Has(Read("before.txt"), "\"Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Plain\""))
      << Read("before.txt");
  EXPECT_TRUE(Has(Read("after.txt"), "\"Paper Size: A3 (297 x 420 mm)\r\n")) << Read("after.txt");
  EXPECT_TRUE(Has(Features(), "\nPaperSize = A3\n"));
}

// The mixed paper sizes dialog from the paper menu: the partner and the
// information text; OK keeps mixed sizes on (the summary names the
// partner), Cancel gives them back.
TEST_F(VeluiRunPaperOutput, MixedPaperSizesDialog) {
  const auto run = Sheet("tab 1\nmenu 23402 Mixed Paper Sizes\nsnap mixoff\nclick 23431\nsnap mixon\nok\n"
                         "snap tab\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("mixoff", 23431), "checked=0")) << Read("mixoff.txt");
  EXPECT_TRUE(Has(SnapLine("mixon", 23431), "checked=1")) << Read("mixon.txt");
  EXPECT_TRUE(Has(SnapLine("mixon", 23432), "\"A3 (297 x 420 mm)\"")) << Read("mixon.txt");
  // The partner's title is the feature's name.
  EXPECT_TRUE(Has(SnapLine("mixon", 23433), "\"Other Paper Size\"")) << Read("mixon.txt");
  EXPECT_TRUE(Has(SnapLine("mixon", 23436), "\"Pages of both sizes are printed as they are.\"")) << Read("mixon.txt");
  EXPECT_TRUE(Has(Read("tab.txt"), "\r\nMixed Paper Sizes: A3 (297 x 420 mm)\r\n")) << Read("tab.txt");

  const auto cancel = Sheet("tab 1\nmenu 23402 Mixed Paper Sizes\nclick 23431\ncancel\nsnap tab\nok\n");
  ASSERT_EQ(cancel.exit_code, 0) << cancel.out << Read("journal.txt");
  EXPECT_FALSE(Has(Read("tab.txt"), "Mixed Paper Sizes:")) << Read("tab.txt");
}

// The dialog's preview follows the check box and the settings: the plain
// sheet while mixed sizes are off, A4 beside its A3 partner once on, A3
// beside its A4 partner; on DQZ the layered picture.
TEST_F(VeluiRunPaperOutput, MixedPaperSizesPreview) {
  const auto run = Sheet("tab 1\nmenu 23402 Mixed Paper Sizes\nsnap mixpreviewoff\nclick 23431\nsnap mixpreview\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  ExpectPicture("mixpreviewoff");
  ExpectPicture("mixpreview");

  const auto big = Sheet("tab 1\nmenu 23402 A3 (297 x 420 mm)\nmenu 23402 Mixed Paper Sizes\n"
                         "click 23431\nsnap mixpreviewbig\nok\nok\n");
  ASSERT_EQ(big.exit_code, 0) << big.out << Read("journal.txt");
  ExpectPicture("mixpreviewbig");

  // On the DQZ language the preview is laid of pieces: the stack, both
  // sheets and the fold mark.
  ASSERT_EQ(Tool("set Corvus --save preferences PDLKind=DQZ").exit_code, 0);
  const auto dqz = Sheet("tab 1\nmenu 23402 Mixed Paper Sizes\nclick 23431\nsnap mixpreviewdqz\nok\nok\n");
  ASSERT_EQ(dqz.exit_code, 0) << dqz.out << Read("journal.txt");
  ExpectPicture("mixpreviewdqz");
}

// A model of the second mixed-size pattern, fitted to the orientation with
// the second binding, shows that pattern's pictures: its plain sheet while
// mixed sizes are off, then A4 beside its portrait A3 partner bound the
// second way (27235), a picture the first pattern has not.
TEST_F(VeluiRunPaperOutput, MixedPaperSizesPreviewOfTheSecondPattern) {
  const struct {
    const char* feature;
    const char* from;
    const char* to;
  } defaults[] = {{"pfsst_MixSizeSettingPattern", "First", "Second"},
                  {"FitToOrientation", "Off", "On"},
                  {"BindPosition", "Pattern1", "Pattern2"}};
  bool edited = true;
  InstallEditedSample("corvus.dxd", [&](std::string& description) {
    for (const auto& d : defaults) {
      const std::string from = std::string("*DefaultOption: ") + d.from;
      const size_t at = description.find(from, description.find(std::string("*Feature: ") + d.feature + "\n"));
      if (at == std::string::npos) edited = false;
      else description.replace(at, from.size(), std::string("*DefaultOption: ") + d.to);
    }
  });
  ASSERT_TRUE(edited);

  const auto run = Sheet("tab 1\nmenu 23402 Mixed Paper Sizes\nsnap mixsecondoff\nclick 23431\n"
                         "snap mixsecond\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  ExpectPicture("mixsecondoff");
  ExpectPicture("mixsecond");
  const std::filesystem::path pictures = VEL_MIX_PICTURES;
  EXPECT_EQ(PictureShown("mixsecondoff", 65049, pictures, "mix_272*.bmp"), "mix_27264.bmp\n");
  EXPECT_EQ(PictureShown("mixsecond", 65049, pictures, "mix_*.bmp"), "mix_27235.bmp\n");
}

// The tab's output colour is the preferences' after OK; its Defaults puts
// it back whatever the language.
TEST_F(VeluiRunPaperOutput, OutputColorAndDefaults) {
  const std::string before = Features();
  const size_t at = before.find("\nOutputColor = ");
  ASSERT_NE(at, std::string::npos) << before;
  const std::string start = before.substr(at, before.find('\n', at + 1) - at + 1);
  ASSERT_NE(start, "\nOutputColor = Color\n");
  const auto run = Sheet("tab 1\nselect 65051 Color\nsnap outputs\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of outputs: no finding")) << Read("journal.txt");
  EXPECT_TRUE(Has(Features(), "\nOutputColor = Color\n")) << Features();

  // A click on the colour's picture steps to the next colour.
  const auto stepped = Sheet("tab 1\nclick 65055 4 4\nsnap stepped\nok\n");
  ASSERT_EQ(stepped.exit_code, 0) << stepped.out << Read("journal.txt");
  EXPECT_FALSE(Has(Features(), "\nOutputColor = Color\n")) << Features();

  for (const char* pdl : {"RQTM", "PS", "DQZ"}) {
    ASSERT_EQ(Tool(std::string("set Corvus --save preferences OutputColor=Color PDLKind=") + pdl).exit_code, 0);
    const auto reset = Sheet("tab 1\nclick 65054\nok\n");
    ASSERT_EQ(reset.exit_code, 0) << reset.out << Read("journal.txt");
    EXPECT_TRUE(Has(Features(), start)) << pdl << Features();
  }
}

// The finisher pictures follow the finishing menu: with the booklet and
// the folding off, two staples on the left edge give picture A 55151 and two
// holes there picture B 55189.
TEST_F(VeluiRunPaperOutput, FinisherPicturesFollowTheMenu) {
  ASSERT_EQ(Tool("set Corvus --save device Finisher=BFinisher").exit_code, 0);
  const auto run = Sheet("tab 1\nsnap finisheroff\nmenu 23404 Booklet Finishing\nclick 22032\nok\n"
                         "menu 23404 No Folding\nmenu 23404 Two Staples\nmenu 23404 2 Holes\nsnap finisher\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::filesystem::path pictures = VEL_SUMMARY_PICTURES;
  EXPECT_EQ(PictureShown("finisheroff", 23405, pictures, "summary_*.bmp"), "none\n");
  EXPECT_EQ(PictureShown("finisher", 23405, pictures, "summary_*.bmp"), "summary_55151.bmp\n");
  EXPECT_EQ(PictureShown("finisher", 23406, pictures, "summary_*.bmp"), "summary_55189.bmp\n");
  ExpectPicture("finisher");
}

// The output method names its choices; the one picked decides the output
// tray when the sheet closes with OK, which another process reads.
TEST_F(VeluiRunPaperOutput, OutputMethodChoosesTheTray) {
  const struct {
    const char* method;
    const char* bin;
  } cases[] = {{"Face Up", "SideTray"}, {"High Capacity Stacker", "HCSTray"}, {"Mailbox 2", "MainBin2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const auto run = Sheet(std::string("tab 1\nselect 65301 ") + c.method + "\nsnap method\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    const std::string combo = SnapLine("method", 65301);
    EXPECT_TRUE(Has(combo, "items=[Printer Default|Large Capacity Stacker|Face Up|Face Down|Top Tray|"
                           "High Capacity Stacker|Mailbox 1|"))
        << combo;
    EXPECT_TRUE(Has(SnapLine("method", 65300), "\"Output Method\"")) << Read("method.txt");
    EXPECT_EQ(Setting(Features(), "OutputBin"), std::string("OutputBin = ") + c.bin);
  }
}

// The tray the output method picks reaches a job made with the saved
// preferences: the header names the side tray for Face Up, and the main
// tray again once the method is the printer's default.
TEST_F(VeluiRunPaperOutput, TheTrayOfTheOutputMethodReachesTheJob) {
  const struct {
    const char* method;
    const char* stored;
    const char* word;
  } cases[] = {{"Face Up", "FaceUp", "SIDETRAY"}, {"Printer Default", "None", "MAINTRAY"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method);
    const auto run = Sheet(std::string("tab 1\nselect 65301 ") + c.method + "\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    EXPECT_EQ(Setting(Features(), "OutputMethod"), std::string("OutputMethod = ") + c.stored);
    const auto header = Tool("jobheader Corvus --pdl PCL");
    ASSERT_EQ(header.exit_code, 0) << header.out;
    const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error;
    EXPECT_TRUE(std::regex_search(header.out, std::regex(std::string("OUTBIN=") + c.word + "\r?\n"))) << header.out;
  }
}

// The favourites group: its star and title above the favourite combo.
TEST_F(VeluiRunPaperOutput, FavoritesGroupHasItsStarAndTitle) {
  const auto run = Sheet("tab 1\nsnap group\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("group", 64210), "\"Favorites\" style=50020000 visible enabled")) << Read("group.txt");
  EXPECT_TRUE(Has(SnapLine("group", 65302), " visible enabled ")) << Read("group.txt");
  const std::filesystem::path res = std::filesystem::path(VEL_SAMPLES) / "corvus" / "res";
  EXPECT_EQ(PictureShown("group", 65302, res, "favorites.bmp"), "favorites.bmp\n");
}

// The basic tab's Defaults puts its settings back, as the paper/output
// tab's does; a colour set before is gone after OK.
TEST_F(VeluiRunPaperOutput, BasicTabDefaults) {
  const std::string start = Setting(Features(), "OutputColor");
  ASSERT_NE(start, "OutputColor = Color");
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Color").exit_code, 0);
  const auto run = Sheet("click 65309\nsnap basic\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of basic: no finding")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("basic", 65309), "\"Defaults\"")) << Read("basic.txt");
  EXPECT_EQ(Setting(Features(), "OutputColor"), start);
}

// The general tab of the second model has the same Defaults.
TEST_F(VeluiRunPaperOutput, GeneralTabDefaults) {
  InstallMarlo();
  ASSERT_EQ(Tool("set Marlo --save preferences OutputColor=Color").exit_code, 0);
  const auto script = root() / "general.txt";
  std::ofstream(script) << "tab 1\nclick 65311\nsnap general\nok\n";
  const auto run = velwin::testing::RunTool(Machine() + Bin() + "velui-run document Marlo " + script.string() +
                                            " --out " + (root() / "out").string());
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "layout of general: no finding")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("general", 65311), "\"Defaults\"")) << Read("general.txt");
  EXPECT_EQ(Setting(Tool("features Marlo").out, "OutputColor"), "OutputColor = Auto");
}

// The finishing menu lists staples, punches and folds and the folding and
// booklet dialogs; with a finisher installed, a staple picked there is the preferences' and the
// finishing summary's.
TEST_F(VeluiRunPaperOutput, FinishingMenu) {
  ASSERT_EQ(Tool("set Corvus --save device Finisher=BFinisher").exit_code, 0);
  const auto run = Sheet("tab 1\nmenu 23404 Two Staples\nsnap tab\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string menu = MenuLine();
  EXPECT_TRUE(Has(menu, " | &Top Left | &Two Staples | - | &Off (checked) | &2 Holes | ")) << menu;
  EXPECT_TRUE(Has(menu, " | - | &Folding | &Booklet Finishing -> picked &Two Staples")) << menu;
  // The edge's name has a line for each orientation.
  EXPECT_TRUE(Has(Read("tab.txt"), "\"Two Staples:\r\nPortrait: Left\r\nLandscape: Top\r\n")) << Read("tab.txt");
  EXPECT_TRUE(Has(Features(), "\nStapleInMenu = Staple2\n"));
}

}  // namespace
