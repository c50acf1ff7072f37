// Check boxes over the sample model and a real dialog: the state from the
// current option and a click's choice, by the options' names.
#include "check_box.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

const char kBoxes[] =
    "*Feature: TestSwitch\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Off\n    *Option: Off\n    *Option: On\n}\n"
    "*Feature: TestNamed\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: A\n    *Option: A\n    *Option: B\n}\n"
    "*Tab: TAB_T092_Boxes\n{\n"
    "    *CheckBox: CHK_T092_Unit\n    {\n        *Feature: DuplexOption\n        *Resource: RESDLL.LayoutRes.1051\n    }\n"
    "    *CheckBox: CHK_T092_Switch\n    {\n        *Feature: TestSwitch\n        *Resource: RESDLL.LayoutRes.1052\n    }\n"
    "    *CheckBox: CHK_T092_Named\n    {\n        *Feature: TestNamed\n        *Resource: RESDLL.LayoutRes.1053\n    }\n"
    "}\n";

class CheckBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kBoxes, {{1051, 0x0080}, {1052, 0x0080}, {1053, 0x0080}});
    for (int id = 1051; id <= 1053; ++id) {
      HWND box = GetDlgItem(dialog_, id);
      SetWindowLongW(box, GWL_STYLE, (GetWindowLongW(box, GWL_STYLE) & ~0xF) | BS_AUTOCHECKBOX);
    }
  }
  std::unique_ptr<CCheckBox> Shown(const char* name) {
    auto box = std::make_unique<CCheckBox>(&sheet_, data_.get(), dialog_, name);
    EXPECT_TRUE(box->Initialize(nullptr));
    box->OnActivate(nullptr);
    return box;
  }
  void Click(CCheckBox& box, UINT state) {
    CheckDlgButton(dialog_, box.GetItemId(), state);
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(box.GetItemId(), BN_CLICKED), 0, dialog_);
    EXPECT_EQ(box.OnCommand(&record), 1);
    box.Refresh(nullptr);
  }
};

TEST_F(CheckBoxTest, StateFollowsTheOptionNames) {
  const struct {
    const char* name;
    const char* feature;
    const char* on;
    const char* off;
  } rows[] = {
      {"CHK_T092_Unit", "DuplexOption", "True", "False"},  // False before True
      {"CHK_T092_Switch", "TestSwitch", "On", "Off"},      // Off before On
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Set(row.feature, row.on);
    auto box = Shown(row.name);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, box->GetItemId()), UINT(BST_CHECKED));
    EXPECT_EQ(box->GetTitleItemId(), box->GetItemId()) << "its own caption";
    Click(*box, BST_UNCHECKED);
    EXPECT_EQ(Get(row.feature), row.off);
    EXPECT_EQ(IsDlgButtonChecked(dialog_, box->GetItemId()), UINT(BST_UNCHECKED));
    Click(*box, BST_CHECKED);
    EXPECT_EQ(Get(row.feature), row.on);
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) {
    }
  }
  // Options named otherwise: the first stands for both states.
  auto named = Shown("CHK_T092_Named");
  EXPECT_EQ(named->FindCheckStateOption(true), 0u);
  EXPECT_EQ(named->FindCheckStateOption(false), 0u);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1053), UINT(BST_CHECKED)) << "option 0 is the checked one too";
}

}  // namespace
}  // namespace Qvpf
