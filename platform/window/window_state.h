#pragma once
// The process's window classes and windows. One lock guards them all; it is
// never held while a window procedure or an enumeration callback runs, since
// those call back in.
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "velwin/window_pos.h"
#include "velwin/window.h"

namespace velwin::window {

struct WindowClass {
  ATOM atom = 0;
  std::u16string name;
  UINT style = 0;
  WNDPROC proc = nullptr;
  int class_extra = 0;
  int window_extra = 0;
  HINSTANCE instance = nullptr;
  HICON icon = nullptr;
  HICON icon_small = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  LPCWSTR menu_id = nullptr;  // a resource number, or null when menu_name is used
  std::u16string menu_name;
  bool has_menu_name = false;
  int windows = 0;
  std::vector<BYTE> extra;  // the class's extra bytes

  bool Global() const { return (style & CS_GLOBALCLASS) != 0; }
};

// A standard scroll bar's parameters (SetScrollInfo).
struct ScrollBarState {
  int min = 0, max = 100;  // a bar given no range has 0 to 100
  UINT page = 0;
  int pos = 0;
  int track = 0;          // the thumb's position while it is dragged
  bool set = false;       // given parameters once
  bool disabled = false;  // shown but not needed (SIF_DISABLENOSCROLL)
};

struct Window {
  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  WNDPROC proc = nullptr;
  std::u16string text;
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND parent = nullptr;  // the desktop for a top-level window
  HWND owner = nullptr;
  std::vector<HWND> children;  // first is the top of the order
  HINSTANCE instance = nullptr;
  LONG_PTR id = 0;
  LONG_PTR user_data = 0;
  std::vector<BYTE> extra;
  DWORD thread = 0;
  bool destroying = false;
  // The window rectangle in its parent's client coordinates (the screen for
  // a top-level window), and the client rectangle in window coordinates.
  RECT rect{};
  RECT client{};
  // What needs painting, in client coordinates: kept as its bounding
  // rectangle. erase: WM_ERASEBKGND is due with the next BeginPaint.
  RECT update{};
  bool erase = false;
  bool internal_paint = false;
  std::map<std::u16string, HANDLE> props;  // by folded name, "#n" for an atom
  ScrollBarState scroll[2];  // SB_HORZ, SB_VERT
};

// A message sent to a window of another thread: waiting in that thread's
// queue until it retrieves messages, then answered to the sender.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  DWORD sender = 0;
  LRESULT result = 0;
  bool done = false;
};

struct Timer {
  HWND hwnd = nullptr;
  UINT_PTR id = 0;
  UINT elapse = 0;
  TIMERPROC proc = nullptr;
  DWORD due = 0;
};

// One thread's messages and input state.
struct Queue {
  DWORD thread = 0;
  std::condition_variable wake;
  std::deque<MSG> posted;
  std::deque<MSG> input;  // mouse and keyboard, after the posted messages
  bool quit = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  UINT_PTR next_thread_timer = 1;
  HWND focus = nullptr;
  HWND active = nullptr;
  HWND capture = nullptr;
  MSG last{};  // the message last retrieved: GetMessageTime, GetMessagePos
  BYTE keys[256]{};  // GetKeyState: 0x80 down, 0x01 toggled
  std::deque<std::shared_ptr<SentMessage>> sent;  // from other threads, not yet taken
};

struct State {
  std::mutex lock;
  std::vector<std::shared_ptr<WindowClass>> classes;
  std::unordered_map<std::u16string, ATOM> atoms;  // by folded name; never released
  ATOM next_atom = 0xC000;
  std::unordered_map<uintptr_t, std::shared_ptr<Window>> windows;
  HWND desktop = nullptr;
  HWND foreground = nullptr;  // a top-level window, cleared when it goes
  std::unordered_map<DWORD, std::shared_ptr<Queue>> queues;
};

State& GetState();

// With the lock held.
Window* FindLocked(HWND handle);
HWND DesktopLocked();
// The class that a name or atom means for an instance (already made
// non-null): the instance's own, else a global one.
std::shared_ptr<WindowClass> FindClassLocked(LPCWSTR name, HINSTANCE instance);
// GetParent's answer.
HWND ParentOrOwnerLocked(const Window& w);
// The top-level window above a window (itself when top-level).
HWND RootLocked(HWND handle);

// The thread's queue, made on first use.
Queue& QueueLocked(DWORD thread);
// The queue of the calling thread.
Queue& OwnQueueLocked();
// A window's rectangle on the screen.
RECT ScreenRectLocked(const Window& w);
// The origin of a window's client area on the screen.
POINT ClientOriginLocked(const Window& w);
// The window and all its ancestors have WS_VISIBLE.
bool VisibleLocked(const Window& w);

// The instance a null instance stands for: the main program.
HINSTANCE EffectiveInstance(HINSTANCE instance);

}  // namespace velwin::window
