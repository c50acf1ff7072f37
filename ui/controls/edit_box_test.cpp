// The plain edit box over the sample model and a real dialog: typing
// reaches the display info only, leaving the field writes or undoes, and
// when a rejected text is not reported.
#include "edit_box.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "edit_box_value.h"
#include "framework_test_util.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kEdits[] =
    "*Feature: TestName\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(9)\n"
    "    *DefaultOption: \"abc\"\n    *MinLength: 1\n    *MaxLength: 8\n}\n"
    "*Feature: TestNote\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(9)\n"
    "    *DefaultOption: \"note\"\n    *MaxLength: 8\n}\n"
    "*Tab: TAB_T094_Edits\n{\n"
    "    *EditBox: EDT_T094_Name\n    {\n        *Feature: TestName\n        *Resource: RESDLL.LayoutRes.1031\n"
    "        *RelatedCtrlID: CMB_T094_Related\n    }\n"
    "    *ComboBox: CMB_T094_Related\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1032\n    }\n"
    "    *EditBox: EDT_T094_Copies\n    {\n        *Feature: Copies\n        *Resource: RESDLL.LayoutRes.1033\n    }\n"
    "    *EditBox: EDT_T094_Note\n    {\n        *Feature: TestNote\n        *Resource: RESDLL.LayoutRes.1034\n    }\n"
    "}\n";

class EditBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kEdits, {{1031, 0x0081}, {1032, 0x0085}, {1033, 0x0081}, {1034, 0x0081}, {2, 0x0080}});
  }
  LRESULT Notify(CEditBox& edit, WORD code) {
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(edit.GetItemId(), code), reinterpret_cast<LPARAM>(edit.GetWindow()),
                    dialog_);
    return edit.OnCommand(&record);
  }
  std::u16string Stored() {
    std::u16string text;
    data_->GetOptionW("TestName", &text);
    return text;
  }
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }
  void Type(CEditBox& edit, const char16_t* text) {
    SetWindowTextW(edit.GetWindow(), text);
    Notify(edit, EN_UPDATE);
  }
};

