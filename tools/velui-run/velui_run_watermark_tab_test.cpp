// The layout tab's watermark summary and menu as a user meets them through
// velui-run: a watermark picked from the menu is named by the summary and
// kept in the preferences another process reads; Delete asks first and is
// greyed for the model's watermarks; a name that came with the settings is
// registered when the tab comes to the front.
#include <gtest/gtest.h>

#include <string>

#include "sheet_fixture.h"

namespace {

class VeluiRunWatermarkTab : public velui_run_test::SampleSheetFixture {};

// Layout tab (tab 3) ids: watermark summary 1670, its menu button 1671.

TEST_F(VeluiRunWatermarkTab, AWatermarkPickedFromTheMenuIsKept) {
  const auto run = Sheet("tab 3\nsnap T006_none\nmenu 1671 Draft\nsnap T006_draft\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("T006_none", 1670), "\"None\"")) << SnapLine("T006_none", 1670);
  EXPECT_TRUE(Has(SnapLine("T006_draft", 1670), "\"Draft\"")) << SnapLine("T006_draft", 1670);
  const std::string menu = MenuLine();
  EXPECT_TRUE(Has(menu, "menu shown: &None ")) << menu;
  // "None" is the current choice, and it cannot be deleted.
  EXPECT_TRUE(Has(menu, " (checked) | &Confidential | &Draft | &Printed on | - | &New | &Edit | &Delete (grayed) "
                        "-> picked &Draft"))
      << menu;
  ExpectPicture("T006_draft");
  // Another process reads the watermark and its values from the preferences.
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nwmName = Draft\n")) << features;
  EXPECT_TRUE(Has(features, "\nwmText = DRAFT\n")) << features;
}

TEST_F(VeluiRunWatermarkTab, DeleteAsksAndDropsTheUsersWatermark) {
  ASSERT_EQ(Tool("watermark Corvus add Mine wmText=MINE").exit_code, 0);
  const auto run = Sheet("tab 3\nmenu 1671 Mine\nanswer cancel\nmenu 1671 Delete\nsnap kept\n"
                         "answer ok\nmenu 1671 Delete\nsnap deleted\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("kept", 1670), "\"Mine\"")) << SnapLine("kept", 1670);
  EXPECT_TRUE(Has(SnapLine("deleted", 1670), "\"None\"")) << SnapLine("deleted", 1670);
  EXPECT_TRUE(Has(Read("journal.txt"), "Delete \"Mine\"?")) << Read("journal.txt");
  const auto list = Tool("watermark Corvus list");
  EXPECT_FALSE(Has(list.out, "Mine")) << list.out;
}

// New with the list full: message 29 names the user's limit and the edit
// dialog does not open.
TEST_F(VeluiRunWatermarkTab, NewAtTheLimitIsRefused) {
  for (int i = 0; i < 8; ++i)
    ASSERT_EQ(Tool("watermark Corvus add Mine" + std::to_string(i) + " wmText=MINE").exit_code, 0);
  const auto run = Sheet("tab 3\nanswer ok\nmenu 1671 New\nsnap T006_full\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "at most 8 can be registered")) << Read("journal.txt");
  EXPECT_FALSE(SnapLine("T006_full", 1670).empty()) << "the tab is in front, no dialog";
}

// A watermark name that came with the preferences and that the user lacks
// becomes a user watermark when the tab comes to the front.
TEST_F(VeluiRunWatermarkTab, ANameFromThePreferencesIsRegistered) {
  ASSERT_EQ(Tool("set Corvus --save preferences wmName=Arrived wmText=ARRIVED").exit_code, 0);
  const auto run = Sheet("answer ok\ntab 3\nsnap arrived\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "Watermark Added")) << Read("journal.txt");
  EXPECT_TRUE(Has(SnapLine("arrived", 1670), "\"Arrived\"")) << SnapLine("arrived", 1670);
  const auto show = Tool("watermark Corvus show Arrived");
  EXPECT_EQ(show.exit_code, 0) << show.out;
  EXPECT_TRUE(Has(show.out, "ARRIVED")) << show.out;
}

}  // namespace

namespace {

// Edit dialog ids: name 41002, text 41004, kind 41006, colour 41009, font
// 41010, picture 41011, the anchors 41021 to 41029, offsets 41038 and 41040.
constexpr char kNewMine[] =
    "tab 3\nmenu 1671 New\nsnap D026_new\nkey a ctrl\ntype 41002 Mine\nclick 41004\nkey a ctrl\ntype 41004 HELLO\n"
    "color 0000FF\nclick 41009\nfont DejaVu Sans 36 bold\nclick 41010\nclick 41029\n";

class VeluiRunEditWatermark : public velui_run_test::SampleSheetFixture {};

// New: the dialog opens with the default name and text; what the user
// enters is the new user watermark's, the tab names it, and another process
// finds it with those values.
TEST_F(VeluiRunEditWatermark, NewSavesTheUsersWatermark) {
  const auto run = Sheet(std::string(kNewMine) + "snap D026_filled\nok\nsnap T006_mine\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("D026_new", 41002), "\"New Watermark\"")) << Read("D026_new.txt");
  EXPECT_TRUE(Has(SnapLine("D026_new", 41004), "\"WATERMARK\"")) << Read("D026_new.txt");
  ExpectPicture("D026_filled");
  EXPECT_TRUE(Has(SnapLine("T006_mine", 1670), "\"Mine\"")) << SnapLine("T006_mine", 1670);
  const auto show = Tool("watermark Corvus show Mine");
  ASSERT_EQ(show.exit_code, 0) << show.out;
  EXPECT_TRUE(Has(show.out, "HELLO")) << show.out;
  // The font as chosen, its size in points whatever the screen.
  EXPECT_TRUE(Has(show.out, "DejaVu Sans")) << show.out;
  EXPECT_TRUE(Has(show.out, "height 36")) << show.out;
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nwmName = Mine\n")) << features;
  EXPECT_TRUE(Has(features, "\nwmText = HELLO\n")) << features;
  EXPECT_TRUE(Has(features, "\nwmColor = 16711680\n")) << features;
  EXPECT_TRUE(Has(features, "\nwmPosition = RightBottom\n")) << features;
}

// Cancel puts every value back; the list keeps no new watermark.
TEST_F(VeluiRunEditWatermark, CancelRestoresTheValues) {
  const auto run = Sheet(std::string(kNewMine) + "cancel\nsnap T006_after\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(SnapLine("T006_after", 1670), "\"None\"")) << SnapLine("T006_after", 1670);
  EXPECT_FALSE(Has(Tool("watermark Corvus list").out, "Mine"));
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nwmName = \n")) << features;
  EXPECT_TRUE(Has(features, "\nwmColor = 8421504\n")) << features;
}

