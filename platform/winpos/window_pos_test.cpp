/*
 * Drives windows through creation, placement, showing, hit-testing and painting, and compares the
 * messages and rectangles that result with exact expected values. MakeAt creates a window from a
 * screen or parent rectangle, Take hands over the messages recorded so far and empties the record,
 * and Of picks out those of one window. A test therefore calls Take before the step it measures,
 * or earlier messages would mix in. MessageHook lets a test answer a message itself; returning
 * nullopt leaves it to the normal handling.
 */
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Positions = WindowTest;

TEST_F(Positions, CreationMessagesInOrder) {
  HWND top = MakeAt(WS_POPUP, {10, 20, 110, 70});
  EXPECT_EQ(Of(top, Take()), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  HWND child = MakeAt(WS_CHILD, {1, 2, 11, 12}, top, 7);
  // Taken once and kept, because the child's and the parent's messages come from the same
  // recording and a second Take would find it empty.
  const auto seen = Take();
  EXPECT_EQ(Of(child, seen), (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE}));
  EXPECT_EQ(Of(top, seen), (std::vector<UINT>{WM_PARENTNOTIFY}));
  MakeAt(WS_CHILD, {1, 2, 11, 12}, top, 8, WS_EX_NOPARENTNOTIFY);
  EXPECT_TRUE(Of(top, Take()).empty()) << "WS_EX_NOPARENTNOTIFY keeps the parent uninformed";

  // A visible top-level window is shown and activated once it exists.
  HWND shown = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
  // Activation happens inside the position change, so the activate and focus messages stand
  // between WM_WINDOWPOSCHANGING and WM_WINDOWPOSCHANGED.
  EXPECT_EQ(Of(shown, Take()),
            (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                               WM_WINDOWPOSCHANGING, WM_NCACTIVATE, WM_ACTIVATE, WM_SETFOCUS, WM_WINDOWPOSCHANGED}));
  EXPECT_EQ(GetActiveWindow(), shown);
  EXPECT_EQ(GetFocus(), shown);
  EXPECT_TRUE(IsWindowVisible(shown));
}

TEST_F(Positions, ClientAreaFollowsTheFrameStyles) {
  // The insets add up from the frame parts. A caption takes 23 rows, so the top is 3 + 23 = 26
  // with a dialog frame and 8 + 23 = 31 with a sizing frame. The vertical scroll bar takes 17
  // columns inside the border: 199 - 17 = 182.
  const struct {
    DWORD style, ex_style;
    RECT client;  // in window coordinates, for a 200 x 100 window
  } cases[] = {
      {WS_POPUP, 0, {0, 0, 200, 100}},
      {WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 26, 197, 97}},
      {WS_POPUP | WS_CAPTION, WS_EX_DLGMODALFRAME, {3, 26, 197, 97}},
      {WS_OVERLAPPEDWINDOW, 0, {8, 31, 192, 92}},
      {WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
      {WS_POPUP | WS_BORDER | WS_VSCROLL, 0, {1, 1, 182, 99}},
  };
  for (const auto& c : cases) {
    HWND w = MakeAt(c.style, {100, 50, 300, 150}, nullptr, 0, c.ex_style);
    RECT client, window;
    ASSERT_TRUE(GetClientRect(w, &client));
    ASSERT_TRUE(GetWindowRect(w, &window));
    // GetClientRect puts the left and top at 0, so right and bottom are the client's width and
    // height: 197 - 3 = 194 for the captioned popup.
    EXPECT_EQ(client.right, c.client.right - c.client.left) << std::hex << c.style;
    EXPECT_EQ(client.bottom, c.client.bottom - c.client.top) << std::hex << c.style;
    POINT origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin.x, 100 + c.client.left);
    EXPECT_EQ(origin.y, 50 + c.client.top);
    EXPECT_EQ(window.left, 100);
    EXPECT_EQ(window.bottom, 150);
    // AdjustWindowRectEx goes back from the client area (scroll bars aside).
    if (!(c.style & WS_VSCROLL)) {
      // For the captioned popup the client area on the screen is {103, 76, 297, 147}, and adding
      // the frame must give {100, 50, 300, 150} again. AdjustWindowRectEx takes no account of
      // scroll bars, which is why that case is left out.
      RECT back{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
      ASSERT_TRUE(AdjustWindowRectEx(&back, c.style, FALSE, c.ex_style));
      EXPECT_TRUE(EqualRect(&back, &window)) << std::hex << c.style;
    }
    DestroyWindow(w);
  }
}

