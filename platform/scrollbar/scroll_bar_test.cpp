#include <gtest/gtest.h>

#include "velwin/scroll.h"
#include "velwin/sysparams.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

class ScrollBars : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    input::UseManualClock(100000);
    MessageHook() = [this](HWND h, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
      if (h == window_ && (msg == WM_VSCROLL || msg == WM_HSCROLL)) requests_.push_back({LOWORD(wp), HIWORD(wp)});
      return std::nullopt;
    };
  }
  struct Request {
    WORD code, pos;
    bool operator==(const Request&) const = default;
  };
  std::vector<Request> Requests() { return std::exchange(requests_, {}); }
  SCROLLINFO Info(HWND h, int bar) {
    SCROLLINFO si{sizeof si, SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(GetScrollInfo(h, bar, &si)) << GetLastError();
    return si;
  }
  // A press, moves and the release, all queued before the queue is worked,
  // as the bar's modal tracking reads them.
  void Drag(POINT from, POINT to) {
    ClientToScreen(window_, &from);
    ClientToScreen(window_, &to);
    input::MouseButton(from, input::Button::kLeft, true);
    input::MouseMove(POINT{from.x + (to.x - from.x) / 2, from.y + (to.y - from.y) / 2});
    input::MouseMove(to);
    input::MouseButton(to, input::Button::kLeft, false);
    Pump();
    input::AdvanceClock(1000);
  }
  void Press(POINT at) { Drag(at, at); }

  HWND window_ = nullptr;
  std::vector<Request> requests_;
};

// The range decides whether the bar is there: the client area gives way to
// it, and a range that needs none hides it unless it is to stay disabled.
TEST_F(ScrollBars, TheRangeShowsAndHidesTheBar) {
  window_ = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  SCROLLINFO none{sizeof none, SIF_ALL, 0, 0, 0, 0, 0};
  SetLastError(0);
  EXPECT_FALSE(GetScrollInfo(window_, SB_VERT, &none));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NO_SCROLLBARS));

  struct Case {
    UINT mask;
    int min, max;
    UINT page;
    int pos;
    bool shown;
    UINT want_page;
    int want_pos;
  } const cases[] = {
      {SIF_ALL, 0, 99, 10, 95, true, 10, 90},           // the last page ends at the range's end
      {SIF_POS, 0, 0, 0, -5, true, 10, 0},              // below the range
      {SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, false, 10, 0},  // all of it fits: no bar
      {SIF_ALL | SIF_DISABLENOSCROLL, 0, 9, 20, 3, true, 10, 0},  // page cut to the range, bar kept
      {SIF_RANGE | SIF_PAGE, 0, 49, 5, 0, true, 5, 0},
  };
  for (const Case& c : cases) {
    const SCROLLINFO si{sizeof si, c.mask, c.min, c.max, c.page, c.pos, 0};
    const int pos = SetScrollInfo(window_, SB_VERT, &si, TRUE);
    const SCROLLINFO got = Info(window_, SB_VERT);
    EXPECT_EQ(pos, c.want_pos) << c.max << "/" << c.page;
    EXPECT_EQ(got.nPos, c.want_pos);
    EXPECT_EQ(got.nPage, c.want_page);
    const bool shown = (GetWindowLongW(window_, GWL_STYLE) & WS_VSCROLL) != 0;
    EXPECT_EQ(shown, c.shown) << c.max << "/" << c.page;
    RECT client;
    GetClientRect(window_, &client);
    EXPECT_EQ(client.right, c.shown ? 200 - bar : 200);
  }
  EXPECT_EQ(SetScrollPos(window_, SB_VERT, 12, TRUE), 0);
  EXPECT_EQ(GetScrollPos(window_, SB_VERT), 12);

  EXPECT_TRUE(ShowScrollBar(window_, SB_BOTH, TRUE));
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
  EXPECT_EQ(Info(window_, SB_HORZ).nMax, 100) << "a bar given no range has 0 to 100";
  EXPECT_TRUE(ShowScrollBar(window_, SB_HORZ, FALSE));
  GetClientRect(window_, &client);
  EXPECT_EQ(client.bottom, 100);

  SCROLLINFO wrong{12, SIF_ALL, 0, 0, 0, 0, 0};
  SetLastError(0);
  EXPECT_FALSE(GetScrollInfo(window_, SB_VERT, &wrong));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(SetScrollInfo(window_, SB_VERT, &wrong, TRUE), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  SetLastError(0);
  EXPECT_FALSE(ShowScrollBar(window_, 7, TRUE));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
}

