// Finishing positions and the booklet page paper over settings held in
// tables: each case names the options that differ from a plain job.
#include "description/finishing/finishing_positions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/testing/table_model_mgr.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

using Settings = std::map<std::string, std::string>;

// A portrait page, one page a sheet, no finishing; "-" removes a feature.
void Fill(testing::TableModelMgr* model, const Settings& changes) {
  auto& m = *model;
  // Assigning the whole map drops what the model held before, so options of a test's own must be
  // set after Fill. The values are those of a job without finishing, yet the staple positions are
  // filled in: a case that only switches a menu on gets P_TL_L_TL or P_L_L_T.
  m.options = {{"Orientation", "Portrait"}, {"MultipleUp", "None"},      {"EnableMixSizePrint", "False"},
               {"StapleInMenu", "Off"},     {"PunchHoleInMenu", "None"}, {"FoldingType", "Off"},
               {"1Staple", "P_TL_L_TL"},    {"2Staple", "P_L_L_T"},      {"ZFoldHalfSheet", "Off"}};
  for (const auto& [feature, option] : changes) {
    // Erasing a feature that the plain job does not have is harmless: "-" for "pfsst_A3Device"
    // simply leaves it absent.
    if (option == "-")
      m.options.erase(feature);
    else
      m.options[feature] = option;
  }
}

// Builds the text shown when a case fails. The map is sorted by feature, so "1Staple=..." comes
// before "StapleInMenu=..." however the case was written; a case without changes gives an empty
// text.
std::string Describe(const Settings& s) {
  std::string out;
  for (const auto& [f, o] : s) out += f + "=" + o + " ";
  return out;
}

// Covers both page orientations with layouts that keep the page's shape and layouts that turn it.
// The rows with "-" pin down unreadable options: without a layout a portrait page is turned to
// "Landscape", and without an orientation the page counts as landscape, which "2Up" turns to
// "Portrait".
TEST(FinishingPositions, SheetOrientationTurnsWithSideBySideLayouts) {
  const struct {
    const char* orientation;
    const char* nup;
    const char* sheet;
  } cases[] = {
      {"Portrait", "None", "Portrait"},   {"Portrait", "4Up", "Portrait"},   {"Landscape", "9Up", "Landscape"},
      {"Landscape", "16Up", "Landscape"}, {"Portrait", "2Up", "Landscape"},  {"Portrait", "6Up", "Landscape"},
      {"Landscape", "8Up", "Portrait"},   {"Landscape", "32Up", "Portrait"}, {"Portrait", "-", "Landscape"},
      {"-", "2Up", "Portrait"},
      // The Unidrv core's keywords, and one page a sheet named "1Up".
      {"PORTRAIT", "1Up", "Portrait"},    {"LANDSCAPE_CC90", "1Up", "Landscape"},
      {"PORTRAIT", "2Up", "Landscape"},   {"LANDSCAPE_CC90", "2Up", "Portrait"},
  };
  for (const auto& c : cases) {
    // A new model for each case, so no option is carried over from the row before.
    testing::TableModelMgr m;
    Fill(&m, {{"Orientation", c.orientation}, {"MultipleUp", c.nup}});
    EXPECT_EQ(GetSheetOrientation(&m), c.sheet) << c.orientation << " " << c.nup;
  }
}

