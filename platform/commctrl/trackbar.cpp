// The trackbar: a thumb on a channel between a minimum and a maximum,
// moved by dragging, by clicks beside it (a page) and by the keys; every
// move is told to the parent as WM_HSCROLL (WM_VSCROLL when vertical).
#include <algorithm>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;

// State kept per window, attached at WM_NCCREATE and detached at WM_NCDESTROY. Only MoveTo writes
// pos, and it leaves pos between min and max, or at min when max is below it.
struct Trackbar {
  int min = 0;
  int max = 100;
  int pos = 0;
  int line = 1;
  int page = 20;
  bool page_set = false;  // until set, a page is a fifth of the range
  int tic_frequency = 1;
  bool dragging = false;
  bool paging = false;  // a click beside the thumb waits for its release
  int drag_offset = 0;  // from the thumb's centre to where it was grabbed
};

Trackbar* TrackbarOf(HWND h) { return controls::StateOf<Trackbar>(h); }
bool Vertical(HWND h) { return StyleOf(h) & TBS_VERT; }

// Odd, so the thumb has a middle pixel with 5 on either side.
constexpr int kThumbAlong = 11;  // the thumb's size along the channel
constexpr int kTickRoom = 8;     // beside the thumb for the tick marks

struct Geometry {
  RECT channel;  // the groove; its ends are the minimum and the maximum
  int thumb_across_from;
  int thumb_across_to;
};

// Works in "along / across" terms and swaps the axes for vertical bars.
Geometry Measure(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  const bool vertical = Vertical(h);
  const DWORD style = StyleOf(h);
  const int length = vertical ? r.bottom : r.right;
  const int depth = vertical ? r.right : r.bottom;
  // TBS_BOTTOM is zero, so it is the absence of TBS_TOP that puts ticks below. A plain horizontal
  // bar of 200 by 30 gets before 2, after 8, a thumb from 2 to 22 and the channel {8, 10, 192,
  // 14}.
  const int before = (style & (TBS_TOP | TBS_BOTH)) && !(style & TBS_NOTICKS) ? kTickRoom : 2;
  const int after = (!(style & TBS_TOP) || (style & TBS_BOTH)) && !(style & TBS_NOTICKS) ? kTickRoom : 2;
  const int thumb = std::clamp(depth - before - after, 6, 21);
  const int from = before, to = before + thumb;
  const int middle = (from + to) / 2;
  // Half a thumb and 3 pixels, so the thumb stays inside the window at both ends. In a window
  // shorter than two margins the std::max below leaves an empty channel, not a reversed one.
  const int margin = kThumbAlong / 2 + 3;
  Geometry g{};
  g.thumb_across_from = from;
  g.thumb_across_to = to;
  g.channel = vertical ? RECT{middle - 2, margin, middle + 2, std::max(margin, length - margin)}
                       : RECT{margin, middle - 2, std::max(margin, length - margin), middle + 2};
  return g;
}

int Along(HWND h, const Trackbar& t, const Geometry& g, int pos) {
  const int from = Vertical(h) ? g.channel.top : g.channel.left;
  const int to = Vertical(h) ? g.channel.bottom : g.channel.right;
  // An empty range has no scale; the division below would be by zero.
  if (t.max <= t.min) return from;
  // With a channel from 8 to 192 and a range of 0 to 100, position 50 lands on 8 + 50 * 184 / 100
  // = 100.
  return from + int(int64_t(pos - t.min) * (to - from) / (t.max - t.min));
}

RECT ThumbRect(HWND h, const Trackbar& t) {
  const Geometry g = Measure(h);
  const int centre = Along(h, t, g, t.pos);
  // The far edge is exclusive: centre 100 gives 95 to 106, and halving their sum gives 100 again,
  // as the button handler needs.
  const int a = centre - kThumbAlong / 2, b = centre + kThumbAlong / 2 + 1;
  return Vertical(h) ? RECT{g.thumb_across_from, a, g.thumb_across_to, b}
                     : RECT{a, g.thumb_across_from, b, g.thumb_across_to};
}

// The position nearest to a point along the channel.
int PosAt(HWND h, const Trackbar& t, int along) {
  const Geometry g = Measure(h);
  const int from = Vertical(h) ? g.channel.top : g.channel.left;
  const int to = Vertical(h) ? g.channel.bottom : g.channel.right;
  if (to <= from) return t.min;
  const int64_t span = int64_t(t.max) - t.min;
  const int64_t offset = (int64_t(std::clamp(along, from, to)) - from) * span;
  // Adding half the channel's length rounds to the nearest position. With a range of 0 to 10 on 8
  // to 192, Along puts 4 at 81, and 81 comes back as (730 + 92) / 184 = 4.
  return int(t.min + (offset + (to - from) / 2) / (to - from));
}

