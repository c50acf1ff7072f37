// The finisher pictures' choices over the sample model with the settings a
// test adds (four staples, collation, the feature set): the order of
// picture A's tables, the Z-fold bind sides, the punch sets, and features
// the model lacks.
#include "finisher_pictures.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Qvpf
