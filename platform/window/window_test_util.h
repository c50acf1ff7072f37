#pragma once
// A class whose procedure records every message and lets a test answer some
// of them; windows left over at the end of a test are destroyed.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "velwin/last_error.h"
#include "velwin/window.h"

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
    for (HWND h : made_)
      if (IsWindow(h)) DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassW(class_name_.c_str(), instance()));
    SeenMessages().clear();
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

  // The messages seen since the last call.
  static std::vector<Seen> Take() {
    auto seen = std::move(SeenMessages());
    SeenMessages().clear();
    return seen;
  }

  std::u16string class_name_;
  ATOM atom_ = 0;
  int extra_bytes_ = 0;
  std::vector<HWND> made_;
};

}  // namespace velwin::testing