TEST_F(Positions, SetWindowPosNotifiesWhatChanged) {
  HWND top = MakeAt(WS_POPUP, {0, 0, 100, 100});
  // The cases share one window and build on each other, so their order matters. "move" leaves it
  // at (5, 6), "size" makes it 50 x 60, and "both" ends at (1, 2) with 30 x 40, which is why "same
  // again" finds nothing to change and brings no WM_NCCALCSIZE, WM_SIZE or WM_MOVE.
  const struct {
    const char* name;
    int x, y, cx, cy;
    UINT flags;
    std::vector<UINT> messages;
  } cases[] = {
      {"move", 5, 6, 0, 0, SWP_NOSIZE | SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"size", 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"both", 1, 2, 30, 40, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
      {"same again", 1, 2, 30, 40, SWP_NOZORDER, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
      {"without changing", 9, 9, 9, 9, SWP_NOZORDER | SWP_NOSENDCHANGING,
       {WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
  };
  for (const auto& c : cases) {
    Take();
    // SWP_NOACTIVATE keeps activation and focus messages out of the expected lists.
    ASSERT_TRUE(SetWindowPos(top, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOACTIVATE));
    EXPECT_EQ(Of(top, Take()), c.messages) << c.name;
  }
  // The procedure may change the place while it is asked.
  MessageHook() = [](HWND, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    // The message carries a pointer to the WINDOWPOS that the call goes on to use, so the width of
    // 300 asked for below becomes 77.
    if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lp)->cx = 77;
    return std::nullopt;
  };
  ASSERT_TRUE(MoveWindow(top, 0, 0, 300, 20, TRUE));
  RECT r;
  GetWindowRect(top, &r);
  EXPECT_EQ(r.right - r.left, 77);
  // Replacing the hook also ends the forced width of 77; with it still in place the size would not
  // be 12 x 13. WM_SIZE carries the client width in the low word and the height in the high word,
  // and a popup without a frame has a client area as large as the window.
  MessageHook() = [](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg == WM_SIZE) {
      EXPECT_EQ(lp, MAKELPARAM(12, 13)) << wp;
    }
    return std::nullopt;
  };
  MoveWindow(top, 0, 0, 12, 13, TRUE);
}

TEST_F(Positions, ShowHideAndEnable) {
  HWND top = MakeAt(WS_POPUP, {0, 0, 100, 100});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, top, 1);
  EXPECT_FALSE(IsWindowVisible(child)) << "a child shows only with its parent";
  Take();
  // ShowWindow answers whether the window was visible before, so false here means it was hidden,
  // not that the call failed.
  EXPECT_FALSE(ShowWindow(top, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_EQ(GetActiveWindow(), nullptr) << "SW_SHOWNA does not activate";
  EXPECT_EQ(Of(top, Take()), (std::vector<UINT>{WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}));
  EXPECT_TRUE(ShowWindow(top, SW_HIDE));
  EXPECT_FALSE(ShowWindow(top, SW_HIDE)) << "answers the previous visibility";
  // Cleared first, so that the error read afterwards can only come from the refused SW_MAXIMIZE.
  SetLastError(0);
  EXPECT_FALSE(ShowWindow(top, SW_MAXIMIZE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CALL_NOT_IMPLEMENTED));

  Take();
  // EnableWindow answers whether the window was disabled before the call. Disabling sends
  // WM_CANCELMODE ahead of WM_ENABLE, while enabling sends WM_ENABLE alone.
  EXPECT_FALSE(EnableWindow(child, FALSE)) << "was enabled";
  EXPECT_EQ(Of(child, Take()), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}));
  EXPECT_FALSE(IsWindowEnabled(child));
  EXPECT_TRUE(EnableWindow(child, FALSE)) << "was disabled";
  EXPECT_TRUE(Take().empty()) << "no change, no message";
  EXPECT_TRUE(EnableWindow(child, TRUE));
  EXPECT_EQ(Of(child, Take()), (std::vector<UINT>{WM_ENABLE}));
}

TEST_F(Positions, MappingBetweenClientAreas) {
  HWND top = MakeAt(WS_POPUP | WS_BORDER, {100, 200, 400, 400});
  HWND group = MakeAt(WS_CHILD, {10, 20, 110, 120}, top, 1, WS_EX_CLIENTEDGE);
  HWND inner = MakeAt(WS_CHILD, {5, 5, 25, 25}, group, 2);
  POINT p{0, 0};
  ASSERT_TRUE(ClientToScreen(inner, &p));
  // The sum follows the chain of parents: top's place, its border, group's place, its client edge,
  // then inner's place, giving 118 across and 228 down.
  EXPECT_EQ(p.x, 100 + 1 + 10 + 2 + 5);
  EXPECT_EQ(p.y, 200 + 1 + 20 + 2 + 5);
  ASSERT_TRUE(ScreenToClient(top, &p));
  // Top's client area starts at 101 on the screen, and 118 - 101 = 17.
  EXPECT_EQ(p.x, 10 + 2 + 5);
  POINT pts[2] = {{0, 0}, {1, 1}};
  // A value other than 0, so that the check below shows the mapping call itself clearing the last
  // error.
  SetLastError(5);
  const int offset = MapWindowPoints(inner, top, pts, 2);
  EXPECT_EQ(pts[1].x, 18);
  // The answer packs the horizontal shift of 17 into the low word and the vertical shift of 20 + 2
  // + 5 = 27 into the high word.
  EXPECT_EQ(offset, int(MAKELPARAM(17, 27)));
  EXPECT_EQ(MapWindowPoints(top, top, pts, 2), 0);
  EXPECT_EQ(GetLastError(), 0u) << "a zero offset is told from a failure by the last error";
  // Moving the parent moves its children on the screen.
  MoveWindow(top, 0, 0, 300, 200, FALSE);
  RECT r;
  GetWindowRect(inner, &r);
  EXPECT_EQ(r.left, 1 + 10 + 2 + 5);
}

TEST_F(Positions, WindowFromPointSkipsHiddenDisabledAndTransparent) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND group = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 100, 100}, top, 1);   // made first: on top
  HWND button = MakeAt(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, top, 2);  // below the group
  HWND hidden = MakeAt(WS_CHILD, {120, 120, 190, 190}, top, 3);
  HWND off = MakeAt(WS_CHILD | WS_VISIBLE | WS_DISABLED, {150, 0, 190, 50}, top, 4);
  (void)hidden;
  EXPECT_EQ(WindowFromPoint({20, 20}), group) << "the topmost sibling";
  MessageHook() = [group](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h == group && msg == WM_NCHITTEST) return HTTRANSPARENT;  // as a group box answers
    return std::nullopt;
  };
  EXPECT_EQ(WindowFromPoint({20, 20}), button) << "a transparent window lets the one below have the point";
  // This point lies in the group but outside the button, so once the group lets it through only
  // the parent is left.
  EXPECT_EQ(WindowFromPoint({80, 80}), top);
  EXPECT_EQ(WindowFromPoint({150, 150}), top) << "hidden windows are skipped";
  EXPECT_EQ(WindowFromPoint({160, 10}), top) << "a disabled child gives its parent";
  EXPECT_EQ(WindowFromPoint({500, 500}), nullptr);
  EnableWindow(top, FALSE);
  EXPECT_EQ(WindowFromPoint({80, 80}), nullptr) << "a disabled top-level window gets nothing";

  // ChildWindowFromPointEx takes client coordinates, which equal screen coordinates here because
  // top sits at (0, 0) without a frame. It sends no WM_NCHITTEST, so the group is found at (20,
  // 20) although the hook still answers HTTRANSPARENT. A point outside the parent gives null; one
  // inside it with no fitting child gives the parent.
  const struct {
    UINT flags;
    POINT pt;
    HWND expected;
  } child_cases[] = {
      {CWP_ALL, {130, 130}, hidden},          {CWP_SKIPINVISIBLE, {130, 130}, top},
      {CWP_ALL, {160, 10}, off},              {CWP_SKIPDISABLED, {160, 10}, top},
      {CWP_ALL, {20, 20}, group},             {CWP_ALL, {300, 10}, nullptr},
  };
  for (const auto& c : child_cases)
    EXPECT_EQ(ChildWindowFromPointEx(top, c.pt, c.flags), c.expected) << c.flags << " " << c.pt.x;
}

