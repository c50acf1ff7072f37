// Focus, activation and capture, per thread.
#include "focus/focus_internal.h"
#include "message/queue_internal.h"
#include "velwin/last_error.h"
#include "velwin/process.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// hwnd is root or lies inside it.
bool InsideLocked(HWND hwnd, HWND root) {
  // hwnd itself is tested first, then each parent until the lookup fails.
  for (Window* w = FindLocked(hwnd); w; w = FindLocked(w->parent))
    if (w->handle == root) return true;
  return false;
}

// The focus goes to nobody when it is inside root (any window for null).
void DropFocusInside(DWORD thread, HWND root) {
  HWND old = nullptr;
  {
    std::lock_guard lock(GetState().lock);
    Queue& q = QueueLocked(thread);
    if (!q.focus || (root && !InsideLocked(q.focus, root))) return;
    old = q.focus;
    q.focus = nullptr;
  }
  // Sent after the lock is released, since the handler may call functions here that take it. The
  // zero wParam says no window gets the focus.
  SendMessageW(old, WM_KILLFOCUS, 0, 0);
}

HWND OwnerToActivate(HWND hwnd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hwnd);
  Window* owner = w ? FindLocked(w->owner) : nullptr;
  // An owner that is going, disabled or hidden cannot take over; the null then makes
  // ActivateWindow deactivate.
  if (!owner || owner->destroying || (owner->style & WS_DISABLED) || !(owner->style & WS_VISIBLE)) return nullptr;
  return owner->handle;
}

}  // namespace

HWND ActivateWindow(HWND hwnd, int how) {
  auto& state = GetState();
  HWND root = nullptr, old = nullptr;
  // Without a window the calling thread's queue is meant; with one, the queue of the window's own
  // thread.
  DWORD thread = GetCurrentThreadId();
  {
    std::lock_guard lock(state.lock);
    if (hwnd) {
      root = RootLocked(hwnd);
      Window* w = FindLocked(root);
      if (!w || root == state.desktop) return nullptr;
      if (w->style & WS_DISABLED) return nullptr;
      thread = w->thread;
    }
    Queue& q = QueueLocked(thread);
    old = q.active;
    if (old == root) return old;
    // Stored before any message goes out, so handlers already see the new active window.
    q.active = root;
    state.foreground = root;
  }
  if (old && IsWindow(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(root));
  }
  // The handlers above may have destroyed the new window, so it is checked again.
  if (root && IsWindow(root)) {
    SendMessageW(root, WM_NCACTIVATE, TRUE, 0);
    SendMessageW(root, WM_ACTIVATE, MAKEWPARAM(how, 0), reinterpret_cast<LPARAM>(old));
  }
  // The focus stays only inside the active window.
  HWND stale = nullptr;
  {
    std::lock_guard lock(state.lock);
    Queue& q = QueueLocked(thread);
    // Tested against q.active, not root, because a handler may have activated something else. If
    // the new window took the focus in WM_ACTIVATE, nothing is stale.
    if (q.focus && (!q.active || !InsideLocked(q.focus, q.active))) {
      stale = q.focus;
      q.focus = nullptr;
    }
  }
  if (stale) SendMessageW(stale, WM_KILLFOCUS, 0, 0);
  return old;
}

void WindowHidden(HWND hwnd) {
  DWORD thread;
  bool active;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hwnd);
    if (!w) return;
    thread = w->thread;
    // Only the active window itself counts; hiding a child changes nothing here.
    active = QueueLocked(thread).active == hwnd;
  }
  if (active) ActivateWindow(OwnerToActivate(hwnd), WA_ACTIVE);
}

void WindowDisabled(HWND hwnd) {
  DWORD thread;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hwnd);
    if (!w) return;
    thread = w->thread;
  }
  // Only the focus goes; activation stays as it was.
  DropFocusInside(thread, hwnd);
}

void WindowGoing(HWND hwnd) {
  bool visible = false;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hwnd);
    if (!w) return;
    visible = (w->style & WS_VISIBLE) != 0;
  }
  // Hiding runs window code that may already move the activation or destroy the window; hence the
  // second lookup below.
  if (visible)
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  DWORD thread;
  bool active;
  HWND capture = nullptr;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hwnd);
    if (!w) return;
    thread = w->thread;
    Queue& q = QueueLocked(thread);
    active = q.active == hwnd;
    // Capture held by a child goes too, and is cleared under the lock before WM_CAPTURECHANGED is
    // sent.
    if (q.capture && InsideLocked(q.capture, hwnd)) {
      capture = q.capture;
      q.capture = nullptr;
    }
    ForgetTimersLocked(q, hwnd);
  }
  if (capture) SendMessageW(capture, WM_CAPTURECHANGED, 0, 0);
  if (active) ActivateWindow(OwnerToActivate(hwnd), WA_ACTIVE);
  DropFocusInside(thread, hwnd);
  std::lock_guard lock(GetState().lock);
  Queue& q = QueueLocked(thread);
  // The activation may have been refused, or taken back by a handler; after this neither the
  // queue's active window nor the foreground names the dying window.
  if (q.active == hwnd) q.active = nullptr;
  if (GetState().foreground == hwnd) GetState().foreground = nullptr;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

