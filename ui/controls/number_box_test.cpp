// The number fields over the sample model and a real dialog with up-down
// controls: which texts are refused (with the range message) and what
// reaches the feature, the spin steps within the range, and the lengths in
// millimetres and inches.
#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "edit_box_value.h"
#include "framework_test_util.h"
#include "spin_edit_box.h"
#include "velwin/commctrl.h"
#include "velwin/msgbox.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

// The lengths are stored as whole tenths of a millimetre: TestLength's 254 is 25.4 mm and its
// maximum 2540 is 254 mm. A spin box's Resource is its edit field and its SubResource the up-down
// control beside it, with an id ten higher. SPN_T095_Titled has no SubResource, and SetUp does not
// list its field 1067; that box is only asked for its title.
const char kNumbers[] =
    "*Feature: DecimalComma\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(4)\n"
    "    *DefaultOption: \",\"\n}\n"
    "*Feature: TestCount\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"99\"\n    *MinValue: 1\n    *MaxValue: 99\n}\n"
    "*Feature: TestSheets\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"1\"\n    *MinValue: 1\n    *MaxValue: 9999\n}\n"
    "*Feature: TestSigned\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"0\"\n    *MinValue: -10\n    *MaxValue: 100\n}\n"
    "*Feature: TestLength\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(6)\n"
    "    *DefaultOption: \"254\"\n    *MinValue: 0\n    *MaxValue: 2540\n}\n"
    "*Feature: InputRange\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(2)\n"
    "    *rcNameID: RESDLL.StringRes.13095\n}\n"
    "*Feature: Units_Millimeter\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(2)\n"
    "    *rcNameID: RESDLL.StringRes.13093\n}\n"
    "*Feature: Units_Inches\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(2)\n"
    "    *rcNameID: RESDLL.StringRes.13094\n}\n"
    "*Feature: TestTitled\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(6)\n"
    "    *rcNameID: RESDLL.StringRes.13096\n    *DefaultOption: \"254\"\n    *MinValue: 10\n    *MaxValue: 2540\n}\n"
    "*Tab: TAB_T095_Numbers\n{\n"
    "    *EditBox: EDT_T095_Copies\n    {\n        *Feature: Copies\n        *Resource: RESDLL.LayoutRes.1061\n    }\n"
    "    *EditBox: EDT_T095_Signed\n    {\n        *Feature: TestSigned\n        *Resource: RESDLL.LayoutRes.1062\n"
    "    }\n"
    "    *SpinEditBox: SPN_T095_Count\n    {\n        *Feature: TestCount\n        *Resource: RESDLL.LayoutRes.1063\n"
    "        *SubResource: RESDLL.LayoutRes.1073\n    }\n"
    "    *SpinEditBox: SPN_T095_Sheets\n    {\n        *Feature: TestSheets\n"
    "        *Resource: RESDLL.LayoutRes.1065\n        *SubResource: RESDLL.LayoutRes.1075\n    }\n"
    "    *SpinEditBox: SPN_T095_Titled\n    {\n        *Feature: TestTitled\n"
    "        *Resource: RESDLL.LayoutRes.1067\n    }\n"
    "    *SpinEditBox: SPN_T095_Length\n    {\n        *Feature: TestLength\n"
    "        *Resource: RESDLL.LayoutRes.1064\n        *SubResource: RESDLL.LayoutRes.1074\n    }\n"
    "}\n";

class NumberBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // 1061 to 1065 are the edit fields named in kNumbers. No control there uses 1066: it is the
    // neutral place that takes the focus away from a box.
    Open(kNumbers, {{1061, 0x0081}, {1062, 0x0081}, {1063, 0x0081}, {1064, 0x0081}, {1065, 0x0081}, {1066, 0x0081}});
    // The up-down class has to be registered before the windows below can be created from it.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    // The up-down controls must exist before a test initialises its box, which finds them by id.
    // They are stacked by id: 1073 lies at y = 36, 1074 at 48 and 1075 at 60.
    for (int id : {1073, 1074, 1075})
      ASSERT_NE(CreateWindowExW(0, UPDOWN_CLASSW, u"", WS_CHILD | WS_VISIBLE, 90, (id - 1070) * 12, 12, 12, dialog_,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                nullptr);
    // The tests start in millimetres; those about inches switch the unit themselves.
    ASSERT_EQ(data_->SetOption("Units", "Millimeter"), S_OK);
    velwin::msgbox::ClearRecords();
  }
  int Value(const char* feature) {
    int value = 0;
    data_->GetOptionInt(feature, &value);
    return value;
  }
  // Counts the posted refresh requests and removes them, so a call sees only those since the last
  // one. The message filter leaves the dialog's other messages in the queue.
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }
  size_t Boxes() { return velwin::msgbox::Records().size(); }
  // The field loses the focus to a control that is no Cancel button.
  LRESULT Leave(CEditBox& edit) {
    // The focus really moves first, so a handler that asks for the focused window finds 1066 and
    // not the edit field. The notification is then handed to the box directly, packed as Windows
    // does it: id in the low word, code in the high word, the field's window in lParam.
    SetFocus(GetDlgItem(dialog_, 1066));
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(edit.GetItemId(), EN_KILLFOCUS),
                    reinterpret_cast<LPARAM>(edit.GetWindow()), dialog_);
    return edit.OnCommand(&record);
  }
  // Hands the box an up-down notification without going through the control. The structure starts
  // zeroed, so an iPos other than 0 in the copy given to "out" was filled in by the box. The
  // return value is the box's answer: 1 for a step it took, 0 for one that is not its own.
  LRESULT Step(CCtrlBase& box, int delta, NMUPDOWN* out = nullptr) {
    NMUPDOWN step{};
    step.hdr.code = UDN_DELTAPOS;
    step.iDelta = delta;
    CMsgInfo record(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&step), dialog_);
    const LRESULT answer = box.OnDeltaPos(&record);
    if (out) *out = step;
    return answer;
  }
  std::u16string Shown(CEditBox& edit) { return edit.GetText(); }
};

TEST_F(NumberBoxTest, IntegerTextsRefusedOrWritten) {
  CCtrCreator creator(&sheet_, data_.get());
  auto made = creator.CreateControl("EDT_T095_Copies", dialog_, "TAB_T095_Numbers", nullptr);
  auto* copies = dynamic_cast<CEditBox_Value*>(made.get());
  ASSERT_NE(copies, nullptr);
  ASSERT_TRUE(copies->Initialize(nullptr));
  ASSERT_EQ(data_->SetOptionInt("Copies", 2), S_OK);
  copies->OnActivate(nullptr);
  EXPECT_EQ(Shown(*copies), u"2");
  // The limit follows from the longest bound, so a text with more digits than the maximum cannot
  // be typed at all.
  EXPECT_EQ(SendMessageW(copies->GetWindow(), EM_GETLIMITTEXT, 0, 0), 3) << "999 has three digits";

  struct Case {
    const char16_t* typed;
    bool accepted;
    int stored;
    const char16_t* shown;
  };
  // The rows build on each other: a refused text must leave what the row before it stored. The 2
  // set above lasts until "007" writes 7, and the final "-3" is refused with 999 still in place.
  // Moving a row changes the expected values of those after it.
  const Case cases[] = {
      {u"0", false, 2, u"2"},  {u"", false, 2, u"2"},     {u"-", false, 2, u"2"},
      {u"-0", false, 2, u"2"}, {u"12a", false, 2, u"2"},  {u"1.5", false, 2, u"2"},
      {u"007", true, 7, u"7"}, {u"999", true, 999, u"999"}, {u"-3", false, 999, u"999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    velwin::msgbox::ClearRecords();
    SetWindowTextW(copies->GetWindow(), c.typed);
    copies->OnCommand(nullptr);  // typing passes nothing on
    EXPECT_EQ(Leave(*copies), 1);
    EXPECT_EQ(Value("Copies"), c.stored);
    EXPECT_EQ(Shown(*copies), c.shown);
    // A refusal shows exactly one box and asks for no refresh; a written value does the reverse.
    // Leave answers 1 in both cases, so the return value does not tell them apart.
    EXPECT_EQ(Boxes(), c.accepted ? 0u : 1u);
    EXPECT_EQ(TakeRefreshes(), c.accepted ? 1 : 0);
  }

  // The range message names the field's bounds.
  SetWindowTextW(copies->GetWindow(), u"0");
  velwin::msgbox::ClearRecords();
  Leave(*copies);
  const auto boxes = velwin::msgbox::Records();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find(u"999"), std::u16string::npos) << velwin::ToUtf8(boxes[0].text);

  // Leaving or confirming the page: a refused text keeps it open, an
  // acceptable one is written; leaving shows the stored value again.
  SetWindowTextW(copies->GetWindow(), u"0");
  EXPECT_FALSE(copies->Validate());
  // 999 is the last accepted row of the table, put back in place of the refused 0.
  EXPECT_EQ(Shown(*copies), u"999");
  SetWindowTextW(copies->GetWindow(), u"12");
  EXPECT_TRUE(copies->Validate());
  EXPECT_EQ(Value("Copies"), 12);
  SetWindowTextW(copies->GetWindow(), u"5");
  // Unlike Validate, OnLeave does not write the pending text: the 5 is dropped and the 12
  // confirmed before it comes back.
  copies->OnLeave(nullptr);
  EXPECT_EQ(Shown(*copies), u"12");
  EXPECT_EQ(Value("Copies"), 12);

  CEditBox_Value signedBox(&sheet_, data_.get(), dialog_, "EDT_T095_Signed");
  ASSERT_TRUE(signedBox.Initialize(nullptr));
  signedBox.OnActivate(nullptr);
  // The minus sign counts towards the limit. Measured by digits alone the minimum would need two
  // characters, but here both bounds need three.
  EXPECT_EQ(SendMessageW(signedBox.GetWindow(), EM_GETLIMITTEXT, 0, 0), 3) << "-10 and 100 have three characters";
  SetWindowTextW(signedBox.GetWindow(), u"-10");
  Leave(signedBox);
  EXPECT_EQ(Value("TestSigned"), -10);
}

