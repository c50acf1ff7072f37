// The list view, shown as a report: a header row of columns, then one row
// per item with its subitem texts.
#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "commctrl/message_table.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/imagelist.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

using controls::StyleOf;

// Implements a report-style list window: a table maps messages to small handlers that work on the
// ListView state, which is attached at WM_NCCREATE and detached at WM_NCDESTROY. Handlers change
// columns, items or scroll offsets and invalidate the window, while painting, hit tests and item
// rectangles take their geometry from the same few helpers. ListViewProc then brings the scroll
// bars in line with the result. Selection and focus changes go through ChangeState, which asks the
// parent and then tells it. The parent's code may alter or destroy the view during a notification,
// which is why several functions look the state up again afterwards.
struct Column {
  std::u16string text;
  int fmt = LVCFMT_LEFT;
  int width = 0;
  // Stays with the column when others are inserted or deleted before it, so the order of columns
  // and the order of an item's texts may differ.
  int sub_item = 0;
};

struct Item {
  std::vector<std::u16string> texts;  // by subitem; missing ones are empty
  // Selection and focus bits, plus a state image number in which 1 is an unchecked box and 2 a
  // checked one.
  UINT state = 0;
  int image = 0;
  LPARAM param = 0;
  int indent = 0;
};

struct ListView {
  std::vector<Column> columns;
  std::vector<Item> items;
  DWORD ex_style = 0;
  HFONT font = nullptr;
  // Index of the first row shown. A handler may leave it too large for the rows that remain;
  // SyncBar clamps it afterwards unless LVS_NOSCROLL is set.
  int top = 0;
  int left = 0;  // pixels scrolled to the right
  int mark = -1;  // where a shift-click range starts
  bool clicked = false;  // a press waits for its release to send NM_CLICK
  // What the press landed on; the click notification reports this and not what lies under the
  // release.
  int clicked_item = -1;
  int clicked_sub_item = 0;
  HIMAGELIST images[3] = {};  // by LVSIL_*; the report shows the small ones
  int wheel = 0;              // a wheel's turn short of a notch
  bool syncing = false;       // the bar is being set
};

// Callers test the result for null, which is how they notice that the view went away during a
// notification.
ListView* Of(HWND h) { return controls::StateOf<ListView>(h); }

constexpr int kCheckSize = 13;
constexpr int kCellPadding = 6;

// The size of the small images, 0 x 0 without them.
SIZE SmallImageSize(const ListView& l) {
  // The list is asked each time and nothing is cached, so a list destroyed elsewhere gives 0 x 0,
  // because ImageList_GetIconSize refuses handles no longer alive.
  int cx = 0, cy = 0;
  if (l.images[LVSIL_SMALL] && ImageList_GetIconSize(l.images[LVSIL_SMALL], &cx, &cy)) return SIZE{cx, cy};
  return SIZE{0, 0};
}
int RowHeight(const ListView& l) {
  // The tallest of text, check box and image decides. A font 16 pixels high with check boxes and
  // 32-pixel images gives 19, 17 and 33, so rows are 33 high. Rows and HitTest divide by this, so
  // it must stay above zero.
  return std::max({controls::FontHeight(l.font) + 3, (l.ex_style & LVS_EX_CHECKBOXES) ? kCheckSize + 4 : 0,
                   SmallImageSize(l).cy > 0 ? int(SmallImageSize(l).cy) + 1 : 0});
}
int HeaderHeight(HWND h, const ListView& l) {
  // Zero means no header at all; Paint tests for it to skip drawing one.
  return (StyleOf(h) & LVS_NOCOLUMNHEADER) ? 0 : controls::FontHeight(l.font) + 7;
}
int Rows(HWND h, const ListView& l) {
  RECT r;
  GetClientRect(h, &r);
  // Counts whole rows only: a client 200 high with a header of 23 and rows of 19 gives 177 / 19 =
  // 9. The minimum of 1 keeps paging and scroll limits meaningful in a window too small for a row.
  return std::max(1, (int(r.bottom) - HeaderHeight(h, l)) / RowHeight(l));
}
// Measured from the row's start, before horizontal scrolling. Passing the number of columns gives
// the right edge of the last one.
int ColumnLeft(const ListView& l, int column) {
  int x = 0;
  for (int c = 0; c < column && c < int(l.columns.size()); ++c) x += l.columns[size_t(c)].width;
  return x;
}
// The whole row's width: the columns', or the client's without columns.
int RowWidth(HWND h, const ListView& l) {
  if (l.columns.empty()) {
    RECT r;
    GetClientRect(h, &r);
    return r.right;
  }
  return ColumnLeft(l, int(l.columns.size()));
}
RECT RowRect(HWND h, const ListView& l, int index) {
  // The vertical scroll is already counted here, but the horizontal one is not: callers shift the
  // result by -l.left. With a header of 23, rows of 19 and top 5, item 7 spans y 61 to 80.
  const int y = HeaderHeight(h, l) + (index - l.top) * RowHeight(l);
  return RECT{0, y, RowWidth(h, l), y + RowHeight(l)};
}
int CheckWidth(const ListView& l) { return (l.ex_style & LVS_EX_CHECKBOXES) ? kCheckSize + 4 : 0; }
// Room of the small image before the first column's text.
int ImageWidth(const ListView& l) { return SmallImageSize(l).cx > 0 ? int(SmallImageSize(l).cx) + 2 : 0; }

std::u16string TextAt(const Item& item, int sub_item) {
  return sub_item >= 0 && sub_item < int(item.texts.size()) ? item.texts[size_t(sub_item)] : std::u16string();
}
// A column shows the subitem it names.
int SubItemOf(const ListView& l, int column) {
  // Without columns the answer is 0, so such a view still shows each item's main text.
  return column < int(l.columns.size()) ? l.columns[size_t(column)].sub_item : 0;
}

bool Valid(const ListView& l, int index) { return index >= 0 && index < int(l.items.size()); }

LRESULT Notify(HWND h, UINT code, NMHDR* header) { return NotifyParent(h, code, header); }

