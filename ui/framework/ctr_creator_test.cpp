// The control factory over the sample model: the class made for each
// layout type, and a host building its controls from its layout item.
#include "ctr_creator.h"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

#include "bitmap_nup_booklet.h"
#include "button.h"
#include "combo_box.h"
#include "combo_box_tray.h"
#include "dsp_base.h"
#include "edit_box_text.h"
#include "feature_buttons.h"
#include "sp_buttons.h"
#include "sp_list_view.h"
#include "sp_registration.h"
#include "feature_registration.h"
#include "framework_test_util.h"
#include "icon_ctrl.h"
#include "radio_buttons.h"
#include "spin_edit_box.h"
#include "static_text.h"

namespace Qvpf {
namespace {

// The number ending a Resource value is the id of a dialog window: 1001 here is the window that
// GetDlgItem(dialog_, 1001) returns in the tests. A number used here therefore needs an entry in
// the list passed to Open. Many TAB_Named items share 1002, and the Units and InputBin items there
// name no resource, because those tests look at the class of the control object and not at its
// window. The order of items in TAB_Factory matters, since the host test compares against it.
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
    "    *PushButton: BTN_T003_SelectPaper\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T003_SelectFinishing\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T006_Watermark\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_D036_InsertSelectPaper\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T003_JobTypeSetup\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_D045_SpecialPagesEdit\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T012_FaxExeTool\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T013_JobTypeSetup\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *Bitmap: BMP_T018_BookletFinishingBitmap\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *ClickIcon: CLI_T016_COLORMODE\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *EditBox: EDT_D005_MailboxPassword\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *EditBox: EDT_T012_SenderName\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *SpinEditBox: SPN_D061_CreepSize\n    {\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *ComboBox: CMB_T016_InputBin\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D066_InputBin\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D008_FrontCoverTray\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D008_BackCoverTray\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D008_SeparatorTray\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D060_OHPPaperTray\n    {\n        *Feature: InputBin\n    }\n"
    "    *ComboBox: CMB_D009_OHPPaperTray\n    {\n        *Feature: InputBin\n    }\n"
    "}\n";

// A concrete host for the last test. It supplies no page handle, because the test attaches the
// fixture's dialog through AttachWindow instead.
class PageHost : public CDspBasic {
 public:
  using CDspBasic::CDspBasic;
  HANDLE CreatePage() override { return nullptr; }
};

// googletest builds a new fixture for each test, so the tests share no dialog, sheet or layout.
// The registrations in SetUp therefore run again for each test in the same process and have to
// tolerate being repeated.
class CtrCreatorTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The feature controls' rows come with the registration the plug-in makes.
    RegisterFeatureControls();
    RegisterSpecialPagesClasses();
    // Opens the layout with one window per id. 1001, 1003 and 1004, which back the combo boxes of
    // TAB_Factory, get the same class value; 1002, which backs the static text, gets another. Both
    // registrations come before this and before any control is made.
    Open(kFactoryLayout, {{1001, 0x0085}, {1002, 0x0082}, {1003, 0x0085}, {1004, 0x0085}});
  }
};

TEST_F(CtrCreatorTest, ClassByLayoutType) {
  // The creator takes a raw pointer from data_, so the fixture stays the owner. As a local, the
  // creator is gone before the fixture is torn down.
  CCtrCreator creator(&sheet_, data_.get());
  auto plain = creator.CreateControl("CMB_T099_Duplex", dialog_, "TAB_Factory", nullptr);
  // An assertion and not an expectation, because plain is dereferenced below and a null would
  // crash the test.
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(dynamic_cast<CComboBox*>(plain.get()), nullptr);
  // dynamic_cast also accepts derived classes, so the check above cannot by itself tell a plain
  // combo box from a more special one. This negative check pins the difference.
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
  // Fixes the dialog and the tab, so that the cases below differ by name alone.
  auto make = [&](const char* name) { return creator.CreateControl(name, dialog_, "TAB_Named", nullptr); };
  // The temporary control lives until the end of the full expression, long enough for the cast and
  // the comparison. If nothing was made, the cast of null gives null and the expectation fails
  // without a crash.
  EXPECT_NE(dynamic_cast<CRadioButtons_Units*>(make("RBN_D014_Units").get()), nullptr);
  EXPECT_NE(dynamic_cast<CStaticText_Units*>(make("TXT_D071_UnitMargins_Left").get()), nullptr);
  // Same layout type and feature as RBN_D014_Units, but a name outside the table. The control is
  // kept in a variable so that both casts look at one object.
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
  // TXT_T099_Note is declared under TAB_Factory while make passes TAB_Named, so this line relies
  // on the item being found by name whichever tab is given.
  EXPECT_EQ(make("TXT_T099_Note")->AdjustStateForPermission(kDisplayNormal), kDisplayDisabled);
}

