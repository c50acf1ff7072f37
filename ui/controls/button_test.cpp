// Push buttons over the sample model and a real dialog: what a click does
// by the bound feature's action, help, captions, the state without
// permission and the mouse protocol with the page's edit boxes.
#include "button.h"

#include <gtest/gtest.h>

#include "feature_buttons.h"
#include "framework_test_util.h"
#include "sp_buttons.h"
#include "velwin/htmlhelp.h"
#include "velwin/printoemui.h"

namespace Qvpf {
namespace {

const char kButtons[] =
    "*Feature: Defaults\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: Default\n}\n"
    "*Feature: Help\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Feature: Cancel\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n}\n"
    "*Feature: OpenSettings\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: OpenDialog\n    {\n        *Target: DLG_D002_SecurePrint\n"
    "    }\n}\n"
    "*Tab: TAB_T097_Buttons\n{\n    *HelpTopic: buttons.htm\n"
    "    *PushButton: BTN_T097_Defaults\n    {\n        *Feature: Defaults\n        *Resource: RESDLL.LayoutRes.1001\n"
    "    }\n"
    "    *PushButton: BTN_T097_Help\n    {\n        *Feature: Help\n        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *PushButton: BTN_T097_Cancel\n    {\n        *Feature: Cancel\n        *Resource: RESDLL.LayoutRes.1003\n    }\n"
    "    *PushButton: BTN_T097_Open\n    {\n        *Feature: OpenSettings\n        *Resource: RESDLL.LayoutRes.1004\n"
    "    }\n"
    "    *ComboBox: CMB_T097_Duplex\n    {\n        *Feature: Duplex\n    }\n"
    "}\n";

class ButtonTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kButtons, {{1001, 0x0080}, {1002, 0x0080}, {1003, 0x0080}, {1004, 0x0080}, {1005, 0x0081}});
  }
  std::unique_ptr<CButton> Made(const char* name, CSystemUIInfo* context = nullptr) {
    auto button =
        std::make_unique<CButton>(context ? context : &sheet_, data_.get(), dialog_, name, "TAB_T097_Buttons");
    EXPECT_TRUE(button->Initialize(nullptr));
    button->Refresh(nullptr);
    return button;
  }
  LRESULT Click(CButton& button) {
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(button.GetItemId(), BN_CLICKED),
                    reinterpret_cast<LPARAM>(button.GetWindow()), dialog_);
    return button.OnCommand(&record);
  }
  int TakeMessages(UINT message) {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, message, message, PM_REMOVE)) ++n;
    return n;
  }
};

TEST_F(ButtonTest, ClickRunsTheFeaturesAction) {
  Set("Duplex", "DuplexLongEdge");
  auto defaults = Made("BTN_T097_Defaults");
  EXPECT_EQ(Click(*defaults), 1);
  EXPECT_EQ(Current("Duplex"), "None") << "the page's features back to their defaults";
  EXPECT_EQ(TakeMessages(UIM_REFRESH), 1);
  EXPECT_EQ(GetFocus(), defaults->GetWindow());

  // A button without an action does nothing and asks no refresh.
  auto cancel = Made("BTN_T097_Cancel");
  EXPECT_EQ(Click(*cancel), 1);
  EXPECT_EQ(TakeMessages(UIM_REFRESH), 0);
}

TEST_F(ButtonTest, HelpShowsThePagesTopic) {
  auto help = Made("BTN_T097_Help");
  velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(data_->SetOption("IsHelpHotKeyDown", "True"), S_OK);
  EXPECT_EQ(Click(*help), 0);
  EXPECT_EQ(Current("IsHelpHotKeyDown"), "False") << "the help key's press only resets the switch";
  EXPECT_TRUE(velwin::htmlhelp::TakeJournal().empty());
  EXPECT_EQ(Click(*help), 0);
  const auto journal = velwin::htmlhelp::TakeJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].command, "topic");
  EXPECT_EQ(journal[0].topic, u"buttons.htm");
  EXPECT_EQ(TakeMessages(UIM_REFRESH), 0) << "help asks no refresh";
}

