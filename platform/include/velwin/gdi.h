#pragma once
// Device contexts without a display: a window's (or the screen's) device
// context answers the capabilities a driver's user interface asks for. The
// screen's resolution is the machine setting "display.dpi" (default 96,
// both axes). Drawing is not here yet: it comes with the issues that need
// it.
#include "velwin/export.h"
#include "velwin/win_types.h"

// GetDeviceCaps indexes.
#define LOGPIXELSX 88
#define LOGPIXELSY 90

// The device context of a window's client area; null for the whole screen.
// An invalid window gives null (ERROR_INVALID_WINDOW_HANDLE).
VELWIN_API HDC WINAPI GetDC(HWND hWnd);
// 1 when the device context was released, 0 for one GetDC did not give for
// that window.
VELWIN_API int WINAPI ReleaseDC(HWND hWnd, HDC hDC);
// The capability at the index; 0 for an unknown device context or index.
VELWIN_API int WINAPI GetDeviceCaps(HDC hdc, int index);
