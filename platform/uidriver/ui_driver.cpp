// The UI driver's verbs: input where a user makes it, then the queue
// pumped until idle.
#include "velwin/testing/ui_driver.h"

#include <cstring>
#include <string>
#include <vector>

#include "velwin/commctrl.h"
#include "velwin/utf.h"
#include "velwin/win_time.h"
#include "tree_items.h"

namespace velwin::testing {
namespace {

// #32770 is the system's class name for dialog boxes; PumpUntilIdle uses this to choose the
// windows that get dialog key handling.
bool IsDialog(HWND h) {
  WCHAR cls[16] = {};
  GetClassNameW(h, cls, 16);
  return std::u16string_view(cls) == u"#32770";
}

// Both names are folded first, since window class names are matched without regard to case.
bool IsClass(HWND h, std::u16string_view name) {
  WCHAR cls[32] = {};
  GetClassNameW(h, cls, 32);
  return FoldCase(cls) == FoldCase(name);
}

// A client rectangle starts at (0,0), so right and bottom are its width and height. The result is
// in client coordinates, as Press expects.
POINT Centre(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return POINT{r.right / 2, r.bottom / 2};
}

// True means the input was sent, not that the control acted on it. The queue is pumped after each
// release, so a handler may have destroyed the window by then; nothing after the loop uses h. A
// double click is two rounds with no clock advance between them here.
bool Press(HWND h, POINT client, input::Button button, int times) {
  if (!IsWindowVisible(h)) return false;
  POINT at = client;
  ClientToScreen(h, &at);
  input::MouseMove(at);
  for (int i = 0; i < times; ++i) {
    input::MouseButton(at, button, true);
    input::MouseButton(at, button, false);
    PumpUntilIdle();
  }
  // The next press is a new click, however soon it comes.
  if (input::ManualClockInUse()) input::AdvanceClock(GetDoubleClickTime() + 1);
  return true;
}

void HoldModifiers(unsigned modifiers, bool down) {
  if (modifiers & kShift) input::Key(VK_SHIFT, down);
  if (modifiers & kControl) input::Key(VK_CONTROL, down);
  if (modifiers & kAlt) input::Key(VK_MENU, down);
}

}  // namespace

// Returns the number of messages taken, a WM_QUIT included. The limit ends the loop when handlers
// keep posting new messages.
int PumpUntilIdle(int max_messages) {
  int handled = 0;
  MSG msg;
  while (handled < max_messages && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    ++handled;
    if (msg.message == WM_QUIT) {
      // The quit is posted again for the caller's own message loop. Without the break this loop
      // would take it straight back out, again and again up to the limit.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    // Keys arrive at the focused control, so the dialog is looked up as its root window.
    // IsDialogMessageW dispatches what it handles; going on to DispatchMessageW would deliver the
    // message twice. Thread messages have no window and skip this step.
    HWND root = msg.hwnd ? GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    if (root && IsDialog(root) && IsDialogMessageW(root, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return handled;
}

bool Click(HWND hwnd) { return IsWindow(hwnd) && Press(hwnd, Centre(hwnd), input::Button::kLeft, 1); }
bool ClickAt(HWND hwnd, POINT client) { return IsWindow(hwnd) && Press(hwnd, client, input::Button::kLeft, 1); }
bool DoubleClick(HWND hwnd) { return IsWindow(hwnd) && Press(hwnd, Centre(hwnd), input::Button::kLeft, 2); }
bool RightClick(HWND hwnd) { return IsWindow(hwnd) && Press(hwnd, Centre(hwnd), input::Button::kRight, 1); }

bool Hover(HWND hwnd) {
  if (!IsWindowVisible(hwnd)) return false;
  POINT at = Centre(hwnd);
  ClientToScreen(hwnd, &at);
  input::MouseMove(at);
  PumpUntilIdle();
  return true;
}

// Under the manual clock no real time passes. The pump comes after the time has moved, so that
// whatever fell due is handled before returning.
void Wait(DWORD milliseconds) {
  if (input::ManualClockInUse())
    input::AdvanceClock(milliseconds);
  else
    Sleep(milliseconds);
  PumpUntilIdle();
}

// The modifiers go down before the key and come up after it, and the whole sequence is queued
// before the first message is handled.
void Key(BYTE vk, unsigned modifiers) {
  HoldModifiers(modifiers, true);
  input::Key(vk, true);
  input::Key(vk, false);
  HoldModifiers(modifiers, false);
  PumpUntilIdle();
}

void Type(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') {
      // Letter keys have the capital's code as their virtual key: 'c' (0x63) is sent as 0x43,
      // without Shift.
      input::Key(BYTE(c - u'a' + 'A'), true);
      input::Key(BYTE(c - u'a' + 'A'), false);
    } else if ((c >= u'A' && c <= u'Z')) {
      HoldModifiers(kShift, true);
      input::Key(BYTE(c), true);
      input::Key(BYTE(c), false);
      HoldModifiers(kShift, false);
    } else if ((c >= u'0' && c <= u'9') || c == u' ') {
      input::Key(BYTE(c), true);
      input::Key(BYTE(c), false);
    } else {
      // VK_PACKET carries the UTF-16 unit itself, for characters without a branch above. A
      // surrogate pair goes as two separate presses.
      input::Key(VK_PACKET, true, c);
      input::Key(VK_PACKET, false, c);
    }
    PumpUntilIdle();
  }
}

void AltLetter(WCHAR letter) {
  const WCHAR upper = (letter >= u'a' && letter <= u'z') ? WCHAR(letter - 32) : letter;
  Key(BYTE(upper), kAlt);
}

bool DropDown(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  // This also rejects a window that is no combo box. cbSize must be set before the call.
  if (!GetComboBoxInfo(combo, &info)) return false;
  // An open list is left alone, because another click on the button would close it.
  if (SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) return true;
  return ClickAt(combo, POINT{(info.rcButton.left + info.rcButton.right) / 2, (info.rcButton.top + info.rcButton.bottom) / 2});
}

// Chooses a row by clicking it, so the control sends its selection notifications, which
// LB_SETCURSEL or CB_SETCURSEL would not. For a combo box the click goes to its separate list
// window.
bool Select(HWND h, int index) {
  HWND list = h;
  if (IsClass(h, u"ComboBox")) {
    // The index is tested before DropDown, so a bad one leaves the list closed.
    if (index < 0 || index >= SendMessageW(h, CB_GETCOUNT, 0, 0) || !DropDown(h)) return false;
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    GetComboBoxInfo(h, &info);
    list = info.hwndList;
  } else if (!IsClass(h, u"ListBox") || index < 0 || index >= SendMessageW(h, LB_GETCOUNT, 0, 0)) {
    return false;
  }
  // Scrolling comes first, since the row's rectangle depends on the scroll position. With a left
  // edge of -40 the press lands at x = 3.
  SendMessageW(list, LB_SETTOPINDEX, WPARAM(index), 0);
  RECT item;
  if (SendMessageW(list, LB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&item)) == LB_ERR) return false;
  // A row scrolled sideways starts left of the client area: press its shown part.
  return ClickAt(list, POINT{(item.left < 0 ? 0 : item.left) + 3, (item.top + item.bottom) / 2});
}

bool SelectText(HWND h, std::u16string_view text) {
  // The message needs a terminated string, which a view does not promise. The search starts at the
  // top (-1), so among equal texts the first is chosen.
  const std::u16string wanted(text);
  const bool combo = IsClass(h, u"ComboBox");
  const LRESULT index = SendMessageW(h, combo ? CB_FINDSTRINGEXACT : LB_FINDSTRINGEXACT, WPARAM(-1),
                                     reinterpret_cast<LPARAM>(wanted.c_str()));
  return index >= 0 && Select(h, int(index));
}

bool PressOk(HWND dialog) {
  if (HWND ok = GetDlgItem(dialog, IDOK); ok && IsWindowVisible(ok)) return Click(ok);
  // With no visible OK button, Enter goes to whichever window has the focus; true then says just
  // that the key was sent.
  Key(VK_RETURN);
  return true;
}

bool PressCancel(HWND dialog) {
  if (HWND cancel = GetDlgItem(dialog, IDCANCEL); cancel && IsWindowVisible(cancel)) return Click(cancel);
  Key(VK_ESCAPE);
  return true;
}

bool PressButton(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  return button && IsWindowVisible(button) && IsWindowEnabled(button) && Click(button);
}

namespace {
using tree_items::Next;
// Every item from `first` on, depth first, until `visit` answers true:
// that item, else null.
template <typename Visit>
HTREEITEM WalkTree(HWND tree, HTREEITEM first, int depth, const Visit& visit) {
  // An item is visited before its children, and its children before its next sibling. A leaf has a
  // null first child, so the recursion ends at once.
  for (HTREEITEM h = first; h; h = Next(tree, h, TVGN_NEXT)) {
    const std::u16string text = tree_items::Text(tree, h);
    if (visit(h, depth, std::u16string_view(text))) return h;
    if (HTREEITEM found = WalkTree(tree, Next(tree, h, TVGN_CHILD), depth + 1, visit)) return found;
  }
  return nullptr;
}
}  // namespace

std::vector<std::string> TreeItemTexts(HWND tree) {
  std::vector<std::string> out;
  WalkTree(tree, Next(tree, nullptr, TVGN_ROOT), 0, [&](HTREEITEM, int depth, std::u16string_view text) {
    out.push_back(std::string(size_t(depth) * 2, ' ') + ToUtf8(text));
    // Answering false keeps the walk going through the whole tree, collapsed branches included. An
    // item at depth 2 is indented by four spaces.
    return false;
  });
  return out;
}

// Clicks the first item, depth first, whose text begins with `start`, case included. An empty
// `start` matches the first root.
bool ClickTreeItem(HWND tree, std::u16string_view start) {
  if (!IsClass(tree, WC_TREEVIEWW)) return false;
  HTREEITEM h = WalkTree(tree, Next(tree, nullptr, TVGN_ROOT), 0, [&](HTREEITEM, int, std::u16string_view text) {
    return text.substr(0, start.size()) == start;
  });
  RECT r{};
  std::memcpy(&r, &h, sizeof h);  // the message takes the item in the rectangle's first bytes
  // Making the item visible may open its parents and scroll, so its rectangle is asked for
  // afterwards. TRUE limits that rectangle to the label.
  if (!h || !SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(h)) ||
      !SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)))
    return false;
  return ClickAt(tree, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

bool ChooseTab(HWND window, int index) {
  HWND tabs = IsClass(window, WC_TABCONTROLW) ? window : nullptr;
  // A property sheet's tab control has a fixed id.
  if (!tabs) tabs = GetDlgItem(window, 0x3020);
  RECT r{};
  // An index without a tab has no rectangle, so the function fails before any click.
  if (!tabs || !SendMessageW(tabs, TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r))) return false;
  return ClickAt(tabs, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

}  // namespace velwin::testing
