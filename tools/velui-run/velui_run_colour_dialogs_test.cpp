// The colour pages' dialogs as a user meets them through velui-run: the
// correction dialog of the colour tab and the colour balance of the
// adjustment tab with its density indicator; results read back by velctl in
// a new process and found in the job header; the graphics tab's font size
// box in half points.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

class VeluiRunColourDialogs : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Journal() { return Read("journal.txt"); }
  // The colour at the centre of a control's rectangle in the snapshot, as
  // "r,g,b", or why there is none.
  std::string CentreColour(const std::string& snap, int id) { return ColourAt(snap, id, false); }
  // Two pixels inside the control's top left corner, within its frame.
  std::string CornerColour(const std::string& snap, int id) { return ColourAt(snap, id, true); }
  std::string ColourAt(const std::string& snap, int id, bool corner) {
    std::smatch m;
    const std::string dump = Read(snap + ".txt");
    const std::regex rect(" id=" + std::to_string(id) + " [^\\n]*rect=\\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)");
    if (!std::regex_search(dump, m, rect)) return "no control";
    const int x = corner ? std::stoi(m[1].str()) + 2 : (std::stoi(m[1].str()) + std::stoi(m[3].str())) / 2;
    const int y = corner ? std::stoi(m[2].str()) + 2 : (std::stoi(m[2].str()) + std::stoi(m[4].str())) / 2;
    const auto look = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted("import sys\nfrom PIL import Image\n"
                                     "p = Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), "
                                     "int(sys.argv[3])))\nprint('%d,%d,%d' % p)\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / (snap + ".png")) + " " + std::to_string(x) + " " +
        std::to_string(y));
    return look.exit_code == 0 ? look.out.substr(0, look.out.find('\n')) : "failed: " + look.out;
  }
  // "match" when the preview 25184 shows the sample's picture with its
  // palette entries 2-127 made lighter by 50 ("light") or grey ("gray").
  std::string PreviewMatches(const std::string& snap, const std::string& how) {
    std::smatch m;
    const std::string dump = Read(snap + ".txt");
    const std::regex rect(" id=25184 [^\\n]*rect=\\((\\d+),(\\d+)\\)");
    if (!std::regex_search(dump, m, rect)) return "no control";
    const auto picture = std::filesystem::path(VEL_SAMPLES) / "corvus" / "res" / "image_preview.bmp";
    const auto look = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted(
            "import sys\nfrom PIL import Image\n"
            "pic = Image.open(sys.argv[2]); pal = pic.getpalette()\n"
            "def entry(i):\n"
            "  r, g, b = pal[3 * i:3 * i + 3]\n"
            "  if 2 <= i <= 127:\n"
            "    if sys.argv[5] == 'light': r, g, b = (min(255, c + 50) for c in (r, g, b))\n"
            "    elif (r, g, b) != (r, r, r): r = g = b = ((b + r) * 85 + g * 86) >> 8\n"
            "  return (r, g, b)\n"
            "shot = Image.open(sys.argv[1]).convert('RGB'); x0, y0 = int(sys.argv[3]), int(sys.argv[4])\n"
            "bad = [(x, y) for y in range(pic.height) for x in range(pic.width)\n"
            "       if shot.getpixel((x0 + x, y0 + y)) != entry(pic.getpixel((x, y)))]\n"
            "print('match' if not bad else 'differs at %d pixels, first %s' % (len(bad), bad[0]))\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / (snap + ".png")) + " " +
        velwin::testing::ShellQuoted(picture) + " " + m[1].str() + " " + m[2].str() + " " + how);
    return look.exit_code == 0 ? look.out : "failed: " + look.out;
  }
};

// Colour tab (tab 9): the graphics mode 24020 and the button 25150 of the
// correction dialog with its RGB 25100 and CMYK 25102 combo boxes.

// In the general mode the correction combo boxes stay in sight, dimmed; in
// the expert mode they take a choice.
TEST_F(VeluiRunColourDialogs, GeneralModeDimsTheCorrectionCombos) {
  const auto run = Sheet("tab 9\nclick 25150\nsnap D022_general\ncancel\nselect 24020 Expert\nclick 25150\n"
                         "select 25100 Saturation\nsnap D022_expert\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  for (int id : {25100, 25102}) {
    EXPECT_TRUE(Has(SnapLine("D022_general", id), " visible disabled")) << SnapLine("D022_general", id);
    EXPECT_TRUE(Has(SnapLine("D022_expert", id), " visible enabled")) << SnapLine("D022_expert", id);
  }
  EXPECT_TRUE(Has(Read("D022_general.txt"), "#32770 id=0 \"Color Correction\"")) << Read("D022_general.txt");
  ExpectPicture("D022_general");
}

