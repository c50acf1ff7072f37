#pragma once
// Standard scroll bars (WS_VSCROLL, WS_HSCROLL): their parameters and the
// wheel. SetScrollInfo shows a window's bar when its range needs one and
// hides it when not (disables it with SIF_DISABLENOSCROLL). A press on a
// bar sends the window WM_VSCROLL / WM_HSCROLL: SB_LINE... on an arrow,
// SB_PAGE... beside the thumb, SB_THUMBTRACK while the thumb is dragged and
// SB_THUMBPOSITION where it is let go; then SB_ENDSCROLL.
#include "velwin/export.h"
#include "velwin/win_types.h"

#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_BOTH 3

#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8

#define SIF_RANGE 0x0001u
#define SIF_PAGE 0x0002u
#define SIF_POS 0x0004u
#define SIF_DISABLENOSCROLL 0x0008u
#define SIF_TRACKPOS 0x0010u
#define SIF_ALL (SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS)

#define ESB_ENABLE_BOTH 0x0000u
#define ESB_DISABLE_BOTH 0x0003u

#define WHEEL_DELTA 120
#define GET_WHEEL_DELTA_WPARAM(wParam) (static_cast<short>(HIWORD(wParam)))
#define SPI_GETWHEELSCROLLLINES 0x0068u

#ifndef ERROR_NO_SCROLLBARS
#define ERROR_NO_SCROLLBARS 1447L
#endif

typedef struct tagSCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
} SCROLLINFO, *LPSCROLLINFO;
typedef const SCROLLINFO* LPCSCROLLINFO;
static_assert(sizeof(SCROLLINFO) == 28);

// The position after the change.
VELWIN_API int WINAPI SetScrollInfo(HWND hwnd, int nBar, LPCSCROLLINFO lpsi, BOOL redraw);
VELWIN_API BOOL WINAPI GetScrollInfo(HWND hwnd, int nBar, LPSCROLLINFO lpsi);
// The previous position.
VELWIN_API int WINAPI SetScrollPos(HWND hWnd, int nBar, int nPos, BOOL bRedraw);
VELWIN_API int WINAPI GetScrollPos(HWND hWnd, int nBar);
VELWIN_API BOOL WINAPI SetScrollRange(HWND hWnd, int nBar, int nMinPos, int nMaxPos, BOOL bRedraw);
VELWIN_API BOOL WINAPI GetScrollRange(HWND hWnd, int nBar, LPINT lpMinPos, LPINT lpMaxPos);
// Adds or takes away the window's WS_VSCROLL / WS_HSCROLL (SB_BOTH: both);
// the client area follows.
VELWIN_API BOOL WINAPI ShowScrollBar(HWND hWnd, int wBar, BOOL bShow);

namespace velwin::input {
// The wheel turned by `delta` (WHEEL_DELTA a notch, forward positive) with
// the cursor at a screen point: WM_MOUSEWHEEL to the focus window.
VELWIN_EXPORT void MouseWheel(POINT screen, int delta);
}  // namespace velwin::input
