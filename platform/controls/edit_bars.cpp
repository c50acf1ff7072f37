// The standard bars of an EDIT made with WS_VSCROLL or WS_HSCROLL: the
// vertical one spans the lines with a page of the lines shown and stands at
// the first one; the horizontal one spans the widest line in pixels. An
// edit keeps its bars shown, disabled while everything fits.
#include <algorithm>

#include "controls/edit_state.h"
#include "scrollbar/scroll_internal.h"

namespace velwin::controls {
namespace {

int Widest(HWND h, const Edit& e, const std::vector<EditLine>& lines) {
  const std::u16string shown = ShownText(h, e);
  int widest = 0;
  for (const EditLine& line : lines)
    widest = std::max(widest, TextWidth(h, e.font, std::u16string_view(shown).substr(line.start, line.end - line.start)));
  return widest;
}

int Room(HWND h, const Edit& e) {
  const RECT r = FormatRect(h, e);
  return int(r.right - r.left);
}

}  // namespace

void UpdateBars(HWND h, const Edit& e) {
  const DWORD style = StyleOf(h);
  if (!(style & (WS_VSCROLL | WS_HSCROLL))) return;
  const std::vector<EditLine> lines = Lines(h, e);
  if (style & WS_VSCROLL)
    scroll::SetRowBar(h, int(lines.size()), int(VisibleLines(h, e)), IsMultiLine(h) ? int(e.top_line) : 0, true);
  if (style & WS_HSCROLL) {
    // One pixel more than the widest line: the caret after its end.
    const SCROLLINFO si{sizeof si, SIF_ALL | SIF_DISABLENOSCROLL, 0, Widest(h, e, lines), UINT(std::max(0, Room(h, e))),
                        e.x_scroll, 0};
    SetScrollInfo(h, SB_HORZ, &si, TRUE);
  }
}

void ScrollSideways(HWND h, Edit& e, WORD code, WORD thumb) {
  if (Wraps(h)) return;
  const int room = Room(h, e);
  const int line = std::max(1, TextWidth(h, e.font, u"x"));
  const int last = std::max(0, Widest(h, e, Lines(h, e)) + 1 - room);
  e.x_scroll = scroll::Scrolled(code, e.x_scroll, line, std::max(1, room), thumb, last);
}

}  // namespace velwin::controls
