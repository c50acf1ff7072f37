// COMBOBOX: a drop-down list, or a drop-down with its edit child, over a
// real list window ("ComboLBox") that drops down below it. Dropping down
// and picking an item notify CBN_DROPDOWN, CBN_SELCHANGE, then
// CBN_SELENDOK (or CBN_SELENDCANCEL), then CBN_CLOSEUP. A key or the wheel
// that changes the selection of a closed list ends a choice at once:
// CBN_SELENDOK, then CBN_SELCHANGE.
#include <algorithm>

#include "controls/controls_internal.h"
#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/scroll.h"
#include "velwin/sysparams.h"

namespace velwin::controls {
namespace {

constexpr int kEditId = 1001;
constexpr int kMinVisible = 30;

struct Combo {
  HWND edit = nullptr;
  HWND list = nullptr;
  HFONT font = nullptr;
  bool dropped = false;
  bool setting_edit = false;  // our own text change: no CBN_EDITCHANGE
  int dropped_width = 0;
  int min_visible = kMinVisible;
  int field_height = 0;
  int field_item = 0;  // an owner-drawn field's height (WM_MEASUREITEM for item -1)
  int wheel = 0;       // a wheel's turn short of a notch
  DWORD list_bars = 0;  // the WS_VSCROLL / WS_HSCROLL it was made with: its list's
};

UINT Kind(HWND h) { return StyleOf(h) & 3; }

int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

int ItemHeight(Combo& c) { return int(SendMessageW(c.list, LB_GETITEMHEIGHT, 0, 0)); }

// The selection field's text follows the selection.
void ShowSelection(HWND h, Combo& c) {
  const int sel = int(SendMessageW(c.list, LB_GETCURSEL, 0, 0));
  if (c.edit) {
    std::u16string text;
    if (sel >= 0) {
      text.resize(size_t(SendMessageW(c.list, LB_GETTEXTLEN, WPARAM(sel), 0)) + 1);
      text.resize(size_t(SendMessageW(c.list, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text.data()))));
    }
    c.setting_edit = true;
    SetWindowTextW(c.edit, text.c_str());
    SendMessageW(c.edit, EM_SETSEL, 0, -1);
    c.setting_edit = false;
  }
  InvalidateRect(h, nullptr, TRUE);
}

void Layout(HWND h, Combo& c) {
  // The window is as high as its selection field; the height it was made
  // with is what the list may drop to.
  c.field_height = (c.field_item ? c.field_item : std::max(ItemHeight(c), FontHeight(c.font))) + 6;
  RECT r;
  GetWindowRect(h, &r);
  if (r.bottom - r.top != c.field_height)
    SetWindowPos(h, nullptr, 0, 0, r.right - r.left, c.field_height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (c.edit) {
    RECT client;
    GetClientRect(h, &client);
    MoveWindow(c.edit, 3, 3, client.right - ButtonWidth() - 5, client.bottom - 6, TRUE);
  }
}

void Drop(HWND h, Combo& c) {
  if (c.dropped) return;
  Notify(h, CBN_DROPDOWN);
  RECT r;
  GetWindowRect(h, &r);
  const int count = std::max(1, int(SendMessageW(c.list, LB_GETCOUNT, 0, 0)));
  const int rows = std::min(count, std::max(1, c.min_visible));
  const int width = std::max(int(r.right - r.left), c.dropped_width);
  SetWindowPos(c.list, HWND_TOP, r.left, r.bottom, width, rows * ItemHeight(c) + 2,
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  // Scrolled while it was small, the list now shows as many rows as fit.
  const int top = int(SendMessageW(c.list, LB_GETTOPINDEX, 0, 0));
  if (top > count - rows) SendMessageW(c.list, LB_SETTOPINDEX, WPARAM(std::max(0, count - rows)), 0);
  c.dropped = true;
  SetCapture(c.list);
  InvalidateRect(h, nullptr, TRUE);
}

void Close(HWND h, Combo& c, bool ok) {
  if (!c.dropped) return;
  c.dropped = false;
  if (GetCapture() == c.list) ReleaseCapture();
  Notify(h, ok ? CBN_SELENDOK : CBN_SELENDCANCEL);
  ShowWindow(c.list, SW_HIDE);
  InvalidateRect(h, nullptr, TRUE);
  Notify(h, CBN_CLOSEUP);
}

void Choose(HWND h, Combo& c, int index) {
  if (index == int(SendMessageW(c.list, LB_GETCURSEL, 0, 0))) return;
  SendMessageW(c.list, LB_SETCURSEL, WPARAM(index), 0);
  ShowSelection(h, c);
  // Closed, the change is the user's choice: the owner that keeps what is
  // chosen on CBN_SELENDOK hears of it first.
  if (!c.dropped) Notify(h, CBN_SELENDOK);
  Notify(h, CBN_SELCHANGE);
}

int PageRows(Combo& c) {
  const int count = int(SendMessageW(c.list, LB_GETCOUNT, 0, 0));
  return std::max(1, std::min(count, std::max(1, c.min_visible)) - 1);
}

bool Key(HWND h, Combo& c, WPARAM vk, bool alt) {
  const int count = int(SendMessageW(c.list, LB_GETCOUNT, 0, 0));
  const int sel = int(SendMessageW(c.list, LB_GETCURSEL, 0, 0));
  if (vk == VK_F4 || (alt && (vk == VK_DOWN || vk == VK_UP))) {
    if (c.dropped)
      Close(h, c, true);
    else
      Drop(h, c);
    return true;
  }
  if (c.dropped && vk == VK_RETURN) {
    Close(h, c, true);
    return true;
  }
  if (c.dropped && vk == VK_ESCAPE) {
    Close(h, c, false);
    return true;
  }
  if (count == 0) return false;
  int to = sel;
  switch (vk) {
    case VK_UP: to = std::max(0, sel - 1); break;
    case VK_DOWN: to = std::min(count - 1, sel + 1); break;
    case VK_HOME: to = 0; break;
    case VK_END: to = count - 1; break;
    case VK_PRIOR: to = std::max(0, sel - PageRows(c)); break;
    case VK_NEXT: to = std::min(count - 1, sel + PageRows(c)); break;
    default: return false;
  }
  Choose(h, c, to);
  return true;
}

void Paint(HWND h, Combo& c) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  HBRUSH field = ControlColour(h, c.edit ? WM_CTLCOLOREDIT : WM_CTLCOLORLISTBOX, dc);
  RECT edge = r;
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  if (field) FillRect(dc, &edge, field);
  RECT button{edge.right - ButtonWidth(), edge.top, edge.right, edge.bottom};
  if (!c.edit) {
    const int sel = int(SendMessageW(c.list, LB_GETCURSEL, 0, 0));
    RECT item{edge.left + 1, edge.top + 1, button.left - 1, edge.bottom - 1};
    const bool focused = GetFocus() == h && !c.dropped;
    // The owner draws the field with the control's font, as the list's rows.
    if (c.font) SelectObject(dc, c.font);
    if (StyleOf(h) & CBS_OWNERDRAWFIXED) {
      // Whatever the owner draws stays in the field; the button comes after.
      const int saved = SaveDC(dc);
      IntersectClipRect(dc, item.left, item.top, item.right, item.bottom);
      DRAWITEMSTRUCT dis{ODT_COMBOBOX, UINT(GetDlgCtrlID(h)), UINT(sel), ODA_DRAWENTIRE,
                         ODS_COMBOBOXEDIT | (focused ? ODS_SELECTED | ODS_FOCUS : 0u) |
                             (IsWindowEnabled(h) ? 0u : ODS_DISABLED),
                         h, dc, item, ULONG_PTR(sel >= 0 ? SendMessageW(c.list, LB_GETITEMDATA, WPARAM(sel), 0) : 0)};
      SendMessageW(GetParent(h), WM_DRAWITEM, GetDlgCtrlID(h), reinterpret_cast<LPARAM>(&dis));
      RestoreDC(dc, saved);
    } else if (sel >= 0) {
      std::u16string text(size_t(SendMessageW(c.list, LB_GETTEXTLEN, WPARAM(sel), 0)) + 1, u'\0');
      text.resize(size_t(SendMessageW(c.list, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text.data()))));
      SetBkMode(dc, TRANSPARENT);
      if (focused) {
        FillRect(dc, &item, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      RECT label = item;
      label.left += 2;
      DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
      if (focused) DrawFocusRect(dc, &item);
    }
  }
  DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (c.dropped ? DFCS_PUSHED : 0u));
  // The arrow: a small triangle pointing down.
  const int cx = (button.left + button.right) / 2, cy = (button.top + button.bottom) / 2 - 1;
  for (int i = 0; i < 4; ++i) {
    RECT line{cx - 3 + i, cy + i, cx + 4 - i, cy + i + 1};
    FillRect(dc, &line, GetSysColorBrush(IsWindowEnabled(h) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  }
  EndPaint(h, &ps);
}

UINT ListMessage(UINT msg) {
  switch (msg) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    default: return 0;
  }
}

}  // namespace

LRESULT CALLBACK ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Combo* c = StateOf<Combo>(h);
  if (!c && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  if (c && c->list) {
    if (const UINT forward = ListMessage(msg)) return SendMessageW(c->list, forward, wp, lp);
  }
  switch (msg) {
    case WM_NCCREATE: {
      // The scroll bars a template gives a combo box are its list's; the
      // field keeps the whole width.
      Combo* made = Attach<Combo>(h);
      const DWORD style = StyleOf(h);
      made->list_bars = style & (WS_VSCROLL | WS_HSCROLL);
      if (made->list_bars) SetWindowLongW(h, GWL_STYLE, LONG(style & ~made->list_bars));
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_CREATE: {
      const DWORD style = StyleOf(h);
      const HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(h, GWLP_HINSTANCE));
      DWORD list_style = WS_POPUP | WS_BORDER | LBS_NOTIFY;
      if (style & CBS_SORT) list_style |= LBS_SORT;
      if (style & CBS_OWNERDRAWFIXED) list_style |= LBS_OWNERDRAWFIXED;
      if (style & CBS_HASSTRINGS) list_style |= LBS_HASSTRINGS;
      list_style |= c->list_bars & WS_VSCROLL;  // the dropped list scrolls with a bar
      if (style & CBS_OWNERDRAWFIXED) {
        // The owner sizes the selection field first (item -1), then the rows.
        MEASUREITEMSTRUCT mis{ODT_COMBOBOX, UINT(GetDlgCtrlID(h)), UINT(-1), 0, UINT(FontHeight(c->font)), 0};
        SendMessageW(GetParent(h), WM_MEASUREITEM, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&mis));
        c->field_item = int(mis.itemHeight);
      }
      c->list = CreateWindowExW(WS_EX_TOOLWINDOW, u"ComboLBox", u"", list_style, 0, 0, 10, 10, h, nullptr, instance,
                                nullptr);
      if (!c->list) return -1;
      SendMessageW(c->list, kListSetCombo, 0, reinterpret_cast<LPARAM>(h));
      if (Kind(h) == CBS_DROPDOWN || Kind(h) == CBS_SIMPLE) {
        c->edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 10, 10, h,
                                  reinterpret_cast<HMENU>(static_cast<intptr_t>(kEditId)), instance, nullptr);
        if (!c->edit) return -1;
      }
      Layout(h, *c);
      return 0;
    }
    case WM_DESTROY:
      if (c->list && IsWindow(c->list)) DestroyWindow(c->list);
      c->list = nullptr;
      return 0;
    case WM_NCDESTROY:
      Detach<Combo>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE: {
      UINT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
      const auto* m = reinterpret_cast<const MSG*>(lp);
      if (c->dropped && m && m->message == WM_KEYDOWN && (m->wParam == VK_RETURN || m->wParam == VK_ESCAPE))
        code |= DLGC_WANTMESSAGE;
      return code;
    }
    case WM_SETFONT:
      c->font = reinterpret_cast<HFONT>(wp);
      SendMessageW(c->list, WM_SETFONT, wp, 0);
      if (c->edit) SendMessageW(c->edit, WM_SETFONT, wp, 0);
      Layout(h, *c);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(c->font);
    case WM_PAINT:
      Paint(h, *c);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETFOCUS:
      if (c->edit) {
        SetFocus(c->edit);  // the edit speaks for the combo box (CBN_SETFOCUS through EN_SETFOCUS)
      } else {
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, CBN_SETFOCUS);
      }
      return 0;
    case WM_KILLFOCUS:
      if (c->dropped && reinterpret_cast<HWND>(wp) != c->edit && reinterpret_cast<HWND>(wp) != c->list)
        Close(h, *c, false);
      if (!c->edit) {
        InvalidateRect(h, nullptr, TRUE);
        Notify(h, CBN_KILLFOCUS);
      }
      return 0;
    case WM_COMMAND:
      if (c->edit && reinterpret_cast<HWND>(lp) == c->edit) {
        switch (HIWORD(wp)) {
          case EN_UPDATE: if (!c->setting_edit) Notify(h, CBN_EDITUPDATE); break;
          case EN_CHANGE: if (!c->setting_edit) Notify(h, CBN_EDITCHANGE); break;
          case EN_SETFOCUS: Notify(h, CBN_SETFOCUS); break;
          case EN_KILLFOCUS:
            if (c->dropped && GetFocus() != h) Close(h, *c, false);
            Notify(h, CBN_KILLFOCUS);
            break;
          default: break;
        }
      }
      return 0;
    case kListPicked:
      if (int(wp) >= 0) {
        Choose(h, *c, int(wp));
        Close(h, *c, true);
      } else {
        Close(h, *c, false);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(c->edit ? c->edit : h);
      RECT r;
      GetClientRect(h, &r);
      const bool on_button = GET_X_LPARAM(lp) >= r.right - ButtonWidth() - 2;
      if (!c->edit || on_button) {
        if (c->dropped)
          Close(h, *c, true);
        else
          Drop(h, *c);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (Key(h, *c, wp, false)) return 0;
      return DefWindowProcW(h, msg, wp, lp);
    case WM_SYSKEYDOWN:
      if ((wp == VK_DOWN || wp == VK_UP) && Key(h, *c, wp, true)) return 0;
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CHAR:
      if (!c->edit && wp > u' ') {
        // A letter selects the next item starting with it.
        const WCHAR typed[2] = {WCHAR(wp), 0};
        const int i = int(SendMessageW(c->list, LB_FINDSTRING, SendMessageW(c->list, LB_GETCURSEL, 0, 0),
                                       reinterpret_cast<LPARAM>(typed)));
        if (i >= 0) Choose(h, *c, i);
      }
      return 0;
    case CB_RESETCONTENT:
      SendMessageW(c->list, LB_RESETCONTENT, 0, 0);
      ShowSelection(h, *c);
      return 0;
    case CB_SETCURSEL: {
      const LRESULT r = SendMessageW(c->list, LB_SETCURSEL, wp, 0);
      ShowSelection(h, *c);
      return r;
    }
    case CB_SELECTSTRING: {
      const LRESULT r = SendMessageW(c->list, LB_SELECTSTRING, wp, lp);
      if (r >= 0) ShowSelection(h, *c);
      return r;
    }
    case CB_SHOWDROPDOWN:
      if (wp)
        Drop(h, *c);
      else
        Close(h, *c, false);
      return TRUE;
    case CB_GETDROPPEDSTATE:
      return c->dropped;
    case CB_GETDROPPEDCONTROLRECT: {
      if (!lp) return CB_ERR;
      RECT r;
      GetWindowRect(h, &r);
      const int count = std::max(1, int(SendMessageW(c->list, LB_GETCOUNT, 0, 0)));
      r.right = r.left + std::max(int(r.right - r.left), c->dropped_width);
      r.bottom += std::min(count, c->min_visible) * ItemHeight(*c) + 2;
      *reinterpret_cast<RECT*>(lp) = r;
      return TRUE;
    }
    case CB_SETDROPPEDWIDTH:
      c->dropped_width = int(wp);
      return c->dropped_width;
    case CB_GETDROPPEDWIDTH: {
      RECT r;
      GetWindowRect(h, &r);
      return std::max(int(r.right - r.left), c->dropped_width);
    }
    case CB_SETMINVISIBLE:
      if (int(wp) <= 0) return FALSE;
      c->min_visible = int(wp);
      return TRUE;
    case CB_GETMINVISIBLE:
      return c->min_visible;
    case CB_SETITEMHEIGHT:
      if (int(LOWORD(lp)) <= 0 || int(LOWORD(lp)) > 255) return CB_ERR;
      if (int(wp) == -1)
        c->field_item = int(LOWORD(lp));
      else
        SendMessageW(c->list, LB_SETITEMHEIGHT, wp, lp);
      Layout(h, *c);
      return 0;
    case CB_GETITEMHEIGHT:
      return int(wp) == -1 ? c->field_height - 6 : ItemHeight(*c);
    case WM_MOUSEWHEEL: {
      if (c->dropped) return SendMessageW(c->list, msg, wp, lp);
      // Closed, each notch is a step up or down the list, as the arrows.
      c->wheel += GET_WHEEL_DELTA_WPARAM(wp);
      for (; c->wheel >= WHEEL_DELTA; c->wheel -= WHEEL_DELTA) Key(h, *c, VK_UP, false);
      for (; c->wheel <= -WHEEL_DELTA; c->wheel += WHEEL_DELTA) Key(h, *c, VK_DOWN, false);
      return 0;
    }
    case CB_LIMITTEXT:
      return c->edit ? SendMessageW(c->edit, EM_LIMITTEXT, wp, 0) : CB_ERR;
    case CB_GETEDITSEL:
      return c->edit ? SendMessageW(c->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SETEDITSEL:
      return c->edit ? SendMessageW(c->edit, EM_SETSEL, LOWORD(lp), short(HIWORD(lp))) : CB_ERR;
    case CB_GETCOMBOBOXINFO:
      return GetComboBoxInfo(h, reinterpret_cast<PCOMBOBOXINFO>(lp));
    case WM_SETTEXT:
      if (c->edit) return SendMessageW(c->edit, WM_SETTEXT, wp, lp);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      if (c->edit) return SendMessageW(c->edit, msg, wp, lp);
      const int sel = int(SendMessageW(c->list, LB_GETCURSEL, 0, 0));
      if (sel < 0) {
        if (msg == WM_GETTEXT && lp && wp) reinterpret_cast<LPWSTR>(lp)[0] = 0;
        return 0;
      }
      const LRESULT n = SendMessageW(c->list, LB_GETTEXTLEN, WPARAM(sel), 0);
      if (msg == WM_GETTEXTLENGTH) return n;
      std::u16string text(size_t(n) + 1, u'\0');
      SendMessageW(c->list, LB_GETTEXT, WPARAM(sel), reinterpret_cast<LPARAM>(text.data()));
      auto* buffer = reinterpret_cast<LPWSTR>(lp);
      if (!buffer || wp == 0) return 0;
      const size_t copy = std::min(size_t(n), size_t(wp) - 1);
      text.copy(buffer, copy);
      buffer[copy] = 0;
      return LRESULT(copy);
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls

using namespace velwin;
using namespace velwin::controls;

BOOL WINAPI GetComboBoxInfo(HWND hwndCombo, PCOMBOBOXINFO pcbi) {
  WCHAR cls[16] = {};
  GetClassNameW(hwndCombo, cls, 16);
  if (!pcbi || pcbi->cbSize != sizeof(COMBOBOXINFO) || std::u16string_view(cls) != u"ComboBox")
    return Fail(ERROR_INVALID_PARAMETER, FALSE);
  Combo* c = StateOf<Combo>(hwndCombo);
  if (!c) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  RECT r;
  GetClientRect(hwndCombo, &r);
  InflateRect(&r, -2, -2);
  pcbi->rcButton = RECT{r.right - ButtonWidth(), r.top, r.right, r.bottom};
  pcbi->rcItem = RECT{r.left + 1, r.top + 1, pcbi->rcButton.left - 1, r.bottom - 1};
  pcbi->stateButton = c->dropped ? STATE_SYSTEM_PRESSED : 0;
  pcbi->hwndCombo = hwndCombo;
  pcbi->hwndItem = c->edit ? c->edit : hwndCombo;
  pcbi->hwndList = c->list;
  return TRUE;
}
