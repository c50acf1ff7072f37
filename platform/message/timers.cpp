// Timers: WM_TIMER comes last of all messages, when a timer is due.
#include <algorithm>

#include "message/queue_internal.h"
#include "velwin/last_error.h"
#include "velwin/process.h"

namespace velwin::window {

void ForgetTimersLocked(Queue& q, HWND hwnd) {
  std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hwnd; });
}

// The earliest due time goes to *due, which stays untouched when there are no timers, so the
// caller may read it only after a true result.
bool NextTimerLocked(const Queue& q, DWORD* due) {
  bool any = false;
  for (const Timer& t : q.timers) {
    // The signed difference keeps the order right when the tick count wraps: 0x10 minus 0xFFFFFFF0
    // is 32, so 0x10 counts as the later time.
    if (!any || LONG(t.due - *due) < 0) *due = t.due;
    any = true;
  }
  return any;
}

bool TakeTimerLocked(Queue& q, HWND filter, bool remove, MSG* out) {
  const DWORD now = input::Now();
  Timer* best = nullptr;
  for (Timer& t : q.timers) {
    if (LONG(now - t.due) < 0) continue;
    // The filter -1 takes only timers without a window; another non-null filter takes only the
    // timers of that window.
    if (filter && (filter == reinterpret_cast<HWND>(-1) ? t.hwnd != nullptr : t.hwnd != filter)) continue;
    if (!best || LONG(t.due - best->due) < 0) best = &t;
  }
  if (!best) return false;
  *out = MSG{best->hwnd, WM_TIMER, best->id, reinterpret_cast<LPARAM>(best->proc), now, q.last.pt};
  // Counting from now drops missed periods: a 100 ms timer due at 1000 and taken at 1350 is next
  // due at 1450, with one message instead of four.
  if (remove) best->due = now + best->elapse;
  return true;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc) {
  std::lock_guard lock(GetState().lock);
  if (hWnd) {
    Window* w = FindLocked(hWnd);
    if (!w || w->thread != GetCurrentThreadId()) return Fail(ERROR_INVALID_WINDOW_HANDLE, UINT_PTR{0});
  }
  Queue& q = OwnQueueLocked();
  const UINT elapse = std::clamp<UINT>(uElapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  UINT_PTR id = nIDEvent;
  if (!hWnd) {
    // Thread timers get ids of their own; an existing one may be renewed.
    const bool known = std::any_of(q.timers.begin(), q.timers.end(),
                                   [&](const Timer& t) { return !t.hwnd && t.id == nIDEvent; });
    // A thread timer keeps the caller's id only when it renews a known one.
    if (!known || nIDEvent == 0) id = q.next_thread_timer++;
  }
  for (Timer& t : q.timers) {
    if (t.hwnd == hWnd && t.id == id) {
      t.elapse = elapse;
      t.proc = lpTimerFunc;
      t.due = input::Now() + elapse;
      // Id 0 on a window is stored as 0 but reported as 1, because a zero result means failure.
      return hWnd && id == 0 ? 1 : id;
    }
  }
  q.timers.push_back(Timer{hWnd, id, elapse, lpTimerFunc, input::Now() + elapse});
  q.wake.notify_all();
  return hWnd && id == 0 ? 1 : id;
}

BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent) {
  std::lock_guard lock(GetState().lock);
  Queue& q = OwnQueueLocked();
  const auto n = std::erase_if(q.timers, [&](const Timer& t) { return t.hwnd == hWnd && t.id == uIDEvent; });
  if (n == 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  // A WM_TIMER already taken out stays; none is queued, so nothing else goes.
  return TRUE;
}
