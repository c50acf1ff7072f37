/*
 * Drives the dialog manager end to end: templates built in memory are opened as real windows, and
 * keys and messages are sent to them. The Dialogs fixture registers a control class served by
 * ControlProc and opens dialogs with LoggingDialog, which writes what it receives to the Log that
 * g_log points at. A test shapes the behaviour through log_.answer, or by giving a control a
 * dialog code with SetCode. Type queues keys and pumps them through IsDialogMessageW; the checks
 * then read the focus, the log or the messages seen.
 */
#include "dialog/dialog_test_util.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// A control that answers WM_GETDLGCODE with what it was given and keeps a
// check state, as buttons and edits do for the dialog manager.
LRESULT CALLBACK ControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  SeenMessages().push_back({h, msg});
  switch (msg) {
    case WM_GETDLGCODE:
      // A control without the property answers 0, which asks for no keys.
      return reinterpret_cast<LRESULT>(GetPropW(h, u"code"));
    case BM_SETCHECK:
      SetPropW(h, u"check", reinterpret_cast<HANDLE>(wp));
      return 0;
    case BM_GETCHECK:
      return reinterpret_cast<LRESULT>(GetPropW(h, u"check"));
    case BM_CLICK:
      // Sent, not posted, so the parent has handled the click when BM_CLICK returns.
      SendMessageW(GetParent(h), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(h), BN_CLICKED), reinterpret_cast<LPARAM>(h));
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

struct Log {
  std::vector<UINT> messages;
  std::vector<WPARAM> commands;
  // -1 tells a WM_SETFONT that never came from one that found 0 there.
  LONG_PTR user_at_setfont = -1;
  int help_id = -1;
  std::function<INT_PTR(HWND, UINT, WPARAM, LPARAM)> answer;
};
// A dialog procedure gets no context of its own before WM_INITDIALOG brings its parameter, yet
// WM_SETFONT arrives earlier; hence a global. SetUp points it at the fixture's log and TearDown
// clears it.
Log* g_log = nullptr;

