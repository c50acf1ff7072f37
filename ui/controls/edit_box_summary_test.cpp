// The summary field over the sample model and a real dialog: the focus
// passes on and the field's menu opens, an empty menu name opens none,
// right clicks reach no context menu, and the read-only field keeps the
// colours of a normal one.
#include "edit_box_summary.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/sysinfo.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

const char kSummaryLayout[] =
    "*Feature: TestSummary\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Text\n    *DataType: STR(64)\n"
    "    *DefaultOption: \"\"\n}\n"
    "*Menu: MN_T097_Summary\n{\n"
    "    *MenuItem: MI_T097_Color\n    {\n        *Feature: OutputColor\n    }\n"
    "}\n"
    "*Tab: TAB_T097_Summary\n{\n"
    "    *EditBox: EDT_T097_Summary\n    {\n        *Feature: TestSummary\n        *Resource: RESDLL.LayoutRes.1001\n"
    "    }\n}\n";

// A summary as the pages make them: its own text and menu.
class CTestSummary : public CEditBox_Summary {
 public:
  using CEditBox_Summary::CEditBox_Summary;
  LRESULT Refresh(CMsgInfo* record) override {
    const LRESULT answer = CEditBox::Refresh(record);
    SetWindowTextW(window_, u"Colour, one-sided");
    return answer;
  }
  std::string GetSummaryMenuName() override { return menu; }
  std::string menu = "MN_T097_Summary";
};

LRESULT CALLBACK SummaryDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class SummaryTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kSummaryLayout, {{1001, 0x0081}, {1002, 0x0080}});
    summary_ = std::make_unique<CTestSummary>(&sheet_, data_.get(), dialog_, "EDT_T097_Summary");
    ASSERT_TRUE(summary_->Initialize(nullptr));
    current_ = this;
    previous_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(dialog_, GWLP_WNDPROC, LONG_PTR(&SummaryDialogProc)));
    velwin::menus::SetTrackIdleHook([this](HWND, HMENU) {
      ++menusShown_;
      velwin::input::Key(VK_ESCAPE, true);
      velwin::input::Key(VK_ESCAPE, false);
    });
  }
  void TearDown() override {
    velwin::menus::SetTrackIdleHook(nullptr);
    current_ = nullptr;
    SampleDialogTest::TearDown();
    summary_.reset();
  }

  static inline SummaryTest* current_ = nullptr;
  WNDPROC previous_ = nullptr;
  std::unique_ptr<CTestSummary> summary_;
  int menusShown_ = 0, contextMenus_ = 0, refreshes_ = 0;

  friend LRESULT CALLBACK SummaryDialogProc(HWND, UINT, WPARAM, LPARAM);
};

// The page's part: the field's notifications go to the control.
LRESULT CALLBACK SummaryDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  SummaryTest* test = SummaryTest::current_;
  if (test && message == WM_CONTEXTMENU) ++test->contextMenus_;
  if (test && message == UIM_REFRESH) ++test->refreshes_;
  if (test && message == WM_COMMAND && HWND(lParam) == test->summary_->GetWindow()) {
    CMsgInfo record(message, wParam, lParam, window);
    return test->summary_->OnCommand(&record);
  }
  return test ? CallWindowProcW(test->previous_, window, message, wParam, lParam)
              : DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(SummaryTest, FocusPassesOnAndTheMenuOpens) {
  summary_->OnActivate(nullptr);
  HWND field = summary_->GetWindow(), next = GetDlgItem(dialog_, 1002);
  WCHAR text[64] = {};
  GetWindowTextW(field, text, 64);
  EXPECT_EQ(std::u16string(text), u"Colour, one-sided");
  refreshes_ = 0;

  // Clicked: the field gives the focus to the next control and shows its
  // menu once; a refresh follows.
  SetFocus(next);
  ASSERT_TRUE(velwin::testing::Click(field));
  EXPECT_EQ(GetFocus(), next);
  EXPECT_EQ(menusShown_, 1);
  EXPECT_EQ(refreshes_, 1);

  // Without a menu name: the focus still moves on, no menu, no refresh.
  summary_->menu.clear();
  SetFocus(next);
  ASSERT_TRUE(velwin::testing::Click(field));
  EXPECT_EQ(GetFocus(), next);
  EXPECT_EQ(menusShown_, 1);
  EXPECT_EQ(refreshes_, 1);
  EXPECT_FALSE(summary_->OpenSummaryMenu(""));

  // The only tab stop left is the field itself: the focus goes nowhere.
  EnableWindow(next, FALSE);
  SetFocus(nullptr);
  SetFocus(field);
  velwin::testing::PumpUntilIdle();
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(SummaryTest, RightClicksReachNoContextMenu) {
  HWND field = summary_->GetWindow();
  // A plain field passes a context menu request on to its dialog.
  SendMessageW(field, WM_CONTEXTMENU, WPARAM(field), MAKELPARAM(5, 5));
  const int plain = contextMenus_;
  EXPECT_EQ(plain, 1);
  summary_->OnActivate(nullptr);
  for (UINT message : {UINT(WM_RBUTTONDOWN), UINT(WM_RBUTTONUP), UINT(WM_CONTEXTMENU)})
    EXPECT_EQ(SendMessageW(field, message, 0, MAKELPARAM(5, 5)), 1) << message;
  ASSERT_TRUE(velwin::testing::RightClick(field));
  EXPECT_EQ(contextMenus_, plain) << "swallowed by the summary";
  EXPECT_EQ(menusShown_, 0);
  // Other messages reach the field as before.
  SetWindowTextW(field, u"typed");
  WCHAR text[16] = {};
  GetWindowTextW(field, text, 16);
  EXPECT_EQ(std::u16string(text), u"typed");
}

TEST_F(SummaryTest, ReadOnlyFieldKeepsTheWindowColours) {
  HDC dc = GetDC(summary_->GetWindow());
  CMsgInfo record(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(summary_->GetWindow()),
                  dialog_);
  EXPECT_EQ(summary_->OnCtlColorStatic(&record), reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
  // The colours set are those the next change gives back.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(SetBkColor(dc, RGB(1, 2, 3)), GetSysColor(COLOR_WINDOW));
  ReleaseDC(summary_->GetWindow(), dc);
  EXPECT_EQ(summary_->OnCtlColorStatic(nullptr), 0);
}

}  // namespace
}  // namespace Qvpf
