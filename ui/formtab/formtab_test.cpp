// The watermark and form tab's controls over the sample model and a real
// dialog: Delete greyed for a model's watermark, New at the limit, the
// list's double click and its question when emphasis printing is on.
#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/controls.h"
#include "velwin/msgbox.h"
#include "velwin/utf.h"
#include "watermark/watermark_list.h"
#include "watermark_buttons.h"
#include "watermark_form_tab.h"
#include "watermark_list_box.h"

namespace Qvpf {
namespace {

// The sample's tab: the list 24801, New 24802, Edit 24803, Delete 24804.
constexpr int kList = 24801, kNew = 24802, kEdit = 24803, kDelete = 24804;
constexpr char kPage[] = "TAB_T014_WatermarkForm";

class FormTabTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    ResetWaterMarkStores();
    Open("", {{kList, 0x0083}, {kNew, 0x0080}, {kEdit, 0x0080}, {kDelete, 0x0080}});
    velwin::msgbox::ClearRecords();
  }
  void TearDown() override {
    velwin::msgbox::SetPolicy(nullptr);
    ResetWaterMarkStores();
    SampleDialogTest::TearDown();
  }
  CWaterMarkList* List() { return CWaterMarkList::GetInstance(data_.get()); }
  void AddUser(const std::u16string& name) {
    ASSERT_EQ(data_->SetOptionW("wmName", name), S_OK);
    ASSERT_EQ(data_->SetOptionW("wmText", name), S_OK);
    ASSERT_EQ(List()->SaveAs(data_.get(), name), S_OK);
  }
  void Answer(int answer) {
    velwin::msgbox::SetPolicy([answer](const velwin::msgbox::Record&) { return answer; });
  }
  std::u16string Name() {
    std::u16string name;
    data_->GetOptionW("wmName", &name);
    return name;
  }
  // Messages posted to the dialog: the WM_COMMAND ids and refresh requests.
  std::vector<UINT> Posted() {
    std::vector<UINT> out;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, WM_COMMAND, WM_COMMAND, PM_REMOVE)) out.push_back(LOWORD(msg.wParam));
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) out.push_back(UIM_REFRESH);
    return out;
  }
};

TEST_F(FormTabTest, DeleteGreyedForTheModelsWatermarks) {
  CButton_DelWM del(&sheet_, data_.get(), dialog_, "BTN_T014_DeleteWatermark", kPage);
  ASSERT_TRUE(del.Initialize(nullptr));
  AddUser(u"Mine");
  const struct {
    std::u16string selected;
    DisplayState asked;
    bool enabled;
  } cases[] = {{u"Draft", kDisplayNormal, false},
               {u"", kDisplayNormal, false},  // "None"
               {u"Mine", kDisplayNormal, true},
               {u"Mine", kDisplayDisabled, false}};
  for (const auto& c : cases) {
    ASSERT_EQ(data_->SetOptionW("wmName", c.selected), S_OK);
    del.SetDisplayState(c.asked, nullptr);
    EXPECT_EQ(IsWindowEnabled(del.GetWindow()) != FALSE, c.enabled) << velwin::ToUtf8(c.selected);
  }
  // Cancel keeps it; OK deletes it and moves the focus to the list.
  Answer(IDCANCEL);
  CMsgInfo click(WM_COMMAND, MAKEWPARAM(kDelete, BN_CLICKED), 0, dialog_);
  del.OnCommand(&click);
  EXPECT_TRUE(List()->IsUserDefined(u"Mine"));
  Answer(IDOK);
  CMsgInfo again(WM_COMMAND, MAKEWPARAM(kDelete, BN_CLICKED), 0, dialog_);
  EXPECT_EQ(del.OnCommand(&again), 1);
  EXPECT_FALSE(List()->IsUserDefined(u"Mine"));
  EXPECT_EQ(Name(), u"");
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, kList));
}

TEST_F(FormTabTest, NewAtTheLimitNamesIt) {
  CButton_NewWM add(&sheet_, data_.get(), dialog_, "BTN_T014_NewWatermark", kPage);
  ASSERT_TRUE(add.Initialize(nullptr));
  for (unsigned i = 0; List()->Count() < List()->Capacity(data_.get()); ++i)
    AddUser(u"User " + velwin::ToUtf16(std::to_string(i)));
  Answer(IDOK);
  ASSERT_EQ(data_->SetOption("IsNewWatermark", "False"), S_OK);
  EXPECT_EQ(add.OnCommand(nullptr), 1);
  ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
  EXPECT_NE(velwin::msgbox::Records()[0].text.find(u"at most 8"), std::u16string::npos)
      << velwin::ToUtf8(velwin::msgbox::Records()[0].text);
  EXPECT_EQ(Current("IsNewWatermark"), "False") << "nothing opened";
}

