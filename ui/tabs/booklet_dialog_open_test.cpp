// The booklet, poster, folding and trimmer dialogs over the sample's own
// layouts and templates: each is made by name, and its "IsOpen..." setting
// is "True" from its start until the dialog object goes, whichever button
// closed it.
#include <gtest/gtest.h>

#include <functional>

#include "booklet_dialog.h"
#include "dsp_creator.h"
#include "folding_dialog.h"
#include "framework_test_util.h"
#include "poster_booklet_dialog.h"
#include "setting_pages.h"
#include "tab_registration.h"
#include "trimmer_dialog.h"
#include "velwin/commctrl.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

// Runs once the next modal loop is up: a message posted before the dialog
// opens reaches this window from inside it.
class InsideModal {
 public:
  explicit InsideModal(std::function<void()> step) : step_(std::move(step)) {
    window_ = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&Proc)));
    PostMessageW(window_, WM_APP + 51, 0, 0);
  }
  ~InsideModal() { DestroyWindow(window_); }

 private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<InsideModal*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_APP + 51 && self) {
      self->step_();
      return 0;
    }
    return CallWindowProcW(self ? self->previous_ : DefWindowProcW, window, message, wParam, lParam);
  }
  std::function<void()> step_;
  HWND window_ = nullptr;
  WNDPROC previous_ = nullptr;
};

class BookletDialogOpenTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    // The dialogs' spin boxes are common controls, registered as a program does.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    RegisterTabClasses();
    BuildSheet("");
  }
};

TEST_F(BookletDialogOpenTest, OpenFlagIsTrueUntilTheDialogGoes) {
  struct Case {
    const char* name;
    const char* flag;
    std::function<bool(CDspBase*)> is;
  };
  const Case cases[] = {
      {"DLG_D016_BookletCreation", "IsOpenBookletCreationDialog",
       [](CDspBase* d) { return dynamic_cast<CDlgBookletCreation*>(d) != nullptr; }},
      {"DLG_D025_BookletFinishing", "IsOpenBookletCreationDialog",
       [](CDspBase* d) { return dynamic_cast<CDlgBookletCreation*>(d) != nullptr; }},
      {"DLG_D061_PosterBooklet", "IsOpenPosterBookletDialog",
       [](CDspBase* d) { return dynamic_cast<CDlgPosterBooklet*>(d) != nullptr; }},
      {"DLG_D014_Folding", "IsOpenFoldingDialog",
       [](CDspBase* d) { return dynamic_cast<CDlgFolding*>(d) != nullptr; }},
      {"DLG_D059_TrimmerSquareFold", "IsOpenTrimmerSquareFoldDialog",
       [](CDspBase* d) { return dynamic_cast<CDlgTrimmerSquareFold*>(d) != nullptr; }},
      {"DLG_D066_AdvancedTraySelection", "IsOpenAdvancedTraySelection",
       [](CDspBase* d) { return dynamic_cast<CDlgAdvancedTraySelection*>(d) != nullptr; }},
  };
  for (const Case& c : cases)
    for (bool ok : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (ok ? " OK" : " Cancel"));
      CDspCreator creator;
      std::unique_ptr<CDspBase> host = creator.CreateDialog(&sheet_, data_.get(), true, c.name);
      ASSERT_TRUE(c.is(host.get()));
      auto* dialog = static_cast<CDspDlg*>(host.get());
      EXPECT_EQ(Current(c.flag), "False");
      std::string inside;
      InsideModal step([&] {
        inside = Current(c.flag);
        if (ok)
          velwin::testing::PressOk(dialog->GetWindow());
        else
          velwin::testing::PressCancel(dialog->GetWindow());
      });
      EXPECT_EQ(dialog->Open(), ok ? IDOK : IDCANCEL);
      EXPECT_EQ(inside, "True");
      EXPECT_EQ(Current(c.flag), "True") << "until the object goes";
      host.reset();
      EXPECT_EQ(Current(c.flag), "False");
    }
}

