// A scroll bar: two arrow buttons, the track between them and a thumb whose
// length is the page's share of the range.
#include <algorithm>

#include "scrollbar/scroll_internal.h"
#include "velwin/focus.h"
#include "velwin/message.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "window/window_state.h"

namespace velwin::scroll {
namespace {

// In pixels. A small page in a long range would otherwise shrink the thumb to nothing; a track
// shorter than this gets no thumb at all.
constexpr int kMinThumb = 8;

// The size in the direction of scrolling, with Across the size at right angles to it; using these
// two lets the rest treat both orientations alike.
int Along(const RECT& r, bool vertical) { return vertical ? r.bottom - r.top : r.right - r.left; }
int Across(const RECT& r, bool vertical) { return vertical ? r.right - r.left : r.bottom - r.top; }

// A rectangle of the bar from `from` to `to` along it.
RECT Span(const RECT& bar, bool vertical, int from, int to) {
  // The offsets count from the bar's top or left edge, not from the window, and the full thickness
  // of the bar is kept.
  return vertical ? RECT{bar.left, bar.top + from, bar.right, bar.top + to}
                  : RECT{bar.left + from, bar.top, bar.left + to, bar.bottom};
}

// The thumb's length and its offset into the track, or length 0.
void Thumb(int track, const Params& p, int* length, int* offset) {
  *length = 0;
  *offset = 0;
  // Both ends count, so 0 to 99 is 100 positions.
  const int range = p.max - p.min + 1;
  // A page that covers the whole range leaves nothing to scroll, so there is no thumb, just as for
  // a disabled bar.
  if (!p.enabled || range <= 0 || (p.page && int(p.page) >= range)) return;
  // With a track of 200, a range of 100 and a page of 10 the thumb is 20 long. Without a page
  // there is no share to show, and the system's thumb size is used. The product is taken in 64
  // bits because track times page can exceed an int.
  int len = p.page ? int(int64_t(track) * p.page / range) : GetSystemMetrics(SM_CYVTHUMB);
  len = std::max(len, kMinThumb);
  if (len > track) return;
  // The thumb covers the free track as the position covers min to MaxPos: with 180 free pixels and
  // positions 0 to 90, position 45 puts it at offset 90.
  const int span = MaxPos(p) - p.min;
  *length = len;
  *offset = span > 0 ? int(int64_t(track - len) * (std::clamp(p.pos, p.min, MaxPos(p)) - p.min) / span) : 0;
}

// A small filled triangle pointing the bar's way: rows of 1, 3, 5 and 7
// pixels from the tip.
void Arrow(HDC dc, const RECT& button, bool vertical, bool forward, bool enabled) {
  HBRUSH ink = GetSysColorBrush(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2;
  for (int i = 0; i < 4; ++i) {
    // Half the row's width without its middle pixel. Forward goes 3, 2, 1, 0, so the tip is drawn
    // last; backward goes 0 to 3, with the tip first.
    const int half = forward ? 3 - i : i;
    const RECT line = vertical ? RECT{cx - half, cy - 2 + i, cx + half + 1, cy - 1 + i}
                               : RECT{cx - 2 + i, cy - half, cx - 1 + i, cy + half + 1};
    FillRect(dc, &line, ink);
  }
}

}  // namespace

// The highest position that still shows a full page: 0 to 99 with a page of 10 gives 90. A page of
// 0 or 1 gives max itself, and a page larger than the range gives min.
int MaxPos(const Params& p) { return std::max(p.min, p.max - std::max(int(p.page) - 1, 0)); }

// Splits the bar into its parts for drawing, hit testing and dragging alike, so the three cannot
// disagree. The thumb is set only when Thumb gives it a length; the callers take an empty thumb
// rectangle to mean there is none.
Layout LayoutOf(const RECT& bar, bool vertical, const Params& p) {
  Layout l;
  const int length = Along(bar, vertical);
  // Half the bar is the limit, so that the arrows never overlap: a bar 25 long with 17-pixel
  // arrows gets two of 12 and a track of 1.
  const int arrow = std::min(vertical ? GetSystemMetrics(SM_CYVSCROLL) : GetSystemMetrics(SM_CXHSCROLL), length / 2);
  l.back = Span(bar, vertical, 0, arrow);
  l.forward = Span(bar, vertical, length - arrow, length);
  l.track = Span(bar, vertical, arrow, length - arrow);
  int thumb = 0, offset = 0;
  Thumb(length - 2 * arrow, p, &thumb, &offset);
  if (thumb) l.thumb = Span(bar, vertical, arrow + offset, arrow + offset + thumb);
  return l;
}

void Draw(HDC dc, const RECT& bar, bool vertical, const Params& p) {
  if (Across(bar, vertical) <= 0 || Along(bar, vertical) <= 0) return;
  const Layout l = LayoutOf(bar, vertical, p);
  // The track is filled first because the thumb is drawn over it.
  FillRect(dc, &l.track, GetSysColorBrush(COLOR_SCROLLBAR));
  for (const RECT* button : {&l.back, &l.forward}) {
    RECT r = *button;
    DrawFrameControl(dc, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (p.enabled ? 0u : DFCS_INACTIVE));
    Arrow(dc, *button, vertical, button == &l.forward, p.enabled);
  }
  if (!IsRectEmpty(&l.thumb)) {
    RECT r = l.thumb;
    DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MIDDLE);
  }
}

Part HitPart(const RECT& bar, bool vertical, const Params& p, POINT at) {
  if (!PtInRect(&bar, at)) return Part::kNone;
  const Layout l = LayoutOf(bar, vertical, p);
  if (PtInRect(&l.back, at)) return Part::kArrowBack;
  if (PtInRect(&l.forward, at)) return Part::kArrowForward;
  // Without a thumb there is no before or after, so a press on the track does nothing; the arrows
  // were tested earlier and still answer. Whether the bar is enabled is left to the caller.
  if (IsRectEmpty(&l.thumb)) return Part::kNone;
  if (PtInRect(&l.thumb, at)) return Part::kThumb;
  const int along = vertical ? at.y : at.x, start = vertical ? l.thumb.top : l.thumb.left;
  return along < start ? Part::kPageBack : Part::kPageForward;
}

// The inverse of the offset in Thumb: turns the thumb's offset into the track back into a
// position. Without a thumb the present position stands.
int PosAtThumb(const RECT& bar, bool vertical, const Params& p, int offset) {
  const Layout l = LayoutOf(bar, vertical, p);
  if (IsRectEmpty(&l.thumb)) return p.pos;
  const int free = Along(l.track, vertical) - Along(l.thumb, vertical);
  if (free <= 0) return p.min;
  const int span = MaxPos(p) - p.min;
  const int at = std::clamp(offset, 0, free);
  // Adding half of the divisor rounds to the nearest position. With 180 free pixels and 90 steps,
  // offset 90 gives 45 and offset 91, halfway to the next, gives 46.
  return p.min + int((int64_t(at) * span + free / 2) / free);
}

// Gives the bar's rectangle relative to the window's top left corner, not the client area's, since
// the bar lies just outside the client area. It fails when the window's style lacks that bar.
bool WindowBarRect(HWND hwnd, int bar, RECT* out) {
  const DWORD style = DWORD(GetWindowLongW(hwnd, GWL_STYLE));
  if (!(style & (bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL))) return false;
  RECT window, client;
  if (!GetWindowRect(hwnd, &window) || !GetClientRect(hwnd, &client)) return false;
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  // The client rectangle starts at 0,0; this moves it to where the client area lies inside the
  // window, past any border or caption.
  OffsetRect(&client, origin.x - window.left, origin.y - window.top);
  *out = bar == SB_VERT ? RECT{client.right, client.top, client.right + GetSystemMetrics(SM_CXVSCROLL), client.bottom}
                        : RECT{client.left, client.bottom, client.right, client.bottom + GetSystemMetrics(SM_CYHSCROLL)};
  return true;
}

bool WindowBarParams(HWND hwnd, int bar, Params* out) {
  auto& state = window::GetState();
  std::lock_guard lock(state.lock);
  window::Window* w = window::FindLocked(hwnd);
  if (!w) return false;
  // Horizontal is entry 0 and vertical entry 1. The values are copied out under the lock, so the
  // caller works with a snapshot, and a disabled window counts as a disabled bar.
  const window::ScrollBarState& s = w->scroll[bar == SB_VERT ? 1 : 0];
  *out = Params{s.min, s.max, s.page, s.pos, !s.disabled && (w->style & WS_DISABLED) == 0};
  return true;
}

void PaintWindowBars(HWND hwnd, HDC dc) {
  RECT v{}, h{};
  const bool has_v = WindowBarRect(hwnd, SB_VERT, &v), has_h = WindowBarRect(hwnd, SB_HORZ, &h);
  Params p;
  if (has_v && WindowBarParams(hwnd, SB_VERT, &p)) Draw(dc, v, true, p);
  if (has_h && WindowBarParams(hwnd, SB_HORZ, &p)) Draw(dc, h, false, p);
  // With both bars there is a rectangle at the bottom right that belongs to neither, so it is
  // filled here.
  if (has_v && has_h) {
    RECT corner{v.left, h.top, v.right, h.bottom};
    FillRect(dc, &corner, GetSysColorBrush(COLOR_BTNFACE));
  }
}

// Runs a press on a window's bar from start to finish: sends the request for the part hit, then
// reads messages until the release and ends with SB_ENDSCROLL. The rectangle and parameters read
// at the start serve for the whole drag, even if the window changes its position in response.
void TrackWindowBar(HWND hwnd, int bar, POINT screen) {
  const bool vertical = bar == SB_VERT;
  const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  RECT r, window;
  Params p;
  if (!WindowBarRect(hwnd, bar, &r) || !WindowBarParams(hwnd, bar, &p) || !p.enabled) return;
  GetWindowRect(hwnd, &window);
  const POINT at{screen.x - window.left, screen.y - window.top};
  const Part part = HitPart(r, vertical, p, at);
  // The message carries only 16 bits of the position: 70000 would arrive as 4464. The full value
  // of a drag is kept in the window's scroll state.
  auto send = [&](int code, int pos = 0) {
    SendMessageW(hwnd, message, MAKEWPARAM(WORD(code), WORD(pos)), 0);
  };
  switch (part) {
    case Part::kNone: return;
    case Part::kArrowBack: send(SB_LINEUP); break;
    case Part::kArrowForward: send(SB_LINEDOWN); break;
    case Part::kPageBack: send(SB_PAGEUP); break;
    case Part::kPageForward: send(SB_PAGEDOWN); break;
    case Part::kThumb: break;
  }
  const Layout start = LayoutOf(r, vertical, p);
  // Where in the thumb it was taken, so that it moves with the pointer.
  const int grip = vertical ? at.y - start.thumb.top : at.x - start.thumb.left;
  const int track_start = vertical ? start.track.top : start.track.left;
  const HWND before = GetCapture();
  SetCapture(hwnd);
  int track = p.pos;
  // Until the button is let go; the queue drained with the button already
  // up ends it too, so that a release that never comes cannot hang the loop.
  for (;;) {
    MSG m;
    if (!PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!(GetAsyncKeyState(VK_LBUTTON) & 0x8000) || GetCapture() != hwnd) break;
      // Blocks for the next message only while the button is down and the capture is still held.
      // GetMessageW returns 0 for WM_QUIT, which is passed on to the test below.
      if (!GetMessageW(&m, nullptr, 0, 0)) m.message = WM_QUIT;
    }
    if (m.message == WM_QUIT) {
      // The quit message has been taken off the queue here, so it is posted again for the outer
      // message loop.
      PostQuitMessage(int(m.wParam));
      break;
    }
    if (m.message == WM_LBUTTONUP || m.message == WM_NCLBUTTONUP) break;
    if (m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE) {
      if (part != Part::kThumb) continue;
      // m.pt is in screen coordinates for client and non-client moves alike, so one conversion
      // serves both.
      const POINT in{m.pt.x - window.left, m.pt.y - window.top};
      const int to = PosAtThumb(r, vertical, p, (vertical ? in.y : in.x) - track_start - grip);
      // Moves that round to the same position send nothing.
      if (to == track) continue;
      track = to;
      {
        // The position is stored before the request goes out, so that a handler asking for
        // SIF_TRACKPOS finds it, and the lock is released before the window's code runs.
        auto& state = window::GetState();
        std::lock_guard lock(state.lock);
        if (window::Window* w = window::FindLocked(hwnd)) w->scroll[vertical ? 1 : 0].track = track;
      }
      send(SB_THUMBTRACK, track);
      continue;
    }
    // Other mouse messages are dropped during the drag; the rest, such as paint messages, are
    // dispatched so that the window can redraw as it scrolls.
    if (m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST) continue;
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  if (part == Part::kThumb) send(SB_THUMBPOSITION, track);
  send(SB_ENDSCROLL);
  // If something else took the capture meanwhile, it keeps it. Otherwise the earlier holder gets
  // it back if it still exists, and a capture that hwnd already had before the press is left in
  // place.
  if (GetCapture() == hwnd) {
    if (before && before != hwnd && IsWindow(before))
      SetCapture(before);
    else if (before != hwnd)
      ReleaseCapture();
  }
}

// Works out the new position for a request in a view that scrolls from 0 to last. At 85 with a
// page of 10 and last 90, SB_PAGEDOWN stops at 90. Codes that do not move, such as SB_ENDSCROLL,
// return the present position brought into range.
int Scrolled(int code, int now, int line, int page, int thumb, int last) {
  switch (code) {
    case SB_LINEUP: return std::max(0, now - line);
    case SB_LINEDOWN: return std::min(last, now + line);
    case SB_PAGEUP: return std::max(0, now - page);
    case SB_PAGEDOWN: return std::min(last, now + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return std::clamp(thumb, 0, last);
    case SB_TOP: return 0;
    case SB_BOTTOM: return last;
    default: return std::clamp(now, 0, std::max(0, last));
  }
}

// Keeps the part of a notch not yet used in *rest, which the caller must hold between messages.
// Two deltas of 60 with 3 lines a notch give 0 and then -3; turning the wheel forward is positive
// and scrolls up, hence the sign.
int WheelLines(WPARAM wp, int* rest) {
  UINT lines = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  *rest += GET_WHEEL_DELTA_WPARAM(wp);
  const int notches = *rest / WHEEL_DELTA;
  *rest %= WHEEL_DELTA;
  return -notches * int(lines);
}

// The range ends at the last row's index, so 100 rows with a page of 10 let top go up to 90. No
// rows give the range 0 to 0, and keep_disabled then decides whether the bar stays visible but
// disabled or disappears.
void SetRowBar(HWND h, int count, int page, int top, bool keep_disabled) {
  const SCROLLINFO si{sizeof si, SIF_ALL | (keep_disabled ? SIF_DISABLENOSCROLL : 0u), 0, std::max(0, count - 1),
                      UINT(std::max(page, 0)), top, 0};
  SetScrollInfo(h, SB_VERT, &si, TRUE);
}

// The same in pixels for the horizontal bar, which is hidden whenever the page covers the width.
void SetPixelBar(HWND h, int width, int page, int left) {
  const SCROLLINFO si{sizeof si, SIF_ALL, 0, std::max(0, width - 1), UINT(std::max(page, 0)), left, 0};
  SetScrollInfo(h, SB_HORZ, &si, TRUE);
}

int ClientWidth(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  // A client rectangle starts at 0, so its right edge is the width.
  return r.right;
}

}  // namespace velwin::scroll
