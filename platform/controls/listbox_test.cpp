#include "controls/controls_test_util.h"

namespace velwin::testing {
namespace {

using Lists = ControlTest;

TEST_F(Lists, SortedItemsSelectionAndNotifications) {
  HWND list = Control(u"ListBox", LBS_NOTIFY | LBS_SORT | WS_BORDER, {10, 10, 150, 150});
  for (const char16_t* s : {u"Tray 2", u"auto", u"Tray 1"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  WCHAR text[32];
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"auto") << "sorted without regard to case";
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"tray")), 1);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"TRAY 2")), 2);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 7, 0), LB_ERR);
  Codes();
  RECT item;
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  Click(list, {5, (item.top + item.bottom) / 2});
  EXPECT_EQ(Codes(), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  Key(VK_UP);
  EXPECT_EQ(Codes(), std::vector<WORD>{LBN_SELCHANGE});
  Click(list, {5, (item.top + item.bottom) / 2}, true);
  const auto codes = Codes();
  EXPECT_EQ(codes.back(), WORD(LBN_DBLCLK));
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 2, 0), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item went";
}

TEST_F(Lists, StaticTextIsTransparentUnlessItNotifies) {
  HWND button = Control(u"Button", BS_PUSHBUTTON, {10, 10, 100, 30}, 1);
  HWND label = Control(u"Static", SS_LEFT, {10, 10, 100, 30}, 2, u"&Copies:");
  SetWindowPos(label, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Codes();
  ClickCentre(label);
  EXPECT_EQ(Codes(), std::vector<WORD>{BN_CLICKED}) << "the click went through the label";
  SetWindowLongW(label, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE | SS_NOTIFY));
  ClickCentre(label);
  EXPECT_EQ(Codes(), std::vector<WORD>{STN_CLICKED});
  EXPECT_EQ(SendMessageW(label, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_STATIC));
  (void)button;
}

}  // namespace
}  // namespace velwin::testing
