// The tab control: one row of tabs over a raised display area. The parent
// may refuse a change of tab (TCN_SELCHANGING) before it happens.
#include <algorithm>
#include <string>
#include <vector>

#include "commctrl/commctrl_internal.h"
#include "velwin/sysparams.h"

namespace velwin::commctrl {
namespace {

struct Tab {
  std::u16string text;
  LPARAM param = 0;
};

struct TabControl {
  std::vector<Tab> tabs;
  int selected = -1;
  HFONT font = nullptr;
};

TabControl* TabOf(HWND h) { return controls::StateOf<TabControl>(h); }

constexpr int kTextPadding = 6;  // each side of a tab's text
constexpr int kSelectedRise = 2;  // the chosen tab stands out by this
constexpr int kDisplayMargin = 4;  // between the border and a page

HFONT FontOf(const TabControl& t) {
  return t.font ? t.font : reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

int StripHeight(const TabControl& t) { return controls::FontHeight(FontOf(t)) + 7; }

// Each tab's rectangle in its unraised place, left to right from the
// control's left edge.
std::vector<RECT> TabRects(HWND h, const TabControl& t) {
  std::vector<RECT> rects;
  int x = kSelectedRise;
  const int height = StripHeight(t);
  for (const Tab& tab : t.tabs) {
    const int width = controls::TextWidth(h, FontOf(t), tab.text) + 2 * kTextPadding;
    rects.push_back(RECT{x, kSelectedRise, x + width, height});
    x += width;
  }
  return rects;
}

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
  if (index < 0 || index >= int(t.tabs.size()) || index == t.selected) return;
  NMHDR header{};
  if (NotifyParent(h, TCN_SELCHANGING, &header)) return;
  t.selected = index;
  InvalidateRect(h, nullptr, TRUE);
  NotifyParent(h, TCN_SELCHANGE, &header);
}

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
  FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
  const int strip = StripHeight(t);
  RECT display{client.left, strip, client.right, client.bottom};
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

bool ReadItem(const TCITEMW* item, Tab* tab) {
  if (!item) return false;
  if ((item->mask & TCIF_TEXT) && item->pszText) tab->text = item->pszText;
  if (item->mask & TCIF_PARAM) tab->param = item->lParam;
  return true;
}

}  // namespace

LRESULT CALLBACK TabControlProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) controls::Attach<TabControl>(h);
  TabControl* t = TabOf(h);
  if (!t) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCDESTROY:
      controls::Detach<TabControl>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_SETFONT:
      t->font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(t->font);
    case WM_GETDLGCODE:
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
      const size_t at = std::min(size_t(wp), t->tabs.size());
      t->tabs.insert(t->tabs.begin() + std::ptrdiff_t(at), std::move(tab));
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
      const int top = StripHeight(*t) + kDisplayMargin, side = kDisplayMargin;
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
