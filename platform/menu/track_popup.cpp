// TrackPopupMenu: the menu's windows and the loop that runs until a pick
// or a dismissal.
#include <algorithm>

#include "dialog/dialog_internal.h"
#include "menu/menu_internal.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"
#include "velwin/user.h"
#include "velwin/utf.h"

namespace velwin::menus {
namespace {

constexpr const char16_t* kMenuClass = u"#32768";
constexpr int kFrame = 3;
constexpr int kSeparatorHeight = 8;
constexpr int kArrowWidth = 18;

// One open menu: what it shows (copied when it opened) and where.
struct Level {
  HMENU menu = nullptr;
  std::vector<Item> items;
  // One rectangle for each item, at the same index, separators included.
  std::vector<RECT> rects;  // client coordinates
  HWND window = nullptr;
  // Index of the highlighted item, -1 for none. It may rest on a grayed item, which is then shown
  // as hot but cannot be picked.
  int hot = -1;
};

// The state of one TrackPopupMenu call, living on its stack. levels runs from the first menu to
// the deepest open submenu. The loop ends once done is set, and picked stays 0 unless an item was
// chosen.
struct Tracking {
  std::vector<Level> levels;
  HWND owner = nullptr;
  UINT flags = 0;
  HFONT font = nullptr;
  UINT picked = 0;
  bool done = false;
};

// Set while TrackPopupMenu runs on this thread. The window procedure and GetMenuItemRect reach the
// open menu through it, and a second call on the same thread is refused because of it.
thread_local Tracking* t_current = nullptr;

std::function<void(HWND, HMENU)>& IdleHook() {
  static std::function<void(HWND, HMENU)> hook;
  return hook;
}
std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

bool Selectable(const Item& item) { return item.type != MFT_SEPARATOR && !(item.state & MFS_GRAYED); }
int CheckWidth() { return GetSystemMetrics(SM_CXMENUCHECK) + 4; }

// Answers -1 for a window that is not one of the open menus.
int LevelOf(const Tracking& t, HWND window) {
  for (size_t i = 0; i < t.levels.size(); ++i)
    if (t.levels[i].window == window) return int(i);
  return -1;
}

// Closes from the deepest level down until keep levels are left; 0 closes everything. A window may
// already have been destroyed by someone else, so each one is checked first.
void Close(Tracking& t, size_t keep) {
  while (t.levels.size() > keep) {
    if (IsWindow(t.levels.back().window)) DestroyWindow(t.levels.back().window);
    t.levels.pop_back();
  }
  if (!t.levels.empty()) InvalidateRect(t.levels.back().window, nullptr, TRUE);
}

// Opens a menu with its top-left corner at a screen point (or aligned to
// it as the flags ask for the first one).
void Open(Tracking& t, HMENU menu, int x, int y, int position) {
  Level level;
  level.menu = menu;
  {
    std::lock_guard lock(Lock());
    const Menu* m = FindLocked(menu);
    if (!m) return;
    level.items = m->items;
  }
  if (!(t.flags & TPM_NONOTIFY) && t.owner)
    SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(position, FALSE));
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, t.font);
  TEXTMETRICW tm{};
  GetTextMetricsW(dc, &tm);
  // A row must hold both the text and the check mark. With a text height of 13 and a check width
  // of 13 it is max(19, 17) = 19, and four such rows with one separator make a window 3 + 4 * 19 +
  // 8 + 3 = 90 high.
  const int row = std::max(int(tm.tmHeight) + 6, GetSystemMetrics(SM_CXMENUCHECK) + 4);
  int width = 0, height = kFrame;
  for (const Item& item : level.items) {
    const int h = item.type == MFT_SEPARATOR ? kSeparatorHeight : row;
    // The right edge stays 0 for now, as the width is known only after the widest text has been
    // measured.
    level.rects.push_back(RECT{kFrame, height, 0, height + h});
    height += h;
    if (item.type != MFT_SEPARATOR) {
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, item.text.c_str(), int(item.text.size()), &r, DT_SINGLELINE | DT_CALCRECT);
      width = std::max(width, int(r.right));
    }
  }
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  width += CheckWidth() + kArrowWidth + 2 * kFrame + 8;
  height += kFrame;
  for (RECT& r : level.rects) r.right = width - kFrame;
  // Alignment flags apply to the first menu only; a submenu is placed by its parent item.
  if (t.levels.empty()) {
    if (t.flags & TPM_RIGHTALIGN) x -= width;
    else if (t.flags & TPM_CENTERALIGN) x -= width / 2;
    if (t.flags & TPM_BOTTOMALIGN) y -= height;
    else if (t.flags & TPM_VCENTERALIGN) y -= height / 2;
  }
  level.window = CreateWindowExW(WS_EX_TOPMOST, kMenuClass, nullptr, WS_POPUP, x, y, width, height, t.owner, nullptr,
                                 nullptr, nullptr);
  if (!level.window) return;
  // This can move the vector's storage, so a reference to a Level taken before Open must not be
  // used after it.
  t.levels.push_back(std::move(level));
  ShowWindow(t.levels.back().window, SW_SHOWNOACTIVATE);
  InvalidateRect(t.levels.back().window, nullptr, TRUE);
}

