// Picking a favourite on the sample printer (whose rules of opening take
// two-sided printing off transparencies): its values become the current
// settings, the rules of opening run, the user hears of their changes, and
// the settings are seen to differ from it or not.
#include "favorite_apply.h"

#include <gtest/gtest.h>

#include <string>

#include "favorite_command.h"
#include "model/testing/sample_model.h"

namespace Qvpf::testing {
namespace {

class FavoriteApply : public SampleModelTest {
 protected:
  std::u16string Stored(CUICmd_Favorite& store, const std::u16string& name, const char* feature) {
    std::u16string value;
    bool isDefault = false;
    store.ReadValue(name, feature, &value, &isDefault);
    return value;
  }
  void Answer(int button) {
    velwin::msgbox::SetPolicy([button](const velwin::msgbox::Record&) { return button; });
  }
};

TEST_F(FavoriteApply, AUserFavoriteTheRulesChangeAsksAndIsMendedOnlyOnOk) {
  Build(false);
  for (const int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer);
    CUICmd_Favorite store(data_.get());
    store.DeleteEntry(u"Slides");
    ASSERT_TRUE(store.AddEntry(u"Slides"));
    ASSERT_TRUE(store.SaveValue(u"Slides", "MediaType", u"Transparency"));
    ASSERT_TRUE(store.SaveValue(u"Slides", "Duplex", u"DuplexLongEdge"));
    Set("Duplex", "None");
    velwin::msgbox::ClearRecords();
    Answer(answer);
    const FavoriteApplyResult result =
        ApplyFavorite(data_.get(), &store, u"Slides", "SelectFavoriteName", nullptr);
    EXPECT_TRUE(result.applied);
    EXPECT_EQ(result.message, 59);
    ASSERT_EQ(result.told.size(), 1u);
    EXPECT_EQ(result.told[0].feature, "Duplex");
    ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
    EXPECT_EQ(velwin::msgbox::Records()[0].caption, u"Settings Not Available");
    // The current settings follow the favourite and the rules either way.
    EXPECT_EQ(Get("MediaType"), "Transparency");
    EXPECT_EQ(Get("Duplex"), "None");
    // Only OK brings the favourite in line.
    EXPECT_EQ(Stored(store, u"Slides", "Duplex"), answer == IDOK ? u"None" : u"DuplexLongEdge");
  }
}

TEST_F(FavoriteApply, ABuiltInFavoriteTellsAndAVanishedOneDoesNothing) {
  Build(false);
  CUICmd_Favorite store(data_.get());
  // "2-Sided" fits: no message.
  FavoriteApplyResult result = ApplyFavorite(data_.get(), &store, u"2-Sided", "SelectFavoriteName", nullptr);
  EXPECT_TRUE(result.applied);
  EXPECT_EQ(result.message, 0);
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  EXPECT_TRUE(velwin::msgbox::Records().empty());
  // "Transparencies" asks for two-sided transparencies: the rules of
  // opening take two-sided off, message 60 tells it, nothing is stored.
  result = ApplyFavorite(data_.get(), &store, u"Transparencies", "SelectFavoriteName", nullptr);
  EXPECT_EQ(result.message, 60);
  EXPECT_EQ(Get("MediaType"), "Transparency");
  EXPECT_EQ(Get("Duplex"), "None");
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  EXPECT_EQ(Stored(store, u"Transparencies", "Duplex"), u"DuplexLongEdge");
  // A favourite gone from the store is not applied.
  result = ApplyFavorite(data_.get(), &store, u"Nobody", "SelectFavoriteName", nullptr);
  EXPECT_FALSE(result.applied);
  EXPECT_EQ(velwin::msgbox::Records().size(), 1u);
}

TEST_F(FavoriteApply, ValuesTheCustomizationLocksAreKeptAndTold) {
  Build(true);
  ASSERT_EQ(Get("Duplex"), "DuplexLongEdge");
  CUICmd_Favorite store(data_.get());
  ASSERT_TRUE(store.AddEntry(u"Single"));
  ASSERT_TRUE(store.SaveValue(u"Single", "Duplex", u"None"));
  const FavoriteApplyResult result = ApplyFavorite(data_.get(), &store, u"Single", "SelectFavoriteName", nullptr);
  EXPECT_TRUE(result.refused);
  EXPECT_EQ(result.message, 112);
  EXPECT_EQ(Get("Duplex"), "DuplexLongEdge");
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  EXPECT_EQ(velwin::msgbox::Records()[0].caption, u"Settings Locked");
}

TEST_F(FavoriteApply, ChangedAgainstThePickedFavorite) {
  Build(false);
  CUICmd_Favorite store(data_.get());
  ASSERT_EQ(ApplyFavorite(data_.get(), &store, u"2-Sided", "SelectFavoriteName", nullptr).message, 0);
  ASSERT_EQ(data_->SetOptionW("FavoriteCurrentSelName", u"2-Sided"), S_OK);
  const auto changed = [&] {
    const bool answer = UpdateFavoriteChanged(data_.get(), &store);
    std::string option;
    data_->GetOption("IsFavoriteChanged", &option);
    EXPECT_EQ(option, answer ? "True" : "False");
    return answer;
  };
  EXPECT_FALSE(changed());
  // The output bin follows the job, not the favourite.
  Set("OutputBin", "CenterTray");
  EXPECT_FALSE(changed());
  Set("Duplex", "None");
  EXPECT_TRUE(changed());
  Set("Duplex", "DuplexLongEdge");
  EXPECT_FALSE(changed());
  // Without a picked favourite nothing is compared.
  ASSERT_EQ(data_->SetOptionW("FavoriteCurrentSelName", u""), S_OK);
  Set("Duplex", "None");
  EXPECT_FALSE(changed());
}

TEST_F(FavoriteApply, TheChangeCheckSkipsWhatFollowsTheJob) {
  Build(false);
  struct Case {
    const char* feature;
    bool skipped;
  } cases[] = {{"OutputBin", true},           {"Resolution", true},
               {"MarginsEntry3_SelectedFormName", true}, {"MarginsEntry7_SelectedFormName", false},
               {"Duplex", false},             {"WarningDisplaying", false}};
  for (const auto& c : cases) EXPECT_EQ(IsSkippedByChangeCheck(data_.get(), c.feature), c.skipped) << c.feature;
}

}  // namespace
}  // namespace Qvpf::testing
