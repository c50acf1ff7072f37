#pragma once
// What the common controls share besides the control classes' helpers.
#include "controls/controls_internal.h"
#include "velwin/commctrl.h"

namespace velwin::commctrl {

// WM_NOTIFY to the control's parent, the header filled in from the control;
// the parent's answer.
LRESULT NotifyParent(HWND control, UINT code, NMHDR* header);
// A filled triangle pointing up, down, left or right inside a rectangle, in
// the colour (the arrows of up-down buttons).
enum class Arrow { kUp, kDown, kLeft, kRight };
void DrawArrow(HDC dc, const RECT& r, Arrow direction, COLORREF colour);

LRESULT CALLBACK UpDownProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ToolTipProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK TreeViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK TabControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
LRESULT CALLBACK DateTimePickerProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The text a date and time picker shows (for the state dump).
std::u16string DateTimePickerText(HWND h);

}  // namespace velwin::commctrl