// The edge-erase page's setting is "True" while it is the active page of
// its sheet and "False" once OK or Cancel has left it.
TEST_F(BookletDialogOpenTest, EdgeEraseFlagIsTrueWhileItsPageIsActive) {
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "OK" : "Cancel");
    CDspCreator creator;
    std::unique_ptr<CDspBase> host = creator.CreateDialog(&sheet_, data_.get(), true, "DLG_D095_EdgeErase");
    auto* sheet = dynamic_cast<CDspPropSheet*>(host.get());
    ASSERT_NE(sheet, nullptr);
    // The edge-erase page first, the print-position page beside it.
    ASSERT_EQ(sheet->Pages().size(), 2u);
    ASSERT_NE(dynamic_cast<CPropPageEdgeErase*>(sheet->Pages()[0].get()), nullptr);
    std::string inside;
    InsideModal step([&] {
      inside = Current("IsOpenEdgeErasePropPage");
      if (ok)
        velwin::testing::PressOk(sheet->GetWindow());
      else
        velwin::testing::PressCancel(sheet->GetWindow());
    });
    EXPECT_EQ(sheet->Open(), ok ? IDOK : IDCANCEL);
    EXPECT_EQ(inside, "True");
    // Cancel sends the page no kill-active, only the reset; no command
    // here restores the settings the button backs up.
    EXPECT_EQ(Current("IsOpenEdgeErasePropPage"), "False");
  }
}

// The trimming-size text: the feature's name is the pattern, filled with
// the stored width and its unit mark; a pattern that asks for more inserts
// than the two it is given shows nothing.
const char kTrimmingSize[] =
    "*Feature: TrimSizeTwo\n{\n    *rcNameID: RESDLL.StringRes.4106\n    *OEMDataType: TEMPORARY\n"
    "    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n}\n"
    "*Feature: TrimSizeThree\n{\n    *rcNameID: RESDLL.StringRes.50126\n    *OEMDataType: TEMPORARY\n"
    "    *DataType: BYTE\n    *InputType: PickOne\n    *DefaultOption: On\n    *Option: On\n}\n"
    "*Tab: TAB_T096_Trim\n{\n"
    "    *StaticText: TXT_D014_TrimmingSize\n    {\n        *Resource: RESDLL.LayoutRes.1001\n"
    "        *Feature: TrimSizeTwo\n    }\n"
    "    *StaticText: TXT_D061_TrimmingSize\n    {\n        *Resource: RESDLL.LayoutRes.1002\n"
    "        *Feature: TrimSizeThree\n    }\n}\n";

class TrimmingSizeTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kTrimmingSize, {{1001, 0x0082}, {1002, 0x0082}});
  }
  std::u16string Shown(const char* item, int id) {
    CStaticText_TrimmingSize text(&sheet_, data_.get(), dialog_, item, "TAB_T096_Trim");
    EXPECT_TRUE(text.Initialize(nullptr));
    text.Refresh(nullptr);
    WCHAR shown[128] = {};
    GetDlgItemTextW(dialog_, id, shown, 128);
    return shown;
  }
};

TEST_F(TrimmingSizeTest, StoredWidthWithItsUnitThroughThePattern) {
  struct Case {
    const char* units;
    int stored;
    const char16_t* shown;
  };
  const Case cases[] = {{"Millimeter", 100, u"    10.0: mm\n"}, {"Inches", 127, u"    0.50: \"\n"}};
  for (const Case& c : cases) {
    ASSERT_EQ(data_->SetOption("Units", c.units), S_OK);
    ASSERT_EQ(data_->SetOptionInt("TrimWidth", c.stored), S_OK);
    EXPECT_EQ(Shown("TXT_D014_TrimmingSize", 1001), c.shown) << c.units;
    EXPECT_EQ(Shown("TXT_D061_TrimmingSize", 1002), u"") << c.units;
  }
}

}  // namespace
}  // namespace Qvpf
