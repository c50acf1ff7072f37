// Focus and keys in a dialog of the newer controls: Tab and Shift+Tab walk
// a multi-line summary, an extended list, a closed combo box, a list view,
// a tree view and an up-down's buddy; the combo box opens on F4 and
// Alt+Down and keeps Enter and Esc while open; the extended list hands its
// owner the Delete key.
#include "dialog/dialog_test_util.h"
#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

enum : WORD { kSummary = 101, kList = 102, kCombo = 103, kView = 104, kTree = 105, kBuddy = 106, kSpin = 107 };

struct Seen {
  std::vector<WPARAM> commands;
  std::vector<WPARAM> key_to_item;
};
Seen* g_seen = nullptr;

// Removes the list's selected items on Delete, as an owner of a recipient
// list does, and tells the list it is done with the key (-2).
INT_PTR CALLBACK Owner(HWND dlg, UINT msg, WPARAM wp, LPARAM) {
  if (msg == WM_INITDIALOG) return TRUE;
  if (!g_seen) return FALSE;
  if (msg == WM_COMMAND) g_seen->commands.push_back(wp);
  if (msg == WM_VKEYTOITEM) {
    g_seen->key_to_item.push_back(wp);
    if (LOWORD(wp) != VK_DELETE) return -1;
    HWND list = GetDlgItem(dlg, kList);
    for (int i = int(SendMessageW(list, LB_GETCOUNT, 0, 0)) - 1; i >= 0; --i)
      if (SendMessageW(list, LB_GETSEL, WPARAM(i), 0) > 0) SendMessageW(list, LB_DELETESTRING, WPARAM(i), 0);
    return -2;
  }
  return FALSE;
}

ItemLayout Item(WORD id, const char16_t* cls, DWORD style, short y, short cy, const char16_t* title = u"") {
  ItemLayout item;
  item.id = id;
  item.cls = cls;
  item.style = WS_CHILD | WS_VISIBLE | style;
  item.x = 8;
  item.y = y;
  item.cx = 120;
  item.cy = cy;
  item.title = title;
  return item;
}

