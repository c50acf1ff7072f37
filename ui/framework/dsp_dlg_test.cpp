// Setting dialogs and dialog-run sheets over the sample model, from
// templates of a resource library of their own: the host factory's types,
// opening, OK with validation, Cancel, and the pages of a sheet.
#include "dsp_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "button.h"
#include "combo_box.h"
#include "dsp_creator.h"
#include "ui_command.h"
#include "framework_test_util.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kDialogs[] =
    "*Feature: TestAction\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: Plain\n    *Option: Plain\n    *Option: More\n    {\n"
    "        *Action: OpenDialog\n        {\n            *Target: DLG_D098_Test\n        }\n    }\n}\n"
    "*Feature: RESDLL\n{\n    *Option: TestRes\n    {\n        *Name: \"velframework_testres.dll\"\n    }\n}\n"
    "*Dialog: DLG_D098_Test\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.TestRes.3001\n"
    "    *ComboBox: CMB_D098_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.TestRes.1001\n    }\n"
    "}\n"
    "*Dialog: DLG_D097_NoTemplate\n{\n    *Resource: RESDLL.TestRes.3999\n}\n"
    "*PropSheet: DLG_D099_Sheet\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.TestRes.3001\n}\n"
    "*PropSheet: DLG_D096_Broken\n{\n    *Resource: RESDLL.TestRes.3001\n}\n"
    "*PropPage: CTAB_C096_NoTemplate\n{\n    *Resource: RESDLL.TestRes.3999\n}\n"
    "*PropPage: CTAB_C098_One\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.TestRes.2001\n"
    "    *ComboBox: CMB_C098_Duplex\n    {\n        *Feature: Duplex\n        *Resource: RESDLL.TestRes.1001\n    }\n}\n"
    "*PropPage: CTAB_C099_Two\n{\n    *rcNameID: RESDLL.StringRes.3000\n    *Resource: RESDLL.TestRes.2002\n}\n"
    "*Tab: TAB_T097_Plain\n{\n    *Resource: RESDLL.TestRes.2001\n"
    "    *ComboBox: CMB_T097_Action\n    {\n        *Feature: TestAction\n        *Resource: RESDLL.TestRes.1001\n    }\n"
    "}\n"
    "*LayoutHierarchy: DOCPROP\n{\n    *Tab: TAB_T097_Plain\n    {\n        *PropSheet: DLG_D099_Sheet\n        {\n"
    "            *PropPage: CTAB_C098_One\n            *PropPage: CTAB_C099_Two\n        }\n"
    "        *PropSheet: DLG_D096_Broken\n        {\n            *PropPage: CTAB_C096_NoTemplate\n        }\n    }\n}\n";

// Runs a script inside the next modal loop: a message posted before the
// dialog opens reaches this window once the dialog is up.
class ModalScript {
 public:
  explicit ModalScript(std::function<void()> script) : script_(std::move(script)) {
    window_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    PostMessageW(window_, WM_APP + 50, 0, 0);
  }
  ~ModalScript() { DestroyWindow(window_); }
  bool ran = false;

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<ModalScript*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP + 50 && self) {
      self->ran = true;
      self->script_();
      return 0;
    }
    return CallWindowProcW(self ? self->previous_ : DefWindowProcW, window, message, wParam, lParam);
  }
  std::function<void()> script_;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

class CheckedDialog : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  bool ValidateOnApply(CMsgInfo*) override { return valid; }
  bool valid = true;
};

class DspDlgTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    BuildSheet(kDialogs);
  }
};

