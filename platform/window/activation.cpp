// The foreground window, and the rectangle helpers.
#include <algorithm>

#include "velwin/last_error.h"
#include "velwin/process.h"
#include "velwin/win_error.h"
#include "window/window_state.h"

using namespace velwin::window;

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  if (!FindLocked(hWnd) || hWnd == DesktopLocked()) return velwin::Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  state.foreground = RootLocked(hWnd);
  return TRUE;
}

HWND WINAPI GetActiveWindow() {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  const Window* w = FindLocked(state.foreground);
  return w && w->thread == GetCurrentThreadId() ? w->handle : nullptr;
}

BOOL WINAPI IntersectRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2) {
  if (!lprcDst || !lprcSrc1 || !lprcSrc2) return FALSE;
  const RECT r{std::max(lprcSrc1->left, lprcSrc2->left), std::max(lprcSrc1->top, lprcSrc2->top),
               std::min(lprcSrc1->right, lprcSrc2->right), std::min(lprcSrc1->bottom, lprcSrc2->bottom)};
  const auto empty = [](const RECT& x) { return x.right <= x.left || x.bottom <= x.top; };
  if (empty(*lprcSrc1) || empty(*lprcSrc2) || empty(r)) {
    *lprcDst = RECT{0, 0, 0, 0};
    return FALSE;
  }
  *lprcDst = r;
  return TRUE;
}
