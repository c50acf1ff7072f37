// The perfect-binding, creep and tab-shift rules over the sample model: the
// summary's length text, the picture tables, the cut method's reset of the
// fine adjustments, the rounded margin limits and the shift templates.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "constraint/rule/cst_info.h"
#include "creep_controls.h"
#include "dsp_info.h"
#include "cut_method.h"
#include "model/testing/sample_model.h"
#include "pb_pictures.h"
#include "pb_summary.h"
#include "tab_shift_controls.h"

namespace Qvpf {
namespace {

class FinishingAdjustRules : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false);
  }
};

TEST_F(FinishingAdjustRules, LengthTextInTheBindingUnit) {
  struct Case {
    const char* units;
    const char* value;
    const char16_t* text;  // nullptr: no number
  };
  const Case cases[] = {
      {"Millimeter", "25", u"2.5 mm"},
      {"Millimeter", "-25", u"-2.5 mm"},
      {"Millimeter", "0", u"0.0 mm"},
      {"Millimeter", "0x19", u"2.5 mm"},
      // A hundred times the count no longer fits 32 bits from 22 on.
      {"Millimeter", "-2147483648", u"-214748364.8 mm"},
      {"Millimeter", "2147483647", u"214748364.7 mm"},
      {"Inches", "25", u"0.10 inch"},
      {"Inches", "254", u"1.00 inch"},
      {"Inches", "-13", u"-0.05 inch"},
      {"Inches", "2147483647", u"8454660.03 inch"},
      {"Inches", "1", u"0.00 inch"},
      {"Millimeter", "", nullptr},
      {"Millimeter", "abc", nullptr},
      {"Millimeter", "12abc", nullptr},
      {"Millimeter", "2147483648", nullptr},
      {"Inches", "0x", nullptr},
  };
  for (const Case& c : cases) {
    Set("PerfectBindingUnits", c.units);
    const std::optional<std::u16string> text = FormatLength(data_.get(), c.value);
    if (!c.text) {
      EXPECT_FALSE(text) << c.value;
      continue;
    }
    ASSERT_TRUE(text) << c.value;
    EXPECT_EQ(*text, c.text) << c.units << " " << c.value;
  }
}

// Without a known unit only the sign and the blank are left.
TEST(LengthText, OtherUnitGivesTheSignAlone) {
  EXPECT_EQ(FormatLengthIn("-25", "Point", u"pt"), u"- ");
  EXPECT_EQ(FormatLengthIn("25", "", u""), u" ");
  EXPECT_EQ(FormatLengthIn("x", "Point", u""), std::nullopt);
}

TEST(PerfectBindingPictures, TablesByBindingPositionAndCutMethod) {
  struct Case {
    int binding, cut, cutPicture, shiftPicture;
  };
  const Case cases[] = {
      {0, 0, 28469, 28566}, {0, 1, 28480, 28567}, {0, 2, 28481, 28568}, {1, 0, 28482, 28569},
      {1, 2, 28484, 28571}, {2, 0, 28485, 28572}, {2, 2, 28487, 28574},
      // Outside the tables: the first picture.
      {3, 0, 28469, 28566}, {0, -1, 28469, 28566}, {-1, 2, 28469, 28566},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CutMethodPictureId(c.binding, c.cut), c.cutPicture) << c.binding << "," << c.cut;
    EXPECT_EQ(FinishingSizeShiftPictureId(c.binding, c.cut), c.shiftPicture) << c.binding << "," << c.cut;
  }
  for (const auto& [option, index] : std::initializer_list<std::pair<const char*, int>>{
           {"OFF", 0}, {"FACE", 1}, {"FULLBLEED", 2}, {"CutMinForeEdge", 1}, {"CutMinThreeEdges", 2}, {"Auto", 0},
           {"", 0}})
    EXPECT_EQ(CutMethodIndexOf(option), index) << option;
}

TEST_F(FinishingAdjustRules, PicturesFollowTheSettings) {
  Set("BindingPosition", "TopBind");
  Set("CutMethod", "CutMinThreeEdges");
  EXPECT_EQ(CutMethodPictureId(BindingPositionIndex(data_.get()), GetCutMethodIndex(data_.get())), 28484);
  // "Auto" takes the method the sizes give: equal sizes cut nothing.
  Set("CutMethod", "Auto");
  Set("BodyPaperSize", "A4");
  Set("FinishingSize", "A4");
  std::string resolved;
  ASSERT_TRUE(ResolveAutoCutMethod(data_.get(), &resolved));
  EXPECT_EQ(resolved, "OFF");
  // A smaller finished size cuts all three edges.
  Set("FinishingSize", "A5");
  ASSERT_TRUE(ResolveAutoCutMethod(data_.get(), &resolved));
  EXPECT_EQ(resolved, "FULLBLEED");
  EXPECT_EQ(GetCutMethodIndex(data_.get()), 2);
  // A finished size larger than the body fits no method: "Auto" stays.
  Set("FinishingSize", "A3");
  EXPECT_FALSE(ResolveAutoCutMethod(data_.get(), &resolved));
  EXPECT_EQ(GetCutMethodIndex(data_.get()), 0);
}

