// The default window procedure.
#include <algorithm>

#include "paint/paint_internal.h"
#include "scrollbar/scroll_internal.h"
#include "velwin/cursor.h"
#include "velwin/focus.h"
#include "velwin/sysparams.h"
#include "velwin/last_error.h"
#include "velwin/utf.h"
#include "window/window_state.h"
#include "winpos/winpos_internal.h"

namespace velwin::window {
namespace {

void Shrink(RECT* r, const RECT& in) {
  r->left += in.left;
  r->top += in.top;
  r->right = std::max(r->left, r->right - in.right);
  r->bottom = std::max(r->top, r->bottom - in.bottom);
}

// Which part of the window a screen point is over.
LRESULT HitTest(HWND hwnd, POINT pt) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hwnd);
  if (!w) return HTNOWHERE;
  const RECT r = ScreenRectLocked(*w);
  if (!PtInRect(&r, pt)) return HTNOWHERE;
  RECT client = w->client;
  OffsetRect(&client, r.left, r.top);
  if (PtInRect(&client, pt)) return HTCLIENT;
  const RECT in = FrameInsets(w->style & ~(WS_VSCROLL | WS_HSCROLL), w->ex_style);
  const RECT inner{r.left + in.left, r.top + in.top, r.right - in.right, r.bottom - in.bottom};
  if (PtInRect(&inner, pt)) {
    if ((w->style & WS_VSCROLL) && pt.x >= client.right) return HTVSCROLL;
    if ((w->style & WS_HSCROLL) && pt.y >= client.bottom) return HTHSCROLL;
    return HTCLIENT;
  }
  const int edge = in.left;
  if ((w->style & WS_CAPTION) == WS_CAPTION && pt.y >= r.top + edge && pt.y < inner.top && pt.x >= inner.left &&
      pt.x < inner.right)
    return HTCAPTION;
  if (!(w->style & WS_THICKFRAME)) return HTBORDER;
  const bool left = pt.x < r.left + edge, right = pt.x >= r.right - edge;
  const bool top = pt.y < r.top + edge, bottom = pt.y >= r.bottom - edge;
  if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
  if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
  return left ? HTLEFT : HTRIGHT;
}

struct Relations {
  DWORD style = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  HWND root = nullptr;
  RECT client{};
  RECT rect{};
};

Relations RelationsOf(HWND hwnd) {
  Relations out;
  std::lock_guard lock(GetState().lock);
  if (Window* w = FindLocked(hwnd)) {
    out.style = w->style;
    out.parent = w->parent;
    out.owner = w->owner;
    out.root = RootLocked(hwnd);
    out.client = w->client;
    out.rect = w->rect;
  }
  return out;
}

