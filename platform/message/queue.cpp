// Posting, retrieving and dispatching messages.
#include <chrono>

#include "message/queue_internal.h"
#include "velwin/cursor.h"
#include "velwin/focus.h"
#include "velwin/last_error.h"
#include "velwin/process.h"

namespace velwin::window {
namespace {

// A filter value, not a window, so it has to be tested for before a filter is looked up as a
// handle.
const HWND kThreadOnly = reinterpret_cast<HWND>(-1);

// A range of 0 to 0 means no range filter.
bool InRange(UINT message, UINT min, UINT max) { return (min == 0 && max == 0) || (message >= min && message <= max); }

bool ForFilter(HWND hwnd, HWND filter) {
  if (!filter) return true;
  if (filter == kThreadOnly) return hwnd == nullptr;
  return hwnd == filter;
}

// Takes the oldest match and leaves those skipped in their order. The iterator is not used again
// after the erase.
bool TakeFrom(std::deque<MSG>& list, HWND filter, UINT min, UINT max, bool remove, MSG* out) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (!InRange(it->message, min, max) || !ForFilter(it->hwnd, filter)) continue;
    *out = *it;
    if (remove) list.erase(it);
    return true;
  }
  return false;
}

// The first visible window of the thread, in tree order, that awaits WM_PAINT.
HWND PaintDueLocked(HWND hwnd, DWORD thread, HWND filter) {
  Window* w = FindLocked(hwnd);
  // A hidden window ends the search for its whole subtree, so a visible child of a hidden parent
  // gets no WM_PAINT.
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  // A window of another thread fails this test but its children are still searched, since they may
  // belong to this thread.
  if (w->thread == thread && ForFilter(hwnd, filter) && (!IsRectEmpty(&w->update) || w->internal_paint))
    return hwnd;
  for (HWND child : w->children)
    if (HWND found = PaintDueLocked(child, thread, filter)) return found;
  return nullptr;
}

// The order of the steps is the priority of the sources: each is tried only when those before it
// gave nothing. The caller holds the state lock. When the message came from the input list, *input
// is set, so that the caller can deal with the cursor after releasing the lock.
bool TakeLocked(Queue& q, HWND filter, UINT min, UINT max, bool remove, MSG* out, bool* input = nullptr) {
  bool found = TakeFrom(q.posted, filter, min, max, remove, out);
  if (!found && TakeFrom(q.input, filter, min, max, remove, out)) {
    found = true;
    if (input) *input = true;
    // Key state changes on removal only; otherwise peeking at a key and then taking it would apply
    // it twice.
    if (remove) TrackKeysLocked(q, *out);
  }
  // A hover that is due comes like a posted message (filtered by window only).
  if (!found && filter != kThreadOnly && InRange(WM_MOUSEHOVER, min, max) &&
      input::TakeHoverLocked(q.thread, filter, remove, out))
    found = true;
  // Quit is a flag rather than a queue entry, so no filter is applied to it and it waits until no
  // posted or input message matches.
  if (!found && q.quit) {
    *out = MSG{nullptr, WM_QUIT, WPARAM(q.quit_code), 0, input::Now(), q.last.pt};
    if (remove) q.quit = false;
    found = true;
  }
  // WM_PAINT is made up on demand from the windows' state. Nothing is cleared here even when
  // removing, so it returns until the window is validated.
  if (!found && InRange(WM_PAINT, min, max)) {
    const HWND desktop = DesktopLocked();
    for (HWND top : FindLocked(desktop)->children) {
      if (HWND due = PaintDueLocked(top, q.thread, filter)) {
        *out = MSG{due, WM_PAINT, 0, 0, input::Now(), q.last.pt};
        found = true;
        break;
      }
    }
  }
  if (!found && InRange(WM_TIMER, min, max)) found = TakeTimerLocked(q, filter, remove, out);
  // GetMessageTime and GetMessagePos read this, and later posts copy its point; a peek without
  // removal leaves it alone.
  if (found && remove) q.last = *out;
  return found;
}

bool IsMouseMessage(UINT m) {
  return (m >= WM_MOUSEFIRST && m <= WM_MOUSELAST) || (m >= WM_NCMOUSEMOVE && m <= 0x00A9 /* WM_NCMBUTTONDBLCLK */);
}

// A mouse message taken from the input lets the window under the cursor
// choose the cursor first, unless the mouse is captured.
void SetCursorFor(const MSG& m) {
  if (!IsMouseMessage(m.message) || !m.hwnd || GetCapture()) return;
  const bool client = m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST;
  // Non-client mouse messages carry their hit-test code in wParam, while client ones carry key
  // flags there.
  const WORD hit = client ? WORD(HTCLIENT) : WORD(m.wParam);
  SendMessageW(m.hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(m.hwnd), MAKELPARAM(hit, m.message));
}

// A window of another thread is refused as well, because its messages are in that thread's queue.
bool ValidFilterLocked(HWND filter) {
  if (!filter || filter == kThreadOnly) return true;
  Window* w = FindLocked(filter);
  return w && w->thread == GetCurrentThreadId();
}

}  // namespace

// Creates the queue on first use, for whatever id it is given, so a caller with an unchecked id
// must first look whether the queue exists.
Queue& QueueLocked(DWORD thread) {
  auto& slot = GetState().queues[thread];
  if (!slot) {
    slot = std::make_shared<Queue>();
    slot->thread = thread;
  }
  return *slot;
}

Queue& OwnQueueLocked() { return QueueLocked(GetCurrentThreadId()); }

void PostInputLocked(Queue& q, const MSG& msg) {
  q.input.push_back(msg);
  q.wake.notify_all();
}

