// Update regions: what needs painting, kept as a bounding rectangle.
#include <vector>

#include "velwin/last_error.h"
#include "winpos/winpos_internal.h"

namespace velwin::window {
namespace {

RECT ClientBounds(const Window& w) {
  return RECT{0, 0, w.client.right - w.client.left, w.client.bottom - w.client.top};
}

void WakeLocked(const Window& w) { QueueLocked(w.thread).wake.notify_all(); }

void ValidateLocked(Window& w, const RECT* rect) {
  RECT inside;
  // A part validated only shrinks the bounding rectangle when it covers it.
  if (!rect || (IntersectRect(&inside, rect, &w.update) && EqualRect(&inside, &w.update))) {
    w.update = RECT{};
    w.erase = false;
  }
}

void CollectPaint(HWND hwnd, bool all, std::vector<HWND>* out) {
  Window* w = FindLocked(hwnd);
  if (!w || !VisibleLocked(*w)) return;
  if (!IsRectEmpty(&w->update) || w->internal_paint) out->push_back(hwnd);
  if (all)
    for (HWND child : w->children) CollectPaint(child, all, out);
}

}  // namespace

void InvalidateLocked(Window& w, const RECT* rect, bool erase, bool all_children) {
  if (!VisibleLocked(w)) return;
  const RECT bounds = ClientBounds(w);
  RECT r = bounds;
  if (rect && !IntersectRect(&r, rect, &bounds)) return;
  if (IsRectEmpty(&r)) return;
  UnionRect(&w.update, &w.update, &r);
  w.erase = w.erase || erase;
  WakeLocked(w);
  if (!all_children && (w.style & WS_CLIPCHILDREN)) return;
  // The window erases and paints its whole bounding rectangle, which may
  // have grown past r: without WS_CLIPCHILDREN that covers the children
  // lying there too, so they paint all of it again.
  const RECT spread = (w.style & WS_CLIPCHILDREN) ? r : w.update;
  for (HWND child : w.children) {
    Window* c = FindLocked(child);
    if (!c || !(c->style & WS_VISIBLE)) continue;
    // The part of that rectangle over the child's client area, in its
    // coordinates.
    RECT in_child = spread;
    OffsetRect(&in_child, -(c->rect.left + c->client.left), -(c->rect.top + c->client.top));
    InvalidateLocked(*c, &in_child, erase, all_children);
  }
}

bool NeedsPaintLocked(const Window& w) {
  if (!VisibleLocked(w)) return false;
  if (!IsRectEmpty(&w.update) || w.internal_paint) return true;
  for (HWND child : w.children)
    if (const Window* c = FindLocked(child); c && NeedsPaintLocked(*c)) return true;
  return false;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  InvalidateLocked(*w, lpRect, bErase != FALSE, false);
  return TRUE;
}

BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  ValidateLocked(*w, lpRect);
  w->internal_paint = false;
  return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL /*bErase*/) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  if (lpRect) *lpRect = w->update;
  return IsRectEmpty(&w->update) ? FALSE : TRUE;
}

BOOL WINAPI UpdateWindow(HWND hWnd) {
  bool paint = false;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    paint = VisibleLocked(*w) && (!IsRectEmpty(&w->update) || w->internal_paint);
  }
  if (paint) SendMessageW(hWnd, WM_PAINT, 0, 0);
  return TRUE;
}

BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void* hrgnUpdate, UINT flags) {
  if (hrgnUpdate) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<HWND> paint;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    const bool all = (flags & RDW_ALLCHILDREN) != 0;
    if (flags & RDW_INVALIDATE) {
      if (flags & RDW_NOCHILDREN) {
        const DWORD style = w->style;
        w->style |= WS_CLIPCHILDREN;
        InvalidateLocked(*w, lprcUpdate, (flags & RDW_ERASE) != 0, false);
        w->style = style;
      } else {
        InvalidateLocked(*w, lprcUpdate, (flags & RDW_ERASE) != 0, all);
      }
    }
    if (flags & RDW_INTERNALPAINT) w->internal_paint = true;
    if (flags & RDW_VALIDATE) ValidateLocked(*w, lprcUpdate);
    if (flags & RDW_NOINTERNALPAINT) w->internal_paint = false;
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) CollectPaint(hWnd, all || !(flags & RDW_NOCHILDREN), &paint);
  }
  for (HWND h : paint)
    if (IsWindow(h)) SendMessageW(h, WM_PAINT, 0, 0);
  return TRUE;
}
