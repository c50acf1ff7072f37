/*
 * Exercises the life of a window through the public calls: creation and its failures, destruction,
 * the tie to the creating thread, sent messages, the context menu request and window text. The
 * windows use RecordingProc, which logs a message, offers it to MessageHook and passes it to
 * DefWindowProcW if the hook gives no answer. A hook that returns nullopt therefore only watches,
 * while one that returns a value stops the default handling. Where the exact messages matter, Take
 * is called after the setup to empty the log and again after the step under test.
 */
#include <thread>

#include "velwin/process.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Windows = WindowTest;

TEST_F(Windows, CreationSendsNcCreateThenCreateWithTheCreateStruct) {
  HWND owner = Make(WS_OVERLAPPED);
  Take();
  int param = 0;
  std::vector<CREATESTRUCTW> seen;
  MessageHook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_NCCREATE || msg == WM_CREATE) {
      seen.push_back(*reinterpret_cast<CREATESTRUCTW*>(lp));
      if (msg == WM_CREATE) {  // DefWindowProcW has taken the text by now
        WCHAR text[16];
        EXPECT_EQ(GetWindowTextW(hwnd, text, 16), 5);
      }
    }
    return std::nullopt;
  };
  // Not made with Make, so TearDown does not know this window; it goes when its owner is
  // destroyed.
  HWND w = CreateWindowExW(WS_EX_TOOLWINDOW, class_name_.c_str(), u"Title", WS_POPUP | WS_VISIBLE, 1, 2, 3, 4, owner,
                           nullptr, instance(), &param);
  ASSERT_NE(w, nullptr);
  const auto messages = Take();
  // Only the first three are fixed: the GetWindowTextW call in the hook adds a WM_GETTEXT of its
  // own after WM_CREATE.
  ASSERT_GE(messages.size(), 3u);
  EXPECT_EQ(messages[0], (Seen{w, WM_NCCREATE}));
  EXPECT_EQ(messages[1], (Seen{w, WM_NCCALCSIZE}));
  EXPECT_EQ(messages[2], (Seen{w, WM_CREATE}));
  ASSERT_EQ(seen.size(), 2u);
  for (const auto& cs : seen) {
    EXPECT_EQ(cs.lpCreateParams, &param);
    EXPECT_EQ(cs.hInstance, instance());
    EXPECT_EQ(cs.hMenu, nullptr);
    EXPECT_EQ(cs.hwndParent, owner);
    EXPECT_EQ(cs.x, 1);
    EXPECT_EQ(cs.y, 2);
    EXPECT_EQ(cs.cx, 3);
    EXPECT_EQ(cs.cy, 4);
    EXPECT_EQ(static_cast<DWORD>(cs.style), WS_POPUP | WS_VISIBLE);
    EXPECT_EQ(std::u16string(cs.lpszName), u"Title");
    // Compares the pointers, not the text: the caller's class name is passed on as given.
    EXPECT_EQ(cs.lpszClass, class_name_.c_str());
    EXPECT_EQ(cs.dwExStyle, static_cast<DWORD>(WS_EX_TOOLWINDOW));
  }
  EXPECT_TRUE(IsWindow(w));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_HINSTANCE), reinterpret_cast<LONG_PTR>(instance()));
  EXPECT_EQ(GetWindowLongPtrW(w, GWL_EXSTYLE), WS_EX_TOOLWINDOW);
  EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_VISIBLE));
  DWORD process = 0;
  EXPECT_EQ(GetWindowThreadProcessId(w, &process), GetCurrentThreadId());
  EXPECT_EQ(process, GetCurrentProcessId());
}

