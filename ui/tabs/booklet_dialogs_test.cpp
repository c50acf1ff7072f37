// The booklet, folding and trimmer dialogs' rules over the sample model:
// the booklet maximum read from its option, the limit tests and the
// handlers that lower the sheet count, the fold titles' states, the centre
// margin's unit conversions and the trimmer's mirror.
#include <gtest/gtest.h>

#include <climits>

#include "booklet_dialog.h"
#include "booklet_limits.h"
#include "folding_dialog.h"
#include "model/testing/sample_model.h"
#include "trimmer_dialog.h"

namespace Qvpf {
namespace {

// More keywords of the maximum, and a rule that greys one C tri-fold only.
const char kExtra[] = R"(
*Feature: MaxBookletNumber
{
    *Option: 20
    *Option: Sheets_99999999999
    *Option: Max_12b
    *Option: Sheets_
}
*Feature: DimOneFold
{
    *OEMDataType: TEMPORARY
    *DataType: BYTE
    *InputType: PickOne
    *DefaultOption: Off
    *Option: Off
    *Option: On
}
*ConstraintsArray: OneTriFold
{
    *Constraint: LIST(DimOneFold.On, SILENTCHANGE, FoldingType.Off)
    *Constraint: LIST(FoldingType.CTriFoldSingleInside, DIMOUT, NONE)
}
)";

class BookletDialogsTest : public testing::SampleModelTest {
 protected:
  void SetUp() override {
    SampleModelTest::SetUp();
    Build(false, kExtra);
  }
  void SetAll(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    for (const auto& [feature, option] : pairs) Set(feature, option);
  }
};

TEST_F(BookletDialogsTest, MaximumIsTheNumberAfterTheLastUnderscore) {
  const std::pair<const char*, int> cases[] = {
      {"Sheets_15", 15}, {"Sheets_20", 20}, {"20", 20}, {"Max_12b", 12}, {"Sheets_", 0},
      // More digits than an int holds: no smaller limit than the largest.
      {"Sheets_99999999999", INT_MAX},
  };
  for (const auto& [option, sheets] : cases) {
    Set("MaxBookletNumber", option);
    EXPECT_EQ(GetMaxBookletSheets(data_.get()), sheets) << option;
  }
}

// Booklet, fold and staple, 25 sheets over a maximum of 15.
TEST_F(BookletDialogsTest, LimitTestsNeedEveryCondition) {
  struct Case {
    const char* pdl;
    const char* divide;
    const char* finishing;
    const char* sheets;
    bool divideOver, finishingOver, foldOver, subsetOver;
  };
  const Case cases[] = {
      {"PS", "CustomSubsets", "FoldAndStaple", "25", true, true, true, true},
      {"RQTM", "CustomSubsets", "FoldAndStaple", "25", true, false, false, true},
      {"PS", "CustomSubsets", "FoldAndStaple", "15", false, false, false, false},
      {"PS", "AutoSubsets", "FoldAndStaple", "25", true, false, false, false},
      {"PS", "CustomSubsets", "Fold", "25", false, true, true, false},
  };
  for (const Case& c : cases) {
    SetAll({{"PageLayout", "Booklet"}, {"MaxBookletNumber", "Sheets_15"}, {"PDLKind", c.pdl}, {"Divide", c.divide},
            {"BookletFinishing", c.finishing}});
    ASSERT_EQ(data_->SetOptionW("SheetsPerSubsets", std::u16string(c.sheets, c.sheets + strlen(c.sheets))), S_OK);
    const std::string at = std::string(c.pdl) + " " + c.divide + " " + c.finishing + " " + c.sheets;
    EXPECT_EQ(IsDivideOverBookletLimit(data_.get(), "Divide", "CustomSubsets"), c.divideOver) << at;
    EXPECT_EQ(IsBookletFinishingOverLimit(data_.get(), "BookletFinishing", "FoldAndStaple"), c.finishingOver) << at;
    EXPECT_EQ(IsFoldOverBookletLimit(data_.get(), "FoldingType", "BiFoldAndStapleMultiple"), c.foldOver) << at;
    EXPECT_EQ(IsSubsetOverSaddleStitchLimit(data_.get()), c.subsetOver) << at;
  }
  // Another choice than the one that staples is never over the limit.
  EXPECT_FALSE(IsDivideOverBookletLimit(data_.get(), "Divide", "AutoSubsets"));
  EXPECT_FALSE(IsFoldOverBookletLimit(data_.get(), "FoldingType", "BiFoldMutiple"));
  // Without a booklet nothing is.
  Set("PageLayout", "None");
  EXPECT_FALSE(IsDivideOverBookletLimit(data_.get(), "Divide", "CustomSubsets"));
  EXPECT_FALSE(IsSubsetOverSaddleStitchLimit(data_.get()));
}

// Over the limit the divide choice is a silent change that lowers the
// count to the maximum; a DQZ model asks, naming the four settings.
TEST_F(BookletDialogsTest, DivideOverTheLimitLowersTheCount) {
  SetAll({{"PageLayout", "Booklet"}, {"BookletFinishing", "FoldAndStaple"}, {"MaxBookletNumber", "Sheets_15"}});
  ASSERT_EQ(data_->SetOptionW("SheetsPerSubsets", u"25"), S_OK);
  for (const char* pdl : {"RQTM", "DQZ"}) {
    Set("PDLKind", pdl);
    CCstHandler_Divide handler(data_->GetCstHandler(), data_.get());
    CWhyCstInfo why;
    ASSERT_TRUE(handler.ExplainAndReset(0, 0, "Divide", "CustomSubsets", &why));
    const bool dqz = std::string(pdl) == "DQZ";
    EXPECT_EQ(why.GetResultCode(), dqz ? kCstSelectionChange : kCstSilentChange) << pdl;
    std::vector<std::string> causes;
    for (const auto& cause : why.GetCauses()) causes.push_back(cause->feature + "=" + cause->option);
    if (dqz) {
      EXPECT_EQ(causes, (std::vector<std::string>{"SheetsPerSubsets=25", "PageLayout=Booklet", "Divide=CustomSubsets",
                                                  "BookletFinishing=FoldAndStaple"}));
    }
    CFinalSolutionsInfo final;
    ASSERT_TRUE(handler.ChangeOption(0, 0, "Divide", "CustomSubsets", &final));
    EXPECT_TRUE(final.Contains("SheetsPerSubsets", "15")) << pdl;
    EXPECT_TRUE(final.Contains("Divide", "CustomSubsets")) << pdl;
  }
  // Applied through the handler, the count follows.
  Set("PDLKind", "RQTM");
  CCstHandler_Divide handler(data_->GetCstHandler(), data_.get());
  ASSERT_TRUE(data_->ApplyOptionSilently("Divide", "CustomSubsets", &handler));
  EXPECT_EQ(Get("SheetsPerSubsets"), "15");
  EXPECT_EQ(Get("Divide"), "CustomSubsets");
}

// Fold and staple lowers the count on a PostScript model only; so does the
// stapled multi-sheet fold.
TEST_F(BookletDialogsTest, StapledFinishingLowersTheCountOnPostScriptOnly) {
  SetAll({{"PageLayout", "Booklet"}, {"Divide", "CustomSubsets"}, {"MaxBookletNumber", "Sheets_15"}});
  for (const char* pdl : {"PS", "PCL"}) {
    Set("PDLKind", pdl);
    const bool ps = std::string(pdl) == "PS";
    ASSERT_EQ(data_->SetOptionW("SheetsPerSubsets", u"30"), S_OK);
    CCstHandler_BookletFinishing finishing(data_->GetCstHandler(), data_.get());
    CFinalSolutionsInfo final;
    ASSERT_TRUE(finishing.ChangeOption(0, 0, "BookletFinishing", "FoldAndStaple", &final));
    EXPECT_EQ(final.Contains("SheetsPerSubsets", "15"), ps) << pdl;
    CCstHandler_FoldingType fold(data_->GetCstHandler(), data_.get());
    CWhyCstInfo why;
    ASSERT_TRUE(fold.ExplainAndReset(0, 0, "FoldingType", "BiFoldAndStapleMultiple", &why));
    if (ps) {
      EXPECT_EQ(why.GetResultCode(), kCstSilentChange);
    }
    CFinalSolutionsInfo folded;
    ASSERT_TRUE(fold.ChangeOption(0, 0, "FoldingType", "BiFoldAndStapleMultiple", &folded));
    EXPECT_EQ(folded.Contains("SheetsPerSubsets", "15"), ps) << pdl;
  }
}

// A title greys only when both folds of its group are greyed.
TEST_F(BookletDialogsTest, FoldTitleFollowsBothOfItsFolds) {
  struct Case {
    const char* paper;
    const char* dimOne;
    int cTitle, zTitle;
  };
  const Case cases[] = {
      {"A4", "Off", kCstNormal, kCstNormal},
      {"A4", "On", kCstNormal, kCstNormal},  // one C tri-fold greyed
      {"A5", "Off", kCstDimout, kCstDimout},
  };
  for (const Case& c : cases) {
    SetAll({{"PaperSize", c.paper}, {"DimOneFold", c.dimOne}});
    CCstHandler_FoldingType handler(data_->GetCstHandler(), data_.get());
    EXPECT_EQ(handler.GetFeatureAction("CTriFoldSingleTitle"), c.cTitle) << c.paper << " " << c.dimOne;
    EXPECT_EQ(handler.GetFeatureAction("ZTriFoldSingleTitle"), c.zTitle) << c.paper << " " << c.dimOne;
    EXPECT_EQ(handler.GetFeatureAction("BiFoldSingleTitle"), kCstNormal);
    // Any other name is the rules' own state.
    EXPECT_EQ(handler.GetFeatureAction("FoldingType"), data_->GetCstHandler()->GetFeatureAction("FoldingType"));
  }
}

TEST(CenterMarginUnits, ConvertsByTheUnit) {
  struct Case {
    int shown, unit, stored;
  };
  // Hundredths of an inch in, whole millimetres (in tenths) stored.
  const Case toStored[] = {{50, 1, 130}, {10, 1, 30}, {0, 1, 0}, {120, 2, 0}, {125, 0, 125}};
  for (const Case& c : toStored) EXPECT_EQ(CenterMarginToStored(c.shown, c.unit), c.stored) << c.shown;
  struct Back {
    int stored, unit, maximum, minimum, shown;
  };
  const Back toShown[] = {
      {130, 1, 400, 0, 50},   // 5.118 tenths of an inch, rounded
      {300, 1, 400, 0, 120},  // 11.81, rounded up
      {300, 1, 300, 0, 110},  // at the maximum: cut, so it stays in range
      {0, 1, 300, 0, 0},
      {130, 2, 300, 0, 0},
      {130, 0, 300, 0, 130},
  };
  for (const Back& c : toShown)
    EXPECT_EQ(CenterMarginToShown(c.stored, c.unit, c.maximum, c.minimum), c.shown) << c.stored << " " << c.maximum;
}

// A4's long edge is 297 mm: the box shows what is left of half of it.
TEST_F(BookletDialogsTest, TrimWidthIsMirroredAgainstHalfTheLongEdge) {
  SetAll({{"BookletTrim", "On"}, {"PaperSize", "A4"}});
  int edge = 0;
  ASSERT_TRUE(GetStandardPaperLongEdge(data_.get(), &edge));
  EXPECT_EQ(edge, 2970);
  EXPECT_EQ(MirrorTrimWidth(50, data_.get()), 1435);
  EXPECT_EQ(MirrorTrimWidth(1435, data_.get()), 50);

  ASSERT_EQ(data_->SetOptionInt("TrimWidth", 50), S_OK);
  CDspInfo_TrimWidth info(data_.get());
  ASSERT_TRUE(info.SetFeature("TrimWidth"));
  EXPECT_EQ(info.GetMinValue(), 1285);
  EXPECT_EQ(info.GetMaxValue(), 1485);
  EXPECT_TRUE(info.UpdateCurrentIndex());
  EXPECT_EQ(info.GetValue(), 1435);
  info.SetValue(1400);
  EXPECT_TRUE(info.Commit());
  int stored = 0;
  ASSERT_EQ(data_->GetOptionInt("TrimWidth", &stored), S_OK);
  EXPECT_EQ(stored, 85);

  // Trimming off: the kept long edge, whatever the paper is now.
  SetAll({{"BookletTrim", "Off"}, {"PaperSize", "A5"}});
  ASSERT_EQ(data_->SetOptionInt("TrimWidthLongEdgeSize", 2970), S_OK);
  EXPECT_EQ(MirrorTrimWidth(85, data_.get()), 1400);
  ASSERT_EQ(data_->SetOptionInt("TrimWidthLongEdgeSize", 0), S_OK);
  EXPECT_EQ(MirrorTrimWidth(85, data_.get()), -85);
}

TEST(TrimWidthTexts, RangeLimitsAndInches) {
  EXPECT_EQ(TrimTenthsToHundredthsInch(127), 50);
  EXPECT_EQ(TrimTenthsToHundredthsInch(-127), -50);
  EXPECT_EQ(TrimTenthsToHundredthsInch(1485), 585);
  EXPECT_EQ(FormatTrimRangeValue(1285, false, u"."), u"128.5");
  EXPECT_EQ(FormatTrimRangeValue(-50, true, u","), u"0,50");
  EXPECT_EQ(FormatTrimRangeValue(585, true, u"."), u"5.85");
}

}  // namespace
}  // namespace Qvpf
