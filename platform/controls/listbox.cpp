// LISTBOX, and "ComboLBox", the list a combo box drops down.
#include <algorithm>
#include <vector>

#include "controls/controls_internal.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/dialog.h"
#include "velwin/scroll.h"
#include "velwin/sysparams.h"
#include "velwin/utf.h"

namespace velwin::controls {
namespace {

// One row. Depending on HasStrings, what the program adds is kept either as a copy of its text or
// as the bare value in data.
struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;  // multiple selection
};

// The state kept for one list window from WM_NCCREATE to WM_NCDESTROY. Rows are named by index
// everywhere, so code that inserts or deletes items must also move current and anchor.
struct ListBox {
  std::vector<Item> items;
  // -1 for none. With single selection this is the selected row; with multiple selection it is
  // just the caret, and the selection lives in the items' own flags.
  int current = -1;
  int top = 0;
  // 0 means not measured yet; Height fills it in on demand.
  int item_height = 0;
  HFONT font = nullptr;
  HWND combo = nullptr;  // a combo box's list
  DWORD bars = 0;        // the WS_VSCROLL / WS_HSCROLL it was made with
  int left = 0;          // scrolled this many pixels to the right
  int extent = 0;        // LB_SETHORIZONTALEXTENT
  int anchor = -1;       // where a Shift range starts (extended selection)
  int wheel = 0;         // a wheel's turn short of a line
  // Set while UpdateBars works, because showing or hiding a bar resizes the client area and the
  // WM_SIZE that follows calls UpdateBars again.
  bool updating = false;
  std::vector<int> tabs;  // dialog units; empty: every 32
};

// An owner-drawn list keeps no strings unless LBS_HASSTRINGS asks for them; adding and reading an
// item then deal in its data value.
bool HasStrings(DWORD style) { return !(style & (LBS_OWNERDRAWFIXED | 0x20u)) || (style & LBS_HASSTRINGS); }
bool Multiple(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Where owner-draw and notifications go: the combo box for its list.
HWND Owner(HWND h, const ListBox& l) { return l.combo ? GetParent(l.combo) : GetParent(h); }
// A dropped list answers with the combo box's id, so the owner sees the control it created.
UINT OwnerId(HWND h, const ListBox& l) { return UINT(GetDlgCtrlID(l.combo ? l.combo : h)); }

// Measures on first use and remembers the result. An owner-drawn list asks its owner once, since
// all rows share one height. The structure starts with the font's height, so an owner that does
// not answer, or answers 0, leaves that in force.
int Height(HWND h, ListBox& l) {
  if (!l.item_height) {
    l.item_height = FontHeight(l.font);
    if (StyleOf(h) & LBS_OWNERDRAWFIXED) {
      MEASUREITEMSTRUCT mis{UINT(l.combo ? ODT_COMBOBOX : ODT_LISTBOX), OwnerId(h, l), 0, 0, UINT(l.item_height), 0};
      SendMessageW(Owner(h, l), WM_MEASUREITEM, OwnerId(h, l), reinterpret_cast<LPARAM>(&mis));
      if (mis.itemHeight) l.item_height = int(mis.itemHeight);
    }
  }
  return l.item_height;
}

void NotifyOwner(HWND h, const ListBox& l, int code) {
  if (l.combo) return;  // the combo box speaks for its list
  if (StyleOf(h) & LBS_NOTIFY) Notify(h, code);
}

// Looks at each item once, starting after `after` and wrapping round, so that `after` itself comes
// last: with three items and after = 1 the order is 2, 0, 1. Any negative value starts at item 0.
// Case is folded on both sides, and an inexact search matches a prefix, so empty text matches the
// first item tried.
int Find(const ListBox& l, int after, std::u16string_view text, bool exact) {
  const int n = int(l.items.size());
  if (n == 0) return LB_ERR;
  const std::u16string want = FoldCase(text);
  for (int k = 1; k <= n; ++k) {
    const int i = ((after < 0 ? -1 : after) + k) % n;
    const std::u16string have = FoldCase(l.items[size_t(i)].text);
    if (exact ? have == want : have.compare(0, want.size(), want) == 0) return i;
  }
  return LB_ERR;
}

// Counts whole rows: a client height of 100 with rows of 16 gives 6. It is at least 1, so paging
// and the scroll limits still work in a window shorter than a row.
int Visible(HWND h, ListBox& l) {
  RECT r;
  GetClientRect(h, &r);
  return std::max(1, int(r.bottom) / std::max(1, Height(h, l)));
}

int ClientWidth(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return r.right;
}

// The bars follow the items, the rows shown and the extent; showing or
// hiding one changes the client area, so once more after a change.
void UpdateBars(HWND h, ListBox& l) {
  // A list made without scroll bars has nothing to update, and a nested call leaves the work to
  // the outer one.
  if (!l.bars || l.updating) return;
  l.updating = true;
  const bool keep = (StyleOf(h) & LBS_DISABLENOSCROLL) != 0;
  for (int round = 0; round < 2; ++round) {
    const int count = int(l.items.size());
    const int visible = Visible(h, l);
    // The view may not run past the end: 20 items with 6 visible allow a top of 14 at most. After
    // items go or the window grows, this pulls the rows back into view.
    l.top = std::clamp(l.top, 0, std::max(0, count - visible));
    l.left = std::clamp(l.left, 0, std::max(0, l.extent - ClientWidth(h)));
    if (l.bars & WS_VSCROLL) scroll::SetRowBar(h, count, visible, l.top, keep);
    if (l.bars & WS_HSCROLL) {
      // The range's upper end is inclusive, hence extent - 1. With an extent of 400 and a client
      // width of 130 the range is 0 to 399, the page 130 and the farthest position 270.
      SCROLLINFO w{sizeof w, SIF_ALL | (keep ? SIF_DISABLENOSCROLL : 0u), 0, std::max(0, l.extent - 1), UINT(ClientWidth(h)), l.left, 0};
      SetScrollInfo(h, SB_HORZ, &w, TRUE);
    }
    // The same number of rows as before means that no bar changed the height, so the figures just
    // set still hold.
    if (Visible(h, l) == visible) break;
  }
  l.updating = false;
}

// Moves the view and repaints the whole client area; an unchanged position costs nothing. Callers
// work out a position within the content before they come here.
void ScrollTo(HWND h, ListBox& l, int top, int left) {
  if (top == l.top && left == l.left) return;
  l.top = top;
  l.left = left;
  UpdateBars(h, l);
  InvalidateRect(h, nullptr, TRUE);
}


int Insert(HWND h, ListBox& l, int at, LPARAM lp, bool sorted) {
  Item item;
  // The text is copied into the item, so the caller may free its buffer afterwards; a null pointer
  // adds an empty string.
  if (HasStrings(StyleOf(h)))
    item.text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
  else
    item.data = ULONG_PTR(lp);
  if (sorted) {
    const std::u16string key = FoldCase(item.text);
    // upper_bound puts an item after those that compare equal, so equal texts keep the order they
    // were added in. With "auto" and "Tray 2" present, "Tray 1" goes to 1. The search relies on
    // the items being in folded order already. Without strings the keys are all empty and a new
    // item goes to the end.
    at = int(std::upper_bound(l.items.begin(), l.items.end(), key,
                              [](const std::u16string& k, const Item& i) { return k < FoldCase(i.text); }) -
             l.items.begin());
  } else if (at < 0 || at > int(l.items.size())) {
    // A position past the end is refused before anything changes; a negative one appends.
    if (at > int(l.items.size())) return LB_ERR;
    at = int(l.items.size());
  }
  l.items.insert(l.items.begin() + at, std::move(item));
  // Indexes at or after the new row move with their items: inserting at 1 turns a current of 2
  // into 3. Since `at` is never negative here, -1 stays -1.
  if (l.current >= at) ++l.current;
  if (l.anchor >= at) ++l.anchor;
  UpdateBars(h, l);
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

// The caret's item comes into view.
void Reveal(HWND h, ListBox& l, int index) {
  if (index < 0) return;
  const int visible = Visible(h, l);
  int top = l.top;
  if (index < top) top = index;
  // Scrolls just far enough to make the item the last whole row: with 6 visible, index 9 gives a
  // top of 4, showing rows 4 to 9.
  if (index >= top + visible) top = index - visible + 1;
  ScrollTo(h, l, top, l.left);
}

// Sends no notification. The mouse and key handlers notify after calling it, so a selection made
// by the program through LB_SETCURSEL stays silent. An index of -1 clears the selection without
// scrolling.
void Select(HWND h, ListBox& l, int index) {
  l.current = index;
  Reveal(h, l, index);
  InvalidateRect(h, nullptr, TRUE);
}

// Extended selection: the items from a to b, alone or added to the others.
void SelectRange(ListBox& l, int a, int b, bool add) {
  if (!add)
    for (Item& i : l.items) i.selected = false;
  // The ends may come in either order, and indexes outside the list are skipped, so an anchor that
  // no longer names an item does no harm.
  for (int i = std::min(a, b); i <= std::max(a, b); ++i)
    if (i >= 0 && i < int(l.items.size())) l.items[size_t(i)].selected = true;
}

// A click or key that moves the caret of a multiple-selection list to `to`.
void MultipleTo(HWND h, ListBox& l, int to, bool shift, bool ctrl, bool toggle) {
  // `to` must be a valid index, because its item may be changed directly. `toggle` is true for
  // clicks and the space bar and false for arrow keys, which must not flip the item they land on.
  const DWORD style = StyleOf(h);
  if (style & LBS_EXTENDEDSEL) {
    // Shift leaves the anchor alone, so successive ranges turn about the same item: from anchor 1,
    // Shift to 3 selects 1 to 3, and Shift to 0 then selects 0 and 1. With Ctrl held too, the
    // range joins what is already selected.
    if (shift && l.anchor >= 0) {
      SelectRange(l, l.anchor, to, ctrl);
    } else if (ctrl) {
      if (toggle) l.items[size_t(to)].selected = !l.items[size_t(to)].selected;
      l.anchor = to;
    } else {
      // A plain click or arrow selects this one item, and the next Shift range starts from it.
      SelectRange(l, to, to, false);
      l.anchor = to;
    }
  } else if (toggle) {
    l.items[size_t(to)].selected = !l.items[size_t(to)].selected;
  }
  l.current = to;
  Reveal(h, l, to);
  InvalidateRect(h, nullptr, TRUE);
}

// Gives the row at a client y, or -1 for none: with top 3 and rows of 16, y = 40 is row 5.
// Negative values are turned away first, since integer division rounds toward zero and would make
// y = -5 the top row.
int ItemAt(HWND h, ListBox& l, int y) {
  if (y < 0) return -1;
  const int i = l.top + y / std::max(1, Height(h, l));
  return i < int(l.items.size()) ? i : -1;
}

// The largest top that still fills the view, or 0 when everything fits.
int LastTop(HWND h, ListBox& l) { return std::max(0, int(l.items.size()) - Visible(h, l)); }

// Tab stops in pixels (LBS_USETABSTOPS): dialog units of the list's font.
int TabStop(HWND h, const ListBox& l, int n) {
  // A horizontal dialog unit is a quarter of the average character width, taken here over the 52
  // letters. With an average of 6 pixels, the default 32 units make 48 pixels.
  const int average = std::max(1, TextWidth(h, l.font, u"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") / 52);
  const auto pixels = [&](int units) { return units * average / 4; };
  // Stops are counted from 0. With no stops set, the default interval repeats; a single stop
  // repeats in the same way.
  if (l.tabs.empty()) return pixels(32) * (n + 1);
  if (l.tabs.size() == 1) return pixels(l.tabs[0]) * (n + 1);
  if (size_t(n) < l.tabs.size()) return pixels(l.tabs[size_t(n)]);
  // Past the last stop, on at the last interval.
  const int step = std::max(1, l.tabs.back() - l.tabs[l.tabs.size() - 2]);
  // For stops at 40 and 100 the last interval is 60, so stop 2 lies at 160 units and stop 3 at
  // 220. The interval is at least 1, so stops keep advancing even if the last two are equal or out
  // of order.
  return pixels(l.tabs.back() + step * (n - int(l.tabs.size()) + 1));
}

void RowText(HWND h, const ListBox& l, HDC dc, int x, int y, const std::u16string& text) {
  // Without tab stops, or without a tab in the text, the row goes out in one call.
  if (!(StyleOf(h) & LBS_USETABSTOPS) || text.find(u'\t') == std::u16string::npos) {
    TextOutW(dc, x, y, text.c_str(), int(text.size()));
    return;
  }
  size_t from = 0;
  int stop = 0, at = x;
  for (;;) {
    const size_t tab = text.find(u'\t', from);
    const std::u16string_view piece(text.data() + from, (tab == std::u16string::npos ? text.size() : tab) - from);
    TextOutW(dc, at, y, piece.data(), int(piece.size()));
    if (tab == std::u16string::npos) return;
    // Measured from the row's own start, as the stops are, so the columns stay put in the text
    // when the row is drawn scrolled to the left. Stops the text has already reached are then
    // skipped: with stops at 48 and 96, a piece ending at 60 goes on at 96.
    const int end = at + TextWidth(h, l.font, piece) - x;
    while (TabStop(h, l, stop) <= end) ++stop;
    // The stop is used up here, so two tabs in a row move on by two stops.
    at = x + TabStop(h, l, stop++);
    from = tab + 1;
  }
}

// Draws the background and then the rows in view. WM_ERASEBKGND does no erasing, so the fill here
// is what removes old content.
void Paint(HWND h, ListBox& l) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH background = ControlColour(h, WM_CTLCOLORLISTBOX, dc);
  if (background) FillRect(dc, &r, background);
  if (l.font) SelectObject(dc, l.font);
  SetBkMode(dc, TRANSPARENT);
  const DWORD style = StyleOf(h);
  const int ih = Height(h, l);
  const COLORREF text_colour = GetSysColor(IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  // Starts at the first row shown and stops below the client area, so a last row that is partly
  // visible is drawn as well.
  for (int i = l.top, y = 0; i < int(l.items.size()) && y < r.bottom; ++i, y += ih) {
    const Item& item = l.items[size_t(i)];
    const bool selected = Multiple(style) ? item.selected : i == l.current;
    // The row spans the whole extent, moved left by the scrolling: a client width of 200, an
    // extent of 400 and a left of 50 give -50 to 350. The highlight thus covers the row however
    // far it is scrolled.
    RECT row{-l.left, y, std::max(int(r.right), l.extent) - l.left, y + ih};
    if (style & LBS_OWNERDRAWFIXED) {
      DRAWITEMSTRUCT dis{UINT(l.combo ? ODT_COMBOBOX : ODT_LISTBOX), OwnerId(h, l), UINT(i), ODA_DRAWENTIRE,
                         selected ? ODS_SELECTED : 0u, l.combo ? l.combo : h, dc, row, item.data};
      // The owner draws the entire row, highlight included, so the text drawing below is skipped.
      SendMessageW(Owner(h, l), WM_DRAWITEM, OwnerId(h, l), reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
    RowText(h, l, dc, 2 - l.left, y, item.text);
  }
  EndPaint(h, &ps);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ListBox* l = StateOf<ListBox>(h);
  // Messages can arrive before WM_NCCREATE has attached the state; the cases below, apart from
  // that one, use `l` without checking it.
  if (!l && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  const DWORD style = l ? StyleOf(h) : 0;
  // Taken once on entry. A case that lets the owner run code in between must read the size again,
  // as WM_KEYDOWN does.
  const int count = l ? int(l->items.size()) : 0;
  // The cast to int makes a WPARAM of -1 negative, so it is refused like an index past the end.
  auto valid = [&](WPARAM i) { return int(i) >= 0 && int(i) < count; };
  switch (msg) {
    case WM_NCCREATE:
      Attach<ListBox>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
      Detach<ListBox>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_MOUSEACTIVATE:
      // A dropped list never takes the activation from its combo box's window.
      if (l->combo) return MA_NOACTIVATE;
      return DefWindowProcW(h, msg, wp, lp);
    case kListSetCombo:
      l->combo = reinterpret_cast<HWND>(lp);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
      l->font = reinterpret_cast<HFONT>(wp);
      // Forgets the old height before UpdateBars asks how many rows fit, so the rows are measured
      // in the new font.
      l->item_height = 0;
      UpdateBars(h, *l);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(l->font);
    case WM_PAINT:
      Paint(h, *l);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      NotifyOwner(h, *l, LBN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      NotifyOwner(h, *l, LBN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      RECT r;
      GetClientRect(h, &r);
      const POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (l->combo) {
        // The list holds the mouse while dropped: a press on its bar scrolls.
        POINT screen = pt;
        ClientToScreen(h, &screen);
        const LRESULT hit = SendMessageW(h, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
        if (!PtInRect(&r, pt) && (hit == HTVSCROLL || hit == HTHSCROLL)) {
          SendMessageW(h, WM_NCLBUTTONDOWN, WPARAM(hit), MAKELPARAM(screen.x, screen.y));
          return 0;
        }
        // A click on an item picks it; one outside the list cancels.
        const int i = PtInRect(&r, pt) ? ItemAt(h, *l, pt.y) : -1;
        // A click in the blank space below the last item neither picks nor cancels; the list stays
        // open.
        if (PtInRect(&r, pt) && i < 0) return 0;
        SendMessageW(l->combo, kListPicked, WPARAM(i), 0);
        return 0;
      }
      // The focus comes first, so the owner hears LBN_SETFOCUS before LBN_SELCHANGE.
      SetFocus(h);
      const int i = ItemAt(h, *l, pt.y);
      if (i < 0) return 0;
      // The first press of the pair has already made the selection, so the second just reports the
      // double click.
      if (msg == WM_LBUTTONDBLCLK) {
        NotifyOwner(h, *l, LBN_DBLCLK);
        return 0;
      }
      if (Multiple(style)) {
        MultipleTo(h, *l, i, (wp & MK_SHIFT) != 0, (wp & MK_CONTROL) != 0, true);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      } else if (i != l->current) {
        Select(h, *l, i);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int from = l->current;
      if ((style & LBS_WANTKEYBOARDINPUT) && !l->combo) {
        // The owner may act on the key itself (Delete in a list of files).
        const LRESULT answer = SendMessageW(Owner(h, *l), WM_VKEYTOITEM, MAKEWPARAM(WORD(wp), WORD(from)),
                                            reinterpret_cast<LPARAM>(h));
        // -2 says the owner has dealt with the key. An answer of 0 or more becomes the index the
        // key moves from, and -1 leaves the caret as the start.
        if (answer == -2) return 0;
        if (answer >= 0) from = int(answer);
      }
      // Read again rather than taken from `count`, since the owner may have added or deleted items
      // while answering.
      const int n = int(l->items.size());
      if (n == 0) return 0;
      const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
      // One row less than the view holds, so a row of the old page stays in sight: 6 visible rows
      // page by 5.
      const int page = std::max(1, Visible(h, *l) - 1);
      int to = from;
      switch (wp) {
        case VK_UP: to = std::max(0, from - 1); break;
        case VK_DOWN: to = std::min(n - 1, from + 1); break;
        case VK_PRIOR: to = std::max(0, from - page); break;
        case VK_NEXT: to = std::min(n - 1, from + page); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = n - 1; break;
        case VK_SPACE:
          if (!Multiple(style) || from < 0 || from >= n) return 0;
          // In an extended list Ctrl is passed as held, so the space bar flips the caret's item
          // and leaves the others; without it the item would become the sole selection.
          MultipleTo(h, *l, from, false, (style & LBS_EXTENDEDSEL) ? true : ctrl, true);
          NotifyOwner(h, *l, LBN_SELCHANGE);
          return 0;
        default: return 0;
      }
      // The starting index may be the owner's answer and lie past the end: Up from 50 in a list of
      // 5 gives 49, which becomes 4.
      to = std::clamp(to, 0, n - 1);
      if (Multiple(style)) {
        // Ctrl moves the caret alone; a plain list of several only moves it.
        if (style & LBS_EXTENDEDSEL) {
          if (ctrl && !shift) {
            l->current = to;
            Reveal(h, *l, to);
            InvalidateRect(h, nullptr, TRUE);
            return 0;
          }
          MultipleTo(h, *l, to, shift, false, false);
          NotifyOwner(h, *l, LBN_SELCHANGE);
        } else {
          l->current = to;
          Reveal(h, *l, to);
          InvalidateRect(h, nullptr, TRUE);
        }
        return 0;
      }
      // A key that cannot move any farther, such as Down on the last item, sends no notification.
      if (to != l->current) {
        Select(h, *l, to);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_CREATE:
      // Remembered from creation, because the window's style bits come and go with the bars and
      // cannot say later which ones were asked for.
      l->bars = reinterpret_cast<const CREATESTRUCTW*>(lp)->style & (WS_VSCROLL | WS_HSCROLL);
      UpdateBars(h, *l);
      return 0;
    case WM_SIZE:
      UpdateBars(h, *l);
      return 0;
    case WM_VSCROLL:
      // Vertical positions are rows, so the thumb's value is the top index itself; horizontal ones
      // are pixels.
      ScrollTo(h, *l, scroll::Scrolled(LOWORD(wp), l->top, 1, std::max(1, Visible(h, *l) - 1), HIWORD(wp), LastTop(h, *l)),
               l->left);
      return 0;
    case WM_HSCROLL: {
      const int line = std::max(1, TextWidth(h, l->font, u"x"));
      ScrollTo(h, *l, l->top,
               scroll::Scrolled(LOWORD(wp), l->left, line, ClientWidth(h), HIWORD(wp), std::max(0, l->extent - ClientWidth(h))));
      return 0;
    }
    case WM_MOUSEWHEEL: {
      // Turns short of a whole line add up in l->wheel until they make one.
      const int lines = scroll::WheelLines(wp, &l->wheel);
      if (lines) ScrollTo(h, *l, std::clamp(l->top + lines, 0, LastTop(h, *l)), l->left);
      return 0;
    }
    case LB_ADDSTRING:
      return Insert(h, *l, -1, lp, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(h, *l, int(wp), lp, false);
    case LB_DELETESTRING:
      if (!valid(wp)) return LB_ERR;
      // Rows after the deleted one move up: deleting 2 turns a current of 4 into 3. Deleting the
      // current row clears a single selection without notifying. With multiple selection the caret
      // keeps its index, now the next item's, and steps back only if the last row went.
      l->items.erase(l->items.begin() + int(wp));
      // A list of several keeps its caret where it was.
      if (l->current == int(wp) && !Multiple(style)) l->current = -1;
      else if (l->current > int(wp) || l->current >= int(l->items.size())) --l->current;
      if (l->anchor >= int(l->items.size())) l->anchor = int(l->items.size()) - 1;
      UpdateBars(h, *l);
      InvalidateRect(h, nullptr, TRUE);
      return LRESULT(l->items.size());
    case LB_RESETCONTENT:
      l->items.clear();
      l->current = -1;
      l->anchor = -1;
      l->top = 0;
      UpdateBars(h, *l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_SETCURSEL:
      if (Multiple(style)) return LB_ERR;
      if (!valid(wp)) {
        Select(h, *l, -1);
        return LB_ERR;  // also for -1, which clears the selection
      }
      Select(h, *l, int(wp));
      return LRESULT(wp);
    case LB_GETCURSEL:
      return l->current;
    case LB_SETSEL:
      if (!Multiple(style)) return LB_ERR;
      // An index of -1 sets or clears every item at once.
      if (int(lp) == -1) {
        for (Item& i : l->items) i.selected = wp != 0;
      } else {
        if (!valid(WPARAM(lp))) return LB_ERR;
        l->items[size_t(lp)].selected = wp != 0;
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETSEL:
      if (!valid(wp)) return LB_ERR;
      return Multiple(style) ? l->items[wp].selected : int(wp) == l->current;
    case LB_GETSELITEMS: {
      if (!Multiple(style) || !lp) return LB_ERR;
      auto* out = reinterpret_cast<int*>(lp);
      int n = 0;
      // Writes indexes in rising order and stops when the caller's array, wp entries long, is
      // full; the result is the number written.
      for (int i = 0; i < count && n < int(wp); ++i)
        if (l->items[size_t(i)].selected) out[n++] = i;
      return n;
    }
    case LB_GETCARETINDEX:
      return l->current < 0 ? 0 : l->current;
    case LB_GETANCHORINDEX:
      return l->anchor;
    case LB_SETHORIZONTALEXTENT:
      l->extent = int(wp);
      UpdateBars(h, *l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETHORIZONTALEXTENT:
      return l->extent;
    case LB_SETTABSTOPS: {
      if (!(style & LBS_USETABSTOPS) || (wp && !lp)) return FALSE;
      const auto* stops = reinterpret_cast<const int*>(lp);
      // The stops are copied. A count of 0 empties them, which brings back the default interval.
      l->tabs.assign(stops, stops + wp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case LB_GETLISTBOXINFO:
      return count;  // the items of a column: every item, in the one column this list has
    case LB_GETSELCOUNT:
      if (!Multiple(style)) return LB_ERR;
      return std::count_if(l->items.begin(), l->items.end(), [](const Item& i) { return i.selected; });
    case LB_GETTEXT: {
      if (!valid(wp)) return LB_ERR;
      if (!HasStrings(style)) {
        if (lp) *reinterpret_cast<ULONG_PTR*>(lp) = l->items[wp].data;
        return sizeof(ULONG_PTR);
      }
      const std::u16string& t = l->items[wp].text;
      if (lp) {
        // The caller's buffer must hold the text and its terminator, one more than LB_GETTEXTLEN
        // reports. A null buffer just gets the length.
        t.copy(reinterpret_cast<LPWSTR>(lp), t.size());
        reinterpret_cast<LPWSTR>(lp)[t.size()] = 0;
      }
      return LRESULT(t.size());
    }
    case LB_GETTEXTLEN:
      if (!valid(wp)) return LB_ERR;
      return HasStrings(style) ? LRESULT(l->items[wp].text.size()) : LRESULT(sizeof(ULONG_PTR));
    case LB_GETCOUNT:
      return count;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      if (!lp) return LB_ERR;
      return Find(*l, int(wp), reinterpret_cast<LPCWSTR>(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      if (!lp) return LB_ERR;
      const int i = Find(*l, int(wp), reinterpret_cast<LPCWSTR>(lp), false);
      if (i >= 0) Select(h, *l, i);
      return i;
    }
    case LB_GETITEMDATA:
      return valid(wp) ? LRESULT(l->items[wp].data) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(wp)) return LB_ERR;
      l->items[wp].data = ULONG_PTR(lp);
      return 0;
    case LB_SETITEMHEIGHT:
      // Overrides the measured height until the next WM_SETFONT, which measures afresh.
      l->item_height = int(LOWORD(lp));
      UpdateBars(h, *l);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT:
      return Height(h, *l);
    case LB_GETTOPINDEX:
      return l->top;
    case LB_SETTOPINDEX:
      if (!valid(wp)) return LB_ERR;
      // Stops at the last full page: with 20 items and 6 visible, asking for row 19 sets the top
      // to 14.
      ScrollTo(h, *l, std::min(int(wp), LastTop(h, *l)), l->left);
      return 0;
    case LB_GETITEMRECT: {
      if (!valid(wp) || !lp) return LB_ERR;
      // Where the row is drawn: moved left by what is scrolled.
      RECT r;
      GetClientRect(h, &r);
      // Rows above the view get negative positions: with top 3 and rows of 16, item 1 starts at
      // -32.
      const int ih = Height(h, *l), y = (int(wp) - l->top) * ih;
      *reinterpret_cast<RECT*>(lp) = RECT{-l->left, y, std::max(int(r.right), l->extent) - l->left, y + ih};
      return 1;
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls

DWORD WINAPI GetListBoxInfo(HWND hwnd) { return DWORD(SendMessageW(hwnd, LB_GETLISTBOXINFO, 0, 0)); }