TEST_F(Windows, CreationErrors) {
  HWND top = Make(WS_OVERLAPPED);
  HWND gone = Make(WS_OVERLAPPED);
  DestroyWindow(gone);
  const HMENU menu = reinterpret_cast<HMENU>(static_cast<intptr_t>(0x70000));
  Take();
  struct Case {
    const char* what;
    LPCWSTR cls;
    DWORD style;
    HWND parent;
    HMENU menu;
    DWORD error;
  } cases[] = {
      {"unknown class", u"VelTest.NoSuchClass", 0, nullptr, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {"null class", nullptr, 0, nullptr, nullptr, ERROR_CANNOT_FIND_WND_CLASS},
      {"child without parent", class_name_.c_str(), WS_CHILD, nullptr, nullptr, ERROR_TLW_WITH_WSCHILD},
      {"destroyed parent", class_name_.c_str(), WS_CHILD, gone, nullptr, ERROR_INVALID_WINDOW_HANDLE},
      {"destroyed owner", class_name_.c_str(), WS_POPUP, gone, nullptr, ERROR_INVALID_WINDOW_HANDLE},
      {"menu of a top-level window", class_name_.c_str(), WS_OVERLAPPED, top, menu, ERROR_INVALID_MENU_HANDLE},
  };
  for (const auto& c : cases) {
    // Neighbouring cases expect the same code, so without this a call that set no error could pass
    // on the one left before.
    SetLastError(0);
    EXPECT_EQ(CreateWindowExW(0, c.cls, u"", c.style, 0, 0, 0, 0, c.parent, c.menu, instance(), nullptr), nullptr)
        << c.what;
    EXPECT_EQ(GetLastError(), c.error) << c.what;
  }
  EXPECT_EQ(Take(), std::vector<Seen>{});  // no procedure was called
}

TEST_F(Windows, ProcedureCanRefuseTheWindow) {
  // WM_NCCREATE refuses with FALSE and WM_CREATE with -1. WM_NCCALCSIZE lies between the two, so
  // it shows up only in the second list, while both end with the pair of destruction messages.
  struct Case {
    UINT refusing;
    LRESULT answer;
    std::vector<UINT> messages;
  } cases[] = {
      {WM_NCCREATE, FALSE, {WM_NCCREATE, WM_DESTROY, WM_NCDESTROY}},
      {WM_CREATE, -1, {WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const auto& c : cases) {
    HWND refused = nullptr;
    // The hook holds references to locals of this round. The next round replaces it, and TearDown
    // clears it before destroying windows, so it is not called once they are gone.
    MessageHook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      // Creation returns null, so the hook is the only source of the handle.
      refused = hwnd;
      if (msg == c.refusing) return c.answer;
      return std::nullopt;
    };
    EXPECT_EQ(CreateWindowExW(0, class_name_.c_str(), u"", 0, 0, 0, 0, 0, nullptr, nullptr, instance(), nullptr),
              nullptr);
    std::vector<UINT> messages;
    for (const Seen& s : Take()) {
      EXPECT_EQ(s.hwnd, refused);
      messages.push_back(s.msg);
    }
    EXPECT_EQ(messages, c.messages);
    EXPECT_FALSE(IsWindow(refused));
  }
  // The refused windows do not hold the class (TearDown unregisters it).
}

TEST_F(Windows, DestructionOrderAndInvalidHandles) {
  HWND top = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD, top);
  HWND grandchild = Make(WS_CHILD, child);
  HWND owned = Make(WS_POPUP, grandchild);  // owned by top, the root of grandchild
  HWND other = Make(WS_OVERLAPPED);
  Take();
  bool childAliveDuringDestroy = false;
  MessageHook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Looked at inside the message: the parent hears of its destruction while its children still
    // exist.
    if (hwnd == top && msg == WM_DESTROY) childAliveDuringDestroy = IsWindow(child) && IsWindow(grandchild);
    if (msg == WM_DESTROY) {
      EXPECT_TRUE(DestroyWindow(hwnd));  // already under way: nothing happens
    }
    return std::nullopt;
  };
  ASSERT_TRUE(DestroyWindow(top));
  // Owned windows are finished first. Then WM_DESTROY runs from the parent down to the grandchild,
  // and WM_NCDESTROY comes back up, so a window gets its last message after its children have had
  // theirs.
  const std::vector<Seen> expected = {
      {owned, WM_DESTROY},       {owned, WM_NCDESTROY},      {top, WM_DESTROY},   {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {top, WM_NCDESTROY},
  };
  EXPECT_EQ(Take(), expected);
  EXPECT_TRUE(childAliveDuringDestroy);
  for (HWND h : {top, child, grandchild, owned}) {
    EXPECT_FALSE(IsWindow(h));
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(h));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    // Zero is also an ordinary answer to WM_USER, so the error code is what proves the refusal.
    EXPECT_EQ(SendMessageW(h, WM_USER, 0, 0), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  EXPECT_TRUE(IsWindow(other));
  // Handles are never given out again.
  HWND next = Make(WS_OVERLAPPED);
  for (HWND h : {top, child, grandchild, owned}) EXPECT_NE(next, h);
}

TEST_F(Windows, OnlyTheCreatingThreadDestroys) {
  HWND w = Make(WS_OVERLAPPED);
  DWORD threadSeen = 0;
  BOOL destroyed = TRUE;
  DWORD error = 0;
  DWORD callerThread = 0;
  MessageHook() = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_USER) threadSeen = GetCurrentThreadId();
    return std::nullopt;
  };
  const DWORD mainThread = GetCurrentThreadId();
  // SendMessageW in this thread waits until the main thread retrieves the message, so the loop
  // below has to run before join; joining first would leave both threads waiting.
  std::thread other([&] {
    callerThread = GetCurrentThreadId();
    SendMessageW(w, WM_USER, 0, 0);  // runs on the window's thread, which retrieves it
    destroyed = DestroyWindow(w);
    // Read at once, on the same thread: the last error is kept per thread and a later call may
    // change it.
    error = GetLastError();
    // Posted after the results are stored. A thread message has no window, which is how the loop
    // below tells it from a window's messages.
    PostThreadMessageW(mainThread, WM_APP, 0, 0);
  });
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0 && !(m.hwnd == nullptr && m.message == WM_APP)) DispatchMessageW(&m);
  other.join();
  EXPECT_NE(callerThread, mainThread);
  EXPECT_EQ(threadSeen, mainThread);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), GetCurrentThreadId());
  EXPECT_TRUE(DestroyWindow(w));

  EXPECT_FALSE(DestroyWindow(GetDesktopWindow()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  // The window was destroyed above, so its thread is reported as 0.
  EXPECT_EQ(GetWindowThreadProcessId(w, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Windows, SendMessageCallsTheProcedureAndDefWindowProcAnswersZero) {
  HWND w = Make(WS_OVERLAPPED);
  MessageHook() = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_USER) return static_cast<LRESULT>(wp) + lp;
    return std::nullopt;
  };
  EXPECT_EQ(SendMessageW(w, WM_USER, 40, 2), 42);
  EXPECT_EQ(SendMessageW(w, WM_USER + 1, 40, 2), 0);
  EXPECT_EQ(DefWindowProcW(w, WM_APP, 1, 2), 0);
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));
  EXPECT_EQ(GetDesktopWindow(), GetDesktopWindow());
}