// Presses on the bar's parts send the window its requests, each ended by
// SB_ENDSCROLL; the thumb dragged reports where it is and where it was let go.
TEST_F(ScrollBars, PressesOnThePartsSendRequestsInOrder) {
  window_ = MakeAt(WS_POPUP | WS_VISIBLE | WS_VSCROLL, {0, 0, 200, 200});
  Pump();
  const SCROLLINFO si{sizeof si, SIF_ALL, 0, 99, 10, 0, 0};
  SetScrollInfo(window_, SB_VERT, &si, TRUE);
  RECT client;
  GetClientRect(window_, &client);
  const int x = client.right + GetSystemMetrics(SM_CXVSCROLL) / 2;  // client coordinates, over the bar
  const int arrow = GetSystemMetrics(SM_CYVSCROLL);
  const int track = client.bottom - 2 * arrow;
  const int thumb = std::max(8, track * 10 / 100);

  Press({x, client.bottom - arrow / 2});
  EXPECT_EQ(Requests(), (std::vector<Request>{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));
  Press({x, arrow / 2});
  EXPECT_EQ(Requests(), (std::vector<Request>{{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}));
  Press({x, client.bottom - arrow - 5});
  EXPECT_EQ(Requests(), (std::vector<Request>{{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  // The thumb (at the top) taken by its middle and pulled halfway down the
  // free track: half of the positions.
  const int grip = arrow + thumb / 2;
  Drag({x, grip}, {x, grip + (track - thumb) / 2});
  const auto drag = Requests();
  ASSERT_EQ(drag.size(), 4u);
  EXPECT_EQ(drag[0].code, WORD(SB_THUMBTRACK));
  EXPECT_EQ(drag[1], (Request{SB_THUMBTRACK, 45}));
  EXPECT_EQ(drag[2], (Request{SB_THUMBPOSITION, 45}));
  EXPECT_EQ(drag[3], (Request{SB_ENDSCROLL, 0}));
  SCROLLINFO track_info{sizeof track_info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
  GetScrollInfo(window_, SB_VERT, &track_info);
  EXPECT_EQ(track_info.nTrackPos, 45);
  EXPECT_EQ(Info(window_, SB_VERT).nPos, 0) << "the window moves the thumb itself";
  EXPECT_EQ(GetCapture(), nullptr);

  // A disabled bar takes no presses.
  const SCROLLINFO fits{sizeof fits, SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL, 0, 5, 10, 0, 0};
  SetScrollInfo(window_, SB_VERT, &fits, TRUE);
  Press({x, client.bottom - arrow / 2});
  EXPECT_TRUE(Requests().empty());
}

// The wheel goes to the focus window; a child that does not scroll passes
// it to its parent.
TEST_F(ScrollBars, TheWheelGoesToTheFocusAndUp) {
  window_ = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 200});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {10, 10, 50, 50}, window_, 5);
  Pump();
  SetFocus(child);
  std::vector<std::pair<HWND, short>> wheels;
  MessageHook() = [&](HWND h, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_MOUSEWHEEL) wheels.push_back({h, GET_WHEEL_DELTA_WPARAM(wp)});
    return std::nullopt;
  };
  input::MouseWheel(POINT{20, 20}, -2 * WHEEL_DELTA);
  Pump();
  EXPECT_EQ(wheels, (std::vector<std::pair<HWND, short>>{{child, -240}, {window_, -240}}));
  UINT lines = 0;
  EXPECT_TRUE(SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0));
  EXPECT_EQ(lines, 3u);
}

}  // namespace
}  // namespace velwin::testing
