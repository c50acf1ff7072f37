#pragma once
// What the window core and the focus code need of positions and painting.
#include "velwin/window_pos.h"
#include "window/window_state.h"

namespace velwin::window {

// SetWindowPos's own flags for WM_WINDOWPOSCHANGED: the client area kept
// its size / its place, so the default procedure sends no WM_SIZE / WM_MOVE.
constexpr UINT kSwpNoClientSize = 0x0800;
constexpr UINT kSwpNoClientMove = 0x1000;

// How far the frame that the styles ask for reaches in from each side.
RECT FrameInsets(DWORD style, DWORD ex_style);
// Adds the rectangle (client coordinates; null: all) to the update region
// of a visible window, and, unless it clips its children, of the children
// it covers; with all_children, of every descendant.
void InvalidateLocked(Window& w, const RECT* rect, bool erase, bool all_children);
// WindowFromPoint with the hit-test answer of the window found.
HWND WindowAtPoint(POINT screen, LRESULT* hit);
// The window or one of its descendants awaits WM_PAINT.
bool NeedsPaintLocked(const Window& w);

}  // namespace velwin::window
