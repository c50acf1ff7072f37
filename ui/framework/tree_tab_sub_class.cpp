// The tree tab's push-button and tree-view subclasses.
#include "tree_tab_sub_class.h"

#include <algorithm>

#include "html_help_call.h"
#include "menu_entry.h"
#include "msg_info.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"

namespace Qvpf {

LRESULT CButtonSubClass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      if (!text_.empty()) return CSubClassBase::WindowProc(window, message, wParam, reinterpret_cast<LPARAM>(text_.c_str()));
      break;
    case WM_WINDOWPOSCHANGING: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
      if (!pos || !(pos->flags & SWP_SHOWWINDOW) || text_.empty()) break;
      // Large enough for the stored text in the button's font.
      HDC dc = GetDC(window);
      HGDIOBJ old = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(window, WM_GETFONT, 0, 0)));
      RECT r{0, 0, 0, 0};
      DrawTextW(dc, text_.c_str(), int(text_.size()), &r, DT_CALCRECT);
      SelectObject(dc, old);
      ReleaseDC(window, dc);
      RECT now;
      GetWindowRect(window, &now);
      const int cx = (pos->flags & SWP_NOSIZE) ? now.right - now.left : pos->cx;
      const int cy = (pos->flags & SWP_NOSIZE) ? now.bottom - now.top : pos->cy;
      if (cx < r.right || cy < r.bottom + 5) {
        pos->cx = std::max(cx, int(r.right));
        pos->cy = std::max(cy, int(r.bottom) + 5);
        pos->flags = (pos->flags & ~UINT(SWP_NOSIZE)) | SWP_FRAMECHANGED;
      }
      break;
    }
    case WM_DESTROY:
      text_.clear();
      break;
    default:
      break;
  }
  return CSubClassBase::WindowProc(window, message, wParam, lParam);
}

CTreeViewSubClass::CTreeViewSubClass() = default;
CTreeViewSubClass::~CTreeViewSubClass() = default;

void CTreeViewSubClass::SetMenu(std::unique_ptr<CMenu> menu) { menu_ = std::move(menu); }

LRESULT CTreeViewSubClass::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CONTEXTMENU:
      if (!menu_) break;
      menu_->TrackPopup(POINT{short(LOWORD(lParam)), short(HIWORD(lParam))});
      return 0;
    case WM_HELP:
      if (helpPath_.empty()) break;
      CallHtmlHelp(window, helpPath_, HH_DISPLAY_TOPIC, 0);
      return TRUE;
    case WM_RBUTTONDOWN:
      return 0;  // a right click does not move the selection
    case UIM_SHOWPENDINGMESSAGES:
      if (!showPending_) break;
      showPending_();
      return 1;
    case WM_DESTROY:
      menu_.reset();
      return 0;
    default:
      break;
  }
  return CSubClassBase::WindowProc(window, message, wParam, lParam);
}

}  // namespace Qvpf
