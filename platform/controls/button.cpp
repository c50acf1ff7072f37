// BUTTON: push buttons, check boxes, radio buttons, group boxes and owner
// drawn buttons.
#include "controls/controls_internal.h"
#include "velwin/sysparams.h"

namespace velwin::controls {
namespace {

struct Button {
  HFONT font = nullptr;
  int check = BST_UNCHECKED;
  bool pushed = false;
  bool tracking = false;  // the mouse or the space bar is pressing it
  HANDLE image = nullptr;
  UINT image_type = IMAGE_BITMAP;
};

UINT Type(HWND h) { return StyleOf(h) & BS_TYPEMASK; }
bool IsCheck(UINT t) { return t == BS_CHECKBOX || t == BS_AUTOCHECKBOX || t == BS_3STATE || t == BS_AUTO3STATE; }
bool IsRadio(UINT t) { return t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON; }

void Redraw(HWND h) { InvalidateRect(h, nullptr, TRUE); }

void SetPushed(HWND h, Button& b, bool pushed) {
  if (b.pushed == pushed) return;
  b.pushed = pushed;
  Redraw(h);
}

// What a click does before the parent hears of it.
void Clicked(HWND h) {
  Button* b = StateOf<Button>(h);
  const UINT t = Type(h);
  if (t == BS_AUTOCHECKBOX) {
    b->check = b->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
    Redraw(h);
  } else if (t == BS_AUTO3STATE) {
    b->check = (b->check + 1) % 3;
    Redraw(h);
  } else if (t == BS_AUTORADIOBUTTON) {
    // The other automatic radio buttons of the group are cleared.
    HWND parent = GetParent(h);
    for (HWND c = GetNextDlgGroupItem(parent, h, FALSE); c && c != h; c = GetNextDlgGroupItem(parent, c, FALSE)) {
      if ((StyleOf(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) SendMessageW(c, BM_SETCHECK, BST_UNCHECKED, 0);
    }
    b->check = BST_CHECKED;
    Redraw(h);
  }
  Notify(h, BN_CLICKED);
}

void Paint(HWND h, Button& b) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  const UINT t = Type(h);
  const DWORD style = StyleOf(h);
  RECT r;
  GetClientRect(h, &r);
  const bool focused = GetFocus() == h;
  const bool enabled = IsWindowEnabled(h) != FALSE;
  if (t == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{ODT_BUTTON, UINT(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE,
                       (b.pushed ? ODS_SELECTED : 0u) | (focused ? ODS_FOCUS : 0u) | (enabled ? 0u : ODS_DISABLED),
                       h, dc, r, 0};
    SendMessageW(GetParent(h), WM_DRAWITEM, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&dis));
    EndPaint(h, &ps);
    return;
  }
  const bool push = t == BS_PUSHBUTTON || t == BS_DEFPUSHBUTTON;
  HBRUSH background = ControlColour(h, push ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC, dc);
  if (background) FillRect(dc, &r, background);
  if (b.font) SelectObject(dc, b.font);
  SetBkMode(dc, TRANSPARENT);
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const std::u16string text = TextOf(h);
  const UINT prefix = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE | DT_VCENTER;
  if (push) {
    RECT face = r;
    if (t == BS_DEFPUSHBUTTON) {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_WINDOWFRAME));
      InflateRect(&face, -1, -1);
    }
    DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (b.pushed ? DFCS_PUSHED : 0u));
    RECT label = face;
    if (b.pushed) OffsetRect(&label, 1, 1);
    const SIZE image = ImageSize(b.image, b.image_type);
    const bool image_only = (style & (BS_ICON | BS_BITMAP)) != 0 || text.empty();
    if (image.cx && image_only) {
      // The picture alone, centred.
      DrawImage(dc, b.image, b.image_type, (label.left + label.right - image.cx) / 2,
                (label.top + label.bottom - image.cy) / 2);
    } else if (image.cx) {
      // The picture left of the text, the two centred together.
      RECT extent = label;
      DrawTextW(dc, text.c_str(), int(text.size()), &extent, DT_CALCRECT | prefix);
      const int gap = 4, width = image.cx + gap + (extent.right - extent.left);
      const int x = (label.left + label.right - width) / 2;
      DrawImage(dc, b.image, b.image_type, x, (label.top + label.bottom - image.cy) / 2);
      label.left = x + image.cx + gap;
      DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | prefix);
    } else {
      DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_CENTER | prefix);
    }
    if (focused) {
      InflateRect(&face, -3, -3);
      DrawFocusRect(dc, &face);
    }
  } else if (t == BS_GROUPBOX) {
    const int height = FontHeight(b.font);
    RECT frame{r.left, r.top + height / 2, r.right, r.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    RECT label{r.left + 8, r.top, r.right - 8, r.top + height};
    DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_CALCRECT | DT_SINGLELINE);
    InflateRect(&label, 2, 0);
    FillRect(dc, &label, background ? background : GetSysColorBrush(COLOR_BTNFACE));
    InflateRect(&label, -2, 0);
    DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_SINGLELINE);
  } else if (IsCheck(t) || IsRadio(t)) {
    const int box = GetSystemMetrics(SM_CXMENUCHECK) - 2;
    const bool left_text = (style & BS_LEFTTEXT) != 0;
    RECT mark{left_text ? r.right - box : r.left, r.top + (r.bottom - r.top - box) / 2, 0, 0};
    mark.right = mark.left + box;
    mark.bottom = mark.top + box;
    UINT state = IsRadio(t) ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK;
    if (b.check != BST_UNCHECKED) state |= DFCS_CHECKED;
    if (b.pushed) state |= DFCS_PUSHED;
    if (!enabled || b.check == BST_INDETERMINATE) state |= DFCS_INACTIVE;
    DrawFrameControl(dc, &mark, DFC_BUTTON, state);
    RECT label = r;
    if (left_text)
      label.right = mark.left - 4;
    else
      label.left = mark.right + 4;
    DrawTextW(dc, text.c_str(), int(text.size()), &label, DT_LEFT | prefix);
    if (focused && !text.empty()) {
      RECT extent = label;
      DrawTextW(dc, text.c_str(), int(text.size()), &extent, DT_CALCRECT | DT_LEFT | prefix);
      const int height = extent.bottom - extent.top;
      extent.top = label.top + (label.bottom - label.top - height) / 2;
      extent.bottom = extent.top + height;
      InflateRect(&extent, 1, 1);
      DrawFocusRect(dc, &extent);
    }
  }
  EndPaint(h, &ps);
}

