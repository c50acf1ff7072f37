// The tab control: rows of tabs over a raised display area (one row unless
// TCS_MULTILINE lets tabs that do not fit wrap). The parent may refuse a
// change of tab (TCN_SELCHANGING) before it happens.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

// One tab: its text, copied from the caller, and a value that is kept for the parent and handed
// back without being used here.
struct Tab {
  std::u16string text;
  LPARAM param = 0;
};

// The state of one control. While there are tabs, selected is the index of one of them, and with
// none it is -1; the messages that insert, delete and select keep it so.
struct TabControl {
  std::vector<Tab> tabs;
  int selected = -1;
  // Null means the default GUI font. The font belongs to whoever set it and is not deleted here.
  HFONT font = nullptr;
};

// Gives null for a window that has no state attached, which TabControlProc has to check before
// using it.
TabControl* TabOf(HWND h) { return controls::StateOf<TabControl>(h); }

constexpr int kTextPadding = 6;  // each side of a tab's text
constexpr int kSelectedRise = 2;  // the chosen tab stands out by this
constexpr int kDisplayMargin = 4;  // between the border and a page

HFONT FontOf(const TabControl& t) {
  return t.font ? t.font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The rise is left out of the row and added once for the whole strip. A font 13 high gives rows of
// 18, and a single row makes a strip of 20.
int RowHeight(const TabControl& t) { return controls::FontHeight(FontOf(t)) + 7 - kSelectedRise; }

bool Multiline(HWND h) { return (GetWindowLongW(h, GWL_STYLE) & TCS_MULTILINE) != 0; }

// The tabs of each row, in order: as many as fit the control's width on a
// row, a tab wider than the control alone on its own.
std::vector<std::vector<size_t>> Rows(HWND h, const TabControl& t, std::vector<int>* widths) {
  RECT client{};
  GetClientRect(h, &client);
  // The rise is kept free at both sides, because the chosen tab is drawn that much wider each way.
  const int room = client.right - 2 * kSelectedRise;
  const bool wrap = Multiline(h);
  // There is one row even with no tabs, so an empty control keeps the height of its strip.
  std::vector<std::vector<size_t>> rows(1);
  int x = 0;
  for (size_t i = 0; i < t.tabs.size(); ++i) {
    const int width = controls::TextWidth(h, FontOf(t), t.tabs[i].text) + 2 * kTextPadding;
    // Widths are added in tab order and later looked up by tab index, so the caller has to pass an
    // empty vector.
    widths->push_back(width);
    // With room for 100, tabs of 40, 40 and 40 break before the third, as 80 + 40 is too much; an
    // exact fit stays on the row. The test for an empty row keeps a tab wider than the room from
    // leaving a blank row above it.
    if (wrap && !rows.back().empty() && x + width > room) {
      rows.emplace_back();
      x = 0;
    }
    rows.back().push_back(i);
    x += width;
  }
  return rows;
}

int RowCount(HWND h, const TabControl& t) {
  std::vector<int> widths;
  return int(Rows(h, t, &widths).size());
}

// The display area begins at this height. Two rows of 18 give 2 + 36 = 38.
int StripHeight(HWND h, const TabControl& t) { return kSelectedRise + RowCount(h, t) * RowHeight(t); }

// Each tab's rectangle in its unraised place. Rows keep their order round
// a circle, turned so that the chosen tab's row lies on the display area;
// with more than one row each row is stretched to the control's width.
std::vector<RECT> TabRects(HWND h, const TabControl& t) {
  std::vector<int> widths;
  const std::vector<std::vector<size_t>> rows = Rows(h, t, &widths);
  std::vector<RECT> rects(t.tabs.size());
  RECT client{};
  GetClientRect(h, &client);
  const int room = client.right - 2 * kSelectedRise;
  const int count = int(rows.size()), height = RowHeight(t);
  // With no tab chosen the last row counts as the chosen one, which leaves the rows in their own
  // order.
  int chosen_row = count - 1;
  for (int r = 0; r < count; ++r)
    for (size_t i : rows[size_t(r)])
      if (int(i) == t.selected) chosen_row = r;
  for (int r = 0; r < count; ++r) {
    const std::vector<size_t>& row = rows[size_t(r)];
    // The chosen row gets the last place, next to the display area, and the row after it the
    // first. With three rows and row 0 chosen, rows 0, 1 and 2 go to places 2, 0 and 1. Adding 2 *
    // count keeps the left side of the remainder from being negative.
    const int place = (r - chosen_row - 1 + 2 * count) % count;
    const int top = kSelectedRise + place * height;
    int used = 0;
    for (size_t i : row) used += widths[i];
    // A row with a tab wider than the room has nothing to spare, hence the floor of 0. Seven spare
    // pixels over three tabs are shared as 3, 2 and 2.
    const int spare = count > 1 ? std::max(0, room - used) : 0;
    int x = kSelectedRise;
    for (size_t k = 0; k < row.size(); ++k) {
      // The spare width is shared out, the remainder going to the first tabs.
      const int extra = spare / int(row.size()) + (int(k) < spare % int(row.size()) ? 1 : 0);
      const int width = widths[row[k]] + extra;
      rects[row[k]] = RECT{x, top, x + width, top + height};
      x += width;
    }
  }
  return rects;
}

// The index of the tab at a client point, or -1. The chosen tab is tested with its rectangle grown
// by the rise, since TabRects gives the unraised place.
int TabAt(HWND h, const TabControl& t, POINT pt) {
  std::vector<RECT> rects = TabRects(h, t);
  if (t.selected >= 0 && t.selected < int(rects.size()))
    InflateRect(&rects[size_t(t.selected)], kSelectedRise, kSelectedRise);
  // The chosen tab covers its neighbours' edges, so it is tried first.
  if (t.selected >= 0 && t.selected < int(rects.size()) && PtInRect(&rects[size_t(t.selected)], pt)) return t.selected;
  for (size_t i = 0; i < rects.size(); ++i)
    if (PtInRect(&rects[i], pt)) return int(i);
  return -1;
}

// A change by the user: the parent may refuse it.
void Choose(HWND h, TabControl& t, int index) {
  // Callers pass indexes unchecked: -1 from a click that met no tab, or one step past either end
  // from the arrow keys. Choosing the current tab again tells the parent nothing.
  if (index < 0 || index >= int(t.tabs.size()) || index == t.selected) return;
  NMHDR header{};
  // A nonzero answer refuses, and nothing has been changed yet that would need undoing.
  if (NotifyParent(h, TCN_SELCHANGING, &header)) return;
  // The new index is stored before TCN_SELCHANGE goes out, so a parent that asks for the selection
  // in its handler gets the new tab.
  t.selected = index;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TCN_SELCHANGE, &header);
}

