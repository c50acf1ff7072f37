/*
 * Drives list boxes with messages, simulated mouse and keys, and checks the selection, the
 * scrolling and the notifications the parent receives. The later tests fill a list with Fill,
 * click rows through ClickItem and read the result back with Selected. Input is queued and has to
 * be pumped before a result is read. Tables of steps run in order on one list, so each row starts
 * from the state the row before it left.
 */
#include "controls/controls_test_util.h"

#include <filesystem>

#include "velwin/scroll.h"
#include "velwin/sysparams.h"
#include "velwin/testing/png_compare.h"

namespace velwin::testing {
namespace {

using Lists = ControlTest;

TEST_F(Lists, SortedItemsSelectionAndNotifications) {
  HWND list = Control(u"ListBox", LBS_NOTIFY | LBS_SORT | WS_BORDER, {10, 10, 150, 150});
  for (const char16_t* s : {u"Tray 2", u"auto", u"Tray 1"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  WCHAR text[32];
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(std::u16string(text), u"auto") << "sorted without regard to case";
  // The list now holds auto, Tray 1, Tray 2. Starting from -1, the prefix search meets "Tray 1" at
  // index 1 first.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, WPARAM(-1), reinterpret_cast<LPARAM>(u"tray")), 1);
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(u"TRAY 2")), 2);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 7, 0), LB_ERR);
  Codes();
  RECT item;
  SendMessageW(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  // The click lands in the middle of row 2, away from the edges it shares with its neighbours.
  Click(list, {5, (item.top + item.bottom) / 2});
  EXPECT_EQ(Codes(), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 2);
  Key(VK_UP);
  EXPECT_EQ(Codes(), std::vector<WORD>{LBN_SELCHANGE});
  Click(list, {5, (item.top + item.bottom) / 2}, true);
  // Up moved the selection to row 1, so the first press of the double click may report a selection
  // change; the test looks just at the last code.
  const auto codes = Codes();
  EXPECT_EQ(codes.back(), WORD(LBN_DBLCLK));
  // The result is the number of items left, which here happens to equal the index deleted.
  EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 2, 0), 2);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item went";
}

TEST_F(Lists, StaticTextIsTransparentUnlessItNotifies) {
  HWND button = Control(u"Button", BS_PUSHBUTTON, {10, 10, 100, 30}, 1);
  HWND label = Control(u"Static", SS_LEFT, {10, 10, 100, 30}, 2, u"&Copies:");
  // The label covers the same rectangle as the button and is raised above it, so the button can
  // get a click only if the label lets it through.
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


// Labels end in A, B, C and so on, which stay letters for up to 26 items. Each text lives for one
// pass of the loop; the list keeps its own copy.
HWND Fill(HWND list, int n, const char16_t* stem = u"Item ") {
  for (int i = 0; i < n; ++i) {
    const std::u16string text = stem + std::u16string(1, char16_t(u'A' + i));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  }
  return list;
}

// Has room for 32 indexes and is cut to the number the list reports. The list must allow multiple
// selection: LB_ERR from any other kind would turn into a huge size.
std::vector<int> Selected(HWND list) {
  std::vector<int> out(32, -1);
  out.resize(size_t(SendMessageW(list, LB_GETSELITEMS, WPARAM(out.size()), reinterpret_cast<LPARAM>(out.data()))));
  return out;
}

// A click on the item's row with keys held (their state is what the
// press's flags carry).
void ClickItem(ControlTest& t, HWND list, int index, std::initializer_list<BYTE> held = {}) {
  RECT item;
  SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item));
  for (BYTE k : held) input::Key(k, true);
  POINT at{5, (item.top + item.bottom) / 2};
  ClientToScreen(list, &at);
  // Moves the clock on so that two clicks close together do not count as a double click, which
  // would leave the selection as it was.
  input::AdvanceClock(1000);
  input::MouseButton(at, input::Button::kLeft, true);
  input::MouseButton(at, input::Button::kLeft, false);
  // The keys are let go after the button is up, so both the press and the release carry them.
  for (BYTE k : held) input::Key(k, false);
  (void)t;
}