UINT DialogCode(UINT t) {
  switch (t) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

}  // namespace

LRESULT CALLBACK ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Button* b = StateOf<Button>(h);
  if (!b && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE:
      Attach<Button>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
      Detach<Button>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE:
      return DialogCode(Type(h));
    case WM_SETFONT:
      b->font = reinterpret_cast<HFONT>(wp);
      if (lp) Redraw(h);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(b->font);
    case WM_NCHITTEST:
      if (Type(h) == BS_GROUPBOX) return HTTRANSPARENT;
      return DefWindowProcW(h, msg, wp, lp);
    case WM_PAINT:
      Paint(h, *b);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // painted whole in WM_PAINT
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT r = DefWindowProcW(h, msg, wp, lp);
      Redraw(h);
      return r;
    }
    case WM_SETFOCUS:
      Redraw(h);
      if (StyleOf(h) & BS_NOTIFY) Notify(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (b->tracking) {
        b->tracking = false;
        if (GetCapture() == h) ReleaseCapture();
      }
      SetPushed(h, *b, false);
      Redraw(h);
      if (StyleOf(h) & BS_NOTIFY) Notify(h, BN_KILLFOCUS);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (Type(h) == BS_OWNERDRAW || IsRadio(Type(h)) || (StyleOf(h) & BS_NOTIFY)) {
        Notify(h, BN_DOUBLECLICKED);
        return 0;
      }
      [[fallthrough]];
    case WM_LBUTTONDOWN:
      if (Type(h) == BS_GROUPBOX) return 0;
      SetFocus(h);
      SetCapture(h);
      b->tracking = true;
      SetPushed(h, *b, true);
      return 0;
    case WM_MOUSEMOVE:
      if (b->tracking && GetCapture() == h) {
        RECT r;
        GetClientRect(h, &r);
        SetPushed(h, *b, PtInRect(&r, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != FALSE);
      }
      return 0;
    case WM_LBUTTONUP: {
      if (!b->tracking) return 0;
      b->tracking = false;
      const bool inside = b->pushed;
      SetPushed(h, *b, false);
      if (GetCapture() == h) ReleaseCapture();
      if (inside) Clicked(h);
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_SPACE && !b->tracking) {
        b->tracking = true;
        SetPushed(h, *b, true);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_KEYUP:
      if (wp == VK_SPACE && b->tracking) {
        b->tracking = false;
        SetPushed(h, *b, false);
        Clicked(h);
        return 0;
      }
      return DefWindowProcW(h, msg, wp, lp);
    case WM_CAPTURECHANGED:
      if (b->tracking && reinterpret_cast<HWND>(lp) != h) {
        b->tracking = false;
        SetPushed(h, *b, false);
      }
      return 0;
    case BM_CLICK:
      SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, 0);
      SendMessageW(h, WM_LBUTTONUP, 0, 0);
      return 0;
    case BM_GETCHECK:
      return b->check;
    case BM_SETCHECK:
      if (IsCheck(Type(h)) || IsRadio(Type(h))) {
        const int want = int(wp) == BST_INDETERMINATE && (Type(h) == BS_3STATE || Type(h) == BS_AUTO3STATE)
                             ? BST_INDETERMINATE
                             : (wp ? BST_CHECKED : BST_UNCHECKED);
        if (want != b->check) {
          b->check = want;
          Redraw(h);
        }
      }
      return 0;
    case BM_GETSTATE:
      return b->check | (b->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      SetPushed(h, *b, wp != 0);
      return 0;
    case BM_SETSTYLE: {
      const DWORD style = (StyleOf(h) & ~0xFFFFu) | DWORD(wp & 0xFFFF);
      SetWindowLongW(h, GWL_STYLE, LONG(style));
      if (lp) Redraw(h);
      return 0;
    }
    case BM_GETIMAGE:
      return wp == b->image_type ? reinterpret_cast<LRESULT>(b->image) : 0;
    case BM_SETIMAGE: {
      if (wp != IMAGE_BITMAP && wp != IMAGE_ICON) return 0;
      HANDLE old = b->image;
      b->image = reinterpret_cast<HANDLE>(lp);
      b->image_type = UINT(wp);
      Redraw(h);
      return reinterpret_cast<LRESULT>(old);
    }
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls
