// Window device contexts: where they draw, and the painting bracket.
#include <algorithm>

#include "paint/paint_internal.h"
#include "velwin/last_error.h"
#include "window/window_state.h"

namespace velwin::paint {

// Finds where a window draws inside its root's bitmap. Everything stored in out is relative to the
// root window's top left corner, frame included; whole chooses the full window over its client
// area.
bool PlaceWindow(HWND hwnd, bool whole, Placement* out) {
  const HWND root = GetAncestor(hwnd, GA_ROOT);
  if (!root) return false;
  RECT rr, wr;
  if (!GetWindowRect(root, &rr) || !GetWindowRect(hwnd, &wr)) return false;
  out->root = root;
  out->root_width = rr.right - rr.left;
  out->root_height = rr.bottom - rr.top;
  RECT clip;
  if (whole) {
    // A root at (100, 50) and a window at (130, 90) on the screen give the origin (30, 40).
    out->origin = POINT{wr.left - rr.left, wr.top - rr.top};
    clip = RECT{0, 0, wr.right - wr.left, wr.bottom - wr.top};
  } else {
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    out->origin = POINT{o.x - rr.left, o.y - rr.top};
    GetClientRect(hwnd, &clip);
  }
  OffsetRect(&clip, out->origin.x, out->origin.y);
  // Children draw only inside the client areas of their parents.
  for (HWND up = hwnd; up != root;) {
    // Stepping up before intersecting means the root's client area also cuts the clip. For the
    // root itself the loop does not run, so its frame stays drawable.
    up = GetAncestor(up, GA_PARENT);
    if (!up) break;
    POINT o{0, 0};
    ClientToScreen(up, &o);
    RECT c;
    GetClientRect(up, &c);
    OffsetRect(&c, o.x - rr.left, o.y - rr.top);
    IntersectRect(&clip, &clip, &c);
  }
  const RECT all{0, 0, out->root_width, out->root_height};
  IntersectRect(&clip, &clip, &all);
  out->clip = clip;
  out->covered.clear();
  if (GetWindowLongW(hwnd, GWL_STYLE) & WS_CLIPSIBLINGS) {
    // The first child is the top of the order: every sibling before this
    // window lies above it.
    for (HWND above = GetWindow(hwnd, GW_HWNDFIRST); above && above != hwnd; above = GetWindow(above, GW_HWNDNEXT)) {
      RECT r;
      if (!IsWindowVisible(above) || !GetWindowRect(above, &r)) continue;
      OffsetRect(&r, -rr.left, -rr.top);
      // Stores only the overlap with the clip. The clip already lies within the root, so
      // AttachLocked can use these rectangles to index the bitmap.
      if (IntersectRect(&r, &r, &clip)) out->covered.push_back(r);
    }
  }
  return true;
}

// Ties a context to its root's bitmap, which the windows under that root share. The caller holds
// the GDI lock.
void AttachLocked(gdi::State& state, gdi::Dc& dc, const Placement& place) {
  dc.root = place.root;
  dc.origin = place.origin;
  dc.clip = place.clip;
  gdi::Surface& s = state.surfaces[place.root];
  // A changed root size gives a new bitmap filled with 0; the old pixels are not carried over.
  if (s.width != place.root_width || s.height != place.root_height) {
    s.width = std::max(0, place.root_width);
    s.height = std::max(0, place.root_height);
    s.pixels.assign(size_t(s.width) * size_t(s.height), 0);
  }
  dc.kept.clear();
  for (const RECT& r : place.covered) {
    gdi::Dc::Kept k{r, {}};
    for (int y = r.top; y < r.bottom; ++y) {
      const auto row = s.pixels.begin() + std::ptrdiff_t(size_t(y) * size_t(s.width));
      // Copies the covered area row by row, so a 10 by 4 rectangle keeps 40 pixels, top row first.
      k.pixels.insert(k.pixels.end(), row + r.left, row + r.right);
    }
    dc.kept.push_back(std::move(k));
  }
}

bool IsWindowDc(HDC hdc) {
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  gdi::Dc* dc = gdi::FindDc(state, hdc);
  return dc && IsWindowDcLocked(*dc);
}

}  // namespace velwin::paint

using namespace velwin;

HDC WINAPI GetWindowDC(HWND hWnd) {
  paint::Placement place;
  // The placement is worked out before the GDI lock is taken, so no window query runs under it.
  if (!IsWindow(hWnd) || !paint::PlaceWindow(hWnd, true, &place))
    return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HDC>(nullptr));
  auto& state = gdi::Gdi();
  std::lock_guard lock(state.lock);
  HDC hdc = gdi::AddDc(state, gdi::Dc::kWindow, hWnd);
  paint::AttachLocked(state, *gdi::FindDc(state, hdc), place);
  return hdc;
}

HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint) {
  if (!lpPaint) return Fail(ERROR_INVALID_PARAMETER, static_cast<HDC>(nullptr));
  RECT update{};
  bool erase = false;
  {
    auto& ws = window::GetState();
    std::lock_guard lock(ws.lock);
    window::Window* w = window::FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HDC>(nullptr));
    // The update area is read and cleared under one lock, so an area invalidated afterwards counts
    // towards the next painting.
    update = w->update;
    erase = w->erase;
    w->update = RECT{};
    w->erase = false;
    w->internal_paint = false;
  }
  HDC hdc = GetDC(hWnd);
  if (!hdc) return nullptr;
  {
    auto& state = gdi::Gdi();
    std::lock_guard lock(state.lock);
    gdi::Dc* dc = gdi::FindDc(state, hdc);
    RECT paint = update;
    // The update area is in client coordinates but the clip is in root coordinates. With the
    // origin (30, 40), (0, 0)-(20, 10) becomes (30, 40)-(50, 50).
    OffsetRect(&paint, dc->origin.x, dc->origin.y);
    IntersectRect(&dc->clip, &dc->clip, &paint);
  }
  *lpPaint = PAINTSTRUCT{};
  lpPaint->hdc = hdc;
  lpPaint->rcPaint = update;
  lpPaint->fErase = FALSE;
  // Sent with both locks released and the clip already narrowed, because the handler may draw
  // through hdc. A zero answer leaves fErase TRUE, telling the caller to erase the background
  // itself.
  if (erase) lpPaint->fErase = SendMessageW(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
  return hdc;
}

BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint) {
  if (!lpPaint) return FALSE;
  ReleaseDC(hWnd, lpPaint->hdc);
  return TRUE;
}