// Takes a system colour index, not a colour. LineTo leaves out the end point itself. The old pen
// goes back before the new one is deleted, because a pen still selected into a device context must
// not be deleted.
void Line(HDC dc, int x1, int y1, int x2, int y2, int colour) {
  HPEN pen = CreatePen(PS_SOLID, 1, GetSysColor(colour));
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}

void DrawTab(HDC dc, RECT r, bool selected) {
  // Left and top lit, right side shadowed; the bottom stays open.
  Line(dc, r.left, r.bottom, r.left, r.top + 2, COLOR_BTNHIGHLIGHT);
  Line(dc, r.left, r.top + 2, r.left + 2, r.top, COLOR_BTNHIGHLIGHT);
  Line(dc, r.left + 2, r.top, r.right - 2, r.top, COLOR_BTNHIGHLIGHT);
  Line(dc, r.right - 2, r.top + 1, r.right - 2, r.bottom, COLOR_BTNSHADOW);
  Line(dc, r.right - 2, r.top + 1, r.right - 1, r.top + 2, COLOR_3DDKSHADOW);
  Line(dc, r.right - 1, r.top + 2, r.right - 1, r.bottom, COLOR_3DDKSHADOW);
  // The chosen row's bottom is the top of the display area, so this strip paints over the raised
  // edge there and joins the tab to its page.
  if (selected) {
    RECT under{r.left + 1, r.bottom - 1, r.right - 2, r.bottom + 2};
    FillRect(dc, &under, GetSysColorBrush(COLOR_BTNFACE));
  }
}

void Paint(HWND h, TabControl& t) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT client;
  GetClientRect(h, &client);
  // The whole client area is filled here, since WM_ERASEBKGND reports the background as done
  // without painting it.
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int strip = StripHeight(h, t);
  RECT display{client.left, strip, client.right, client.bottom};
  // Drawn before the tabs, so that the chosen tab can open the edge beneath it.
  DrawEdge(dc, &display, EDGE_RAISED, BF_RECT);
  const std::vector<RECT> rects = TabRects(h, t);
  HGDIOBJ old_font = SelectObject(dc, FontOf(t));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The chosen tab last, over its neighbours.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < rects.size(); ++i) {
      const bool selected = int(i) == t.selected;
      if (selected != (pass == 1)) continue;
      RECT r = rects[i];
      if (selected) {
        // Wider by the rise at each side and higher at the top, with the bottom left on the
        // display area: 50 to 90 across becomes 48 to 92.
        InflateRect(&r, kSelectedRise, 0);
        r.top -= kSelectedRise;
        FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
      }
      DrawTab(dc, r, selected);
      RECT text = r;
      if (!selected) text.top += 1;
      DrawTextW(dc, t.tabs[i].text.c_str(), int(t.tabs[i].text.size()), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      if (selected && GetFocus() == h) {
        InflateRect(&text, -3, -3);
        DrawFocusRect(dc, &text);
      }
    }
  }
  SelectObject(dc, old_font);
  EndPaint(h, &ps);
}

// Takes over only the fields named in the mask, so TCM_SETITEMW can change a tab's text and leave
// its value alone. Gives false only for a null item.
bool ReadItem(const TCITEMW* item, Tab* tab) {
  if (!item) return false;
  if ((item->mask & TCIF_TEXT) && item->pszText) tab->text = item->pszText;
  if (item->mask & TCIF_PARAM) tab->param = item->lParam;
  return true;
}

}  // namespace

