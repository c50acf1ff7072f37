#pragma once
// Activation and focus changes that positions, input and destruction make.
#include "velwin/focus.h"

namespace velwin::window {

// Activates the top-level window of hwnd on its thread (how: WA_ACTIVE or
// WA_CLICKACTIVE); null deactivates. The previous active window.
HWND ActivateWindow(HWND hwnd, int how);
// After a window was hidden: an active window hands the activation to its
// owner (or to nobody).
void WindowHidden(HWND hwnd);
// After a window was disabled: the focus inside it goes to nobody.
void WindowDisabled(HWND hwnd);
// Before a window is destroyed: it is hidden, gives up activation, focus
// and capture, and its timers stop.
void WindowGoing(HWND hwnd);

}  // namespace velwin::window
