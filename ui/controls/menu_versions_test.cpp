// The context menu's versions entry: made for the feature "OpenVersions"
// beside the help entry, its text the feature's own name where any other
// entry that opens a dialog takes the mark of string 4.
#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "menu_entry.h"

namespace Qvpf {
namespace {

// OpenVersions and OpenOther are the same block but for the feature's name: same string 3000, same
// OpenDialog action, same target. A difference between their two entries can therefore come only
// from that name.
const char kVersionsMenu[] =
    "*Feature: Help\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Feature: OpenVersions\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *OEMDataType: TEMPORARY\n"
    "    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n"
    "    *Action: OpenDialog\n    {\n        *Target: DLG_D029_About\n    }\n}\n"
    "*Feature: OpenOther\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *OEMDataType: TEMPORARY\n"
    "    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n"
    "    *Action: OpenDialog\n    {\n        *Target: DLG_D029_About\n    }\n}\n"
    "*Menu: MN_ContextMenu\n{\n"
    "    *MenuItem: MI_T098_Help\n    {\n        *Feature: Help\n    }\n"
    "    *MenuItem: MI_T098_Versions\n    {\n        *Feature: OpenVersions\n    }\n"
    "    *MenuItem: MI_T098_Other\n    {\n        *Feature: OpenOther\n    }\n"
    "}\n"
    "*Tab: TAB_T098_Versions\n{\n}\n";

class MenuVersionsTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kVersionsMenu, {});
  }
};

TEST_F(MenuVersionsTest, VersionsEntryKeepsTheFeaturesOwnName) {
  CContextMenu menu(&sheet_, data_.get(), dialog_, "MN_ContextMenu", 1, "topic.htm");
  menu.Build();
  // One child per MenuItem block, in the order of the blocks; the indices 0, 1 and 2 below rely on
  // it.
  ASSERT_EQ(menu.GetChildren().size(), 3u);
  EXPECT_NE(dynamic_cast<CMenuActionHelp*>(menu.GetChildren()[0].get()), nullptr);
  auto* versions = dynamic_cast<CMenuAction_OpenVersions*>(menu.GetChildren()[1].get());
  ASSERT_NE(versions, nullptr);
  // Id 0 goes with the entry's own display name as its title, while OpenOther, which has the very
  // same string, reports id 4.
  EXPECT_EQ(versions->GetTitleStringId(), 0u);
  EXPECT_EQ(versions->GetTitleText(), versions->GetDisplayName());
  auto* other = menu.GetChildren()[2].get();
  // typeid asks for the exact class. A dynamic_cast to CMenuAction would also succeed for a class
  // derived from it, so it could not show that this entry is the plain one.
  EXPECT_EQ(typeid(*other), typeid(CMenuAction));
  EXPECT_EQ(other->GetTitleStringId(), 4u);
}

}  // namespace
}  // namespace Qvpf