TEST_F(FinishingAdjustRules, NewCutMethodResetsTheAdjustmentsInTheSameChange) {
  CCstHandler_CutMethod cut(handler_.get(), data_.get());
  CWhyCstInfo why;
  ASSERT_TRUE(cut.Explain(0, 0, "CutMethod", "CutMinForeEdge", &why, false));
  EXPECT_GE(why.GetResultCode(), kCstSilentChange);
  CFinalSolutionsInfo final;
  ASSERT_TRUE(cut.ChangeOption(0, 0, "CutMethod", "CutMinForeEdge", &final));
  for (const char* feature : kCutMethodResetFeatures) {
    const std::string fallback = std::string(feature).rfind("Enable", 0) == 0 ? "False" : "0";
    EXPECT_TRUE(final.Contains(feature, fallback)) << feature;
  }
  // The current method again: nothing to reset.
  CWhyCstInfo same;
  ASSERT_TRUE(cut.Explain(0, 0, "CutMethod", "Auto", &same, false));
  EXPECT_EQ(same.GetResultCode(), 0);
  CFinalSolutionsInfo none;
  ASSERT_TRUE(cut.ChangeOption(0, 0, "CutMethod", "Auto", &none));
  for (const char* feature : kCutMethodResetFeatures) EXPECT_FALSE(none.Contains(feature, "0")) << feature;
  // Another feature's change passes unchanged.
  CFinalSolutionsInfo other;
  ASSERT_TRUE(cut.ChangeOption(0, 0, "BindingPosition", "TopBind", &other));
  EXPECT_FALSE(other.Contains("EnableFinishingSizeShift", "False"));
}

// The rules give "CutMethod" a new option while resolving another change:
// the adjustments are reset as well.
class CCstHandler_BringsCutMethod : public CCstHandler_Override {
 public:
  using CCstHandler_Override::CCstHandler_Override;
  bool ChangeOption(int r1, int r2, const std::string& feature, const std::string& option,
                    CFinalSolutionsInfo* final) override {
    if (!CCstHandler_Override::ChangeOption(r1, r2, feature, option, final)) return false;
    final->SetSolution("CutMethod", "CutMinThreeEdges");
    return true;
  }
};

TEST_F(FinishingAdjustRules, CutMethodChangedByTheRulesResetsToo) {
  CCstHandler_BringsCutMethod rules(handler_.get());
  CCstHandler_CutMethod cut(&rules, data_.get());
  CFinalSolutionsInfo final;
  ASSERT_TRUE(cut.ChangeOption(0, 0, "BindingPosition", "TopBind", &final));
  EXPECT_TRUE(final.Contains("CutMethod", "CutMinThreeEdges"));
  EXPECT_TRUE(final.Contains("CoverPositionShift_Horizontal", "0"));
  EXPECT_TRUE(final.Contains("EnableTrimPositionShift", "False"));
}

// The summary's lines: "label: value", the label cut before a "%s", the
// label alone when the named feature cannot be read or holds no number.
TEST_F(FinishingAdjustRules, SummaryLinesNameTheirFeaturesValues) {
  Build(false, R"(
*Feature: TestSummary
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: CutMethod
    *Option: CutMethod
    {
        *rcNameID: RESDLL.StringRes.64808
    }
    *Option: FinishingSizeShift_Fore
    {
        *rcNameID: RESDLL.StringRes.13096
    }
    *Option: NoSuchFeature
    {
        *rcNameID: RESDLL.StringRes.64819
    }
    *Option: CreepSize
    {
        *rcNameID: RESDLL.StringRes.64836
    }
}
)");
  Set("PerfectBindingUnits", "Millimeter");
  Set("CutMethod", "CutMinForeEdge");
  Set("FinishingSizeShift_Fore", "-25");
  CListBox_PB_Summary list(nullptr, data_.get(), nullptr, "LST_C010_PerfectBindingSettingSummary", "");
  list.SetDspInfo(CreateDspInfo(data_.get(), "TestSummary", nullptr));
  ASSERT_TRUE(list.GetDspInfo()->SetFeature("TestSummary"));
  ASSERT_EQ(list.GetDspInfo()->GetOptionCount(), 4u);
  EXPECT_EQ(list.BuildLine(0), u"Cut Method: Cut Fore Edge");
  EXPECT_EQ(list.BuildLine(1), u"Custom length : -2.5 mm");
  EXPECT_EQ(list.BuildLine(2), u"Fore Edge");
  // Not a length feature: the value as the feature names it, no unit.
  EXPECT_EQ(list.BuildLine(3), u"Creep Size: 0");
}

TEST(CreepMarginLimits, RoundedAwayFromZeroAtTheShownPrecision) {
  struct Case {
    int limit, scale, digits, shown;
  };
  const Case cases[] = {
      {25, 10, 0, 30}, {-25, 10, 0, -30}, {0, 10, 0, 0}, {24, 10, 0, 29},
      // As many digits shown as stored: nothing to round.
      {25, 10, 1, 25}, {-7, 100, 2, -7},
      // Inches: a hundredth stored, a tenth shown.
      {25, 100, 1, 30}, {1, 100, 0, 51}, {-1, 100, 0, -51},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RoundLimitAwayFromZero(c.limit, c.scale, c.digits), c.shown)
        << c.limit << " scale " << c.scale << " digits " << c.digits;
}

TEST(TabShiftTemplates, FixTheValueButForACustomShift) {
  EXPECT_EQ(TabShiftTemplateValue("LetterTemplate"), 127);
  EXPECT_EQ(TabShiftTemplateValue("A4Template"), 127);
  EXPECT_EQ(TabShiftTemplateValue("NoShift"), 0);
  EXPECT_EQ(TabShiftTemplateValue("Custom"), std::nullopt);
  EXPECT_EQ(TabShiftTemplateValue(""), std::nullopt);
}

}  // namespace
}  // namespace Qvpf