TEST_F(ButtonTest, NamedButtonsCaptionsAndValue) {
  // The caption rule of the buttons that always open something: string 4
  // also on a button whose action opens nothing (not refreshed here, so
  // that one window is not taken over twice).
  std::unique_ptr<CButton> resets[] = {
      std::make_unique<CButton_DOT>(&sheet_, data_.get(), dialog_, "BTN_T097_Defaults", "TAB_T097_Buttons"),
      std::make_unique<CButton_FaxExeTool>(&sheet_, data_.get(), dialog_, "BTN_T097_Defaults", "TAB_T097_Buttons"),
      std::make_unique<CButton_JobType>(&sheet_, data_.get(), dialog_, "BTN_T097_Defaults", "TAB_T097_Buttons"),
      std::make_unique<CButton_SP_Edit>(&sheet_, data_.get(), dialog_, "BTN_T097_Defaults", "TAB_T097_Buttons"),
  };
  auto plain = Made("BTN_T097_Defaults");
  plain->BuildTitleText();
  EXPECT_EQ(plain->GetTitleStringId(), 0u);
  for (auto& button : resets) {
    ASSERT_TRUE(button->Initialize(nullptr));
    button->BuildTitleText();
    EXPECT_EQ(button->GetTitleStringId(), 4u);
  }

  CButton_SelectPaper paper(&sheet_, data_.get(), dialog_, "BTN_T097_Open", "TAB_T097_Buttons", "CMB_T097_Duplex");
  paper.SetSelectedValue(7);
  EXPECT_EQ(paper.GetSelectedValue(), 7);
}

TEST_F(ButtonTest, CaptionAndStateWithoutPermission) {
  auto open = Made("BTN_T097_Open");
  EXPECT_EQ(open->GetTitleItemId(), 1004) << "its own caption";
  EXPECT_EQ(open->GetTitleStringId(), 4u) << "an opening button's caption";
  auto defaults = Made("BTN_T097_Defaults");
  EXPECT_EQ(defaults->GetTitleStringId(), 0u);

  OEMUIPSPARAM user = parameters_;
  user.dwFlags = DM_NOPERMISSION;
  CSystemUIInfo restricted(nullptr, &user, nullptr, CSystemUIInfo::kDocumentProperties);
  ASSERT_FALSE(restricted.Permission());
  const struct {
    const char* name;
    bool enabled;
  } rows[] = {{"BTN_T097_Defaults", false}, {"BTN_T097_Help", true}, {"BTN_T097_Cancel", true}, {"BTN_T097_Open", true}};
  for (const auto& row : rows) {
    auto button = Made(row.name, &restricted);
    EXPECT_EQ(bool(IsWindowEnabled(button->GetWindow())), row.enabled) << row.name;
  }
}

TEST_F(ButtonTest, MouseOnCancelPutsOffTheEditCheck) {
  auto cancel = Made("BTN_T097_Cancel");
  HWND window = cancel->GetWindow();
  ASSERT_TRUE(cancel->IsDefaultOrCancelButton());
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "True");
  // The edit box that lost the focus to the button hands over its check.
  EXPECT_EQ(SendMessageW(window, UIM_DEFERVALIDATION, 0, 1005), 1);
  EXPECT_EQ(cancel->PendingEditId(), 1005);
  // Released inside: the click, the check stays put off.
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "False");
  EXPECT_EQ(cancel->PendingEditId(), 1005);
  EXPECT_EQ(TakeMessages(WM_COMMAND), 0);
  // Released outside: the edit box is told to check now.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(WORD(-5), 2));
  EXPECT_EQ(cancel->PendingEditId(), 0);
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, dialog_, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, MAKEWPARAM(1005, EN_KILLFOCUS));

  // A Help button leaves the switch alone.
  auto help = Made("BTN_T097_Help");
  SendMessageW(help->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "False");
  SendMessageW(help->GetWindow(), WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

TEST_F(ButtonTest, FeatureOptionEquality) {
  Set("PaperSize", "A4");
  EXPECT_TRUE(IsFeatureOptionEqual(data_.get(), "PaperSize", "A4"));
  EXPECT_FALSE(IsFeatureOptionEqual(data_.get(), "PaperSize", "a4")) << "byte for byte";
  EXPECT_FALSE(IsFeatureOptionEqual(data_.get(), "NoSuchFeature", ""));
}

}  // namespace
}  // namespace Qvpf