class DialogFocus : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    input::UseManualClock(100000);
    const INITCOMMONCONTROLSEX icc{sizeof(INITCOMMONCONTROLSEX), ICC_LISTVIEW_CLASSES | ICC_TREEVIEW_CLASSES | ICC_UPDOWN_CLASS};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    DialogLayout layout;
    layout.style |= WS_VISIBLE;
    layout.cx = 200;
    layout.cy = 230;
    ItemLayout ok = Item(IDOK, u"Button", WS_TABSTOP | BS_DEFPUSHBUTTON, 200, 14, u"OK");
    ok.cx = 50;
    ItemLayout cancel = ok;
    cancel.id = IDCANCEL;
    cancel.x = 70;
    cancel.style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    cancel.title = u"Cancel";
    ItemLayout spin = Item(kSpin, UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS, 180, 12);
    spin.cx = 10;
    layout.items = {
        Item(kSummary, u"Edit", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY, 8, 24,
             u"Paper Size: A4\r\nInput Tray: Tray 1\r\nStaple: Off\r\nPunch: Off"),
        Item(kList, u"ListBox", WS_TABSTOP | WS_VSCROLL | LBS_EXTENDEDSEL | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY, 36, 40),
        Item(kCombo, u"ComboBox", WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 80, 80),
        Item(kView, WC_LISTVIEWW, WS_TABSTOP | WS_BORDER | LVS_LIST, 100, 30),
        Item(kTree, WC_TREEVIEWW, WS_TABSTOP | WS_BORDER | TVS_HASBUTTONS, 134, 40),
        Item(kBuddy, u"Edit", WS_TABSTOP | WS_BORDER | ES_NUMBER, 180, 12, u"1"),
        spin,
        ok,
        cancel,
    };
    bytes_ = WriteTemplate(layout);
    g_seen = &seen_;
    dlg_ = CreateDialogIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), nullptr, Owner, 0);
    ASSERT_NE(dlg_, nullptr) << GetLastError();
    for (const char16_t* text : {u"Tray 1", u"Tray 2", u"Tray 3", u"Tray 4"}) {
      SendMessageW(Ctl(kList), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
      SendMessageW(Ctl(kCombo), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(Ctl(kCombo), CB_SETCURSEL, 0, 0);
    LVITEMW lv{};
    lv.mask = LVIF_TEXT;
    lv.pszText = const_cast<LPWSTR>(u"Letter");
    SendMessageW(Ctl(kView), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&lv));
    TVINSERTSTRUCTW tv{};
    tv.hInsertAfter = TVI_LAST;
    tv.item.mask = TVIF_TEXT;
    tv.item.pszText = const_cast<LPWSTR>(u"Paper");
    SendMessageW(Ctl(kTree), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    SendMessageW(Ctl(kSpin), UDM_SETRANGE32, 0, 10);
    SendMessageW(Ctl(kSpin), UDM_SETPOS32, 0, 1);
    Pump();
  }
  void TearDown() override {
    g_seen = nullptr;
    if (dlg_) DestroyWindow(dlg_);
    WindowTest::TearDown();
  }
  HWND Ctl(WORD id) const { return GetDlgItem(dlg_, id); }
  WORD FocusId() const { return WORD(GetDlgCtrlID(GetFocus())); }
  // Keys as a user presses them, through the dialog's message loop.
  void Press(BYTE vk, std::initializer_list<BYTE> held = {}) {
    for (BYTE k : held) input::Key(k, true);
    input::Key(vk, true);
    input::Key(vk, false);
    for (BYTE k : held) input::Key(k, false);
    MSG m;
    for (int i = 0; i < 400 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i)
      if (!IsDialogMessageW(dlg_, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
  }
  static std::vector<WORD> CodesOf(const std::vector<WPARAM>& commands, WORD id) {
    std::vector<WORD> codes;
    for (WPARAM wp : commands)
      if (LOWORD(wp) == id) codes.push_back(HIWORD(wp));
    return codes;
  }

  std::vector<BYTE> bytes_;
  Seen seen_;
  HWND dlg_ = nullptr;
};

TEST_F(DialogFocus, TabWalksEveryTabStop) {
  SetFocus(Ctl(kSummary));
  const std::vector<WORD> forward = {kList, kCombo, kView, kTree, kBuddy, IDOK, IDCANCEL, kSummary};
  std::vector<WORD> walked;
  for (size_t i = 0; i < forward.size(); ++i) Press(VK_TAB), walked.push_back(FocusId());
  EXPECT_EQ(walked, forward);
  walked.clear();
  const std::vector<WORD> back = {IDCANCEL, IDOK, kBuddy, kTree, kView, kCombo, kList, kSummary};
  for (size_t i = 0; i < back.size(); ++i) Press(VK_TAB, {VK_SHIFT}), walked.push_back(FocusId());
  EXPECT_EQ(walked, back);

  // Entered by Tab, the buddy's number is selected; its arrows step the
  // up-down and stay in the field.
  SetFocus(Ctl(kTree));
  Press(VK_TAB);
  ASSERT_EQ(FocusId(), kBuddy);
  DWORD start = 9, end = 0;
  SendMessageW(Ctl(kBuddy), EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(std::pair(start, end), std::pair(DWORD(0), DWORD(1)));
  Press(VK_UP);
  EXPECT_EQ(FocusId(), kBuddy);
  EXPECT_EQ(SendMessageW(Ctl(kSpin), UDM_GETPOS32, 0, 0), 2);
  WCHAR text[8] = {};
  GetWindowTextW(Ctl(kBuddy), text, 8);
  EXPECT_EQ(std::u16string(text), u"2");
  // The arrows move inside the list, the view and the tree; focus stays.
  for (WORD id : {kSummary, kList, kView, kTree}) {
    SetFocus(Ctl(id));
    Press(VK_DOWN);
    EXPECT_EQ(FocusId(), id) << id;
  }
}

// A closed combo box opens on F4 and Alt+Down; open, it takes Enter (the
// choice) and Esc (none) itself, so the dialog is neither accepted nor
// cancelled. Closed, Enter presses the default button and Esc cancels.
TEST_F(DialogFocus, ComboKeysOpenChooseAndClose) {
  HWND combo = Ctl(kCombo);
  SetFocus(combo);
  const struct {
    const char* name;
    std::function<void()> keys;
    bool dropped;
    LRESULT selected;
    std::vector<WORD> ok, cancel;
  } steps[] = {
      {"F4 opens", [&] { Press(VK_F4); }, true, 0, {}, {}},
      {"Esc closes it, the dialog stays", [&] { Press(VK_ESCAPE); }, false, 0, {}, {}},
      {"Alt+Down opens", [&] { Press(VK_DOWN, {VK_MENU}); }, true, 0, {}, {}},
      {"Down moves in the open list", [&] { Press(VK_DOWN); }, true, 1, {}, {}},
      {"Enter takes the choice and closes", [&] { Press(VK_RETURN); }, false, 1, {}, {}},
      {"Enter on the closed box presses OK", [&] { Press(VK_RETURN); }, false, 1, {BN_CLICKED}, {}},
      {"Esc on the closed box cancels", [&] { Press(VK_ESCAPE); }, false, 1, {}, {BN_CLICKED}},
  };
  for (const auto& s : steps) {
    seen_.commands.clear();
    s.keys();
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0) != 0, s.dropped) << s.name;
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), s.selected) << s.name;
    EXPECT_EQ(CodesOf(seen_.commands, IDOK), s.ok) << s.name;
    EXPECT_EQ(CodesOf(seen_.commands, IDCANCEL), s.cancel) << s.name;
    EXPECT_EQ(GetFocus(), combo) << s.name;
  }
}

// Delete in an extended list reaches its owner as WM_VKEYTOITEM with the
// caret's item; the owner removes the selection (Shift+Down selected two).
TEST_F(DialogFocus, DeleteInAnExtendedListGoesToItsOwner) {
  HWND list = Ctl(kList);
  SetFocus(list);
  Press(VK_HOME);
  Press(VK_DOWN, {VK_SHIFT});
  ASSERT_EQ(SendMessageW(list, LB_GETSELCOUNT, 0, 0), 2);
  seen_.key_to_item.clear();
  Press(VK_DELETE);
  ASSERT_FALSE(seen_.key_to_item.empty());
  EXPECT_EQ(seen_.key_to_item.back(), MAKEWPARAM(VK_DELETE, 1));
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(FocusId(), kList) << "the dialog leaves Delete to the list";
}

}  // namespace
}  // namespace velwin::testing