// Offers a state change to the parent and makes it; false when the parent
// refused it. Nothing is sent when nothing changes.
bool ChangeState(HWND h, ListView& l, int index, UINT state, UINT mask) {
  if (!Valid(l, index)) return false;
  const UINT old_state = l.items[size_t(index)].state;
  // Bits outside the mask keep their value: a selected item (2) given state 1 with mask 1, the
  // focus, becomes 3.
  const UINT new_state = (old_state & ~mask) | (state & mask);
  if (new_state == old_state) return true;
  NMLISTVIEW nm{};
  nm.iItem = index;
  nm.uChanged = LVIF_STATE;
  nm.uNewState = new_state;
  nm.uOldState = old_state;
  nm.lParam = l.items[size_t(index)].param;
  if (Notify(h, LVN_ITEMCHANGING, &nm.hdr)) return false;
  ListView* again = Of(h);  // the parent may have destroyed us
  if (!again || !Valid(*again, index)) return false;
  again->items[size_t(index)].state = new_state;
  InvalidateRect(h, nullptr, TRUE);
  // Filled afresh because the parent received a pointer to the structure and may have written into
  // it.
  nm = NMLISTVIEW{};
  nm.iItem = index;
  nm.uChanged = LVIF_STATE;
  nm.uNewState = new_state;
  nm.uOldState = old_state;
  nm.lParam = again->items[size_t(index)].param;
  Notify(h, LVN_ITEMCHANGED, &nm.hdr);
  // True says that the change was made, not that the view still exists, since LVN_ITEMCHANGED has
  // just run the parent's code.
  return true;
}

// Sets state bits of one item (or of every item for -1), keeping the
// rules: one focused item; one selected item with LVS_SINGLESEL.
bool SetItemState(HWND h, ListView& l, int index, UINT state, UINT mask) {
  if (index == -1) {
    bool all = true;
    // The call stands to the left of &&, so a refusal for one item doesn't keep the others from
    // being tried.
    for (int i = 0; i < int(l.items.size()); ++i) all = ChangeState(h, l, i, state, mask) && all;
    return all;
  }
  if (!Valid(l, index)) return false;
  // True only when the focus is being given; taking it away leaves the other items alone.
  const bool focusing = (mask & state & LVIS_FOCUSED) != 0;
  const bool selecting = (mask & state & LVIS_SELECTED) && (StyleOf(h) & LVS_SINGLESEL);
  // The other items give up their bits before the target gets them, so the parent hears of the
  // losses first.
  for (int i = 0; i < int(l.items.size()) && (focusing || selecting); ++i) {
    if (i == index) continue;
    // Both bits go in one change, so an item that loses selection and focus is announced once.
    const UINT drop = (focusing ? LVIS_FOCUSED : 0u) | (selecting ? LVIS_SELECTED : 0u);
    if (l.items[size_t(i)].state & drop) ChangeState(h, l, i, 0, drop);
  }
  // The mark moves only to an item that wasn't selected yet. Giving just the focus leaves it, so
  // Ctrl with an arrow key doesn't start a new range.
  if ((state & mask & LVIS_SELECTED) && !(l.items[size_t(index)].state & LVIS_SELECTED)) l.mark = index;
  return ChangeState(h, l, index, state, mask);
}

int Focused(const ListView& l) {
  for (int i = 0; i < int(l.items.size()); ++i)
    if (l.items[size_t(i)].state & LVIS_FOCUSED) return i;
  // KeyDown calculates with this -1, so it must stay one below the first index.
  return -1;
}

void EnsureVisible(HWND h, ListView& l, int index) {
  if (!Valid(l, index)) return;
  const int rows = Rows(h, l);
  // Scrolls no further than needed. With 9 rows and top 5, item 2 sets top to 2, while item 20
  // sets it to 12, so that rows 12 to 20 show.
  if (index < l.top) l.top = index;
  if (index >= l.top + rows) l.top = index - rows + 1;
  InvalidateRect(h, nullptr, TRUE);
}

// The item and column under a client point; -1 for none.
struct Hit {
  int item = -1;
  int sub_item = -1;
  UINT flags = LVHT_NOWHERE;
};
Hit HitTest(HWND h, const ListView& l, POINT pt) {
  Hit hit;
  const int header = HeaderHeight(h, l);
  // Leaving here for points above the rows also keeps the division below from rounding a negative
  // offset up to row 0.
  if (pt.y < header || pt.x < 0) return hit;
  // From here x is in row coordinates, as ColumnLeft measures: with 50 pixels scrolled away, a
  // click at 10 becomes 60.
  pt.x += l.left;
  const int index = l.top + (pt.y - header) / RowHeight(l);
  if (!Valid(l, index) || pt.x >= RowWidth(h, l)) return hit;
  // Ends at the last column that starts at or before the point: with widths 100 and 80, x = 130
  // gives column 1. A column of zero width is stepped over and can't be hit.
  int column = 0;
  while (column + 1 < int(l.columns.size()) && pt.x >= ColumnLeft(l, column + 1)) ++column;
  hit.sub_item = l.columns.empty() ? 0 : column;
  const bool full_row = l.ex_style & LVS_EX_FULLROWSELECT;
  // The check box takes the start of the first column; without LVS_EX_CHECKBOXES its width is 0
  // and this branch is never taken.
  if (column == 0 && pt.x < CheckWidth(l)) {
    hit.item = index;
    hit.flags = LVHT_ONITEMSTATEICON;
  } else if (column == 0 || full_row) {
    hit.item = index;
    hit.flags = LVHT_ONITEMLABEL;
  } else {
    hit.item = index;  // beside the item: answered for subitem hit tests only
    hit.flags = LVHT_NOWHERE;
  }
  return hit;
}

// The state image number sits in bits 12 to 15, so unchecked is 0x1000 and checked is 0x2000.
UINT CheckState(bool checked) { return INDEXTOSTATEIMAGEMASK(checked ? 2 : 1); }
// An item with no state image counts as unchecked, so its first toggle checks it.
bool Checked(const Item& item) { return (item.state & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2); }

void ToggleCheck(HWND h, ListView& l, int index) {
  if (!(l.ex_style & LVS_EX_CHECKBOXES) || !Valid(l, index)) return;
  // The mask covers only the state image, so toggling leaves selection and focus as they are, and
  // the parent can refuse it like other changes.
  ChangeState(h, l, index, CheckState(!Checked(l.items[size_t(index)])), LVIS_STATEIMAGEMASK);
}