// Under the manual clock GetMessageW waits without a timeout, so this is what makes it look at its
// timers again.
void WakeAllLocked() {
  for (auto& [thread, q] : GetState().queues) q->wake.notify_all();
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

BOOL WINAPI PostMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  // Handed over before locking, because PostThreadMessageW takes the same mutex, which is not
  // recursive.
  if (!hWnd) return PostThreadMessageW(GetCurrentThreadId(), Msg, wParam, lParam);
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  Queue& q = QueueLocked(w->thread);
  q.posted.push_back(MSG{hWnd, Msg, wParam, lParam, input::Now(), q.last.pt});
  q.wake.notify_all();
  return TRUE;
}

BOOL WINAPI PostThreadMessageW(DWORD idThread, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  // The calling thread is exempt because its queue can be made on the spot.
  if (idThread != GetCurrentThreadId() && !state.queues.contains(idThread))
    return Fail(ERROR_INVALID_THREAD_ID, FALSE);
  Queue& q = QueueLocked(idThread);
  q.posted.push_back(MSG{nullptr, Msg, wParam, lParam, input::Now(), q.last.pt});
  q.wake.notify_all();
  return TRUE;
}

void WINAPI PostQuitMessage(int nExitCode) {
  std::lock_guard lock(GetState().lock);
  Queue& q = OwnQueueLocked();
  // A second call before WM_QUIT is taken replaces the exit code and still yields one message.
  q.quit = true;
  q.quit_code = nExitCode;
  q.wake.notify_all();
}

BOOL WINAPI PeekMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg) {
  if (!lpMsg) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  const bool remove = (wRemoveMsg & PM_REMOVE) != 0;
  bool input = false;
  {
    std::unique_lock lock(GetState().lock);
    if (!ValidFilterLocked(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    // Messages other threads sent run first, whatever the filter.
    if (ServeSentLocked(lock, OwnQueueLocked()) && !ValidFilterLocked(hWnd))
      return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (!TakeLocked(OwnQueueLocked(), hWnd, wMsgFilterMin, wMsgFilterMax, remove, lpMsg, &input)) return FALSE;
  }
  // Runs after the lock is released, since WM_SETCURSOR goes to a window procedure that may call
  // back into these functions.
  if (input && remove) SetCursorFor(*lpMsg);
  return TRUE;
}

BOOL WINAPI GetMessageW(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax) {
  if (!lpMsg) return Fail(ERROR_INVALID_PARAMETER, -1);
  auto& state = GetState();
  std::unique_lock lock(state.lock);
  if (!ValidFilterLocked(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, -1);
  // The queue lives as long as the state; the reference stays good while waiting.
  Queue& q = OwnQueueLocked();
  bool input = false;
  for (;;) {
    // Messages other threads sent run as they come, whatever the filter.
    if (ServeSentLocked(lock, q) && !ValidFilterLocked(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, -1);
    if (TakeLocked(q, hWnd, wMsgFilterMin, wMsgFilterMax, true, lpMsg, &input)) break;
    DWORD due = 0, hover = 0;
    bool timed = NextTimerLocked(q, &due);
    // The wrapped difference tells which time is earlier even across a tick overflow. With due
    // 1010, hover 1005 gives 0xFFFFFFFB and replaces it; hover 1020 gives 10 and does not.
    if (input::NextHoverLocked(q.thread, &hover) && (!timed || DWORD(hover - due) > 0x7FFFFFFFu)) {
      due = hover;
      timed = true;
    }
    if (timed && !input::ManualClock()) {
      const DWORD now = input::Now();
      // With due 1010 and now 1003 the wait is 7 ms. A time already past, such as a due timer the
      // filter holds back, gives 1 ms instead of an underflow.
      const DWORD wait = due > now ? due - now : 1;
      q.wake.wait_for(lock, std::chrono::milliseconds(wait));
    } else {
      q.wake.wait(lock);
    }
    // The lock was released during the wait, so the filter window may be gone.
    if (!ValidFilterLocked(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, -1);
  }
  lock.unlock();
  if (input) SetCursorFor(*lpMsg);
  return lpMsg->message == WM_QUIT ? FALSE : TRUE;
}

LRESULT WINAPI DispatchMessageW(const MSG* lpMsg) {
  if (!lpMsg) return 0;
  // Tested before the window handle, because a thread timer has a procedure but no window.
  if (lpMsg->message == WM_TIMER && lpMsg->lParam) {
    reinterpret_cast<TIMERPROC>(lpMsg->lParam)(lpMsg->hwnd, WM_TIMER, lpMsg->wParam, lpMsg->time);
    return 0;
  }
  // Thread messages, WM_QUIT among them, have no procedure to go to and are dropped.
  if (!lpMsg->hwnd) return 0;
  return SendMessageW(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam);
}

LONG WINAPI GetMessageTime() {
  std::lock_guard lock(GetState().lock);
  return LONG(OwnQueueLocked().last.time);
}

DWORD WINAPI GetMessagePos() {
  std::lock_guard lock(GetState().lock);
  const POINT pt = OwnQueueLocked().last.pt;
  // Each coordinate is cut to 16 bits, x in the low word: x = -5 becomes 0xFFFB and must be read
  // back as signed.
  return DWORD(MAKELPARAM(pt.x, pt.y));
}

BOOL WINAPI GetInputState() {
  std::lock_guard lock(GetState().lock);
  MSG m;
  return TakeLocked(OwnQueueLocked(), nullptr, 0, 0, false, &m) ? TRUE : FALSE;
}
