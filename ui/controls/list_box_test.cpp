// The option list box over the sample model and a real dialog: hidden
// options left out, the selection written, owner-drawn rows and heights.
#include "list_box.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "framework_test_util.h"
#include "list_view.h"
#include "velwin/commctrl.h"
#include "velwin/mul_div.h"
#include "velwin/paint.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"

namespace Qvpf {
namespace {

// Binds a single list box to the InputBin feature and to dialog item 1061, the item all the tests
// below work on.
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
  // The tray choice hides two of the input bins once the handler has refreshed. This has to happen
  // before OnActivate fills the list.
  Set("TrayComposition", "1Tray");
  handler_->RefreshFeaturesInfo();
  HWND window = GetDlgItem(dialog_, 1061);
  // Set before OnActivate, because ApplyChangeFlags sets row heights only when it finds this
  // style.
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | LONG(LBS_OWNERDRAWFIXED));
  CListBox bins(&sheet_, data_.get(), dialog_, "LST_T091_Bin");
  ASSERT_TRUE(bins.Initialize(nullptr));
  bins.OnActivate(nullptr);
  ASSERT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 3) << "Auto, Tray1, Bypass";
  EXPECT_EQ(SendMessageW(window, LB_GETCURSEL, 0, 0), 0);
  HDC dc = GetDC(window);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // With a text height of 16 at 96 dots per inch the expected row height is 13.
  EXPECT_EQ(SendMessageW(window, LB_GETITEMHEIGHT, 0, 0), MulDiv(tm.tmHeight - 3, GetDeviceCaps(dc, LOGPIXELSY), 96));
  ReleaseDC(window, dc);

  // A selection set by message sends no notification to the dialog, so the test builds the
  // WM_COMMAND record itself.
  SendMessageW(window, LB_SETCURSEL, 2, 0);
  CMsgInfo change(WM_COMMAND, MAKEWPARAM(1061, LBN_SELCHANGE), reinterpret_cast<LPARAM>(window), dialog_);
  EXPECT_EQ(bins.OnCommand(&change), 1);
  EXPECT_EQ(Get("InputBin"), "Bypass") << "the entry after two hidden options";
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE));
  // A double click comes in the same WM_COMMAND message; only the notification code in the high
  // word tells it apart, and it must commit nothing.
  CMsgInfo other(WM_COMMAND, MAKEWPARAM(1061, LBN_DBLCLK), reinterpret_cast<LPARAM>(window), dialog_);
  EXPECT_EQ(bins.OnCommand(&other), 0);

  // Rows draw the option of their list position; focus-only rows are not drawn.
  DRAWITEMSTRUCT row{ODT_LISTBOX, 1061, 2, ODA_DRAWENTIRE, ODS_SELECTED, window, GetDC(window), RECT{0, 0, 60, 12}, 0};
  EXPECT_EQ(bins.OnDrawItem(&row), 1);
  row.itemAction = ODA_FOCUS;
  EXPECT_EQ(bins.OnDrawItem(&row), 0);
  row.itemAction = ODA_DRAWENTIRE;
  // The item id Windows sends for a list box without rows.
  row.itemID = UINT(-1);
  EXPECT_EQ(bins.OnDrawItem(&row), 0);
  ReleaseDC(window, row.hDC);
}

// The dialog hands its owner-drawn rows to the list box under test.
CListBox* drawn = nullptr;
// The dialog's own procedure, kept so that all other messages still reach it and so that it can be
// put back.
WNDPROC dialogProc = nullptr;
// Windows sends WM_DRAWITEM to the list's parent, so the dialog has to be subclassed. A window
// procedure gets no context argument, which is why the list box is reached through a file-level
// pointer.
LRESULT CALLBACK RowsToTheListBox(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DRAWITEM && drawn) return drawn->OnDrawItem(reinterpret_cast<const void*>(lParam));
  return CallWindowProcW(dialogProc, window, message, wParam, lParam);
}