// Most codes are expected as plain numbers, so renumbering the enum in the header makes these rows
// fail. Rows come mostly in pairs, one for each column of the position table: P_TL_L_TR gives 2 on
// the portrait sheet and 4 on the landscape one. P_BR_L_BL has no row of its own and reaches the
// default, 6; a removed "1Staple" on a landscape sheet reaches the same row's other column, 8. In
// the two-up case the portrait page lies on a landscape sheet, so P_BL_L_TL gives 2 and not 8.
TEST(FinishingPositions, StapleCodes) {
  // The settings hold only what differs from the plain job of Fill.
  const struct {
    Settings settings;
    BYTE code;
  } cases[] = {
      {{}, kStapleNone},
      // One staple: the corner of a portrait and of a landscape sheet.
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}}, 2},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}, {"Orientation", "Landscape"}}, 2},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TR"}}, 2},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TR"}, {"Orientation", "Landscape"}}, 4},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_BL_L_TL"}}, 8},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_BL_L_TL"}, {"Orientation", "Landscape"}}, 2},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TR_L_BR"}}, 4},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TR_L_BR"}, {"Orientation", "Landscape"}}, 6},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_BR_L_BL"}}, 6},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "-"}, {"Orientation", "Landscape"}}, 8},
      // A two-up portrait job staples a landscape sheet.
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_BL_L_TL"}, {"MultipleUp", "2Up"}}, 2},
      // Two staples along an edge.
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}}, 1},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}, {"Orientation", "Landscape"}}, 3},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_T_L_R"}}, 3},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_T_L_R"}, {"Orientation", "Landscape"}}, 5},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_B_L_L"}}, 7},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_B_L_L"}, {"Orientation", "Landscape"}}, 1},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_R_L_B"}}, 5},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_R_L_B"}, {"Orientation", "Landscape"}}, 7},
      // Any other stapling: the third family, by the two-staple edge.
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_L_L_T"}}, 12},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_L_L_T"}, {"Orientation", "Landscape"}}, 13},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_T_L_R"}}, 13},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_T_L_R"}, {"Orientation", "Landscape"}}, 14},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_B_L_L"}}, 15},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_B_L_L"}, {"Orientation", "Landscape"}}, 12},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_R_L_B"}}, 14},
      {{{"StapleInMenu", "Staple2Center"}, {"2Staple", "P_R_L_B"}, {"Orientation", "Landscape"}}, 15},
      // Mixed sizes: only whether one or two staples.
      {{{"EnableMixSizePrint", "True"}, {"StapleInMenu", "Staple1"}}, 9},
      {{{"EnableMixSizePrint", "True"}, {"StapleInMenu", "Staple2"}}, 10},
      {{{"EnableMixSizePrint", "True"}, {"StapleInMenu", "Staple2Center"}}, 10},
      {{{"EnableMixSizePrint", "True"}}, kStapleNone},
      // Anything but "False", even an unreadable setting, counts as mixed.
      {{{"EnableMixSizePrint", "-"}, {"StapleInMenu", "Staple2"}}, 10},
      // Saddle stitch whatever the staple options say.
      {{{"FoldingType", "BiFoldAndStapleMultiple"}}, kStapleSaddle},
      {{{"FoldingType", "BiFoldAndStapleMultiple"}, {"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}},
       kStapleSaddle},
      // Without the staple menu nothing else is looked at.
      {{{"StapleInMenu", "-"}, {"FoldingType", "BiFoldAndStapleMultiple"}}, kStapleNone},
  };
  for (const auto& c : cases) {
    testing::TableModelMgr m;
    Fill(&m, c.settings);
    EXPECT_EQ(GetStaplePosition(&m), c.code) << Describe(c.settings);
  }
}

// The edge comes from "2Staple" although stapling is "Off" in all these cases, and the number of
// holes does not change the code. P_R_L_B has no row in the table and is answered by the default,
// as is a removed "2Staple": right on a portrait sheet, bottom on a landscape one. The case with
// an unreadable mixed setting names no edge; it gets kPunchLeft from the P_L_L_T that Fill
// supplies. A missing punch menu gives kPunchNone before the mixed setting is compared.
TEST(FinishingPositions, PunchCodes) {
  const struct {
    Settings settings;
    BYTE code;
  } cases[] = {
      {{}, kPunchNone},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_L_L_T"}}, kPunchLeft},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_L_L_T"}, {"Orientation", "Landscape"}}, kPunchTop},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_T_L_R"}}, kPunchTop},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_T_L_R"}, {"Orientation", "Landscape"}}, kPunchRight},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_B_L_L"}}, kPunchBottom},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_B_L_L"}, {"Orientation", "Landscape"}}, kPunchLeft},
      {{{"PunchHoleInMenu", "3Holes"}, {"2Staple", "P_R_L_B"}}, kPunchRight},
      {{{"PunchHoleInMenu", "3Holes"}, {"2Staple", "-"}, {"Orientation", "Landscape"}}, kPunchBottom},
      {{{"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_L_L_T"}, {"MultipleUp", "2Up"}}, kPunchTop},
      {{{"PunchHoleInMenu", "2Holes"}, {"EnableMixSizePrint", "True"}}, kPunchMixed},
      {{{"PunchHoleInMenu", "None"}, {"EnableMixSizePrint", "True"}}, kPunchNone},
      // Unlike stapling, only "True" is mixed.
      {{{"PunchHoleInMenu", "2Holes"}, {"EnableMixSizePrint", "-"}}, kPunchLeft},
      {{{"PunchHoleInMenu", "-"}, {"EnableMixSizePrint", "True"}}, kPunchNone},
  };
  for (const auto& c : cases) {
    testing::TableModelMgr m;
    Fill(&m, c.settings);
    EXPECT_EQ(GetPunchPosition(&m), c.code) << Describe(c.settings);
  }
}