void Tell(HWND h, const Trackbar& t, int code) {
  // The two thumb codes carry the position, cut to 16 bits; TBM_GETPOS gives all of it. The parent
  // runs before the send returns, so callers move first and tell afterwards.
  const WORD shown = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? WORD(t.pos) : 0;
  SendMessageW(GetParent(h), Vertical(h) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, shown),
               reinterpret_cast<LPARAM>(h));
}

void MoveTo(HWND h, Trackbar& t, int pos, BOOL redraw = TRUE) {
  // std::clamp needs an upper bound that is not below the lower one, hence the inner max.
  pos = std::clamp(pos, t.min, std::max(t.min, t.max));
  if (pos == t.pos) return;
  t.pos = pos;
  if (redraw) InvalidateRect(h, nullptr, TRUE);
}

void SetRange(HWND h, Trackbar& t, int min, int max, BOOL redraw) {
  t.min = min;
  t.max = max;
  if (!t.page_set) t.page = std::max(1, (t.max - t.min) / 5);
  // Moving to the present position clamps it again: 80 becomes 50 when the maximum drops from 100
  // to 50. The parent is not told.
  MoveTo(h, t, t.pos, redraw);
  // Ticks and thumb shift with the range even when pos keeps its value, and then MoveTo repaints
  // nothing.
  if (redraw) InvalidateRect(h, nullptr, TRUE);
}

// The positions of the tick marks: both ends, and every tic_frequency
// between them with TBS_AUTOTICKS.
std::vector<int> Ticks(HWND h, const Trackbar& t) {
  std::vector<int> ticks;
  if (StyleOf(h) & TBS_NOTICKS) return ticks;
  ticks.push_back(t.min);
  // With a step of zero or less the loop would not advance to the maximum. Counting in 64 bits
  // lets the last step pass a maximum near INT_MAX without overflow.
  if ((StyleOf(h) & TBS_AUTOTICKS) && t.tic_frequency > 0) {
    for (int64_t p = int64_t(t.min) + t.tic_frequency; p < t.max; p += t.tic_frequency) ticks.push_back(int(p));
  }
  // The loop stops short of the maximum, so it is added once; a range of a single value has one
  // tick.
  if (t.max > t.min) ticks.push_back(t.max);
  return ticks;
}

void Paint(HWND h, const Trackbar& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH background = controls::ControlColour(h, WM_CTLCOLORSTATIC, dc);
  // WM_ERASEBKGND paints nothing, so the whole client area has to be filled here.
  FillRect(dc, &r, background ? background : GetSysColorBrush(COLOR_BTNFACE));
  const Geometry g = Measure(h);
  RECT channel = g.channel;
  // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows leaves the
  // edge standing.
  DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
  const DWORD style = StyleOf(h);
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNTEXT));
  HGDIOBJ old = SelectObject(dc, pen);
  const bool vertical = Vertical(h);
  for (int tick : Ticks(h, t)) {
    const int at = Along(h, t, g, tick);
    auto mark = [&](int from, int to) {
      if (vertical) {
        MoveToEx(dc, from, at, nullptr);
        LineTo(dc, to, at);
      } else {
        MoveToEx(dc, at, from, nullptr);
        LineTo(dc, at, to);
      }
    };
    // LineTo leaves out its end point: each mark is 3 pixels long and 2 away from the thumb.
    if (!(style & TBS_TOP) || (style & TBS_BOTH)) mark(g.thumb_across_to + 2, g.thumb_across_to + 5);
    if (style & (TBS_TOP | TBS_BOTH)) mark(g.thumb_across_from - 5, g.thumb_across_from - 2);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
  if (!(style & TBS_NOTHUMB)) {
    RECT thumb = ThumbRect(h, t);
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    if (!IsWindowEnabled(h)) FillRect(dc, &thumb, GetSysColorBrush(COLOR_BTNSHADOW));
  }
  if (GetFocus() == h) DrawFocusRect(dc, &r);
  EndPaint(h, &ps);
}

int AlongOf(HWND h, LPARAM lp) { return Vertical(h) ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp); }

void KeyDown(HWND h, Trackbar& t, WPARAM vk) {
  int code = -1, to = t.pos;
  switch (vk) {
    case VK_LEFT:
    case VK_UP: code = TB_LINEUP; to = t.pos - t.line; break;
    case VK_RIGHT:
    case VK_DOWN: code = TB_LINEDOWN; to = t.pos + t.line; break;
    case VK_PRIOR: code = TB_PAGEUP; to = t.pos - t.page; break;
    case VK_NEXT: code = TB_PAGEDOWN; to = t.pos + t.page; break;
    case VK_HOME: code = TB_TOP; to = t.min; break;
    case VK_END: code = TB_BOTTOM; to = t.max; break;
    default: return;
  }
  // The parent is told even when the clamp leaves the position alone: Right at 100 stays at 100
  // and still sends TB_LINEDOWN.
  MoveTo(h, t, to);
  Tell(h, t, code);
}