TEST_F(NumberBoxTest, IntegerSpinSteps) {
  CCtrCreator creator(&sheet_, data_.get());
  auto made = creator.CreateControl("SPN_T095_Count", dialog_, "TAB_T095_Numbers", nullptr);
  auto* count = dynamic_cast<CSpinEditBox*>(made.get());
  ASSERT_NE(count, nullptr);
  ASSERT_TRUE(count->Initialize(nullptr));
  count->OnActivate(nullptr);
  HWND spin = GetDlgItem(dialog_, 1073);
  EXPECT_EQ(count->GetSpinId(), 1073);
  EXPECT_TRUE(count->IsMyWindow(spin));
  EXPECT_TRUE(count->IsMyId(1073));
  // The range is read back from the up-down control itself, which shows that the box found it
  // through SubResource and passed TestCount's bounds on.
  int low = 0, high = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  EXPECT_EQ(low, 1);
  EXPECT_EQ(high, 99);

  // Not this box's step while the focus is elsewhere.
  SetFocus(GetDlgItem(dialog_, 1066));
  EXPECT_EQ(Step(*count, 1), 0);

  SetFocus(count->GetWindow());
  // With the focus on its field the box claims the step even when the value cannot move: TestCount
  // starts at its maximum of 99, so the step is held there and no refresh is posted.
  EXPECT_EQ(Step(*count, 1), 1);
  EXPECT_EQ(Value("TestCount"), 99) << "at the maximum";
  EXPECT_EQ(TakeRefreshes(), 0) << "nothing changed";
  NMUPDOWN seen{};
  EXPECT_EQ(Step(*count, -1, &seen), 1);
  // iPos carries the value before the step, 99, while the feature already holds the result, 98.
  EXPECT_EQ(seen.iPos, 99);
  EXPECT_EQ(Value("TestCount"), 98);
  EXPECT_EQ(TakeRefreshes(), 1);
  count->Refresh(nullptr);
  EXPECT_EQ(Shown(*count), u"98");

  // A text that is not a number steps from the stored value.
  SetWindowTextW(count->GetWindow(), u"5x");
  // The stored value is 98, so one step gives 99. Had the leading 5 of "5x" been read as a number,
  // the result would be 6.
  Step(*count, 1);
  EXPECT_EQ(Value("TestCount"), 99);
  TakeRefreshes();

  // Typing: a keystroke that empties the field is taken back.
  SetWindowTextW(count->GetWindow(), u"15");
  SetFocus(count->GetWindow());
  // With the whole text selected, one backspace empties the field in a single keystroke.
  SendMessageW(count->GetWindow(), EM_SETSEL, 0, -1);
  velwin::testing::Key(VK_BACK);
  ASSERT_EQ(Shown(*count), u"");
  count->CommitText(nullptr);
  // What comes back is the text from before the keystroke, 15, and not the stored 99. The feature
  // takes the 15 only when the field is left.
  EXPECT_EQ(Shown(*count), u"15");
  EXPECT_EQ(Value("TestCount"), 99) << "typing writes nothing";
  Leave(*count);
  EXPECT_EQ(Value("TestCount"), 15);

  // A thousands separator goes at once.
  CSpinEditBox sheets(&sheet_, data_.get(), dialog_, "SPN_T095_Sheets");
  ASSERT_TRUE(sheets.Initialize(nullptr));
  sheets.OnActivate(nullptr);
  EXPECT_EQ(SendMessageW(sheets.GetWindow(), EM_GETLIMITTEXT, 0, 0), 4);
  // The comma is dropped and not read as a decimal sign, so "1,50" becomes 150 and not 1 or 2.
  SetWindowTextW(sheets.GetWindow(), u"1,50");
  sheets.CommitText(nullptr);
  EXPECT_EQ(Shown(sheets), u"150");
}