INT_PTR CALLBACK LoggingDialog(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Log& log = *g_log;
  log.messages.push_back(msg);
  if (msg == WM_SETFONT) log.user_at_setfont = GetWindowLongPtrW(h, DWLP_USER);
  if (msg == WM_INITDIALOG) SetWindowLongPtrW(h, DWLP_USER, lp);
  if (msg == WM_COMMAND) log.commands.push_back(wp);
  if (msg == WM_HELP) log.help_id = reinterpret_cast<const HELPINFO*>(lp)->iCtrlId;
  if (log.answer) return log.answer(h, msg, wp, lp);
  // TRUE from WM_INITDIALOG lets the dialog manager set the first focus; FALSE leaves other
  // messages to its default handling.
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

class Dialogs : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = instance();
    wc.lpszClassName = u"VelDlgCtl";
    ASSERT_NE(RegisterClassExW(&wc), 0);
    g_log = &log_;
  }
  void TearDown() override {
    // Dialogs go first, while g_log still points at the log, because destroying them sends
    // messages to LoggingDialog. The class can be unregistered only once no window uses it.
    for (HWND d : dialogs_)
      if (IsWindow(d)) DestroyWindow(d);
    WindowTest::TearDown();
    UnregisterClassW(u"VelDlgCtl", instance());
    g_log = nullptr;
  }
  static ItemLayout Control(DWORD id, DWORD style, const std::u16string& title = u"") {
    ItemLayout item;
    item.cls = u"VelDlgCtl";
    item.id = id;
    item.style = WS_VISIBLE | style;
    item.title = title;
    item.x = short(10 * (id % 10));
    return item;
  }
  HWND Open(const DialogLayout& layout, HWND owner = nullptr, LPARAM param = 0) {
    // The member keeps the template bytes alive after Open returns; the next Open replaces them.
    bytes_ = WriteTemplate(layout);
    HWND d = CreateDialogIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), owner,
                                        LoggingDialog, param);
    EXPECT_NE(d, nullptr) << GetLastError();
    dialogs_.push_back(d);
    return d;
  }
  static void SetCode(HWND ctl, UINT code) { SetPropW(ctl, u"code", reinterpret_cast<HANDLE>(uintptr_t(code))); }
  // Keys through the queue and the dialog manager.
  static void Type(HWND dlg, std::initializer_list<std::pair<BYTE, bool>> keys) {
    for (auto [vk, down] : keys) input::Key(vk, down);
    MSG m;
    // At most 200 messages are handled, so a window that keeps posting cannot hang the test. The
    // null window filter takes messages for every window of the thread.
    for (int i = 0; i < 200 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i)
      if (!IsDialogMessageW(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
  }
  static void Press(HWND dlg, BYTE vk) { Type(dlg, {{vk, true}, {vk, false}}); }

  Log log_;
  std::vector<BYTE> bytes_;
  std::vector<HWND> dialogs_;
};

TEST_F(Dialogs, CreationOrderUnitsAndUserData) {
  DialogLayout layout;
  layout.style |= WS_VISIBLE;
  // The label has no WS_TABSTOP, which makes control 2 the first tab stop.
  layout.items = {Control(1, 0, u"&Paper:"), Control(2, WS_TABSTOP), Control(3, WS_TABSTOP)};
  layout.items[1].x = 40, layout.items[1].y = 8, layout.items[1].cx = 60, layout.items[1].cy = 12;
  HWND dlg = Open(layout, nullptr, 1234);
  ASSERT_NE(dlg, nullptr);
  // The procedure sees the font before WM_INITDIALOG, without user data.
  const auto init = std::find(log_.messages.begin(), log_.messages.end(), WM_INITDIALOG);
  ASSERT_NE(init, log_.messages.end());
  EXPECT_NE(std::find(log_.messages.begin(), init, UINT(WM_SETFONT)), init);
  // 0, not -1: WM_SETFONT came, and before the 1234 was stored.
  EXPECT_EQ(log_.user_at_setfont, 0);
  EXPECT_EQ(GetWindowLongPtrW(dlg, DWLP_USER), 1234);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 2)) << "TRUE from WM_INITDIALOG focuses the first tab stop";

  // Dialog units from the Tahoma face at 8 points.
  RECT units{4, 8, 4, 8};
  ASSERT_TRUE(MapDialogRect(dlg, &units));
  EXPECT_GE(units.left, 5);
  EXPECT_LE(units.left, 7);
  EXPECT_EQ(units.top, 13);
  RECT dlu{40, 8, 100, 20};
  MapDialogRect(dlg, &dlu);
  RECT placed;
  GetWindowRect(GetDlgItem(dlg, 2), &placed);
  POINT origin{0, 0};
  ClientToScreen(dlg, &origin);
  EXPECT_EQ(placed.left - origin.x, dlu.left);
  EXPECT_EQ(placed.bottom - placed.top, dlu.bottom - dlu.top);
  EXPECT_TRUE(IsWindowVisible(dlg));
}

TEST_F(Dialogs, ResultRuleOfDefDlgProc) {
  log_.answer = [](HWND h, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_USER) {
      SetWindowLongPtrW(h, DWLP_MSGRESULT, 77);
      return TRUE;
    }
    if (msg == WM_USER + 1) return 5;  // handled, result left at 0
    if (msg == WM_CTLCOLORSTATIC) return 0x1234;
    return msg == WM_INITDIALOG;
  };
  HWND dlg = Open(DialogLayout{});
  EXPECT_EQ(SendMessageW(dlg, WM_USER, 0, 0), 77);
  EXPECT_EQ(SendMessageW(dlg, WM_USER + 1, 0, 0), 0) << "DWLP_MSGRESULT is cleared before each call";
  EXPECT_EQ(SendMessageW(dlg, WM_CTLCOLORSTATIC, 0, 0), 0x1234) << "the answer itself";
  EXPECT_EQ(SendMessageW(dlg, WM_USER + 2, 0, 0), 0) << "not handled: the default";
  // WM_CLOSE becomes IDCANCEL.
  SendMessageW(dlg, WM_CLOSE, 0, 0);
  Pump();
  ASSERT_FALSE(log_.commands.empty());
  EXPECT_EQ(log_.commands.back(), MAKEWPARAM(IDCANCEL, BN_CLICKED));
  // The procedure answers WM_COMMAND with FALSE and destroys nothing, so the dialog outlives the
  // close.
  EXPECT_TRUE(IsWindow(dlg));
}

