/*
 * Gives tests a visible popup parent, child controls inside it, and simulated mouse and keyboard
 * input. Input helpers queue their events and then pump messages, so a control has reacted by the
 * time they return. Its WM_COMMAND codes pass through the message hook into a list that a test
 * reads afterwards. SetUp must run first, since the controls need the parent.
 */
#pragma once
// A parent window that records its controls' notifications, and input
// made where a user would click.
#include "velwin/controls.h"
#include "window/window_test_util.h"

namespace velwin::testing {

class ControlTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Time moves only through AdvanceClock, so a test's own speed can't turn two clicks into a
    // double click.
    input::UseManualClock(100000);
    parent_ = MakeAt(WS_POPUP | WS_VISIBLE, {100, 100, 500, 400});
    // The code is recorded before on_parent_ runs, so a notification that the test answers itself
    // is still listed.
    MessageHook() = [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
      if (h == parent_ && msg == WM_COMMAND) codes_.push_back(HIWORD(wp));
      if (h == parent_ && on_parent_) return on_parent_(msg, wp, lp);
      return std::nullopt;
    };
    Pump();
  }
  HWND Control(const char16_t* cls, DWORD style, RECT r, int id = 10, const char16_t* text = u"") {
    HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent_, reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), instance(),
                             nullptr);
    EXPECT_NE(h, nullptr) << GetLastError();
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return h;
  }
  // A press and release at a point of a window's client area.
  void Click(HWND h, POINT at, bool twice = false) {
    ClientToScreen(h, &at);
    for (int i = 0; i < (twice ? 2 : 1); ++i) {
      input::AdvanceClock(10);
      input::MouseButton(at, input::Button::kLeft, true);
      input::MouseButton(at, input::Button::kLeft, false);
      Pump();
    }
    if (!twice) input::AdvanceClock(1000);  // the next click is a new one
  }
  void ClickCentre(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    Click(h, {r.right / 2, r.bottom / 2});
  }
  void Key(BYTE vk, std::initializer_list<BYTE> held = {}) {
    for (BYTE k : held) input::Key(k, true);
    input::Key(vk, true);
    input::Key(vk, false);
    for (BYTE k : held) input::Key(k, false);
    Pump();
  }
  void TypeText(std::u16string_view text) {
    for (char16_t c : text) {
      // VK_PACKET carries the character itself, so no keyboard layout or Shift state is involved.
      input::Key(VK_PACKET, true, c);
      input::Key(VK_PACKET, false, c);
    }
    Pump();
  }
  // Empties the list as it returns it, so each call gives only the codes since the last one.
  std::vector<WORD> Codes() { return std::exchange(codes_, {}); }

  HWND parent_ = nullptr;
  std::vector<WORD> codes_;
  std::function<std::optional<LRESULT>(UINT, WPARAM, LPARAM)> on_parent_;
};

}  // namespace velwin::testing
