/*
 * Drives real trackbar windows through simulated keys and mouse input and compares the
 * notifications the parent receives, the resulting positions and the painted picture. The fixture
 * creates a bar, turns positions into client points by asking the bar for its channel and thumb,
 * and performs whole drags. Events() hands over what has been recorded since the last call, so
 * each check sees just the messages of its own step.
 */
#include "commctrl/commctrl_test_util.h"

namespace velwin::testing {
namespace {

class Trackbars : public CommonControlTest {
 protected:
  HWND MakeBar(DWORD style, int min, int max, int pos, RECT r = {10, 10, 210, 40}) {
    HWND bar = Control(TRACKBAR_CLASSW, style | WS_TABSTOP, r, 40);
    // Each of these messages clamps the position, so the position comes last, when the range is
    // final.
    SendMessageW(bar, TBM_SETRANGEMIN, FALSE, min);
    SendMessageW(bar, TBM_SETRANGEMAX, TRUE, max);
    SendMessageW(bar, TBM_SETPOS, TRUE, pos);
    Pump();
    // Drops whatever creation and setup recorded, so a test starts with an empty list.
    Events();
    return bar;
  }
  // The client point of a position along the channel.
  static POINT PointOf(HWND bar, int pos) {
    RECT channel, thumb;
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int min = int(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0)), max = int(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0));
    const bool vertical = GetWindowLongW(bar, GWL_STYLE) & TBS_VERT;
    const int from = vertical ? channel.top : channel.left, to = vertical ? channel.bottom : channel.right;
    // The same truncating formula the bar uses to place its thumb. The range must not be empty, or
    // this divides by zero.
    const int along = from + (pos - min) * (to - from) / (max - min);
    const int across = vertical ? (thumb.left + thumb.right) / 2 : (thumb.top + thumb.bottom) / 2;
    return vertical ? POINT{across, along} : POINT{along, across};
  }
  void Drag(HWND bar, POINT from, std::initializer_list<POINT> through) {
    // The input functions take screen points, so each client point is converted before use.
    ClientToScreen(bar, &from);
    input::MouseMove(from);
    input::MouseButton(from, input::Button::kLeft, true);
    Pump();
    POINT last = from;
    for (POINT p : through) {
      ClientToScreen(bar, &p);
      input::MouseMove(p);
      // Pumping after each move has the bar handle it before the next, so no two moves merge into
      // one.
      Pump();
      last = p;
    }
    input::MouseButton(last, input::Button::kLeft, false);
    Pump();
    // Puts a second between this release and the next press, beyond the usual double-click time.
    input::AdvanceClock(1000);
  }
};

TEST_F(Trackbars, KeysAndClicksMoveByLinesAndPages) {
  enum class Input { kKey, kClickBefore, kClickAfter };
  struct Case {
    const char* name;
    DWORD style;
    int pos;
    Input input;
    BYTE key;
    std::vector<std::string> events;
    int pos_after;
  };
  // The expected positions follow from the defaults for 0 to 100, a line of 1 and a page of 20: 50
  // + 20 = 70, while 10 - 20 stops at 0.
  const Case cases[] = {
      {"right is a line down", 0, 50, Input::kKey, VK_RIGHT, {"hscroll linedown", "hscroll endtrack"}, 51},
      {"up is a line up", 0, 50, Input::kKey, VK_UP, {"hscroll lineup", "hscroll endtrack"}, 49},
      {"page down", 0, 50, Input::kKey, VK_NEXT, {"hscroll pagedown", "hscroll endtrack"}, 70},
      {"page up", 0, 50, Input::kKey, VK_PRIOR, {"hscroll pageup", "hscroll endtrack"}, 30},
      {"home", 0, 50, Input::kKey, VK_HOME, {"hscroll top", "hscroll endtrack"}, 0},
      {"end", 0, 50, Input::kKey, VK_END, {"hscroll bottom", "hscroll endtrack"}, 100},
      {"at the end it still tells", 0, 100, Input::kKey, VK_RIGHT, {"hscroll linedown", "hscroll endtrack"}, 100},
      {"a page stops at the minimum", 0, 10, Input::kKey, VK_PRIOR, {"hscroll pageup", "hscroll endtrack"}, 0},
      {"other keys say nothing", 0, 50, Input::kKey, VK_SPACE, {}, 50},
      {"a click before the thumb", 0, 50, Input::kClickBefore, 0, {"hscroll pageup", "hscroll endtrack"}, 30},
      {"a click after it", 0, 50, Input::kClickAfter, 0, {"hscroll pagedown", "hscroll endtrack"}, 70},
      {"vertical bars scroll vertically", TBS_VERT, 50, Input::kClickAfter, 0,
       {"vscroll pagedown", "vscroll endtrack"}, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RECT r = (c.style & TBS_VERT) ? RECT{10, 10, 40, 210} : RECT{10, 10, 210, 40};
    HWND bar = MakeBar(c.style, 0, 100, c.pos, r);
    SetFocus(bar);
    switch (c.input) {
      case Input::kKey: Key(c.key); break;
      // 25 positions lie well outside the thumb, and the expected move of 20 shows that a click
      // goes one page, not to the pointer.
      case Input::kClickBefore: Click(bar, PointOf(bar, c.pos - 25)); break;
      case Input::kClickAfter: Click(bar, PointOf(bar, c.pos + 25)); break;
    }
    EXPECT_EQ(Events(), c.events);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), c.pos_after);
    DestroyWindow(bar);
  }
}