// Adjustment tab (tab 10): the button 25151 of the colour balance: the
// colour 25104, the switch 25106, the low, middle and high density boxes
// 25107, 25110 and 25113, the indicator 25116 over its cells 25120-25140
// (rows of seven).

// Magenta at -3, 0 and +3 fills one, four and seven cells of the rows in the
// table's colours; the values are kept and go into the job header.
TEST_F(VeluiRunColourDialogs, BalanceIndicatorFillsEachRowUpToItsLevel) {
  const auto run = Sheet("tab 10\nclick 25151\nselect 25104 Magenta\nclick 25106\n"
                         "click 25107\nkey a ctrl\ntype 25107 -3\nkey tab\n"
                         "click 25113\nkey a ctrl\ntype 25113 3\nkey tab\nsnap D023_magenta\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string fills[3] = {"249,164,249", "255,0,255", "205,30,205"};
  const int filled[3] = {1, 4, 7};
  for (int row = 0; row < 3; ++row)
    for (int level = 0; level < 7; ++level) {
      const int id = 25120 + row * 7 + level;
      EXPECT_EQ(CentreColour("D023_magenta", id), level < filled[row] ? fills[row] : "255,255,255")
          << "row " << row << " level " << level;
    }
  ExpectPicture("D023_magenta");
  const std::string features = Tool("features Corvus").out;
  for (const char* line : {"\nLowDensity_Magenta = -3\n", "\nMiddleDensity_Magenta = 0\n",
                           "\nHighDensity_Magenta = 3\n", "\nAdjustColorBalance = On\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
  const auto header = Tool("jobheader Corvus --pdl PCL");
  ASSERT_EQ(header.exit_code, 0) << header.out;
  const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
  EXPECT_TRUE(checked.ok) << checked.error;
  for (const char* item : {"AJML=0", "AJMM=3", "AJMH=6", "AJCL=3"})
    EXPECT_TRUE(Has(header.out, item)) << item << header.out;
}

// A density out of range is refused with the range warning that names the
// box by its setting; the stored value comes back.
TEST_F(VeluiRunColourDialogs, DensityOutOfRangeIsRefused) {
  const auto run = Sheet("tab 10\nclick 25151\nclick 25110\nkey a ctrl\ntype 25110 5\nanswer ok\nkey tab\n"
                         "snap refused\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box ")) << Journal();
  EXPECT_TRUE(Has(Journal(), "Middle Density:")) << Journal();
  EXPECT_TRUE(Has(Journal(), "-3")) << Journal();
  EXPECT_TRUE(Has(SnapLine("refused", 25110), "\"0\"")) << SnapLine("refused", 25110);
}

// Adjustment tab: the button 25153 of the image settings: the mode 25170,
// lightness 25172, contrast 25176 and saturation 25180 with their bars
// 25175, 25179 and 25183, the preview 25184 (the sample's 256-colour
// image_preview.bmp).

// The preview in the snapshot against the sample's picture with the
// palette this test computes: 50 added to each channel of entries 2-127
// for lightness 100, the grey of monochrome output.
TEST_F(VeluiRunColourDialogs, PreviewFollowsLightnessAndTurnsGrey) {
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Auto").exit_code, 0);
  auto run = Sheet("tab 10\nclick 25153\nsnap D049_opened\nclick 25172\nkey a ctrl\ntype 25172 100\nkey tab\n"
                   "snap D049_lightness\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(PreviewMatches("D049_lightness", "light"), "match\n");
  // The repainted preview leaves the bars and the arrows of the boxes
  // beside it as they were: the contrast and saturation bars 25179, 25183
  // and the arrows 25173, 25177, 25181.
  for (int id : {25179, 25183, 25173, 25177, 25181})
    EXPECT_EQ(CentreColour("D049_lightness", id), CentreColour("D049_opened", id)) << id;
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nLightnessAll = 100\n"));

  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Gray LightnessAll=0").exit_code, 0);
  run = Sheet("tab 10\nclick 25153\nsnap D049_gray\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_EQ(PreviewMatches("D049_gray", "gray"), "match\n");
  ExpectPicture("D049_gray");
}

// Graphics tab (tab 6): the button 65103 of the font settings with the size
// box 65101 (4 to 50 points).

// A typed size is kept at the half point below it, as velctl reads in a new
// process, whether the box is left first or OK takes it.
TEST_F(VeluiRunColourDialogs, FontSizeSnapsDownToHalfPoints) {
  auto run = Sheet("tab 6\nclick 65103\nclick 65101\nkey a ctrl\ntype 65101 10.7\nkey tab\nsnap D054_snapped\n"
                   "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("D054_snapped", 65101), "\"10.5\"")) << SnapLine("D054_snapped", 65101);
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nFontSetupNotAppFontSize = 10.5\n")) << Tool("features Corvus").out;
  run = Sheet("tab 6\nclick 65103\nclick 65101\nkey a ctrl\ntype 65101 10.3\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nFontSetupNotAppFontSize = 10\n")) << Tool("features Corvus").out;
}

// With a German locale the box takes and shows the decimal comma.
TEST_F(VeluiRunColourDialogs, FontSizeTakesTheLocalesDecimalComma) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0407"), 0);
  const auto run = Sheet("tab 6\nclick 65103\nclick 65101\nkey a ctrl\ntype 65101 12,8\nkey tab\nsnap D054_comma\n"
                         "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("D054_comma", 65101), "\"12,5\"")) << SnapLine("D054_comma", 65101);
  EXPECT_FALSE(Has(Journal(), "message box ")) << Journal();
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nFontSetupNotAppFontSize = 12,5\n")) << Tool("features Corvus").out;
}