// A right click's button-up asks for the context menu at the screen point;
// a child that shows none hands the request to its parent, which may.
TEST_F(Windows, RightButtonUpAsksForTheContextMenuUpTheParents) {
  // The child's corner is relative to its parent, so without frames the client point 5, 6 below
  // lies at 100 + 20 + 5 = 125 and 50 + 10 + 6 = 66 on the screen.
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, RECT{100, 50, 300, 250});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, RECT{20, 10, 120, 60}, top, 7);
  struct Asked {
    HWND to;
    WPARAM source;
    POINT at;
  };
  std::vector<Asked> asked;
  MessageHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_CONTEXTMENU) asked.push_back({h, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}});
    return std::nullopt;
  };
  POINT client{5, 6};
  POINT screen = client;
  ClientToScreen(child, &screen);
  // WM_RBUTTONUP carries client coordinates but WM_CONTEXTMENU carries screen ones, so the point
  // must be converted on the way.
  SendMessageW(child, WM_RBUTTONUP, 0, MAKELPARAM(client.x, client.y));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].to, child);
  EXPECT_EQ(asked[1].to, top);
  for (const Asked& a : asked) {
    EXPECT_EQ(a.source, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(a.at.x, screen.x);
    EXPECT_EQ(a.at.y, screen.y);
  }
  // A window that answers the button itself asks for nothing.
  asked.clear();
  MessageHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    // Answering here keeps the message from DefWindowProcW, which is what would raise
    // WM_CONTEXTMENU.
    if (msg == WM_RBUTTONUP) return 0;
    if (msg == WM_CONTEXTMENU) asked.push_back({h, wp, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}});
    return std::nullopt;
  };
  SendMessageW(child, WM_RBUTTONUP, 0, 0);
  EXPECT_TRUE(asked.empty());
}

