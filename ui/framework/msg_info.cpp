#include "msg_info.h"

#include "velwin/commctrl.h"
#include "velwin/dialog.h"
#include "velwin/window_pos.h"

namespace Qvpf {

HWND CMsgInfo::GetTargetWindow() const {
  switch (message) {
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      // The hosts register their tools by window.
      return header && header->code == TTN_GETDISPINFOW ? reinterpret_cast<HWND>(header->idFrom) : nullptr;
    }
    case WM_HELP: {
      const auto* help = reinterpret_cast<const HELPINFO*>(lParam);
      return help ? static_cast<HWND>(help->hItemHandle) : nullptr;
    }
    case WM_CONTEXTMENU: {
      const auto clicked = reinterpret_cast<HWND>(wParam);
      POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ScreenToClient(window, &at);
      HWND child = ChildWindowFromPointEx(window, at, CWP_SKIPINVISIBLE);
      return clicked == window && child ? child : clicked;
    }
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_CTLCOLORSTATIC:
      return reinterpret_cast<HWND>(lParam);
    default:
      return nullptr;
  }
}

void CMsgInfo::PostRefreshRequest() {
  if (refreshPosted || !window) return;
  PostMessageW(window, UIM_REFRESH, 0, 0);
  refreshPosted = true;
}

}  // namespace Qvpf
