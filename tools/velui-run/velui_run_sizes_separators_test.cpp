// The custom size dialogs and the covers-and-separators dialog on the
// sample's printing preferences: what OK keeps (read back by velctl in a
// new process), the warnings and what they leave, and the pictures.
//
// The size dialogs' items: width 25201, length 25205, millimetres 25209.
// The separators dialog: separators 23441, their pages 23445.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

class VeluiRunSizesSeparators : public velui_run_test::SampleSheetFixture {
 protected:
  // Selects a field's whole text, as a user does before typing over it.
  static std::string Retype(int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
  }
  // Width and length typed in millimetres; the next message box answered.
  static std::string Size(const std::string& width, const std::string& length) {
    return "click 25209\n" + Retype(25201, width) + Retype(25205, length) + "key tab\nanswer ok\n";
  }
  std::string Features() { return Tool("features Corvus").out; }
  std::string List() { return Tool("specialpages Corvus list").out; }
  static constexpr const char* kSwapped =
      "message box \"Width and Length Exchanged\": The width is larger than the length. The two values were "
      "exchanged. -> OK";
};

// Covers on one paper: the front cover's custom size of 300 x 200 mm is
// told and exchanged, and the back cover takes the same size; the list a
// later process reads keeps both.
TEST_F(VeluiRunSizesSeparators, ACoverSizeWiderThanLongIsExchangedForBothCovers) {
  const auto run = Sheet("tab 5\nclick 3008\nselect 3101 Front and Back\nclick 3102\n"
                         "select 3401 Custom Size (210 x 297 mm)\nsnap D040_opened\n" +
                         Size("300.0", "200.0") + "ok\nsnap D039_custom\nok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, kSwapped)) << journal;
  ExpectPicture("D040_opened");
  ExpectPicture("D039_custom");
  EXPECT_TRUE(Has(SnapLine("D039_custom", 3401), "\"Custom Size (200 x 300 mm)\"")) << SnapLine("D039_custom", 3401);
  EXPECT_TRUE(Has(SnapLine("D039_custom", 3410), "Back Cover Size: Custom Size (200 x 300 mm)"))
      << SnapLine("D039_custom", 3410);
  const std::string list = List();
  EXPECT_TRUE(Has(list, "1 front-cover Front Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)"))
      << list;
  EXPECT_TRUE(Has(list, "2 back-cover Back Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)"))
      << list;
}

// The insert's paper menu opens the same size dialog when its custom size
// is picked; the insert keeps the ordered size.
TEST_F(VeluiRunSizesSeparators, TheInsertsMenuAsksTheCustomSize) {
  const auto run = Sheet("tab 5\nclick 3009\ntype 3202 4\nkey tab\nmenu 3204 Custom Size (210 x 297 mm)\n" +
                         Size("320.0", "240.0") + "ok\nsnap D036_custom\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), kSwapped)) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("D036_custom", 3204), "\"Paper Size: Custom Size (240 x 320 mm)"))
      << SnapLine("D036_custom", 3204);
  const std::string list = List();
  EXPECT_TRUE(Has(list, "1 insert 4: size SpecifySize, colour Auto, type Plain 2400x3200 (0.1 mm)")) << list;
}

