// Windows: creation, destruction, messages and text.
#include <algorithm>
#include <new>

#include "base/handle_table.h"
#include "controls/controls_internal.h"
#include "focus/focus_internal.h"
#include "message/queue_internal.h"
#include "velwin/sysparams.h"
#include "velwin/last_error.h"
#include "velwin/process.h"
#include "velwin/utf.h"
#include "window/window_state.h"

namespace velwin::window {
namespace {

// The desktop's class: not registered, so nobody can make or remove one.
std::shared_ptr<WindowClass> DesktopClass() {
  static const auto cls = [] {
    auto c = std::make_shared<WindowClass>();
    c->atom = 0x8001;
    c->name = u"#32769";
    c->proc = DefWindowProcW;
    // CreateWindowExW raises this count for the windows it makes, but DesktopLocked does not, so
    // the desktop is counted here.
    c->windows = 1;
    return c;
  }();
  return cls;
}

// Like the other functions ending in Locked, it expects the caller to hold GetState().lock. The
// table takes over the pointer, so the handle is copied out before the move empties w.
HWND InsertLocked(std::shared_ptr<Window> w) {
  w->handle = reinterpret_cast<HWND>(NextHandleValue());
  const HWND handle = w->handle;
  GetState().windows.emplace(reinterpret_cast<uintptr_t>(handle), std::move(w));
  return handle;
}

void UnlinkLocked(Window& w) {
  if (Window* parent = FindLocked(w.parent)) std::erase(parent->children, w.handle);
}

// Windows already marked as destroying are left out, because the call that marked them carries
// that work through.
std::vector<HWND> OwnedLocked(HWND owner) {
  std::vector<HWND> owned;
  for (auto& [value, w] : GetState().windows)
    if (w->owner == owner && !w->destroying) owned.push_back(w->handle);
  return owned;
}

// WM_DESTROY to the window, then to its children, parents first.
void SendDestroy(HWND handle) {
  SendMessageW(handle, WM_DESTROY, 0, 0);
  std::vector<HWND> children;
  {
    std::lock_guard lock(GetState().lock);
    // The list is read after the procedure ran, since WM_DESTROY may have changed it, and copied
    // because the procedures called below can change it again.
    if (Window* w = FindLocked(handle)) children = w->children;
  }
  for (HWND child : children) {
    {
      std::lock_guard lock(GetState().lock);
      Window* c = FindLocked(child);
      if (!c || c->destroying) continue;
      // With the mark set, a DestroyWindow call on the child from some procedure returns TRUE at
      // once, so the child does not get WM_DESTROY twice.
      c->destroying = true;
    }
    SendDestroy(child);
  }
}

// WM_NCDESTROY to the children and then to the window, which leaves the table.
void Free(HWND handle) {
  std::vector<HWND> children;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(handle);
    if (!w) return;
    children = w->children;
  }
  // Children go first, while their parent is still in the table. Freeing a child erases it from
  // the parent's list, hence the loop over a copy.
  for (HWND child : children) Free(child);
  SendMessageW(handle, WM_NCDESTROY, 0, 0);
  std::shared_ptr<Window> gone;  // released after the lock
  {
    auto& state = GetState();
    std::lock_guard lock(state.lock);
    // Looked up again because the procedure has just run without the lock.
    auto it = state.windows.find(reinterpret_cast<uintptr_t>(handle));
    if (it == state.windows.end()) return;
    gone = std::move(it->second);
    state.windows.erase(it);
    if (state.foreground == handle) state.foreground = nullptr;
    UnlinkLocked(*gone);
    // UnregisterClassW refuses a class while this count is above 0.
    --gone->cls->windows;
    ForgetTimersLocked(QueueLocked(gone->thread), handle);
    AnswerSendsToLocked(QueueLocked(gone->thread), handle);
  }
}

// Expects the window's destroying flag to be set already. Owned windows go completely,
// WM_NCDESTROY included, before the owner gets its WM_DESTROY; after that the child tree hears
// WM_DESTROY before Free starts on it.
void Destroy(HWND handle) {
  std::vector<HWND> owned;
  {
    std::lock_guard lock(GetState().lock);
    owned = OwnedLocked(handle);
  }
  for (HWND o : owned) {
    {
      std::lock_guard lock(GetState().lock);
      Window* w = FindLocked(o);
      // Destroying an earlier window in the list ran procedures that may have destroyed this one
      // too.
      if (!w || w->destroying) continue;
      w->destroying = true;
    }
    Destroy(o);
  }
  WindowGoing(handle);
  SendDestroy(handle);
  Free(handle);
}

// Where a new window goes: CW_USEDEFAULT places an overlapped window at
// the origin with half the work area, and means 0 for other windows.
RECT InitialRect(DWORD style, int x, int y, int cx, int cy) {
  const bool overlapped = !(style & (WS_CHILD | WS_POPUP));
  // The default in x decides for both coordinates; y is then ignored, whatever it holds.
  if (x == CW_USEDEFAULT) x = y = 0;
  // Likewise cx decides for the height as well. With screen metrics of 1920 by 1080 an overlapped
  // window becomes 960 by 540.
  if (cx == CW_USEDEFAULT) {
    cx = overlapped ? GetSystemMetrics(SM_CXSCREEN) / 2 : 0;
    cy = overlapped ? GetSystemMetrics(SM_CYSCREEN) / 2 : 0;
  }
  // A negative size counts as 0: x = 10 with cx = -5 gives left and right both 10.
  return RECT{x, y, x + std::max(cx, 0), y + std::max(cy, 0)};
}

// After WM_CREATE: WM_SIZE and WM_MOVE, and WM_PARENTNOTIFY up the parents.
void Announce(HWND handle) {
  RECT client{}, rect{};
  std::vector<HWND> told;
  int id = 0;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(handle);
    if (!w) return;
    client = w->client;
    rect = w->rect;
    id = int(w->id);
    // Climbs while the current window is a child that does not suppress the notice. For a button
    // in a panel in an overlapped window it collects the panel and then the overlapped window,
    // where the climb ends because WS_CHILD is missing.
    for (Window* c = w; (c->style & WS_CHILD) && !(c->ex_style & WS_EX_NOPARENTNOTIFY);) {
      Window* parent = FindLocked(c->parent);
      if (!parent) break;
      told.push_back(parent->handle);
      c = parent;
    }
  }
  // Sent without the lock, as the procedures may call back into these functions. Only handles were
  // kept, so a window destroyed along the way makes a send fail instead of leaving a dangling
  // pointer.
  SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right - client.left, client.bottom - client.top));
  // client is relative to the window's own corner, so a window at left 10 with a client left of 3
  // reports 13.
  SendMessageW(handle, WM_MOVE, 0, MAKELPARAM(rect.left + client.left, rect.top + client.top));
  for (HWND parent : told)
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, id), reinterpret_cast<LPARAM>(handle));
}

}  // namespace

