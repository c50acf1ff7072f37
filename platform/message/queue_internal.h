#pragma once
// What the other parts of the window layer need of the queues.
#include "window/window_state.h"

namespace velwin::window {

// Queues input for the thread of its window and wakes the thread.
void PostInputLocked(Queue& q, const MSG& msg);
// The window's timers stop (it is going).
void ForgetTimersLocked(Queue& q, HWND hwnd);
// The earliest time a timer of the queue is due; false when it has none.
bool NextTimerLocked(const Queue& q, DWORD* due);
// A due timer's WM_TIMER for the filter, restarting it when removed.
bool TakeTimerLocked(Queue& q, HWND filter, bool remove, MSG* out);
// Wakes every waiting thread (the clock moved).
void WakeAllLocked();
// Applies a retrieved input message to the thread's key state.
void TrackKeysLocked(Queue& q, const MSG& msg);

// A message to a window of another thread: queued there, and the caller
// waits for the answer, serving the messages sent to itself meanwhile.
// Called without the lock.
LRESULT SendToThread(HWND hwnd, DWORD thread, UINT message, WPARAM wparam, LPARAM lparam);
// Runs the messages other threads sent to the calling thread, oldest first
// (the lock held on entry and on return, released while each runs); true
// when one ran.
bool ServeSentLocked(std::unique_lock<std::mutex>& lock, Queue& q);
// A window going: sends still waiting for it are answered 0.
void AnswerSendsToLocked(Queue& q, HWND hwnd);

}  // namespace velwin::window

namespace velwin::input {
// Every mouse move: the windows tracking mouse-leave that the cursor left
// (another window, or outside the client area) get WM_MOUSELEAVE.
void TrackMouseMove(HWND target, bool client, POINT screen, WPARAM keys);
// The earliest time a WM_MOUSEHOVER of the thread's windows is due, and
// taking the first one due (window lock held).
bool NextHoverLocked(DWORD thread, DWORD* due);
bool TakeHoverLocked(DWORD thread, HWND filter, bool remove, MSG* out);
// The manual clock is in use: waiting for a timer cannot end by time.
bool ManualClock();
}  // namespace velwin::input
