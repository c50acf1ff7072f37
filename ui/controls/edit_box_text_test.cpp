// The single- and multi-byte text fields over the sample model and a real
// dialog: which texts the device's character rules refuse, the message of
// each kind and what stays in the feature; the cut to the byte limit.
#include "edit_box_text.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/msgbox.h"
#include "velwin/sysroot.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

const char kTexts[] =
    "*Feature: TestComment\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(40)\n"
    "    *DefaultOption: \"note\"\n    *MinLength: 1\n    *MaxLength: 16\n}\n"
    "*Tab: TAB_T097_Texts\n{\n"
    "    *EditBox: EDT_T097_UserID\n    {\n        *Feature: SecurePrintUserID\n"
    "        *Resource: RESDLL.LayoutRes.1091\n    }\n"
    "    *EditBox: EDT_T097_Comment\n    {\n        *Feature: TestComment\n        *Resource: RESDLL.LayoutRes.1092\n"
    "    }\n"
    "}\n";

class EditBoxTextTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kTexts, {{1091, 0x0081}, {1092, 0x0081}, {1093, 0x0081}, {IDCANCEL, 0x0080}});
    velwin::msgbox::ClearRecords();
  }
  void TearDown() override {
    velwin::SetMachineSetting("text.acp", "");
    SampleDialogTest::TearDown();
  }
  LRESULT Leave(CEditBox& edit) {
    SetFocus(GetDlgItem(dialog_, 1093));
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(edit.GetItemId(), EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(edit.GetWindow()), dialog_);
    return edit.OnCommand(&record);
  }
  std::u16string Stored(const char* feature) {
    std::u16string text;
    data_->GetOptionW(feature, &text);
    return text;
  }
  // The text of the one box shown since the last look, or "" for none.
  std::u16string TakeBox() {
    const auto boxes = velwin::msgbox::Records();
    velwin::msgbox::ClearRecords();
    return boxes.size() == 1 ? boxes[0].text : (boxes.empty() ? u"" : u"more than one box");
  }
};

TEST_F(EditBoxTextTest, SingleByteRulesOfTheSample) {
  CEditBoxSBCS user(&sheet_, data_.get(), dialog_, "EDT_T097_UserID");
  ASSERT_TRUE(user.Initialize(nullptr));
  ASSERT_EQ(data_->SetOptionW("SecurePrintUserID", u"alice"), S_OK);
  user.OnActivate(nullptr);
  EXPECT_EQ(user.GetLastAccepted(), u"alice");

  struct Case {
    const char16_t* typed;
    bool accepted;
  };
  // Printable ASCII without \ / : * ? < > |.
  const Case cases[] = {{u"bob 2", true},    {u"a/b", false}, {u"a\\b", false}, {u"x|y", false},
                        {u"caf\u00e9", false}, {u"\u65e5", false}, {u"~tilde", true}};
  std::u16string kept = u"alice";
  for (const Case& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(c.typed));
    SetWindowTextW(user.GetWindow(), c.typed);
    Leave(user);
    const std::u16string box = TakeBox();
    if (c.accepted) {
      kept = c.typed;
      EXPECT_EQ(box, u"");
    } else {
      EXPECT_NE(box.find(u"single-byte characters that the device can print"), std::u16string::npos)
          << velwin::ToUtf8(box);
    }
    EXPECT_EQ(Stored("SecurePrintUserID"), kept);
    EXPECT_EQ(user.GetText(), kept) << "the last accepted text again";
  }

  // The page's check: a refused text keeps the page open, a disabled field
  // is not checked.
  SetWindowTextW(user.GetWindow(), u"a*b");
  EXPECT_FALSE(user.Validate());
  EXPECT_NE(TakeBox(), u"");
  EXPECT_EQ(user.GetText(), kept);
  SetWindowTextW(user.GetWindow(), u"ok");
  EXPECT_TRUE(user.Validate());
}