// The table's rows of the generic classes made for particular items: each
// name gets its class (made without its page's items, which the classes
// look up only when shown); the same kinds under other names do not.
TEST_F(CtrCreatorTest, NamedItemsOfTheGenericClasses) {
  CCtrCreator creator(&sheet_, data_.get());
  using Is = std::function<bool(CCtrlBase*)>;
  // Turns a class into a run-time check. The argument is a typed null pointer that serves for type
  // deduction and is not dereferenced: passing a null CButton_DOT* makes T CButton_DOT, and the
  // returned function tells whether a control casts to it. Wrapping the result in Is gives the
  // checks one type, so they fit in one array.
  auto kind = [](auto* sample) {
    using T = std::remove_pointer_t<decltype(sample)>;
    return Is([](CCtrlBase* c) { return dynamic_cast<T*>(c) != nullptr; });
  };
  struct Row {
    const char* name;
    Is is;
  };
  // A check also passes for a class derived from the one listed, so a row states the least the
  // control must be. To cover another named item, add it here and declare it under TAB_Named.
  const Row rows[] = {
      {"BTN_T003_SelectPaper", kind(static_cast<CButton_SelectPaper*>(nullptr))},
      {"BTN_T003_SelectFinishing", kind(static_cast<CButtonSummary*>(nullptr))},
      {"BTN_T006_Watermark", kind(static_cast<CButtonSummary*>(nullptr))},
      {"BTN_D036_InsertSelectPaper", kind(static_cast<CButton_SPSelectPaper*>(nullptr))},
      {"BTN_T003_JobTypeSetup", kind(static_cast<CButton_DOT*>(nullptr))},
      {"BTN_D045_SpecialPagesEdit", kind(static_cast<CButton_SP_Edit*>(nullptr))},
      {"BTN_T012_FaxExeTool", kind(static_cast<CButton_FaxExeTool*>(nullptr))},
      {"BTN_T013_JobTypeSetup", kind(static_cast<CButton_JobType*>(nullptr))},
      {"BMP_T018_BookletFinishingBitmap", kind(static_cast<CBitmapCtrl_NupBooklet*>(nullptr))},
      {"CLI_T016_COLORMODE", kind(static_cast<CClickIconCtrl*>(nullptr))},
      {"EDT_D005_MailboxPassword", kind(static_cast<CEditBoxSBCS*>(nullptr))},
      {"EDT_T012_SenderName", kind(static_cast<CEditBoxSBCS*>(nullptr))},
      {"SPN_D061_CreepSize", kind(static_cast<CSpinEditBox_Decimal*>(nullptr))},
  };
  for (const Row& row : rows) {
    // Asks the named-control table directly. CreateControl would fall back to the class of the
    // layout type, which would hide a missing row; here a missing row shows up as null.
    auto control = creator.CreateNamedControl(row.name, dialog_, "TAB_Named");
    ASSERT_NE(control, nullptr) << row.name;
    EXPECT_TRUE(row.is(control.get())) << row.name;
    EXPECT_EQ(control->GetName(), row.name);
  }
  // These names are not declared in the layout either, yet the expected answer is null and not the
  // std::invalid_argument that CreateControl throws for an undeclared name.
  for (const char* other : {"BTN_T099_SelectPaper", "SPN_D099_CreepSize", "EDT_D099_AccountID"})
    EXPECT_EQ(creator.CreateNamedControl(other, dialog_, "TAB_Named"), nullptr) << other;

  // Tray lists: the transparency trays' Auto entry shows no paper.
  const std::pair<const char*, bool> trays[] = {
      {"CMB_T016_InputBin", true},      {"CMB_D066_InputBin", true},      {"CMB_D008_FrontCoverTray", true},
      {"CMB_D008_BackCoverTray", true}, {"CMB_D008_SeparatorTray", true}, {"CMB_D060_OHPPaperTray", false},
      {"CMB_D009_OHPPaperTray", false}};
  for (const auto& [name, autoInformation] : trays) {
    auto control = creator.CreateNamedControl(name, dialog_, "TAB_Named");
    // The cast comes first because AutoInformation is called through the derived type. A wrong
    // class stops the test at the assertion, with the name of the tray in the message.
    auto* tray = dynamic_cast<CComboBox_InputBinAndPaperInfo*>(control.get());
    ASSERT_NE(tray, nullptr) << name;
    EXPECT_EQ(tray->AutoInformation(), autoInformation) << name;
  }
  EXPECT_EQ(creator.CreateNamedControl("CMB_T099_InputBin", dialog_, "TAB_Named"), nullptr);
}

TEST_F(CtrCreatorTest, HostMakesItsControlsInLayoutOrder) {
  PageHost host(&sheet_, data_.get(), "TAB_Factory", true);
  // The window is attached before the controls are made, as they belong to windows of this dialog.
  host.AttachWindow(dialog_);
  host.CreateControls();
  std::vector<std::string> names;
  for (const auto& control : host.Controls()) names.push_back(control->GetName());
  // Comparing whole vectors checks the order as well as the content: of the five items in
  // TAB_Factory, the first and the fourth remain, in that sequence.
  EXPECT_EQ(names, (std::vector<std::string>{"CMB_T099_Duplex", "CMB_T099_Bin"}))
      << "the one of a missing feature refused, the others not made";
  // 1003 is the window of the refused CMB_T099_Gone. Open was given it whether or not a control is
  // made for it, so it has to stay out of sight.
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1003)));

  // The first refresh fills the lists.
  CMsgInfo refresh(UIM_REFRESH, 0, 0, dialog_);
  host.DispatchMessage(&refresh);
  // CB_GETCOUNT gives 0 for an empty list and CB_ERR, which is -1, on an error, so asking for more
  // than 0 rules out both.
  EXPECT_GT(SendMessageW(GetDlgItem(dialog_, 1001), CB_GETCOUNT, 0, 0), 0);
  EXPECT_GT(SendMessageW(GetDlgItem(dialog_, 1004), CB_GETCOUNT, 0, 0), 0);
}

}  // namespace
}  // namespace Qvpf
