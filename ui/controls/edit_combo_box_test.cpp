// The editable combo box over the sample model and a real drop-down combo
// box: the list and the field, the hot-key subclass of the field, when a
// lost focus is checked; the favourite base's names, byte limits and the
// list choice committed once.
#include "edit_combo_box.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/sysroot.h"

namespace Qvpf {
namespace {

// Runs the editable combo box and the favourite base against a real drop-down window, with this
// model text adding a feature of two options and a control bound to it. The fixture opens the
// dialog, creates the combo box by hand under the control's identifier, and Notify passes
// notification codes straight to OnCommand. The tests then read the result from the window itself
// or from the box's flags and counters.
const char kCombos[] =
    "*Feature: TestLabel\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(33)\n"
    "    *DefaultOption: \"Mine\"\n    *MaxLength: 32\n"
    "    *Option: One\n    {\n        *rcNameID: TXT.2690\n    }\n    *Option: Two\n    {\n        *rcNameID: TXT.2691\n"
    "    }\n}\n"
    "*Tab: TAB_T098_Combos\n{\n"
    "    *EditComboBox: CMB_T098_Label\n    {\n        *Feature: TestLabel\n        *Resource: RESDLL.LayoutRes.1101\n"
    "    }\n"
    "}\n";

// A favourite box as the favourite pages make them: limits of its own, and
// a count of what it was asked to check.
class TestFavoriteBox : public CEditComboBox_Favorite {
 public:
  using CEditComboBox_Favorite::CEditComboBox_Favorite;
  // The name cases below depend on this limit: eight two-byte characters fill it exactly.
  int GetMaxLength() override { return 16; }
  int GetMinLength() override { return 1; }
  bool OnEditUpdate(CMsgInfo*) override {
    ++edits;
    return true;
  }
  // Rises with each OnEditUpdate call, which tells a close-up treated as an edit from one that
  // only refreshes.
  int edits = 0;
};

class EditComboBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // Opens the dialog before the combo box is created, since dialog_ is its parent. The three
    // items listed here serve as focus targets in the lost-focus test.
    Open(kCombos, {{IDCANCEL, 0x0080}, {3110, 0x0080}, {1102, 0x0081}});
    // CBS_DROPDOWN gives the combo box an edit child, which SubclassEditWindow needs. The
    // identifier 1101 must agree with the model text and with Notify.
    combo_ = CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | CBS_DROPDOWN, 0, 60, 120, 80,
                             dialog_, reinterpret_cast<HMENU>(static_cast<intptr_t>(1101)), nullptr, nullptr);
    ASSERT_NE(combo_, nullptr);
  }
  void TearDown() override {
    // The favourite test sets this to 932, and a later test should not count bytes in that code
    // page.
    velwin::SetMachineSetting("text.acp", "");
    SampleDialogTest::TearDown();
  }
  LRESULT Notify(CEditComboBox& box, WORD code) {
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(1101, code), reinterpret_cast<LPARAM>(combo_), dialog_);
    return box.OnCommand(&record);
  }
  HWND combo_ = nullptr;
};

TEST_F(EditComboBoxTest, ListFieldAndSubclass) {
  CCtrCreator creator(&sheet_, data_.get());
  auto made = creator.CreateControl("CMB_T098_Label", dialog_, "TAB_T098_Combos", nullptr);
  auto* box = dynamic_cast<CEditComboBox*>(made.get());
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->Initialize(nullptr));
  box->OnActivate(nullptr);
  ASSERT_EQ(SendMessageW(combo_, CB_GETCOUNT, 0, 0), 2);
  WCHAR entry[64] = {};
  SendMessageW(combo_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), box->GetDspInfo()->GetOptionDisplayName(1));
  EXPECT_EQ(box->GetEditText(), u"Mine") << "the feature's text in the field";

  // Four characters, so start and end of the selection are both expected at 4.
  box->SetComboEditText(u"abcd");
  DWORD start = 0, end = 0;
  SendMessageW(combo_, CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 4u) << "the caret after the text, nothing selected";

  // The field is subclassed once, at the first refresh, and given back.
  HWND edit = box->GetEditWindow();
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetParent(edit), combo_);
  const LONG_PTR subclassed = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  box->Refresh(nullptr);
  EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), subclassed);
  // Travels through EditSubclassProc and EditWindowProc to the procedure in previous_. Had the
  // second refresh swapped the procedure again, this message would call itself without end.
  SendMessageW(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(u"typed"));
  EXPECT_EQ(box->GetEditText(), u"typed") << "messages reach the field's own procedure";
  // Destroys the box while its window still exists, so the destructor has to put the earlier
  // procedure back.
  made.reset();
  EXPECT_NE(GetWindowLongPtrW(edit, GWLP_WNDPROC), subclassed);
}

