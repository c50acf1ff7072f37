// Mouse tracking: the windows that asked, WM_MOUSELEAVE when the cursor
// goes elsewhere, and WM_MOUSEHOVER when it rests long enough.
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

#include "message/queue_internal.h"
#include "velwin/cursor.h"
#include "velwin/last_error.h"
#include "velwin/sysparams.h"
#include "winpos/winpos_internal.h"

namespace velwin::input {
namespace {

struct Tracking {
  DWORD flags = 0;  // TME_LEAVE, TME_HOVER
  DWORD hover_time = 0;
  DWORD hover_start = 0;  // when the cursor came to rest at hover_at
  POINT hover_at{};       // screen
  POINT hover_client{};   // the same point in the window's client area
  WPARAM keys = 0;        // the key flags of the last move
};

// Only ever taken alone or inside the window lock, never the other way.
std::mutex g_lock;
std::map<HWND, Tracking>& Tracked() {
  static auto* tracked = new std::map<HWND, Tracking>;
  return *tracked;
}

void PostLeave(HWND hwnd) { PostMessageW(hwnd, WM_MOUSELEAVE, 0, 0); }

// Whether the cursor is over the window's client area and no other window
// lies above it there.
bool CursorInClient(HWND hwnd) {
  POINT at{};
  GetCursorPos(&at);
  LRESULT hit = HTNOWHERE;
  return window::WindowAtPoint(at, &hit) == hwnd && hit == HTCLIENT;
}

UINT HoverParam(UINT what) {
  UINT v = 0;
  SystemParametersInfoW(what, 0, &v, 0);
  return v;
}

}  // namespace

void TrackMouseMove(HWND target, bool client, POINT screen, WPARAM keys) {
  std::vector<HWND> left;
  {
    const long half_w = long(HoverParam(SPI_GETMOUSEHOVERWIDTH)) / 2;
    const long half_h = long(HoverParam(SPI_GETMOUSEHOVERHEIGHT)) / 2;
    POINT client_at = screen;
    if (target) ScreenToClient(target, &client_at);
    std::lock_guard lock(g_lock);
    for (auto it = Tracked().begin(); it != Tracked().end();) {
      if (it->first != target || !client) {
        if (it->second.flags & TME_LEAVE) left.push_back(it->first);
        it = Tracked().erase(it);
        continue;
      }
      Tracking& t = it->second;
      t.keys = keys;
      // Leaving the hover rectangle starts the wait again from here.
      if (std::labs(long(screen.x) - t.hover_at.x) > half_w || std::labs(long(screen.y) - t.hover_at.y) > half_h) {
        t.hover_at = screen;
        t.hover_client = client_at;
        t.hover_start = Now();
      }
      ++it;
    }
  }
  for (HWND h : left)
    if (IsWindow(h)) PostLeave(h);
}

bool NextHoverLocked(DWORD thread, DWORD* due) {
  bool any = false;
  std::lock_guard lock(g_lock);
  for (const auto& [hwnd, t] : Tracked()) {
    window::Window* w = window::FindLocked(hwnd);
    if (!(t.flags & TME_HOVER) || !w || w->thread != thread) continue;
    const DWORD at = t.hover_start + t.hover_time;
    if (!any || DWORD(at - *due) > 0x7FFFFFFFu) *due = at;  // the earlier
    any = true;
  }
  return any;
}

bool TakeHoverLocked(DWORD thread, HWND filter, bool remove, MSG* out) {
  std::lock_guard lock(g_lock);
  const DWORD now = Now();
  for (auto& [hwnd, t] : Tracked()) {
    window::Window* w = window::FindLocked(hwnd);
    if (!(t.flags & TME_HOVER) || !w || w->thread != thread || (filter && filter != hwnd)) continue;
    if (now - t.hover_start < t.hover_time) continue;
    *out = MSG{hwnd, WM_MOUSEHOVER, t.keys, MAKELPARAM(t.hover_client.x, t.hover_client.y), now, t.hover_at};
    // Hover tracking ends with its message; leave tracking goes on.
    if (remove) {
      t.flags &= ~TME_HOVER;
      if (!t.flags) Tracked().erase(hwnd);
    }
    return true;
  }
  return false;
}

}  // namespace velwin::input

using namespace velwin;

BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack) {
  if (!lpEventTrack || lpEventTrack->cbSize != sizeof(TRACKMOUSEEVENT)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  TRACKMOUSEEVENT& t = *lpEventTrack;
  if (t.dwFlags & TME_QUERY) {
    const HWND asked = t.hwndTrack;
    std::lock_guard lock(input::g_lock);
    const auto it = input::Tracked().find(asked);
    t.dwFlags = it == input::Tracked().end() ? 0 : it->second.flags;
    t.dwHoverTime = it == input::Tracked().end() ? 0 : it->second.hover_time;
    return TRUE;
  }
  if (t.dwFlags & TME_NONCLIENT) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (!IsWindow(t.hwndTrack)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  const DWORD asked = t.dwFlags & (TME_LEAVE | TME_HOVER);
  if (t.dwFlags & TME_CANCEL) {
    std::lock_guard lock(input::g_lock);
    auto it = input::Tracked().find(t.hwndTrack);
    if (it != input::Tracked().end() && !(it->second.flags &= ~asked)) input::Tracked().erase(it);
    return TRUE;
  }
  if (!asked) return TRUE;
  if (!input::CursorInClient(t.hwndTrack)) {
    // The cursor is elsewhere: the leave is due at once, and no hover.
    if (asked & TME_LEAVE) input::PostLeave(t.hwndTrack);
    return TRUE;
  }
  POINT at{};
  GetCursorPos(&at);
  POINT client = at;
  ScreenToClient(t.hwndTrack, &client);
  const DWORD hover_time =
      t.dwHoverTime == HOVER_DEFAULT ? input::HoverParam(SPI_GETMOUSEHOVERTIME) : t.dwHoverTime;
  std::lock_guard lock(input::g_lock);
  input::Tracking& entry = input::Tracked()[t.hwndTrack];
  entry.flags |= asked;
  if (asked & TME_HOVER) {
    entry.hover_time = hover_time;
    entry.hover_start = input::Now();
    entry.hover_at = at;
    entry.hover_client = client;
  }
  return TRUE;
}