TEST_F(Positions, InvalidationReachesChildrenUnlessClipped) {
  HWND top = MakeAt(WS_POPUP, {0, 0, 100, 100});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {50, 50, 90, 90}, top, 1);
  RECT r;
  EXPECT_TRUE(InvalidateRect(top, nullptr, TRUE));
  EXPECT_FALSE(GetUpdateRect(top, &r, FALSE)) << "a hidden window needs no painting";
  ShowWindow(top, SW_SHOWNA);
  ASSERT_TRUE(GetUpdateRect(child, &r, FALSE)) << "showing exposes the children";
  // Parent and child have separate update regions, so both are validated to start with nothing
  // pending.
  ValidateRect(top, nullptr);
  ValidateRect(child, nullptr);
  const RECT corner{0, 0, 10, 10}, over_child{40, 40, 60, 60};
  InvalidateRect(top, &corner, FALSE);
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE));
  InvalidateRect(top, &over_child, FALSE);
  ASSERT_TRUE(GetUpdateRect(child, &r, FALSE)) << "the part over the child";
  // The rectangle reaches 10 pixels into the child, from 50 to 60 in the parent, which is 0 to 10
  // in the child's own coordinates.
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 10);
  ValidateRect(child, nullptr);
  SetWindowLongW(top, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
  InvalidateRect(top, &over_child, FALSE);
  EXPECT_FALSE(GetUpdateRect(child, &r, FALSE)) << "WS_CLIPCHILDREN keeps the children out";
  GetUpdateRect(top, &r, FALSE);
  // Top was not validated since the corner was added, so {0, 0, 10, 10} and {40, 40, 60, 60} join
  // into {0, 0, 60, 60}.
  EXPECT_EQ(r.left, 0) << "the update region grows to hold both rectangles";
  EXPECT_EQ(r.right, 60);
}