TEST_F(EditComboBoxTest, HiddenOptionsAreNotListed) {
  CEditComboBox box(&sheet_, data_.get(), dialog_, "CMB_T098_Label");
  ASSERT_TRUE(box.Initialize(nullptr));
  box.OnActivate(nullptr);
  auto* options = dynamic_cast<CDspInfo_Select*>(box.GetDspInfo());
  ASSERT_NE(options, nullptr);
  options->ClearOptions();
  // States 0 and 8 are both listed, because ApplyChangeFlags leaves out kDisplayHidden alone.
  options->AddOption("A", u"First", 0);
  options->AddOption("B", u"Hidden", kDisplayHidden);
  options->AddOption("C", u"Third", 8);
  options->SetCurrentIndex(2);
  // This one flag is enough for both steps: it rebuilds the list and, being nonzero, also sets the
  // selection. Option index 2 lands at list position 1.
  box.ApplyChangeFlags(kChangeOptionStates, false);
  ASSERT_EQ(SendMessageW(combo_, CB_GETCOUNT, 0, 0), 2);
  WCHAR entry[32] = {};
  SendMessageW(combo_, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(entry));
  EXPECT_EQ(std::u16string(entry), u"Third");
  EXPECT_EQ(SendMessageW(combo_, CB_GETCURSEL, 0, 0), 1) << "the list position, the hidden option not counted";
}

TEST_F(EditComboBoxTest, WhenALostFocusIsChecked) {
  CEditComboBox box(&sheet_, data_.get(), dialog_, "CMB_T098_Label");
  ASSERT_TRUE(box.Initialize(nullptr));
  box.OnActivate(nullptr);
  CMsgInfo killFocus(WM_COMMAND, MAKEWPARAM(1101, CBN_KILLFOCUS), 0, dialog_);
  CMsgInfo other(WM_COMMAND, MAKEWPARAM(1101, CBN_EDITCHANGE), 0, dialog_);
  struct Case {
    int focus;
    bool leaving;
    bool checked;
  };
  // The last case puts the focus on the same field as the first, so the different answer comes
  // from the leaving flag.
  const Case cases[] = {{1102, false, true}, {IDCANCEL, false, false}, {3110, false, false},
                        {1102, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.focus);
    // Clears the flag an earlier case may have set through OnLeave; otherwise it would decide the
    // next case.
    box.OnActivate(nullptr);
    if (c.leaving) box.OnLeave(nullptr);
    // The focus has to move for real, because ShouldCheckOnKillFocus asks GetFocus and not the
    // record.
    SetFocus(GetDlgItem(dialog_, c.focus));
    EXPECT_EQ(box.ShouldCheckOnKillFocus(&killFocus), c.checked);
    EXPECT_TRUE(box.ShouldCheckOnKillFocus(&other)) << "any other message";
  }
  // The last case left kLeaving set, so a value of 0 proves that activation cleared it.
  box.OnActivate(nullptr);
  EXPECT_EQ(box.GetEditFlags(), 0) << "cleared at activation";
}

TEST_F(EditComboBoxTest, FavoriteNamesAndTheListChoice) {
  // In code page 932 the character used below takes two bytes, which makes byte count and
  // character count differ.
  ASSERT_TRUE(velwin::SetMachineSetting("text.acp", "932"));
  TestFavoriteBox box(&sheet_, data_.get(), dialog_, "CMB_T098_Label");
  ASSERT_TRUE(box.Initialize(nullptr));
  box.OnActivate(nullptr);
  box.SetupComboEditLimit("TestLabel");
  // Asks the edit child, which GetEditWindow knows once OnActivate has subclassed it, to show that
  // the combo box passed the limit on.
  EXPECT_EQ(SendMessageW(box.GetEditWindow(), EM_GETLIMITTEXT, 0, 0), 16);

  struct Case {
    std::u16string name;
    bool refuseBlank;
    bool valid;
  };
  // Ten such characters are within 16 as characters but take 20 bytes, so the refusal comes from
  // the byte count.
  const Case cases[] = {
      {u"   ", true, false},  {u"   ", false, true}, {u"", false, false},  // below the minimum
      {u"Weekly report", true, true}, {std::u16string(8, u'\u65e5'), true, true},  // 16 bytes
      {std::u16string(10, u'\u65e5'), true, false},  // 10 characters, 20 bytes
  };
  for (const Case& c : cases) EXPECT_EQ(box.IsValidName(c.name, c.refuseBlank), c.valid) << c.name.size();
  std::u16string name(10, u'\u65e5');
  // True reports that the text was cut: from 20 bytes to 16, which leaves eight characters.
  EXPECT_TRUE(box.IsTextWithinMaxLength(&name));
  EXPECT_EQ(name, std::u16string(8, u'\u65e5'));
  EXPECT_FALSE(box.IsTextWithinMaxLength(&name)) << "fits now";

  // A list choice is committed once; the close-up after it only refreshes.
  SendMessageW(combo_, CB_SETCURSEL, 1, 0);
  // CB_SETCURSEL sends no notification of its own, so the choice is announced by hand.
  Notify(box, CBN_SELENDOK);
  EXPECT_TRUE(box.SelectionCommitted());
  Notify(box, CBN_CLOSEUP);
  EXPECT_EQ(box.edits, 0);
  EXPECT_FALSE(box.SelectionCommitted());
  // A close-up without a choice is an edit of the text.
  Notify(box, CBN_CLOSEUP);
  EXPECT_EQ(box.edits, 1);
  // A cancelled choice adds no edit; the count reaches 2 through the CBN_EDITUPDATE that follows.
  Notify(box, CBN_SELENDCANCEL);
  Notify(box, CBN_EDITUPDATE);
  EXPECT_EQ(box.edits, 2);
}

}  // namespace
}  // namespace Qvpf