TEST_F(EditBoxTextTest, MultiByteTextsAndTheByteLimit) {
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  CEditBoxMBCS comment(&sheet_, data_.get(), dialog_, "EDT_T097_Comment");
  ASSERT_TRUE(comment.Initialize(nullptr));
  comment.OnActivate(nullptr);
  EXPECT_EQ(comment.GetText(), u"note");

  // Double-byte characters of the device code page are taken; the length
  // limits count characters.
  SetWindowTextW(comment.GetWindow(), u"\u65e5\u672c\u8a9e");
  Leave(comment);
  EXPECT_EQ(TakeBox(), u"");
  EXPECT_EQ(Stored("TestComment"), u"\u65e5\u672c\u8a9e");
  // An empty text is below the minimum: the double-byte message.
  SetWindowTextW(comment.GetWindow(), u"");
  Leave(comment);
  EXPECT_NE(TakeBox().find(u"double-byte"), std::u16string::npos);
  EXPECT_EQ(comment.GetText(), u"\u65e5\u672c\u8a9e");

  // Ten characters of two bytes each are cut to 16 bytes: eight characters.
  struct Case {
    const char* pjlUtf8;
    std::u16string text;
    bool cut;
    std::u16string result;
  };
  const std::u16string ten(10, u'\u65e5');
  const std::u16string pair = u"\U0001F600";  // one character, two units
  const Case cases[] = {
      {"Off", ten, true, std::u16string(8, u'\u65e5')},
      {"Off", u"abcdefghijklmnop", false, u"abcdefghijklmnop"},
      {"Off", u"abcdefghijklmno\u65e5", true, u"abcdefghijklmno"},
      {"On", ten, false, ten},  // sixteen units, not bytes
      {"On", u"abcdefghijklmno" + pair, true, u"abcdefghijklmno"},  // the pair is not split
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(velwin::ToUtf8(c.text));
    ASSERT_EQ(data_->SetOption("pfsst_PJLUTF8", c.pjlUtf8), S_OK);
    std::u16string text = c.text;
    EXPECT_EQ(comment.TruncateToLimit(&text), c.cut);
    EXPECT_EQ(text, c.result);
  }

  // With UTF-8 text and no Unicode ranges: the Unicode message.
  SetWindowTextW(comment.GetWindow(), u"");
  Leave(comment);
  EXPECT_NE(TakeBox().find(u"takes 1 to 16 characters"), std::u16string::npos);
}

TEST_F(EditBoxTextTest, CancelHeldDownPutsTheCheckOff) {
  CEditBoxSBCS user(&sheet_, data_.get(), dialog_, "EDT_T097_UserID");
  ASSERT_TRUE(user.Initialize(nullptr));
  ASSERT_EQ(data_->SetOptionW("SecurePrintUserID", u"alice"), S_OK);
  user.OnActivate(nullptr);
  SetWindowTextW(user.GetWindow(), u"a/b");
  // The mouse is down on Cancel: no message, nothing written, the check
  // handed to the button.
  ASSERT_EQ(data_->SetOption("IsDefultCancelBtnDown", "True"), S_OK);
  SetFocus(GetDlgItem(dialog_, IDCANCEL));
  CMsgInfo killFocus(WM_COMMAND, MAKEWPARAM(1091, EN_KILLFOCUS), 0, dialog_);
  EXPECT_EQ(user.CommitValue(&killFocus), 1);
  EXPECT_EQ(TakeBox(), u"");
  EXPECT_EQ(Stored("SecurePrintUserID"), u"alice");
  MSG msg{};
  ASSERT_TRUE(PeekMessageW(&msg, GetDlgItem(dialog_, IDCANCEL), UIM_DEFERVALIDATION, UIM_DEFERVALIDATION, PM_REMOVE));
  EXPECT_EQ(msg.lParam, 1091);
  // Released outside the button: the box is told again and reports.
  ASSERT_EQ(data_->SetOption("IsDefultCancelBtnDown", "False"), S_OK);
  SetFocus(GetDlgItem(dialog_, 1093));
  EXPECT_EQ(user.CommitValue(&killFocus), 1);
  EXPECT_NE(TakeBox(), u"");
  EXPECT_EQ(user.GetText(), u"alice");
}

TEST_F(EditBoxTextTest, UserNameMessageFollowsTheDeviceType) {
  CEditBoxMBCS_UserID user(&sheet_, data_.get(), dialog_, "EDT_T097_UserID");
  ASSERT_TRUE(user.Initialize(nullptr));
  user.OnActivate(nullptr);
  SetWindowTextW(user.GetWindow(), u"a:b");
  Leave(user);
  EXPECT_NE(TakeBox().find(u"single-byte characters that the device can print"), std::u16string::npos)
      << "not a multifunction device type";
}

}  // namespace
}  // namespace Qvpf