// "Off", "None" and a missing type all give kFoldNone, because none of them matches a known fold.
// Inside and outside variants share a code. In the last row "BiFoldMutiple" first yields
// kFoldBiMultiple, which the half-sheet option then replaces with kFoldZHalf.
TEST(FinishingPositions, FoldCodes) {
  const struct {
    Settings settings;
    BYTE code;
  } cases[] = {
      {{{"FoldingType", "Off"}}, kFoldNone},
      {{{"FoldingType", "None"}}, kFoldNone},
      {{{"FoldingType", "-"}}, kFoldNone},
      {{{"FoldingType", "BiFoldSingleInside"}}, kFoldBiSingle},
      {{{"FoldingType", "BiFoldSingleOutside"}}, kFoldBiSingle},
      {{{"FoldingType", "BiFoldMutiple"}}, kFoldBiMultiple},
      {{{"FoldingType", "BiFoldAndStapleMultiple"}}, kFoldBiMultiple},
      {{{"FoldingType", "CTriFoldSingleInside"}}, kFoldC},
      {{{"FoldingType", "CTriFoldSingleOutside"}}, kFoldC},
      {{{"FoldingType", "ZTriFoldSingleInside"}}, kFoldZ},
      {{{"FoldingType", "ZTriFoldSingleOutside"}}, kFoldZ},
      // The half-sheet Z-fold replaces whatever the folding type gave.
      {{{"ZFoldHalfSheet", "On"}}, kFoldZHalf},
      {{{"ZFoldHalfSheet", "On"}, {"EnableMixSizePrint", "True"}}, kFoldZHalfMixed},
      {{{"ZFoldHalfSheet", "On"}, {"FoldingType", "BiFoldMutiple"}}, kFoldZHalf},
  };
  for (const auto& c : cases) {
    testing::TableModelMgr m;
    Fill(&m, c.settings);
    EXPECT_EQ(GetFoldingPosition(&m), c.code) << Describe(c.settings);
  }
}

// The paper used when nothing else fits depends on the machine's region, so these tests need a
// system root in which the locale can be set.
class BookletPaperTest : public velwin::testing::SysRootTest {
 protected:
  // ASSERT_TRUE returns without a value when it fails, so this helper has to stay void.
  void Locale(const char* name) { ASSERT_TRUE(velwin::SetMachineSetting("locale.lcid", name)); }
};