TEST_F(EditBoxTest, LeavingTheFieldWritesOrUndoes) {
  CEditBox edit(&sheet_, data_.get(), dialog_, "EDT_T094_Name");
  ASSERT_TRUE(edit.Initialize(nullptr));
  edit.OnActivate(nullptr);
  EXPECT_EQ(edit.GetText(), u"abc");
  EXPECT_EQ(SendMessageW(edit.GetWindow(), EM_GETLIMITTEXT, 0, 0), 8);

  Type(edit, u"hello");
  EXPECT_EQ(edit.GetDspInfo()->GetText(), u"hello");
  EXPECT_EQ(Stored(), u"abc") << "nothing written while typing";
  EXPECT_EQ(Notify(edit, EN_KILLFOCUS), 1);
  EXPECT_EQ(Stored(), u"hello");
  EXPECT_EQ(TakeRefreshes(), 1);

  // Below the minimum length: undone, nothing written, no refresh.
  SetFocus(edit.GetWindow());
  SendMessageW(edit.GetWindow(), EM_SETSEL, 0, -1);
  velwin::testing::Key(VK_DELETE);
  Notify(edit, EN_UPDATE);
  ASSERT_EQ(edit.GetDspInfo()->GetText(), u"");
  Notify(edit, EN_KILLFOCUS);
  EXPECT_EQ(Stored(), u"hello");
  EXPECT_EQ(edit.GetText(), u"hello") << "the edit before is undone";
  EXPECT_EQ(TakeRefreshes(), 0);

  edit.SetText(u"abcd");
  DWORD start = 0, end = 0;
  SendMessageW(edit.GetWindow(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 4u) << "the caret after the text, nothing selected";
}

// A text without a minimum length cleared by the user: leaving the field
// stores the empty text, and the field shows it again after a refresh.
TEST_F(EditBoxTest, AClearedTextIsStored) {
  CEditBox edit(&sheet_, data_.get(), dialog_, "EDT_T094_Note");
  ASSERT_TRUE(edit.Initialize(nullptr));
  edit.OnActivate(nullptr);
  ASSERT_EQ(edit.GetText(), u"note");
  SetFocus(edit.GetWindow());
  SendMessageW(edit.GetWindow(), EM_SETSEL, 0, -1);
  velwin::testing::Key(VK_DELETE);
  Notify(edit, EN_UPDATE);
  SetFocus(GetDlgItem(dialog_, 1033));
  EXPECT_EQ(Notify(edit, EN_KILLFOCUS), 1);
  std::u16string stored = u"x";
  ASSERT_EQ(data_->GetOptionW("TestNote", &stored), S_OK);
  EXPECT_EQ(stored, u"");
  EXPECT_EQ(TakeRefreshes(), 1);
  edit.OnActivate(nullptr);
  EXPECT_EQ(edit.GetText(), u"");
}

TEST_F(EditBoxTest, WhenARejectedTextIsNotReported) {
  CEditBox edit(&sheet_, data_.get(), dialog_, "EDT_T094_Name");
  ASSERT_TRUE(edit.Initialize(nullptr));
  edit.OnActivate(nullptr);
  CMsgInfo killFocus(WM_COMMAND, MAKEWPARAM(1031, EN_KILLFOCUS), 0, dialog_);
  CMsgInfo other(WM_COMMAND, MAKEWPARAM(1031, EN_CHANGE), 0, dialog_);
  EXPECT_FALSE(edit.ShouldReportInvalid(nullptr));
  EXPECT_TRUE(edit.ShouldReportInvalid(&other)) << "a call from the page's validation";
  SetFocus(GetDlgItem(dialog_, 1033));
  EXPECT_TRUE(edit.ShouldReportInvalid(&killFocus));

  // The focus went to the related control: a refresh instead.
  SetFocus(GetDlgItem(dialog_, 1032));
  EXPECT_FALSE(edit.ShouldReportInvalid(&killFocus));
  EXPECT_EQ(TakeRefreshes(), 1);

  // Cancel held down with the mouse: the check goes to the button.
  SetFocus(GetDlgItem(dialog_, IDCANCEL));
  ASSERT_EQ(data_->SetOption("IsDefultCancelBtnDown", "True"), S_OK);
  EXPECT_FALSE(edit.ShouldReportInvalid(&killFocus));
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, GetDlgItem(dialog_, IDCANCEL), UIM_DEFERVALIDATION, UIM_DEFERVALIDATION, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 1031);
  ASSERT_EQ(data_->SetOption("IsDefultCancelBtnDown", "False"), S_OK);
  EXPECT_TRUE(edit.ShouldReportInvalid(&killFocus)) << "Cancel focused by the keyboard";

  // A page being left reports nothing until it is shown again.
  SetFocus(GetDlgItem(dialog_, 1033));
  edit.OnLeave(nullptr);
  EXPECT_FALSE(edit.ShouldReportInvalid(&killFocus));
  edit.OnActivate(nullptr);
  EXPECT_TRUE(edit.ShouldReportInvalid(&killFocus));
}

TEST_F(EditBoxTest, FactoryByInputTypeAndTextHelpers) {
  CCtrCreator creator(&sheet_, data_.get());
  EXPECT_NE(dynamic_cast<CEditBox*>(creator.CreateControl("EDT_T094_Name", dialog_, "TAB_T094_Edits", nullptr).get()),
            nullptr);
  auto copies = creator.CreateControl("EDT_T094_Copies", dialog_, "TAB_T094_Edits", nullptr);
  EXPECT_NE(dynamic_cast<CEditBox_Value*>(copies.get()), nullptr) << "an integer feature gets a number field";
  EXPECT_FALSE(IsWhiteSpaceText(u""));
  EXPECT_TRUE(IsWhiteSpaceText(u"  "));
  EXPECT_FALSE(IsWhiteSpaceText(u" a"));
  EXPECT_EQ(ConvertLfToCrLf(u"a\nb\n"), u"a\r\nb\r\n");
}

}  // namespace
}  // namespace Qvpf
