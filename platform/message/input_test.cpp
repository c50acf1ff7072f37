#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

class Input : public WindowTest {
 protected:
  void SetUp() override {
    class_style_ = CS_DBLCLKS;
    WindowTest::SetUp();
    input::UseManualClock(5000);
  }

  // A press and release of the left button at a screen point, then the
  // pump; the button messages the windows got.
  std::vector<Seen> Click(POINT pt, DWORD after_ms = 0) {
    input::AdvanceClock(after_ms);
    input::MouseButton(pt, input::Button::kLeft, true);
    input::MouseButton(pt, input::Button::kLeft, false);
    Pump();
    std::vector<Seen> buttons;
    for (const Seen& s : Take())
      if (s.msg >= WM_LBUTTONDOWN && s.msg <= WM_MBUTTONDBLCLK) buttons.push_back(s);
    return buttons;
  }
};

TEST_F(Input, ClicksActivateAndLandInClientCoordinates) {
  HWND back = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  HWND front = MakeAt(WS_POPUP | WS_VISIBLE | WS_BORDER, {400, 0, 500, 100});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, back, 1);
  ASSERT_EQ(GetActiveWindow(), front);
  Pump();
  Take();
  POINT where{};
  MessageHook() = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == child && msg == WM_LBUTTONDOWN) where = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return std::nullopt;
  };
  input::MouseButton({15, 17}, input::Button::kLeft, true);
  // Activation is offered before the press is queued.
  EXPECT_EQ(Take(), (std::vector<Seen>{{child, WM_NCHITTEST},
                                       {child, WM_MOUSEACTIVATE},
                                       {back, WM_MOUSEACTIVATE},
                                       {front, WM_NCACTIVATE},
                                       {front, WM_ACTIVATE},
                                       {back, WM_NCACTIVATE},
                                       {back, WM_ACTIVATE},
                                       {front, WM_KILLFOCUS},
                                       {back, WM_SETFOCUS}}));
  EXPECT_EQ(GetActiveWindow(), back);
  input::MouseButton({15, 17}, input::Button::kLeft, false);
  Pump();
  EXPECT_EQ(where.x, 5);
  EXPECT_EQ(where.y, 7);
  // On the border: the non-client message with the hit code.
  MessageHook() = nullptr;
  Take();
  input::MouseButton({400, 50}, input::Button::kLeft, true);
  const auto got = Pump();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().message, WM_NCLBUTTONDOWN);
  EXPECT_EQ(got.back().wParam, WPARAM(HTBORDER));
  input::MouseButton({400, 50}, input::Button::kLeft, false);
  Pump();
}

TEST_F(Input, SecondPressBecomesADoubleClickOnlyWithTheClassStyle) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  Click({50, 50});
  EXPECT_EQ(Of(w, Click({51, 51}, 100)), (std::vector<UINT>{WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(Of(w, Click({50, 50}, 100)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
      << "a third press starts again";
  EXPECT_EQ(Of(w, Click({50, 50}, GetDoubleClickTime() + 1)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
      << "too slow";
  EXPECT_EQ(Of(w, Click({53, 50}, 10)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << "too far";
  // Taken away class-wide, the style no longer makes double-clicks for any
  // window of the class.
  const ULONG_PTR style = GetClassLongPtrW(w, GCL_STYLE);
  EXPECT_EQ(SetClassLongPtrW(w, GCL_STYLE, LONG_PTR(style & ~CS_DBLCLKS)), style);
  HWND other = MakeAt(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  EXPECT_EQ(GetClassLongW(other, GCL_STYLE) & CS_DBLCLKS, 0u);
  Click({50, 50}, 1000);
  EXPECT_EQ(Of(w, Click({50, 50}, 10)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, DisabledWindowsDoNotGetTheMouse) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND off = MakeAt(WS_CHILD | WS_VISIBLE | WS_DISABLED, {10, 10, 50, 50}, top, 1);
  EXPECT_EQ(Click({20, 20}), (std::vector<Seen>{{top, WM_LBUTTONDOWN}, {top, WM_LBUTTONUP}}));
  EXPECT_TRUE(Of(off, Take()).empty());
  EnableWindow(top, FALSE);
  EXPECT_TRUE(Click({20, 20}, 1000).empty()) << "a disabled top-level window gets nothing";
}

TEST_F(Input, KeysGoToTheFocusAndTheirStateFollowsRetrieval) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND edit = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top, 1);
  SetFocus(edit);
  Pump();
  Take();
  input::Key(VK_SHIFT, true);
  EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "not retrieved yet";
  EXPECT_NE(GetAsyncKeyState(VK_SHIFT) & 0x8000, 0);
  Pump();
  EXPECT_NE(GetKeyState(VK_SHIFT) & 0x8000, 0);
  input::Key(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Of(edit, Take()), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
  // Without a focus window the active window gets system keys.
  SetFocus(nullptr);
  Take();
  input::Key('X', true);
  input::Key('X', false);
  Pump();
  EXPECT_EQ(Of(top, Take()), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
  // Alt+F4 closes the top-level window through the default procedure.
  SetFocus(edit);
  input::Key(VK_MENU, true);
  input::Key(VK_F4, true);
  input::Key(VK_F4, false);
  input::Key(VK_MENU, false);
  Pump();
  EXPECT_FALSE(IsWindow(top));
}

}  // namespace
}  // namespace velwin::testing
