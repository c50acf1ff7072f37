// The finisher pictures' choices over the sample model with the settings a
// test adds (four staples, collation, the feature set): the order of
// picture A's tables, the Z-fold bind sides, the punch sets, and features
// the model lacks.
#include "finisher_pictures.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

const char kMore[] =
    "*Feature: StapleInMenu\n{\n    *Option: Staple4\n}\n"
    "*Feature: Collate\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Feature: pfsst_FeatureSet\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: BV\n    *Option: BV\n    *Option: QV\n}\n";

using Settings = std::vector<std::pair<const char*, const char*>>;

class FinisherPicturesTest : public testing::SampleDialogTest {
 protected:
  // The sample's finishing all off, then the case's settings.
  void Load(const Settings& settings, const std::string& extra = kMore) {
    Build(false, extra);
    for (const auto& [feature, option] : Settings{{"FoldingType", "Off"}, {"ZFoldHalfSheet", "Off"},
                                                  {"BookletFinishing", "Off"}, {"StapleInMenu", "Off"},
                                                  {"PunchHoleInMenu", "None"}})
      data_->SetOption(feature, option);
    for (const auto& [feature, option] : settings)
      ASSERT_EQ(data_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
};

TEST_F(FinisherPicturesTest, PictureA) {
  const struct {
    Settings settings;
    int picture;
  } cases[] = {
      {{{"Collate", "On"}}, 10022},
      {{{"Collate", "Off"}}, 10023},
      // A punch and nothing else: no picture A.
      {{{"PunchHoleInMenu", "2Holes"}}, 0},
      {{{"FoldingType", "CTriFoldSingleOutside"}}, 55683},
      {{{"BookletFinishing", "FoldAndStaple"}}, 55681},
      {{{"BookletFinishing", "Fold"}}, 55680},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_TL_L_TL"}}, 58014},
      {{{"StapleInMenu", "Staple1"}, {"1Staple", "P_BR_L_BL"}}, 55121},
      {{{"StapleInMenu", "Staple2"}, {"2Staple", "P_R_L_B"}}, 55154},
      {{{"StapleInMenu", "Staple4"}, {"2Staple", "P_B_L_L"}}, 58004},
      // Z-fold: by the bind side; a punch without staples gives none.
      {{{"ZFoldHalfSheet", "On"}, {"ZFoldHalfSheetOrientation", "LeftBind"}}, 55252},
      {{{"ZFoldHalfSheet", "On"}, {"ZFoldHalfSheetOrientation", "RightBind"}}, 55239},
      {{{"ZFoldHalfSheet", "On"}, {"PunchHoleInMenu", "2Holes"}}, 0},
      {{{"ZFoldHalfSheet", "On"}, {"StapleInMenu", "Staple2"}, {"ZFoldHalfSheetOrientation", "RightBind"}}, 55245},
      {{{"ZFoldHalfSheet", "On"}, {"StapleInMenu", "Staple1"}, {"1Staple", "P_BR_L_BL"}}, 55243},
      {{{"ZFoldHalfSheet", "On"},
        {"StapleInMenu", "Staple1"},
        {"1Staple", "P_TR_L_BR"},
        {"ZFoldHalfSheetOrientation", "RightBind"}},
       55242},
      {{{"ZFoldHalfSheet", "On"}, {"StapleInMenu", "Staple1"}, {"EnableMixSizePrint", "True"}}, 55240},
      // Mixed sizes fitted to orientation bind on the left whatever is set.
      {{{"ZFoldHalfSheet", "On"},
        {"ZFoldHalfSheetOrientation", "RightBind"},
        {"pfsst_MixSizeSettingPattern", "Second"},
        {"FitToOrientation", "On"},
        {"EnableMixSizePrint", "True"}},
       55252},
  };
  for (const auto& c : cases) {
    Load(c.settings);
    EXPECT_EQ(GetFinisherPictureA(data_.get()), c.picture) << ::testing::PrintToString(c.settings);
  }
}

TEST_F(FinisherPicturesTest, PictureB) {
  const struct {
    Settings settings;
    int picture;
  } cases[] = {
      {{}, 0},
      {{{"HolePunchingSettings", "2_Holes"}, {"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_T_L_R"}}, 55190},
      {{{"HolePunchingSettings", "2_4_Holes"}, {"PunchHoleInMenu", "CoilPunch"}, {"2Staple", "P_L_L_T"}}, 55189},
      {{{"HolePunchingSettings", "2_4_Holes"},
        {"PunchHoleInMenu", "CoilPunch"},
        {"pfsst_FeatureSet", "QV"},
        {"2Staple", "P_L_L_T"}},
       55193},
      {{{"HolePunchingSettings", "2_4_Holes"}, {"PunchHoleInMenu", "2Holes"}, {"2Staple", "P_R_L_B"}}, 55196},
      {{{"HolePunchingSettings", "None"}, {"CoilPunch", "True"}, {"PunchHoleInMenu", "2Holes"}}, 55189},
      {{{"HolePunchingSettings", "None"}, {"CoilPunch", "False"}, {"PunchHoleInMenu", "2Holes"}}, 0},
      // Z-fold with a punch: the Z-fold punch picture by its side.
      {{{"ZFoldHalfSheet", "On"}, {"HolePunchingSettings", "2_Holes"}, {"PunchHoleInMenu", "2Holes"}}, 55248},
      {{{"ZFoldHalfSheet", "On"},
        {"HolePunchingSettings", "2_4_Holes"},
        {"PunchHoleInMenu", "2Holes"},
        {"ZFoldHalfSheetOrientation", "RightBind"}},
       55251},
      {{{"ZFoldHalfSheet", "On"}, {"HolePunchingSettings", "2_Holes"}}, 0},
  };
  for (const auto& c : cases) {
    Load(c.settings);
    EXPECT_EQ(GetFinisherPictureB(data_.get()), c.picture) << ::testing::PrintToString(c.settings);
  }
}

// A fold or booklet setting other than "Off" that no table row names (as a
// missing feature reads) stops the choice there: no staple picture.
TEST_F(FinisherPicturesTest, AnUnlistedFoldStopsTheChoice) {
  for (const char* feature : {"FoldingType", "BookletFinishing"}) {
    Load({{feature, "None"}, {"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}, {"Collate", "On"}});
    EXPECT_EQ(GetFinisherPictureA(data_.get()), 0) << feature;
  }
  Load({{"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}});
  EXPECT_EQ(GetFinisherPictureA(data_.get()), 55151);
}

// A refresh after an option change draws a picture again only when the
// settings now choose another picture (their feature's own state never
// changes).
TEST_F(FinisherPicturesTest, ARefreshRedrawsWhenTheChoiceChanges) {
  Load({{"StapleInMenu", "Staple2"}, {"2Staple", "P_L_L_T"}, {"HolePunchingSettings", "2_Holes"}});
  CBitmapCtrl_FinisherSummaryA a(&sheet_, data_.get(), nullptr, "BMP_T003_SelectFinishingA", "TAB_T003_PaperOutput");
  CBitmapCtrl_FinisherSummaryB b(&sheet_, data_.get(), nullptr, "BMP_T003_SelectFinishingB", "TAB_T003_PaperOutput");
  EXPECT_TRUE(a.NeedsRedraw(0, false));
  EXPECT_TRUE(b.NeedsRedraw(0, false));
  EXPECT_FALSE(a.NeedsRedraw(0, false));
  EXPECT_FALSE(b.NeedsRedraw(0, false));
  ASSERT_EQ(data_->SetOption("2Staple", "P_T_L_R"), S_OK);
  EXPECT_TRUE(a.NeedsRedraw(0, false));
  EXPECT_FALSE(b.NeedsRedraw(0, false)) << "no punch: picture B stays none";
  ASSERT_EQ(data_->SetOption("PunchHoleInMenu", "2Holes"), S_OK);
  EXPECT_FALSE(a.NeedsRedraw(0, false));
  EXPECT_TRUE(b.NeedsRedraw(0, false));
}

// Every setting the two pictures read, swept table by table from all
// finishing off: each picture chosen is one the sample's layout library
// holds, and every picture of the tables is chosen by some setting.
TEST_F(FinisherPicturesTest, EveryPictureChosenIsInTheLayoutLibrary) {
  using Axis = std::pair<const char*, std::vector<const char*>>;
  const std::vector<const char*> staples = {"Off", "Staple1", "Staple2", "Staple4"};
  const std::vector<const char*> corners = {"P_TL_L_TL", "P_TL_L_TR", "P_BL_L_TL", "P_TR_L_BR", "P_BR_L_BL"};
  const std::vector<const char*> edges = {"P_L_L_T", "P_T_L_R", "P_B_L_L", "P_R_L_B"};
  const std::vector<std::vector<Axis>> sweeps = {
      {{"FoldingType",
        {"BiFoldSingleInside", "BiFoldSingleOutside", "BiFoldMutiple", "BiFoldAndStapleMultiple",
         "CTriFoldSingleInside", "CTriFoldSingleOutside", "ZTriFoldSingleInside", "ZTriFoldSingleOutside"}}},
      {{"BookletFinishing", {"Fold", "FoldAndStaple"}}},
      {{"StapleInMenu", staples}, {"1Staple", corners}, {"2Staple", edges}, {"Collate", {"On", "Off"}}},
      {{"ZFoldHalfSheet", {"On"}},
       {"StapleInMenu", staples},
       {"1Staple", corners},
       {"2Staple", edges},
       {"ZFoldHalfSheetOrientation", {"LeftBind", "RightBind"}},
       {"PunchHoleInMenu", {"None", "2Holes"}},
       {"HolePunchingSettings", {"2_Holes", "2_4_Holes"}},
       {"EnableMixSizePrint", {"False", "True"}}},
      {{"PunchHoleInMenu", {"2Holes", "CoilPunch"}},
       {"HolePunchingSettings", {"2_Holes", "2_4_Holes", "None"}},
       {"pfsst_FeatureSet", {"BV", "QV"}},
       {"CoilPunch", {"False", "True"}},
       {"2Staple", edges}},
  };
  std::set<int> chosen;
  for (const auto& sweep : sweeps) {
    Load({});
    std::function<void(size_t)> run = [&](size_t axis) {
      if (axis == sweep.size()) {
        chosen.insert(GetFinisherPictureA(data_.get()));
        chosen.insert(GetFinisherPictureB(data_.get()));
        return;
      }
      for (const char* option : sweep[axis].second) {
        ASSERT_EQ(data_->SetOption(sweep[axis].first, option), S_OK) << sweep[axis].first << "=" << option;
        run(axis + 1);
      }
    };
    run(0);
  }
  chosen.erase(0);
  std::u16string layouts;
  ASSERT_TRUE(data_->GetDefaultResourceDlls("Layout", &layouts));
  for (int id : chosen) EXPECT_NE(data_->FindModule(layouts, WORD(id), RT_BITMAP, 0), nullptr) << id;
  // 10022-10023, 55120-55123, 55151-55154, 55189-55196, 55239-55252,
  // 55678-55685, 58004-58007 and 58014.
  EXPECT_EQ(chosen.size(), 45u);
}

}  // namespace
}  // namespace Qvpf