TEST_F(DspDlgTest, FactoryMakesHostsByLayoutType) {
  CDspCreator creator;
  auto dialog = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D098_Test");
  ASSERT_NE(dynamic_cast<CDspDlg*>(dialog.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CDspPropSheet*>(dialog.get()), nullptr);
  EXPECT_EQ(dialog->CreatePage(), nullptr) << "a dialog is no page";
  auto sheet = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D099_Sheet");
  auto* pages = dynamic_cast<CDspPropSheet*>(sheet.get());
  ASSERT_NE(pages, nullptr);
  ASSERT_EQ(pages->Pages().size(), 2u) << "made with the sheet";
  EXPECT_EQ(pages->Pages()[0]->GetLayoutName(), "CTAB_C098_One");
  EXPECT_EQ(pages->StartPage(), 0);
  pages->SetStartPage("CTAB_C099_Two");
  EXPECT_EQ(pages->StartPage(), 1);
  pages->SetStartPage("CTAB_NoSuchPage");
  EXPECT_EQ(pages->StartPage(), 2) << "past every page";

  EXPECT_NE(dynamic_cast<CDspTab*>(creator.CreateTab(&sheet_, data_.get(), true, "TAB_T097_Plain").get()), nullptr);
  EXPECT_NE(creator.CreatePage(&sheet_, data_.get(), true, "CTAB_C099_Two"), nullptr);
  // A name of another type gives nothing; an undeclared name throws.
  EXPECT_EQ(creator.CreateTab(&sheet_, data_.get(), true, "DLG_D098_Test"), nullptr);
  EXPECT_EQ(creator.CreateDialog(&sheet_, data_.get(), true, "TAB_T097_Plain"), nullptr);
  EXPECT_EQ(creator.CreatePage(&sheet_, data_.get(), true, "DLG_D099_Sheet"), nullptr);
  EXPECT_THROW(creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D000_Nothing"), std::invalid_argument);
  EXPECT_THROW(creator.CreatePage(&sheet_, data_.get(), true, "CTAB_C000_Nothing"), std::invalid_argument);
}

TEST_F(DspDlgTest, DialogValidatesOnOkAndCancelAlwaysCloses) {
  CheckedDialog dialog(&sheet_, data_.get(), "DLG_D098_Test", true);
  dialog.SetInitialFocusItem("CMB_D098_Duplex");
  ASSERT_EQ(data_->SetOption("Units", "Inches"), S_OK);
  std::vector<std::string> defaults;
  data_->GetFeatureAttribute("Units", "DefaultOption", &defaults);
  ASSERT_EQ(data_->SetOption("Units", defaults[0] == "Inches" ? "Millimeter" : "Inches"), S_OK);
  ModalScript script([&] {
    HWND window = dialog.GetWindow();
    ASSERT_NE(window, nullptr);
    WCHAR caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(std::u16string(caption), dialog.GetTitle());
    EXPECT_EQ(Current("CurrentDisplay"), "DLG_D098_Test");
    EXPECT_EQ(Current("Units"), defaults[0]);
    ASSERT_EQ(dialog.Controls().size(), 1u);
    HWND combo = GetDlgItem(window, 1001);
    EXPECT_EQ(GetFocus(), combo) << "the initial focus item";
    EXPECT_GT(SendMessageW(combo, CB_GETCOUNT, 0, 0), 1);
    // Enter runs the OK button's validation: refused, the dialog stays.
    dialog.valid = false;
    velwin::testing::Key(VK_RETURN);
    EXPECT_TRUE(IsWindow(window));
    dialog.valid = true;
    velwin::testing::PressOk(window);
  });
  EXPECT_EQ(dialog.Open(), IDOK);
  EXPECT_TRUE(script.ran);

  CheckedDialog refused(&sheet_, data_.get(), "DLG_D098_Test", true);
  refused.valid = false;
  ModalScript cancel([&] { velwin::testing::PressCancel(refused.GetWindow()); });
  EXPECT_EQ(refused.Open(), IDCANCEL) << "Cancel is never refused";

  CDspDlg missing(&sheet_, data_.get(), "DLG_D097_NoTemplate", true);
  EXPECT_EQ(missing.Open(), -1) << "no library holds the template";
}

TEST_F(DspDlgTest, SheetRunsItsPages) {
  CDspCreator creator;
  auto made = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D099_Sheet");
  auto* sheet = dynamic_cast<CDspPropSheet*>(made.get());
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(sheet->Pages().size(), 2u);
  ModalScript script([&] {
    HWND first = sheet->Pages()[0]->GetWindow();
    ASSERT_NE(first, nullptr);
    HWND window = GetParent(first);
    WCHAR caption[64] = {};
    GetWindowTextW(window, caption, 64);
    EXPECT_EQ(std::u16string(caption), sheet->GetTitle());
    EXPECT_EQ(GetDlgItem(window, IDC_APPLYNOW), nullptr) << "no Apply button";
    EXPECT_EQ(sheet->Pages()[0]->Controls().size(), 1u);
    EXPECT_EQ(Current("CurrentDisplay"), "CTAB_C098_One");
    velwin::testing::PressOk(window);
  });
  EXPECT_EQ(sheet->Open(), IDOK);
  EXPECT_TRUE(script.ran);

  auto again = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D099_Sheet");
  auto* second = dynamic_cast<CDspPropSheet*>(again.get());
  ASSERT_EQ(second->Pages().size(), 2u);
  ModalScript cancel([&] { velwin::testing::PressCancel(GetParent(second->Pages()[0]->GetWindow())); });
  EXPECT_EQ(second->Open(), IDCANCEL);

  // A sheet that cannot be shown is no OK.
  auto broken = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D096_Broken");
  ASSERT_NE(broken, nullptr);
  ModalScript close([] {
    if (HWND shown = GetActiveWindow()) velwin::testing::PressCancel(shown);
  });
  EXPECT_EQ(static_cast<CDspPropSheet*>(broken.get())->Open(), -1);
  EXPECT_FALSE(close.ran) << "nothing was shown";
}

TEST_F(DspDlgTest, CancelledDialogLeavesNoTraceInTheSettings) {
  const std::string duplex = Current("Duplex"), staple = Current("Staple");
  const struct {
    const char* name;
    bool ok;
  } rows[] = {{"cancelled", false}, {"confirmed", true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(data_->SetOption("Duplex", duplex), S_OK);
    CDspDlg dialog(&sheet_, data_.get(), "DLG_D098_Test", true);
    ModalScript script([&] {
      // Changes as the dialog's controls and rules make them.
      HWND combo = GetDlgItem(dialog.GetWindow(), 1001);
      SendMessageW(combo, CB_SETCURSEL, 1, 0);
      SendMessageW(dialog.GetWindow(), WM_COMMAND, MAKEWPARAM(1001, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo));
      data_->SetOption("Staple", staple == "None" ? "TopLeft" : "None");
      row.ok ? velwin::testing::PressOk(dialog.GetWindow()) : velwin::testing::PressCancel(dialog.GetWindow());
    });
    EXPECT_EQ(CUICmd_OpenDlg(&dialog, data_.get()).Execute(), row.ok ? IDOK : IDCANCEL);
    EXPECT_EQ(Current("Duplex") != duplex, row.ok);
    EXPECT_EQ(Current("Staple") != staple, row.ok);
  }
  EXPECT_EQ(CUICmd_OpenDlg(nullptr, data_.get()).Execute(), 0) << "no dialog: nothing";

  // A sheet opened on the page its button's action names third.
  Build(false, std::string(kDialogs) +
                   "*Feature: TestSheet\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
                   "    *DefaultOption: Off\n    *Option: Off\n    *Action: OpenDialog\n    {\n"
                   "        *Target: DLG_D099_Sheet\n        *ActivePage: CTAB_C099_Two\n    }\n}\n");
  CDspCreator creator;
  auto made = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D099_Sheet");
  auto* sheet = static_cast<CDspPropSheet*>(made.get());
  ModalScript onSecond([&] {
    HWND page = sheet->Pages()[1]->GetWindow();
    ASSERT_NE(page, nullptr) << "the second page shown first";
    velwin::testing::PressCancel(GetParent(page));
  });
  EXPECT_EQ(CUICmd_OpenPropSheet(sheet, data_.get(), "TestSheet").Execute(), IDCANCEL);
  EXPECT_EQ(sheet->Pages()[0]->GetWindow(), nullptr) << "the first page never shown";
}

TEST_F(DspDlgTest, CancelledCustomPaperSizeChecksTheRestoredPaper) {
  ASSERT_EQ(data_->SetOption("PaperSize", "A4"), S_OK);
  ASSERT_EQ(data_->SetOption("BypassFeedOrientation", "Portrait"), S_OK);
  for (bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "confirmed" : "cancelled");
    CDspDlg dialog(&sheet_, data_.get(), "DLG_D098_Test", true);
    ModalScript script([&] {
      data_->SetOption("PaperSize", "A5");
      data_->SetOption("BypassFeedOrientation", "Landscape");
      data_->SetOption("IsCustomDlgReadyToClose", "True");
      ok ? velwin::testing::PressOk(dialog.GetWindow()) : velwin::testing::PressCancel(dialog.GetWindow());
    });
    EXPECT_EQ(CUICmd_OpenDlg_CustomPaperSize(&dialog, data_.get(), nullptr).Execute(), ok ? IDOK : IDCANCEL);
    EXPECT_EQ(Current("PaperSize"), ok ? "A5" : "A4");
    EXPECT_EQ(Current("BypassFeedOrientation"), ok ? "Landscape" : "Portrait");
    EXPECT_EQ(Current("IsCustomDlgReadyToClose"), ok ? "True" : "False") << "switched on and off again after a cancel";
  }
}

TEST_F(DspDlgTest, ButtonOpensADialogOrASheetOnItsPage) {
  Open(std::string(kDialogs) +
           "*Feature: TestOpenDialog\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
           "    *DefaultOption: On\n    *Option: On\n    *Action: OpenDialog\n    {\n"
           "        *Target: DLG_D098_Test\n    }\n}\n"
           "*Feature: TestOpenSheet\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
           "    *DefaultOption: On\n    *Option: On\n    *Action: OpenDialog\n    {\n"
           "        *Target: DLG_D099_Sheet\n        *ActivePage: CTAB_C099_Two\n    }\n}\n"
           "*Tab: TAB_T096_Buttons\n{\n"
           "    *PushButton: BTN_T096_Dialog\n    {\n        *Feature: TestOpenDialog\n"
           "        *Resource: RESDLL.TestRes.1001\n    }\n"
           "    *PushButton: BTN_T096_Sheet\n    {\n        *Feature: TestOpenSheet\n"
           "        *Resource: RESDLL.TestRes.1002\n    }\n}\n",
       {{1001, 0x0080}, {1002, 0x0080}});
  const struct {
    const char* button;
    const char* shown;
  } rows[] = {{"BTN_T096_Dialog", "dialog"}, {"BTN_T096_Sheet", "sheet on page 1"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.button);
    CButton button(&sheet_, data_.get(), dialog_, row.button, "TAB_T096_Buttons");
    ASSERT_TRUE(button.Initialize(nullptr));
    button.Refresh(nullptr);
    std::string shown;
    ModalScript script([&] {
      HWND active = GetActiveWindow();
      // A sheet shows its tabs; a plain dialog the combo box of its own
      // template.
      HWND tabs = GetDlgItem(active, 0x3020);
      if (tabs)
        shown = "sheet on page " + std::to_string(SendMessageW(tabs, TCM_GETCURSEL, 0, 0));
      else
        shown = GetDlgItem(active, 1001) ? "dialog" : "other";
      velwin::testing::PressCancel(active);
    });
    CMsgInfo click(WM_COMMAND, MAKEWPARAM(button.GetItemId(), BN_CLICKED), 0, dialog_);
    EXPECT_EQ(button.OnCommand(&click), 1);
    EXPECT_TRUE(script.ran);
    EXPECT_EQ(shown, row.shown);
  }
}

TEST_F(DspDlgTest, OptionActionOpensItsDialog) {
  Open(kDialogs, {{1001, 0x0085}});
  CToolTip tip;
  CComboBox combo(&sheet_, data_.get(), dialog_, "CMB_T097_Action");
  ASSERT_TRUE(combo.Initialize(&tip));
  combo.OnActivate(nullptr);
  int opened = 0;
  auto choose = [&](int position, bool ok) {
    ModalScript script([&] {
      ++opened;
      HWND active = GetActiveWindow();
      ok ? velwin::testing::PressOk(active) : velwin::testing::PressCancel(active);
    });
    SendMessageW(combo.GetWindow(), CB_SETCURSEL, WPARAM(position), 0);
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(1001, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo.GetWindow()), dialog_);
    EXPECT_EQ(combo.OnCommand(&record), 1);
    combo.Refresh(nullptr);
  };
  choose(1, true);
  EXPECT_EQ(opened, 1) << "the option's action opened its dialog";
  EXPECT_EQ(Current("TestAction"), "More");
  choose(1, true);
  EXPECT_EQ(opened, 2) << "also for the option already set";
  choose(0, true);
  EXPECT_EQ(opened, 2) << "an option without action";
  choose(1, false);
  EXPECT_EQ(opened, 3);
  EXPECT_EQ(Current("TestAction"), "More") << "chosen before the dialog's snapshot: a cancel keeps it";
}

}  // namespace
}  // namespace Qvpf