TEST_F(Trackbars, DraggingTheThumbTracksThenSettles) {
  HWND bar = MakeBar(0, 0, 10, 2);
  // Position 4 comes twice, but thumbtrack 4 is expected once.
  Drag(bar, PointOf(bar, 2), {PointOf(bar, 4), PointOf(bar, 4), PointOf(bar, 7)});
  EXPECT_EQ(Events(), (std::vector<std::string>{"hscroll thumbtrack 4", "hscroll thumbtrack 7",
                                                "hscroll thumbposition 7", "hscroll endtrack"}))
      << "a move that changes nothing tells nothing";
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 7);
  EXPECT_EQ(GetFocus(), bar);
  EXPECT_EQ(GetCapture(), nullptr);

  // Dragged past the end the thumb stays at the maximum.
  RECT r;
  GetClientRect(bar, &r);
  // The point is 50 pixels beyond the right edge; it reaches the bar through the capture and is
  // clamped to the channel's end.
  Drag(bar, PointOf(bar, 7), {POINT{r.right + 50, r.bottom / 2}});
  EXPECT_EQ(Events(), (std::vector<std::string>{"hscroll thumbtrack 10", "hscroll thumbposition 10", "hscroll endtrack"}));
}

TEST_F(Trackbars, RangePageAndTicks) {
  // Created directly, not by MakeBar, because the defaults are checked first.
  HWND bar = Control(TRACKBAR_CLASSW, TBS_AUTOTICKS, {10, 10, 210, 40}, 40);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 20) << "a fifth of the range";
  EXPECT_EQ(SendMessageW(bar, TBM_GETLINESIZE, 0, 0), 1);
  EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 101) << "a tick at every value";
  SendMessageW(bar, TBM_SETPOS, TRUE, 80);
  SendMessageW(bar, TBM_SETRANGEMAX, TRUE, 50);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 50) << "the position follows the range";
  EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 10);
  EXPECT_EQ(SendMessageW(bar, TBM_SETPAGESIZE, 0, 5), 10) << "the previous page";
  // The range is now 10 to 50; a page still derived from it would be 8, not 5.
  SendMessageW(bar, TBM_SETRANGEMIN, TRUE, 10);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 5) << "a page once set stays";
  SendMessageW(bar, TBM_SETPOS, TRUE, -3);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
  SendMessageW(bar, TBM_SETTICFREQ, 15, 0);
  EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 4) << "10, 25, 40 and 50";
  // A negative minimum shows that the packed words are read as signed.
  SendMessageW(bar, TBM_SETRANGE, TRUE, MAKELONG(-20, 20));
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), -20);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 10);
  // The bar reads its style at each use, so dropping TBS_AUTOTICKS takes effect at once.
  SetWindowLongW(bar, GWL_STYLE, LONG(WS_CHILD | WS_VISIBLE));
  EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 2) << "only the ends without automatic ticks";
  EXPECT_EQ(SendMessageW(bar, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTARROWS));
}

TEST_F(Trackbars, LooksAsReviewed) {
  // The four bars cover ticks below, on both sides, on a vertical bar and none at all; the first
  // also shows the focus rectangle.
  HWND ticks = MakeBar(TBS_AUTOTICKS, 0, 10, 3);
  MakeBar(TBS_BOTH | TBS_AUTOTICKS, 0, 4, 4, {10, 60, 210, 100});
  MakeBar(TBS_VERT | TBS_AUTOTICKS, 0, 5, 1, {230, 10, 262, 150});
  MakeBar(TBS_NOTICKS, 0, 100, 50, {10, 120, 210, 145});
  SetFocus(ticks);
  // No text: every pixel must match exactly.
  EXPECT_TRUE(LooksLike(parent_, "trackbar", 0, 0));
}

}  // namespace
}  // namespace velwin::testing
