// Radio-button groups and static texts over the sample model and a real
// dialog: buttons by option position, hidden options, the choice, tooltips
// and help per button; titles, descriptions and unit names.
#include "radio_buttons.h"
#include "static_text.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"

namespace Qvpf {
namespace {

// Builds a small layout on top of the sample model and runs the controls against a real dialog,
// checking what the windows show and what the data manager stores. The radio group names five
// buttons for the input bins, of which only the first has a help topic of its own, and option B of
// the test feature has no description, so both fallbacks can be seen. The ids in this text must
// agree with those the fixture passes to Open. Each test changes an option behind the control and
// then calls Refresh, since the controls show a new value only after that.
const char kItems[] =
    "*Feature: TestDescribed\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: A\n    *Option: A\n    {\n        *Description: \"The first\"\n    }\n    *Option: B\n}\n"
    "*Tab: TAB_T096_Texts\n{\n    *HelpTopic: texts.htm\n"
    "    *RadioButtons: RBN_T096_Bin\n    {\n        *Feature: InputBin\n        *HelpTopic: bins.htm\n"
    "        *RadioButton: RBN_T096_Auto\n        {\n            *Resource: RESDLL.LayoutRes.1011\n"
    "            *HelpTopic: auto.htm\n        }\n"
    "        *RadioButton: RBN_T096_Tray1\n        {\n            *Resource: RESDLL.LayoutRes.1012\n        }\n"
    "        *RadioButton: RBN_T096_Tray2\n        {\n            *Resource: RESDLL.LayoutRes.1013\n        }\n"
    "        *RadioButton: RBN_T096_Tray3\n        {\n            *Resource: RESDLL.LayoutRes.1014\n        }\n"
    "        *RadioButton: RBN_T096_Bypass\n        {\n            *Resource: RESDLL.LayoutRes.1015\n        }\n"
    "    }\n"
    "    *StaticText: TXT_T096_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.LayoutRes.1021\n    }\n"
    "    *StaticTextDescription: TXT_T096_Described\n    {\n        *Feature: TestDescribed\n"
    "        *Resource: RESDLL.LayoutRes.1022\n    }\n"
    "    *StaticText: TXT_T096_Units\n    {\n        *Feature: Units\n        *Resource: RESDLL.LayoutRes.1023\n    }\n"
    "}\n";

// Opens the dialog for every test and reads back window texts and the model's display names, so
// that expected texts come from the data and not from literals.
class RadioStaticTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // One entry for each resource id in the layout text; a control whose id were absent would have
    // no window to bind to.
    Open(kItems, {{1011, 0x0080}, {1012, 0x0080}, {1013, 0x0080}, {1014, 0x0080}, {1015, 0x0080}, {1021, 0x0082},
                  {1022, 0x0082}, {1023, 0x0082}});
    for (int id = 1011; id <= 1015; ++id) {
      HWND button = GetDlgItem(dialog_, id);
      // The low four bits of a button's style hold its type, so they are cleared before the radio
      // type goes in; the other style bits stay. Without this the buttons would not be radio
      // buttons.
      SetWindowLongW(button, GWL_STYLE, (GetWindowLongW(button, GWL_STYLE) & ~0xF) | BS_AUTORADIOBUTTON);
    }
  }
  // Holds up to 127 characters and the terminator; a longer text comes back cut.
  std::u16string Text(int id) {
    WCHAR text[128] = {};
    GetDlgItemTextW(dialog_, id, text, 128);
    return text;
  }
  std::u16string OptionName(const char* feature, const char* option) {
    std::u16string name;
    data_->GetOptionDisplayName(feature, option, &name);
    return name;
  }
};

