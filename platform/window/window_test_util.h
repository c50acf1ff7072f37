#pragma once
// A class whose procedure records every message and lets a test answer some
// of them; windows left over at the end of a test are destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/user.h"

namespace velwin::testing {

struct Seen {
  HWND hwnd;
  UINT msg;
  bool operator==(const Seen&) const = default;
};

using Hook = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

inline std::vector<Seen>& SeenMessages() {
  static std::vector<Seen> seen;
  return seen;
}

inline Hook& MessageHook() {
  static Hook hook;
  return hook;
}

inline LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SeenMessages().push_back({hwnd, msg});
  if (auto& hook = MessageHook()) {
    if (auto answer = hook(hwnd, msg, wp, lp)) return *answer;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string name = std::string("VelTest.") + info->test_suite_name() + "." + info->name();
    class_name_.assign(name.begin(), name.end());
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = class_style_;
    wc.lpfnWndProc = RecordingProc;
    wc.cbWndExtra = extra_bytes_;
    wc.hInstance = instance();
    wc.lpszClassName = class_name_.c_str();
    atom_ = RegisterClassExW(&wc);
    ASSERT_NE(atom_, 0);
    SeenMessages().clear();
    MessageHook() = nullptr;
  }

  void TearDown() override {
    MessageHook() = nullptr;
    velwin::input::UseTickClock();
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(class_name_.c_str(), instance()));
    SeenMessages().clear();
    // Whatever this test left queued is not the next one's.
    MSG m;
    for (int i = 0; i < 1000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
    }
    SetFocus(nullptr);
  }

  static HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x5A5A0000)); }

  HWND Make(DWORD style, HWND parent = nullptr, LPCWSTR text = u"", int id = 0) {
    HWND h = CreateWindowExW(0, class_name_.c_str(), text, style, 0, 0, 10, 10, parent,
                             (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<intptr_t>(id)) : nullptr,
                             instance(), nullptr);
    EXPECT_NE(h, nullptr) << GetLastError();
    made_.push_back(h);
    return h;
  }

  // A window at a place, in its parent's client coordinates.
  HWND MakeAt(DWORD style, RECT r, HWND parent = nullptr, int id = 0, DWORD ex_style = 0) {
    HWND h = CreateWindowExW(ex_style, class_name_.c_str(), u"", style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent,
                             (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<intptr_t>(id)) : nullptr,
                             instance(), nullptr);
    EXPECT_NE(h, nullptr) << GetLastError();
    made_.push_back(h);
    return h;
  }

  // Dispatches what the thread's queue holds until it is empty (a bounded
  // number of rounds, so that a window that never validates cannot hang a
  // test); the messages retrieved.
  static std::vector<MSG> Pump(int rounds = 100) {
    std::vector<MSG> got;
    MSG m;
    while (rounds-- > 0 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
      got.push_back(m);
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    return got;
  }

  // Only the messages of one window, by number.
  static std::vector<UINT> Of(HWND hwnd, const std::vector<Seen>& seen) {
    std::vector<UINT> out;
    for (const Seen& s : seen)
      if (s.hwnd == hwnd) out.push_back(s.msg);
    return out;
  }

  // The messages seen since the last call.
  static std::vector<Seen> Take() {
    auto seen = std::move(SeenMessages());
    SeenMessages().clear();
    return seen;
  }

  std::u16string class_name_;
  ATOM atom_ = 0;
  int extra_bytes_ = 0;
  UINT class_style_ = 0;
  std::vector<HWND> made_;
};

}  // namespace velwin::testing
