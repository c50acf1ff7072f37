#pragma once
// Where windows are, whether they show, and what needs painting.
//
// The screen is SM_CXSCREEN x SM_CYSCREEN (velwin/sysparams.h). A window's
// rectangle is kept relative to its parent's client area, so children move
// with their parent. The client area is what WM_NCCALCSIZE leaves; the
// default procedure takes off the borders and caption that the styles ask
// for, with the system metrics' sizes.
//
// Creation sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then WM_SIZE and
// WM_MOVE, then WM_PARENTNOTIFY to the parent of a child (without
// WS_EX_NOPARENTNOTIFY), and shows a WS_VISIBLE window (SW_SHOW). For an
// overlapped window CW_USEDEFAULT places it at (0, 0) and sizes it to half
// the work area.
#include "velwin/message.h"

// ShowWindow.
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10

// SetWindowPos.
#define SWP_NOSIZE 0x0001u
#define SWP_NOMOVE 0x0002u
#define SWP_NOZORDER 0x0004u
#define SWP_NOREDRAW 0x0008u
#define SWP_NOACTIVATE 0x0010u
#define SWP_FRAMECHANGED 0x0020u
#define SWP_SHOWWINDOW 0x0040u
#define SWP_HIDEWINDOW 0x0080u
#define SWP_NOCOPYBITS 0x0100u
#define SWP_NOOWNERZORDER 0x0200u
#define SWP_NOSENDCHANGING 0x0400u
#define SWP_DRAWFRAME SWP_FRAMECHANGED
#define SWP_NOREPOSITION SWP_NOOWNERZORDER
#define HWND_TOP (reinterpret_cast<HWND>(0))
#define HWND_BOTTOM (reinterpret_cast<HWND>(1))
#define HWND_TOPMOST (reinterpret_cast<HWND>(-1))
#define HWND_NOTOPMOST (reinterpret_cast<HWND>(-2))

// WM_SIZE.
#define SIZE_RESTORED 0
#define SIZE_MINIMIZED 1
#define SIZE_MAXIMIZED 2

// ChildWindowFromPointEx.
#define CWP_ALL 0x0000u
#define CWP_SKIPINVISIBLE 0x0001u
#define CWP_SKIPDISABLED 0x0002u
#define CWP_SKIPTRANSPARENT 0x0004u

// RedrawWindow.
#define RDW_INVALIDATE 0x0001u
#define RDW_INTERNALPAINT 0x0002u
#define RDW_ERASE 0x0004u
#define RDW_VALIDATE 0x0008u
#define RDW_NOINTERNALPAINT 0x0010u
#define RDW_NOERASE 0x0020u
#define RDW_NOCHILDREN 0x0040u
#define RDW_ALLCHILDREN 0x0080u
#define RDW_UPDATENOW 0x0100u
#define RDW_ERASENOW 0x0200u
#define RDW_FRAME 0x0400u
#define RDW_NOFRAME 0x0800u

#pragma pack(push, 8)
struct WINDOWPOS {
  HWND hwnd;
  HWND hwndInsertAfter;
  int x;
  int y;
  int cx;
  int cy;
  UINT flags;
};
using PWINDOWPOS = WINDOWPOS*;
using LPWINDOWPOS = WINDOWPOS*;

struct NCCALCSIZE_PARAMS {
  RECT rgrc[3];
  PWINDOWPOS lppos;
};
using LPNCCALCSIZE_PARAMS = NCCALCSIZE_PARAMS*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || (sizeof(WINDOWPOS) == 40 && sizeof(NCCALCSIZE_PARAMS) == 56));

// ---- Shown and enabled ----
// The previous visibility (nonzero when it was visible). SW_HIDE hides,
// the SW_SHOW... and SW_RESTORE commands show; SW_SHOWNA and
// SW_SHOWNOACTIVATE leave activation alone, the others activate a
// top-level window. WM_SHOWWINDOW, then the SetWindowPos notifications.
// Minimised and maximised windows are not supported: those commands change
// nothing and leave ERROR_CALL_NOT_IMPLEMENTED.
VELWIN_API BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow);
// WS_VISIBLE on the window and every ancestor.
VELWIN_API BOOL WINAPI IsWindowVisible(HWND hWnd);
// Nonzero when the window was disabled before. Disabling sends
// WM_CANCELMODE; a change sends WM_ENABLE. A disabled window loses the
// focus (to nobody) and, when active, the activation.
VELWIN_API BOOL WINAPI EnableWindow(HWND hWnd, BOOL bEnable);
VELWIN_API BOOL WINAPI IsWindowEnabled(HWND hWnd);