// A picture watermark without a picture: OK refuses with message 80 and
// the dialog stays open.
TEST_F(VeluiRunEditWatermark, APictureWatermarkNeedsItsPicture) {
  const auto run = Sheet("tab 3\nmenu 1671 New\nselect 41006 Picture\nanswer ok\nok\nsnap D026_still\ncancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  EXPECT_TRUE(Has(Read("journal.txt"), "No Picture Chosen")) << Read("journal.txt");
  EXPECT_FALSE(SnapLine("D026_still", 41011).empty()) << "the dialog is still open";
  EXPECT_FALSE(Has(Tool("watermark Corvus list").out, "New Watermark"));
}

}  // namespace

namespace {

class VeluiRunWatermarkPreview : public velui_run_test::SampleSheetFixture {};

// The preview in the edit dialog shows the page with the watermark; a drag
// moves it and stores the offsets in whole millimetres, shown beside it.
TEST_F(VeluiRunWatermarkPreview, ADragStoresTheOffsets) {
  const auto run = Sheet("tab 3\nmenu 1671 Confidential\nmenu 1671 Edit\nsnap D026_preview\n"
                         "drag 41030 86 121 116 121\nsnap D026_dragged\nkey a ctrl\ntype 41002 Moved\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D026_preview");
  const std::string dragged = SnapLine("D026_dragged", 41038);
  EXPECT_FALSE(Has(dragged, "\"0.0\"")) << dragged;
  const std::string features = Tool("features Corvus").out;
  EXPECT_TRUE(Has(features, "\nwmName = Moved\n")) << features;
  // Dragged to the right of the centre: a positive offset across (the
  // offset boxes are read again at OK, in the sheet's unit).
  const size_t at = features.find("\nwmHorizontal = ");
  ASSERT_NE(at, std::string::npos) << features;
  const int across = std::stoi(features.substr(at + 16));
  EXPECT_GT(across, 0);
}

// With print margins kept for any paper the preview leaves them white; a
// watermark moved off its corner shows its box, the corner it is anchored
// to and the watermark's own corner, joined.
TEST_F(VeluiRunWatermarkPreview, TheMarginsAndTheAnchorShow) {
  ASSERT_EQ(Tool("set Corvus --save preferences SpecifyMargins=On SpecifyMarginsPaperSize=Off Margins_Left=400 "
                 "Margins_Top=300")
                .exit_code,
            0);
  const auto run = Sheet(std::string(kNewMine) + "drag 41030 60 80 50 70\nsnap D026_guide\nclick 65462\nsnap D026_mm\n"
                         "cancel\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ExpectPicture("D026_guide");
  // The sheet's unit is inches; the dialog's unit buttons switch the offsets
  // to whole millimetres.
  EXPECT_TRUE(Has(SnapLine("D026_guide", 41038), "\"-4.6\"")) << SnapLine("D026_guide", 41038);
  EXPECT_TRUE(Has(SnapLine("D026_mm", 41038), "\"-117\"")) << SnapLine("D026_mm", 41038);
  EXPECT_TRUE(Has(SnapLine("D026_mm", 65462), "checked=1")) << SnapLine("D026_mm", 65462);
}

}  // namespace