class ListKeys : public ControlTest {
 protected:
  // Hides the fixture's own Click, taking a row where that one takes a point, and pumps the queued
  // input before returning.
  void Click(HWND list, int index, std::initializer_list<BYTE> held = {}) {
    ClickItem(*this, list, index, held);
    Pump();
  }
};

// Extended selection: a click selects one item, Shift adds the range from
// the anchor, Ctrl toggles one; Shift with the arrows moves the range's end.
TEST_F(ListKeys, ExtendedSelectionWithShiftAndCtrl) {
  HWND list = Fill(Control(u"ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL | WS_BORDER, {10, 10, 150, 150}), 6);
  // An extended list still refuses the request when there is no array to write to.
  EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 4, 0), LB_ERR);
  struct Step {
    int item;  // -1: a key
    BYTE key;
    std::initializer_list<BYTE> held;
    std::vector<int> selected;
  } const steps[] = {
      {1, 0, {}, {1}},
      {3, 0, {VK_SHIFT}, {1, 2, 3}},
      {5, 0, {VK_CONTROL}, {1, 2, 3, 5}},
      {2, 0, {VK_CONTROL}, {1, 3, 5}},
      {-1, VK_DOWN, {VK_SHIFT}, {2, 3}},  // the anchor is the last Ctrl click's
      {-1, VK_HOME, {VK_SHIFT}, {0, 1, 2}},
      {-1, VK_END, {}, {5}},
      {4, 0, {}, {4}},
  };
  // After the Ctrl click on 2, anchor and caret are both 2. Shift+Down moves the caret to 3 and
  // selects 2 to 3; Shift+Home moves it to 0 and selects 0 to 2, dropping 3 because the range
  // replaces the old one. End without Shift leaves item 5 alone.
  for (const Step& s : steps) {
    Codes();
    if (s.item >= 0)
      Click(list, s.item, s.held);
    else
      Key(s.key, s.held);
    EXPECT_EQ(Selected(list), s.selected) << "step to " << s.item << " key " << int(s.key);
    EXPECT_EQ(Codes().back(), WORD(LBN_SELCHANGE));
  }
  int two[2] = {-1, -1};
  // Adds item 0 to the item 4 left by the last step, so the two indexes come back as 0 and 4.
  EXPECT_EQ(SendMessageW(list, LB_SETSEL, TRUE, 0), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(two)), 2) << "as many as fit";
  EXPECT_EQ(two[0], 0);
  EXPECT_EQ(two[1], 4);
  EXPECT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
}

// LBS_WANTKEYBOARDINPUT: the owner sees each key with the caret first; it
// deletes the selected items on Delete (answering -2) and leaves the
// arrows to the list (-1).
TEST_F(ListKeys, TheOwnerDeletesTheSelectionOnDelete) {
  std::vector<std::pair<WORD, WORD>> asked;
  HWND list = nullptr;
  on_parent_ = [&](UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_VKEYTOITEM) return std::nullopt;
    EXPECT_EQ(reinterpret_cast<HWND>(lp), list);
    asked.push_back({LOWORD(wp), HIWORD(wp)});
    if (LOWORD(wp) != VK_DELETE) return -1;
    const std::vector<int> gone = Selected(list);
    // Deletes from the highest index down, so the indexes still to come keep naming the same
    // items; going up, deleting 1 would turn the old 2 into a different row.
    for (auto it = gone.rbegin(); it != gone.rend(); ++it) SendMessageW(list, LB_DELETESTRING, WPARAM(*it), 0);
    return -2;
  };
  list = Fill(Control(u"ListBox", LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | WS_BORDER, {10, 10, 150, 150}), 5);
  Click(list, 1);
  Key(VK_DOWN, {VK_SHIFT});
  ASSERT_EQ(Selected(list), (std::vector<int>{1, 2}));
  // Forgets the keys asked about while the selection was being made, so the first entry below is
  // the Delete.
  asked.clear();
  Key(VK_DELETE);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  WCHAR text[32];
  SendMessageW(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text));
  // Of A to E, items B and C went, which leaves D at index 1.
  EXPECT_EQ(std::u16string(text), u"Item D");
  EXPECT_TRUE(Selected(list).empty());
  // The deletions carried the caret from 2 to 1, so Down moves it to 2, the last of the three
  // items, and selects that one alone.
  Key(VK_DOWN);
  EXPECT_EQ(Selected(list).size(), 1u) << "the list moved on its own after -1";
  ASSERT_GE(asked.size(), 2u);
  // The caret is sent along before the owner deletes anything, so it is still 2.
  EXPECT_EQ(asked[0], (std::pair<WORD, WORD>{VK_DELETE, 2})) << "the key and the caret";
  EXPECT_EQ(asked.back().first, WORD(VK_DOWN));
}

