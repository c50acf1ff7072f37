#include "controls/controls_test_util.h"

#include <filesystem>

#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/scroll.h"
#include "velwin/testing/png_compare.h"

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
  // Closed, the arrows change the selection at once: the choice ends there.
  Key(VK_DOWN);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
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


HWND Many(HWND combo) {
  for (const char16_t* s : {u"A3", u"A4", u"A5", u"B4", u"B5", u"Executive", u"Legal", u"Letter", u"Postcard", u"Statement"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  return combo;
}

// Each key that changes a closed list's selection ends the choice as it
// makes it; one that changes nothing says nothing.
TEST_F(Combos, ClosedListKeysEndTheChoice) {
  HWND combo = Many(Control(u"ComboBox", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {10, 10, 150, 200}));
  SendMessageW(combo, CB_SETMINVISIBLE, 4, 0);  // a page of three steps
  SetFocus(combo);
  struct Case {
    const char* what;
    BYTE key;
    char16_t letter;
    int selected;
  } const cases[] = {
      {"down", VK_DOWN, 0, 2},  {"up", VK_UP, 0, 1},         {"page down", VK_NEXT, 0, 4},
      {"page up", VK_PRIOR, 0, 1}, {"end", VK_END, 0, 9},    {"home", VK_HOME, 0, 0},
      {"a letter", 0, u'l', 6}, {"the letter again", 0, u'L', 7}, {"another", 0, u'b', 3},
  };
  for (const Case& c : cases) {
    Codes();
    if (c.key)
      Key(c.key);
    else
      TypeText(std::u16string(1, c.letter));
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), c.selected) << c.what;
    EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE})) << c.what;
  }
  Key(VK_HOME);
  Codes();
  Key(VK_UP);
  TypeText(u"z");
  EXPECT_TRUE(Codes().empty()) << "nothing changed";
  EXPECT_FALSE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));

  // The wheel: closed, a notch is a step; dropped, it scrolls the list.
  input::MouseWheel(POINT{50, 50}, -WHEEL_DELTA);
  Pump();
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  Key(VK_F4);
  const COMBOBOXINFO info = Info(combo);
  EXPECT_NE(GetWindowLongW(info.hwndList, GWL_STYLE) & LONG(WS_VSCROLL), 0) << "ten items in four rows";
  Codes();
  input::MouseWheel(POINT{50, 50}, -2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(SendMessageW(info.hwndList, LB_GETTOPINDEX, 0, 0), 6);
  EXPECT_EQ(GetScrollPos(info.hwndList, SB_VERT), 6);
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 1);
  // A press on the dropped list's bar scrolls it and keeps it down.
  RECT list;
  GetWindowRect(info.hwndList, &list);
  input::MouseButton(POINT{list.right - 5, list.top + 5}, input::Button::kLeft, true);
  input::MouseButton(POINT{list.right - 5, list.top + 5}, input::Button::kLeft, false);
  Pump();
  EXPECT_EQ(SendMessageW(info.hwndList, LB_GETTOPINDEX, 0, 0), 5);
  EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(GetCapture(), info.hwndList);
  Key(VK_ESCAPE);
  EXPECT_EQ(Codes(), (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

// The owner sizes the selection field (item -1) apart from the rows, and
// draws it inside rcItem: what it paints beyond stays off the button.
TEST_F(Combos, OwnerDrawnFieldIsMeasuredAndClipped) {
  std::vector<UINT> measured;
  std::vector<RECT> field;
  on_parent_ = [&](UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_MEASUREITEM) {
      auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lp);
      measured.push_back(mis->itemID);
      mis->itemHeight = mis->itemID == UINT(-1) ? 24 : 16;
      return TRUE;
    }
    if (msg == WM_DRAWITEM) {
      const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
      if (!(dis->itemState & ODS_COMBOBOXEDIT)) return TRUE;
      field.push_back(dis->rcItem);
      // Drawn carelessly over the whole control, as a wide picture would.
      RECT all{-50, -50, 1000, 1000};
      HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
      FillRect(dis->hDC, &all, red);
      DeleteObject(red);
      WCHAR text[64] = {};
      SendMessageW(dis->hwndItem, CB_GETLBTEXT, dis->itemID, reinterpret_cast<LPARAM>(text));
      SetBkMode(dis->hDC, TRANSPARENT);
      TextOutW(dis->hDC, dis->rcItem.left + 2, dis->rcItem.top + 4, text, int(std::u16string(text).size()));
      return TRUE;
    }
    return std::nullopt;
  };
  HWND combo = Control(u"ComboBox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {10, 10, 330, 200});
  SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(u"Watermark: CONFIDENTIAL, 45 degrees, outline"));
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  UpdateWindow(combo);
  ASSERT_FALSE(measured.empty());
  EXPECT_EQ(measured.front(), UINT(-1)) << "the field first";
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, WPARAM(-1), 0), 24);
  EXPECT_EQ(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0), 16);
  RECT window;
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.bottom - window.top, 24 + 6);
  ASSERT_FALSE(field.empty());
  const COMBOBOXINFO info = Info(combo);
  EXPECT_EQ(field.back().left, info.rcItem.left);
  EXPECT_EQ(field.back().right, info.rcItem.right);

  int w = 0, h = 0;
  std::vector<uint32_t> px;
  ASSERT_TRUE(paint::SnapshotPixels(parent_, &w, &h, &px));
  POINT button{(info.rcButton.left + info.rcButton.right) / 2, info.rcButton.top + 2};
  ClientToScreen(combo, &button);
  RECT top;
  GetWindowRect(parent_, &top);
  EXPECT_NE(px[size_t(button.y - top.top) * size_t(w) + size_t(button.x - top.left)], 0xFF0000u)
      << "the button is drawn over nothing of the owner's";
  RECT edge;
  GetWindowRect(combo, &edge);
  EXPECT_NE(px[size_t(edge.top + 1 - top.top) * size_t(w) + size_t(edge.left + 1 - top.left)], 0xFF0000u)
      << "nor is the field's edge";
  const auto reference = std::filesystem::path(VEL_CONTROLS_REFERENCES) / "combobox_wide_owner_field.png";
  std::string why;
  EXPECT_TRUE(SnapshotMatches(parent_, reference, 150, 64, &why)) << why;

  EXPECT_EQ(SendMessageW(combo, CB_SETITEMHEIGHT, WPARAM(-1), 30), 0);
  GetWindowRect(combo, &window);
  EXPECT_EQ(window.bottom - window.top, 30 + 6);
}

}  // namespace
}  // namespace velwin::testing
