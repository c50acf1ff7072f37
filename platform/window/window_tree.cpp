// Parents, owners, siblings and ids.
#include <algorithm>

#include "velwin/last_error.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// Every descendant in order, each followed by its own.
void DescendantsLocked(const Window& w, std::vector<HWND>* out) {
  for (HWND child : w.children) {
    out->push_back(child);
    if (Window* c = FindLocked(child)) DescendantsLocked(*c, out);
  }
}

}  // namespace
}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

HWND WINAPI GetParent(HWND hWnd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  return ParentOrOwnerLocked(*w);
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  auto& state = GetState();
  std::lock_guard lock(state.lock);
  const HWND desktop = DesktopLocked();
  Window* w = FindLocked(hWndChild);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  if (hWndChild == desktop) return Fail(ERROR_ACCESS_DENIED, static_cast<HWND>(nullptr));
  const HWND target = hWndNewParent ? hWndNewParent : desktop;
  Window* parent = FindLocked(target);
  if (!parent) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  for (Window* up = parent; up; up = FindLocked(up->parent))
    if (up == w) return Fail(ERROR_INVALID_PARAMETER, static_cast<HWND>(nullptr));
  const HWND previous = w->parent;
  if (Window* old = FindLocked(previous)) std::erase(old->children, hWndChild);
  parent->children.insert(parent->children.begin(), hWndChild);
  w->parent = target;
  return previous;
}

HWND WINAPI GetWindow(HWND hWnd, UINT uCmd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  if (uCmd == GW_OWNER) return w->owner;
  if (uCmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (uCmd > GW_HWNDPREV) return Fail(ERROR_INVALID_GW_COMMAND, static_cast<HWND>(nullptr));
  Window* parent = FindLocked(w->parent);
  if (!parent) return nullptr;  // the desktop has no siblings
  const auto& siblings = parent->children;
  const auto at = std::find(siblings.begin(), siblings.end(), hWnd);
  if (at == siblings.end()) return nullptr;
  switch (uCmd) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    default:  // GW_HWNDPREV
      return at > siblings.begin() ? *(at - 1) : nullptr;
  }
}

HWND WINAPI GetAncestor(HWND hwnd, UINT gaFlags) {
  std::lock_guard lock(GetState().lock);
  const HWND desktop = DesktopLocked();
  Window* w = FindLocked(hwnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  if (hwnd == desktop) return nullptr;
  switch (gaFlags) {
    case GA_PARENT:
      return w->parent;
    case GA_ROOT:
      return RootLocked(hwnd);
    case GA_ROOTOWNER: {
      HWND up = hwnd;
      for (HWND next; (next = ParentOrOwnerLocked(*w)) && next != desktop;) {
        w = FindLocked(next);
        if (!w) break;
        up = next;
      }
      return up;
    }
    default:
      return Fail(ERROR_INVALID_PARAMETER, static_cast<HWND>(nullptr));
  }
}

BOOL WINAPI IsChild(HWND hWndParent, HWND hWndChild) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWndChild);
  if (!w || !FindLocked(hWndParent)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  while (w && (w->style & WS_CHILD)) {
    if (w->parent == hWndParent) return TRUE;
    w = FindLocked(w->parent);
  }
  return FALSE;
}

BOOL WINAPI EnumChildWindows(HWND hWndParent, WNDENUMPROC lpEnumFunc, LPARAM lParam) {
  if (!lpEnumFunc) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::vector<HWND> list;
  {
    std::lock_guard lock(GetState().lock);
    if (!hWndParent) {
      list = FindLocked(DesktopLocked())->children;
    } else {
      Window* w = FindLocked(hWndParent);
      if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
      DescendantsLocked(*w, &list);
    }
  }
  for (HWND h : list) {
    if (!IsWindow(h)) continue;
    if (!lpEnumFunc(h, lParam)) return FALSE;
  }
  return TRUE;
}

HWND WINAPI GetDlgItem(HWND hDlg, int nIDDlgItem) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hDlg);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
  for (HWND child : w->children) {
    const Window* c = FindLocked(child);
    if (c && static_cast<int>(c->id) == nIDDlgItem) return child;
  }
  return Fail(ERROR_CONTROL_ID_NOT_FOUND, static_cast<HWND>(nullptr));
}

int WINAPI GetDlgCtrlID(HWND hWnd) {
  std::lock_guard lock(GetState().lock);
  Window* w = FindLocked(hWnd);
  if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  return static_cast<int>(w->id);
}