TEST_F(Dialogs, TabArrowsEnterEscapeAndHelp) {
  DialogLayout layout;
  layout.style |= WS_VISIBLE;
  // IDOK and IDCANCEL are 1 and 2, so the last two controls share their ids with the first two.
  // The focus checks compare handles and expect GetDlgItem to find the earlier control.
  layout.items = {Control(1, WS_TABSTOP | WS_GROUP), Control(2, WS_TABSTOP), Control(3, WS_TABSTOP | WS_DISABLED),
                Control(4, WS_TABSTOP | WS_GROUP), Control(5, 0), Control(IDOK, WS_TABSTOP | WS_GROUP),
                Control(IDCANCEL, WS_TABSTOP)};
  HWND dlg = Open(layout);
  auto item = [dlg](int id) { return GetDlgItem(dlg, id); };
  ASSERT_EQ(GetFocus(), item(1));
  Press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), item(2));
  Press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), item(4)) << "disabled controls are skipped";
  Type(dlg, {{VK_SHIFT, true}, {VK_TAB, true}, {VK_TAB, false}, {VK_SHIFT, false}});
  EXPECT_EQ(GetFocus(), item(2));
  // Four steps from control 2: control 4, the IDOK and IDCANCEL controls, then back to the first.
  // Control 5 has no WS_TABSTOP.
  Press(dlg, VK_TAB), Press(dlg, VK_TAB), Press(dlg, VK_TAB), Press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), item(1)) << "round the end";
  // Arrows stay inside the group (1, 2, the disabled 3).
  Press(dlg, VK_DOWN);
  EXPECT_EQ(GetFocus(), item(2));
  // From 2 the next in the group is 3, which is disabled, so the search wraps to 1.
  Press(dlg, VK_DOWN);
  EXPECT_EQ(GetFocus(), item(1));
  // A control that wants Tab keeps it.
  SetCode(item(1), DLGC_WANTTAB);
  Press(dlg, VK_TAB);
  EXPECT_EQ(GetFocus(), item(1));

  log_.commands.clear();
  Press(dlg, VK_RETURN);
  Press(dlg, VK_ESCAPE);
  SendMessageW(dlg, DM_SETDEFID, 4, 0);
  Press(dlg, VK_RETURN);
  // The default id is still 4, so the last IDCANCEL can come only from the focused button.
  SetCode(item(IDCANCEL), DLGC_UNDEFPUSHBUTTON);
  SetFocus(item(IDCANCEL));
  Press(dlg, VK_RETURN);
  EXPECT_EQ(log_.commands, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED),
                                                MAKEWPARAM(4, BN_CLICKED), MAKEWPARAM(IDCANCEL, BN_CLICKED)}))
      << "Enter: IDOK, then the default id, then the focused push button";

  // F1 reaches the dialog as WM_HELP through the focused control.
  SetFocus(item(2));
  Press(dlg, VK_F1);
  EXPECT_EQ(log_.help_id, 2);
}

TEST_F(Dialogs, AccessKeysGoToLabelsNextControlOrPressButtons) {
  DialogLayout layout;
  layout.style |= WS_VISIBLE;
  layout.items = {Control(1, 0, u"&Copies:"), Control(2, WS_TABSTOP), Control(3, WS_TABSTOP, u"De&faults"),
                Control(4, WS_TABSTOP, u"&Text")};
  HWND dlg = Open(layout);
  SetCode(GetDlgItem(dlg, 1), DLGC_STATIC);
  SetCode(GetDlgItem(dlg, 3), DLGC_UNDEFPUSHBUTTON);
  SetCode(GetDlgItem(dlg, 4), DLGC_WANTCHARS);
  SetFocus(GetDlgItem(dlg, 4));
  Type(dlg, {{VK_MENU, true}, {'C', true}, {'C', false}, {VK_MENU, false}});
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 2)) << "a label gives its key to the next control";
  log_.commands.clear();
  Type(dlg, {{VK_MENU, true}, {'F', true}, {'F', false}, {VK_MENU, false}});
  EXPECT_EQ(log_.commands, (std::vector<WPARAM>{MAKEWPARAM(3, BN_CLICKED)}));
  // Without Alt the letter counts where the focus takes no characters...
  Press(dlg, 'T');
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 4));
  // ...and goes to the control where it does.
  Take();
  // As an access key C would move the focus to control 2; staying on 4 shows it was not taken as
  // one.
  Press(dlg, 'C');
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, 4));
  EXPECT_NE(Of(GetDlgItem(dlg, 4), Take()), std::vector<UINT>{}) << "WM_CHAR reached the control";
}

