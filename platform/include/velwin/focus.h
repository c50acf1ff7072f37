#pragma once
// Keyboard focus, activation and mouse capture: each thread has its own
// focus window, active window and capture window, as on Windows.
//
// Activating a top-level window: the active one gets WM_NCACTIVATE (FALSE)
// and WM_ACTIVATE (WA_INACTIVE, the new window); then the new one gets
// WM_NCACTIVATE (TRUE) and WM_ACTIVATE (WA_ACTIVE or WA_CLICKACTIVE, the
// previous window), whose default handling gives it the focus. When the
// focus is still in the window that lost the activation, it goes to nobody
// (WM_KILLFOCUS with a null wParam).
#include "velwin/window_pos.h"

// Sends WM_KILLFOCUS (wParam: the new window) to the window losing the
// focus and then WM_SETFOCUS (wParam: the previous window) to the new one.
// The focus is already the new window while WM_KILLFOCUS runs. A window of
// an inactive top-level window activates it first. Null for an invalid,
// disabled or other thread's window (ERROR_INVALID_WINDOW_HANDLE /
// ERROR_ACCESS_DENIED); else the previous focus. A null window takes the
// focus away.
VELWIN_API HWND WINAPI SetFocus(HWND hWnd);
// The calling thread's focus window.
VELWIN_API HWND WINAPI GetFocus();
// Activates the top-level window of the calling thread: the previous active
// window, or null. Disabled and hidden windows cannot be activated.
VELWIN_API HWND WINAPI SetActiveWindow(HWND hWnd);
VELWIN_API HWND WINAPI GetForegroundWindow();
// The mouse input of the thread goes to the window: the previous capture.
// The window losing it gets WM_CAPTURECHANGED.
VELWIN_API HWND WINAPI SetCapture(HWND hWnd);
VELWIN_API BOOL WINAPI ReleaseCapture();
VELWIN_API HWND WINAPI GetCapture();
