// The graphics tab's print-position summary, zoom and toner save, and the
// installable-options dialog of the printer properties, as a user meets
// them through velui-run; results read back by velctl in a new process.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunGraphics : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Line(const std::string& snap, int id) const { return SnapLine(snap, id); }
  // The device sheet opened for a user who may not change the settings.
  velwin::testing::ToolRun ReadOnlyDeviceSheet(const std::string& script) {
    const auto path = root() / "readonly_script.txt";
    std::ofstream(path) << script;
    return velwin::testing::RunTool(Machine() + Bin() + "velui-run device Corvus " + path.string() + " --out " +
                                    (root() / "out").string() + " --no-permission");
  }
  // The sample's image-type picture drawn inside the control's area of the
  // snapshot (found pixel for pixel), or "none".
  std::string PictureShown(const std::string& snap, int id) {
    return SampleSheetFixture::PictureShown(snap, id, std::filesystem::path(VEL_SAMPLES) / "corvus" / "res",
                                            "imagetype_*.bmp");
  }
};

// Graphics tab (tab 6): the summary 24001, the zoom slider 24002 with its
// title 24003 and scale ends 10533/10537, the zoom value 24004, the
// toner-save text 24005, check box 24006 and combo box 24007; the
// print-position button 22201 opens the dialog with Adjust 22212 and the
// shifts 22216 and 22220.

// The summary tells the adjusted shifts in the unit of the dialog (inches
// here); the toner-save check box stays hidden while the layout shows the
// combo box.
TEST_F(VeluiRunGraphics, SummaryShowsTheShiftsAndTheLayoutsTonerSave) {
  const auto run = Sheet("tab 6\nsnap graphics_tab\nclick 22201\nclick 22212\nclick 22216\nkey a ctrl\n"
                         "type 22216 1.00\nkey tab\nok\nsnap summary\nselect 24007 Light\nsnap toner\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Line("graphics_tab", 24001), "Edit id=24001 \"\"")) << Line("graphics_tab", 24001);
  EXPECT_TRUE(Has(Line("summary", 24001), "\"Adjusted Position: X:1.00\", Y:0.00\"\"")) << Line("summary", 24001);
  EXPECT_TRUE(Has(Line("graphics_tab", 24006), " hidden disabled")) << Line("graphics_tab", 24006);
  for (int id : {24005, 24007, 24002, 10533, 10537, 24004})
    EXPECT_TRUE(Has(Line("graphics_tab", id), " visible enabled")) << id << ": " << Line("graphics_tab", id);
  EXPECT_TRUE(Has(Line("graphics_tab", 24005), "\"Toner Save:\"")) << Line("graphics_tab", 24005);
  EXPECT_TRUE(Has(Line("toner", 24007), "\"Light\"")) << Line("toner", 24007);
  ExpectPicture("graphics_tab");
}

