// Display infos over the sample model's real data manager and constraint
// handler: which kind a feature gets, what a refresh tells, and how a
// change goes back.
#include "dsp_info.h"

#include <gtest/gtest.h>

#include "model/testing/sample_model.h"

namespace Qvpf {
namespace {

// Checks the display infos from the state tables up to changes written to the model. The table
// test calls the mapping functions alone; the others create infos through CreateDspInfo over the
// fixture's data manager. Where rules matter, a test sets options, refreshes the constraint
// handler and only then updates the info, because the info takes its states from the handler.
// Return values are checked as closely as the contents, since true from an update means that
// something changed.
TEST(DisplayStateTables, FeatureAndOptionStates) {
  // 42 goes in as the state held so far. A row that expects 42 is a code that keeps the held
  // state.
  const struct {
    int code;
    DisplayState feature;
  } features[] = {{0, 0}, {7, 0}, {8, 7}, {9, 8}, {10, 9}, {11, 10}, {1, 42}, {6, 42}, {12, 42}};
  for (const auto& row : features) EXPECT_EQ(FeatureDisplayState(row.code, 42), row.feature) << row.code;
  const struct {
    int code;
    DisplayState quiet, warned;
  } options[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {4, 3, 3}, {5, 5, 4}, {6, 6, 6},
                 {7, 0, 0}, {9, 8, 8}, {10, 9, 9}, {0, 42, 42}, {8, 42, 42}, {12, 42, 42}};
  // The warning flag matters for codes 2, 3 and 5 only: code 2 gives 1 without it and 2 with it,
  // code 5 gives 5 and 4.
  for (const auto& row : options) {
    EXPECT_EQ(OptionDisplayState(row.code, 42, false, false), row.quiet) << row.code;
    EXPECT_EQ(OptionDisplayState(row.code, 42, true, false), row.warned) << row.code;
  }
  EXPECT_EQ(OptionDisplayState(10, 3, false, true), 3) << "a locked option keeps its state";
}

class DspInfoTest : public testing::SampleModelTest {
 protected:
  // Creation leaves the info unbound, so Update has to bind the feature before UpdateCurrentIndex
  // can read its stored value.
  std::unique_ptr<CDspInfo> Bound(const std::string& feature) {
    auto info = CreateDspInfo(data_.get(), feature, nullptr);
    EXPECT_NE(info, nullptr);
    info->Update(feature);
    info->UpdateCurrentIndex();
    return info;
  }
  // Walks option indexes, not list indexes, and drops the hidden ones, which gives the keywords in
  // the order the user sees them.
  std::vector<std::string> Listed(CDspInfo& info) {
    std::vector<std::string> out;
    for (unsigned i = 0; i < info.GetOptionCount(); ++i)
      if (info.GetOptionState(i) != kDisplayHidden) out.push_back(info.GetOptionKeyword(i));
    return out;
  }
};

TEST_F(DspInfoTest, KindFollowsOptionsAndLimits) {
  // The added feature has both options and a "*MaxLength:", the combination that makes a select
  // text.
  Build(false,
        "*Feature: FavoriteLabel\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(33)\n    *DefaultOption: \"One\"\n    *MaxLength: 32\n"
        "    *Option: One\n    {\n        *rcNameID: TXT.2690\n    }\n    *Option: Two\n    {\n        *rcNameID: TXT.2691\n    }\n}\n");
  const struct {
    const char* feature;
    const char* kind;
  } rows[] = {
      {"Duplex", "select"},               // options, no text limit
      {"FavoriteLabel", "select text"},   // options and "*MaxLength:"
      {"InsertPages", "value"},           // no options: "*MaxValue:" wins over "*MaxLength:"
      {"SecurePrintUserID", "text"},      // "*MaxLength:" only
      {"NoSuchFeature", "plain"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.feature);
    auto info = CreateDspInfo(data_.get(), row.feature, nullptr);
    ASSERT_NE(info, nullptr);
    std::string kind = "plain";
    // The select text is tried before the select because it derives from it; the other way round
    // it would be reported as "select".
    if (dynamic_cast<CDspInfo_SelectText*>(info.get()))
      kind = "select text";
    else if (dynamic_cast<CDspInfo_Select*>(info.get()))
      kind = "select";
    else if (dynamic_cast<CDspInfo_Value*>(info.get()))
      kind = "value";
    else if (dynamic_cast<CDspInfo_Text*>(info.get()))
      kind = "text";
    EXPECT_EQ(kind, row.kind);
    EXPECT_EQ(info->GetFeatureName(), "") << "not bound at creation";
  }
  // An unknown feature still gets a usable info, with zero counts and empty texts in place of
  // errors.
  auto plain = Bound("NoSuchFeature");
  EXPECT_EQ(plain->GetOptionCount(), 0u);
  EXPECT_EQ(plain->GetText(), u"");
  EXPECT_EQ(plain->GetMaxLength(), 0);
  EXPECT_EQ(plain->GetDisplayName(), u"") << "a feature without a display name";
  auto select_text = Bound("FavoriteLabel");
  EXPECT_EQ(select_text->GetMaxLength(), 32);
  EXPECT_EQ(select_text->GetOptionCount(), 2u);
}

TEST_F(DspInfoTest, BindingTheSameFeatureAgainChangesNothing) {
  // One feature of each kind but the select text. For Duplex the second call may load the options
  // again, and gives false only if they equal the held ones.
  for (const char* feature : {"Duplex", "SecurePrintUserID", "DelayedPrintTime", "NoSuchFeature"}) {
    SCOPED_TRACE(feature);
    auto info = CreateDspInfo(data_.get(), feature, nullptr);
    EXPECT_TRUE(info->SetFeature(feature));
    EXPECT_FALSE(info->SetFeature(feature));
  }
  auto duplex = Bound("Duplex");
  EXPECT_EQ(duplex->GetOptionCount(), 3u);
  EXPECT_FALSE(duplex->GetDisplayName().empty());
  // The same object takes over the other feature's options, so the first keyword is now one of
  // MediaType.
  EXPECT_TRUE(duplex->SetFeature("MediaType")) << "another feature";
  EXPECT_EQ(duplex->GetOptionKeyword(0), "Plain");
}

TEST_F(DspInfoTest, LimitsOfTextsAndValues) {
  auto text = Bound("SecurePrintUserID");
  EXPECT_EQ(text->GetMaxLength(), 32);
  EXPECT_EQ(text->GetMinLength(), 0) << "no \"*MinLength:\"";
  auto value = Bound("DelayedPrintTime");
  EXPECT_EQ(value->GetMaxValue(), 5947);
  EXPECT_EQ(value->GetMinValue(), 0);
  // 5947 has four digits and 0 has one, so the larger count, 4, becomes the length limit.
  EXPECT_EQ(value->GetMaxLength(), 4) << "the characters of the longer limit";
  EXPECT_EQ(value->GetMinLength(), 1);
}

TEST_F(DspInfoTest, RefreshTellsDisplayAndOptionStates) {
  // Without a finisher, and the finisher's tray chosen, the staples are
  // dimmed out.
  Set("Finisher", "None");
  Set("OutputBin", "FinisherTray");
  // The handler is refreshed after each round of settings, before any state is read, so that the
  // states follow the new values.
  handler_->RefreshFeaturesInfo();
  auto staple = Bound("Staple");
  EXPECT_EQ(staple->GetDisplayState(), kDisplayDisabled);
  Set("OutputBin", "Auto");
  handler_->RefreshFeaturesInfo();
  // The info stays bound across the change, so this update sees the move from disabled to normal
  // and reports it once.
  EXPECT_TRUE(staple->UpdateDisplayState());
  EXPECT_EQ(staple->GetDisplayState(), kDisplayNormal);
  EXPECT_FALSE(staple->UpdateDisplayState()) << "nothing changed since";

  // With one tray, the trays not installed leave the list.
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  auto bins = Bound("InputBin");
  EXPECT_EQ(Listed(*bins), (std::vector<std::string>{"Auto", "Tray1", "Bypass"}));
  // Five options with two hidden leave three.
  EXPECT_EQ(bins->CountListedOptions(5), 3u);
  // Listed are the options 0, 1 and 4, so list index 2 is option 4.
  EXPECT_EQ(bins->ListIndexToOptionIndex(2), 4u) << "the bypass tray, past the hidden ones";
  EXPECT_EQ(bins->ListIndexToOptionIndex(3), 0u) << "beyond the listed options";
  Set("TrayComposition", "3Tray");
  handler_->RefreshFeaturesInfo();
  // The infos were bound while two trays were hidden; their states now differ from the held ones,
  // which makes the update true.
  EXPECT_TRUE(bins->UpdateOptionStates());
  EXPECT_EQ(Listed(*bins).size(), 5u) << "states go back to 0 once no rule names them";
}

TEST_F(DspInfoTest, ChangesThroughTheConstraintHandlerAndCommits) {
  auto duplex = Bound("Duplex");
  EXPECT_EQ(duplex->GetCurrentIndex(), 0u);
  EXPECT_FALSE(duplex->SelectByListIndex(creator_.get(), 0)) << "already the current option";
  // List index 1 is also option 1 here, as no option is hidden.
  EXPECT_TRUE(duplex->SelectByListIndex(creator_.get(), 1));
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  EXPECT_FALSE(duplex->UpdateCurrentIndex()) << "the index was set with the change";

  // A duplex unit that is not installed refuses two-sided printing.
  Set("Duplex", "None");
  Set("DuplexOption", "False");
  handler_->RefreshFeaturesInfo();
  // Set wrote to the model behind the info's back, so the held index is still 1 and moves to 0
  // only now.
  EXPECT_TRUE(duplex->UpdateCurrentIndex());
  // The index moves to 2 before the handler refuses the change, while the stored option stays
  // "None".
  EXPECT_FALSE(duplex->SelectByListIndex(creator_.get(), 2));
  EXPECT_EQ(Get("Duplex"), "None");
  EXPECT_EQ(duplex->GetCurrentIndex(), 2u) << "kept until the next refresh";
  // Reading the stored "None" again takes the index from 2 back to 0.
  EXPECT_TRUE(duplex->UpdateCurrentIndex());
  EXPECT_EQ(duplex->GetCurrentIndex(), 0u);
  duplex->UpdateOptionStates();
  EXPECT_EQ(duplex->GetOptionState(1), 6) << "not allowed";
  // From index 0 the search tries 1 and 2, finds neither in state 0 or 1, and gives back the
  // current index.
  EXPECT_EQ(duplex->GetNextSelectableIndex(), 0u) << "no other option can be reached";

  // Texts and values are written without the constraint handler.
  auto text = Bound("SecurePrintUserID");
  text->SetText(u"alice");
  EXPECT_TRUE(text->Commit());
  std::u16string stored;
  ASSERT_EQ(data_->GetOptionW("SecurePrintUserID", &stored), S_OK);
  EXPECT_EQ(stored, u"alice");
  EXPECT_FALSE(text->Commit()) << "the same text again";
  auto value = Bound("DelayedPrintTime");
  EXPECT_TRUE(value->ChangeValue(creator_.get(), 5150));
  EXPECT_EQ(Get("DelayedPrintTime"), "5150");
  // The value equals the held one, so nothing is applied and the result is false.
  EXPECT_FALSE(value->ChangeValue(creator_.get(), 5150));
  // ChangeValue already holds 5150, the number now stored, so there is nothing to take over.
  EXPECT_FALSE(value->UpdateCurrentIndex());
}

TEST_F(DspInfoTest, SelectTextFindsItsOptionByDisplayName) {
  Build(false,
        "*Feature: FavoriteLabel\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(33)\n    *DefaultOption: \"One\"\n    *MaxLength: 32\n"
        "    *Option: One\n    {\n        *rcNameID: TXT.2690\n    }\n    *Option: Two\n    {\n        *rcNameID: TXT.2691\n    }\n}\n");
  auto info = Bound("FavoriteLabel");
  // The text is taken from the info itself, so the test does not depend on the wording of the
  // string resource.
  const std::u16string second = info->GetOptionDisplayName(1);
  // The display text is stored, not the keyword "Two", so only a search by display name can find
  // option 1.
  ASSERT_EQ(data_->SetOptionW("FavoriteLabel", second), S_OK);
  EXPECT_TRUE(info->UpdateCurrentIndex());
  EXPECT_EQ(info->GetText(), second);
  EXPECT_EQ(info->GetCurrentIndex(), 1u);
  EXPECT_FALSE(info->UpdateCurrentIndex()) << "the same text";
  EXPECT_EQ(info->GetCurrentIndex(), 2u) << "then no option is chosen";
}

}  // namespace
}  // namespace Qvpf
