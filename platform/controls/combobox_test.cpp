#include "controls/controls_test_util.h"

namespace velwin::testing {
namespace {

using Combos = ControlTest;

COMBOBOXINFO Info(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  EXPECT_TRUE(GetComboBoxInfo(combo, &info));
  return info;
}

HWND Filled(ControlTest& t, HWND combo) {
  for (const char16_t* s : {u"A4", u"Letter", u"Legal"}) SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  (void)t;
  return combo;
}

TEST_F(Combos, PickingFromTheDroppedListNotifiesInOrder) {
  HWND combo = Filled(*this, Control(u"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, {10, 10, 150, 200}));
  const COMBOBOXINFO info = Info(combo);
  EXPECT_EQ(info.hwndItem, combo);
  ASSERT_NE(info.hwndList, nullptr);
  WCHAR cls[32];
  GetClassNameW(info.hwndList, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"ComboLBox");
  RECT window;
  GetWindowRect(combo, &window);
  EXPECT_LT(window.bottom - window.top, 40) << "the field, not the height it was made with";

  Codes();
  ClickCentre(combo);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SETFOCUS, CBN_DROPDOWN}));
  EXPECT_TRUE(IsWindowVisible(info.hwndList));
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  RECT item;
  SendMessageW(info.hwndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
  Click(info.hwndList, {item.left + 5, (item.top + item.bottom) / 2});
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  EXPECT_FALSE(IsWindowVisible(info.hwndList));
  WCHAR text[32];
  EXPECT_EQ(GetWindowTextW(combo, text, 32), 6);
  EXPECT_EQ(std::u16string(text), u"Letter");
}

TEST_F(Combos, CancelKeysAndOutsideClicks) {
  HWND combo = Filled(*this, Control(u"ComboBox", CBS_DROPDOWNLIST | WS_TABSTOP, {10, 10, 150, 200}));
  SetFocus(combo);
  Codes();
  Key(VK_DOWN, {VK_MENU});
  Key(VK_ESCAPE);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 0);
  Key(VK_F4);
  Key(VK_DOWN);
  Key(VK_RETURN);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Codes();
  Click(parent_, {350, 250});
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP})) << "a click elsewhere cancels";
  // Closed, the arrows change the selection at once.
  Key(VK_DOWN);
  EXPECT_EQ(Codes(), std::vector<WORD>{CBN_SELCHANGE});
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
}

TEST_F(Combos, DropDownHasAnEditAndSizesItsList) {
  HWND combo = Filled(*this, Control(u"ComboBox", CBS_DROPDOWN | WS_TABSTOP, {10, 10, 150, 200}));
  const COMBOBOXINFO info = Info(combo);
  WCHAR cls[32];
  GetClassNameW(info.hwndItem, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"Edit");
  EXPECT_EQ(GetParent(info.hwndItem), combo);
  WCHAR text[32];
  GetWindowTextW(info.hwndItem, text, 32);
  EXPECT_EQ(std::u16string(text), u"A4") << "the selection shows in the edit";
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), info.hwndItem);
  Codes();
  TypeText(u"5");
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_EDITUPDATE, CBN_EDITCHANGE}));

  SendMessageW(combo, CB_SETDROPPEDWIDTH, 300, 0);
  SendMessageW(combo, CB_SETMINVISIBLE, 2, 0);
  SendMessageW(combo, CB_SHOWDROPDOWN, TRUE, 0);
  RECT list;
  GetWindowRect(info.hwndList, &list);
  EXPECT_EQ(list.right - list.left, 300);
  EXPECT_EQ(list.bottom - list.top, 2 * SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0) + 2);
  SendMessageW(combo, CB_SHOWDROPDOWN, FALSE, 0);

  COMBOBOXINFO wrong{};
  wrong.cbSize = 12;
  SetLastError(0);
  EXPECT_FALSE(GetComboBoxInfo(combo, &wrong));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

TEST_F(Combos, OwnerDrawnFieldAndItemsAskTheParent) {
  std::vector<UINT> drawn_states;
  bool measured = false;
  on_parent_ = [&](UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_MEASUREITEM) {
      measured = true;
      reinterpret_cast<MEASUREITEMSTRUCT*>(lp)->itemHeight = 20;
      return TRUE;
    }
    if (msg == WM_DRAWITEM) {
      drawn_states.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(lp)->itemState);
      return TRUE;
    }
    return std::nullopt;
  };
  HWND combo = Control(u"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {10, 10, 150, 200});
  Filled(*this, combo);
  UpdateWindow(combo);
  EXPECT_TRUE(measured);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 20);
  ASSERT_FALSE(drawn_states.empty());
  EXPECT_NE(drawn_states.back() & ODS_COMBOBOXEDIT, 0u);
}

}  // namespace
}  // namespace velwin::testing