// A zoom typed out of range is refused on the graphics tab: the stored
// value comes back and the focus stays in the box.
TEST_F(VeluiRunGraphics, ZoomValueIsCheckedOnItsTab) {
  const auto run = Sheet("tab 6\nclick 24004\nkey a ctrl\ntype 24004 0\nanswer ok\nkey tab\nsnap refused\n"
                         "click 24004\nkey a ctrl\ntype 24004 150\nkey tab\nsnap kept\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_TRUE(Has(Read("journal.txt"), "message box ")) << Read("journal.txt");
  EXPECT_TRUE(Has(Line("refused", 24004), "\"100\"")) << Line("refused", 24004);
  EXPECT_TRUE(Has(Line("refused", 24004), " focused ")) << Line("refused", 24004);
  EXPECT_TRUE(Has(Line("kept", 24004), "\"150\"")) << Line("kept", 24004);
}

// Configuration tab (device tab 0): the button 24010 opens the options
// dialog: the list 24011, the driver 24013, the fax unit 24014, Defaults
// 24016.

// A double click steps the option under the pointer to its next setting;
// Defaults gives the factory settings back.
TEST_F(VeluiRunGraphics, DoubleClickStepsAnInstallableOption) {
  const auto run = Sheet("click 24010\nsnap D032\ndclick 24011\nsnap stepped\nok\nok\n", "device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string before = Read("D032.txt");
  EXPECT_TRUE(Has(before, "#32770 id=0 \"Installable Options\"")) << before;
  EXPECT_TRUE(Has(Line("D032", 24013), "\"")) << Line("D032", 24013);
  EXPECT_TRUE(Has(Line("D032", 24011), "Finisher Not Installed")) << Line("D032", 24011);
  EXPECT_TRUE(Has(Line("stepped", 24011), "Finisher Finisher B")) << Line("stepped", 24011);
  ExpectPicture("D032");
}

// Without the permission to change settings a double click changes
// nothing.
TEST_F(VeluiRunGraphics, ReadOnlyUserCannotStepAnOption) {
  const auto run = ReadOnlyDeviceSheet("click 24010\nsnap before\ndclick 24011\nsnap after\ncancel\ncancel\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_FALSE(Line("before", 24011).empty()) << Read("before.txt");
  const auto items = [&](const char* snap) {
    const std::string line = Line(snap, 24011);
    return line.substr(line.find("items="));
  };
  EXPECT_EQ(items("before"), items("after"));
}

// Defaults gives every option its default back.
TEST_F(VeluiRunGraphics, OptionsDefaultsResetTheOptions) {
  ASSERT_EQ(Tool("set Corvus --save device TrayComposition=2Tray Finisher=BFinisher").exit_code, 0);
  const auto run = Sheet("click 24010\nclick 24016\nsnap reset\nok\nok\n", "device");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  const std::string kept = Tool("features Corvus").out;
  // The trays come back to the printer's own default (its device data).
  EXPECT_FALSE(Has(kept, "\nTrayComposition = 2Tray\n")) << Line("reset", 24011);
  EXPECT_TRUE(Has(kept, "\nFinisher = None\n")) << Line("reset", 24011);
}

// Colour tab (tab 9): the graphics mode 24020, the correction list 24022
// with its title 24023, the image type 24024, the quality 24026, the
// preview 24028. Adjustment tab (tab 10): the adjustment 24030, its
// preview 24032, Defaults 24033.

// The correction list is shown in the expert mode only; the preview
// follows the image type and the quality.
TEST_F(VeluiRunGraphics, ColourTabShowsTheExpertCorrections) {
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Auto").exit_code, 0);
  const auto run = Sheet("tab 9\nsnap general\nselect 24020 Expert\nselect 24022 Saturation\n"
                         "select 24024 Photo\nselect 24026 High Quality\nsnap colour_expert\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  for (int id : {24022, 24023}) {
    EXPECT_TRUE(Has(Line("general", id), " hidden disabled")) << Line("general", id);
    EXPECT_TRUE(Has(Line("colour_expert", id), " visible enabled")) << Line("colour_expert", id);
  }
  EXPECT_EQ(PictureShown("general", 24028), "imagetype_standard.bmp\n");
  EXPECT_EQ(PictureShown("colour_expert", 24028), "imagetype_photo.bmp\n");
  ExpectPicture("colour_expert");
  EXPECT_TRUE(Has(Line("colour_expert", 24022), "selection=1")) << Line("colour_expert", 24022);
}

// Another language previews the adjustment mode whatever the quality; the
// tab's Defaults gives the recommended adjustment back.
TEST_F(VeluiRunGraphics, AdjustmentPreviewAndDefaults) {
  ASSERT_EQ(Tool("set Corvus --save preferences OutputColor=Auto").exit_code, 0);
  const auto run = Sheet("tab 10\nselect 24030 CMS Adjustment\nsnap adjustment_cms\nclick 24033\nsnap reset\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Read("journal.txt");
  EXPECT_EQ(PictureShown("adjustment_cms", 24032), "imagetype_cms.bmp\n");
  EXPECT_TRUE(Has(Line("reset", 24030), "\"Recommended\"")) << Line("reset", 24030);
  ExpectPicture("adjustment_cms");
}

}  // namespace
