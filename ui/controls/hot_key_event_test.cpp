// Hot keys of a text field over the sample model: F1 and the Alt keys by
// whether the field's text passes its check.
#include "hot_key_event.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

// Presses keys on a field whose validity the test sets, then checks the answer, the option flags
// and the focus. The page has two controls: 1041 is the field under test and 1042 a place where
// the focus can rest. Options live in the shared model, so flags set by one key press are still
// there for the next.
const char kField[] =
    "*Tab: TAB_T093_Keys\n{\n"
    "    *ComboBox: CMB_T093_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1041\n    }\n"
    "}\n";

// A field whose check answers as told.
class CheckedField : public CCtrlBase {
 public:
  using CCtrlBase::CCtrlBase;
  bool Validate() override { return valid; }
  LRESULT OnHelp(CMsgInfo* record) override {
    // Counted before the base class acts, so a test can tell help that was opened from a flag that
    // was merely set.
    ++helps;
    return CCtrlBase::OnHelp(record);
  }
  bool valid = true;
  int helps = 0;
};

class HotKeyEventTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kField, {{1041, 0x0085}, {1042, 0x0081}});
    field_ = std::make_unique<CheckedField>(&sheet_, data_.get(), dialog_, "CMB_T093_Duplex", 0);
  }
  // Builds the event anew for each key, as it holds one message. The deleteAction argument selects
  // the variant for pages where Alt+D deletes.
  LRESULT Press(UINT message, WPARAM key, bool deleteAction = false) {
    CMsgInfo record(message, key, 0, dialog_);
    HWND window = GetDlgItem(dialog_, 1041);
    if (deleteAction) return CHotKeyEvent_DeleteAction(&record, data_.get(), field_.get(), window, dialog_).Execute();
    return CHotKeyEvent(&record, data_.get(), field_.get(), window, dialog_).Execute();
  }
  std::unique_ptr<CheckedField> field_;
};

TEST_F(HotKeyEventTest, HelpKeys) {
  EXPECT_EQ(Press(WM_KEYDOWN, VK_F1), 1);
  EXPECT_EQ(field_->helps, 1) << "a valid text: the field's help";
  field_->valid = false;
  EXPECT_EQ(Press(WM_KEYDOWN, VK_F1), 1);
  EXPECT_EQ(field_->helps, 1);
  EXPECT_EQ(Current("IsHelpHotKeyDown"), "True") << "only the flag";
  // The earlier F1 left the flag True; without this reset the Alt+H check would pass whatever the
  // key did.
  ASSERT_EQ(data_->SetOption("IsHelpHotKeyDown", "False"), S_OK);
  EXPECT_EQ(Press(WM_SYSKEYDOWN, 'H'), 1);
  EXPECT_EQ(Current("IsHelpHotKeyDown"), "True");
  EXPECT_EQ(Press(WM_KEYDOWN, 'A'), 0) << "other keys go to the field";
}

TEST_F(HotKeyEventTest, AltKeys) {
  EXPECT_EQ(Press(WM_SYSKEYDOWN, 'D'), 1);
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "True");
  EXPECT_EQ(Press(WM_SYSKEYUP, 'D'), 1);
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "False");

  // Another control's accelerator with an invalid text keeps the focus.
  ASSERT_EQ(data_->SetOption("HotKeyTable", "x1"), S_OK);
  field_->valid = false;
  // The focus is put elsewhere first, so finding it on 1041 afterwards proves that the key moved
  // it.
  SetFocus(GetDlgItem(dialog_, 1042));
  EXPECT_EQ(Press(WM_SYSKEYDOWN, '1'), 1);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 1041));
  SetFocus(GetDlgItem(dialog_, 1042));
  EXPECT_EQ(Press(WM_SYSKEYDOWN, '7'), 1) << "no control's key: answered, nothing moves";
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 1042));
  EXPECT_EQ(Press(WM_SYSKEYDOWN, 0x74 /* F5 */), 0) << "function keys go to the field";

  // Where Alt+D deletes, an invalid text is checked first.
  EXPECT_EQ(Press(WM_SYSKEYDOWN, 'D', true), 1);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, 1041));
  // Still False from the key release above: the delete variant returned before the base class
  // could set it.
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "False");
  field_->valid = true;
  EXPECT_EQ(Press(WM_SYSKEYDOWN, 'D', true), 1);
  EXPECT_EQ(Current("IsDefultCancelBtnDown"), "True");
}

}  // namespace
}  // namespace Qvpf
