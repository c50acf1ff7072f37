// The colour pages' dialogs as a user meets them through velui-run: the
// correction dialog of the colour tab and the colour balance of the
// adjustment tab with its density indicator; results read back by velctl in
// a new process and found in the job header.
#include <gtest/gtest.h>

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
  std::string CentreColour(const std::string& snap, int id) {
    std::smatch m;
    const std::string dump = Read(snap + ".txt");
    const std::regex rect(" id=" + std::to_string(id) + " [^\\n]*rect=\\((-?\\d+),(-?\\d+)\\)-\\((-?\\d+),(-?\\d+)\\)");
    if (!std::regex_search(dump, m, rect)) return "no control";
    const int x = (std::stoi(m[1].str()) + std::stoi(m[3].str())) / 2;
    const int y = (std::stoi(m[2].str()) + std::stoi(m[4].str())) / 2;
    const auto look = velwin::testing::RunTool(
        "/usr/bin/python3 -c " +
        velwin::testing::ShellQuoted("import sys\nfrom PIL import Image\n"
                                     "p = Image.open(sys.argv[1]).convert('RGB').getpixel((int(sys.argv[2]), "
                                     "int(sys.argv[3])))\nprint('%d,%d,%d' % p)\n") +
        " " + velwin::testing::ShellQuoted(root() / "out" / (snap + ".png")) + " " + std::to_string(x) + " " +
        std::to_string(y));
    return look.exit_code == 0 ? look.out.substr(0, look.out.find('\n')) : "failed: " + look.out;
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

}  // namespace