State& GetState() {
  static auto* state = new State;  // windows may outlive static destruction
  return *state;
}

// The pointer is good only while the lock is held, since Free drops the table's reference under
// that same lock.
Window* FindLocked(HWND handle) {
  if (!handle) return nullptr;
  auto& windows = GetState().windows;
  auto it = windows.find(reinterpret_cast<uintptr_t>(handle));
  return it == windows.end() ? nullptr : it->second.get();
}

// The desktop is made on first use, so code that needs it as a parent or for comparison asks here
// rather than reading state.desktop.
HWND DesktopLocked() {
  auto& state = GetState();
  if (!state.desktop) {
    auto w = std::make_shared<Window>();
    w->cls = DesktopClass();
    w->proc = DefWindowProcW;
    w->style = WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
    w->rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    w->client = w->rect;
    state.desktop = InsertLocked(std::move(w));
  }
  return state.desktop;
}

// An overlapped window gives null here even when it has an owner.
HWND ParentOrOwnerLocked(const Window& w) {
  if (w.style & WS_CHILD) return w.parent;
  if (w.style & WS_POPUP) return w.owner;
  return nullptr;
}

// A control in a panel in a frame gives the frame, and a top-level window gives itself. If a
// handle on the way up is no longer in the table, the result is null.
HWND RootLocked(HWND handle) {
  const HWND desktop = DesktopLocked();
  Window* w = FindLocked(handle);
  while (w && w->parent && w->parent != desktop) w = FindLocked(w->parent);
  return w ? w->handle : nullptr;
}

}  // namespace velwin::window

using namespace velwin;
using namespace velwin::window;

