// The perfect-binding settings, the creep settings and the tab margin
// shift as a user meets them through velui-run on the sample; results read
// back by velctl in a new process and in the job header.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "jobheader/testing/pjl_checker.h"
#include "sheet_fixture.h"

namespace {

// The perfect-binding tab (tab 7): the buttons 25110 (the settings sheet),
// 25111 (creep) and 25112 (tab margin shift). The sheet's first page: body
// size 25000, finished size 25002, its length 25004 and width 25007, the
// units 25011/25012, the cut method 25013, the binding position 25015 and
// the picture 25017; the summary page's list 25020; the finishing-size
// shift page's boxes 25030/25033 and picture 25036.
class VeluiRunFinishingAdjust : public velui_run_test::SampleSheetFixture {
 protected:
  std::string Features() { return Tool("features Corvus").out; }
  std::string Journal() const { return Read("journal.txt"); }
  // The perfect-binding picture drawn inside the control's area of the
  // snapshot, or "none".
  std::string PictureShown(const std::string& snap, int id) {
    return SampleSheetFixture::PictureShown(snap, id, VEL_BINDING_PICTURES, "binding_*.bmp");
  }
  // The PCL job header of a job made with the saved preferences and the
  // further settings, checked by the PJL checker.
  std::string CheckedHeader(const std::string& settings) {
    const auto header = Tool("jobheader Corvus --pdl PCL " + settings);
    EXPECT_EQ(header.exit_code, 0) << header.out;
    const auto checked = Qvpf::testing::CheckPjlHeader(header.out, 3, 1);
    EXPECT_TRUE(checked.ok) << checked.error;
    return header.out;
  }
};

// The first page shows the cut method's picture for the binding position:
// top binding with three edges cut is picture 28484.
TEST_F(VeluiRunFinishingAdjust, CutMethodPictureFollowsBindingAndCut) {
  const auto run = Sheet("tab 7\nsnap T018_buttons\nclick 25110\nsnap C008\nselect 25013 Cut Three Edges\n"
                         "select 25015 Top\nsnap top_three\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(PictureShown("C008", 25017), "binding_28469.bmp")) << PictureShown("C008", 25017);
  EXPECT_TRUE(Has(PictureShown("top_three", 25017), "binding_28484.bmp")) << PictureShown("top_three", 25017);
  ExpectPicture("C008");
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nCutMethod = CutMinThreeEdges\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nBindingPosition = TopBind\n")) << stored;
  // A perfect-bound job made with the saved preferences binds at the top
  // and cuts three edges.
  const std::string header = CheckedHeader("EnablePerfectBinding=True");
  EXPECT_TRUE(Has(header, "PBRE=TOP")) << header;
  EXPECT_TRUE(Has(header, "PBTC=FULLBLEED")) << header;
}

// A new cut method puts the fine adjustments back to their defaults in the
// same change; choosing the current method again keeps them. The summary
// shows them in the binding unit.
TEST_F(VeluiRunFinishingAdjust, NewCutMethodResetsTheShifts) {
  ASSERT_EQ(Tool("set Corvus --save preferences EnableFinishingSizeShift=True FinishingSizeShift_HeadTail=25 "
                 "TrimAngleShift_Head=-10 CoverPositionShift_Horizontal=7").exit_code, 0);
  const auto same = Sheet("tab 7\nclick 25110\nselect 25013 Auto\ntab 1\nsnap summary\ntab 2\nsnap shift_page\n"
                          "ok\nok\n");
  ASSERT_EQ(same.exit_code, 0) << same.out << Journal();
  std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSizeShift_HeadTail = 25\n")) << stored;
  const std::string list = SnapLine("summary", 25020);
  EXPECT_TRUE(Has(list, "Finishing Size Shift: 2.5 mm") || Has(list, "Finishing Size Shift: 0.10 inch")) << list;
  EXPECT_TRUE(Has(list, "Cut Method: Auto")) << list;
  ExpectPicture("summary");
  // The shift page: its switch, the two shifts and the shift picture of
  // left binding, nothing cut.
  EXPECT_TRUE(Has(SnapLine("shift_page", 25037), " checked")) << SnapLine("shift_page", 25037);
  EXPECT_TRUE(Has(PictureShown("shift_page", 25036), "binding_28566.bmp")) << PictureShown("shift_page", 25036);
  ExpectPicture("shift_page");
  const std::string header = CheckedHeader("EnablePerfectBinding=True");
  EXPECT_TRUE(Has(header, "PBAH=25")) << header;
  // Cancel gives the shifts back.
  const auto cancelled = Sheet("tab 7\nclick 25110\nselect 25013 Cut Fore Edge\ncancel\nok\n");
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out << Journal();
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nCutMethod = Auto\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nFinishingSizeShift_HeadTail = 25\n")) << stored;
  const auto changed = Sheet("tab 7\nclick 25110\nselect 25013 Cut Fore Edge\nsnap changed\nok\nok\n");
  ASSERT_EQ(changed.exit_code, 0) << changed.out << Journal();
  EXPECT_FALSE(Has(Journal(), "message box")) << Journal();
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nCutMethod = CutMinForeEdge\n")) << stored;
  for (const char* reset : {"FinishingSizeShift_HeadTail", "TrimAngleShift_Head", "CoverPositionShift_Horizontal"})
    EXPECT_TRUE(Has(stored, "\n" + std::string(reset) + " = 0\n")) << reset << "\n" << stored;
  EXPECT_TRUE(Has(stored, "\nEnableFinishingSizeShift = False\n")) << stored;
}

// Typing the length the box shows keeps the standard finished size; another
// length turns it into a specified size of that length.
TEST_F(VeluiRunFinishingAdjust, TypedLengthSwitchesToSpecifiedSize) {
  ASSERT_EQ(Tool("set Corvus --save preferences BodyPaperSize=A4 FinishingSize=A4 PerfectBindingUnits=Millimeter")
                .exit_code, 0);
  const auto look = Sheet("tab 7\nclick 25110\nclick 25011\nsnap mm\ncancel\ncancel\n");
  ASSERT_EQ(look.exit_code, 0) << look.out << Journal();
  std::smatch shown;
  const std::string line = SnapLine("mm", 25004);
  ASSERT_TRUE(std::regex_search(line, shown, std::regex("Edit id=25004 \"([0-9.]+)\""))) << line;
  // A4's own length, truncated to tenths of a millimetre.
  EXPECT_TRUE(shown[1] == "297.0" || shown[1] == "296.9") << line;
  const auto run = Sheet("tab 7\nclick 25110\nclick 25011\nclick 25004\nkey a ctrl\ntype 25004 " + shown[1].str() +
                         "\nkey tab\nsnap kept\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = A4\n")) << stored;
  const auto typed = Sheet("tab 7\nclick 25110\nclick 25011\nclick 25004\nkey a ctrl\ntype 25004 280.0\nkey tab\n"
                           "snap typed\nok\nok\n");
  ASSERT_EQ(typed.exit_code, 0) << typed.out << Journal();
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = SpecifySize\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nFinishingSizeLength = 2800\n")) << stored;
  // A step of the width does the same.
  ASSERT_EQ(Tool("set Corvus --save preferences FinishingSize=A4").exit_code, 0);
  const auto stepped = Sheet("tab 7\nclick 25110\nclick 25011\nclick 25007\nkey down\nsnap stepped\nok\nok\n");
  ASSERT_EQ(stepped.exit_code, 0) << stepped.out << Journal();
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = SpecifySize\n")) << stored << SnapLine("stepped", 25007);
  EXPECT_TRUE(Has(stored, "\nFinishingSizeWidth = 2098\n")) << stored << SnapLine("stepped", 25007);
}

// The perfect-binding tab (page 2010) shows the body size 25000, the cover
// size 1803 and the finished size 25002 with its length 25004 and width
// 25007: a standard size's own dimensions, the typed ones of a specified
// size, in the unit picked beside them (25011/25012). A finished size
// picked there is kept with its dimensions.
TEST_F(VeluiRunFinishingAdjust, TabShowsTheSizesAndTheFinishedDimensions) {
  ASSERT_EQ(Tool("set Corvus --save preferences BodyPaperSize=A4 CoverPaperSize=A3 FinishingSize=A5").exit_code, 0);
  const auto run =
      Sheet("tab 7\nclick 25011\nsnap T018_sizes\nselect 25002 A4 (210 x 297 mm)\nsnap picked\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("T018_sizes", 25000), "\"A4 (210 x 297 mm)\"")) << Read("T018_sizes.txt");
  EXPECT_TRUE(Has(SnapLine("T018_sizes", 1803), "\"A3 (297 x 420 mm)\"")) << SnapLine("T018_sizes", 1803);
  EXPECT_TRUE(Has(SnapLine("T018_sizes", 25002), "\"A5 (148 x 210 mm)\"")) << SnapLine("T018_sizes", 25002);
  // A5's own dimensions, truncated to tenths of a millimetre.
  EXPECT_TRUE(std::regex_search(SnapLine("T018_sizes", 25004), std::regex("\"2(10\\.0|09\\.9)\"")))
      << SnapLine("T018_sizes", 25004);
  EXPECT_TRUE(std::regex_search(SnapLine("T018_sizes", 25007), std::regex("\"14(8\\.0|7\\.9)\"")))
      << SnapLine("T018_sizes", 25007);
  ExpectPicture("T018_sizes");
  EXPECT_TRUE(std::regex_search(SnapLine("picked", 25004), std::regex("\"29(7\\.0|6\\.9)\""))) << SnapLine("picked", 25004);
  std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = A4\n")) << stored;
  EXPECT_TRUE(std::regex_search(stored, std::regex("\nFinishingSizeLength = 29(70|69)\n"))) << stored;