// A double click presses Edit only while Edit is enabled.
TEST_F(FormTabTest, DoubleClickPressesAnEnabledEdit) {
  CListBox_WaterMark list(&sheet_, data_.get(), dialog_, "LST_T014_Watermark");
  ASSERT_TRUE(list.Initialize(nullptr));
  CMsgInfo twice(WM_COMMAND, MAKEWPARAM(kList, LBN_DBLCLK), 0, dialog_);
  Posted();
  EXPECT_EQ(list.OnCommand(&twice), 1);
  EXPECT_EQ(Posted(), std::vector<UINT>{UINT(kEdit)});
  EnableWindow(GetDlgItem(dialog_, kEdit), FALSE);
  EXPECT_EQ(list.OnCommand(&twice), 0);
  EXPECT_TRUE(Posted().empty());
}

// Picking a watermark while emphasis printing is on: Yes turns emphasis
// printing off, No drops the watermark and asks for a refresh.
TEST_F(FormTabTest, EmphasisPrintingOrTheWatermark) {
  for (int answer : {IDYES, IDNO}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    CListBox_WaterMark list(&sheet_, data_.get(), dialog_, "LST_T014_Watermark");
    ASSERT_TRUE(list.Initialize(nullptr));
    ASSERT_EQ(data_->SetOptionW("wmName", u""), S_OK);
    list.Refresh(nullptr);
    ASSERT_EQ(data_->SetOption("Salientprint", "UnderlineRedText"), S_OK);
    velwin::msgbox::ClearRecords();
    Answer(answer);
    // "Draft" is the model's second watermark: row 2 after no watermark.
    SendMessageW(list.GetWindow(), LB_SETCURSEL, 2, 0);
    CMsgInfo pick(WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), 0, dialog_);
    list.OnCommand(&pick);
    EXPECT_EQ(Name(), u"Draft");
    Posted();
    list.Refresh(nullptr);
    ASSERT_EQ(velwin::msgbox::Records().size(), 1u);
    if (answer == IDYES) {
      EXPECT_EQ(Current("Salientprint"), "None");
      EXPECT_EQ(Name(), u"Draft");
    } else {
      EXPECT_EQ(Current("Salientprint"), "UnderlineRedText");
      EXPECT_EQ(Name(), u"");
      EXPECT_EQ(Posted(), std::vector<UINT>{UIM_REFRESH});
      EXPECT_EQ(SendMessageW(list.GetWindow(), LB_GETCURSEL, 0, 0), 0);
    }
  }
}

// The Defaults of a layout and of what its items hold: the layout, then
// its items, and the settings they show go back to their defaults.
class LayoutDefaultsTest : public testing::SampleDialogTest {};

TEST_F(LayoutDefaultsTest, TheLayoutAndItsItemsAreReset) {
  BuildSheet(
      "*Dialog: DLG_D097_Outer\n{\n"
      "    *RadioButtonsWithGroup: RBN_D097_Salient\n    {\n        *Feature: Salientprint\n"
      "        *RadioButton: RBN_D097_Salient_None\n        {\n        }\n    }\n"
      "    *ComboBox: CMB_D097_Duplex\n    {\n        *Feature: Duplex\n    }\n}\n");
  std::vector<std::string> names;
  CUICmd_Default_T014(data_.get(), CSystemUIInfo::kDocumentProperties, 0, "DLG_D097_Outer")
      .CollectLayoutNames("DLG_D097_Outer", &names);
  EXPECT_EQ(names, (std::vector<std::string>{"DLG_D097_Outer", "RBN_D097_Salient", "CMB_D097_Duplex"}));
  ASSERT_EQ(data_->SetOption("Salientprint", "UnderlineRedText"), S_OK);
  CUICmd_Default_T014(data_.get(), CSystemUIInfo::kDocumentProperties, 0, "DLG_D097_Outer").Execute();
  EXPECT_EQ(Current("Salientprint"), "None");
}

}  // namespace
}  // namespace Qvpf
