/*
 * Checks the order, filtering and timing of message retrieval by queueing work for the test's own
 * thread and taking it back with PeekMessageW, GetMessageW or the fixture's Pump. Keys come from
 * input::Key, and the timer tests move a manual clock, so timers fall due at exact ticks without
 * real waiting. What one step leaves in the queue is what a later step takes, so the order of
 * statements inside a test matters. MessageHook lets a test answer a message in place of the
 * window's usual handling.
 */
#include <thread>

#include "velwin/process.h"

#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Messages = WindowTest;

std::vector<UINT> Numbers(const std::vector<MSG>& got) {
  std::vector<UINT> out;
  for (const MSG& m : got) out.push_back(m.message);
  return out;
}

// Everything is made ready before the first retrieval, and in a different order from the expected
// one, so the result shows the queue's priorities rather than the order of arrival.
TEST_F(Messages, PostedThenInputThenQuitThenPaintThenTimers) {
  input::UseManualClock(1000);
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  ASSERT_TRUE(SetTimer(w, 9, 10, nullptr));
  input::AdvanceClock(10);
  input::Key('A', true);  // to the focus window, the new one
  ASSERT_TRUE(PostMessageW(w, WM_USER, 1, 2));
  ASSERT_TRUE(PostMessageW(nullptr, WM_USER + 1, 0, 0));  // a thread message
  PostQuitMessage(3);
  MSG m;
  std::vector<UINT> order;
  // The cap of 10 ends the loop if a message keeps coming back, as a WM_PAINT that is not
  // validated would.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) && order.size() < 10) {
    order.push_back(m.message);
    if (m.message == WM_QUIT) {
      EXPECT_EQ(m.wParam, 3u);
    }
    DispatchMessageW(&m);  // WM_PAINT validates through the default procedure
  }
  // No WM_CHAR follows the key because this loop dispatches without TranslateMessage.
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_USER + 1, WM_KEYDOWN, WM_QUIT, WM_PAINT, WM_TIMER}));
  EXPECT_EQ(GetMessageTime(), 1010);
  input::Key('A', false);
  Pump();
}

TEST_F(Messages, PaintStaysUntilValidated) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  Pump();
  MessageHook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_PAINT) return 0;  // forgets to validate
    return std::nullopt;
  };
  InvalidateRect(w, nullptr, FALSE);
  // Removing WM_PAINT does not clear the update region, so each retrieval finds the same window
  // still due.
  EXPECT_EQ(Numbers(Pump(3)), (std::vector<UINT>{WM_PAINT, WM_PAINT, WM_PAINT}));
  MessageHook() = nullptr;
  EXPECT_EQ(Numbers(Pump()), (std::vector<UINT>{WM_PAINT})) << "the default procedure validates";
  MSG m;
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  ShowWindow(w, SW_HIDE);
  InvalidateRect(w, nullptr, TRUE);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "hidden windows get no WM_PAINT";
}

TEST_F(Messages, FiltersByWindowAndRange) {
  HWND a = MakeAt(WS_POPUP, {0, 0, 5, 5});
  HWND b = MakeAt(WS_POPUP, {0, 0, 5, 5});
  PostMessageW(a, WM_USER, 0, 0);
  PostMessageW(b, WM_USER + 5, 0, 0);
  PostMessageW(nullptr, WM_USER + 6, 0, 0);
  MSG m;
  // PM_NOREMOVE leaves the message queued; the range filter further down takes this same one.
  ASSERT_TRUE(PeekMessageW(&m, b, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_USER + 5);
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 6) << "(HWND)-1: thread messages only";
  // Window a's WM_USER is older but lies below the range, and WM_USER + 6 is already gone.
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 1, WM_USER + 9, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER + 5);
  PostQuitMessage(0);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_APP, WM_APP, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT) << "WM_QUIT passes every filter";
  ASSERT_TRUE(PeekMessageW(&m, a, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  SetLastError(0);
  EXPECT_FALSE(PeekMessageW(&m, reinterpret_cast<HWND>(0x4321), 0, 0, PM_REMOVE));
  // The -1 keeps a bad handle apart from the FALSE that stands for WM_QUIT.
  EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x4321), 0, 0), -1);
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x4321), WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

int g_timer_calls = 0;
void CALLBACK CountTimer(HWND, UINT msg, UINT_PTR, DWORD) {
  EXPECT_EQ(msg, WM_TIMER);
  ++g_timer_calls;
}