LRESULT Text(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  auto& state = GetState();
  switch (Msg) {
    case WM_NCCREATE:
    case WM_SETTEXT: {
      LPCWSTR text = nullptr;
      if (Msg == WM_NCCREATE) {
        const auto* cs = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        if (!cs || !cs->lpszName) return TRUE;
        text = cs->lpszName;
      } else {
        text = reinterpret_cast<LPCWSTR>(lParam);
      }
      std::lock_guard lock(state.lock);
      Window* w = FindLocked(hWnd);
      if (!w) return FALSE;
      w->text = WideView(text);
      return TRUE;
    }
    case WM_GETTEXT: {
      auto* buffer = reinterpret_cast<LPWSTR>(lParam);
      if (!buffer || wParam == 0) return 0;
      std::lock_guard lock(state.lock);
      Window* w = FindLocked(hWnd);
      if (!w) return 0;
      const size_t n = std::min(w->text.size(), static_cast<size_t>(wParam) - 1);
      w->text.copy(buffer, n);
      buffer[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: {
      std::lock_guard lock(state.lock);
      Window* w = FindLocked(hWnd);
      return w ? static_cast<LRESULT>(w->text.size()) : 0;
    }
    default:
      return 0;
  }
}

}  // namespace
}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  switch (Msg) {
    case WM_NCCREATE:
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return Text(hWnd, Msg, wParam, lParam);
    case WM_NCCALCSIZE: {
      const Relations r = RelationsOf(hWnd);
      DWORD ex = 0;
      {
        std::lock_guard lock(GetState().lock);
        if (Window* w = FindLocked(hWnd)) ex = w->ex_style;
      }
      RECT* target = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
      if (target) Shrink(target, FrameInsets(r.style, ex));
      return 0;
    }
    case WM_NCHITTEST:
      return HitTest(hWnd, POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
    case WM_WINDOWPOSCHANGED: {
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
      if (!pos) return 0;
      const Relations r = RelationsOf(hWnd);
      if (!(pos->flags & kSwpNoClientSize))
        SendMessageW(hWnd, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(r.client.right - r.client.left, r.client.bottom - r.client.top));
      if (!(pos->flags & kSwpNoClientMove))
        SendMessageW(hWnd, WM_MOVE, 0, MAKELPARAM(r.rect.left + r.client.left, r.rect.top + r.client.top));
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(hWnd);
      return 0;
    case WM_NCACTIVATE:
      return TRUE;
    case WM_MOUSEACTIVATE: {
      const Relations r = RelationsOf(hWnd);
      if (r.style & WS_CHILD)
        if (LRESULT answer = SendMessageW(r.parent, WM_MOUSEACTIVATE, wParam, lParam)) return answer;
      return MA_ACTIVATE;
    }
    case WM_SETCURSOR: {
      // The parent decides first; then the window the cursor is in sets
      // its class cursor in its client area and the arrow elsewhere.
      const Relations r = RelationsOf(hWnd);
      if ((r.style & WS_CHILD) && r.parent && SendMessageW(r.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      if (reinterpret_cast<HWND>(wParam) != hWnd) return FALSE;
      const short hit = short(LOWORD(lParam));
      if (hit == HTERROR) return FALSE;
      HCURSOR cursor = hit == HTCLIENT ? reinterpret_cast<HCURSOR>(GetClassLongPtrW(hWnd, GCLP_HCURSOR))
                                       : LoadCursorW(nullptr, IDC_ARROW);
      if (!cursor) return FALSE;
      SetCursor(cursor);
      return TRUE;
    }
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) SendMessageW(hWnd, WM_CLOSE, 0, 0);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & (1 << 29))) {
        const Relations r = RelationsOf(hWnd);
        SendMessageW(r.root, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_HELP: {
      const Relations r = RelationsOf(hWnd);
      const HWND up = (r.style & WS_CHILD) ? r.parent : r.owner;
      return up ? SendMessageW(up, WM_HELP, wParam, lParam) : 0;
    }
    case WM_RBUTTONUP: {
      // The end of a right click asks the window for its context menu,
      // at the point in screen coordinates.
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hWnd, &at);
      SendMessageW(hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hWnd), MAKELPARAM(at.x, at.y));
      return 0;
    }
    case WM_CONTEXTMENU: {
      const Relations r = RelationsOf(hWnd);
      return (r.style & WS_CHILD) ? SendMessageW(r.parent, WM_CONTEXTMENU, wParam, lParam) : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      if (BeginPaint(hWnd, &ps)) EndPaint(hWnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      const auto brush = reinterpret_cast<HBRUSH>(GetClassLongPtrW(hWnd, GCLP_HBRBACKGROUND));
      if (!brush) return 0;
      RECT client;
      GetClientRect(hWnd, &client);
      return FillRect(reinterpret_cast<HDC>(wParam), &client, brush) ? 1 : 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOW));
      SetTextColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_WINDOWTEXT));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_NCPAINT:
      paint::PaintFrame(hWnd);
      return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (wParam == HTVSCROLL || wParam == HTHSCROLL)
        scroll::TrackWindowBar(hWnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ,
                               POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_MOUSEWHEEL: {
      // A child that does not scroll passes the wheel up.
      const Relations r = RelationsOf(hWnd);
      return (r.style & WS_CHILD) && r.parent ? SendMessageW(r.parent, Msg, wParam, lParam) : 0;
    }
    default:
      return 0;
  }
}

