// The control factory over the sample model: the class made for each
// layout type, and a host building its controls from its layout item.
#include "ctr_creator.h"

#include <gtest/gtest.h>

#include "combo_box.h"
#include "dsp_base.h"
#include "framework_test_util.h"
#include "radio_buttons.h"
#include "static_text.h"

namespace Qvpf {
namespace {

const char kFactoryLayout[] =
    "*Tab: TAB_Factory\n{\n"
    "    *ComboBox: CMB_T099_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1001\n    }\n"
    "    *StaticText: TXT_T099_Note\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *ComboBox: CMB_T099_Gone\n    {\n        *Feature: NoSuchFeature\n        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "    *IconicComboBox: CMB_T099_Bin\n    {\n        *Feature: InputBin\n        *Resource: RESDLL.LayoutRes.1004\n    }\n"
    "    *MenuSeparator: MI_T099_Line\n"
    "}\n"
    "*Tab: TAB_Named\n{\n"
    "    *StaticText: TXT_T001_AccountingInfo\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *RadioButtons: RBN_D014_Units\n    {\n        *Feature: Units\n    }\n"
    "    *StaticText: TXT_D071_UnitMargins_Left\n    {\n        *Feature: Units\n    }\n"
    "    *RadioButtons: RBN_T099_Units\n    {\n        *Feature: Units\n    }\n"
    "    *StaticText: TXT_T099_Units\n    {\n        *Feature: Units\n    }\n"
    "}\n";

class PageHost : public CDspBasic {
 public:
  using CDspBasic::CDspBasic;
  HANDLE CreatePage() override { return nullptr; }
};

class CtrCreatorTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kFactoryLayout, {{1001, 0x0085}, {1002, 0x0082}, {1003, 0x0085}, {1004, 0x0085}});
  }
};

TEST_F(CtrCreatorTest, ClassByLayoutType) {
  CCtrCreator creator(&sheet_, data_.get());
  auto plain = creator.CreateControl("CMB_T099_Duplex", dialog_, "TAB_Factory", nullptr);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(dynamic_cast<CComboBox*>(plain.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CIconicComboBox*>(plain.get()), nullptr);
  EXPECT_EQ(plain->GetWindow(), GetDlgItem(dialog_, 1001)) << "made on the given dialog window";
  auto iconic = creator.CreateControl("CMB_T099_Bin", dialog_, "TAB_Factory", nullptr);
  EXPECT_NE(dynamic_cast<CIconicComboBox*>(iconic.get()), nullptr);
  // Menu entries are not page controls.
  EXPECT_EQ(creator.CreateControl("MI_T099_Line", dialog_, "TAB_Factory", nullptr), nullptr);
  // Names are compared exactly: another case is another, undeclared item.
  EXPECT_THROW(creator.CreateControl("CMB_T099_duplex", dialog_, "TAB_Factory", nullptr), std::invalid_argument);
}

// Items of the named-control table get their class whatever their layout
// type makes; the same kinds under other names get the type's class.
TEST_F(CtrCreatorTest, NamedItemsGetTheirOwnClass) {
  CCtrCreator creator(&sheet_, data_.get());
  auto make = [&](const char* name) { return creator.CreateControl(name, dialog_, "TAB_Named", nullptr); };
  EXPECT_NE(dynamic_cast<CRadioButtons_Units*>(make("RBN_D014_Units").get()), nullptr);
  EXPECT_NE(dynamic_cast<CStaticText_Units*>(make("TXT_D071_UnitMargins_Left").get()), nullptr);
  auto group = make("RBN_T099_Units");
  EXPECT_NE(dynamic_cast<CRadioButtons*>(group.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CRadioButtons_Units*>(group.get()), nullptr);
  auto text = make("TXT_T099_Units");
  EXPECT_NE(dynamic_cast<CStaticText*>(text.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CStaticText_Units*>(text.get()), nullptr);
  // The configuration tab's information texts look the same without
  // permission; a plain text is disabled then.
  auto info = make("TXT_T001_AccountingInfo");
  ASSERT_NE(dynamic_cast<CStaticText*>(info.get()), nullptr);
  EXPECT_EQ(info->AdjustStateForPermission(kDisplayNormal), kDisplayNormal);
  EXPECT_EQ(make("TXT_T099_Note")->AdjustStateForPermission(kDisplayNormal), kDisplayDisabled);
}

TEST_F(CtrCreatorTest, HostMakesItsControlsInLayoutOrder) {
  PageHost host(&sheet_, data_.get(), "TAB_Factory", true);
  host.AttachWindow(dialog_);
  host.CreateControls();
  std::vector<std::string> names;
  for (const auto& control : host.Controls()) names.push_back(control->GetName());
  EXPECT_EQ(names, (std::vector<std::string>{"CMB_T099_Duplex", "CMB_T099_Bin"}))
      << "the one of a missing feature refused, the others not made";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1003)));

  // The first refresh fills the lists.
  CMsgInfo refresh(UIM_REFRESH, 0, 0, dialog_);
  host.DispatchMessage(&refresh);
  EXPECT_GT(SendMessageW(GetDlgItem(dialog_, 1001), CB_GETCOUNT, 0, 0), 0);
  EXPECT_GT(SendMessageW(GetDlgItem(dialog_, 1004), CB_GETCOUNT, 0, 0), 0);
}

}  // namespace
}  // namespace Qvpf