void OpenSubmenu(Tracking& t, size_t at, int index) {
  Level& level = t.levels[at];
  const Item& item = level.items[size_t(index)];
  if (!item.submenu || !Selectable(item)) return;
  // Mouse moves over the parent item come here again and again; a submenu that is already open is
  // left alone instead of being closed and opened each time.
  if (t.levels.size() > at + 1 && t.levels[at + 1].menu == item.submenu) return;
  // Closes only levels deeper than at, so the references level and item above stay valid until
  // Open is called.
  Close(t, at + 1);
  POINT corner{level.rects[size_t(index)].right, level.rects[size_t(index)].top - kFrame};
  ClientToScreen(level.window, &corner);
  Open(t, item.submenu, corner.x, corner.y, index);
}

void SetHot(Tracking& t, size_t at, int index) {
  // An unchanged item causes no repaint, which matters because every mouse move ends up here.
  if (t.levels[at].hot == index) return;
  t.levels[at].hot = index;
  InvalidateRect(t.levels[at].window, nullptr, TRUE);
}

// What a user's choice of an item does: a submenu opens, a plain item is
// picked, a grayed item or a separator does nothing.
void Choose(Tracking& t, size_t at, int index) {
  const Item& item = t.levels[at].items[size_t(index)];
  if (!Selectable(item)) return;
  if (item.submenu) {
    OpenSubmenu(t, at, index);
    // The submenu may have failed to open, for instance because its menu was destroyed, so the new
    // level is checked for before an item in it is made hot.
    if (t.levels.size() > at + 1 && !t.levels.back().items.empty()) {
      const auto& items = t.levels.back().items;
      const auto first = std::find_if(items.begin(), items.end(), Selectable);
      if (first != items.end()) SetHot(t, t.levels.size() - 1, int(first - items.begin()));
    }
    return;
  }
  t.picked = item.id;
  t.done = true;
}

// The level and item under a screen point; false outside every menu.
bool HitTest(const Tracking& t, POINT screen, size_t* at, int* index) {
  // Deepest level first: a submenu may overlap its parent, and the one on top must win. The frame
  // around the items counts as inside the menu, with index -1.
  for (size_t l = t.levels.size(); l-- > 0;) {
    POINT pt = screen;
    ScreenToClient(t.levels[l].window, &pt);
    RECT client;
    GetClientRect(t.levels[l].window, &client);
    if (!PtInRect(&client, pt)) continue;
    *at = l;
    *index = -1;
    for (size_t i = 0; i < t.levels[l].rects.size(); ++i)
      if (PtInRect(&t.levels[l].rects[i], pt)) *index = int(i);
    return true;
  }
  return false;
}

