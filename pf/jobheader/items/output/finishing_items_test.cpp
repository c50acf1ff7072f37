/*
 * Checks the five finishing items by setting options and comparing the PJL text they return. The
 * items that write SET lines go through CheckSet with a table each, while punch holes and folds,
 * which write job attributes, are compared in loops of their own. The first test covers the
 * conditions under which the items stay silent: job type, page language, style and platform.
 * Options and job type live in the fixture and carry over from one run to the next within a test,
 * so the order of the statements matters.
 */
#include "finishing_items.h"

#include <map>

#include "jobheader/testing/item_fixture.h"

namespace Qvpf {
namespace {

// Runner lets a table name the item to run as a pointer to a member template instance. It takes
// all four parameters because a member pointer carries no default arguments.
class Finishing : public testing::ItemTest {
 protected:
  using Runner = std::string (Finishing::*)(PjlStyle, LONG, const PjlExtraData*, bool*);
  // An option left out of the map stands for a setting that cannot be read, which often gives
  // another result than Off or None.
  struct Case {
    const char* name;
    std::map<std::string, std::string> options;
    const char* expected;  // the value written, "" none
  };
  // The line name is passed once per table, since one item writes one SET name. Style and language
  // are fixed at 3 and 1, a pair in which these items do write.
  void CheckSet(Runner run, const char* name, const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      // All cases fail on the same source line, so the trace is what tells which one it was.
      SCOPED_TRACE(cases[i].name);
      // Replaces the whole map, so no setting leaks from one case into the next.
      mgr.options = cases[i].options;
      EXPECT_EQ((this->*run)(3, 1, nullptr, nullptr), *cases[i].expected ? Set(name, cases[i].expected) : "");
    }
  }
};

TEST_F(Finishing, GuardsAndStyles) {
  // With these options the finisher, staple, punch-hole and fold items would each write a line for
  // a normal print, so their silence below comes from the job type, the language or the style.
  mgr.options = {{"Finisher", "None"}, {"StapleInMenu", "Off"}, {"PunchHoleInMenu", "3Hole"}, {"FoldingType", "Off"}};
  for (const char* type : {"Fax", "Form"}) {
    ASSERT_TRUE(job.SetStringA(kJobType, type));
    // The joined text is empty only if all five results are, so one comparison covers them.
    EXPECT_EQ(Run<CPjlItem_Finisher>(3, 1) + Run<CPjlItem_Staple>(3, 1) + Run<CPjlItem_Punch>(3, 1) +
                  Run<CPjlItem_PunchHoles>(3, 1) + Run<CPjlItem_Fold>(3, 1),
              "")
        << type;
  }
  ASSERT_TRUE(job.SetStringA(kJobType, "NormalPrint"));
  // Language 0 is PostScript. The job type was set back to a normal print just before, so it
  // cannot be the cause of the empty result.
  EXPECT_EQ(Run<CPjlItem_Finisher>(3, 0) + Run<CPjlItem_PunchHoles>(3, 0) + Run<CPjlItem_Fold>(3, 0), "");
  EXPECT_EQ(Run<CPjlItem_Finisher>(1, 1) + Run<CPjlItem_Staple>(1, 1) + Run<CPjlItem_Punch>(1, 1), "")
      << "SET lines: none in style 1";
  // Style 1 still carries job attributes, as bare lines, while the SET items above have nothing to
  // write in it.
  EXPECT_EQ(Run<CPjlItem_PunchHoles>(1, 1) + Run<CPjlItem_Fold>(1, 1), "@PNHN=THREE\n@FOLD=OFF\n");
  // Adds to the options instead of replacing them, so the settings from the start of the test
  // still apply.
  mgr.options["pfsst_DevicePF"] = "Selvor";
  // The punch-hole item has no platform check, so its attribute is the one that remains.
  EXPECT_EQ(Run<CPjlItem_Finisher>(3, 1) + Run<CPjlItem_Staple>(3, 1) + Run<CPjlItem_Punch>(3, 1) +
                Run<CPjlItem_PunchHoles>(3, 1) + Run<CPjlItem_Fold>(3, 1),
            Attr("PNHN", "THREE")) << "only the punch holes on Selvor";
}

TEST_F(Finishing, FinisherSwitch) {
  // Finisher None wins over a staple setting that is switched on. Menus left out and menus read as
  // Off or None must both end in NONE, while a single menu in use gives ON. If the finisher itself
  // cannot be read, no line is written.
  const Case cases[] = {
      {"no finisher", {{"Finisher", "None"}, {"StapleInMenu", "Staple1"}}, "NONE"},
      {"finisher, all menus at rest", {{"Finisher", "AFinisher"}}, "NONE"},
      {"finisher, menus at rest as read",
       {{"Finisher", "AFinisher"}, {"StapleInMenu", "Off"}, {"PunchHoleInMenu", "None"}, {"FoldingType", "Off"},
        {"ZFoldHalfSheet", "Off"}},
       "NONE"},
      {"stapling", {{"Finisher", "AFinisher"}, {"StapleInMenu", "Staple2"}}, "ON"},
      {"half-sheet Z-fold", {{"Finisher", "AFinisher"}, {"ZFoldHalfSheet", "On"}}, "ON"},
      {"unreadable", {}, ""},
  };
  CheckSet(&Finishing::Run<CPjlItem_Finisher>, "FINISH", cases, std::size(cases));
}

TEST_F(Finishing, StaplePositions) {
  // The saddle case has the staple menu Off to show that the fold decides first. For the single
  // staple, landscape turned by 2Up gives TOPLEFT, 4Up does not turn it, and an unreadable
  // orientation counts as portrait; under mixed sizes the same gap gives no line. 8KAI_GCO needs
  // no orientation for LEFTDUAL. In the second pattern Staple4 ends in a DUAL word, and a missing
  // size is treated as small. With FitToOrientation Off the ordinary mixed rules return, and four
  // staples stay QUAD.
  const Case cases[] = {
      {"saddle", {{"FoldingType", "BiFoldAndStapleMultiple"}, {"StapleInMenu", "Off"}}, "SADDLE"},
      {"off", {{"StapleInMenu", "Off"}}, "NONE"},
      {"unreadable", {{"1Staple", "P_TL_L_TR"}}, ""},
      {"single, turned by 2-up",
       {{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}, {"Orientation", "Landscape"}, {"MultipleUp", "2Up"}},
       "TOPLEFT"},
      {"single, landscape 4-up",
       {{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}, {"Orientation", "Landscape"}, {"MultipleUp", "4Up"}},
       "BOTTOMLEFT"},
      {"single, portrait 32-up",
       {{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}, {"Orientation", "Portrait"}, {"MultipleUp", "32Up"}},
       "BOTTOMLEFT"},
      {"single, orientation unreadable", {{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}}, "TOPLEFT"},
      {"single top right", {{"StapleInMenu", "Staple1"}, {"1Staple", "P_TR_L_BR"}}, "TOPRIGHT"},
      {"single bottom right", {{"StapleInMenu", "Staple1"}, {"1Staple", "P_BR_L_BL"}}, "BOTTOMRIGHT"},
      {"single, position unlisted", {{"StapleInMenu", "Staple1"}, {"1Staple", "P_X"}}, ""},
      {"dual bottom", {{"StapleInMenu", "Staple2"}, {"2Staple", "P_B_L_L"}}, "BOTTOMDUAL"},
      {"quad from the two-staple position", {{"StapleInMenu", "Staple4"}, {"2Staple", "P_R_L_B"}}, "RIGHTQUAD"},
      {"other staple option", {{"StapleInMenu", "Staple3"}, {"2Staple", "P_R_L_B"}}, ""},
      {"mixed single landscape",
       {{"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}, {"Orientation", "Landscape"}}, "BOTTOMLEFT"},
      {"mixed single, orientation unreadable", {{"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}}, ""},
      {"mixed dual large",
       {{"StapleInMenu", "Staple2"}, {"EnableMixSizePrint", "True"}, {"MixPageSize_RM", "8KAI_GCO"}}, "LEFTDUAL"},
      {"mixed quad portrait",
       {{"StapleInMenu", "Staple4"}, {"EnableMixSizePrint", "True"}, {"MixPageSize_RM", "A4"},
        {"Orientation", "Portrait"}},
       "TOPQUAD"},
      {"second pattern: four staples become two, large",
       {{"StapleInMenu", "Staple4"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"}, {"MixPageSize_RM", "A3"}},
       "LEFTDUAL"},
      {"second pattern: four staples become two",
       {{"StapleInMenu", "Staple4"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"}},
       "TOPDUAL"},
      {"second pattern 1, single, small",
       {{"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"}, {"BindPosition", "Pattern1"}},
       "TOPRIGHT"},
      {"second pattern 1, single, large",
       {{"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"}, {"BindPosition", "Pattern1"}, {"MixPageSize_RM", "Tabloid"}},
       "TOPLEFT"},
      {"second pattern 2, single, large",
       {{"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"}, {"BindPosition", "Pattern2"}, {"MixPageSize_RM", "B4"}},
       "BOTTOMLEFT"},
      {"second pattern without fit: ordinary mixed",
       {{"StapleInMenu", "Staple4"}, {"EnableMixSizePrint", "True"}, {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "Off"}, {"Orientation", "Landscape"}},
       "BOTTOMQUAD"},
  };
  CheckSet(&Finishing::Run<CPjlItem_Staple>, "STAPLE", cases, std::size(cases));
}

TEST_F(Finishing, PunchPositions) {
  // The first case has a position set, which must not override None. The mixed cases go down the
  // order of the checks: None, large paper, second pattern, orientation. The second-pattern case
  // is landscape yet gives TOP, so the pattern is seen to win over the orientation. The last two
  // leave out the size or the orientation and must take the edge from 2Staple.
  const Case cases[] = {
      {"none", {{"PunchHoleInMenu", "None"}, {"2Staple", "P_L_L_T"}}, "NONE"},
      {"left", {{"PunchHoleInMenu", "2Hole"}, {"2Staple", "P_L_L_T"}}, "LEFT"},
      {"right", {{"PunchHoleInMenu", "4Hole"}, {"2Staple", "P_R_L_B"}}, "RIGHT"},
      {"position unreadable", {{"PunchHoleInMenu", "4Hole"}}, ""},
      {"mixed none", {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "None"}}, "NONE"},
      {"mixed large", {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "2Hole"}, {"MixPageSize_RM", "B4"}},
       "LEFT"},
      {"mixed second pattern",
       {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "2Hole"}, {"MixPageSize_RM", "A4"},
        {"pfsst_MixSizeSettingPattern", "Second"}, {"FitToOrientation", "On"}, {"Orientation", "Landscape"}},
       "TOP"},
      {"mixed landscape",
       {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "2Hole"}, {"MixPageSize_RM", "A4"},
        {"Orientation", "Landscape"}},
       "BOTTOM"},
      {"mixed, size unreadable: general path",
       {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "2Hole"}, {"2Staple", "P_T_L_R"}}, "TOP"},
      {"mixed, orientation unreadable: general path",
       {{"EnableMixSizePrint", "True"}, {"PunchHoleInMenu", "2Hole"}, {"MixPageSize_RM", "A4"},
        {"2Staple", "P_B_L_L"}},
       "BOTTOM"},
  };
  CheckSet(&Finishing::Run<CPjlItem_Punch>, "PUNCH", cases, std::size(cases));
}

TEST_F(Finishing, HolesAndFolds) {
  // Both coil punches share a word. None and the unlisted 5Hole give no attribute at all, not even
  // a NONE.
  for (const auto& [punch, word] : {std::pair{"2Hole", "TWO"}, std::pair{"3Hole", "THREE"},
                                    std::pair{"4Hole", "FOUR"}, std::pair{"CoilPunch", "COIL"},
                                    std::pair{"CoilPunchTab", "COIL"}, std::pair{"None", ""},
                                    std::pair{"5Hole", ""}}) {
    mgr.options = {{"PunchHoleInMenu", punch}};
    // An empty word stands for no output, since Attr with an empty value would still expect a
    // line.
    EXPECT_EQ(Run<CPjlItem_PunchHoles>(3, 1), *word ? Attr("PNHN", word) : "") << punch;
  }
  struct FoldCase {
    std::map<std::string, std::string> options;
    const char* word;
  };
  // The third case differs from the second by one letter in the fold name and must write nothing,
  // which pins the exact keyword. A half-sheet Z-fold with a left or right side overrides
  // FoldingType, TopBind leaves the decision to it, and a side without the switch On has no
  // effect. With the switch On but neither side nor FoldingType readable, no line is written.
  const FoldCase folds[] = {
      {{{"FoldingType", "BiFoldAndStapleMultiple"}}, "BIFOLDMULTIOUTSIDE"},
      {{{"FoldingType", "BiFoldMutiple"}}, "BIFOLDMULTIOUTSIDE"},
      {{{"FoldingType", "BiFoldMultiple"}}, ""},
      {{{"FoldingType", "ZTriFoldSingleOutside"}}, "LETTERZFOLDOUTSIDE"},
      {{{"FoldingType", "CTriFoldSingleInside"}}, "LETTERCFOLDINSIDE"},
      {{{"FoldingType", "Off"}, {"ZFoldHalfSheet", "On"}, {"ZFoldHalfSheetOrientation", "RightBind"}}, "ZFOLDRIGHT"},
      {{{"FoldingType", "BiFoldAndStapleMultiple"}, {"ZFoldHalfSheet", "On"}, {"ZFoldHalfSheetOrientation", "LeftBind"}},
       "ZFOLDLEFT"},
      {{{"FoldingType", "BiFoldSingleInside"}, {"ZFoldHalfSheet", "On"}, {"ZFoldHalfSheetOrientation", "TopBind"}},
       "BIFOLDINSIDE"},
      {{{"FoldingType", "Off"}, {"ZFoldHalfSheet", "Off"}, {"ZFoldHalfSheetOrientation", "LeftBind"}}, "OFF"},
      {{{"ZFoldHalfSheet", "On"}}, ""},
  };
  for (const FoldCase& c : folds) {
    mgr.options = c.options;
    // Language 3 is used here instead of 1; like 1 it is not PostScript, so the fold is written.
    EXPECT_EQ(Run<CPjlItem_Fold>(3, 3), *c.word ? Attr("FOLD", c.word) : "") << c.word;
  }
}

}  // namespace
}  // namespace Qvpf
