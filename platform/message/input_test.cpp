/*
 * Feeds simulated mouse and keyboard input to real test windows and checks which messages arrive,
 * in what order and with what parameters. The input functions update the device state and post to
 * a queue, and Pump then delivers what was posted; messages sent directly, such as those of
 * activation, are seen before any pump. Take hands over the messages recorded so far, so a bare
 * call to it clears the record before the step under test. Time moves only through AdvanceClock,
 * which makes double-click and hover limits exact to the millisecond.
 */
#include "velwin/cursor.h"
#include "velwin/focus.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

class Input : public WindowTest {
 protected:
  void SetUp() override {
    // Set before the base SetUp runs, so that the style is in place when the base prepares the
    // window class.
    class_style_ = CS_DBLCLKS;
    WindowTest::SetUp();
    input::UseManualClock(5000);
  }

  // A press and release of the left button at a screen point, then the
  // pump; the button messages the windows got.
  std::vector<Seen> Click(POINT pt, DWORD after_ms = 0) {
    // The clock moves before the press, and press and release share one time, so after_ms is the
    // gap since the previous click.
    input::AdvanceClock(after_ms);
    input::MouseButton(pt, input::Button::kLeft, true);
    input::MouseButton(pt, input::Button::kLeft, false);
    Pump();
    std::vector<Seen> buttons;
    // The range starts above WM_MOUSEMOVE and ends below WM_MOUSEWHEEL; non-client button messages
    // fall outside it too.
    for (const Seen& s : Take())
      if (s.msg >= WM_LBUTTONDOWN && s.msg <= WM_MBUTTONDBLCLK) buttons.push_back(s);
    return buttons;
  }
};

TEST_F(Input, ClicksActivateAndLandInClientCoordinates) {
  HWND back = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 300, 300});
  // Created last among the top-level windows, so it is active and a click on the other one has to
  // change activation.
  HWND front = MakeAt(WS_POPUP | WS_VISIBLE | WS_BORDER, {400, 0, 500, 100});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {10, 10, 30, 30}, back, 1);
  ASSERT_EQ(GetActiveWindow(), front);
  Pump();
  Take();
  POINT where{};
  // Returning no value lets the message go on to its normal handling, so the hook only observes.
  MessageHook() = [&](HWND h, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (h == child && msg == WM_LBUTTONDOWN) where = POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    return std::nullopt;
  };
  // The child's corner is at (10, 10) on the screen, so this point becomes (5, 7) in its client
  // area.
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
  // The window covers x from 400, so this point is on its left border. The press is posted after
  // any activation messages, which makes it the last one pumped.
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
  // Only starts the pair: the press is remembered at time 5000 and the next one comes at 5100, one
  // pixel away on each axis.
  Click({50, 50});
  EXPECT_EQ(Of(w, Click({51, 51}, 100)), (std::vector<UINT>{WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  // The double-click cleared the remembered press, so this one, though 100 ms later, is a first
  // press again.
  EXPECT_EQ(Of(w, Click({50, 50}, 100)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
      << "a third press starts again";
  // The limit itself still counts as a double-click, so one millisecond more is the shortest gap
  // that fails.
  EXPECT_EQ(Of(w, Click({50, 50}, GetDoubleClickTime() + 1)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
      << "too slow";
  // In time after 10 ms, but 3 pixels to the side, which is over half the double-click width.
  EXPECT_EQ(Of(w, Click({53, 50}, 10)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP})) << "too far";
  // Taken away class-wide, the style no longer makes double-clicks for any
  // window of the class.
  const ULONG_PTR style = GetClassLongPtrW(w, GCL_STYLE);
  // The call returns the previous value, which here is the style with CS_DBLCLKS still in it.
  EXPECT_EQ(SetClassLongPtrW(w, GCL_STYLE, LONG_PTR(style & ~CS_DBLCLKS)), style);
  HWND other = MakeAt(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  EXPECT_EQ(GetClassLongW(other, GCL_STYLE) & CS_DBLCLKS, 0u);
  // The long gap keeps this press from pairing with the earlier ones, so the next click tests the
  // class style alone.
  Click({50, 50}, 1000);
  EXPECT_EQ(Of(w, Click({50, 50}, 10)), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(Input, DisabledWindowsDoNotGetTheMouse) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND off = MakeAt(WS_CHILD | WS_VISIBLE | WS_DISABLED, {10, 10, 50, 50}, top, 1);
  // The point lies inside the disabled child, and the hit falls through to its parent.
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
  // The press is posted but not pumped. GetKeyState changes when the message is retrieved, while
  // GetAsyncKeyState reads the device table that Key has already updated.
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
  // With no focus the keys go to the active window as system keys, although Alt is up. Key does
  // not post the WM_SYSCHAR; it appears during the pump.
  input::Key('X', true);
  input::Key('X', false);
  Pump();
  EXPECT_EQ(Of(top, Take()), (std::vector<UINT>{WM_SYSKEYDOWN, WM_SYSCHAR, WM_SYSKEYUP}));
  // Alt+F4 closes the top-level window through the default procedure.
  SetFocus(edit);
  // Alt goes down first so that F4 arrives as a system key with the Alt bit set. The focus is on
  // the child, yet it is the top-level window that must close.
  input::Key(VK_MENU, true);
  input::Key(VK_F4, true);
  input::Key(VK_F4, false);
  input::Key(VK_MENU, false);
  Pump();
  EXPECT_FALSE(IsWindow(top));
}

TEST_F(Input, MouseLeaveIsPostedOnceTheCursorGoes) {
  HWND a = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 100});
  HWND b = MakeAt(WS_POPUP | WS_VISIBLE, {200, 0, 300, 100});
  // Pumps before it looks, because the leave message is posted, and also empties the record, so
  // each call reports only what is new.
  auto leaves = [&] {
    Pump();
    std::vector<HWND> out;
    for (const Seen& s : Take())
      if (s.msg == WM_MOUSELEAVE) out.push_back(s.hwnd);
    return out;
  };
  input::MouseMove({50, 50});
  // The result is not needed; the call just delivers the move and clears the record before
  // tracking begins.
  leaves();
  TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&t));
  // A query fills the block with the tracking in force rather than starting any.
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&q));
  EXPECT_EQ(q.dwFlags, TME_LEAVE);
  input::MouseMove({60, 60});
  EXPECT_TRUE(leaves().empty()) << "still inside";
  input::MouseMove({250, 50});
  EXPECT_EQ(leaves(), (std::vector<HWND>{a}));
  // Enters and leaves again without a new request, which must bring no second message.
  input::MouseMove({50, 50});
  input::MouseMove({250, 50});
  EXPECT_TRUE(leaves().empty()) << "once: the tracking ended with the message";

  // Asked while the cursor is elsewhere: at once.
  ASSERT_TRUE(TrackMouseEvent(&t));
  EXPECT_EQ(leaves(), (std::vector<HWND>{a}));
  // Cancelled: nothing.
  TRACKMOUSEEVENT on_b{sizeof on_b, TME_LEAVE, b, HOVER_DEFAULT};
  // The cursor is over this window now, so the request stays pending and can be cancelled before
  // the move away.
  ASSERT_TRUE(TrackMouseEvent(&on_b));
  TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, b, 0};
  ASSERT_TRUE(TrackMouseEvent(&cancel));
  input::MouseMove({50, 50});
  EXPECT_TRUE(leaves().empty());

  const struct {
    const char* name;
    TRACKMOUSEEVENT block;
    DWORD error;
  } refused[] = {{"non-client", {sizeof(TRACKMOUSEEVENT), TME_LEAVE | TME_NONCLIENT, a, 0}, ERROR_NOT_SUPPORTED},
                 {"a wrong size", {8, TME_LEAVE, a, 0}, ERROR_INVALID_PARAMETER},
                 {"no window", {sizeof(TRACKMOUSEEVENT), TME_LEAVE, nullptr, 0}, ERROR_INVALID_WINDOW_HANDLE}};
  // Copied by value because TrackMouseEvent takes a pointer to a block it may write, and the table
  // is const.
  for (auto row : refused) {
    SCOPED_TRACE(row.name);
    // Cleared so that an error left by the row before cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(TrackMouseEvent(&row.block));
    EXPECT_EQ(GetLastError(), row.error);
  }
}