void Mouse(Tracking& t, HWND window, UINT msg, LPARAM lp) {
  POINT screen{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  // The first menu's window holds the capture and may receive the mouse for all of them, so the
  // point is taken to screen coordinates and the level is found by HitTest, not by window.
  ClientToScreen(window, &screen);
  size_t at = 0;
  int index = -1;
  const bool inside = HitTest(t, screen, &at, &index);
  const bool button_down = msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN;
  const bool button_up = msg == WM_LBUTTONUP || (msg == WM_RBUTTONUP && (t.flags & TPM_RIGHTBUTTON));
  if (!inside) {
    // Only a press dismisses. A release outside, as after dragging off the menu, leaves it open.
    if (button_down) t.done = true;  // a click elsewhere dismisses the menu
    return;
  }
  if (index < 0) return;
  SetHot(t, at, index);
  // A press acts like a move: it highlights and opens or closes submenus. The pick waits for the
  // release, so the user can still slide to another item.
  if (msg == WM_MOUSEMOVE || button_down) {
    const Item& item = t.levels[at].items[size_t(index)];
    if (item.submenu) OpenSubmenu(t, at, index);
    else Close(t, at + 1);
    return;
  }
  if (button_up) Choose(t, at, index);
}

// The next item in the given direction, wrapping round and skipping separators but not grayed
// items. It answers -1 when there is nothing else; an empty level skips the loop, so there is no
// division by 0.
int Step(const Level& level, int from, int direction) {
  const int n = int(level.items.size());
  for (int k = 1; k <= n; ++k) {
    // With nothing hot, Down starts from -1 and Up from 0, so in a menu of 5 they reach (-1 + 1 +
    // 5) % 5 = 0 and (0 - 1 + 5) % 5 = 4. The added n keeps the remainder from going negative.
    const int i = ((from < 0 ? (direction > 0 ? -1 : 0) : from) + direction * k % n + n) % n;
    if (level.items[size_t(i)].type != MFT_SEPARATOR) return i;
  }
  return -1;
}

// Keys reach the menu, not the focus window, while it is open.
bool Key(Tracking& t, const MSG& msg) {
  if (t.levels.empty()) return false;
  const size_t top = t.levels.size() - 1;
  Level& level = t.levels[top];
  if (msg.message == WM_CHAR || msg.message == WM_SYSCHAR) {
    const char16_t wanted = FoldCase(std::u16string(1, char16_t(msg.wParam)))[0];
    for (size_t i = 0; i < level.items.size(); ++i) {
      if (level.items[i].type != MFT_SEPARATOR && dialog::AccessKeyOf(level.items[i].text) == wanted) {
        SetHot(t, top, int(i));
        Choose(t, top, int(i));
        // Choose may have opened a submenu and moved the levels in memory, so level must not be
        // read again after it.
        break;
      }
    }
    return true;
  }
  // Key releases are swallowed too, or the focus window would see the end of a key press whose
  // start it never got.
  if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP;
  switch (msg.wParam) {
    case VK_ESCAPE:
      if (t.levels.size() > 1) Close(t, top);
      else t.done = true;
      return true;
    case VK_DOWN:
    case VK_UP:
      SetHot(t, top, Step(level, level.hot, msg.wParam == VK_DOWN ? 1 : -1));
      return true;
    case VK_RIGHT:
      if (level.hot >= 0 && level.items[size_t(level.hot)].submenu) Choose(t, top, level.hot);
      return true;
    case VK_LEFT:
      if (t.levels.size() > 1) Close(t, top);
      return true;
    case VK_RETURN:
      if (level.hot >= 0) Choose(t, top, level.hot);
      return true;
    default:
      // The character message is posted and comes through the tracking loop later, to be matched
      // against the access keys above.
      TranslateMessage(&msg);  // letters come back as WM_CHAR
      return true;
  }
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  Tracking* t = t_current;
  // A window can be painted when it is not, or is no longer, among the levels; then only the
  // background and the edge are drawn.
  const int at = t ? LevelOf(*t, window) : -1;
  FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
  RECT frame = client;
  DrawEdge(dc, &frame, EDGE_RAISED, BF_RECT);
  if (at >= 0) {
    const Level& level = t->levels[size_t(at)];
    SelectObject(dc, t->font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level.items.size(); ++i) {
      const Item& item = level.items[i];
      RECT r = level.rects[i];
      if (item.type == MFT_SEPARATOR) {
        RECT line{r.left + 1, (r.top + r.bottom) / 2 - 1, r.right - 1, (r.top + r.bottom) / 2 + 1};
        DrawEdge(dc, &line, EDGE_ETCHED, BF_TOP);
        continue;
      }
      const bool hot = int(i) == level.hot;
      const bool grayed = item.state & MFS_GRAYED;
      if (hot) FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
      // Gray wins over the highlight colour, so a hot grayed item still looks disabled.
      const COLORREF colour = GetSysColor(grayed ? COLOR_GRAYTEXT : hot ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
      SetTextColor(dc, colour);
      if (item.state & MFS_CHECKED) {
        // A tick in the check column.
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        const int cx = r.left + CheckWidth() / 2, cy = (r.top + r.bottom) / 2;
        // Drawn twice, the second time one pixel lower, to make the stroke thicker.
        for (int d = 0; d < 2; ++d) {
          MoveToEx(dc, cx - 3, cy - 1 + d, nullptr);
          LineTo(dc, cx - 1, cy + 1 + d);
          LineTo(dc, cx + 4, cy - 4 + d);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
      }
      RECT text = r;
      text.left += CheckWidth() + 4;
      DrawTextW(dc, item.text.c_str(), int(item.text.size()), &text, DT_SINGLELINE | DT_VCENTER);
      if (item.submenu) {
        const RECT arrow{r.right - kArrowWidth + 4, r.top + 4, r.right - 4, r.bottom - 4};
        HPEN pen = CreatePen(PS_SOLID, 1, colour);
        HGDIOBJ old = SelectObject(dc, pen);
        // A small triangle pointing right.
        const int mid = (arrow.top + arrow.bottom) / 2;
        // Four vertical lines, each one pixel further right and shorter at both ends. LineTo
        // leaves out its end point, so they are 7, 5, 3 and 1 pixels long.
        for (int k = 0; k < 4; ++k) {
          MoveToEx(dc, arrow.left + 3 + k, mid - 3 + k, nullptr);
          LineTo(dc, arrow.left + 3 + k, mid + 4 - k);
        }
        SelectObject(dc, old);
        DeleteObject(pen);
      }
    }
  }
  EndPaint(window, &ps);
}

LRESULT CALLBACK MenuWindowProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_PAINT:
      Paint(h);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the whole client area, so erasing it first would only add flicker.
      return 1;
    case WM_MOUSEACTIVATE:
      // A click must not take the activation from the owner's window.
      return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_LBUTTONDBLCLK:
      // The class asks for double clicks, so the second of two quick presses arrives as
      // WM_LBUTTONDBLCLK and has to count as an ordinary press.
      if (t_current) Mouse(*t_current, h, msg == WM_LBUTTONDBLCLK ? UINT(WM_LBUTTONDOWN) : msg, lp);
      return 0;
    case WM_CAPTURECHANGED:
      // Losing the mouse to another window ends the menu.
      if (t_current && !t_current->levels.empty() && t_current->levels.front().window == h &&
          reinterpret_cast<HWND>(lp) != h)
        t_current->done = true;
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

void RegisterMenuClass() {
  // Registering a class name twice fails, and menus may be opened from several threads, so this
  // runs once for the process.
  static std::once_flag once;
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = MenuWindowProc;
    wc.lpszClassName = kMenuClass;
    RegisterClassExW(&wc);
  });
}

// Null when the settings or the font cannot be had; the caller then falls back on a stock font. A
// font returned here belongs to the caller.
HFONT MenuFont() {
  NONCLIENTMETRICSW ncm{};
  ncm.cbSize = sizeof ncm;
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, ncm.cbSize, &ncm, 0))
    if (HFONT font = CreateFontIndirectW(&ncm.lfMenuFont)) return font;
  return nullptr;
}

}  // namespace

