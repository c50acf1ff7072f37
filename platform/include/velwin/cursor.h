#pragma once
// The mouse cursor.
#include "velwin/window.h"

// Where the last mouse input put the cursor, in screen coordinates.
VELWIN_API BOOL WINAPI GetCursorPos(LPPOINT lpPoint);

// Mouse tracking: WM_MOUSELEAVE is posted to the window once the cursor
// leaves its client area (at once when it is not there when asked), and
// the tracking ends with it. TME_CANCEL ends it without a message,
// TME_QUERY tells what is tracked. Hover and non-client tracking are not
// served: FALSE with ERROR_NOT_SUPPORTED.
#define WM_MOUSEHOVER 0x02A1u
#define WM_MOUSELEAVE 0x02A3u
#define TME_HOVER 0x00000001u
#define TME_LEAVE 0x00000002u
#define TME_NONCLIENT 0x00000010u
#define TME_QUERY 0x40000000u
#define TME_CANCEL 0x80000000u
#define HOVER_DEFAULT 0xFFFFFFFFu

#pragma pack(push, 8)
struct TRACKMOUSEEVENT {
  DWORD cbSize;
  DWORD dwFlags;
  HWND hwndTrack;
  DWORD dwHoverTime;
};
using LPTRACKMOUSEEVENT = TRACKMOUSEEVENT*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(TRACKMOUSEEVENT) == 24);

VELWIN_API BOOL WINAPI TrackMouseEvent(LPTRACKMOUSEEVENT lpEventTrack);