// Enter in the length box is OK with the typed size: it is ordered and
// shared as a size left by the tab key is.
TEST_F(VeluiRunSizesSeparators, EnterInTheLengthBoxOrdersTheTypedSize) {
  const auto run = Sheet("tab 5\nclick 3008\nselect 3101 Front and Back\nclick 3102\n"
                         "select 3401 Custom Size (210 x 297 mm)\nclick 25209\n" +
                         Retype(25201, "300.0") + Retype(25205, "200.0") + "answer ok\nkey enter\nok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), kSwapped)) << Read("journal.txt");
  const std::string list = List();
  for (const char* row : {"1 front-cover Front Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)",
                          "2 back-cover Back Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)"})
    EXPECT_TRUE(Has(list, row)) << row << "\n" << list;
}

// Covers on two papers: the back cover's own size dialog orders the back
// cover's size alone.
TEST_F(VeluiRunSizesSeparators, TheBackCoverSizeIsItsOwnUnderTwoPapers) {
  const auto run = Sheet("tab 5\nclick 3008\nselect 3101 Front and Back, Different Papers\nclick 3103\n"
                         "select 3404 Custom Size (210 x 297 mm)\n" +
                         Size("300.0", "200.0") + "ok\nok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), kSwapped)) << Read("journal.txt");
  const std::string list = List();
  EXPECT_TRUE(Has(list, "2 back-cover Back Cover: size SpecifySize, colour Auto, type Plain 2000x3000 (0.1 mm)"))
      << list;
  EXPECT_FALSE(Has(list, "front-cover Front Cover: size SpecifySize")) << list;
}

// Each add dialog shows the document's own paper beside the special
// page's, and follows the document's paper size.
TEST_F(VeluiRunSizesSeparators, TheAddDialogsShowTheDocumentsPaper) {
  const auto run = Sheet("tab 1\nmenu 23402 A5 (148 x 210 mm)\ntab 5\nclick 3008\nsnap D035_reference\ncancel\n"
                         "click 3009\nsnap D036_reference\ncancel\nclick 3010\nsnap D037_reference\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  ExpectPicture("D035_reference");
  for (const auto& [snap, id] : {std::pair{"D035_reference", 3106}, {"D036_reference", 3206}, {"D037_reference", 3306}}) {
    SCOPED_TRACE(snap);
    EXPECT_TRUE(Has(SnapLine(snap, id), "\"Paper Size: A5 (148 x 210 mm)"))
        << SnapLine(snap, id);
    EXPECT_TRUE(Has(SnapLine(snap, id + 10), "\"Document's Paper\"")) << SnapLine(snap, id + 10);
  }
}

// The paper menu's custom size by width and length: 250 x 200 mm is told,
// exchanged and becomes the job's paper; Cancel keeps what was there.
TEST_F(VeluiRunSizesSeparators, TheJobsCustomSizeFromThePaperMenu) {
  auto run = Sheet("tab 1\nmenu 23402 Custom Size by Width and Length\nsnap D034_opened\n" + Size("250.0", "200.0") +
                   "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), kSwapped)) << Read("journal.txt");
  ExpectPicture("D034_opened");
  std::string features = Features();
  EXPECT_TRUE(Has(features, "\nPaperSize = SpecifySize\n")) << features;
  EXPECT_TRUE(Has(features, "\nCustomPageWidth = 2000\n")) << features;
  EXPECT_TRUE(Has(features, "\nCustomPageLength = 2500\n")) << features;

  run = Sheet("tab 1\nmenu 23402 Custom Size by Width and Length\n" + Retype(25201, "150.0") + "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  features = Features();
  EXPECT_TRUE(Has(features, "\nCustomPageWidth = 2000\n")) << features;
}

// Separator pages typed in any order are kept sorted in the twenty
// settings a new process reads; the dialog opened again shows them.
TEST_F(VeluiRunSizesSeparators, SeparatorPagesAreKeptSortedAndShownAgain) {
  auto run = Sheet("tab 1\nmenu 23402 Covers and Separators\nselect 23441 Insert\n" + Retype(23445, "12,5,5,30") +
                   "key tab\nsnap D008_pages\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_FALSE(Has(Read("journal.txt"), "message box")) << Read("journal.txt");
  ExpectPicture("D008_pages");
  const std::string features = Features();
  for (const char* line : {"\nSeparatorLocation01 = 5\n", "\nSeparatorLocation02 = 5\n", "\nSeparatorLocation03 = 12\n",
                           "\nSeparatorLocation04 = 30\n", "\nSeparatorLocation05 = 0\n", "\nSeparatorLocation20 = 0\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;

  run = Sheet("tab 1\nmenu 23402 Covers and Separators\nsnap D008_again\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("D008_again", 23445), "\"5,5,12,30\"")) << SnapLine("D008_again", 23445);

  // Pages stored on leaving the box go back with the dialog's Cancel.
  run = Sheet("tab 1\nmenu 23402 Covers and Separators\nselect 23441 Insert\n" + Retype(23445, "9") +
              "key tab\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Features(), "\nSeparatorLocation01 = 5\n")) << Features();
}

// A refused text is named by its warning and the box shows the stored
// pages again; with separators on, OK on an empty box keeps the dialog
// open. Nothing reaches the settings.
TEST_F(VeluiRunSizesSeparators, RefusedSeparatorPagesAreNamed) {
  const struct {
    const char* typed;
    const char* caption;
  } cases[] = {
      {"5, 7", "Pages Missing"},
      {",,", "Pages Missing"},
      {"1,5", "Pages Missing"},
      {"5,10000", "Pages Missing"},
      {"2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22", "Too Many Pages"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const auto run = Sheet("tab 1\nmenu 23402 Covers and Separators\nselect 23441 Insert\n" + Retype(23445, c.typed) +
                           "answer ok\nkey tab\nsnap refused\ncancel\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
    EXPECT_TRUE(Has(Read("journal.txt"), std::string("message box \"") + c.caption + "\"")) << Read("journal.txt");
    EXPECT_TRUE(Has(SnapLine("refused", 23445), "Edit id=23445 \"\"")) << SnapLine("refused", 23445);
  }
  const auto run = Sheet("tab 1\nmenu 23402 Covers and Separators\nselect 23441 Insert\nanswer ok\nok\n"
                         "snap D008_empty\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "message box \"Pages Missing\"")) << Read("journal.txt");
  EXPECT_TRUE(Has(Read("D008_empty.txt"), "\"Covers and Separators\"")) << Read("D008_empty.txt");
  EXPECT_TRUE(Has(Features(), "\nSeparatorLocation01 = 0\n"));
}

// Transparency separators picked in their dialog, opened from the basic
// tab's paper menu, are what a new process reads; the menu's entry is then
// checked and the dialog shows the choice again.
TEST_F(VeluiRunSizesSeparators, TransparencySeparatorsAreKeptAndShownAgain) {
  auto run = Sheet("tab 1\nmenu 23402 Transparency Separators\nsnap D009_opened\nclick 23425\n"
                   "select 23421 Blank Sheets\nselect 23423 Tray 1\nsnap D009_chosen\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("D009_chosen.txt"), "\"Transparency Separators\"")) << Read("D009_chosen.txt");
  // The job's paper sums up in the dialog as on the tab, following what is
  // picked; a click on it opens no menu.
  const auto summary = [&](const std::string& snap) {
    const std::string dump = Read(snap + ".txt");
    const size_t at = dump.find("Edit id=23425 \"");
    return at == std::string::npos ? dump : dump.substr(at + 15, dump.find("\" style=", at) - at - 15);
  };
  const std::string paper = "Paper Size: A4 (210 x 297 mm)\r\nPaper Color: Auto\r\nPaper Type: Plain";
  EXPECT_EQ(summary("D009_opened"), paper);
  EXPECT_EQ(summary("D009_chosen"), paper + "\r\nTransparency Separators: Tray 1");
  // Only the tab's menu was shown.
  const std::string journal = Read("journal.txt");
  EXPECT_EQ(journal.find("menu shown", journal.find("menu shown") + 1), std::string::npos) << journal;
  ExpectPicture("D009_chosen");
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nSeparatorOptions = Blank\n")) << features;
  EXPECT_TRUE(Has(features, "\nOHPPaperTray = Tray1\n")) << features;

  run = Sheet("tab 1\nmenu 23402 Transparency Separators\nsnap D009_again\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "&Transparency Separators (checked) -> picked")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("D009_again", 23421), "\"Blank Sheets\"")) << SnapLine("D009_again", 23421);
}

}  // namespace