void SetTrackIdleHook(std::function<void(HWND, HMENU)> hook) {
  std::lock_guard lock(HookLock());
  IdleHook() = std::move(hook);
}

}  // namespace velwin::menus

using namespace velwin;
using namespace velwin::menus;

BOOL WINAPI TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*) {
  if (!IsMenu(hMenu)) return Fail(ERROR_INVALID_MENU_HANDLE, FALSE);
  if (hWnd && !IsWindow(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (t_current) return Fail(ERROR_POPUP_ALREADY_ACTIVE, FALSE);  // one menu at a time
  RegisterMenuClass();
  Tracking t;
  t.owner = hWnd;
  t.flags = uFlags;
  t.font = MenuFont();
  const HGDIOBJ font = t.font ? static_cast<HGDIOBJ>(t.font) : GetStockObject(DEFAULT_GUI_FONT);
  t.font = static_cast<HFONT>(font);
  // Set before Open, since messages sent while the window is made already need it. It points to a
  // local, so it must be cleared before this function returns.
  t_current = &t;
  Open(t, hMenu, x, y, 0);
  if (t.levels.empty()) {
    t_current = nullptr;
    return FALSE;
  }
  // With the capture, clicks outside the menu reach its window too, and Mouse can dismiss it.
  SetCapture(t.levels.front().window);
  MSG msg;
  while (!t.done) {
    // Looks without removing anything, so a waiting message is still there for GetMessageW. With
    // an empty queue and no hook, GetMessageW blocks until something arrives.
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      std::function<void(HWND, HMENU)> hook;
      {
        std::lock_guard lock(HookLock());
        // Copied under the lock and called without it, so a hook may call SetTrackIdleHook without
        // locking the mutex twice.
        hook = IdleHook();
      }
      if (hook && !t.levels.empty()) {
        // The hook may act without making a message; look again rather
        // than wait.
        hook(t.levels.back().window, t.levels.back().menu);
        continue;
      }
    }
    const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT was meant for the caller's own message loop, so it is posted again after being
      // taken out of the queue here.
      PostQuitMessage(int(msg.wParam));
      break;
    }
    if (got < 0) break;
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && Key(t, msg)) continue;
    DispatchMessageW(&msg);
    // A handler may have destroyed the owner; without it there is nobody left to tell of a pick.
    if (hWnd && !IsWindow(hWnd)) break;
  }
  // Released only if one of these menus holds it, so that a capture taken by another window
  // meanwhile is left alone.
  if (GetCapture() && LevelOf(t, GetCapture()) >= 0) ReleaseCapture();
  Close(t, 0);
  t_current = nullptr;
  // The font goes after the windows that paint with it, and only if it was created here; the stock
  // font is not ours to delete.
  if (font != GetStockObject(DEFAULT_GUI_FONT)) DeleteObject(font);
  // 0 stands for no pick, so an item whose id is 0 cannot be told from a dismissal, and below it
  // sends no command either.
  if (uFlags & TPM_RETURNCMD) return BOOL(t.picked);
  if (t.picked && hWnd) PostMessageW(hWnd, WM_COMMAND, MAKEWPARAM(t.picked, 0), 0);
  return TRUE;
}

BOOL WINAPI GetMenuItemRect(HWND, HMENU hMenu, UINT uItem, LPRECT lprcItem) {
  if (!lprcItem || !t_current) return FALSE;
  for (const Level& level : t_current->levels) {
    if (level.menu != hMenu || uItem >= level.rects.size()) continue;
    RECT r = level.rects[uItem];
    // A RECT is laid out as two points, so both corners are converted to screen coordinates in one
    // call.
    MapWindowPoints(level.window, nullptr, reinterpret_cast<POINT*>(&r), 2);
    *lprcItem = r;
    return TRUE;
  }
  return FALSE;
}