HWND WINAPI SetFocus(HWND hWnd) {
  auto& state = GetState();
  if (!hWnd) {
    HWND old;
    {
      std::lock_guard lock(state.lock);
      // Read first, because DropFocusInside does not report what it cleared.
      old = OwnQueueLocked().focus;
    }
    DropFocusInside(GetCurrentThreadId(), nullptr);
    return old;
  }
  HWND root;
  bool inactive;
  {
    std::lock_guard lock(state.lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
    if (w->thread != GetCurrentThreadId()) return Fail(ERROR_ACCESS_DENIED, static_cast<HWND>(nullptr));
    // One disabled ancestor is enough to refuse, without setting an error.
    for (Window* up = w; up && up->handle != state.desktop; up = FindLocked(up->parent))
      if (up->style & WS_DISABLED) return nullptr;
    root = RootLocked(hWnd);
    inactive = OwnQueueLocked().active != root;
  }
  if (inactive) ActivateWindow(root, WA_ACTIVE);
  HWND old;
  {
    std::lock_guard lock(state.lock);
    // Activation ran handlers, so the window may be gone.
    if (!FindLocked(hWnd)) return nullptr;
    Queue& q = OwnQueueLocked();
    // Read after the activation, which may have given the focus to root: the caller then gets
    // root, not the window focused before.
    old = q.focus;
    if (old == hWnd) return old;
    q.focus = hWnd;  // GetFocus answers the new window during WM_KILLFOCUS
  }
  if (old && IsWindow(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  bool still;
  {
    std::lock_guard lock(state.lock);
    // A WM_KILLFOCUS handler may move the focus on or destroy hWnd; WM_SETFOCUS would then reach
    // the wrong window.
    still = OwnQueueLocked().focus == hWnd && FindLocked(hWnd);
  }
  if (still) SendMessageW(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

HWND WINAPI GetFocus() {
  std::lock_guard lock(GetState().lock);
  return OwnQueueLocked().focus;
}

HWND WINAPI SetActiveWindow(HWND hWnd) {
  {
    std::lock_guard lock(GetState().lock);
    if (hWnd) {
      Window* w = FindLocked(hWnd);
      if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
      if (w->thread != GetCurrentThreadId()) return Fail(ERROR_ACCESS_DENIED, static_cast<HWND>(nullptr));
      if (w->style & WS_DISABLED) return nullptr;
    }
  }
  // ActivateWindow goes on to the top-level window and refuses if that one is disabled.
  return ActivateWindow(hWnd, WA_ACTIVE);
}

HWND WINAPI GetActiveWindow() {
  std::lock_guard lock(GetState().lock);
  return OwnQueueLocked().active;
}

BOOL WINAPI SetForegroundWindow(HWND hWnd) {
  {
    std::lock_guard lock(GetState().lock);
    if (!FindLocked(hWnd) || hWnd == DesktopLocked()) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  }
  // The result is ignored: TRUE means the handle was valid, even if a disabled window was not
  // activated.
  ActivateWindow(hWnd, WA_ACTIVE);
  return TRUE;
}

HWND WINAPI GetForegroundWindow() {
  std::lock_guard lock(GetState().lock);
  return GetState().foreground;
}

HWND WINAPI SetCapture(HWND hWnd) {
  HWND old;
  {
    std::lock_guard lock(GetState().lock);
    if (hWnd && !FindLocked(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
    Queue& q = OwnQueueLocked();
    old = q.capture;
    q.capture = hWnd;
  }
  // Setting the same window again sends nothing. lParam names the new holder, or is null on
  // release.
  if (old && old != hWnd && IsWindow(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hWnd));
  return old;
}

BOOL WINAPI ReleaseCapture() {
  SetCapture(nullptr);
  return TRUE;
}

HWND WINAPI GetCapture() {
  std::lock_guard lock(GetState().lock);
  return OwnQueueLocked().capture;
}
