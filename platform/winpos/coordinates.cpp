// Coordinates between client areas and the screen, and hit testing.
#include <vector>

#include "velwin/last_error.h"
#include "winpos/winpos_internal.h"

namespace velwin::window {

RECT ScreenRectLocked(const Window& w) {
  RECT r = w.rect;
  const Window* parent = FindLocked(w.parent);
  if (parent && parent->handle != GetState().desktop) {
    const POINT o = ClientOriginLocked(*parent);
    OffsetRect(&r, o.x, o.y);
  }
  return r;
}

POINT ClientOriginLocked(const Window& w) {
  const RECT r = ScreenRectLocked(w);
  return POINT{r.left + w.client.left, r.top + w.client.top};
}

bool VisibleLocked(const Window& w) {
  for (const Window* up = &w; up; up = FindLocked(up->parent))
    if (!(up->style & WS_VISIBLE)) return false;
  return true;
}

namespace {

// The client origin on the screen of a window, or (0, 0) for null.
bool Origin(HWND hwnd, POINT* origin) {
  if (!hwnd) {
    *origin = POINT{0, 0};
    return true;
  }
  Window* w = FindLocked(hwnd);
  if (!w) return false;
  *origin = ClientOriginLocked(*w);
  return true;
}

struct Candidate {
  HWND hwnd;
  bool enabled;
  bool in_client;
};

// The visible children under a screen point, topmost first.
std::vector<Candidate> Under(HWND parent, POINT pt) {
  std::vector<Candidate> out;
  std::lock_guard lock(GetState().lock);
  Window* p = FindLocked(parent);
  if (!p) return out;
  for (HWND child : p->children) {
    Window* c = FindLocked(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    const RECT r = ScreenRectLocked(*c);
    if (!PtInRect(&r, pt)) continue;
    const POINT o = ClientOriginLocked(*c);
    const RECT client{o.x, o.y, o.x + c->client.right - c->client.left, o.y + c->client.bottom - c->client.top};
    out.push_back({child, !(c->style & WS_DISABLED), PtInRect(&client, pt) != FALSE});
  }
  return out;
}

// The window under the point among the children of parent; a disabled child
// answers its parent (null at the top level).
HWND Search(HWND parent, POINT pt, bool top_level, LRESULT* hit) {
  for (const Candidate& c : Under(parent, pt)) {
    if (!c.enabled) {
      if (top_level) return nullptr;
      *hit = SendMessageW(parent, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
      return parent;
    }
    if (c.in_client)
      if (HWND deeper = Search(c.hwnd, pt, false, hit)) return deeper;
    *hit = SendMessageW(c.hwnd, WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y));
    if (*hit == HTTRANSPARENT) continue;
    return c.hwnd;
  }
  return nullptr;
}

}  // namespace

HWND WindowAtPoint(POINT screen, LRESULT* hit) {
  HWND desktop;
  {
    std::lock_guard lock(GetState().lock);
    desktop = DesktopLocked();
  }
  *hit = HTNOWHERE;
  return Search(desktop, screen, true, hit);
}
}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints) {
  POINT from, to;
  {
    std::lock_guard lock(GetState().lock);
    if (!Origin(hWndFrom, &from) || !Origin(hWndTo, &to)) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  }
  const int dx = from.x - to.x, dy = from.y - to.y;
  for (UINT i = 0; lpPoints && i < cPoints; ++i) {
    lpPoints[i].x += dx;
    lpPoints[i].y += dy;
  }
  SetLastError(0);  // so that a zero answer can be told from a failure
  return int(MAKELPARAM(dx, dy));
}

BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  std::lock_guard lock(GetState().lock);
  POINT o;
  if (!hWnd || !Origin(hWnd, &o)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  lpPoint->x += o.x;
  lpPoint->y += o.y;
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint) {
  if (!lpPoint) return FALSE;
  std::lock_guard lock(GetState().lock);
  POINT o;
  if (!hWnd || !Origin(hWnd, &o)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  lpPoint->x -= o.x;
  lpPoint->y -= o.y;
  return TRUE;
}

HWND WINAPI WindowFromPoint(POINT Point) {
  LRESULT hit;
  return WindowAtPoint(Point, &hit);
}

HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags) {
  std::lock_guard lock(GetState().lock);
  Window* p = FindLocked(hwnd);
  if (!p) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  const RECT client{0, 0, p->client.right - p->client.left, p->client.bottom - p->client.top};
  if (!PtInRect(&client, pt)) return nullptr;
  for (HWND child : p->children) {
    const Window* c = FindLocked(child);
    if (!c || !PtInRect(&c->rect, pt)) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !(c->style & WS_VISIBLE)) continue;
    if ((flags & CWP_SKIPDISABLED) && (c->style & WS_DISABLED)) continue;
    if ((flags & CWP_SKIPTRANSPARENT) && (c->ex_style & WS_EX_TRANSPARENT)) continue;
    return child;
  }
  return hwnd;
}

HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point) {
  return ChildWindowFromPointEx(hWndParent, Point, CWP_ALL);
}
