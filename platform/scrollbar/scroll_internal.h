#pragma once
// A scroll bar's geometry, drawing, hit-test and the thumb's drag. Window
// scroll bars (the non-client WS_VSCROLL, WS_HSCROLL) use it; so may any
// control that draws a bar of its own.
#include "velwin/scroll.h"
#include "velwin/window.h"

namespace velwin::scroll {

struct Params {
  int min = 0, max = 0;
  UINT page = 0;
  int pos = 0;
  bool enabled = true;
};

enum class Part { kNone, kArrowBack, kPageBack, kThumb, kPageForward, kArrowForward };

struct Layout {
  RECT back{}, forward{};  // the arrow buttons
  RECT track{};            // between them
  RECT thumb{};            // empty when there is none (disabled, no room)
};

// The highest position a thumb can reach: the page's last line on the last one.
int MaxPos(const Params& p);
Layout LayoutOf(const RECT& bar, bool vertical, const Params& p);
void Draw(HDC dc, const RECT& bar, bool vertical, const Params& p);
Part HitPart(const RECT& bar, bool vertical, const Params& p, POINT at);
// The position a thumb dragged to `offset` pixels into the track stands for.
int PosAtThumb(const RECT& bar, bool vertical, const Params& p, int offset);

// A window's standard bar (SB_HORZ, SB_VERT) in window coordinates; false
// when it has none shown.
bool WindowBarRect(HWND hwnd, int bar, RECT* out);
bool WindowBarParams(HWND hwnd, int bar, Params* out);
// Draws the window's shown bars (and the corner between two) on its window DC.
void PaintWindowBars(HWND hwnd, HDC window_dc);
// A press on a window's bar at a screen point: sends the window its
// WM_VSCROLL / WM_HSCROLL requests until the button is released, as the
// modal tracking of the default procedure does.
void TrackWindowBar(HWND hwnd, int bar, POINT screen);

// Controls that scroll by rows or pixels: the first row (or pixel) a
// WM_VSCROLL / WM_HSCROLL request leaves shown, from `now`, between 0 and
// `last`.
int Scrolled(int code, int now, int line, int page, int thumb, int last);
// The lines a WM_MOUSEWHEEL turns (forward negative, as rows go up), with
// what is short of a notch kept in *rest for the next one.
int WheelLines(WPARAM wp, int* rest);
// A control's vertical bar for `count` rows of which `page` show from `top`.
void SetRowBar(HWND h, int count, int page, int top, bool keep_disabled);
// A control's horizontal bar for content `width` pixels wide of which
// `page` show from pixel `left`.
void SetPixelBar(HWND h, int width, int page, int left);
// The width of a window's client area: a horizontal bar's page.
int ClientWidth(HWND h);

}  // namespace velwin::scroll