TEST_F(NumberBoxTest, DecimalSpinInMillimetresAndInches) {
  CSpinEditBox_Decimal length(&sheet_, data_.get(), dialog_, "SPN_T095_Length", 1, 10, true);
  ASSERT_TRUE(length.Initialize(nullptr));
  length.OnActivate(nullptr);
  EXPECT_EQ(length.GetSeparator(), u",");
  EXPECT_EQ(Shown(length), u"25,4");
  HWND spin = GetDlgItem(dialog_, 1074);
  int low = 0, high = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  // The control's range is in the feature's own unit here, tenths of a millimetre, so a step of 1
  // is 0.1 mm and takes 254 to 255.
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 2540);

  SetFocus(length.GetWindow());
  EXPECT_EQ(Step(length, 1), 1);
  EXPECT_EQ(Value("TestLength"), 255);
  EXPECT_EQ(TakeRefreshes(), 1);
  length.Refresh(nullptr);
  EXPECT_EQ(Shown(length), u"25,5");

  // Typed texts in millimetres.
  struct Case {
    const char16_t* typed;
    bool accepted;
    int stored;
  };
  // Refused are a second decimal, a missing digit before the comma, a second comma, and 254,1,
  // which is 2541 tenths against a maximum of 2540. The refused rows come first because they
  // expect the 255 left by the step above. The last row leaves 254, which the part in inches
  // starts from.
  const Case cases[] = {{u"25,45", false, 255}, {u",5", false, 255}, {u"2,5,1", false, 255},
                        {u"254,1", false, 255}, {u"25", true, 250},  {u"25,4", true, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    velwin::msgbox::ClearRecords();
    SetWindowTextW(length.GetWindow(), c.typed);
    Leave(length);
    EXPECT_EQ(Value("TestLength"), c.stored);
    EXPECT_EQ(Boxes(), c.accepted ? 0u : 1u);
    if (!c.accepted) {
      EXPECT_EQ(Shown(length), u"25,5") << "the stored value again";
    }
    TakeRefreshes();
  }

  // In inches: 25.4 mm is 1,00; a step is a hundredth of an inch.
  ASSERT_EQ(data_->SetOption("Units", "Inches"), S_OK);
  length.Refresh(nullptr);
  EXPECT_EQ(Shown(length), u"1,00");
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
  // In inches the range is counted in hundredths: 2540 tenths of a millimetre are 10.00 inches,
  // hence 1000.
  EXPECT_EQ(high, 1000) << "254 mm are ten inches";
  SetFocus(length.GetWindow());
  Step(length, 1);
  // 1.01 x 254 = 256.54 is stored as 257. Shown again, 257 / 254 = 1.0118 still rounds to 1,01, so
  // the field does not jump after the step.
  EXPECT_EQ(Value("TestLength"), 257) << "1,01 inch rounded from 256.54";
  length.Refresh(nullptr);
  EXPECT_EQ(Shown(length), u"1,01");

  // The page's check: a refused text keeps the page open.
  velwin::msgbox::ClearRecords();
  // 11 inches would be 2794 tenths of a millimetre, above the maximum of 2540; 10 inches are
  // exactly 2540 and pass.
  SetWindowTextW(length.GetWindow(), u"11");
  EXPECT_FALSE(length.Validate());
  EXPECT_EQ(Boxes(), 1u);
  EXPECT_EQ(Shown(length), u"1,01");
  SetWindowTextW(length.GetWindow(), u"10");
  EXPECT_TRUE(length.Validate());
  EXPECT_EQ(Value("TestLength"), 2540);
  // A step past the maximum stays at it.
  Step(length, 1);
  EXPECT_EQ(Value("TestLength"), 2540);
}

