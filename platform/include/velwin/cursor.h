#pragma once
// The mouse cursor.
#include <string>

#include "velwin/resource.h"
#include "velwin/window.h"

// The system's cursors. There is no screen: the cursor is what SetCursor
// chose last (the arrow before that), and it is never drawn. Windows get
// WM_SETCURSOR when a mouse message for them is retrieved and the mouse is
// not captured; DefWindowProcW asks the parent first, then sets the arrow
// outside the client area and the class cursor inside it.
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#define IDC_NO MAKEINTRESOURCEW(32648)
#define IDC_HAND MAKEINTRESOURCEW(32649)
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#define IDC_HELP MAKEINTRESOURCEW(32651)

// Only the standard cursors (hInstance null): module cursors answer
// ERROR_NOT_SUPPORTED. The handles are shared; DestroyCursor leaves them.
VELWIN_API HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName);
VELWIN_API HCURSOR WINAPI SetCursor(HCURSOR hCursor);
VELWIN_API HCURSOR WINAPI GetCursor();
VELWIN_API BOOL WINAPI DestroyCursor(HCURSOR hCursor);

namespace velwin::cursor {
// The cursor's name for dumps and journals: "arrow", "hand", ...; "none"
// for null.
VELWIN_EXPORT std::string CursorName(HCURSOR cursor);
}  // namespace velwin::cursor

// Where the last mouse input put the cursor, in screen coordinates.
VELWIN_API BOOL WINAPI GetCursorPos(LPPOINT lpPoint);

// Mouse tracking: WM_MOUSELEAVE is posted to the window once the cursor
// leaves its client area (at once when it is not there when asked), and
// the tracking ends with it. WM_MOUSEHOVER comes once the cursor has stayed
// within the hover rectangle (SPI_GETMOUSEHOVERWIDTH/HEIGHT, 4 x 4) for the
// hover time (HOVER_DEFAULT: SPI_GETMOUSEHOVERTIME, 400 ms), in the order
// of posted messages; hover tracking ends with it. TME_CANCEL ends what it
// names without a message, TME_QUERY tells what is tracked. Non-client
// tracking is not served: FALSE with ERROR_NOT_SUPPORTED.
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