TEST_F(Dialogs, CheckRadioButtonClearsTheWholeRange) {
  DialogLayout layout;
  layout.items = {Control(10, WS_GROUP), Control(11, 0), Control(12, WS_GROUP), Control(13, 0)};
  HWND dlg = Open(layout);
  for (int id : {10, 11, 12, 13}) CheckDlgButton(dlg, id, BST_CHECKED);
  EXPECT_TRUE(CheckRadioButton(dlg, 10, 12, 11));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 10), UINT(BST_UNCHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 11), UINT(BST_CHECKED));
  EXPECT_EQ(IsDlgButtonChecked(dlg, 12), UINT(BST_UNCHECKED)) << "across groups, within the range";
  EXPECT_EQ(IsDlgButtonChecked(dlg, 13), UINT(BST_CHECKED));
  // -42 goes in as an unsigned bit pattern; the TRUE in both calls makes it signed text and a
  // signed number again.
  SetDlgItemInt(dlg, 10, UINT(-42), TRUE);
  BOOL ok = FALSE;
  EXPECT_EQ(int(GetDlgItemInt(dlg, 10, &ok, TRUE)), -42);
  EXPECT_TRUE(ok);
  SetDlgItemTextW(dlg, 10, u" 12x");
  // ok is TRUE from the previous read, so FALSE here proves it was written. Trailing text makes
  // the number invalid.
  EXPECT_EQ(GetDlgItemInt(dlg, 10, &ok, FALSE), 0u);
  EXPECT_FALSE(ok);
}

// The modal loop: the owner is disabled while it runs, enabled and active
// again afterwards; the dialog is gone.
TEST_F(Dialogs, ModalLoopUntilEndDialog) {
  HWND owner = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  bool owner_enabled_inside = true;
  HWND seen = nullptr;
  log_.answer = [&](HWND h, UINT msg, WPARAM, LPARAM) -> INT_PTR {
    if (msg == WM_INITDIALOG) {
      seen = h;
      // Posted, so that EndDialog is called from the running loop and not during creation.
      PostMessageW(h, WM_APP, 0, 0);
      return TRUE;
    }
    if (msg == WM_APP) {
      owner_enabled_inside = IsWindowEnabled(owner) != FALSE;
      EndDialog(h, 42);
      return TRUE;
    }
    return FALSE;
  };
  bytes_ = WriteTemplate(DialogLayout{});
  EXPECT_EQ(DialogBoxIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), owner,
                                    LoggingDialog, 0),
            42);
  EXPECT_FALSE(owner_enabled_inside);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_FALSE(IsWindow(seen));
  EXPECT_EQ(GetActiveWindow(), owner);

  // Driven from the owner through WM_ENTERIDLE, as a test driver does.
  MessageHook() = [](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    // WM_ENTERIDLE is sent to the owner when the modal loop runs out of messages, with the
    // dialog's handle in lParam.
    if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) EndDialog(reinterpret_cast<HWND>(lp), 7);
    return std::nullopt;
  };
  // The earlier answer would end the dialog with 42; without it only the 7 from the hook can.
  log_.answer = nullptr;
  EXPECT_EQ(DialogBoxIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), owner,
                                    LoggingDialog, 0),
            7);
  // A template that does not parse, or a control of an unknown class.
  DialogLayout bad;
  ItemLayout unknown;
  unknown.cls = u"NoSuchClass";
  bad.items = {unknown};
  bytes_ = WriteTemplate(bad);
  SetLastError(0);
  EXPECT_EQ(DialogBoxIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes_.data()), owner,
                                    LoggingDialog, 0),
            -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CANNOT_FIND_WND_CLASS));
  // A failed creation must not leave the owner disabled.
  EXPECT_TRUE(IsWindowEnabled(owner));
}

}  // namespace
}  // namespace velwin::testing