// A length shown in inches is rounded to hundredths: 1.2 mm shows as 0,05.
// Left or confirmed with nothing typed, the field keeps the stored value
// (read back, 0,05 inch would store 1.3 mm); a typed text is written.
TEST_F(NumberBoxTest, AnUntouchedRoundedLengthKeepsItsStoredValue) {
  CSpinEditBox_Decimal length(&sheet_, data_.get(), dialog_, "SPN_T095_Length", 1, 10, true);
  ASSERT_TRUE(length.Initialize(nullptr));
  ASSERT_EQ(data_->SetOption("Units", "Inches"), S_OK);
  // Unit and value are set before OnActivate, so the box itself fills in the rounded text: 12 /
  // 254 = 0.047 becomes 0,05. A text set from here would count as typed.
  ASSERT_EQ(data_->SetOptionInt("TestLength", 12), S_OK);
  length.OnActivate(nullptr);
  ASSERT_EQ(Shown(length), u"0,05");
  Leave(length);
  EXPECT_EQ(Value("TestLength"), 12) << "left";
  EXPECT_TRUE(length.Validate());
  EXPECT_EQ(Value("TestLength"), 12) << "confirmed";
  SetWindowTextW(length.GetWindow(), u"0,06");
  Leave(length);
  // 0.06 x 254 = 15.24, stored as 15.
  EXPECT_EQ(Value("TestLength"), 15) << "0,06 inch is 1.524 mm";
  EXPECT_TRUE(length.Validate());
  EXPECT_EQ(Value("TestLength"), 15);
  SetWindowTextW(length.GetWindow(), u"0,05");
  EXPECT_TRUE(length.Validate());
  // 0.05 x 254 = 12.7, stored as 13. The same text left the 12 alone earlier, so what decides is
  // whether the text was entered, not what it says.
  EXPECT_EQ(Value("TestLength"), 13) << "typed again, 0,05 inch is written";
}

TEST_F(NumberBoxTest, TitleWithTheRangeInTheUnitShown) {
  CSpinEditBox_Decimal titled(&sheet_, data_.get(), dialog_, "SPN_T095_Titled", 1, 10, true);
  ASSERT_TRUE(titled.Initialize(nullptr));
  titled.OnActivate(nullptr);
  // TestTitled's bounds of 10 and 2540 tenths appear as 1,0 and 254,0, with the one decimal and
  // the comma that the field uses.
  EXPECT_EQ(titled.BuildTitleText(), u"Custom length (1,0 - 254,0 mm)") << "minimum, maximum, unit, in this order";
  ASSERT_EQ(data_->SetOption("Units", "Inches"), S_OK);
  // The title is worked out anew at each call: no Refresh is needed after the unit changes. The
  // minimum is 10 / 254 = 0.039, shown as 0,04.
  EXPECT_EQ(titled.BuildTitleText(), u"Custom length (0,04 - 10,00 inch)") << "1 mm rounds to 0,04 inch";
  // A title without "%s" is the base's.
  CSpinEditBox_Decimal plain(&sheet_, data_.get(), dialog_, "SPN_T095_Length", 1, 10, true);
  ASSERT_TRUE(plain.Initialize(nullptr));
  // The unit is still inches, so "inch" would turn up here if the range were added to a title that
  // has no place for it.
  EXPECT_EQ(plain.BuildTitleText().find(u"inch"), std::u16string::npos);
}

}  // namespace
}  // namespace Qvpf