TEST_F(ListBoxTest, StateIconsBesideTheirRows) {
  HWND window = GetDlgItem(dialog_, 1061);
  SetWindowLongW(window, GWL_STYLE, GetWindowLongW(window, GWL_STYLE) | LONG(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS));
  // Fixes the place and size of the list, which the comparison with the stored picture depends on.
  MoveWindow(window, 0, 0, 140, 80, TRUE);
  CListBox bins(&sheet_, data_.get(), dialog_, "LST_T091_Bin");
  ASSERT_TRUE(bins.Initialize(nullptr));
  bins.OnActivate(nullptr);
  // Options in every state that draws something, one hidden among them.
  auto* options = dynamic_cast<CDspInfo_Select*>(bins.GetDspInfo());
  ASSERT_NE(options, nullptr);
  // Replaces the options that came from the model, so each state can be chosen by hand. It follows
  // OnActivate, which would otherwise bind and fill the list from the model.
  options->ClearOptions();
  options->AddOption("A", u"Normal", 0);
  options->AddOption("B", u"Warned", 4);
  options->AddOption("H", u"Hidden", kDisplayHidden);
  options->AddOption("C", u"Informed", 5);
  options->AddOption("D", u"Conflicting", 6);
  options->AddOption("E", u"Greyed", 2);
  options->SetCurrentIndex(0);
  // Refills the list box from the replaced options: six were added and one is hidden, which leaves
  // five rows.
  bins.ApplyChangeFlags(kChangeOptionStates, false);
  ASSERT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 5);

  drawn = &bins;
  dialogProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RowsToTheListBox)));
  // The rows must be painted again now that the dialog passes them on; pumping the messages lets
  // that paint happen before the snapshot.
  InvalidateRect(window, nullptr, TRUE);
  velwin::testing::PumpUntilIdle();
  std::string why;
  // Warning icons beside "Warned" and "Conflicting", the information icon
  // beside "Informed" (the row after the hidden option), none for state 2.
  EXPECT_TRUE(velwin::testing::SnapshotMatches(
      dialog_, std::filesystem::path(VEL_CONTROL_REFERENCES) / "list_box_state_icons.png", 60, 255, &why))
      << why;
  // Undone before the test returns, because `drawn` points to a local list box that would be gone
  // when the dialog next draws a row.
  SetWindowLongPtrW(dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(dialogProc));
  drawn = nullptr;
}

TEST_F(ListBoxTest, ListViewAnswersItsNotificationsAndSkipsOptionStates) {
  // The list view's window class must be registered before a window of that class can be created.
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_LISTVIEW_CLASSES};
  ASSERT_TRUE(InitCommonControlsEx(&classes));
  // Frees the id 1061, so that the control's lookup by its layout resource finds the list view
  // created next.
  DestroyWindow(GetDlgItem(dialog_, 1061));
  HWND view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 140, 80, dialog_,
                              reinterpret_cast<HMENU>(static_cast<intptr_t>(1061)), nullptr, nullptr);
  ASSERT_NE(view, nullptr);
  CListView list(&sheet_, data_.get(), dialog_, "LST_T091_Bin");
  ASSERT_TRUE(list.Initialize(nullptr));
  // Reading the flags also clears them: the first call reports the new binding, the second returns
  // 0. Option states are not reported.
  EXPECT_EQ(list.GetChangeFlags(), unsigned(kChangeRebound)) << "the first binding";
  EXPECT_EQ(list.GetChangeFlags(), 0u);
  EXPECT_EQ(list.OnActivate(nullptr), 0);
  NMHDR click{view, 1061, NM_CLICK};
  CMsgInfo record(WM_NOTIFY, 1061, reinterpret_cast<LPARAM>(&click), dialog_);
  // All three handlers return 1 for the same record, yet post no refresh, unlike
  // CListBox::CommitSelection.
  EXPECT_EQ(list.OnClick(&record), 1);
  EXPECT_EQ(list.OnDblClk(&record), 1);
  EXPECT_EQ(list.OnItemChanged(&record), 1);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) << "nothing is written or refreshed";
}

}  // namespace
}  // namespace Qvpf
