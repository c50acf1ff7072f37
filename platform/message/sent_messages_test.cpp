// Messages sent to a window of another thread run on the window's thread,
// when that thread retrieves messages, and the sender gets the answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dialog/dialog_test_util.h"
#include "velwin/process.h"
#include "velwin/sent_messages.h"
#include "velwin/user.h"

namespace velwin::testing {
namespace {

// What each window's procedure saw, with the thread that ran it ("main" or
// "worker"), guarded: both threads write it.
struct Log {
  std::mutex lock;
  std::vector<std::string> lines;
  DWORD main = 0;
  void Add(const std::string& what) {
    std::lock_guard hold(lock);
    lines.push_back(what + (GetCurrentThreadId() == main ? " on main" : " on worker"));
  }
  std::vector<std::string> Take() {
    std::lock_guard hold(lock);
    return std::exchange(lines, {});
  }
};

Log& TheLog() {
  static Log log;
  return log;
}

constexpr UINT kAsk = WM_USER + 10, kDone = WM_APP + 1;

// WM_USER+10 answers twice its wparam, named by the window's text.
LRESULT CALLBACK AnsweringProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kAsk) {
    WCHAR name[16] = {};
    GetWindowTextW(h, name, 16);
    TheLog().Add(std::string(name, name + std::char_traits<char16_t>::length(name)) + " asked " +
                 std::to_string(wp));
    return LRESULT(wp * 2);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Until the thread's queue holds a message sent from elsewhere (the other
// thread has sent and waits).
void UntilSentArrives(DWORD thread) {
  while (window::SentWaiting(thread) == 0) std::this_thread::yield();
}

class CrossThreadSend : public ::testing::Test {
 protected:
  void SetUp() override {
    TheLog().Take();
    TheLog().main = GetCurrentThreadId();
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = AnsweringProc;
    wc.hInstance = instance();
    wc.lpszClassName = kClass;
    ASSERT_NE(RegisterClassExW(&wc), 0);
  }
  void TearDown() override { EXPECT_TRUE(UnregisterClassW(kClass, instance())); }
  static HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5A5B0000)); }
  static HWND Make(const char16_t* name) {
    return CreateWindowExW(0, kClass, name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, instance(), nullptr);
  }
  // Dispatches until the thread message kDone.
  static void PumpUntilDone() {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      if (!m.hwnd && m.message == kDone) return;
      DispatchMessageW(&m);
    }
  }
  static constexpr const char16_t* kClass = u"VelTest.CrossThreadSend";
};

TEST_F(CrossThreadSend, RunsOnTheWindowsThreadWhenItRetrievesAndAnswersTheSender) {
  HWND a = Make(u"A");
  ASSERT_NE(a, nullptr);
  const DWORD main = GetCurrentThreadId();
  LRESULT answer = -1;
  std::thread worker([&] {
    answer = SendMessageW(a, kAsk, 21, 0);
    TheLog().Add("answered " + std::to_string(answer));
    PostThreadMessageW(main, kDone, 0, 0);
  });
  UntilSentArrives(main);
  EXPECT_EQ(TheLog().Take(), std::vector<std::string>{}) << "nothing runs before the thread retrieves";
  PumpUntilDone();
  worker.join();
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(TheLog().Take(), (std::vector<std::string>{"A asked 21 on main", "answered 42 on worker"}));
  DestroyWindow(a);
}

// A window destroyed before its thread took the message: the sender gets 0
// and the procedure never sees it.
TEST_F(CrossThreadSend, ToAWindowDestroyedMeanwhileAnswersZero) {
  HWND a = Make(u"A");
  ASSERT_NE(a, nullptr);
  LRESULT answer = -1;
  std::thread worker([&] { answer = SendMessageW(a, kAsk, 5, 0); });
  UntilSentArrives(GetCurrentThreadId());
  ASSERT_TRUE(DestroyWindow(a));
  worker.join();
  EXPECT_EQ(answer, 0);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
  EXPECT_EQ(TheLog().Take(), std::vector<std::string>{});
  // Sent after it went: refused at once.
  std::thread late([&] {
    SetLastError(0);
    answer = SendMessageW(a, kAsk, 5, 0);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
  });
  late.join();
  EXPECT_EQ(answer, 0);
}

// Each thread sends to the other's window and waits; each serves the one
// sent to it while waiting, so both get their answers.
TEST_F(CrossThreadSend, TwoThreadsSendingToEachOtherBothGetAnswers) {
  HWND a = Make(u"A");
  ASSERT_NE(a, nullptr);
  const DWORD main = GetCurrentThreadId();
  std::atomic<HWND> b{nullptr};
  LRESULT workerAnswer = -1;
  std::thread worker([&] {
    HWND mine = Make(u"B");
    b = mine;
    workerAnswer = SendMessageW(a, kAsk, 3, 0);
    DestroyWindow(mine);
  });
  UntilSentArrives(main);
  ASSERT_NE(b.load(), nullptr);
  const LRESULT mainAnswer = SendMessageW(b, kAsk, 4, 0);
  worker.join();
  EXPECT_EQ(mainAnswer, 8);
  EXPECT_EQ(workerAnswer, 6);
  std::vector<std::string> seen = TheLog().Take();
  std::sort(seen.begin(), seen.end());  // the two run at once
  EXPECT_EQ(seen, (std::vector<std::string>{"A asked 3 on main", "B asked 4 on worker"}));
  DestroyWindow(a);
}

// A worker ends the modal dialog of the thread that started it by a sent
// message: the dialog's loop serves it.
struct ModalRun {
  std::thread worker;
  LRESULT answer = -1;
};

INT_PTR CALLBACK WorkerDialogProc(HWND dlg, UINT msg, WPARAM, LPARAM lp) {
  auto* run = reinterpret_cast<ModalRun*>(GetWindowLongPtrW(dlg, DWLP_USER));
  switch (msg) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(dlg, DWLP_USER, lp);
      run = reinterpret_cast<ModalRun*>(lp);
      run->worker = std::thread([dlg, run] { run->answer = SendMessageW(dlg, WM_USER + 1, 0, 7); });
      return TRUE;
    case WM_USER + 1:
      TheLog().Add("result " + std::to_string(lp));
      EndDialog(dlg, lp);
      SetWindowLongPtrW(dlg, DWLP_MSGRESULT, 99);
      return TRUE;
    default:
      return FALSE;
  }
}

TEST_F(CrossThreadSend, DuringAModalDialogLoop) {
  DialogLayout layout;
  const std::vector<BYTE> bytes = WriteTemplate(layout);
  ModalRun run;
  const INT_PTR ended = DialogBoxIndirectParamW(instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), nullptr,
                                                WorkerDialogProc, reinterpret_cast<LPARAM>(&run));
  ASSERT_TRUE(run.worker.joinable());
  run.worker.join();
  EXPECT_EQ(ended, 7);
  EXPECT_EQ(run.answer, 99) << "the dialog procedure's answer";
  EXPECT_EQ(TheLog().Take(), (std::vector<std::string>{"result 7 on main"}));
}

}  // namespace
}  // namespace velwin::testing
