// The parameters of a window's standard scroll bars, and their showing.
#include <algorithm>

#include "scrollbar/scroll_internal.h"
#include "velwin/last_error.h"
#include "velwin/window_pos.h"
#include "window/window_state.h"

namespace velwin::scroll {
namespace {

// Anything other than SB_VERT gives the horizontal bit, so both callers check nBar before they get
// here.
DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

bool ValidSize(UINT size) {
  // Callers built before nTrackPos pass the shorter structure.
  return size == sizeof(SCROLLINFO) || size == sizeof(SCROLLINFO) - sizeof(int);
}

// Adds or takes away the style bits; the frame is worked out again when
// they changed.
void SetBars(HWND hwnd, DWORD bits, bool show) {
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  const DWORD changed = show ? (style | bits) : (style & ~bits);
  if (changed == style) return;
  SetWindowLongW(hwnd, GWL_STYLE, LONG(changed));
  // A style change alone does not resize the client area; SWP_FRAMECHANGED makes the window work
  // out its frame again, while the other flags keep place, size, order and activation.
  SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
               SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace
}  // namespace velwin::scroll

using namespace velwin;
using namespace velwin::scroll;

// Stores what fMask selects, clamps the position and returns it, then shows or hides the bar. The
// style changes after the lock's block ends, because SetWindowPos sends messages to the window
// procedure, which may call back into these functions.
int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL /*redraw: drawn with the frame*/) {
  if (nBar == SB_CTL) return Fail(ERROR_NOT_SUPPORTED, 0);  // no scroll-bar control class here
  if ((nBar != SB_VERT && nBar != SB_HORZ) || !lpsi || !ValidSize(lpsi->cbSize) || (lpsi->fMask & ~(SIF_ALL | SIF_DISABLENOSCROLL)))
    return Fail(ERROR_INVALID_PARAMETER, 0);
  bool needed = false;
  int pos = 0;
  {
    auto& state = window::GetState();
    std::lock_guard lock(state.lock);
    window::Window* w = window::FindLocked(hwnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
    window::ScrollBarState& s = w->scroll[nBar == SB_VERT ? 1 : 0];
    if (lpsi->fMask & SIF_RANGE) {
      s.min = lpsi->nMin;
      // A reversed range collapses to one position: nMin 5 with nMax 2 is stored as 5..5.
      s.max = std::max(lpsi->nMin, lpsi->nMax);
    }
    // Counted in 64 bits, since 0..INT_MAX already holds one more position than an int can
    // express.
    const int64_t range = int64_t(s.max) - s.min + 1;
    // A page is cut to the range it is set against: 150 on 0..99 becomes 100.
    if (lpsi->fMask & SIF_PAGE) s.page = UINT(std::min<int64_t>(lpsi->nPage, range));
    if (lpsi->fMask & SIF_POS) s.pos = lpsi->nPos;
    // Runs whether or not SIF_POS was given, so narrowing the range or growing the page also pulls
    // in an old position.
    s.pos = std::clamp(s.pos, s.min, MaxPos(Params{s.min, s.max, s.page, s.pos, true}));
    // Lets GetScrollInfo answer even after the bar was hidden and its style bit is gone.
    s.set = true;
    // The page must be smaller than the range: on 0..99 a page of 99 needs a bar, a page of 100
    // does not.
    needed = s.max > s.min && int64_t(s.page) <= int64_t(s.max) - s.min;
    s.disabled = !needed;
    pos = s.pos;
  }
  // A range that needs no bar hides it, or leaves it disabled when asked.
  if (needed || (lpsi->fMask & SIF_DISABLENOSCROLL))
    SetBars(hwnd, StyleBit(nBar), true);
  else if (lpsi->fMask & (SIF_RANGE | SIF_PAGE))
    SetBars(hwnd, StyleBit(nBar), false);
  // The clamped position, which can differ from nPos. A call with SIF_POS alone on a range that
  // needs no bar gets here with the style untouched.
  return pos;
}

BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi) {
  if (nBar == SB_CTL) return Fail(ERROR_NOT_SUPPORTED, FALSE);
  if ((nBar != SB_VERT && nBar != SB_HORZ) || !lpsi || !ValidSize(lpsi->cbSize)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  auto& state = window::GetState();
  std::lock_guard lock(state.lock);
  window::Window* w = window::FindLocked(hwnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  const window::ScrollBarState& s = w->scroll[nBar == SB_VERT ? 1 : 0];
  // Either stored parameters or a visible style bit is enough; a window with the style but no
  // parameters yet answers with its stored defaults.
  if (!s.set && !(w->style & StyleBit(nBar))) return Fail(ERROR_NO_SCROLLBARS, FALSE);
  if (!(lpsi->fMask & SIF_ALL)) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  if (lpsi->fMask & SIF_RANGE) {
    lpsi->nMin = s.min;
    lpsi->nMax = s.max;
  }
  if (lpsi->fMask & SIF_PAGE) lpsi->nPage = s.page;
  if (lpsi->fMask & SIF_POS) lpsi->nPos = s.pos;
  // The shorter structure ends before nTrackPos, so writing it would run past the caller's memory;
  // the call still succeeds.
  if ((lpsi->fMask & SIF_TRACKPOS) && lpsi->cbSize == sizeof(SCROLLINFO)) lpsi->nTrackPos = s.track;
  return TRUE;
}

int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  // Having no bar yet is not a failure here: info.nPos stays 0 and serves as the previous
  // position.
  if (!GetScrollInfo(hWnd, nBar, &info) && GetLastError() != ERROR_NO_SCROLLBARS) return 0;
  const int previous = info.nPos;
  info.nPos = nPos;
  // SetScrollInfo returns 0 both for position 0 and for failure, so the last error is cleared
  // first and decides.
  SetLastError(ERROR_SUCCESS);
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return GetLastError() == ERROR_SUCCESS ? previous : 0;
}

int WINAPI GetScrollPos(HWND hWnd, int nBar) {
  SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, 0, 0};
  return GetScrollInfo(hWnd, nBar, &info) ? info.nPos : 0;
}

BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw) {
  const SCROLLINFO info{sizeof info, SIF_RANGE, nMinPos, nMaxPos, 0, 0, 0};
  SetLastError(ERROR_SUCCESS);
  // The stored page is kept, the position is clamped to the new range, and the bar may appear or
  // vanish.
  SetScrollInfo(hWnd, nBar, &info, bRedraw);
  return GetLastError() == ERROR_SUCCESS;
}

BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos) {
  if (!lpMinPos || !lpMaxPos) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
  if (!GetScrollInfo(hWnd, nBar, &info)) {
    *lpMinPos = *lpMaxPos = 0;
    return FALSE;
  }
  *lpMinPos = info.nMin;
  *lpMaxPos = info.nMax;
  return TRUE;
}

BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow) {
  if (!IsWindow(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  DWORD bits = 0;
  switch (wBar) {
    case SB_VERT: bits = WS_VSCROLL; break;
    case SB_HORZ: bits = WS_HSCROLL; break;
    case SB_BOTH: bits = WS_VSCROLL | WS_HSCROLL; break;
    case SB_CTL: return Fail(ERROR_NOT_SUPPORTED, FALSE);
    default: return Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  // Touches the style alone; the stored range, page and position survive hiding and showing.
  SetBars(hWnd, bits, bShow != FALSE);
  return TRUE;
}