// The update region is kept as one rectangle: two parts far apart make it
// cover what lies between, which the window erases when it paints; a child
// there (not clipped out) is asked to paint again too.
TEST_F(Positions, ChildrenUnderTheGrownUpdateRectanglePaintAgain) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 100, 40});
  HWND left = MakeAt(WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, top, 1);
  HWND middle = MakeAt(WS_CHILD | WS_VISIBLE, {40, 0, 60, 20}, top, 2);
  HWND right = MakeAt(WS_CHILD | WS_VISIBLE, {80, 0, 100, 20}, top, 3);
  // Showing the windows left them waiting to be painted; without this the first check on the
  // middle child would fail.
  for (HWND h : {top, left, middle, right}) ValidateRect(h, nullptr);
  const RECT over_left{0, 0, 20, 20}, over_right{80, 0, 100, 20};
  RECT r;
  InvalidateRect(top, &over_left, TRUE);
  EXPECT_FALSE(GetUpdateRect(middle, &r, FALSE));
  // Neither rectangle touches the middle child at 40 to 60, but together they grow to 0 to 100,
  // which covers it.
  InvalidateRect(top, &over_right, TRUE);
  ASSERT_TRUE(GetUpdateRect(top, &r, FALSE));
  EXPECT_EQ(r.right - r.left, 100) << "one rectangle over both parts";
  for (HWND h : {left, middle, right}) {
    ASSERT_TRUE(GetUpdateRect(h, &r, FALSE)) << "the child under the grown rectangle";
    EXPECT_EQ(r.right, 20);
  }
  // Clipped children stay out of their parent's painting.
  for (HWND h : {top, left, middle, right}) ValidateRect(h, nullptr);
  SetWindowLongW(top, GWL_STYLE, LONG(WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN));
  // With clipped children only the rectangle passed in reaches the children, not the grown one, so
  // the right child is marked and the middle one stays out.
  RedrawWindow(top, &over_left, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  RedrawWindow(top, &over_right, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  EXPECT_FALSE(GetUpdateRect(middle, &r, FALSE));
  EXPECT_TRUE(GetUpdateRect(right, &r, FALSE));
}

}  // namespace
}  // namespace velwin::testing