TEST_F(Input, MouseHoverComesOnceTheCursorRests) {
  HWND a = MakeAt(WS_POPUP | WS_VISIBLE, {100, 100, 200, 200});
  std::vector<std::pair<UINT, LPARAM>> hovers;
  MessageHook() = [&](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEHOVER) hovers.emplace_back(msg, lp);
    return std::nullopt;
  };
  input::MouseMove({150, 140});
  Pump();
  TRACKMOUSEEVENT t{sizeof t, TME_HOVER | TME_LEAVE, a, HOVER_DEFAULT};
  ASSERT_TRUE(TrackMouseEvent(&t));
  TRACKMOUSEEVENT q{sizeof q, TME_QUERY, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&q));
  EXPECT_EQ(q.dwFlags, TME_HOVER | TME_LEAVE);
  // HOVER_DEFAULT was asked for; the query reports the time it was resolved to.
  EXPECT_EQ(q.dwHoverTime, 400u) << "the system's hover time";
  // One millisecond short of the 400, so the next step shows that the hover comes at exactly the
  // limit.
  input::AdvanceClock(399);
  Pump();
  EXPECT_TRUE(hovers.empty()) << "not yet";
  input::AdvanceClock(1);
  Pump();
  ASSERT_EQ(hovers.size(), 1u);
  // The cursor at (150, 140) less the window's corner at (100, 100).
  EXPECT_EQ(hovers[0].second, MAKELPARAM(50, 40)) << "client coordinates";
  input::AdvanceClock(2000);
  Pump();
  EXPECT_EQ(hovers.size(), 1u) << "hover tracking ended with its message";
  q = TRACKMOUSEEVENT{sizeof q, TME_QUERY, a, 0};  // the answer took the place of the question
  ASSERT_TRUE(TrackMouseEvent(&q));
  EXPECT_EQ(q.dwFlags, TME_LEAVE) << "leave tracking goes on";

  // Moving out of the hover rectangle starts the wait again; moving within it does not.
  hovers.clear();
  TRACKMOUSEEVENT again{sizeof again, TME_HOVER, a, 100};
  ASSERT_TRUE(TrackMouseEvent(&again));
  input::AdvanceClock(60);
  input::MouseMove({152, 141});  // within 2 pixels
  // 60 + 40 reaches the 100 ms asked for, because the small move did not restart the wait. The
  // hover reports the point where the wait began, not (52, 41).
  input::AdvanceClock(40);
  Pump();
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].second, MAKELPARAM(50, 40));
  hovers.clear();
  ASSERT_TRUE(TrackMouseEvent(&again));
  input::AdvanceClock(60);
  input::MouseMove({160, 141});  // out of the rectangle
  // Only 40 ms have passed since the move restarted the wait; the 60 below complete the 100, and
  // the hover reports the new resting point.
  input::AdvanceClock(40);
  Pump();
  EXPECT_TRUE(hovers.empty());
  input::AdvanceClock(60);
  Pump();
  ASSERT_EQ(hovers.size(), 1u);
  EXPECT_EQ(hovers[0].second, MAKELPARAM(60, 41));

  // Cancelled, or asked while the cursor is elsewhere: no hover.
  hovers.clear();
  ASSERT_TRUE(TrackMouseEvent(&again));
  TRACKMOUSEEVENT cancel{sizeof cancel, TME_HOVER | TME_CANCEL, a, 0};
  ASSERT_TRUE(TrackMouseEvent(&cancel));
  input::AdvanceClock(500);
  Pump();
  // Takes the cursor off the window, so the request after it is made from outside.
  input::MouseMove({10, 10});
  Pump();
  ASSERT_TRUE(TrackMouseEvent(&again));
  input::AdvanceClock(500);
  Pump();
  EXPECT_TRUE(hovers.empty());
}