// Walks one group through display, choice, refresh, tooltip and help, with two options hidden in
// the middle to show that buttons are matched by position and not by the count of visible ones.
TEST_F(RadioStaticTest, ButtonsStandForOptionsByPosition) {
  // The composition is set and the handler's feature information refreshed before the group is
  // made, so that the group starts with the missing trays already hidden.
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  CToolTip tip;
  ASSERT_TRUE(tip.Create(dialog_, 256));
  CRadioButtons bins(&sheet_, data_.get(), dialog_, "RBN_T096_Bin", 3);
  ASSERT_TRUE(bins.Initialize(&tip));
  bins.Refresh(nullptr);
  ASSERT_EQ(bins.Buttons().size(), 5u);
  EXPECT_EQ(Text(1012), OptionName("InputBin", "Tray1"));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1011), UINT(BST_CHECKED)) << "the current option, Auto";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1013))) << "the trays not installed";
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog_, 1014)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog_, 1015)));
  EXPECT_TRUE(bins.IsMyId(1015));
  EXPECT_TRUE(bins.IsMyWindow(GetDlgItem(dialog_, 1012)));

  // The fifth button, past two hidden options, is the bypass tray.
  CheckRadioButton(dialog_, 1011, 1015, 1015);
  // OnCommand looks for the checked button and ignores the id in the message, which is why the
  // check mark was moved first, as a real click would do.
  CMsgInfo click(WM_COMMAND, MAKEWPARAM(1015, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog_, 1015)),
                 dialog_);
  EXPECT_EQ(bins.OnCommand(&click), 1);
  EXPECT_EQ(Get("InputBin"), "Bypass");
  MSG msg;
  // The refresh is posted, not run at once, so it has to be taken from the queue here; removing it
  // also keeps it from being dispatched later.
  EXPECT_TRUE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE));
  Set("InputBin", "Tray1");
  bins.Refresh(nullptr);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1012), UINT(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dialog_, 1015), UINT(BST_UNCHECKED)) << "the whole range cleared";

  // Tooltips and help per button.
  NMTTDISPINFOW info{};
  info.hdr.code = TTN_GETDISPINFOW;
  // The tool is identified by its window handle, not by its control id, in line with AddTool being
  // given the button's window.
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, 1015));
  CMsgInfo ask(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info), dialog_);
  bins.OnGetToolTipText(&ask);
  EXPECT_EQ(std::u16string(info.szText), RemoveMnemonics(OptionName("InputBin", "Bypass")));
  const struct {
    int id;
    const char* topic;
  } helps[] = {{1011, "auto.htm"}, {1012, "bins.htm"}};
  // Button 1011 names auto.htm itself, while 1012 has no topic and takes bins.htm from the group.
  // The topics are there because the earlier Refresh read the buttons again with them.
  for (const auto& row : helps) {
    HELPINFO help{sizeof(HELPINFO), HELPINFO_WINDOW, row.id, GetDlgItem(dialog_, row.id), 0, {}};
    CMsgInfo f1(WM_HELP, 0, reinterpret_cast<LPARAM>(&help), dialog_);
    std::string topic;
    bins.GetHelpTopic(&topic, &f1);
    EXPECT_EQ(topic, row.topic) << "the button's own, else the group's";
  }
}

// Covers three kinds of static text: the feature's name, the current option's description and a
// short unit name.
TEST_F(RadioStaticTest, StaticTextsFollowTheirFeature) {
  CStaticText duplex(&sheet_, data_.get(), dialog_, "TXT_T096_Duplex", "TAB_T096_Texts", 0);
  ASSERT_TRUE(duplex.Initialize(nullptr));
  EXPECT_EQ(duplex.Refresh(nullptr), 1);
  std::u16string name;
  data_->GetFeatureDisplayName("Duplex", &name);
  EXPECT_EQ(Text(1021), name);
  EXPECT_EQ(duplex.GetTitleItemId(), 1021) << "its own title";

  CStaticTextDescription described(&sheet_, data_.get(), dialog_, "TXT_T096_Described", "TAB_T096_Texts", 0);
  ASSERT_TRUE(described.Initialize(nullptr));
  described.Refresh(nullptr);
  EXPECT_EQ(Text(1022), u"The first");
  // B has no description, so the earlier text must be cleared and not left standing.
  Set("TestDescribed", "B");
  described.Refresh(nullptr);
  EXPECT_EQ(Text(1022), u"") << "an option without description";

  CStaticText_Units units(&sheet_, data_.get(), dialog_, "TXT_T096_Units", "TAB_T096_Texts", 0);
  ASSERT_TRUE(units.Initialize(nullptr));
  const struct {
    const char* option;
    const char16_t* text;
  } rows[] = {{"Inches", u"inch"}, {"Millimeter", u"mm"}};
  // The same object serves both rows, so the second one also shows that the text follows a change
  // of unit.
  for (const auto& row : rows) {
    Set("Units", row.option);
    units.Refresh(nullptr);
    EXPECT_EQ(Text(1023), row.text) << row.option;
  }
}

}  // namespace
}  // namespace Qvpf