namespace Qvpf {
namespace {

std::string SwitchLayout() {
  auto pick = [](const char* name, const char* options) {
    return std::string("*Feature: ") + name +
           "\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: Off\n" +
           options + "}\n";
  };
  auto text = [](const char* name) {
    return std::string("*Feature: ") + name +
           "\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(65)\n    *DefaultOption: \"\"\n"
           "    *MaxLength: 64\n}\n";
  };
  auto opens = [](const char* option, const char* dialog) {
    return std::string("    *Option: ") + option + "\n    {\n        *Action: OpenDialog\n        {\n            *Target: " +
           dialog + "\n        }\n    }\n";
  };
  auto dialog = [](const char* name) {
    return std::string("*Dialog: ") + name + "\n{\n    *rcNameID: RESDLL.StringRes.3000\n"
           "    *Resource: RESDLL.TestRes.3001\n}\n";
  };
  return std::string(kDialogs) + pick("MailNotify", "    *Option: Off\n    *Option: On\n") + text("EMailAddress") +
         pick("LaunchWebBrowser", "    *Option: Off\n    *Option: On\n") + text("SpecifyURL") +
         pick("TestOpen", ("    *Option: Off\n" + opens("Mail", "DLG_D027_EMailJobConfirmation") +
                           opens("Url", "DLG_D075_EnterURL") + opens("Other", "DLG_D098_Test"))
                              .c_str()) +
         dialog("DLG_D027_EMailJobConfirmation") + dialog("DLG_D075_EnterURL") +
         "*Tab: TAB_T095_Open\n{\n    *Resource: RESDLL.TestRes.2001\n"
         "    *ComboBox: CMB_T095_Open\n    {\n        *Feature: TestOpen\n        *Resource: RESDLL.TestRes.1001\n"
         "    }\n}\n";
}

// A cancelled e-mail confirmation or address dialog never leaves its switch
// on without the text it needs; with the text, or after OK, it stays on.
TEST_F(DspDlgTest, CancelledDialogsSwitchOffWithoutTheirText) {
  struct Case {
    int position;        // of the option that opens the dialog
    const char* switched;
    const char* text;
    const char* typed;
    bool ok;
    const char* after;
  };
  const Case cases[] = {
      {1, "MailNotify", "EMailAddress", "", false, "Off"},
      {1, "MailNotify", "EMailAddress", "jo@example.com", false, "On"},
      {1, "MailNotify", "EMailAddress", "", true, "On"},
      {2, "LaunchWebBrowser", "SpecifyURL", "", false, "Off"},
      {2, "LaunchWebBrowser", "SpecifyURL", "printer.example", false, "On"},
      // Another dialog's cancel leaves both switches alone.
      {3, "MailNotify", "EMailAddress", "", false, "On"},
      {3, "LaunchWebBrowser", "SpecifyURL", "", false, "On"},
  };
  for (const Case& c : cases) {
    Open(SwitchLayout(), {{1001, 0x0085}});
    CToolTip tip;
    CComboBox combo(&sheet_, data_.get(), dialog_, "CMB_T095_Open");
    ASSERT_TRUE(combo.Initialize(&tip));
    combo.OnActivate(nullptr);
    ASSERT_EQ(data_->SetOption(c.switched, "On"), S_OK);
    ASSERT_EQ(data_->SetOption(c.text, c.typed), S_OK);
    bool shown = false;
    ModalScript script([&] {
      shown = true;
      HWND active = GetActiveWindow();
      c.ok ? velwin::testing::PressOk(active) : velwin::testing::PressCancel(active);
    });
    SendMessageW(combo.GetWindow(), CB_SETCURSEL, WPARAM(c.position), 0);
    CMsgInfo record(WM_COMMAND, MAKEWPARAM(1001, CBN_SELENDOK), reinterpret_cast<LPARAM>(combo.GetWindow()), dialog_);
    combo.OnCommand(&record);
    const std::string label = std::string(c.switched) + " with \"" + c.typed + "\"" + (c.ok ? ", OK" : ", cancelled");
    EXPECT_TRUE(shown) << label;
    EXPECT_EQ(Current(c.switched), c.after) << label;
    DestroyWindow(dialog_);
    dialog_ = nullptr;
  }
}

}  // namespace
}  // namespace Qvpf
