// The header and footer dialog as a user meets it through velui-run: opened
// from the layout tab, a double click prints an item or not, the places,
// the font size (whole points) and the colour list; OK keeps the choices
// in the preferences another process reads, Cancel puts them back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sheet_fixture.h"

namespace {

// Layout tab (tab 3): the dialog's button 24940. Dialog ids: the items'
// list 24901 (a double click on its centre reaches the date, its fifth
// row); the places 24911 (user name) to 24921 (time), two apart, the
// date's 24919; font 24931, size 24933, bold 24935, colour 24937.
constexpr char kOpen[] = "tab 3\nclick 24940\n";

class VeluiRunHeaderFooter : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
  // The printing preferences opened for a user who may not change them.
  velwin::testing::ToolRun ReadOnlySheet(const std::string& script) {
    const auto path = root() / "readonly_script.txt";
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run document Corvus " + path.string() + " --out " +
                                    (root() / "out").string() + " --no-permission");
  }
};

TEST_F(VeluiRunHeaderFooter, OkKeepsTheItemsPlacesSizeAndColour) {
  const auto run = Sheet(std::string(kOpen) +
                         "snap D056_open\ndclick 24901\nsnap D056_on\nselect 24919 Bottom Left\n"
                         "dropdown 24933\nkey escape\nkey a ctrl\nkey 0\nkey 9\nclick 24935\nselect 24937 Blue\nsnap D056_filled\n"
                         "ok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D056_open");
  ExpectPicture("D056_filled");
  EXPECT_TRUE(Has(SnapLine("D056_open", 24901), "|Date Do Not Print |")) << SnapLine("D056_open", 24901);
  EXPECT_TRUE(Has(SnapLine("D056_on", 24901), "|Date Print Top Right|")) << SnapLine("D056_on", 24901);
  EXPECT_TRUE(Has(SnapLine("D056_filled", 24901), "|Date Print Bottom Left|")) << SnapLine("D056_filled", 24901);
  // "09" is kept as 9 points.
  EXPECT_TRUE(Has(Read("D056_filled.txt"), "Edit id=1001 \"9\"")) << Read("D056_filled.txt");
  // The font list holds the stored default font.
  EXPECT_TRUE(Has(SnapLine("D056_open", 24931), "\"DejaVu Sans\"")) << SnapLine("D056_open", 24931);
  const std::string features = Features();
  for (const char* line : {"\nHFDateToPrint = On\n", "\nHFDatePosition = LeftBottom\n", "\nHFFontSize = 9\n",
                           "\nHFFontBold = On\n", "\nHFFontColor = Blue\n", "\nHFUserNameToPrint = Off\n"})
    EXPECT_TRUE(Has(features, line)) << line << features;
}

// A second double click stops printing the item; Cancel puts back what the
// dialog found.
TEST_F(VeluiRunHeaderFooter, ASecondDoubleClickAndCancel) {
  const auto run = Sheet(std::string(kOpen) + "dclick 24901\ndclick 24901\nsnap D056_off\nok\n" + "click 24940\n" +
                         "dclick 24901\nselect 24937 Red\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("D056_off", 24901), "|Date Do Not Print |")) << SnapLine("D056_off", 24901);
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nHFDateToPrint = Off\n")) << features;
  EXPECT_TRUE(Has(features, "\nHFFontColor = Black\n")) << features;
}

// A size with a letter or outside the range is refused with the range
// message when the box is left, and the size shown and stored stays.
TEST_F(VeluiRunHeaderFooter, ASizeWithALetterIsRefused) {
  const auto run = Sheet(std::string(kOpen) + "dropdown 24933\nkey escape\nkey a ctrl\nkey 1\nkey a\nanswer ok\n" +
                         "click 24935\nsnap D056_refused\ndropdown 24933\nkey escape\nkey a ctrl\nkey 9\nkey 9\n" +
                         "answer ok\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string journal = Read("journal.txt");
  const std::string message = "\"Value Out of Range\": Enter a value for Size from 6 to 72. -> OK";
  const size_t first = journal.find(message);
  ASSERT_NE(first, std::string::npos) << journal;
  EXPECT_NE(journal.find(message, first + 1), std::string::npos) << "99 is refused too: " << journal;
  EXPECT_TRUE(Has(Read("D056_refused.txt"), "Edit id=1001 \"10\"")) << Read("D056_refused.txt");
  const std::string features = Features();
  EXPECT_TRUE(Has(features, "\nHFFontSize = 10\n")) << features;
}

// Without permission to change the settings the dialog still opens, with
// the items' list shown disabled: a double click prints nothing more and
// the item keeps its state.
TEST_F(VeluiRunHeaderFooter, ADoubleClickWithoutPermissionChangesNothing) {
  const auto run = ReadOnlySheet(std::string(kOpen) + "dclick 24901\nsnap D056_locked\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("D056_locked.txt"), "\"Header and Footer\"")) << Read("D056_locked.txt");
  EXPECT_TRUE(Has(SnapLine("D056_locked", 24901), "|Date Do Not Print |")) << SnapLine("D056_locked", 24901);
  EXPECT_TRUE(Has(SnapLine("D056_locked", 24901), " disabled")) << SnapLine("D056_locked", 24901);
  EXPECT_TRUE(Has(Features(), "\nHFDateToPrint = Off\n")) << Features();
}

}  // namespace