TEST_F(Input, TheCursorIsAskedOfTheParentThenSetFromTheClass) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {10, 10, 60, 60}, top, 1);
  HCURSOR hand = LoadCursorW(nullptr, IDC_HAND);
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), hand) << "shared";
  EXPECT_EQ(cursor::CursorName(hand), "hand");
  // Gives the class a cursor other than the arrow, so that a change to it can be told from no
  // change.
  SetClassLongPtrW(child, GCLP_HCURSOR, reinterpret_cast<LONG_PTR>(hand));
  bool parent_decides = false;
  std::vector<std::pair<HWND, LPARAM>> asked;
  MessageHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_SETCURSOR) return std::nullopt;
    // For WM_SETCURSOR, wp names the window under the cursor, which need not be the window that is
    // asked.
    asked.emplace_back(reinterpret_cast<HWND>(wp), lp);
    // A TRUE from the parent stops the child's default procedure from setting the class cursor.
    if (h == top && parent_decides) return TRUE;
    return std::nullopt;
  };
  // Starts from a cursor other than the class one, or the final check would pass without any
  // change.
  SetCursor(arrow);
  Take();
  input::MouseMove({20, 20});
  Pump();
  // The child is asked, its default procedure asks the parent, then the mouse message comes.
  std::vector<Seen> order;
  for (const Seen& s : Take())
    if (s.msg == WM_SETCURSOR || s.msg == WM_MOUSEMOVE) order.push_back(s);
  EXPECT_EQ(order, (std::vector<Seen>{{child, WM_SETCURSOR}, {top, WM_SETCURSOR}, {child, WM_MOUSEMOVE}}));
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0], std::make_pair(child, LPARAM(MAKELPARAM(HTCLIENT, WM_MOUSEMOVE))));
  EXPECT_EQ(asked[1].first, child) << "the parent hears which window the cursor is in";
  EXPECT_EQ(GetCursor(), hand) << "the class cursor";

  // A parent that answers TRUE keeps the cursor as it is.
  SetCursor(arrow);
  parent_decides = true;
  input::MouseMove({21, 20});
  Pump();
  EXPECT_EQ(GetCursor(), arrow);

  // A captured mouse asks nothing.
  asked.clear();
  // With the capture held, the move goes straight to the child and no WM_SETCURSOR may be sent.
  SetCapture(child);
  input::MouseMove({22, 20});
  Pump();
  EXPECT_TRUE(asked.empty());
  ReleaseCapture();

  // Each row must give a null cursor and its own error code: one names a module, the other an
  // unknown system id.
  const struct {
    const char* name;
    HINSTANCE module;
    LPCWSTR id;
    DWORD error;
  } refused[] = {{"a module's cursor", instance(), MAKEINTRESOURCEW(1), ERROR_NOT_SUPPORTED},
                 {"an unknown number", nullptr, MAKEINTRESOURCEW(32000), ERROR_RESOURCE_NAME_NOT_FOUND}};
  for (const auto& row : refused) {
    SCOPED_TRACE(row.name);
    SetLastError(0);
    EXPECT_EQ(LoadCursorW(row.module, row.id), nullptr);
    EXPECT_EQ(GetLastError(), row.error);
  }
}

}  // namespace
}  // namespace velwin::testing
