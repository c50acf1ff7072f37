// The print-margins dialog as a user meets it through velui-run: opened
// from the graphics tab, margins that leave no room on the entry's paper
// refused with the warning, the margins kept with the preferences, and the
// dialog laid out as its pictures in the repository show it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "sheet_fixture.h"
#include "velwin/testing/png_compare.h"

namespace {

// Graphics tab: the margins button 62560. The dialog: margins on 62500,
// entries 62501, the entry's paper size 62502, the left, right, top and
// bottom margins 62511, 62521, 62531, 62541, the units 62551 (mm) and
// 62552 (inch).
class VeluiRunMargins : public velui_run_test::SampleSheetFixture {
 protected:
  static std::string Line(const std::string& dump, int id) { return DumpLine(dump, id); }
  // Selects a field's whole text, as a user does before typing over it.
  static std::string Retype(int id, const std::string& text) {
    const std::string field = std::to_string(id);
    return "click " + field + "\nkey end\nkey home shift\ntype " + field + " " + text + "\n";
  }
};

// A4 is 210 mm wide: with 105.0 mm on the right, 105.0 mm on the left is
// refused with the warning and the last margin comes back; 104.9 mm is
// kept. OK in the dialog and the sheet keeps the margins.
TEST_F(VeluiRunMargins, MarginsThatLeaveNoRoomAreRefused) {
  const auto run = Sheet("tab 6\nclick 62560\nclick 62551\nclick 62500\nselect 62502 A4 (210 x 297 mm)\n" + Retype(62521, "105.0") +
                         "answer ok\n" + Retype(62511, "105.0") + "click 62531\nsnap refused\n" +
                         Retype(62511, "104.9") + "click 62531\nsnap D071_mm\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(run.out, "sheet closed with OK")) << run.out;
  const std::string journal = Read("journal.txt");
  EXPECT_TRUE(Has(journal, "message box \"Margins Too Large\"")) << journal;
  const std::string refused = Read("refused.txt");
  EXPECT_TRUE(Has(Line(refused, 62511), "\"5.0")) << refused;
  EXPECT_TRUE(Has(Line(Read("D071_mm.txt"), 62511), "\"104.9")) << Read("D071_mm.txt");
  EXPECT_TRUE(Has(Line(Read("D071_mm.txt"), 62501), "A4")) << Read("D071_mm.txt");
  const std::string settings = Read("settings.txt");
  for (const char* line : {"\nSpecifyMargins = On\n", "\nMarginsEntry1_Left = 1049\n", "\nMarginsEntry1_Right = 1050\n"})
    EXPECT_TRUE(Has(settings, line)) << line << settings;
  ExpectPicture("D071_mm");

  // Cancel in the dialog gives the margins back.
  const auto cancelled = Sheet("tab 6\nclick 62560\nclick 62551\n" + Retype(62511, "20.0") + "click 62531\ncancel\nok\n");
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out;
  EXPECT_TRUE(Has(Read("settings.txt"), "\nMarginsEntry1_Left = 1049\n")) << Read("settings.txt");
}

// In inches the same margins show in hundredths of an inch.
TEST_F(VeluiRunMargins, InchesSnapshot) {
  ASSERT_EQ(Tool("set Corvus --save preferences SpecifyMargins=On MarginsEntry1_Left=254").exit_code, 0);
  const auto run = Sheet("tab 6\nclick 62560\nclick 62552\nsnap D071_inch\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string dump = Read("D071_inch.txt");
  EXPECT_TRUE(Has(Line(dump, 62511), "\"1.00")) << dump;
  EXPECT_TRUE(Has(Line(dump, 62513), "\"inch\"")) << dump;
  ExpectPicture("D071_inch");
}

// Landscape: the box labelled Left shows and edits the paper's bottom
// margin; its label stays.
TEST_F(VeluiRunMargins, LandscapeLeftEditsTheBottom) {
  ASSERT_EQ(Tool("set Corvus --save preferences Orientation=LANDSCAPE_CC90 SpecifyMargins=On MarginsEntry1_Bottom=333")
                .exit_code,
            0);
  const auto run = Sheet("tab 6\nclick 62560\nclick 62551\nsnap landscape\n" + Retype(62511, "12.5") +
                         "click 62521\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const std::string dump = Read("landscape.txt");
  EXPECT_TRUE(Has(Line(dump, 62511), "\"33.3")) << dump;
  EXPECT_TRUE(Has(Line(dump, 62510), "\"Left:\"")) << dump;
  const std::string settings = Read("settings.txt");
  EXPECT_TRUE(Has(settings, "\nMarginsEntry1_Bottom = 125\n")) << settings;
  EXPECT_TRUE(Has(settings, "\nMarginsEntry1_Left = 50\n")) << settings;
}

}  // namespace