LRESULT CALLBACK TabControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // Messages that arrive before WM_NCCREATE find no state and go to DefWindowProcW. WM_NCCREATE
  // itself also ends there, through the default case.
  if (msg == WM_NCCREATE) controls::Attach<TabControl>(h);
  TabControl* t = TabOf(h);
  if (!t) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY:
      // The state is given up with the window's last message; t is not used after this.
      controls::Detach<TabControl>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(t->font);
    case WM_GETDLGCODE:
      // Inside a dialog the arrow keys would otherwise move between controls and not reach
      // WM_KEYDOWN here.
      return DLGC_WANTARROWS;
    case WM_PAINT:
      Paint(h, *t);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
      // The focus rectangle and the greyed text depend on these states, so the tabs are drawn
      // anew.
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      Choose(h, *t, TabAt(h, *t, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}));
      return 0;
    case WM_KEYDOWN:
      if (wp == VK_LEFT) Choose(h, *t, t->selected - 1);
      if (wp == VK_RIGHT) Choose(h, *t, t->selected + 1);
      return 0;
    case TCM_GETITEMCOUNT:
      return LRESULT(t->tabs.size());
    case TCM_INSERTITEMW: {
      Tab tab;
      if (!ReadItem(reinterpret_cast<const TCITEMW*>(lp), &tab)) return -1;
      // An index past the end appends.
      const size_t at = std::min(size_t(wp), t->tabs.size());
      t->tabs.insert(t->tabs.begin() + std::ptrdiff_t(at), std::move(tab));
      // The same tab stays chosen when one is put at or before its place: with 1 chosen, inserting
      // at 1 makes it 2. The first tab put into an empty control becomes the chosen one, without a
      // notification.
      if (t->selected >= int(at)) ++t->selected;
      if (t->selected < 0) t->selected = 0;
      InvalidateRect(h, nullptr, TRUE);
      return LRESULT(at);
    }
    case TCM_SETITEMW:
      if (wp >= t->tabs.size()) return FALSE;
      ReadItem(reinterpret_cast<const TCITEMW*>(lp), &t->tabs[wp]);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETITEMW: {
      auto* item = reinterpret_cast<TCITEMW*>(lp);
      if (!item || wp >= t->tabs.size()) return FALSE;
      const Tab& tab = t->tabs[wp];
      if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        // One place is kept for the terminator, which copy does not write: a buffer of 4 gets
        // "Pag" from "Pages".
        const size_t n = std::min(tab.text.size(), size_t(item->cchTextMax - 1));
        tab.text.copy(item->pszText, n);
        item->pszText[n] = 0;
      }
      if (item->mask & TCIF_PARAM) item->lParam = tab.param;
      return TRUE;
    }
    case TCM_DELETEITEM:
      if (wp >= t->tabs.size()) return FALSE;
      t->tabs.erase(t->tabs.begin() + std::ptrdiff_t(wp));
      // Deleting the chosen tab falls back to the first, or to -1 if none is left. Deleting one
      // before it moves the index down, so the same tab stays chosen.
      if (t->selected == int(wp)) t->selected = t->tabs.empty() ? -1 : 0;
      else if (t->selected > int(wp)) --t->selected;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_DELETEALLITEMS:
      t->tabs.clear();
      t->selected = -1;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case TCM_GETCURSEL:
      return t->selected;
    // Unlike a click or an arrow key this does not go through Choose, so the parent is neither
    // asked nor told. The result is the tab chosen before.
    case TCM_SETCURSEL: {
      const int previous = t->selected;
      if (int(wp) < 0 || wp >= t->tabs.size()) return -1;
      t->selected = int(wp);
      InvalidateRect(h, nullptr, TRUE);
      return previous;
    }
    case TCM_GETITEMRECT: {
      const std::vector<RECT> rects = TabRects(h, *t);
      if (wp >= rects.size() || !lp) return FALSE;
      *reinterpret_cast<RECT*>(lp) = rects[wp];
      return TRUE;
    }
    case TCM_GETROWCOUNT:
      return RowCount(h, *t);
    case TCM_HITTEST: {
      auto* info = reinterpret_cast<TCHITTESTINFO*>(lp);
      if (!info) return -1;
      const int at = TabAt(h, *t, info->pt);
      info->flags = at < 0 ? TCHT_NOWHERE : TCHT_ONITEM;
      return at;
    }
    case TCM_ADJUSTRECT: {
      auto* r = reinterpret_cast<RECT*>(lp);
      if (!r) return 0;
      // The top gives way to the whole strip as well as the margin, the other sides to the margin
      // alone. With a strip of 20, a window rectangle of 0, 0, 200, 100 becomes a display area of
      // 4, 24, 196, 96, and the other direction undoes exactly that.
      const int top = StripHeight(h, *t) + kDisplayMargin, side = kDisplayMargin;
      if (wp) {  // display area to window
        r->left -= side;
        r->right += side;
        r->top -= top;
        r->bottom += side;
      } else {
        r->left += side;
        r->right -= side;
        r->top += top;
        r->bottom -= side;
      }
      return 0;
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::commctrl
