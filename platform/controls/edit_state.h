#pragma once
// What an EDIT keeps, and how its text is laid out: the lines (at "\r\n"
// and, for a multi-line field that does not scroll sideways, wrapped at
// words), the caret's place and the scrolling that keeps it in view.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/controls_internal.h"

namespace velwin::controls {

constexpr int kEditMargin = 1;

struct Edit {
  std::u16string text;
  size_t anchor = 0, caret = 0;  // the selection runs between them
  size_t limit = 30000;
  HFONT font = nullptr;
  WCHAR password = 0;  // shown in place of each character; 0 shows the text
  bool modified = false;
  bool can_undo = false;
  std::u16string undo_text;
  size_t undo_anchor = 0, undo_caret = 0;
  bool has_rect = false;  // a formatting rectangle the program set
  RECT rect{};
  int x_scroll = 0;       // pixels of the lines scrolled off to the left
  size_t top_line = 0;    // the first line shown (multi-line)
  bool selecting = false; // the left button is down: moving drags the caret
  int wheel = 0;          // what the wheel turned short of a notch

  size_t Start() const { return std::min(anchor, caret); }
  size_t End() const { return std::max(anchor, caret); }
};

// One line of the text: [start, end), without its "\r\n".
struct EditLine {
  size_t start = 0, end = 0;
};

bool IsMultiLine(HWND h);
// A multi-line field without ES_AUTOHSCROLL and WS_HSCROLL wraps its lines.
bool Wraps(HWND h);
// The text as shown: the password character in place of each character.
std::u16string ShownText(HWND h, const Edit& e);
// The rectangle the text is laid out and drawn in.
RECT FormatRect(HWND h, const Edit& e);
int LineHeight(const Edit& e);
// How many whole lines the formatting rectangle holds (at least one).
size_t VisibleLines(HWND h, const Edit& e);
std::vector<EditLine> Lines(HWND h, const Edit& e);
// The line a character position lies on (a position at a wrap belongs to
// the line it starts).
size_t LineOf(const std::vector<EditLine>& lines, size_t position);
// The left edge of a line's text before scrolling (its alignment).
int LineLeft(HWND h, const Edit& e, const std::u16string& shown, const EditLine& line);
// The caret's client x and y for a position.
POINT PointOf(HWND h, const Edit& e, size_t position);
// The position nearest to a client point.
size_t PositionAt(HWND h, const Edit& e, POINT at);
// Scrolls so that the caret is in view (and no farther than the text needs).
void ScrollToCaret(HWND h, Edit& e);
// Sets the first line shown, kept within the text.
void ScrollToLine(HWND h, Edit& e, LONG_PTR line);
// Sets the field's WS_VSCROLL / WS_HSCROLL bars to its lines and scrolling.
void UpdateBars(HWND h, const Edit& e);
// A WM_HSCROLL request: the pixels scrolled off to the left, within the
// widest line.
void ScrollSideways(HWND h, Edit& e, WORD code, WORD thumb);

}  // namespace velwin::controls