// Works in two stages. Under the lock it checks the arguments and puts the window in the table.
// Then, without the lock, it sends WM_NCCREATE, WM_NCCALCSIZE and WM_CREATE; the procedure may
// destroy the window during these, so the handle is tested again along the way.
HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName, DWORD dwStyle, int X, int Y,
                            int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                            LPVOID lpParam) {
  controls::RegisterSystemClasses();  // "Button", "Edit" and the others exist without registering
  const HINSTANCE lookup = EffectiveInstance(hInstance);
  HWND handle = nullptr;
  try {
    auto& state = GetState();
    std::lock_guard lock(state.lock);
    auto cls = FindClassLocked(lpClassName, lookup);
    if (!cls) return Fail(ERROR_CANNOT_FIND_WND_CLASS, static_cast<HWND>(nullptr));
    const HWND desktop = DesktopLocked();
    auto w = std::make_shared<Window>();
    if (dwStyle & WS_CHILD) {
      if (!hWndParent) return Fail(ERROR_TLW_WITH_WSCHILD, static_cast<HWND>(nullptr));
      if (!FindLocked(hWndParent)) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
      w->parent = hWndParent;
      w->id = reinterpret_cast<LONG_PTR>(hMenu);
    } else {
      if (hWndParent && !FindLocked(hWndParent)) return Fail(ERROR_INVALID_WINDOW_HANDLE, static_cast<HWND>(nullptr));
      // There are no menus yet, so no menu handle is valid.
      if (hMenu) return Fail(ERROR_INVALID_MENU_HANDLE, static_cast<HWND>(nullptr));
      // In the tree a top-level window is a child of the desktop; its owner is a separate link.
      w->parent = desktop;
      // Only top-level windows own others.
      if (hWndParent && hWndParent != desktop) w->owner = RootLocked(hWndParent);
    }
    w->cls = cls;
    w->proc = cls->proc;
    // A top-level window is shown once it exists, with the messages that go with it.
    w->style = (dwStyle & WS_CHILD) ? dwStyle : (dwStyle & ~WS_VISIBLE);
    w->rect = InitialRect(dwStyle, X, Y, nWidth, nHeight);
    // Until WM_NCCALCSIZE is answered the client area is the whole window, starting at 0,0 because
    // client is relative to rect.
    w->client = RECT{0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top};
    w->ex_style = dwExStyle;
    w->instance = hInstance;
    w->extra.assign(static_cast<size_t>(cls->window_extra), 0);
    w->thread = GetCurrentThreadId();
    // Not null: the parent was looked up, or made as the desktop, under this same lock. The
    // reference also survives the insertion, because the table holds pointers to windows and not
    // the windows themselves.
    Window& parent = *FindLocked(w->parent);
    const bool child = (dwStyle & WS_CHILD) != 0;
    handle = InsertLocked(std::move(w));
    // A new child goes to the end of its siblings, a new top-level window to
    // the top, so that controls keep the order they were made in.
    if (child)
      parent.children.push_back(handle);
    else
      parent.children.insert(parent.children.begin(), handle);
    ++cls->windows;
  } catch (const std::bad_alloc&) {
    return Fail(ERROR_NOT_ENOUGH_MEMORY, static_cast<HWND>(nullptr));
  }

  // The procedure sees the caller's own arguments, so CW_USEDEFAULT and WS_VISIBLE appear here
  // even where the window was given other values.
  CREATESTRUCTW cs{};
  cs.lpCreateParams = lpParam;
  cs.hInstance = hInstance;
  cs.hMenu = hMenu;
  cs.hwndParent = hWndParent;
  cs.cy = nHeight;
  cs.cx = nWidth;
  cs.y = Y;
  cs.x = X;
  cs.style = static_cast<LONG>(dwStyle);
  cs.lpszName = lpWindowName;
  cs.lpszClass = lpClassName;
  cs.dwExStyle = dwExStyle;
  const LPARAM param = reinterpret_cast<LPARAM>(&cs);
  bool created = SendMessageW(handle, WM_NCCREATE, 0, param) != FALSE && IsWindow(handle);
  if (created) {
    RECT rect;
    {
      std::lock_guard lock(GetState().lock);
      rect = FindLocked(handle)->rect;
    }
    RECT client = rect;
    SendMessageW(handle, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    {
      std::lock_guard lock(GetState().lock);
      Window* w = FindLocked(handle);
      // The answer comes in the coordinates of rect and is stored relative to its corner. A rect
      // of 10,20,210,120 answered with 13,40,207,117 is kept as 3,20,197,97.
      if (w) w->client = RECT{client.left - rect.left, client.top - rect.top, client.right - rect.left,
                              client.bottom - rect.top};
    }
    created = IsWindow(handle) && SendMessageW(handle, WM_CREATE, 0, param) != -1;
  }
  if (!created) {
    // A refused window is already in the table, so it leaves the normal way, and its class count
    // drops again.
    DestroyWindow(handle);
    return nullptr;
  }
  // The procedure may have destroyed the window in WM_CREATE and still answered something other
  // than -1.
  if (!IsWindow(handle)) return nullptr;
  Announce(handle);
  if ((dwStyle & WS_VISIBLE) && !(dwStyle & WS_CHILD)) ShowWindow(handle, SW_SHOW);
  // A child kept WS_VISIBLE from the start, so it is not shown here, only marked for painting.
  if ((dwStyle & WS_VISIBLE) && (dwStyle & WS_CHILD)) InvalidateRect(handle, nullptr, TRUE);
  return IsWindow(handle) ? handle : nullptr;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  {
    auto& state = GetState();
    std::lock_guard lock(state.lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
    if (hWnd == state.desktop || w->thread != GetCurrentThreadId()) return Fail(ERROR_ACCESS_DENIED, FALSE);
    // A second call, say from the WM_DESTROY handler, succeeds without starting over.
    if (w->destroying) return TRUE;
    w->destroying = true;
  }
  Destroy(hWnd);
  return TRUE;
}

// Stays TRUE during destruction until Free takes the window out of the table, so handlers of
// WM_DESTROY and WM_NCDESTROY still get TRUE.
BOOL WINAPI IsWindow(HWND hWnd) {
  std::lock_guard lock(GetState().lock);
  return FindLocked(hWnd) ? TRUE : FALSE;
}

HWND WINAPI GetDesktopWindow() {
  std::lock_guard lock(GetState().lock);
  return DesktopLocked();
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, LPDWORD lpdwProcessId) {
  DWORD thread = 0;
  {
    std::lock_guard lock(GetState().lock);
    Window* w = FindLocked(hWnd);
    if (!w) return Fail(ERROR_INVALID_WINDOW_HANDLE, DWORD{0});
    thread = w->thread;
  }
  if (lpdwProcessId) *lpdwProcessId = GetCurrentProcessId();
  return thread;
}

// Copies the procedure and thread under the lock and calls without it, so the procedure can itself
// send messages or destroy windows. A procedure replaced in the meantime is used from the next
// send on.
LRESULT WINAPI SendMessageW(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  DWORD thread = 0;
  {
    std::lock_guard lock(GetState().lock);
    if (Window* w = FindLocked(hWnd)) {
      proc = w->proc;
      thread = w->thread;
    }
  }
  if (!proc) return Fail(ERROR_INVALID_WINDOW_HANDLE, LRESULT{0});
  // A window's procedure runs on its own thread.
  if (thread != GetCurrentThreadId()) return SendToThread(hWnd, thread, Msg, wParam, lParam);
  return proc(hWnd, Msg, wParam, lParam);
}

BOOL WINAPI SetWindowTextW(HWND hWnd, LPCWSTR lpString) {
  if (!IsWindow(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, FALSE);
  return SendMessageW(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString)) ? TRUE : FALSE;
}

int WINAPI GetWindowTextW(HWND hWnd, LPWSTR lpString, int nMaxCount) {
  // Emptied first, so that a failure leaves an empty string and not the old contents.
  if (lpString && nMaxCount > 0) lpString[0] = 0;
  if (!IsWindow(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  if (!lpString || nMaxCount <= 0) return 0;
  const LRESULT copied =
      SendMessageW(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount), reinterpret_cast<LPARAM>(lpString));
  // A procedure may answer more than fits; the buffer still ends in time.
  const int n = static_cast<int>(std::clamp<LRESULT>(copied, 0, nMaxCount - 1));
  // For a buffer of 5, an answer of 9 ends the text at index 4, and a negative answer ends it at
  // 0.
  lpString[n] = 0;
  return n;
}

int WINAPI GetWindowTextLengthW(HWND hWnd) {
  if (!IsWindow(hWnd)) return Fail(ERROR_INVALID_WINDOW_HANDLE, 0);
  return static_cast<int>(SendMessageW(hWnd, WM_GETTEXTLENGTH, 0, 0));
}