// The bars follow the items and the extent: shown when needed, the thumb's
// position the first row shown; the wheel, the bar and the keys scroll.
TEST_F(ListKeys, TheBarsFollowTheItemsTheWheelAndTheBar) {
  HWND list = Control(u"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_HSCROLL, {10, 10, 150, 110});
  const auto style = [&] { return DWORD(GetWindowLongW(list, GWL_STYLE)); };
  // The window was created with both bits set; the list clears them while there is nothing to
  // scroll.
  EXPECT_EQ(style() & (WS_VSCROLL | WS_HSCROLL), 0u) << "an empty list needs no bar";
  Fill(list, 20);
  EXPECT_NE(style() & WS_VSCROLL, 0u);
  EXPECT_EQ(style() & WS_HSCROLL, 0u);
  EXPECT_EQ(GetListBoxInfo(list), 20u) << "one column holds them all";
  const int item_height = int(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  // Counts whole rows in the client area as it is at the time of the call, since a bar that
  // appears changes it.
  const auto rows = [&] {
    RECT c;
    GetClientRect(list, &c);
    return int(c.bottom) / item_height;
  };
  const int visible = rows();
  RECT client;
  GetClientRect(list, &client);
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
  // The upper end of the range is inclusive: 20 rows run from 0 to 19.
  EXPECT_EQ(si.nMax, 19);
  EXPECT_EQ(si.nPage, UINT(visible));

  SendMessageW(list, LB_SETHORIZONTALEXTENT, 400, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETHORIZONTALEXTENT, 0, 0), 400);
  EXPECT_NE(style() & WS_HSCROLL, 0u);
  const int shown = rows();
  EXPECT_LT(shown, visible) << "the horizontal bar takes its rows";

  // The cases build on one another. The wheel moves 3 rows a notch, so two notches forward from 3
  // stop at 0. A page is one row less than the view, which makes it shown - 1. The top stops at 20
  // - shown, even when row 19 is asked for.
  struct Case {
    const char* what;
    std::function<void()> act;
    int top;
  } const cases[] = {
      {"wheel back a notch", [&] { SetFocus(list); input::MouseWheel(POINT{50, 50}, -WHEEL_DELTA); Pump(); }, 3},
      {"wheel forward two", [&] { input::MouseWheel(POINT{50, 50}, 2 * WHEEL_DELTA); Pump(); }, 0},
      {"page down", [&] { SendMessageW(list, WM_VSCROLL, SB_PAGEDOWN, 0); }, shown - 1},
      {"thumb", [&] { SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 0); }, 7},
      {"bottom", [&] { SendMessageW(list, WM_VSCROLL, SB_BOTTOM, 0); }, 20 - shown},
      {"beyond the last row", [&] { SendMessageW(list, LB_SETTOPINDEX, 19, 0); }, 20 - shown},
      {"home", [&] { SetFocus(list); Key(VK_HOME); }, 0},
      {"page down key", [&] { Key(VK_NEXT); }, 0},  // the caret moves a page, still in view
      {"the bar's arrow", [&] {
         RECT r;
         GetWindowRect(list, &r);
         // The middle of the vertical bar's lower arrow, which sits above the horizontal bar.
         const POINT at{r.right - 2 - GetSystemMetrics(SM_CXVSCROLL) / 2,
                        r.bottom - 2 - GetSystemMetrics(SM_CYHSCROLL) - GetSystemMetrics(SM_CYVSCROLL) / 2};
         input::MouseButton(at, input::Button::kLeft, true);
         input::MouseButton(at, input::Button::kLeft, false);
         Pump();
       }, 1},
  };
  for (const Case& c : cases) {
    c.act();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), c.top) << c.what;
    // The bar's own position must agree with the list's top row after every way of scrolling.
    EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top) << c.what;
  }
  // Home put the caret on 0 and Page Down moved it on by shown - 1, the last row in view;
  // scrolling by the arrow did not move it.
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), shown - 1);
  SendMessageW(list, WM_HSCROLL, SB_PAGERIGHT, 0);
  // A page to the right is one client width, and the extent of 400 leaves room for it.
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), client.right);
  // The item's rectangle is where the row is drawn, moved with the view.
  RECT item{};
  ASSERT_EQ(SendMessageW(list, LB_GETITEMRECT, WPARAM(shown), reinterpret_cast<LPARAM>(&item)), 1);
  EXPECT_EQ(item.left, -client.right);
  EXPECT_EQ(item.right, 400 - client.right);
  // The arrow left the top at 1, so this item starts shown - 1 rows down.
  EXPECT_EQ(item.top, (shown - LONG(SendMessageW(list, LB_GETTOPINDEX, 0, 0))) * item_height);

  // Emptied, the bars go, unless the list keeps them disabled.
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // Removing the items does not reset the extent, so the horizontal bar would stay without this.
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 0, 0);
  EXPECT_EQ(style() & (WS_VSCROLL | WS_HSCROLL), 0u);
  HWND kept = Control(u"ListBox", WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL, {200, 10, 300, 110}, 11);
  EXPECT_NE(DWORD(GetWindowLongW(kept, GWL_STYLE)) & WS_VSCROLL, 0u);
}