// A press on an item: the selection as the keys held ask, then the focus.
void Press(HWND h, ListView& l, int index, WPARAM keys) {
  const bool single = StyleOf(h) & LVS_SINGLESEL;
  if (index < 0) {
    // A press on empty space clears the selection but keeps the focus and the mark; with Ctrl or
    // Shift held it changes nothing.
    if (!(keys & (MK_CONTROL | MK_SHIFT))) SetItemState(h, l, -1, 0, LVIS_SELECTED);
    return;
  }
  if ((keys & MK_CONTROL) && !single) {
    const bool selected = l.items[size_t(index)].state & LVIS_SELECTED;
    // Ctrl flips this item's selection and gives it the focus. The other items lose the focus but
    // stay selected, because single selection was ruled out above.
    SetItemState(h, l, index, LVIS_FOCUSED | (selected ? 0u : LVIS_SELECTED), LVIS_FOCUSED | LVIS_SELECTED);
    return;
  }
  // Without a valid mark there is no start for a range, and the press is treated as a plain one.
  if ((keys & MK_SHIFT) && !single && Valid(l, l.mark)) {
    // The range runs either way: mark 7 and a press on 3 select items 3 to 7.
    const int from = std::min(l.mark, index), to = std::max(l.mark, index);
    const int mark = l.mark;
    for (int i = 0; i < int(l.items.size()); ++i) {
      if (i < from || i > to) ChangeState(h, l, i, 0, LVIS_SELECTED);
    }
    for (int i = from; i <= to; ++i) ChangeState(h, l, i, LVIS_SELECTED, LVIS_SELECTED);
    SetItemState(h, l, index, LVIS_FOCUSED, LVIS_FOCUSED);
    // Handlers of the notifications above may select items and so move the mark; putting it back
    // lets the next Shift press extend from the same item.
    l.mark = mark;
    return;
  }
  // Each other item loses its selection and focus in one change.
  for (int i = 0; i < int(l.items.size()); ++i) {
    const UINT drop = l.items[size_t(i)].state & (LVIS_SELECTED | LVIS_FOCUSED);
    if (i != index && drop) ChangeState(h, l, i, 0, drop);
  }
  // The others were cleared above, so this needs no SetItemState. Pressing an item already
  // selected and focused sends no change for it.
  ChangeState(h, l, index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  l.mark = index;
}

void NotifyClick(HWND h, UINT code, int item, int sub_item, POINT pt, WPARAM keys) {
  NMITEMACTIVATE nm{};
  nm.iItem = item;
  // A click on no item is still reported, as item -1 with subitem 0.
  nm.iSubItem = item < 0 ? 0 : sub_item;
  nm.ptAction = pt;
  nm.uKeyFlags = UINT(keys & (MK_CONTROL | MK_SHIFT));
  Notify(h, code, &nm.hdr);
}

void KeyDown(HWND h, WPARAM vk) {
  NMLVKEYDOWN nm{};
  nm.wVKey = WORD(vk);
  // The parent hears of the key first, even of keys the view doesn't use, and may change the
  // items; counts and focus are therefore read only after this.
  Notify(h, LVN_KEYDOWN, &nm.hdr);
  ListView* again = Of(h);
  if (!again || again->items.empty()) return;
  ListView& m = *again;
  const int count = int(m.items.size());
  const int focused = Focused(m);
  const int page = Rows(h, m);
  int to;
  switch (vk) {
    // Without a focused item, focused is -1: up gives max(0, -2) and down gives min(count - 1, 0),
    // so both start at the first item.
    case VK_UP: to = std::max(0, focused - 1); break;
    case VK_DOWN: to = std::min(count - 1, focused + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    // Paging moves one row less than a page to keep an overlap: with 9 rows and the focus on 20,
    // it goes to 12 or, in a long enough list, to 28.
    case VK_PRIOR: to = std::max(0, focused - page + 1); break;
    case VK_NEXT: to = std::min(count - 1, std::max(0, focused) + page - 1); break;
    // Space moves nowhere, so it returns before the code that needs a target row. ToggleCheck
    // itself rejects -1 when no item has the focus.
    case VK_SPACE:
      if (m.ex_style & LVS_EX_CHECKBOXES) {
        ToggleCheck(h, m, focused);
      } else if (focused >= 0) {
        SetItemState(h, m, focused, LVIS_SELECTED, LVIS_SELECTED);
      }
      return;
    default: return;
  }
  // The high bit of GetKeyState means that the key is down, and it makes the short negative.
  const bool control = GetKeyState(VK_CONTROL) < 0;
  if (control && !(StyleOf(h) & LVS_SINGLESEL)) {
    SetItemState(h, m, to, LVIS_FOCUSED, LVIS_FOCUSED);  // moves the focus only
  } else {
    // Takes the path of a mouse press, so Shift with an arrow key extends the range from the mark.
    // With LVS_SINGLESEL, Ctrl ends up here too and the selection moves with the focus.
    Press(h, m, to, GetKeyState(VK_SHIFT) < 0 ? MK_SHIFT : 0);
  }
  EnsureVisible(h, m, to);
}

int AutoWidth(HWND h, const ListView& l, int column, bool header) {
  // Starts from the header text only when asked to, then measures this column's text in every
  // item, so the cost grows with the list.
  int widest = header ? controls::TextWidth(h, l.font, l.columns[size_t(column)].text) : 0;
  for (const Item& item : l.items)
    widest = std::max(widest, controls::TextWidth(h, l.font, TextAt(item, SubItemOf(l, column))));
  // Adds what Paint takes off again: padding on both sides and, in the first column, the box and
  // the image. Text 80 wide with check boxes and 16-pixel images needs 80 + 12 + 17 + 18 = 127.
  widest += 2 * kCellPadding + (column == 0 ? CheckWidth(l) + ImageWidth(l) : 0);
  if (header && column + 1 == int(l.columns.size())) {
    // The last column takes what is left of the client area.
    RECT r;
    GetClientRect(h, &r);
    // With a client 400 wide and 250 taken by the columns before it, the last column gets at least
    // 150.
    widest = std::max(widest, int(r.right) - ColumnLeft(l, column));
  }
  return widest;
}

void DrawCell(HDC dc, const std::u16string& text, RECT cell, int fmt) {
  // The rectangle came by value, so the caller's cell keeps its full width.
  InflateRect(&cell, -kCellPadding, 0);
  // The low two bits hold the alignment; masking keeps other format flags from upsetting the
  // comparison.
  const UINT align = (fmt & 3) == LVCFMT_RIGHT ? DT_RIGHT : (fmt & 3) == LVCFMT_CENTER ? DT_CENTER : DT_LEFT;
  // DT_NOPREFIX shows an ampersand as itself instead of underlining the next letter.
  DrawTextW(dc, text.c_str(), int(text.size()), &cell, align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

void Paint(HWND h, const ListView& l) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT client;
  GetClientRect(h, &client);
  // The whole client area is filled on each paint, which is why OnEraseBackground has nothing to
  // do.
  FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
  if (l.font) SelectObject(dc, l.font);
  SetBkMode(dc, TRANSPARENT);
  // Rows and the header move left by what is scrolled.
  const int dx = -l.left;
  const bool focused = GetFocus() == h;
  const bool enabled = IsWindowEnabled(h);
  const int header = HeaderHeight(h, l);
  const int row = RowHeight(l);
  // At least one cell per row is drawn, so items show their main text even before a column exists.
  const int columns = std::max(1, int(l.columns.size()));
  // Goes on while a row's top edge lies inside the client, so the cut-off row at the bottom is
  // painted although Rows doesn't count it.
  for (int i = l.top; i < int(l.items.size()) && header + (i - l.top) * row < client.bottom; ++i) {
    const Item& item = l.items[size_t(i)];
    RECT bounds = RowRect(h, l, i);
    OffsetRect(&bounds, dx, 0);
    // Without the focus a selection is shown only under LVS_SHOWSELALWAYS, and then in the button
    // colour.
    const bool selected = (item.state & LVIS_SELECTED) && (focused || (StyleOf(h) & LVS_SHOWSELALWAYS));
    RECT label = bounds;
    // The highlight starts after the check box and, unless full rows are selected, ends with the
    // first column.
    label.left = CheckWidth(l) + dx;
    if (!(l.ex_style & LVS_EX_FULLROWSELECT) && !l.columns.empty()) label.right = l.columns[0].width + dx;
    if (selected) FillRect(dc, &label, GetSysColorBrush(focused ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
    if (l.ex_style & LVS_EX_CHECKBOXES) {
      RECT box{2 + dx, bounds.top + (row - kCheckSize) / 2, 2 + kCheckSize + dx, bounds.top + (row - kCheckSize) / 2 + kCheckSize};
      DrawFrameControl(dc, &box, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT | (Checked(item) ? DFCS_CHECKED : 0u));
    }
    for (int c = 0; c < columns; ++c) {
      RECT cell{ColumnLeft(l, c) + dx, bounds.top, l.columns.empty() ? bounds.right : ColumnLeft(l, c + 1) + dx, bounds.bottom};
      if (c == 0) {
        cell.left += CheckWidth(l);
        // An image index past the list shows no picture but keeps the room.
        if (const int room = ImageWidth(l); room > 0) {
          const HIMAGELIST small = l.images[LVSIL_SMALL];
          if (item.image >= 0 && item.image < ImageList_GetImageCount(small))
            ImageList_Draw(small, item.image, dc, cell.left + 2, bounds.top + (row - SmallImageSize(l).cy) / 2,
                           ILD_TRANSPARENT);
          cell.left += room;
        }
      }
      // The highlight's text colour belongs only on cells that lie on the highlight fill; on the
      // paler unfocused selection the normal text colour stays.
      const bool highlighted = selected && focused && (c == 0 || (l.ex_style & LVS_EX_FULLROWSELECT));
      SetTextColor(dc, GetSysColor(!enabled ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
      DrawCell(dc, TextAt(item, SubItemOf(l, c)), cell, l.columns.empty() ? LVCFMT_LEFT : l.columns[size_t(c)].fmt);
    }
    if (focused && (item.state & LVIS_FOCUSED)) DrawFocusRect(dc, &label);
  }
  if (l.ex_style & LVS_EX_GRIDLINES) {
    HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNFACE));
    HGDIOBJ old = SelectObject(dc, pen);
    // Each line takes the last pixel of its row: with a header of 23 and rows of 19 the lines are
    // at 41, 60 and so on. They continue below the last item to the bottom edge.
    for (int y = header + row - 1; y < client.bottom; y += row) {
      MoveToEx(dc, 0, y, nullptr);
      LineTo(dc, client.right, y);
    }
    for (int c = 1; c <= int(l.columns.size()); ++c) {
      MoveToEx(dc, ColumnLeft(l, c) - 1 + dx, header, nullptr);
      LineTo(dc, ColumnLeft(l, c) - 1 + dx, client.bottom);
    }
    // The pen has to be out of the device context before it is deleted.
    SelectObject(dc, old);
    DeleteObject(pen);
  }
  if (header) {
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    // The band spans the client, so the space right of the last column looks like header too.
    RECT band{0, 0, client.right, header};
    FillRect(dc, &band, GetSysColorBrush(COLOR_BTNFACE));
    for (int c = 0; c < int(l.columns.size()); ++c) {
      RECT cell{ColumnLeft(l, c) + dx, 0, ColumnLeft(l, c + 1) + dx, header};
      RECT edge = cell;
      DrawEdge(dc, &edge, EDGE_RAISED, BF_RECT | BF_SOFT);
      DrawCell(dc, l.columns[size_t(c)].text, cell, l.columns[size_t(c)].fmt);
    }
  }
  EndPaint(h, &ps);
}

// Text into the caller's buffer, cut to its size.
int CopyText(const std::u16string& text, LPWSTR buffer, int capacity) {
  // The capacity includes the terminating zero: "hello" into a buffer of 4 gives "hel" and the
  // answer 3. Without a usable buffer nothing is written.
  if (!buffer || capacity <= 0) return 0;
  const size_t n = std::min(text.size(), size_t(capacity - 1));
  text.copy(buffer, n);
  buffer[n] = 0;
  return int(n);
}

bool SetItem(HWND h, ListView& l, const LVITEMW& in) {
  if (!Valid(l, in.iItem) || in.iSubItem < 0) return false;
  Item& item = l.items[size_t(in.iItem)];
  if (in.mask & LVIF_TEXT) {
    // Texts are stored here and never asked from the parent on demand, so callback text is
    // refused.
    if (in.pszText == LPSTR_TEXTCALLBACKW) return false;
    // Setting subitem 3 of an item with one text grows the list to four, leaving 1 and 2 empty.
    // The subitem needn't have a column.
    if (item.texts.size() <= size_t(in.iSubItem)) item.texts.resize(size_t(in.iSubItem) + 1);
    item.texts[size_t(in.iSubItem)] = in.pszText ? in.pszText : u"";
  }
  // Image, parameter, indent and state belong to the item as a whole; with another subitem they
  // are ignored and the call still succeeds.
  if (in.iSubItem == 0) {
    if (in.mask & LVIF_IMAGE) item.image = in.iImage;
    if (in.mask & LVIF_PARAM) item.param = in.lParam;
    if (in.mask & LVIF_INDENT) item.indent = in.iIndent;
  }
  InvalidateRect(h, nullptr, TRUE);
  // State comes last because it notifies the parent, after which neither item nor l may be relied
  // on.
  if ((in.mask & LVIF_STATE) && in.iSubItem == 0) return SetItemState(h, l, in.iItem, in.state, in.stateMask);
  return true;
}

int InsertItem(HWND h, ListView& l, const LVITEMW* in) {
  if (!in || in->iSubItem != 0 || in->iItem < 0) return -1;
  if ((in->mask & LVIF_TEXT) && in->pszText == LPSTR_TEXTCALLBACKW) return -1;
  // An index past the end appends: 1000 in a list of three gives 3, and that position is the
  // answer.
  const int at = std::min(in->iItem, int(l.items.size()));
  Item item;
  if (l.ex_style & LVS_EX_CHECKBOXES) item.state = CheckState(false);
  if ((in->mask & LVIF_TEXT) && in->pszText) item.texts.push_back(in->pszText);
  if (in->mask & LVIF_IMAGE) item.image = in->iImage;
  if (in->mask & LVIF_PARAM) item.param = in->lParam;
  if (in->mask & LVIF_INDENT) item.indent = in->iIndent;
  // Only bits named in stateMask count, as in SetItemState.
  const UINT state = (in->mask & LVIF_STATE) ? in->state & in->stateMask : 0u;
  // The new item starts without selection and focus; they are given below
  // as changes, as any other.
  item.state |= state & ~(LVIS_SELECTED | LVIS_FOCUSED);
  l.items.insert(l.items.begin() + at, std::move(item));
  // The mark stays on its item: with the mark at 4, an insertion at 2 moves it to 5.
  if (l.mark >= at) ++l.mark;
  InvalidateRect(h, nullptr, TRUE);
  NMLISTVIEW nm{};
  nm.iItem = at;
  nm.lParam = l.items[size_t(at)].param;
  Notify(h, LVN_INSERTITEM, &nm.hdr);
  ListView* again = Of(h);
  // The item is already in the list when LVN_INSERTITEM is sent, so the handler may have removed
  // it again; hence the second check of the index.
  if (again && (state & (LVIS_SELECTED | LVIS_FOCUSED)) && Valid(*again, at))
    SetItemState(h, *again, at, state, LVIS_SELECTED | LVIS_FOCUSED);
  return at;
}

bool DeleteItem(HWND h, ListView& l, int index, bool notify = true) {
  if (!Valid(l, index)) return false;
  if (notify) {
    NMLISTVIEW nm{};
    nm.iItem = index;
    nm.lParam = l.items[size_t(index)].param;
    // Sent while the item still exists, so the parent can still query it and release what its
    // parameter refers to.
    Notify(h, LVN_DELETEITEM, &nm.hdr);
  }
  ListView* again = Of(h);
  if (!again || !Valid(*again, index)) return false;
  again->items.erase(again->items.begin() + index);
  // A mark on the deleted item is dropped, and a later one moves down: with the mark at 5,
  // deleting item 2 makes it 4.
  if (again->mark == index) again->mark = -1;
  else if (again->mark > index) --again->mark;
  // Only keeps top on an existing item, or 0 in an empty list; SyncBar later pulls it back to the
  // last full page.
  again->top = std::clamp(again->top, 0, std::max(0, int(again->items.size()) - 1));
  InvalidateRect(h, nullptr, TRUE);
  return true;
}

LRESULT ColumnMessage(HWND h, ListView& l, UINT msg, WPARAM wp, LPARAM lp) {
  const int index = int(wp);
  // Only some of these messages carry a structure in lp; the width messages don't, so col must not
  // be followed in their cases.
  auto* col = reinterpret_cast<LVCOLUMNW*>(lp);
  const bool valid = index >= 0 && index < int(l.columns.size());
  switch (msg) {
    case LVM_INSERTCOLUMNW: {
      if (!col || index < 0) return -1;
      const int at = std::min(index, int(l.columns.size()));
      Column c;
      if (col->mask & LVCF_TEXT) c.text = col->pszText ? col->pszText : u"";
      if (col->mask & LVCF_FMT) c.fmt = col->fmt;
      if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
      // Without LVCF_SUBITEM the column shows the subitem numbered like its own position at this
      // moment.
      c.sub_item = (col->mask & LVCF_SUBITEM) ? col->iSubItem : at;
      l.columns.insert(l.columns.begin() + at, std::move(c));
      InvalidateRect(h, nullptr, TRUE);
      return at;
    }
    case LVM_DELETECOLUMN:
      if (!valid) return FALSE;
      // The items keep their texts, so the remaining columns go on showing the same subitems.
      l.columns.erase(l.columns.begin() + index);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_SETCOLUMNW:
      if (!valid || !col) return FALSE;
      if (col->mask & LVCF_TEXT) l.columns[size_t(index)].text = col->pszText ? col->pszText : u"";
      if (col->mask & LVCF_FMT) l.columns[size_t(index)].fmt = col->fmt;
      if (col->mask & LVCF_WIDTH) l.columns[size_t(index)].width = std::max(0, col->cx);
      if (col->mask & LVCF_SUBITEM) l.columns[size_t(index)].sub_item = col->iSubItem;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNW:
      if (!valid || !col) return FALSE;
      if (col->mask & LVCF_TEXT) CopyText(l.columns[size_t(index)].text, col->pszText, col->cchTextMax);
      if (col->mask & LVCF_FMT) col->fmt = l.columns[size_t(index)].fmt;
      if (col->mask & LVCF_WIDTH) col->cx = l.columns[size_t(index)].width;
      if (col->mask & LVCF_SUBITEM) col->iSubItem = l.columns[size_t(index)].sub_item;
      return TRUE;
    case LVM_GETCOLUMNWIDTH:
      return valid ? l.columns[size_t(index)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
      if (!valid) return FALSE;
      // The width comes in the low word and is sign-extended, because the automatic widths are
      // negative: 0xFFFF becomes -1, LVSCW_AUTOSIZE.
      const int cx = int(short(LOWORD(lp)));
      l.columns[size_t(index)].width = cx == LVSCW_AUTOSIZE           ? AutoWidth(h, l, index, false)
                                       : cx == LVSCW_AUTOSIZE_USEHEADER ? AutoWidth(h, l, index, true)
                                                                        : std::max(0, cx);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    default:
      return 0;
  }
}

// The first pixel shown of the row when `wanted` is asked for.
int ClampLeft(HWND h, const ListView& l, int wanted) {
  // The largest offset brings the row's end to the client's right edge: columns 500 wide in a
  // client of 300 allow 0 to 200. If they fit, only 0 is left.
  return std::clamp(wanted, 0, std::max(0, RowWidth(h, l) - scroll::ClientWidth(h)));
}

// The vertical bar follows the rows and the first one shown, the horizontal
// one the columns' width and the first pixel shown (unless LVS_NOSCROLL).
// Each bar's coming or going narrows the other's page, so once more after.
void SyncBar(HWND h, ListView& l) {
  // Setting a bar can send messages to this window, and ListViewProc would call SyncBar again for
  // them; the flag ends that nesting.
  if (l.syncing || (StyleOf(h) & LVS_NOSCROLL)) return;
  l.syncing = true;
  for (int round = 0; round < 2; ++round) {
    const int count = int(l.items.size()), rows = Rows(h, l), width = scroll::ClientWidth(h);
    // The last page stays full: 20 items at 9 rows a page allow top to reach 11.
    l.top = std::clamp(l.top, 0, std::max(0, count - rows));
    l.left = ClampLeft(h, l, l.left);
    scroll::SetRowBar(h, count, rows, l.top, false);
    scroll::SetPixelBar(h, RowWidth(h, l), scroll::ClientWidth(h), l.left);
    // When the bars changed neither the row count nor the width, the values are settled. Two
    // rounds at most keep bars that affect each other from going back and forth.
    if (Rows(h, l) == rows && scroll::ClientWidth(h) == width) break;
  }
  l.syncing = false;
}

LRESULT ListViewMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp);

}  // namespace

LRESULT CALLBACK ListViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  const LRESULT answer = ListViewMessage(h, msg, wp, lp);
  // Other messages may have changed items, columns, font or client size, so the bars are matched
  // after them, WM_SIZE included although it has no handler. The state is looked up anew because
  // the handler may have destroyed the view.
  if (msg != WM_NCDESTROY && msg != WM_NCCREATE && msg != WM_PAINT && msg != WM_NCPAINT)
    if (ListView* l = Of(h)) SyncBar(h, *l);
  return answer;
}

namespace {

// Image lists go with the view unless they are shared.
LRESULT OnNcDestroy(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  // The handles are read from l, so this must come before Detach. A list set in two slots is
  // destroyed once, as the second ImageList_Destroy no longer finds it alive.
  if (!(StyleOf(h) & LVS_SHAREIMAGELISTS))
    for (HIMAGELIST list : l.images)
      if (list) ImageList_Destroy(list);
  controls::Detach<ListView>(h);
  return DefWindowProcW(h, WM_NCDESTROY, wp, lp);
}

LRESULT OnSetImageList(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  // wp is unsigned, so this one test also turns away negative indexes.
  if (wp > LVSIL_STATE) return 0;
  // The previous list goes back to the caller, and the view will no longer destroy it.
  HIMAGELIST previous = std::exchange(l.images[wp], reinterpret_cast<HIMAGELIST>(lp));
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(previous);
}

LRESULT OnGetImageList(HWND, ListView& l, WPARAM wp, LPARAM) {
  return wp <= LVSIL_STATE ? reinterpret_cast<LRESULT>(l.images[wp]) : 0;
}

// Tells a dialog to leave arrow keys and characters to the view; Tab isn't claimed and still moves
// between controls.
LRESULT OnGetDialogCode(HWND, ListView&, WPARAM, LPARAM) { return DLGC_WANTARROWS | DLGC_WANTCHARS; }

LRESULT OnSetFont(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  // The font is only borrowed: the view never deletes it, so it has to outlive its use here.
  l.font = reinterpret_cast<HFONT>(wp);
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetFont(HWND, ListView& l, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(l.font); }

LRESULT OnPaint(HWND h, ListView& l, WPARAM, LPARAM) {
  Paint(h, l);
  return 0;
}

LRESULT OnEraseBackground(HWND, ListView&, WPARAM, LPARAM) { return 1; }

LRESULT OnFocusChange(HWND h, UINT code) {
  // Highlight, text colours and the focus rectangle depend on the focus. The repaint is requested
  // before the parent's code can run.
  InvalidateRect(h, nullptr, TRUE);
  NMHDR header{};
  Notify(h, code, &header);
  return 0;
}

LRESULT OnSetFocus(HWND h, ListView&, WPARAM, LPARAM) { return OnFocusChange(h, NM_SETFOCUS); }

LRESULT OnKillFocus(HWND h, ListView&, WPARAM, LPARAM) { return OnFocusChange(h, NM_KILLFOCUS); }

// Taking the focus and pressing may run the parent's code, which may destroy
// the view: its state is looked up again after each.
LRESULT OnButtonDown(HWND h, bool left, WPARAM wp, LPARAM lp) {
  if (GetFocus() != h) SetFocus(h);
  ListView* m = Of(h);
  if (!m) return 0;
  const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  const Hit hit = HitTest(h, *m, pt);
  // A point beside the label comes with an item but with LVHT_NOWHERE, and for a press it counts
  // as empty space.
  const int item = hit.flags == LVHT_NOWHERE ? -1 : hit.item;
  if (hit.flags == LVHT_ONITEMSTATEICON && left && (m->ex_style & LVS_EX_CHECKBOXES)) {
    // A left press on the box only toggles it; selection, focus and mark stay.
    ToggleCheck(h, *m, item);
  } else if (left || item < 0 || !(m->items[size_t(item)].state & LVIS_SELECTED)) {
    // A right press on an item already selected skips this, so a selection of several items is
    // still there when the parent gets NM_RCLICK.
    Press(h, *m, item, wp);
  }
  if ((m = Of(h)) == nullptr) return 0;
  m->clicked = true;
  m->clicked_item = item;
  m->clicked_sub_item = hit.sub_item;
  return 0;
}

LRESULT OnLeftButtonDown(HWND h, ListView&, WPARAM wp, LPARAM lp) { return OnButtonDown(h, true, wp, lp); }

LRESULT OnRightButtonDown(HWND h, ListView&, WPARAM wp, LPARAM lp) { return OnButtonDown(h, false, wp, lp); }

LRESULT OnButtonUp(HWND h, ListView& l, UINT code, WPARAM wp, LPARAM lp) {
  if (l.clicked) {
    // Cleared before the parent is told, because l may be gone afterwards. A release with no press
    // recorded sends nothing.
    l.clicked = false;
    NotifyClick(h, code, l.clicked_item, l.clicked_sub_item, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, wp);
  }
  return 0;
}

LRESULT OnLeftButtonUp(HWND h, ListView& l, WPARAM wp, LPARAM lp) { return OnButtonUp(h, l, NM_CLICK, wp, lp); }

LRESULT OnRightButtonUp(HWND h, ListView& l, WPARAM wp, LPARAM lp) { return OnButtonUp(h, l, NM_RCLICK, wp, lp); }

LRESULT OnLeftButtonDoubleClick(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  const Hit hit = HitTest(h, l, pt);
  // This handler doesn't set clicked, so the release that ends a double click sends no further
  // NM_CLICK.
  NotifyClick(h, NM_DBLCLK, hit.flags == LVHT_NOWHERE ? -1 : hit.item, hit.sub_item, pt, wp);
  return 0;
}

LRESULT OnKeyDown(HWND h, ListView&, WPARAM wp, LPARAM) {
  KeyDown(h, wp);
  return 0;
}

LRESULT OnGetItemCount(HWND, ListView& l, WPARAM, LPARAM) { return LRESULT(l.items.size()); }

LRESULT OnInsertItem(HWND h, ListView& l, WPARAM, LPARAM lp) {
  return InsertItem(h, l, reinterpret_cast<const LVITEMW*>(lp));
}

LRESULT OnDeleteItem(HWND h, ListView& l, WPARAM wp, LPARAM) { return DeleteItem(h, l, int(wp)); }

// Unless the parent declines them, each item's deletion is told too; the
// parent may destroy the view meanwhile.
LRESULT OnDeleteAllItems(HWND h, ListView&, WPARAM, LPARAM) {
  NMLISTVIEW nm{};
  // -1 stands for the list as a whole.
  nm.iItem = -1;
  const bool each = !Notify(h, LVN_DELETEALLITEMS, &nm.hdr);
  // The loop below deletes item 0 each time, so its index stays valid as the list shrinks, and it
  // ends when the view is gone or empty.
  ListView* l = nullptr;
  while ((l = Of(h)) != nullptr && !l->items.empty()) DeleteItem(h, *l, 0, each);
  if (l) {
    l->top = 0;
    l->mark = -1;
  }
  return TRUE;
}

LRESULT OnSetItem(HWND h, ListView& l, WPARAM, LPARAM lp) {
  return lp && SetItem(h, l, *reinterpret_cast<const LVITEMW*>(lp));
}

LRESULT OnSetItemText(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  if (!lp) return FALSE;
  // Works on a copy, since the message gives the item in wp and implies the mask; only the subitem
  // and the text are taken from the caller's structure.
  LVITEMW in = *reinterpret_cast<const LVITEMW*>(lp);
  in.iItem = int(wp);
  in.mask = LVIF_TEXT;
  return SetItem(h, l, in);
}

LRESULT OnGetItem(HWND, ListView& l, WPARAM, LPARAM lp) {
  auto* out = reinterpret_cast<LVITEMW*>(lp);
  if (!out || !Valid(l, out->iItem)) return FALSE;
  const Item& item = l.items[size_t(out->iItem)];
  // Only fields named in the mask are written; a subitem without text gives an empty string.
  if (out->mask & LVIF_TEXT) CopyText(TextAt(item, out->iSubItem), out->pszText, out->cchTextMax);
  if (out->mask & LVIF_STATE) out->state = item.state & out->stateMask;
  if (out->mask & LVIF_IMAGE) out->iImage = item.image;
  if (out->mask & LVIF_PARAM) out->lParam = item.param;
  if (out->mask & LVIF_INDENT) out->iIndent = item.indent;
  return TRUE;
}

LRESULT OnGetItemText(HWND, ListView& l, WPARAM wp, LPARAM lp) {
  const int index = int(wp);
  auto* out = reinterpret_cast<LVITEMW*>(lp);
  if (!out || !Valid(l, index)) return 0;
  return CopyText(TextAt(l.items[size_t(index)], out->iSubItem), out->pszText, out->cchTextMax);
}

LRESULT OnSetItemState(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  const auto* in = reinterpret_cast<const LVITEMW*>(lp);
  // A wp of -1 survives the cast and addresses every item.
  return in && SetItemState(h, l, int(wp), in->state, in->stateMask);
}

LRESULT OnGetItemState(HWND, ListView& l, WPARAM wp, LPARAM lp) {
  const int index = int(wp);
  return Valid(l, index) ? LRESULT(l.items[size_t(index)].state & UINT(lp)) : 0;
}

LRESULT OnGetSelectedCount(HWND, ListView& l, WPARAM, LPARAM) {
  return std::count_if(l.items.begin(), l.items.end(), [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
}

LRESULT OnGetSelectionMark(HWND, ListView& l, WPARAM, LPARAM) { return l.mark; }

LRESULT OnGetNextItem(HWND, ListView& l, WPARAM wp, LPARAM lp) {
  // Other flags are dropped, and the search always runs upwards by index. With neither flag given,
  // the next item of any state matches.
  const UINT want = UINT(lp) & (LVNI_FOCUSED | LVNI_SELECTED);
  // Starts after wp, so -1 begins at the front and feeding each answer back walks all matches:
  // with 2 and 5 selected, the answers are 2, 5 and -1.
  for (int i = std::max(0, int(wp) + 1); i < int(l.items.size()); ++i) {
    const UINT s = l.items[size_t(i)].state;
    if ((!(want & LVNI_FOCUSED) || (s & LVIS_FOCUSED)) && (!(want & LVNI_SELECTED) || (s & LVIS_SELECTED))) return i;
  }
  return -1;
}

LRESULT OnGetItemRect(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  const int index = int(wp);
  auto* r = reinterpret_cast<RECT*>(lp);
  if (!r || !Valid(l, index)) return FALSE;
  // The part wanted arrives in the left field of the rectangle that receives the answer, so it
  // must be read before that is overwritten.
  const int part = r->left;
  RECT bounds = RowRect(h, l, index);
  if (part == LVIR_ICON) {
    // The icon part is the room of the check box, with zero width when there are no boxes. Codes
    // not tested here get the whole row.
    bounds.right = CheckWidth(l);
  } else if (part == LVIR_LABEL || (part == LVIR_SELECTBOUNDS && !(l.ex_style & LVS_EX_FULLROWSELECT))) {
    bounds.left = part == LVIR_LABEL ? CheckWidth(l) : 0;
    if (!l.columns.empty()) bounds.right = l.columns[0].width;
  }
  OffsetRect(&bounds, -l.left, 0);
  *r = bounds;
  return TRUE;
}

// A subitem hit test counts the whole row of an item as its label.
LRESULT HitTestAnswer(HWND h, ListView& l, bool sub_item, LPARAM lp) {
  auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
  if (!info) return -1;
  const Hit hit = HitTest(h, l, info->pt);
  // Without full row selection, a point in column 2 gives -1 for LVM_HITTEST, but its item and
  // subitem 2 for LVM_SUBITEMHITTEST.
  const bool on = hit.flags != LVHT_NOWHERE || (sub_item && hit.item >= 0);
  info->flags = sub_item && hit.item >= 0 && hit.flags == LVHT_NOWHERE ? LVHT_ONITEMLABEL : hit.flags;
  info->iItem = on ? hit.item : -1;
  info->iSubItem = on ? hit.sub_item : 0;
  return info->iItem;
}

LRESULT OnHitTest(HWND h, ListView& l, WPARAM, LPARAM lp) { return HitTestAnswer(h, l, false, lp); }

LRESULT OnSubItemHitTest(HWND h, ListView& l, WPARAM, LPARAM lp) { return HitTestAnswer(h, l, true, lp); }

LRESULT OnEnsureVisible(HWND h, ListView& l, WPARAM wp, LPARAM) {
  const int index = int(wp);
  if (!Valid(l, index)) return FALSE;
  EnsureVisible(h, l, index);
  return TRUE;
}

LRESULT OnGetTopIndex(HWND, ListView& l, WPARAM, LPARAM) { return l.top; }

LRESULT OnVerticalScroll(HWND h, ListView& l, WPARAM wp, LPARAM) {
  const int last = std::max(0, int(l.items.size()) - Rows(h, l));
  // A page is one row less than what fits, so one row stays in sight, and at least 1 so that
  // paging always moves.
  l.top = scroll::Scrolled(LOWORD(wp), l.top, 1, std::max(1, Rows(h, l) - 1), HIWORD(wp), last);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnHorizontalScroll(HWND h, ListView& l, WPARAM wp, LPARAM) {
  const int line = std::max(1, controls::TextWidth(h, l.font, u"x"));
  // Asking ClampLeft for INT_MAX gives the largest offset allowed.
  l.left = scroll::Scrolled(LOWORD(wp), l.left, line, scroll::ClientWidth(h), HIWORD(wp), ClampLeft(h, l, INT_MAX));
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnMouseWheel(HWND h, ListView& l, WPARAM wp, LPARAM) {
  // Turns too small for a line collect in l.wheel, and until they add up there is nothing to
  // scroll.
  const int lines = scroll::WheelLines(wp, &l.wheel);
  if (!lines) return 0;
  l.top = std::clamp(l.top + lines, 0, std::max(0, int(l.items.size()) - Rows(h, l)));
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnGetCountPerPage(HWND h, ListView& l, WPARAM, LPARAM) { return Rows(h, l); }

LRESULT OnSetExtendedStyle(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  const DWORD previous = l.ex_style;
  // A zero wp replaces all extended styles; otherwise only the bits in wp change and the rest
  // stay.
  const DWORD mask = wp ? DWORD(wp) : ~0u;
  l.ex_style = (l.ex_style & ~mask) | (DWORD(lp) & mask);
  // Runs only when the boxes are switched on. Items that have a state image keep it, so switching
  // the boxes off and on again preserves the checks.
  if ((l.ex_style & LVS_EX_CHECKBOXES) && !(previous & LVS_EX_CHECKBOXES)) {
    // Every item gets the unchecked box.
    for (Item& item : l.items)
      if (!(item.state & LVIS_STATEIMAGEMASK)) item.state |= CheckState(false);
  }
  InvalidateRect(h, nullptr, TRUE);
  return previous;
}

LRESULT OnGetExtendedStyle(HWND, ListView& l, WPARAM, LPARAM) { return l.ex_style; }

// The column messages share their own dispatcher.
template <UINT kMessage>
LRESULT OnColumn(HWND h, ListView& l, WPARAM wp, LPARAM lp) {
  // A handler isn't told which message it serves, so the template parameter carries it.
  return ColumnMessage(h, l, kMessage, wp, lp);
}

// A message missing here goes to DefWindowProcW. WM_NCCREATE is absent because handlers need a
// state, which doesn't exist before it.
constexpr MessageHandler<ListView> kListViewMessages[] = {
    {WM_NCDESTROY, OnNcDestroy},
    {LVM_SETIMAGELIST, OnSetImageList},
    {LVM_GETIMAGELIST, OnGetImageList},
    {WM_GETDLGCODE, OnGetDialogCode},
    {WM_SETFONT, OnSetFont},
    {WM_GETFONT, OnGetFont},
    {WM_PAINT, OnPaint},
    {WM_ERASEBKGND, OnEraseBackground},
    {WM_SETFOCUS, OnSetFocus},
    {WM_KILLFOCUS, OnKillFocus},
    {WM_LBUTTONDOWN, OnLeftButtonDown},
    {WM_RBUTTONDOWN, OnRightButtonDown},
    {WM_LBUTTONUP, OnLeftButtonUp},
    {WM_RBUTTONUP, OnRightButtonUp},
    {WM_LBUTTONDBLCLK, OnLeftButtonDoubleClick},
    {WM_KEYDOWN, OnKeyDown},
    {LVM_GETITEMCOUNT, OnGetItemCount},
    {LVM_INSERTITEMW, OnInsertItem},
    {LVM_DELETEITEM, OnDeleteItem},
    {LVM_DELETEALLITEMS, OnDeleteAllItems},
    {LVM_SETITEMW, OnSetItem},
    {LVM_SETITEMTEXTW, OnSetItemText},
    {LVM_GETITEMW, OnGetItem},
    {LVM_GETITEMTEXTW, OnGetItemText},
    {LVM_SETITEMSTATE, OnSetItemState},
    {LVM_GETITEMSTATE, OnGetItemState},
    {LVM_GETSELECTEDCOUNT, OnGetSelectedCount},
    {LVM_GETSELECTIONMARK, OnGetSelectionMark},
    {LVM_GETNEXTITEM, OnGetNextItem},
    {LVM_GETITEMRECT, OnGetItemRect},
    {LVM_HITTEST, OnHitTest},
    {LVM_SUBITEMHITTEST, OnSubItemHitTest},
    {LVM_ENSUREVISIBLE, OnEnsureVisible},
    {LVM_GETTOPINDEX, OnGetTopIndex},
    {WM_VSCROLL, OnVerticalScroll},
    {WM_HSCROLL, OnHorizontalScroll},
    {WM_MOUSEWHEEL, OnMouseWheel},
    {LVM_GETCOUNTPERPAGE, OnGetCountPerPage},
    {LVM_SETEXTENDEDLISTVIEWSTYLE, OnSetExtendedStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, OnGetExtendedStyle},
    {LVM_INSERTCOLUMNW, OnColumn<LVM_INSERTCOLUMNW>},
    {LVM_DELETECOLUMN, OnColumn<LVM_DELETECOLUMN>},
    {LVM_SETCOLUMNW, OnColumn<LVM_SETCOLUMNW>},
    {LVM_GETCOLUMNW, OnColumn<LVM_GETCOLUMNW>},
    {LVM_GETCOLUMNWIDTH, OnColumn<LVM_GETCOLUMNWIDTH>},
    {LVM_SETCOLUMNWIDTH, OnColumn<LVM_SETCOLUMNWIDTH>},
};

LRESULT ListViewMessage(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    controls::Attach<ListView>(h);
    return DefWindowProcW(h, msg, wp, lp);
  }
  ListView* l = Of(h);
  const auto handle = HandlerOf(kListViewMessages, msg);
  // Windows sends some messages, such as WM_GETMINMAXINFO, before WM_NCCREATE; with no state yet,
  // they get the default treatment.
  if (!l || !handle) return DefWindowProcW(h, msg, wp, lp);
  return handle(h, *l, wp, lp);
}

}  // namespace
}  // namespace velwin::commctrl