  // A specified size shows what was typed, in inches too; OK with nothing
  // typed keeps it.
  ASSERT_EQ(Tool("set Corvus --save preferences FinishingSize=SpecifySize FinishingSizeLength=2800 "
                 "FinishingSizeWidth=2005").exit_code, 0);
  const auto specified = Sheet("tab 7\nclick 25012\nsnap specified\nok\n");
  ASSERT_EQ(specified.exit_code, 0) << specified.out << Journal();
  EXPECT_TRUE(Has(SnapLine("specified", 25004), "\"11.02\"")) << SnapLine("specified", 25004);
  EXPECT_TRUE(Has(SnapLine("specified", 25007), "\"7.89\"")) << SnapLine("specified", 25007);
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = SpecifySize\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nFinishingSizeLength = 2800\n")) << Setting(stored, "FinishingSizeLength");
  EXPECT_TRUE(Has(stored, "\nFinishingSizeWidth = 2005\n")) << Setting(stored, "FinishingSizeWidth");
}

// Shifts shown in inches are rounded to hundredths (1.2 mm shows 0.05):
// the settings confirmed with nothing typed keep them.
TEST_F(VeluiRunFinishingAdjust, ShiftsShownInInchesStayAsStored) {
  ASSERT_EQ(Tool("set Corvus --save preferences EnableFinishingSizeShift=True FinishingSizeShift_HeadTail=12 "
                 "FinishingSizeShift_Fore=-7").exit_code, 0);
  const auto run = Sheet("tab 7\nclick 25110\nclick 25012\ntab 2\nsnap inches\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("inches", 25030), "\"0.05\"")) << Read("inches.txt");
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSizeShift_HeadTail = 12\n")) << Setting(stored, "FinishingSizeShift_HeadTail");
  EXPECT_TRUE(Has(stored, "\nFinishingSizeShift_Fore = -7\n")) << Setting(stored, "FinishingSizeShift_Fore");
}

