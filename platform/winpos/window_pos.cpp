// Positions, sizes, showing and enabling, with their notifications.
#include <algorithm>

#include "focus/focus_internal.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"
#include "winpos/winpos_internal.h"

namespace velwin::window {
namespace {

RECT Offset(RECT r, int dx, int dy) {
  OffsetRect(&r, dx, dy);
  return r;
}

void Reorder(Window& parent, HWND hwnd, HWND after) {
  auto& siblings = parent.children;
  std::erase(siblings, hwnd);
  if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
    siblings.insert(siblings.begin(), hwnd);
  } else if (after == HWND_BOTTOM) {
    siblings.push_back(hwnd);
  } else {
    auto at = std::find(siblings.begin(), siblings.end(), after);
    siblings.insert(at == siblings.end() ? siblings.end() : at + 1, hwnd);
  }
}

}  // namespace

RECT FrameInsets(DWORD style, DWORD ex_style) {
  int edge = 0;
  if (style & WS_THICKFRAME)
    edge = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    edge = GetSystemMetrics(SM_CXDLGFRAME);
  else if (style & WS_BORDER)
    edge = GetSystemMetrics(SM_CXBORDER);
  if (ex_style & WS_EX_CLIENTEDGE) edge += GetSystemMetrics(SM_CXEDGE);
  if (ex_style & 0x00020000u /* WS_EX_STATICEDGE */) edge += GetSystemMetrics(SM_CXBORDER);
  RECT in{edge, edge, edge, edge};
  if ((style & WS_CAPTION) == WS_CAPTION)
    in.top += GetSystemMetrics((ex_style & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
  if (style & WS_VSCROLL) in.right += GetSystemMetrics(SM_CXVSCROLL);
  if (style & WS_HSCROLL) in.bottom += GetSystemMetrics(SM_CYHSCROLL);
  return in;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle) {
  if (!lpRect) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // The scroll bars lie inside the client area as far as this call goes.
  const RECT in = FrameInsets(dwStyle & ~(WS_VSCROLL | WS_HSCROLL), dwExStyle);
  lpRect->left -= in.left;
  lpRect->top -= in.top + (bMenu ? GetSystemMetrics(SM_CYMENU) : 0);
  lpRect->right += in.right;
  lpRect->bottom += in.bottom;
  return TRUE;
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags) {
  auto& state = GetState();
  WINDOWPOS pos{hWnd, hWndInsertAfter, X, Y, std::max(cx, 0), std::max(cy, 0), uFlags};
  RECT old_rect, old_client;
  bool was_visible, top_level;
  {
    std::lock_guard lock(state.lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (hWnd == DesktopLocked()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    old_rect = w->rect;
    old_client = w->client;
    was_visible = (w->style & WS_VISIBLE) != 0;
    top_level = w->parent == state.desktop;
    if (uFlags & SWP_NOMOVE) {
      pos.x = old_rect.left;
      pos.y = old_rect.top;
    }
    if (uFlags & SWP_NOSIZE) {
      pos.cx = old_rect.right - old_rect.left;
      pos.cy = old_rect.bottom - old_rect.top;
    }
  }
  if (!(uFlags & SWP_NOSENDCHANGING)) SendMessageW(hWnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));

  const RECT new_rect{pos.x, pos.y, pos.x + pos.cx, pos.y + pos.cy};
  const bool moved = new_rect.left != old_rect.left || new_rect.top != old_rect.top;
  const bool sized = new_rect.right - new_rect.left != old_rect.right - old_rect.left ||
                     new_rect.bottom - new_rect.top != old_rect.bottom - old_rect.top;
  RECT client = old_client;
  if (sized || (pos.flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS calc{};
    calc.rgrc[0] = new_rect;
    calc.rgrc[1] = old_rect;
    calc.rgrc[2] = Offset(old_client, old_rect.left, old_rect.top);
    calc.lppos = &pos;
    SendMessageW(hWnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&calc));
    client = Offset(calc.rgrc[0], -new_rect.left, -new_rect.top);
  }

  const bool show = (pos.flags & SWP_SHOWWINDOW) && !was_visible;
  const bool hide = (pos.flags & SWP_HIDEWINDOW) && was_visible;
  bool visible_now = false;
  {
    std::lock_guard lock(state.lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    Window* parent = FindLocked(w->parent);
    const bool redraw = !(pos.flags & SWP_NOREDRAW);
    // What the window covered of its parent shows again when it goes or shrinks.
    if (parent && redraw && was_visible && (hide || moved || sized) && parent->handle != state.desktop)
      InvalidateLocked(*parent, &old_rect, true, false);
    w->rect = new_rect;
    w->client = client;
    if (show) w->style |= WS_VISIBLE;
    if (hide) w->style &= ~WS_VISIBLE;
    if (parent && !(pos.flags & SWP_NOZORDER)) Reorder(*parent, hWnd, pos.hwndInsertAfter);
    if (redraw && (show || sized || (pos.flags & SWP_FRAMECHANGED))) InvalidateLocked(*w, nullptr, true, true);
    visible_now = (w->style & WS_VISIBLE) != 0;
  }

  if (top_level && visible_now && !(pos.flags & SWP_NOACTIVATE)) ActivateWindow(hWnd, WA_ACTIVE);
  if (!moved) pos.flags |= SWP_NOMOVE;
  if (!sized) pos.flags |= SWP_NOSIZE;
  if (client.right - client.left == old_client.right - old_client.left &&
      client.bottom - client.top == old_client.bottom - old_client.top)
    pos.flags |= kSwpNoClientSize;
  if (!moved && client.left == old_client.left && client.top == old_client.top) pos.flags |= kSwpNoClientMove;
  SendMessageW(hWnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
  if (hide) WindowHidden(hWnd);
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight,
                      SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0u : SWP_NOREDRAW));
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  bool was = false;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    was = (w->style & WS_VISIBLE) != 0;
  }
  constexpr UINT kKeep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  switch (nCmdShow) {
    case SW_HIDE:
      if (!was) return FALSE;
      SendMessageW(hWnd, WM_SHOWWINDOW, FALSE, 0);
      SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, kKeep | SWP_NOACTIVATE | SWP_HIDEWINDOW);
      return TRUE;
    case SW_SHOWNORMAL:
    case SW_SHOW:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE: {
      const UINT activate = (nCmdShow == SW_SHOWNA || nCmdShow == SW_SHOWNOACTIVATE) ? SWP_NOACTIVATE : 0u;
      if (!was) SendMessageW(hWnd, WM_SHOWWINDOW, TRUE, 0);
      SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, kKeep | activate | SWP_SHOWWINDOW);
      return was ? TRUE : FALSE;
    }
    default:
      SetLastError(ERROR_CALL_NOT_IMPLEMENTED);
      return was ? TRUE : FALSE;
  }
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  return w && VisibleLocked(*w) ? TRUE : FALSE;
}

BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable) {
  bool was_disabled = false;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    was_disabled = (w->style & WS_DISABLED) != 0;
  }
  if (was_disabled == !bEnable) return was_disabled ? TRUE : FALSE;
  if (!bEnable) SendMessageW(hWnd, WM_CANCELMODE, 0, 0);
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (bEnable)
      w->style &= ~WS_DISABLED;
    else
      w->style |= WS_DISABLED;
  }
  if (!bEnable) WindowDisabled(hWnd);
  SendMessageW(hWnd, WM_ENABLE, bEnable ? TRUE : FALSE, 0);
  return was_disabled ? TRUE : FALSE;
}

BOOL WINAPI IsWindowEnabled(HWND hWnd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  *lpRect = ScreenRectLocked(*w);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  if (!lpRect) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  *lpRect = RECT{0, 0, std::max(0, int(w->client.right - w->client.left)), std::max(0, int(w->client.bottom - w->client.top))};
  return TRUE;
}
