// STATIC: text, frames, icons and bitmaps.
#include "controls/controls_internal.h"
#include "velwin/icon.h"
#include "velwin/sysparams.h"

namespace velwin::controls {
namespace {

struct Static {
  HFONT font = nullptr;
  HANDLE image = nullptr;  // icon or bitmap
};

UINT TextFormat(DWORD style) {
  UINT f = DT_EXPANDTABS;
  switch (style & SS_TYPEMASK) {
    case SS_CENTER: f |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: f |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: f |= DT_SINGLELINE; break;
    default: f |= DT_WORDBREAK; break;
  }
  if (style & SS_NOPREFIX) f |= DT_NOPREFIX;
  if ((style & SS_CENTERIMAGE) && !(f & DT_WORDBREAK)) f |= DT_VCENTER | DT_SINGLELINE;
  switch (style & SS_ELLIPSISMASK) {
    case SS_ENDELLIPSIS: f |= DT_END_ELLIPSIS; break;
    case SS_PATHELLIPSIS: f |= DT_PATH_ELLIPSIS; break;
    case SS_WORDELLIPSIS: f |= DT_WORD_ELLIPSIS; break;
    default: break;
  }
  return f;
}

void Paint(HWND h, Static& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  RECT r;
  GetClientRect(h, &r);
  const DWORD style = StyleOf(h);
  const UINT type = style & SS_TYPEMASK;
  HBRUSH background = ControlColour(h, WM_CTLCOLORSTATIC, dc);
  switch (type) {
    case SS_BLACKRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOWFRAME)); break;
    case SS_GRAYRECT: FillRect(dc, &r, GetSysColorBrush(COLOR_BTNSHADOW)); break;
    case SS_WHITERECT: FillRect(dc, &r, GetSysColorBrush(COLOR_WINDOW)); break;
    case SS_ETCHEDHORZ: DrawEdge(dc, &r, EDGE_ETCHED, BF_TOP); break;
    case SS_ETCHEDVERT: DrawEdge(dc, &r, EDGE_ETCHED, BF_LEFT); break;
    case SS_ETCHEDFRAME: DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT); break;
    case SS_OWNERDRAW: {
      DRAWITEMSTRUCT dis{ODT_STATIC, UINT(GetDlgCtrlID(h)), 0, ODA_DRAWENTIRE, 0, h, dc, r, 0};
      SendMessageW(GetParent(h), WM_DRAWITEM, WPARAM(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&dis));
      break;
    }
    case SS_BITMAP:
    case SS_ICON: {
      if (background) FillRect(dc, &r, background);
      const UINT kind = type == SS_ICON ? IMAGE_ICON : IMAGE_BITMAP;
      const SIZE size = ImageSize(s.image, kind);
      // Centred with SS_CENTERIMAGE, else at the top left; a bitmap of a
      // control that keeps its own size is stretched to it.
      const bool centre = (style & SS_CENTERIMAGE) != 0;
      if (kind == IMAGE_BITMAP && (style & SS_REALSIZECONTROL) && !centre)
        StretchImage(dc, s.image, r);
      else
        DrawImage(dc, s.image, kind, centre ? (r.right - size.cx) / 2 : 0, centre ? (r.bottom - size.cy) / 2 : 0);
      break;
    }
    default: {
      if (background) FillRect(dc, &r, background);
      if (s.font) SelectObject(dc, s.font);
      SetBkMode(dc, TRANSPARENT);
      if (!IsWindowEnabled(h)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      const std::u16string text = TextOf(h);
      DrawTextW(dc, text.c_str(), int(text.size()), &r, TextFormat(style));
      break;
    }
  }
  EndPaint(h, &ps);
}

// A bitmap static takes its picture's size (its client area the picture),
// unless it centres the picture or fits the picture to itself.
void FitToBitmap(HWND h, const Static& s) {
  const DWORD style = StyleOf(h);
  if ((style & SS_TYPEMASK) != SS_BITMAP || (style & (SS_CENTERIMAGE | SS_REALSIZECONTROL)) || !s.image) return;
  const SIZE size = ImageSize(s.image, IMAGE_BITMAP);
  RECT window, client;
  GetWindowRect(h, &window);
  GetClientRect(h, &client);
  const int frame_x = (window.right - window.left) - client.right;
  const int frame_y = (window.bottom - window.top) - client.bottom;
  SetWindowPos(h, nullptr, 0, 0, size.cx + frame_x, size.cy + frame_y, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

LRESULT CALLBACK StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Static* s = StateOf<Static>(h);
  if (!s && msg != WM_NCCREATE) return DefWindowProcW(h, msg, wp, lp);
  switch (msg) {
    case WM_NCCREATE: {
      Attach<Static>(h);
      // An icon or bitmap named in the text (a resource id, or a name) is
      // loaded from the creating module; the window keeps no text.
      const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lp);
      const UINT type = cs ? (cs->style & SS_TYPEMASK) : 0;
      if (cs && cs->lpszName && (type == SS_ICON || type == SS_BITMAP)) {
        const LPCWSTR name = cs->lpszName[0] == 0xFFFF ? MAKEINTRESOURCEW(cs->lpszName[1]) : cs->lpszName;
        if (IS_INTRESOURCE(name) || name[0] != 0)
          StateOf<Static>(h)->image =
              type == SS_ICON ? LoadImageW(cs->hInstance, name, IMAGE_ICON, 0, 0, LR_DEFAULTSIZE | LR_SHARED)
                              : LoadImageW(cs->hInstance, name, IMAGE_BITMAP, 0, 0, 0);
        return TRUE;
      }
      if (cs && cs->lpszName && cs->lpszName[0] == 0xFFFF) return TRUE;
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_CREATE:
      FitToBitmap(h, *s);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_NCDESTROY:
      Detach<Static>(h);
      return DefWindowProcW(h, msg, wp, lp);
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      return (StyleOf(h) & SS_NOTIFY) ? LRESULT(HTCLIENT) : LRESULT(HTTRANSPARENT);
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s->font);
    case WM_PAINT:
      Paint(h, *s);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SETTEXT:
    case WM_ENABLE: {
      const LRESULT r = DefWindowProcW(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_LBUTTONDOWN:
      if (StyleOf(h) & SS_NOTIFY) Notify(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (StyleOf(h) & SS_NOTIFY) Notify(h, STN_DBLCLK);
      return 0;
    case STM_SETICON:
    case STM_SETIMAGE: {
      HANDLE old = s->image;
      s->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : WPARAM(lp));
      if (msg == STM_SETIMAGE && wp == IMAGE_BITMAP) FitToBitmap(h, *s);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETICON:
    case STM_GETIMAGE:
      return reinterpret_cast<LRESULT>(s->image);
    default:
      return DefWindowProcW(h, msg, wp, lp);
  }
}

}  // namespace velwin::controls