// A finished length typed below its width is stored as the width, and the
// width as the length, once the page is applied; equal ones stay.
TEST_F(VeluiRunFinishingAdjust, AFinishedLengthBelowItsWidthIsStoredSwapped) {
  ASSERT_EQ(Tool("set Corvus --save preferences PerfectBindingUnits=Millimeter").exit_code, 0);
  const struct {
    const char* length;
    const char* width;
    const char* storedLength;
    const char* storedWidth;
  } cases[] = {{"200.0", "300.0", "3000", "2000"}, {"250.0", "250.0", "2500", "2500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.length) + " x " + c.width);
    const auto run = Sheet(std::string("tab 7\nclick 25110\nclick 25011\nclick 25004\nkey a ctrl\ntype 25004 ") + c.length +
                           "\nkey tab\nclick 25007\nkey a ctrl\ntype 25007 " + c.width + "\nkey tab\nsnap typed\nok\nok\n");
    ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
    const std::string stored = Features();
    EXPECT_TRUE(Has(stored, std::string("\nFinishingSizeLength = ") + c.storedLength + "\n")) << Read("typed.txt");
    EXPECT_TRUE(Has(stored, std::string("\nFinishingSizeWidth = ") + c.storedWidth + "\n")) << stored;
  }
}

// A model whose rules mark the A3 finished size forbidden once three
// edges are cut: applying the page with both refuses with message 117 and
// keeps the page open; another size then closes it.
TEST_F(VeluiRunFinishingAdjust, AForbiddenSizeKeepsThePage) {
  InstallEditedSample("corvus.dxd", [](std::string& description) {
    description += "\n*ConstraintsArray: NoA3WithThreeEdgesCut\n{\n"
                   "    *Constraint: LIST(CutMethod.CutMinThreeEdges, NORMAL, NONE)\n"
                   "    *Constraint: LIST(FinishingSize.A3, MARKED, NONE)\n}\n";
  });
  const auto run = Sheet("tab 7\nclick 25110\nselect 25002 A3 (297 x 420 mm)\nselect 25013 Cut Three Edges\n"
                         "answer ok\nok\nsnap refused\nselect 25002 A4 (210 x 297 mm)\nok\nsnap closed\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(Journal(), "message box \"Finishing Settings\"")) << Journal();
  // The cut method is on the settings' first page only (the tab shows the
  // sizes too).
  EXPECT_TRUE(Has(Read("refused.txt"), "id=25013")) << "the page stays: " << Read("refused.txt");
  EXPECT_FALSE(Has(Read("closed.txt"), "id=25013")) << Read("closed.txt");
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nFinishingSize = A4\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nCutMethod = CutMinThreeEdges\n")) << stored;
}

// Creep dialog (25111): creep 25090, paper type 25092, creep size 25094,
// margin 25097, units 25101/25102. Creep off dims the units; "Thick" brings
// the thick paper's creep size.
TEST_F(VeluiRunFinishingAdjust, CreepPaperTypeBringsItsSize) {
  const auto run = Sheet("tab 7\nclick 25111\nsnap creep_off\nselect 25090 On\nsnap creep_on\n"
                         "select 25092 Thick\nsnap thick\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  for (int id : {25101, 25102}) {
    EXPECT_TRUE(Has(SnapLine("creep_off", id), " disabled")) << SnapLine("creep_off", id);
    EXPECT_TRUE(Has(SnapLine("creep_on", id), " enabled")) << SnapLine("creep_on", id);
  }
  ExpectPicture("creep_off");
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nCreep = On\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nCreepPaperType = Thick\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nCreepSize = 20\n")) << stored;
}

// Tab margin shift dialog (25112): shift 25080, value 25082, its unit text
// 25085, units 25087/25088. The Letter template fixes 127 in inches and
// dims the rest; Cancel keeps what was stored.
TEST_F(VeluiRunFinishingAdjust, LetterTemplateFixesValueAndInches) {
  const auto run = Sheet("tab 7\nclick 25112\nsnap shift_none\nselect 25080 Letter Template\nsnap letter\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  for (int id : {25082, 25085, 25087, 25088})
    EXPECT_TRUE(Has(SnapLine("letter", id), " disabled")) << SnapLine("letter", id);
  EXPECT_TRUE(Has(SnapLine("letter", 25088), " checked")) << SnapLine("letter", 25088);
  EXPECT_TRUE(Has(SnapLine("letter", 25082), "\"0.50\"")) << SnapLine("letter", 25082);
  ExpectPicture("letter");
  std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nTabMarginShift = LetterTemplate\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nTabMarginShiftValue = 127\n")) << stored;
  const std::string header = CheckedHeader("");
  EXPECT_TRUE(Has(header, "TABS=127")) << header;

  const auto cancelled = Sheet("tab 7\nclick 25112\nselect 25080 Custom\nsnap custom\nclick 25082\nkey a ctrl\n"
                               "type 25082 0.30\nkey tab\ncancel\nok\n");
  ASSERT_EQ(cancelled.exit_code, 0) << cancelled.out << Journal();
  for (int id : {25082, 25085, 25087, 25088})
    EXPECT_TRUE(Has(SnapLine("custom", id), " enabled")) << SnapLine("custom", id);
  EXPECT_TRUE(Has(SnapLine("custom", 25082), "\"0.50\"")) << SnapLine("custom", 25082);
  stored = Features();
  EXPECT_TRUE(Has(stored, "\nTabMarginShift = LetterTemplate\n")) << stored;
  EXPECT_TRUE(Has(stored, "\nTabMarginShiftValue = 127\n")) << stored;
}

// The A4 template fixes the same value in millimetres; no shift is 0.
TEST_F(VeluiRunFinishingAdjust, A4TemplateTakesMillimetresAndNoShiftZero) {
  const auto run = Sheet("tab 7\nclick 25112\nselect 25080 A4 Template\nsnap a4\nok\nok\n");
  ASSERT_EQ(run.exit_code, 0) << run.out << Journal();
  EXPECT_TRUE(Has(SnapLine("a4", 25087), " checked")) << SnapLine("a4", 25087);
  EXPECT_TRUE(Has(SnapLine("a4", 25082), "\"12.7\"")) << SnapLine("a4", 25082);
  EXPECT_TRUE(Has(Features(), "\nTabMarginShiftValue = 127\n")) << Features();
  const auto none = Sheet("tab 7\nclick 25112\nselect 25080 No Shift\nok\nok\n");
  ASSERT_EQ(none.exit_code, 0) << none.out << Journal();
  EXPECT_TRUE(Has(Features(), "\nTabMarginShiftValue = 0\n")) << Features();
}

// The trim-angle page (page 4) shows the head and tail of a top binding in
// the row of their own (65251, 65254) and hides the others (25050,
// 25053); for a left binding the other way round. The top-binding head
// typed is what a job's header carries at the top.
TEST_F(VeluiRunFinishingAdjust, TopBindingShowsItsOwnHeadAndTailBoxes) {
  ASSERT_EQ(Admin("setting set locale.lcid 0x0809"), 0);
  ASSERT_EQ(Tool("set Corvus --save preferences PerfectBindingUnits=Millimeter EnableTrimAngleShift_HeadTail=True "
                 "BindingPosition=TopBind").exit_code, 0);
  const auto top = Sheet("tab 7\nclick 25110\ntab 4\nsnap trim_top\nclick 65251\nkey a ctrl\ntype 65251 -2.5\n"
                         "key tab\nclick 65254\nkey a ctrl\ntype 65254 1.2\nkey tab\nok\nok\n");
  ASSERT_EQ(top.exit_code, 0) << top.out << Journal();
  for (int id : {65250, 65251, 65253, 65254})
    EXPECT_TRUE(Has(SnapLine("trim_top", id), " visible enabled")) << id << "\n" << Read("trim_top.txt");
  for (int id : {25050, 25053}) EXPECT_TRUE(Has(SnapLine("trim_top", id), " hidden")) << id;
  EXPECT_TRUE(Has(SnapLine("trim_top", 65250), "\"Head\"")) << SnapLine("trim_top", 65250);
  ExpectPicture("trim_top");
  const std::string stored = Features();
  EXPECT_TRUE(Has(stored, "\nTrimAngleShift_Head = -25\n")) << Setting(stored, "TrimAngleShift_Head");
  EXPECT_TRUE(Has(stored, "\nTrimAngleShift_Tail = 12\n")) << Setting(stored, "TrimAngleShift_Tail");
  const std::string header = CheckedHeader("EnablePerfectBinding=True");
  EXPECT_TRUE(Has(header, "PBAT=-25")) << header;
  EXPECT_TRUE(Has(header, "PBAB=12")) << header;

  ASSERT_EQ(Tool("set Corvus --save preferences BindingPosition=LeftBind").exit_code, 0);
  const auto left = Sheet("tab 7\nclick 25110\ntab 4\nsnap trim_left\ncancel\nok\n");
  ASSERT_EQ(left.exit_code, 0) << left.out << Journal();
  for (int id : {25050, 25053}) EXPECT_TRUE(Has(SnapLine("trim_left", id), " visible enabled")) << id;
  EXPECT_TRUE(Has(SnapLine("trim_left", 25050), "\"-2.5\"")) << SnapLine("trim_left", 25050);
  for (int id : {65251, 65254}) EXPECT_TRUE(Has(SnapLine("trim_left", id), " hidden")) << id;
}

}  // namespace
