#pragma once
// One window message as a host's dialog procedure received it, handed
// from the host to its controls.
#include "velwin/user.h"

namespace Qvpf {

// Private messages of the hosts and controls.
#define UIM_REFRESH (WM_APP + 1)
#define UIM_SHOWPENDINGMESSAGES (WM_APP + 2)
#define UIM_DEFERVALIDATION (WM_APP + 3)
#define UIM_STOREHOTKEYS (WM_APP + 4)

class CMsgInfo {
 public:
  CMsgInfo(UINT message, WPARAM wParam, LPARAM lParam, HWND window)
      : message(message), wParam(wParam), lParam(lParam), window(window) {}
  virtual ~CMsgInfo() = default;

  // The window the message is about: a tooltip's tool, the window of a
  // help request, the child under a right click, a control's own window.
  HWND GetTargetWindow() const;
  // UIM_REFRESH to the host window, once for this record however many
  // controls ask.
  void PostRefreshRequest();

  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  HWND window;
  bool refreshPosted = false;
};

}  // namespace Qvpf
