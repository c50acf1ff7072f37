#pragma once
// Window device contexts: what the GDI entry points hand to the painting
// code when the context belongs to a window.
#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi_state.h"
#include "velwin/paint.h"

namespace velwin::paint {

// The state dump's words on a control of a known class (empty for others).
std::string ControlState(HWND h);
// A window's text as the dump writes it: a masked edit's as it is shown.
std::u16string DumpedText(HWND h);

// Where a window context draws: computed from the window tree, outside the
// GDI lock.
struct Placement {
  HWND root = nullptr;
  int root_width = 0, root_height = 0;
  POINT origin{0, 0};
  RECT clip{0, 0, 0, 0};
  // A WS_CLIPSIBLINGS window's visible siblings above it (bitmap
  // coordinates, within the clip): what it draws there is undone.
  std::vector<RECT> covered;
};
// whole: the window rectangle (GetWindowDC), else the client area.
bool PlaceWindow(HWND hwnd, bool whole, Placement* out);
// Makes the context draw on its top-level window's bitmap (GDI lock held).
void AttachLocked(gdi::State& state, gdi::Dc& dc, const Placement& place);

// The context is a window's (GDI lock held).
inline bool IsWindowDcLocked(const gdi::Dc& dc) { return dc.kind == gdi::Dc::kWindow && dc.root; }
// The context is a window's (takes the lock).
bool IsWindowDc(HDC hdc);

// The drawing calls on a window context; each takes the GDI lock.
// Blits and pattern fills onto window contexts and memory contexts (their
// bitmap of 1, 4, 8, 24 or 32 bits), from either kind.
BOOL BitBltPixels(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop);
BOOL StretchBltPixels(HDC hdc, int x, int y, int cx, int cy, HDC src, int x1, int y1, int cx1, int cy1, DWORD rop);
BOOL PatBltPixels(HDC hdc, int x, int y, int w, int h, DWORD rop);
BOOL MoveToOnWindow(HDC hdc, int x, int y, LPPOINT previous);
BOOL LineToOnWindow(HDC hdc, int x, int y);
BOOL RectangleOnWindow(HDC hdc, int left, int top, int right, int bottom);
BOOL EllipseOnWindow(HDC hdc, int left, int top, int right, int bottom);
COLORREF SetBkColorOnWindow(HDC hdc, COLORREF color);
BOOL TextOnWindow(HDC hdc, int x, int y, UINT options, const RECT* rect, std::u16string_view text);

// The colour of a brush handle (a system colour plus one included); false
// for a brush that is not solid.
bool BrushColorLocked(gdi::State& state, HBRUSH brush, COLORREF* color, bool* hollow);

// The frame of a window (borders, caption) as the default procedure draws
// it on WM_NCPAINT.
void PaintFrame(HWND hwnd);

}  // namespace velwin::paint

namespace velwin::paint {
// A one-pixel rule in the text colour (the underline of an access key).
void RuleOnWindow(HDC hdc, int x0, int x1, int y);
}  // namespace velwin::paint