TEST_F(Messages, TimersOnTheManualClock) {
  input::UseManualClock(0);
  HWND w = MakeAt(WS_POPUP, {0, 0, 5, 5});
  EXPECT_EQ(SetTimer(w, 4, 100, nullptr), 4u);
  EXPECT_EQ(SetTimer(w, 5, 1, nullptr), 5u) << "clamped to the minimum";
  MSG m;
  input::AdvanceClock(9);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  input::AdvanceClock(1);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 5u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "restarted when retrieved";
  // The clock now reads 100. Timer 5, restarted at 10, has been due since 20 and timer 4 only
  // since 100, so 5 comes first. The intervals it missed yield a single message.
  input::AdvanceClock(90);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 5u) << "the one due longest first";
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 4u);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_TRUE(KillTimer(w, 4));
  EXPECT_TRUE(KillTimer(w, 5));
  SetLastError(0);
  EXPECT_FALSE(KillTimer(w, 5));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));

  // A thread timer with a procedure: its own id, and DispatchMessageW calls it.
  g_timer_calls = 0;
  const UINT_PTR id = SetTimer(nullptr, 0, 20, CountTimer);
  EXPECT_NE(id, 0u);
  // The timer must be due before GetMessageW is called: under the manual clock that call waits
  // without a timeout, and no other thread here would wake it.
  input::AdvanceClock(20);
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.hwnd, nullptr);
  EXPECT_EQ(m.wParam, id);
  DispatchMessageW(&m);
  EXPECT_EQ(g_timer_calls, 1);
  EXPECT_TRUE(KillTimer(nullptr, id));
  // A window's timers go with it.
  SetTimer(w, 1, 10, nullptr);
  DestroyWindow(w);
  input::AdvanceClock(10);
  EXPECT_FALSE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Messages, OtherThreadsPostAndWake) {
  const DWORD self = GetCurrentThreadId();
  MSG m;
  // Posting from another thread fails with ERROR_INVALID_THREAD_ID until the target has a queue;
  // this peek creates it.
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);  // the queue exists
  std::thread poster([self] { EXPECT_TRUE(PostThreadMessageW(self, WM_APP + 3, 7, 0)); });
  // Either thread may get there first: the message is already queued, or its arrival ends the
  // wait.
  ASSERT_EQ(GetMessageW(&m, nullptr, 0, 0), TRUE);
  EXPECT_EQ(m.message, WM_APP + 3);
  EXPECT_EQ(m.wParam, 7u);
  poster.join();
  SetLastError(0);
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_THREAD_ID));
  PostQuitMessage(12);
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), FALSE);
  EXPECT_EQ(m.wParam, 12u);
}

TEST_F(Messages, KeysTranslateToCharacters) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 5, 5});
  ASSERT_EQ(GetFocus(), w);
  Pump();
  const struct {
    std::vector<BYTE> held;
    BYTE vk;
    UINT message;
    WCHAR character;
  } cases[] = {
      {{}, 'A', WM_CHAR, u'a'},
      {{VK_SHIFT}, 'A', WM_CHAR, u'A'},
      {{VK_SHIFT}, '1', WM_CHAR, u'!'},
      {{}, VK_RETURN, WM_CHAR, u'\r'},
      {{VK_CONTROL}, 'C', WM_CHAR, 3},
      {{VK_MENU}, 'O', WM_SYSCHAR, u'o'},
      {{}, 0xBD, WM_CHAR, u'-'},
      {{}, VK_LEFT, 0, 0},
  };
  for (const auto& c : cases) {
    for (BYTE k : c.held) input::Key(k, true);
    input::Key(c.vk, true);
    input::Key(c.vk, false);
    // The held keys are up again before Pump retrieves anything. Shift+A still gives 'A' because
    // key state follows the input messages as they are taken.
    for (BYTE k : c.held) input::Key(k, false);
    const auto got = Pump();
    std::vector<MSG> chars;
    for (const MSG& m : got)
      if (m.message == WM_CHAR || m.message == WM_SYSCHAR) chars.push_back(m);
    if (!c.message) {
      EXPECT_TRUE(chars.empty()) << int(c.vk);
      continue;
    }
    ASSERT_EQ(chars.size(), 1u) << int(c.vk);
    EXPECT_EQ(chars[0].message, c.message) << int(c.vk);
    EXPECT_EQ(chars[0].wParam, WPARAM(c.character)) << int(c.vk);
  }
  // Only a press is sent, so the two messages are the key message and the character made from it.
  input::Key(VK_PACKET, true, u'\u00e9');
  const auto got = Pump();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[1].message, WM_CHAR);
  EXPECT_EQ(got[1].wParam, 0xE9u) << "VK_PACKET types its character";
}

}  // namespace
}  // namespace velwin::testing
