// Mouse-leave tracking: the windows that asked, and the message when the
// cursor goes elsewhere.
#include <map>
#include <mutex>
#include <vector>

#include "message/queue_internal.h"
#include "velwin/cursor.h"
#include "velwin/last_error.h"
#include "winpos/winpos_internal.h"

namespace velwin::input {
namespace {

std::mutex g_lock;
std::map<HWND, DWORD>& Tracked() {
  static auto* tracked = new std::map<HWND, DWORD>;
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

}  // namespace

// Called with every mouse move, after the target is known.
void TrackMouseMove(HWND target, bool client) {
  std::vector<HWND> left;
  {
    std::lock_guard lock(g_lock);
    for (auto it = Tracked().begin(); it != Tracked().end();) {
      if (it->first != target || !client) {
        left.push_back(it->first);
        it = Tracked().erase(it);
      } else {
        ++it;
      }
    }
  }
  for (HWND h : left)
    if (IsWindow(h)) PostLeave(h);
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
    t.dwFlags = it == input::Tracked().end() ? 0 : it->second;
    t.dwHoverTime = 0;
    return TRUE;
  }
  if (t.dwFlags & (TME_HOVER | TME_NONCLIENT)) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if (!IsWindow(t.hwndTrack)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (t.dwFlags & TME_CANCEL) {
    std::lock_guard lock(input::g_lock);
    if (t.dwFlags & TME_LEAVE) input::Tracked().erase(t.hwndTrack);
    return TRUE;
  }
  if (!(t.dwFlags & TME_LEAVE)) return TRUE;
  if (!input::CursorInClient(t.hwndTrack)) {
    input::PostLeave(t.hwndTrack);
    return TRUE;
  }
  std::lock_guard lock(input::g_lock);
  input::Tracked()[t.hwndTrack] = TME_LEAVE;
  return TRUE;
}