// A size beyond the range is refused with the warning that names the box
// without its access mark; the stored size comes back and stays.
TEST_F(VeluiRunColourDialogs, FontSizeBeyondTheRangeIsRefused) {
  ASSERT_EQ(Tool("set Corvus --save preferences FontSetupNotAppFontSize=12").exit_code, 0);
  const auto run = Sheet("tab 6\nclick 65103\nclick 65101\nkey a ctrl\ntype 65101 99\nanswer ok\nkey tab\nsnap D054_refused\n"
                         "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Read("D054_refused.txt"), "#32770 id=0 \"Font Settings\"")) << Read("D054_refused.txt");
  EXPECT_TRUE(Has(Journal(), "message box ")) << Journal();
  EXPECT_TRUE(Has(Journal(), "Font Size:")) << Journal();
  EXPECT_FALSE(Has(Journal(), "&Font Size")) << Journal();
  EXPECT_TRUE(Has(SnapLine("D054_refused", 65101), "\"12\"")) << SnapLine("D054_refused", 65101);
  EXPECT_TRUE(Has(Tool("features Corvus").out, "\nFontSetupNotAppFontSize = 12\n"));
  ExpectPicture("D054_refused");
}

// A model whose colour balance lacks the first cell of the middle row
// (25127): the indicator draws the other twenty cells as before and nothing
// in that cell's place or at its own corner, where a cell without a
// rectangle would land.
TEST_F(VeluiRunColourDialogs, IndicatorLeavesOutACellTheDialogLacks) {
  bool removed = false;
  InstallEditedSample("corvus.dxdt", [&removed](std::string& layout) {
    const std::string cell = "    *Bitmap: BMP_D023_Mid_M3\n    {\n        *Resource: RESDLL.LayoutRes.25127\n    }\n";
    const size_t at = layout.find(cell);
    removed = at != std::string::npos;
    if (removed) layout.erase(at, cell.size());
  });
  ASSERT_TRUE(removed);

  const auto run = Sheet("tab 10\nclick 25151\nselect 25104 Magenta\nclick 25106\nsnap D023_lacking\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  const std::string fills[3] = {"249,164,249", "255,0,255", "205,30,205"};
  for (int row = 0; row < 3; ++row)
    for (int level = 0; level < 7; ++level) {
      const int id = 25120 + row * 7 + level;
      if (id == 25127) continue;
      EXPECT_EQ(CentreColour("D023_lacking", id), level <= 3 ? fills[row] : "255,255,255")
          << "row " << row << " level " << level;
    }
  EXPECT_NE(CentreColour("D023_lacking", 25127), fills[1]);
  EXPECT_EQ(CornerColour("D023_lacking", 25116), "255,255,255");
}

}  // namespace
