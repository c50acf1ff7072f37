// The lines of an EDIT, where its characters stand and how far it is
// scrolled. Texts of these fields are short (addresses, summaries), so
// lines are laid out again whenever they are asked for.
#include "controls/edit_state.h"

namespace velwin::controls {
namespace {

int Width(HWND h, const Edit& e, const std::u16string& shown, size_t from, size_t to) {
  return TextWidth(h, e.font, std::u16string_view(shown).substr(from, to - from));
}

// Wraps one paragraph [start, end) into lines no wider than `width`: after
// the last space that fits, or inside a word too long for a line.
void WrapParagraph(HWND h, const Edit& e, size_t start, size_t end, int width, std::vector<EditLine>* out) {
  const std::u16string& t = e.text;
  size_t s = start;
  while (end - s > 1 && Width(h, e, t, s, end) > width) {
    size_t fits = s + 1;  // at least one character a line
    while (fits < end && Width(h, e, t, s, fits + 1) <= width) ++fits;
    size_t brk = fits;
    if (t[fits] == u' ') {
      // The spaces after a word hang past the edge on its line.
      while (brk < end && t[brk] == u' ') ++brk;
    } else {
      size_t b = fits;
      while (b > s + 1 && t[b - 1] != u' ') --b;
      if (t[b - 1] == u' ') brk = b;
    }
    if (brk >= end) break;
    out->push_back({s, brk});
    s = brk;
  }
  out->push_back({s, end});
}

}  // namespace

bool IsMultiLine(HWND h) { return (StyleOf(h) & ES_MULTILINE) != 0; }

bool Wraps(HWND h) {
  const DWORD style = StyleOf(h);
  return (style & ES_MULTILINE) && !(style & (ES_AUTOHSCROLL | WS_HSCROLL));
}

std::u16string ShownText(HWND h, const Edit& e) {
  if (e.password && !IsMultiLine(h)) return std::u16string(e.text.size(), e.password);
  return e.text;
}

RECT FormatRect(HWND h, const Edit& e) {
  if (e.has_rect) return e.rect;
  RECT r;
  GetClientRect(h, &r);
  return {r.left + kEditMargin, r.top + kEditMargin, std::max(r.left + kEditMargin, r.right - kEditMargin),
          std::max(r.top + kEditMargin, r.bottom - kEditMargin)};
}

int LineHeight(const Edit& e) { return std::max(1, FontHeight(e.font)); }

size_t VisibleLines(HWND h, const Edit& e) {
  const RECT r = FormatRect(h, e);
  return size_t(std::max(1, int(r.bottom - r.top) / LineHeight(e)));
}

std::vector<EditLine> Lines(HWND h, const Edit& e) {
  std::vector<EditLine> lines;
  const size_t n = e.text.size();
  if (!IsMultiLine(h)) {
    lines.push_back({0, n});
    return lines;
  }
  const bool wrap = Wraps(h);
  const RECT r = FormatRect(h, e);
  const int width = int(r.right - r.left);
  size_t start = 0;
  for (;;) {
    const size_t brk = e.text.find(u"\r\n", start);
    const size_t end = brk == std::u16string::npos ? n : brk;
    if (wrap) WrapParagraph(h, e, start, end, width, &lines);
    else lines.push_back({start, end});
    if (brk == std::u16string::npos) break;
    start = brk + 2;
  }
  return lines;
}

size_t LineOf(const std::vector<EditLine>& lines, size_t position) {
  size_t i = 0;
  while (i + 1 < lines.size() && lines[i + 1].start <= position) ++i;
  return i;
}

int LineLeft(HWND h, const Edit& e, const std::u16string& shown, const EditLine& line) {
  const RECT r = FormatRect(h, e);
  const int room = int(r.right - r.left);
  const int width = Width(h, e, shown, line.start, line.end);
  if (width >= room) return r.left;
  switch (StyleOf(h) & 3) {
    case ES_CENTER: return r.left + (room - width) / 2;
    case ES_RIGHT: return r.right - width;
    default: return r.left;
  }
}

POINT PointOf(HWND h, const Edit& e, size_t position) {
  const std::vector<EditLine> lines = Lines(h, e);
  const std::u16string shown = ShownText(h, e);
  const size_t i = LineOf(lines, position);
  const EditLine& line = lines[i];
  const size_t at = std::clamp(position, line.start, line.end);
  const RECT r = FormatRect(h, e);
  return {LineLeft(h, e, shown, line) + Width(h, e, shown, line.start, at) - e.x_scroll,
          r.top + (LONG(i) - LONG(e.top_line)) * LineHeight(e)};
}

size_t PositionAt(HWND h, const Edit& e, POINT at) {
  const std::vector<EditLine> lines = Lines(h, e);
  const std::u16string shown = ShownText(h, e);
  const RECT r = FormatRect(h, e);
  LONG row = 0;
  if (IsMultiLine(h)) {
    const LONG dy = at.y - r.top;
    row = dy >= 0 ? dy / LineHeight(e) : -1 - (-dy - 1) / LineHeight(e);
  }
  const size_t i = size_t(std::clamp<LONG>(LONG(e.top_line) + row, 0, LONG(lines.size()) - 1));
  const EditLine& line = lines[i];
  const int x = at.x + e.x_scroll - LineLeft(h, e, shown, line);
  // A wrapped line's end is the next line's start: the caret stays on this
  // line before its last character.
  const bool wrapped = i + 1 < lines.size() && lines[i + 1].start == line.end;
  const size_t last = wrapped && line.end > line.start ? line.end - 1 : line.end;
  for (size_t p = line.start; p < last; ++p) {
    const int left = Width(h, e, shown, line.start, p);
    const int right = Width(h, e, shown, line.start, p + 1);
    if (x < (left + right) / 2) return p;
  }
  return last;
}

void ScrollToCaret(HWND h, Edit& e) {
  const std::vector<EditLine> lines = Lines(h, e);
  const RECT r = FormatRect(h, e);
  const size_t i = LineOf(lines, e.caret);
  if (IsMultiLine(h)) {
    const size_t visible = VisibleLines(h, e);
    if (i < e.top_line) e.top_line = i;
    if (i >= e.top_line + visible) e.top_line = i + 1 - visible;
    e.top_line = std::min(e.top_line, lines.size() > visible ? lines.size() - visible : 0);
  }
  if (Wraps(h)) {
    e.x_scroll = 0;
    return;
  }
  // Sideways: the caret's column in view, and no blank scrolled in past
  // the end of its line.
  const std::u16string shown = ShownText(h, e);
  const EditLine& line = lines[i];
  const int room = int(r.right - r.left);
  const int caret = LineLeft(h, e, shown, line) - r.left + Width(h, e, shown, line.start, std::clamp(e.caret, line.start, line.end));
  if (caret - e.x_scroll > room - 1) e.x_scroll = caret - (room - 1);
  if (caret < e.x_scroll) e.x_scroll = caret;
  const int width = Width(h, e, shown, line.start, line.end);
  e.x_scroll = std::clamp(e.x_scroll, 0, std::max(0, width + 1 - room));
}

void ScrollToLine(HWND h, Edit& e, LONG_PTR line) {
  const size_t count = Lines(h, e).size();
  const size_t visible = VisibleLines(h, e);
  const LONG_PTR last = LONG_PTR(count > visible ? count - visible : 0);
  e.top_line = size_t(std::clamp<LONG_PTR>(line, 0, last));
}

}  // namespace velwin::controls
