// LISTBOX, and "ComboLBox", the list a combo box drops down.
#include <algorithm>
#include <vector>

#include "controls/controls_internal.h"
#include "velwin/sysparams.h"
#include "velwin/utf.h"

namespace velwin::controls {
namespace {

struct Item {
  std::u16string text;
  ULONG_PTR data = 0;
  bool selected = false;  // multiple selection
};

struct ListBox {
  std::vector<Item> items;
  int current = -1;
  int top = 0;
  int item_height = 0;
  HFONT font = nullptr;
  HWND combo = nullptr;  // a combo box's list
};

bool HasStrings(DWORD style) { return !(style & (LBS_OWNERDRAWFIXED | 0x20u)) || (style & LBS_HASSTRINGS); }
bool Multiple(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

// Where owner-draw and notifications go: the combo box for its list.
HWND Owner(HWND h, const ListBox& l) { return l.combo ? GetParent(l.combo) : GetParent(h); }
UINT OwnerId(HWND h, const ListBox& l) { return UINT(GetDlgCtrlID(l.combo ? l.combo : h)); }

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

int Insert(HWND h, ListBox& l, int at, LPARAM lp, bool sorted) {
  Item item;
  if (HasStrings(StyleOf(h)))
    item.text = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
  else
    item.data = ULONG_PTR(lp);
  if (sorted) {
    const std::u16string key = FoldCase(item.text);
    at = int(std::upper_bound(l.items.begin(), l.items.end(), key,
                              [](const std::u16string& k, const Item& i) { return k < FoldCase(i.text); }) -
             l.items.begin());
  } else if (at < 0 || at > int(l.items.size())) {
    if (at > int(l.items.size())) return LB_ERR;
    at = int(l.items.size());
  }
  l.items.insert(l.items.begin() + at, std::move(item));
  if (l.current >= at) ++l.current;
  InvalidateRect(h, nullptr, TRUE);
  return at;
}

void Select(HWND h, ListBox& l, int index) {
  l.current = index;
  if (index >= 0) {
    const RECT r = [&] { RECT c; GetClientRect(h, &c); return c; }();
    const int visible = std::max(1, int(r.bottom) / std::max(1, Height(h, l)));
    if (index < l.top) l.top = index;
    if (index >= l.top + visible) l.top = index - visible + 1;
  }
  InvalidateRect(h, nullptr, TRUE);
}

int ItemAt(HWND h, ListBox& l, int y) {
  if (y < 0) return -1;
  const int i = l.top + y / std::max(1, Height(h, l));
  return i < int(l.items.size()) ? i : -1;
}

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
  for (int i = l.top, y = 0; i < int(l.items.size()) && y < r.bottom; ++i, y += ih) {
    const Item& item = l.items[size_t(i)];
    const bool selected = Multiple(style) ? item.selected : i == l.current;
    RECT row{0, y, r.right, y + ih};
    if (style & LBS_OWNERDRAWFIXED) {
      DRAWITEMSTRUCT dis{UINT(l.combo ? ODT_COMBOBOX : ODT_LISTBOX), OwnerId(h, l), UINT(i), ODA_DRAWENTIRE,
                         selected ? ODS_SELECTED : 0u, l.combo ? l.combo : h, dc, row, item.data};
      SendMessageW(Owner(h, l), WM_DRAWITEM, OwnerId(h, l), reinterpret_cast<LPARAM>(&dis));
      continue;
    }
    if (selected) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text_colour);
    TextOutW(dc, 2, y, item.text.c_str(), int(item.text.size()));
  }
  EndPaint(h, &ps);
}

}  // namespace

LRESULT CALLBACK ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  ListBox* l = StateOf<ListBox>(h);
  if (!l && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  const DWORD style = l ? StyleOf(h) : 0;
  const int count = l ? int(l->items.size()) : 0;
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
      l->item_height = 0;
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
        // A click on an item picks it; one outside the list cancels.
        const int i = PtInRect(&r, pt) ? ItemAt(h, *l, pt.y) : -1;
        if (PtInRect(&r, pt) && i < 0) return 0;
        SendMessageW(l->combo, kListPicked, WPARAM(i), 0);
        return 0;
      }
      SetFocus(h);
      const int i = ItemAt(h, *l, pt.y);
      if (i < 0) return 0;
      if (msg == WM_LBUTTONDBLCLK) {
        NotifyOwner(h, *l, LBN_DBLCLK);
        return 0;
      }
      if (Multiple(style)) {
        l->items[size_t(i)].selected = !l->items[size_t(i)].selected;
        l->current = i;
        InvalidateRect(h, nullptr, TRUE);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      } else if (i != l->current) {
        Select(h, *l, i);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      if (count == 0) return 0;
      int to = l->current;
      switch (wp) {
        case VK_UP: to = std::max(0, l->current - 1); break;
        case VK_DOWN: to = std::min(count - 1, l->current + 1); break;
        case VK_HOME: to = 0; break;
        case VK_END: to = count - 1; break;
        default: return 0;
      }
      if (to != l->current) {
        Select(h, *l, to);
        NotifyOwner(h, *l, LBN_SELCHANGE);
      }
      return 0;
    }
    case LB_ADDSTRING:
      return Insert(h, *l, -1, lp, (style & LBS_SORT) != 0);
    case LB_INSERTSTRING:
      return Insert(h, *l, int(wp), lp, false);
    case LB_DELETESTRING:
      if (!valid(wp)) return LB_ERR;
      l->items.erase(l->items.begin() + int(wp));
      if (l->current == int(wp)) l->current = -1;
      else if (l->current > int(wp)) --l->current;
      InvalidateRect(h, nullptr, TRUE);
      return LRESULT(l->items.size());
    case LB_RESETCONTENT:
      l->items.clear();
      l->current = -1;
      l->top = 0;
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
      l->item_height = int(LOWORD(lp));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETITEMHEIGHT:
      return Height(h, *l);
    case LB_GETTOPINDEX:
      return l->top;
    case LB_SETTOPINDEX:
      if (!valid(wp)) return LB_ERR;
      l->top = int(wp);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case LB_GETITEMRECT: {
      if (!valid(wp) || !lp) return LB_ERR;
      RECT r;
      GetClientRect(h, &r);
      const int ih = Height(h, *l);
      *reinterpret_cast<RECT*>(lp) = RECT{0, (int(wp) - l->top) * ih, r.right, (int(wp) - l->top + 1) * ih};
      return 1;
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls
