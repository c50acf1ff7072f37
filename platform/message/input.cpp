// Input as a user makes it, and the message clock.
#include <cstdlib>

#include "focus/focus_internal.h"
#include "message/queue_internal.h"
#include "winpos/winpos_internal.h"
#include "velwin/cursor.h"
#include "velwin/last_error.h"
#include "velwin/scroll.h"
#include "velwin/sysparams.h"
#include "velwin/win_time.h"

namespace velwin::input {
namespace {

// While manual is false, now is ignored and Now() reads GetTickCount instead.
struct Clock {
  bool manual = false;
  DWORD now = 0;
};

Clock& TheClock() {
  static Clock clock;
  return clock;
}

// Process-wide input state, under the window lock.
struct Devices {
  // Bit 0x80 is set while a key is down, and bit 1 is a toggle that flips on a press. Mouse
  // buttons are kept here too, under their VK codes.
  BYTE keys[256]{};  // GetAsyncKeyState
  POINT cursor{};
  // The press a second one may make a double-click of.
  HWND click_window = nullptr;
  UINT click_message = 0;
  DWORD click_time = 0;
  POINT click_point{};
};

Devices& TheDevices() {
  static Devices devices;
  return devices;
}

constexpr UINT kDoubleClickTime = 500;

// The button's numeric value picks the row, so the Button values have to run left, right, middle
// from zero. Column 1 is the press.
UINT Mouse(Button b, bool down, bool client) {
  static constexpr UINT kClient[3][2] = {{WM_LBUTTONUP, WM_LBUTTONDOWN}, {WM_RBUTTONUP, WM_RBUTTONDOWN},
                                         {WM_MBUTTONUP, WM_MBUTTONDOWN}};
  static constexpr UINT kFrame[3][2] = {{WM_NCLBUTTONUP, WM_NCLBUTTONDOWN}, {WM_NCRBUTTONUP, WM_NCRBUTTONDOWN},
                                        {0xA8 /* WM_NCMBUTTONUP */, 0xA7 /* WM_NCMBUTTONDOWN */}};
  return (client ? kClient : kFrame)[int(b)][down ? 1 : 0];
}

int ButtonKey(Button b) { return b == Button::kLeft ? VK_LBUTTON : b == Button::kRight ? VK_RBUTTON : VK_MBUTTON; }

// Built from the key table, so a press or release shows in the flags only once the caller has
// updated keys.
WPARAM KeyFlagsLocked() {
  const BYTE* k = TheDevices().keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// The window that gets the mouse at a point, and the part of it hit.
HWND MouseTarget(POINT pt, LRESULT* hit) {
  HWND capture = nullptr;
  {
    // Scoped to the search through the queues: the hit test below sends WM_NCHITTEST, and window
    // procedures must not run under the lock.
    std::lock_guard lock(window::GetState().lock);
    for (auto& [thread, q] : window::GetState().queues)
      if (q->capture) capture = q->capture;
  }
  if (capture) {
    *hit = HTCLIENT;
    // A capturing window counts as hit in its client area wherever the point is, so callers send
    // it client messages even for points outside it.
    return capture;
  }
  return window::WindowAtPoint(pt, hit);
}

void PostInput(HWND target, UINT message, WPARAM wparam, LPARAM lparam, POINT pt) {
  std::lock_guard lock(window::GetState().lock);
  window::Window* w = window::FindLocked(target);
  // A handler run since the hit test may have destroyed the window; its input is then dropped.
  if (!w) return;
  window::PostInputLocked(window::QueueLocked(w->thread), MSG{target, message, wparam, lparam, Now(), pt});
}

LPARAM ClientPoint(HWND hwnd, POINT pt) {
  ScreenToClient(hwnd, &pt);
  // Each coordinate keeps only its low 16 bits, so a negative one must be read back as signed, as
  // GET_X_LPARAM does.
  return MAKELPARAM(pt.x, pt.y);
}

}  // namespace

bool ManualClock() { return TheClock().manual; }
bool ManualClockInUse() { return ManualClock(); }

// Takes no lock itself, because PostInput and MouseButton call it with the window lock held.
DWORD Now() {
  const Clock& c = TheClock();
  return c.manual ? c.now : GetTickCount();
}

void UseManualClock(DWORD start) {
  std::lock_guard lock(window::GetState().lock);
  TheClock() = Clock{true, start};
  window::WakeAllLocked();
}

void UseTickClock() {
  std::lock_guard lock(window::GetState().lock);
  TheClock() = Clock{};
  window::WakeAllLocked();
}

void AdvanceClock(DWORD milliseconds) {
  std::lock_guard lock(window::GetState().lock);
  // Shows in Now() only in manual mode; a later UseManualClock overwrites the sum.
  TheClock().now += milliseconds;
  window::WakeAllLocked();
}

void MouseMove(POINT screen) {
  {
    std::lock_guard lock(window::GetState().lock);
    TheDevices().cursor = screen;
  }
  LRESULT hit = HTNOWHERE;
  HWND target = MouseTarget(screen, &hit);
  WPARAM flags;
  {
    std::lock_guard lock(window::GetState().lock);
    flags = KeyFlagsLocked();
  }
  // Told of the move even when no window is under the cursor, so that tracking can notice that the
  // cursor has left.
  TrackMouseMove(target, target && hit == HTCLIENT, screen, flags);
  if (!target) return;
  if (hit == HTCLIENT)
    PostInput(target, WM_MOUSEMOVE, flags, ClientPoint(target, screen), screen);
  else
    PostInput(target, WM_NCMOUSEMOVE, WPARAM(hit), MAKELPARAM(screen.x, screen.y), screen);
}

void MouseButton(POINT screen, Button button, bool down) {
  LRESULT hit = HTNOWHERE;
  HWND target = MouseTarget(screen, &hit);
  {
    std::lock_guard lock(window::GetState().lock);
    Devices& d = TheDevices();
    d.cursor = screen;
    BYTE& key = d.keys[ButtonKey(button)];
    // A press flips the toggle bit and a release keeps it: from 0, the values run 0x81, 0x01,
    // 0x80, 0x00.
    key = down ? BYTE(0x80 | ((key & 1) ^ 1)) : BYTE(key & 1);
  }
  if (!target) return;
  if (down) {
    HWND root = GetAncestor(target, GA_ROOT);
    // Activation is offered only when the root is neither active nor foreground. The lock is not
    // held here, since SendMessageW runs window procedures.
    if (root && root != GetActiveWindow() && root != GetForegroundWindow()) {
      const LRESULT answer = SendMessageW(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(root),
                                          MAKELPARAM(hit, Mouse(button, true, true)));
      if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) window::ActivateWindow(root, WA_CLICKACTIVE);
      // An eaten press is neither posted nor remembered for a double-click, but the key table
      // already shows it, and its release is still posted.
      if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return;
    }
  }
  const bool client = hit == HTCLIENT;
  UINT message = Mouse(button, down, client);
  WPARAM flags;
  {
    std::lock_guard lock(window::GetState().lock);
    Devices& d = TheDevices();
    flags = KeyFlagsLocked();
    if (down) {
      const DWORD now = Now();
      // The unsigned subtraction stays right when the clock wraps: a press at 0xFFFFFFF0 and one
      // at 0x10 are 32 ms apart. The remembered message includes the button and the client or
      // frame choice, so presses that differ in either do not pair.
      const bool again = d.click_window == target && d.click_message == message &&
                         now - d.click_time <= kDoubleClickTime &&
                         std::abs(screen.x - d.click_point.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                         std::abs(screen.y - d.click_point.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
      if (again) {
        // Forgetting the window makes a third quick press count as a first one, even if the class
        // does not want double-clicks.
        d.click_window = nullptr;
        // Read at the time of the click: a class changed meanwhile counts.
        window::Window* w = window::FindLocked(target);
        if (w && (w->cls->style & CS_DBLCLKS)) message += 2;  // ...DOWN to ...DBLCLK
      } else {
        d.click_window = target;
        d.click_message = message;
        d.click_time = now;
        d.click_point = screen;
      }
    }
  }
  if (client)
    PostInput(target, message, flags, ClientPoint(target, screen), screen);
  else
    PostInput(target, message, WPARAM(hit), MAKELPARAM(screen.x, screen.y), screen);
}

void Key(BYTE vk, bool down, WCHAR character) {
  HWND target = nullptr;
  bool alt = false;
  bool no_focus = false;
  POINT pt;
  {
    std::lock_guard lock(window::GetState().lock);
    Devices& d = TheDevices();
    BYTE& key = d.keys[vk];
    const bool repeat = down && (key & 0x80);
    // Auto-repeat leaves the toggle bit alone: press, repeat, release, press give 0x81, 0x81,
    // 0x01, 0x80.
    key = down ? BYTE(0x80 | ((key & 1) ^ (repeat ? 0 : 1))) : BYTE(key & 1);
    // The release of Alt has already cleared its down bit, so the key itself is tested too and its
    // WM_SYSKEYUP is kept.
    alt = (d.keys[VK_MENU] & 0x80) != 0 || vk == VK_MENU;
    pt = d.cursor;
    window::Queue& own = window::OwnQueueLocked();
    window::Queue* q = &own;
    // A calling thread with neither a focus nor an active window hands the key to the thread of
    // the foreground window.
    if (!own.focus && !own.active) {
      if (window::Window* fg = window::FindLocked(window::GetState().foreground)) q = &window::QueueLocked(fg->thread);
    }
    target = q->focus ? q->focus : q->active;
    no_focus = !q->focus;
  }
  if (!target) return;
  // Without a focus window the active window gets the keys as system keys.
  const bool sys = alt || no_focus || vk == 0x79 /* VK_F10 */;
  const UINT message = sys ? (down ? WM_SYSKEYDOWN : WM_SYSKEYUP) : (down ? WM_KEYDOWN : WM_KEYUP);
  DWORD lparam = 1;
  if (vk == VK_PACKET) lparam |= DWORD(character) << 16;
  // Bit 29 says Alt is held. It stays clear for system keys that arise from F10 or a missing
  // focus.
  if (alt && vk != VK_MENU) lparam |= 1u << 29;
  // Bits 30 and 31 mark a key that was down and is now released. With Alt held, a release of F4
  // gives 0xE0000001.
  if (!down) lparam |= 0xC0000000u;
  PostInput(target, message, vk, LPARAM(lparam), pt);
}

void MouseWheel(POINT screen, int delta) {
  HWND target = nullptr;
  WPARAM flags = 0;
  {
    std::lock_guard lock(window::GetState().lock);
    TheDevices().cursor = screen;
    flags = KeyFlagsLocked();
    window::Queue* q = &window::OwnQueueLocked();
    if (!q->focus && !q->active)
      if (window::Window* fg = window::FindLocked(window::GetState().foreground)) q = &window::QueueLocked(fg->thread);
    // The wheel follows the keyboard focus, not the window under the cursor.
    target = q->focus ? q->focus : q->active;
  }
  // The signed delta travels in the high word, so -120 is stored as 0xFF88; the point stays in
  // screen coordinates.
  if (target) PostInput(target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(flags), WORD(short(delta))), MAKELPARAM(screen.x, screen.y), screen);
}

}  // namespace velwin::input

using namespace velwin;

SHORT WINAPI GetAsyncKeyState(int vKey) {
  // Keeps the index inside the 256-entry table; code 0 is refused as well.
  if (vKey <= 0 || vKey > 255) return 0;
  std::lock_guard lock(window::GetState().lock);
  return (input::TheDevices().keys[vKey] & 0x80) ? SHORT(0x8000) : 0;
}

UINT WINAPI GetDoubleClickTime() { return input::kDoubleClickTime; }

BOOL WINAPI GetCursorPos(LPPOINT lpPoint) {
  if (!lpPoint) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lock(window::GetState().lock);
  *lpPoint = input::TheDevices().cursor;
  return TRUE;
}
