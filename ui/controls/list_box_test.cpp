// The option list box over the sample model and a real dialog: hidden
// options left out, the selection written, owner-drawn rows and heights.
#include "list_box.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/mul_div.h"

namespace Qvpf {
namespace {

const char kLists[] =
    "*Tab: TAB_T091_Lists\n{\n"
    "    *ListBox: LST_T091_Bin\n    {\n        *Feature: InputBin\n        *Resource: RESDLL.LayoutRes.1061\n    }\n"
    "}\n";

class ListBoxTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kLists, {{1061, 0x0083}});
  }
};

TEST_F(ListBoxTest, ListsShownOptionsAndWritesTheSelection) {
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  HWND window = GetDlgItem(dialog_, 1061);
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | LONG(LBS_OWNERDRAWFIXED));
  CListBox bins(&sheet_, data_.get(), dialog_, "LST_T091_Bin");
  ASSERT_TRUE(bins.Initialize(nullptr));
  bins.OnActivate(nullptr);
  ASSERT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 3) << "Auto, Tray1, BypassTray";
  EXPECT_EQ(SendMessageW(window, LB_GETCURSEL, 0, 0), 0);
  HDC dc = GetDC(window);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  EXPECT_EQ(SendMessageW(window, LB_GETITEMHEIGHT, 0, 0), MulDiv(tm.tmHeight - 3, GetDeviceCaps(dc, LOGPIXELSY), 96));
  ReleaseDC(window, dc);

  SendMessageW(window, LB_SETCURSEL, 2, 0);
  CMsgInfo change(WM_COMMAND, MAKEWPARAM(1061, LBN_SELCHANGE), reinterpret_cast<LPARAM>(window), dialog_);
  EXPECT_EQ(bins.OnCommand(&change), 1);
  EXPECT_EQ(Get("InputBin"), "BypassTray") << "the entry after two hidden options";
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE));
  CMsgInfo other(WM_COMMAND, MAKEWPARAM(1061, LBN_DBLCLK), reinterpret_cast<LPARAM>(window), dialog_);
  EXPECT_EQ(bins.OnCommand(&other), 0);

  // Rows draw the option of their list position; focus-only rows are not drawn.
  DRAWITEMSTRUCT row{ODT_LISTBOX, 1061, 2, ODA_DRAWENTIRE, ODS_SELECTED, window, GetDC(window), RECT{0, 0, 60, 12}, 0};
  EXPECT_EQ(bins.OnDrawItem(&row), 1);
  row.itemAction = ODA_FOCUS;
  EXPECT_EQ(bins.OnDrawItem(&row), 0);
  row.itemAction = ODA_DRAWENTIRE;
  row.itemID = UINT(-1);
  EXPECT_EQ(bins.OnDrawItem(&row), 0);
  ReleaseDC(window, row.hDC);
}

}  // namespace
}  // namespace Qvpf
