#pragma once
// Painting windows without a screen.
//
// Every top-level window paints into a 32-bit device-independent bitmap of
// its own, as large as its window rectangle; its children paint into the
// same bitmap, clipped to their client areas (and those of their parents),
// so the bitmap is what the window would show. A window's device context
// (GetDC, BeginPaint) draws there with cairo, antialiasing off, and text
// with the FreeType text layer that measures it, so that measuring and
// painting agree. Pictures of window trees are written as PNG files.
//
// Window device contexts support: FillRect, FrameRect, InvertRect,
// PatBlt, BitBlt and StretchBlt (from a memory device context, SRCCOPY,
// SRCAND, SRCPAINT, MERGEPAINT,
// SRCINVERT and the raster operations without a source), MoveToEx, LineTo,
// Rectangle, Ellipse (the selected pen, solid or PS_DOT, one pixel wide;
// PS_NULL; the selected solid brush or BS_NULL), DrawEdge, DrawFocusRect,
// DrawFrameControl (buttons: push, check, radio), TextOutW, ExtTextOutW
// (ETO_OPAQUE, ETO_CLIPPED, no spacing array) and DrawTextW, with the text
// and background colours and the background mode. Other drawing calls on
// them fail with ERROR_NOT_SUPPORTED.
#include <cstdint>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/window_pos.h"

#pragma pack(push, 8)
struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using PPAINTSTRUCT = PAINTSTRUCT*;
using LPPAINTSTRUCT = PAINTSTRUCT*;
#pragma pack(pop)
static_assert(sizeof(void*) != 8 || sizeof(PAINTSTRUCT) == 72);

// Background modes.
#define TRANSPARENT 1
#define OPAQUE 2

// GetStockObject.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define DEFAULT_GUI_FONT 17

// DrawEdge.
#define BDR_RAISEDOUTER 0x0001u
#define BDR_SUNKENOUTER 0x0002u
#define BDR_RAISEDINNER 0x0004u
#define BDR_SUNKENINNER 0x0008u
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)
#define BF_LEFT 0x0001u
#define BF_TOP 0x0002u
#define BF_RIGHT 0x0004u
#define BF_BOTTOM 0x0008u
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
#define BF_MIDDLE 0x0800u
#define BF_SOFT 0x1000u
#define BF_ADJUST 0x2000u
#define BF_FLAT 0x4000u
#define BF_MONO 0x8000u

// DrawFrameControl.
#define DFC_BUTTON 4u
#define DFCS_BUTTONCHECK 0x0000u
#define DFCS_BUTTONRADIO 0x0004u
#define DFCS_BUTTONPUSH 0x0010u
#define DFCS_INACTIVE 0x0100u
#define DFCS_PUSHED 0x0200u
#define DFCS_CHECKED 0x0400u
#define DFCS_FLAT 0x4000u
#define DFCS_MONO 0x8000u

// DrawTextW.
#define DT_TOP 0x00000000u
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u
#define DT_PATH_ELLIPSIS 0x00004000u
#define DT_WORD_ELLIPSIS 0x00040000u
#define DT_HIDEPREFIX 0x00100000u
#define DT_PREFIXONLY 0x00200000u
// Drawn as a multi-line edit shows it: a last line the rectangle cannot
// hold whole is not drawn; with DT_END_ELLIPSIS the last line drawn ends in
// "..." when lines were left out.
#define DT_EDITCONTROL 0x00002000u

// The painting bracket: the update region's bounding rectangle becomes the
// clip and rcPaint, WM_ERASEBKGND is sent first when erasing was asked
// (fErase: the window did not erase), and the window is validated.
VELWIN_API HDC WINAPI BeginPaint(HWND hWnd, LPPAINTSTRUCT lpPaint);
VELWIN_API BOOL WINAPI EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// The whole window, frame included.
VELWIN_API HDC WINAPI GetWindowDC(HWND hWnd);

VELWIN_API int WINAPI SetBkMode(HDC hdc, int mode);
VELWIN_API int WINAPI GetBkMode(HDC hdc);
VELWIN_API HGDIOBJ WINAPI GetStockObject(int i);
// A stock brush of the system colour (never deleted).
VELWIN_API HBRUSH WINAPI GetSysColorBrush(int nIndex);

// hbr may be a system colour plus one, as window classes give it.
VELWIN_API int WINAPI FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
VELWIN_API int WINAPI FrameRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
VELWIN_API BOOL WINAPI InvertRect(HDC hDC, const RECT* lprc);
// The edges in the system's 3-D colours; BF_ADJUST shrinks the rectangle
// by what was drawn, BF_MIDDLE fills the inside with COLOR_BTNFACE.
VELWIN_API BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags);
// A dotted rectangle drawn by inverting: drawn twice it is gone.
VELWIN_API BOOL WINAPI DrawFocusRect(HDC hDC, const RECT* lprc);
// Only DFC_BUTTON: FALSE with ERROR_NOT_SUPPORTED for other types.
VELWIN_API BOOL WINAPI DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
// Lines broken at CR LF / LF (unless DT_SINGLELINE) and, with DT_WORDBREAK,
// between words to fit the width; "&x" underlines x and "&&" is "&"
// (DT_NOPREFIX: as written; DT_HIDEPREFIX: no underline); DT_END_ELLIPSIS /
// DT_WORD_ELLIPSIS / DT_PATH_ELLIPSIS shorten a single line that does not
// fit with "..."; DT_CALCRECT only measures (the rectangle's right and
// bottom are set). The height of the text, 0 on failure.
VELWIN_API int WINAPI DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);

namespace velwin::paint {

// Paints what is pending (WM_PAINT of the window and its descendants, and
// of the windows it owns) and writes its bitmap as a PNG file; owned
// top-level windows (drop-downs, menus, tooltips) are drawn over it where
// they are, clipped to it. False (last error set) when it cannot.
VELWIN_EXPORT bool SnapshotPng(HWND hwnd, const std::string& path);
// The bitmap's pixels (0x00RRGGBB, rows top first) after the same painting.
VELWIN_EXPORT bool SnapshotPixels(HWND hwnd, int* width, int* height, std::vector<uint32_t>* pixels);
// One line per window of the tree (depth-first, indented by two spaces a
// level): class, id, text, style, visible, enabled, focused, and the
// window rectangle in the top-level window's coordinates.
VELWIN_EXPORT std::string DumpState(HWND hwnd);

}  // namespace velwin::paint
