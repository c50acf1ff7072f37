#include "velwin/msgbox.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Focus = WindowTest;

TEST_F(Focus, KillFocusThenSetFocusWithTheNewWindowAlreadyCurrent) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND a = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top, 1);
  HWND b = MakeAt(WS_CHILD | WS_VISIBLE, {20, 0, 30, 10}, top, 2);
  EXPECT_EQ(SetFocus(a), top);
  Take();
  HWND during_kill = nullptr;
  WPARAM kill_wparam = 0, set_wparam = 0;
  MessageHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (h == a && msg == WM_KILLFOCUS) during_kill = GetFocus(), kill_wparam = wp;
    if (h == b && msg == WM_SETFOCUS) set_wparam = wp;
    return std::nullopt;
  };
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(Take(), (std::vector<Seen>{{a, WM_KILLFOCUS}, {b, WM_SETFOCUS}}));
  EXPECT_EQ(during_kill, b);
  EXPECT_EQ(kill_wparam, reinterpret_cast<WPARAM>(b));
  EXPECT_EQ(set_wparam, reinterpret_cast<WPARAM>(a));
  EXPECT_EQ(SetFocus(b), b) << "no change, no message";
  EXPECT_TRUE(Take().empty());

  // A disabled window cannot take the focus; disabling the focus window
  // leaves the focus with nobody.
  EnableWindow(a, FALSE);
  EXPECT_EQ(SetFocus(a), nullptr);
  EXPECT_EQ(GetFocus(), b);
  Take();
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Of(b, Take()), (std::vector<UINT>{WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}));
  SetLastError(0);
  EXPECT_EQ(SetFocus(reinterpret_cast<HWND>(0x1234)), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(Focus, ActivationMovesTheFocusBetweenTopLevelWindows) {
  HWND first = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND edit = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, first, 1);
  SetFocus(edit);
  HWND second = MakeAt(WS_POPUP, {0, 0, 100, 100});
  Take();
  EXPECT_EQ(SetActiveWindow(second), first);
  EXPECT_EQ(Take(), (std::vector<Seen>{{first, WM_NCACTIVATE},
                                       {first, WM_ACTIVATE},
                                       {second, WM_NCACTIVATE},
                                       {second, WM_ACTIVATE},
                                       {edit, WM_KILLFOCUS},
                                       {second, WM_SETFOCUS}}));
  EXPECT_EQ(GetFocus(), second);
  EXPECT_EQ(GetForegroundWindow(), second);
  // Focusing a window of an inactive top-level window activates it first,
  // and the activation gives the focus to that window on the way.
  EXPECT_EQ(SetFocus(edit), first);
  EXPECT_EQ(GetActiveWindow(), first);
  EXPECT_EQ(GetFocus(), edit);
  // A window that keeps the focus elsewhere on activation still loses it
  // once its top-level window is inactive.
  MessageHook() = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_ACTIVATE) return 0;  // no focus taken
    return std::nullopt;
  };
  Take();
  SetActiveWindow(second);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(Of(edit, Take()), (std::vector<UINT>{WM_KILLFOCUS}));
}

TEST_F(Focus, AGoingPopupHandsActivationToItsOwner) {
  HWND owner = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND popup = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner);
  EXPECT_EQ(GetActiveWindow(), popup);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  // Hidden, it does the same; a disabled owner gets nothing.
  popup = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}, owner);
  ShowWindow(popup, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), owner);
  ShowWindow(popup, SW_SHOW);
  EnableWindow(owner, FALSE);
  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(SetActiveWindow(owner), nullptr) << "a disabled window is not activated";
  EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(Focus, CaptureChangesAreAnnounced) {
  HWND a = MakeAt(WS_POPUP, {0, 0, 10, 10});
  HWND b = MakeAt(WS_POPUP, {0, 0, 10, 10});
  EXPECT_EQ(SetCapture(a), nullptr);
  Take();
  EXPECT_EQ(SetCapture(b), a);
  EXPECT_EQ(Take(), (std::vector<Seen>{{a, WM_CAPTURECHANGED}}));
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Take(), (std::vector<Seen>{{b, WM_CAPTURECHANGED}}));
  SetCapture(a);
  DestroyWindow(a);
  EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window lets the capture go";
}

// The box is modal: while the policy answers, the owner is disabled and the
// focus is away; afterwards both are back.
TEST_F(Focus, MessageBoxTakesTheFocusAndGivesItBack) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND edit = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top, 1);
  SetFocus(edit);
  Take();
  bool enabled_during = true;
  HWND focus_during = edit;
  msgbox::SetPolicy([&](const msgbox::Record&) {
    enabled_during = IsWindowEnabled(top) != FALSE;
    focus_during = GetFocus();
    return IDOK;
  });
  EXPECT_EQ(MessageBoxW(edit, u"Out of range.", u"Settings", MB_OK), IDOK);
  msgbox::SetPolicy(nullptr);
  msgbox::ClearRecords();
  EXPECT_FALSE(enabled_during);
  EXPECT_EQ(focus_during, nullptr);
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(Of(edit, Take()), (std::vector<UINT>{WM_KILLFOCUS, WM_SETFOCUS}));
}

}  // namespace
}  // namespace velwin::testing