// The locale is fixed because the last rows reach the regional default, which is A3 or A4 here.
// "Legal" is in neither paper table: unfitted on an A3 device it becomes A3, and the output A4
// plays no part. With "PaperFromTray2" the fit option is on but there is no size to fit to, so a
// small device takes A4.
TEST_F(BookletPaperTest, PageEitherKeepsThePaperOrTakesTheOutput) {
  Locale("de-DE");
  const struct {
    const char* a3;
    const char* fit;
    const char* paper;
    const char* output;
    const char* page;
  } cases[] = {
      // Fit to the output paper: a pair the device lays out keeps the paper.
      {"True", "On", "A4", "A3", "A4"},
      {"True", "On", "A4", "B4", "B4"},
      {"True", "On", "A5", "A3", "A5"},
      {"True", "On", "B5", "B4", "B5"},
      {"True", "On", "Statement", "Tabloid", "Statement"},
      {"True", "On", "Legal", "A4", "A4"},
      {"False", "On", "A4", "A4", "A4"},
      {"False", "On", "A5", "A4", "A5"},
      {"False", "On", "A4", "A3", "A3"},
      {"False", "On", "B5", "B4", "B4"},
      // An unreadable device kind is an A3 device, unreadable fitting is on.
      {"-", "On", "B5", "B4", "B5"},
      {"True", "-", "A3", "A4", "A3"},
      // From the tray, or not fitted: the paper when the device knows it.
      {"True", "On", "A5", "PaperFromTray", "A5"},
      {"True", "Off", "B4", "A3", "B4"},
      {"False", "Off", "Statement", "A4", "Statement"},
      {"False", "Off", "B5", "A4", "A4"},
      {"True", "Off", "Legal", "A4", "A3"},
      {"False", "On", "Legal", "PaperFromTray2", "A4"},
  };
  for (const auto& c : cases) {
    testing::TableModelMgr m;
    Fill(&m, {{"pfsst_A3Device", c.a3}, {"BookletFitToNewPage", c.fit}});
    m.options["PaperSize"] = c.paper;
    m.options["BookletOutputPaperSize"] = c.output;
    // A marker that no case expects, so a call that left the string alone would show up.
    std::string page = "<unset>";
    EXPECT_TRUE(AdjustSignaturePaperSize(&m, "PaperSize", "BookletOutputPaperSize", &page));
    EXPECT_EQ(page, c.page) << c.a3 << " " << c.fit << " " << c.paper << " " << c.output;
  }
}

// Fitting is off throughout, so the output paper A4 has no say and each A4 result comes from a
// capability. "Letter" with capabilities "False" and "True" becomes A4, since the Tabloid keyword
// decides for Letter too. "Statement" with the same pair is kept, because it looks only at the
// Letter keyword. A3 in the last row is touched by neither.
TEST_F(BookletPaperTest, RegionalDefaultAndCapabilities) {
  const struct {
    const char* locale;
    const char* a3;
    const char* paper;
    const char* tabloidCap;  // "-": the model does not say
    const char* letterCap;
    const char* page;
  } cases[] = {
      {"en-US", "True", "Legal", "-", "-", "Tabloid"},
      {"en-US", "False", "Legal", "-", "-", "Letter"},
      {"en-US", "False", "Legal", "True", "-", "Letter"},
      // Without the large signature sizes the page falls back to A4.
      {"en-US", "False", "Legal", "False", "-", "A4"},
      {"en-US", "True", "Letter", "False", "True", "A4"},
      {"de-DE", "True", "Tabloid", "False", "-", "A4"},
      {"de-DE", "False", "Statement", "-", "False", "A4"},
      {"de-DE", "False", "Statement", "False", "True", "Statement"},
      {"de-DE", "True", "Legal", "False", "False", "A3"},
  };
  for (const auto& c : cases) {
    // Set for each case, as the rows mix regions and the setting outlasts the model.
    Locale(c.locale);
    testing::TableModelMgr m;
    Fill(&m, {{"pfsst_A3Device", c.a3}, {"BookletFitToNewPage", "Off"}});
    m.options["PaperSize"] = c.paper;
    m.options["BookletOutputPaperSize"] = "A4";
    // The keywords must match those in AdjustSignaturePaperSize to the letter, with the star and
    // the colon. For "-" no entry is made, and the paper has to stay as chosen.
    if (std::string(c.tabloidCap) != "-") m.globals["*CapSupport_PSSignatureSizeTabloid:"] = c.tabloidCap;
    if (std::string(c.letterCap) != "-") m.globals["*CapSupport_PSSignatureSizeLetter:"] = c.letterCap;
    std::string page;
    EXPECT_TRUE(AdjustSignaturePaperSize(&m, "PaperSize", "BookletOutputPaperSize", &page));
    EXPECT_EQ(page, c.page) << c.locale << " " << c.a3 << " " << c.paper << " " << c.tabloidCap << c.letterCap;
  }
}

}  // namespace
}  // namespace Qvpf