TEST_F(Windows, TextGoesThroughMessagesAndIsCutToTheBuffer) {
  HWND w = Make(WS_OVERLAPPED, nullptr, u"Printing Defaults");
  Take();
  EXPECT_EQ(GetWindowTextLengthW(w), 17);
  // The size counts the terminator: the 17 characters need 18, a size of 17 cuts the last one, and
  // a size of 1 leaves room for the terminator alone.
  struct Case {
    int size;
    int result;
    std::u16string text;
  } cases[] = {{64, 17, u"Printing Defaults"}, {18, 17, u"Printing Defaults"}, {17, 16, u"Printing Default"},
               {2, 1, u"P"},                   {1, 0, u""}};
  for (const auto& c : cases) {
    WCHAR buffer[64];
    std::fill(std::begin(buffer), std::end(buffer), u'#');
    EXPECT_EQ(GetWindowTextW(w, buffer, c.size), c.result) << c.size;
    EXPECT_EQ(std::u16string(buffer), c.text) << c.size;
  }
  // With size 0 nothing is written, and no message is sent either: the list below has five
  // WM_GETTEXT, one for each row of the table.
  WCHAR untouched[2] = {u'#', 0};
  EXPECT_EQ(GetWindowTextW(w, untouched, 0), 0);
  EXPECT_EQ(untouched[0], u'#');
  std::vector<UINT> messages;
  for (const Seen& s : Take()) messages.push_back(s.msg);
  EXPECT_EQ(messages, (std::vector<UINT>{WM_GETTEXTLENGTH, WM_GETTEXT, WM_GETTEXT, WM_GETTEXT, WM_GETTEXT,
                                         WM_GETTEXT}));

  EXPECT_TRUE(SetWindowTextW(w, u"Sheet"));
  EXPECT_EQ(Take(), (std::vector<Seen>{{w, WM_SETTEXT}}));
  WCHAR buffer[16];
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 5);
  EXPECT_TRUE(SetWindowTextW(w, nullptr));
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
  EXPECT_EQ(GetWindowTextW(w, buffer, 16), 0);
  EXPECT_EQ(buffer[0], 0);

  // What the procedure answers is what the caller gets, kept inside the buffer.
  MessageHook() = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_GETTEXTLENGTH) return 42;
    if (msg == WM_GETTEXT) {
      auto* out = reinterpret_cast<WCHAR*>(lp);
      for (WPARAM i = 0; i < wp; ++i) out[i] = u'z';
      // Claims far more than was asked for and writes no terminator. With a size of 4 the caller
      // still gets 3 and "zzz", so GetWindowTextW itself has to limit the count and end the
      // string.
      return 1000;
    }
    return std::nullopt;
  };
  EXPECT_EQ(GetWindowTextLengthW(w), 42);
  EXPECT_EQ(GetWindowTextW(w, buffer, 4), 3);
  EXPECT_EQ(std::u16string(buffer), u"zzz");
}

TEST_F(Windows, TextOfInvalidWindows) {
  HWND w = Make(WS_OVERLAPPED, nullptr, u"x");
  DestroyWindow(w);
  WCHAR buffer[8] = {u'#'};
  SetLastError(0);
  EXPECT_FALSE(SetWindowTextW(w, u"y"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  SetLastError(0);
  EXPECT_EQ(GetWindowTextW(w, buffer, 8), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  // The first character started as #, so this shows that a failed call still empties the buffer.
  EXPECT_EQ(buffer[0], 0);
  SetLastError(0);
  EXPECT_EQ(GetWindowTextLengthW(w), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
}  // namespace velwin::testing