// ---- Position ----
// WM_WINDOWPOSCHANGING (the procedure may change the WINDOWPOS; not with
// SWP_NOSENDCHANGING), WM_NCCALCSIZE when the size or frame changes, then
// WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE
// when the client area moved or changed size. Showing or resizing
// invalidates the window (not with SWP_NOREDRAW); hiding, moving or
// shrinking a child invalidates what it uncovered of its parent. A
// top-level window shown without SWP_NOACTIVATE is activated.
VELWIN_API BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy, UINT uFlags);
VELWIN_API BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL bRepaint);
// Screen coordinates.
VELWIN_API BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect);
// (0, 0, width, height) of the client area.
VELWIN_API BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect);
// The window rectangle whose client area is lpRect, for the styles.
VELWIN_API BOOL WINAPI AdjustWindowRectEx(LPRECT lpRect, DWORD dwStyle, BOOL bMenu, DWORD dwExStyle);

// ---- Coordinates and hit testing ----
VELWIN_API BOOL WINAPI ClientToScreen(HWND hWnd, LPPOINT lpPoint);
VELWIN_API BOOL WINAPI ScreenToClient(HWND hWnd, LPPOINT lpPoint);
// From one client area to another (null: the screen). The low word of the
// answer is the horizontal offset added, the high word the vertical one.
VELWIN_API int WINAPI MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
// The deepest visible, enabled window under the point whose WM_NCHITTEST
// does not answer HTTRANSPARENT (such windows let the ones below them have
// the point); a disabled child gives its parent. Null over no window.
VELWIN_API HWND WINAPI WindowFromPoint(POINT Point);
// The direct child under the point (client coordinates of the parent),
// else the parent itself when the point is in its client area, else null.
VELWIN_API HWND WINAPI ChildWindowFromPointEx(HWND hwnd, POINT pt, UINT flags);
VELWIN_API HWND WINAPI ChildWindowFromPoint(HWND hWndParent, POINT Point);

// ---- Painting state ----
// Adds the rectangle (null: the whole client area) to the update region of
// a window; bErase asks for WM_ERASEBKGND. Nothing for a hidden window.
VELWIN_API BOOL WINAPI InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
VELWIN_API BOOL WINAPI ValidateRect(HWND hWnd, const RECT* lpRect);
// The bounding rectangle of the update region (client coordinates);
// nonzero when it is not empty.
VELWIN_API BOOL WINAPI GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
// Sends WM_PAINT at once when the window needs painting.
VELWIN_API BOOL WINAPI UpdateWindow(HWND hWnd);
// RDW_INVALIDATE / RDW_VALIDATE / RDW_ERASE / RDW_INTERNALPAINT on the
// rectangle (no region), with RDW_ALLCHILDREN also on the descendants, and
// RDW_UPDATENOW / RDW_ERASENOW painting at once. hrgnUpdate must be null
// (ERROR_INVALID_PARAMETER otherwise).
VELWIN_API BOOL WINAPI RedrawWindow(HWND hWnd, const RECT* lprcUpdate, void* hrgnUpdate, UINT flags);

// ---- Rectangles ----
VELWIN_API BOOL WINAPI SetRect(LPRECT lprc, int xLeft, int yTop, int xRight, int yBottom);
VELWIN_API BOOL WINAPI SetRectEmpty(LPRECT lprc);
VELWIN_API BOOL WINAPI CopyRect(LPRECT lprcDst, const RECT* lprcSrc);
VELWIN_API BOOL WINAPI OffsetRect(LPRECT lprc, int dx, int dy);
VELWIN_API BOOL WINAPI InflateRect(LPRECT lprc, int dx, int dy);
VELWIN_API BOOL WINAPI IsRectEmpty(const RECT* lprc);
VELWIN_API BOOL WINAPI EqualRect(const RECT* lprc1, const RECT* lprc2);
VELWIN_API BOOL WINAPI PtInRect(const RECT* lprc, POINT pt);
// The smallest rectangle holding both (empty ones ignored); FALSE when
// the result is empty.
VELWIN_API BOOL WINAPI UnionRect(LPRECT lprcDst, const RECT* lprcSrc1, const RECT* lprcSrc2);