// Must name the same keys as KeyDown, so that each key that sends a move also sends TB_ENDTRACK on
// its release.
bool IsMoveKey(WPARAM vk) {
  return vk == VK_LEFT || vk == VK_UP || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_PRIOR || vk == VK_NEXT ||
         vk == VK_HOME || vk == VK_END;
}

}  // namespace

LRESULT CALLBACK TrackbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Trackbar* t = TrackbarOf(h);
  if (!t && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      controls::Attach<Trackbar>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
      controls::Detach<Trackbar>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE:
      // Without this a dialog would use the arrow keys to go from control to control.
      return DLGC_WANTARROWS;
    case WM_PAINT:
      Paint(h, *t);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      const RECT thumb = ThumbRect(h, *t);
      const int centre = Vertical(h) ? (thumb.top + thumb.bottom) / 2 : (thumb.left + thumb.right) / 2;
      // With the capture, moves and the release arrive here even outside the window.
      SetCapture(h);
      if (PtInRect(&thumb, pt) && !(StyleOf(h) & TBS_NOTHUMB)) {
        t->dragging = true;
        // Grabbed at 103 with the centre at 100, the offset is 3; a move to 113 then counts as
        // 110, and the thumb does not jump under the pointer.
        t->drag_offset = AlongOf(h, lp) - centre;
        return 0;
      }
      t->paging = true;
      const bool before = AlongOf(h, lp) < centre;
      MoveTo(h, *t, before ? t->pos - t->page : t->pos + t->page);
      Tell(h, *t, before ? TB_PAGEUP : TB_PAGEDOWN);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (t->dragging) {
        const int to = PosAt(h, *t, AlongOf(h, lp) - t->drag_offset);
        if (to != t->pos) {
          MoveTo(h, *t, to);
          Tell(h, *t, TB_THUMBTRACK);
        }
      }
      return 0;
    case WM_LBUTTONUP:
      if (t->dragging || t->paging) {
        // ReleaseCapture sends WM_CAPTURECHANGED, which clears both flags, so what was going on is
        // kept in a local first.
        const bool dragged = t->dragging;
        t->dragging = t->paging = false;
        if (GetCapture() == h) ReleaseCapture();
        if (dragged) Tell(h, *t, TB_THUMBPOSITION);
        Tell(h, *t, TB_ENDTRACK);
      }
      return 0;
    case WM_CAPTURECHANGED:
      t->dragging = t->paging = false;
      return 0;
    case WM_KEYDOWN:
      KeyDown(h, *t, wp);
      return 0;
    case WM_KEYUP:
      if (IsMoveKey(wp)) Tell(h, *t, TB_ENDTRACK);
      return 0;
    case TBM_GETPOS:
      return t->pos;
    case TBM_GETRANGEMIN:
      return t->min;
    case TBM_GETRANGEMAX:
      return t->max;
    case TBM_SETPOS:
      MoveTo(h, *t, int(lp), BOOL(wp));
      return 0;
    case TBM_SETRANGE:
      // The cast to short restores the sign: a low word of 65516 is -20. Wider ranges need the two
      // separate messages.
      SetRange(h, *t, short(LOWORD(lp)), short(HIWORD(lp)), BOOL(wp));
      return 0;
    case TBM_SETRANGEMIN:
      SetRange(h, *t, int(lp), t->max, BOOL(wp));
      return 0;
    case TBM_SETRANGEMAX:
      SetRange(h, *t, t->min, int(lp), BOOL(wp));
      return 0;
    case TBM_GETNUMTICS:
      return LRESULT(Ticks(h, *t).size());
    case TBM_SETTICFREQ:
      t->tic_frequency = int(wp);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TBM_SETPAGESIZE: {
      const int previous = t->page;
      t->page = int(lp);
      // From here on SetRange leaves the page alone.
      t->page_set = true;
      return previous;
    }
    case TBM_GETPAGESIZE:
      return t->page;
    case TBM_SETLINESIZE: {
      const int previous = t->line;
      t->line = int(lp);
      return previous;
    }
    case TBM_GETLINESIZE:
      return t->line;
    case TBM_GETTHUMBRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = ThumbRect(h, *t);
      return 0;
    case TBM_GETCHANNELRECT:
      if (lp) *reinterpret_cast<RECT*>(lp) = Measure(h).channel;
      return 0;
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::commctrl