// A list with both bars, scrolled, and tab stops in its rows; drawn the same
// on every run, the tolerance allows for the font's hinting.
TEST_F(ListKeys, BothBarsLookRight) {
  HWND tabs = Control(u"ListBox", LBS_NOTIFY | WS_BORDER, {10, 10, 100, 60}, 12);
  EXPECT_FALSE(SendMessageW(tabs, LB_SETTABSTOPS, 0, 0)) << "tab stops need LBS_USETABSTOPS";
  HWND list = Control(u"ListBox", LBS_NOTIFY | LBS_USETABSTOPS | WS_BORDER | WS_VSCROLL | WS_HSCROLL,
                      {120, 10, 300, 150});
  const int stops[] = {48};
  // One stop repeats at every multiple of 48 units in the list's font.
  EXPECT_TRUE(SendMessageW(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(stops)));
  for (int i = 0; i < 12; ++i) {
    const std::u16string row = u"Tray " + std::u16string(1, char16_t(u'1' + i % 9)) + u"\tPlain paper, A4, 500 sheets";
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row.c_str()));
  }
  SendMessageW(list, LB_SETHORIZONTALEXTENT, 320, 0);
  SendMessageW(list, LB_SETCURSEL, 4, 0);
  // With the top at 2 the selected row 4 is still in view, so the picture shows the highlight, a
  // scrolled row and both thumbs away from their ends.
  SendMessageW(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
  SendMessageW(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 0);
  const auto reference = std::filesystem::path(VEL_CONTROLS_REFERENCES) / "listbox_both_bars.png";
  std::string why;
  EXPECT_TRUE(SnapshotMatches(parent_, reference, 150, 64, &why)) << why;
  (void)tabs;
}

}  // namespace
}  // namespace velwin::testing
