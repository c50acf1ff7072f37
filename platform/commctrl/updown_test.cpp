/*
 * Sends the up-down control window messages, clicks and keys, then compares three results: the
 * notifications its parent logged, the position it reports and the text of its buddy. The fixture
 * builds an edit with an up-down attached and empties the event log, so a test sees just what its
 * own input caused. The position and the text check each other, because the control reads its
 * position back from the buddy when UDS_SETBUDDYINT is set. The edit's handle is kept in the
 * fixture for later typing and reading, so building another pair replaces it.
 */
#include "commctrl/commctrl_test_util.h"
#include "velwin/utf.h"

namespace velwin::testing {
namespace {

// Tests that call MakePair find the edit in edit_; those that build their controls by hand leave
// it null and must not use BuddyText.
class UpDowns : public CommonControlTest {
 protected:
  // An edit and its up-down to the right of it.
  HWND MakePair(DWORD style, int lower, int upper, int pos) {
    edit_ = Control(u"Edit", WS_BORDER | ES_NUMBER, {10, 10, 90, 32}, 20);
    HWND spin = Control(UPDOWN_CLASSW, style | UDS_SETBUDDYINT, {90, 10, 106, 32}, 21);
    // The order matters. The buddy comes first so that setting the position also writes its text,
    // and the range comes before the position because the position is clamped to it: 999 under the
    // default range of 100 down to 0 would become 100.
    SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
    SendMessageW(spin, UDM_SETRANGE32, WPARAM(lower), LPARAM(upper));
    SendMessageW(spin, UDM_SETPOS32, 0, pos);
    Pump();
    // Discards what the set-up itself logged, so the next Events() starts with the test's own
    // input.
    Events();
    return spin;
  }
  std::u16string BuddyText() { return controls_text(edit_); }
  static std::u16string controls_text(HWND h) {
    WCHAR text[64] = {};
    GetWindowTextW(h, text, 64);
    return text;
  }
  // A click on one of the two buttons: +1 the up (right) one, -1 the other.
  void ClickButton(HWND spin, int which) {
    RECT r;
    GetClientRect(spin, &r);
    const bool horizontal = GetWindowLongW(spin, GWL_STYLE) & UDS_HORZ;
    // Aims at the middle of the wanted half, since the control splits its client area at half the
    // width or height. In a 16 by 22 client area the split is at 11; the up button is hit at (8,
    // 5) and the down button at (8, 16).
    const POINT at = horizontal ? POINT{which > 0 ? r.right * 3 / 4 : r.right / 4, r.bottom / 2}
                                : POINT{r.right / 2, which > 0 ? r.bottom / 4 : r.bottom * 3 / 4};
    Click(spin, at);
  }

  HWND edit_ = nullptr;
};

// What a click or an arrow key tells the parent, with the position and the
// buddy's text after it.
TEST_F(UpDowns, StepsNotifyThenMoveWithinTheRange) {
  enum class Input { kClickUp, kClickDown, kKeyUp, kKeyDown };
  struct Case {
    const char* name;
    DWORD style;
    // The lower end may exceed the upper one. With 10 and 0 the up button's direction is negated,
    // so position 5 gets a delta of -1 and moves to 4.
    int lower, upper, pos;
    const char16_t* typed;  // over the buddy's text before the step, or null
    Input input;
    LRESULT answer;  // to UDN_DELTAPOS
    // In the order sent. The closing endtrack comes from releasing the button or key and not from
    // the step, so it is there even when the step is cancelled or stopped at the end of the range.
    std::vector<std::string> events;
    int pos_after;
    const char16_t* text_after;
  };
  // Positions are picked at the edges: 10 of 0 to 10 for stopping and wrapping, 999 for the first
  // comma. The typed x fails to parse, which leaves the stored 5 in place, and the step goes on
  // from there to 6.
  const Case cases[] = {
      {"up steps towards the upper end", 0, 0, 10, 5, nullptr, Input::kClickUp, 0,
       {"deltapos 5 +1", "vscroll thumbposition 6", "vscroll endtrack"}, 6, u"6"},
      {"down steps towards the lower end", 0, 0, 10, 5, nullptr, Input::kClickDown, 0,
       {"deltapos 5 -1", "vscroll thumbposition 4", "vscroll endtrack"}, 4, u"4"},
      {"a reversed range turns the arrows round", 0, 10, 0, 5, nullptr, Input::kClickUp, 0,
       {"deltapos 5 -1", "vscroll thumbposition 4", "vscroll endtrack"}, 4, u"4"},
      {"a nonzero answer cancels the step", 0, 0, 10, 5, nullptr, Input::kClickUp, 1,
       {"deltapos 5 +1", "vscroll endtrack"}, 5, u"5"},
      {"the end of the range stops it", 0, 0, 10, 10, nullptr, Input::kClickUp, 0,
       {"deltapos 10 +1", "vscroll endtrack"}, 10, u"10"},
      {"wrapping goes round to the other end", UDS_WRAP, 0, 10, 10, nullptr, Input::kClickUp, 0,
       {"deltapos 10 +1", "vscroll thumbposition 0", "vscroll endtrack"}, 0, u"0"},
      {"typed text is read before the step", 0, 0, 10, 5, u"8", Input::kClickDown, 0,
       {"deltapos 8 -1", "vscroll thumbposition 7", "vscroll endtrack"}, 7, u"7"},
      {"text that is no number starts from the position", 0, 0, 10, 5, u"x", Input::kClickUp, 0,
       {"deltapos 5 +1", "vscroll thumbposition 6", "vscroll endtrack"}, 6, u"6"},
      {"thousands are separated", 0, 0, 5000, 999, nullptr, Input::kClickUp, 0,
       {"deltapos 999 +1", "vscroll thumbposition 1000", "vscroll endtrack"}, 1000, u"1,000"},
      {"separated thousands are read back", 0, 0, 5000, 1000, nullptr, Input::kClickUp, 0,
       {"deltapos 1000 +1", "vscroll thumbposition 1001", "vscroll endtrack"}, 1001, u"1,001"},
      {"or not", UDS_NOTHOUSANDS, 0, 5000, 999, nullptr, Input::kClickUp, 0,
       {"deltapos 999 +1", "vscroll thumbposition 1000", "vscroll endtrack"}, 1000, u"1000"},
      {"horizontal ones scroll sideways", UDS_HORZ, 0, 10, 5, nullptr, Input::kClickUp, 0,
       {"deltapos 5 +1", "hscroll thumbposition 6", "hscroll endtrack"}, 6, u"6"},
      {"the buddy's up arrow steps", UDS_ARROWKEYS, 0, 10, 5, nullptr, Input::kKeyUp, 0,
       {"deltapos 5 +1", "vscroll thumbposition 6", "vscroll endtrack"}, 6, u"6"},
      {"and its down arrow", UDS_ARROWKEYS, 0, 10, 5, nullptr, Input::kKeyDown, 0,
       {"deltapos 5 -1", "vscroll thumbposition 4", "vscroll endtrack"}, 4, u"4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh pair for each case, because UDS_ARROWKEYS takes effect at the moment the buddy is
    // set.
    HWND spin = MakePair(c.style, c.lower, c.upper, c.pos);
    // Setting the text directly gets past ES_NUMBER, which filters typed characters only, so even
    // a letter can be put there.
    if (c.typed) SetWindowTextW(edit_, c.typed);
    // Set in each round, so that the 1 of the cancelling case does not carry over into the next.
    deltapos_answer_ = c.answer;
    switch (c.input) {
      case Input::kClickUp: ClickButton(spin, 1); break;
      case Input::kClickDown: ClickButton(spin, -1); break;
      // Keys go to the window with the focus, so the edit must have it; the subclass on the edit
      // then turns the arrow into a step of the up-down.
      case Input::kKeyUp: SetFocus(edit_), Key(VK_UP); break;
      case Input::kKeyDown: SetFocus(edit_), Key(VK_DOWN); break;
    }
    EXPECT_EQ(Events(), c.events);
    // This parses the buddy's text again, so the cases with a comma also prove that 1,000 reads
    // back as 1000.
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), c.pos_after);
    EXPECT_EQ(BuddyText(), c.text_after);
    // The up-down goes first, while the edit still exists, so it can take its subclass off a live
    // window.
    DestroyWindow(spin);
    DestroyWindow(edit_);
  }
}

TEST_F(UpDowns, RangeAndPositionMessages) {
  HWND spin = Control(UPDOWN_CLASSW, 0, {10, 10, 26, 40}, 21);
  // The low word holds the upper end and the high word the lower end, hence 0 before 100.
  EXPECT_EQ(SendMessageW(spin, UDM_GETRANGE, 0, 0), MAKELONG(0, 100)) << "from 100 down to 0 until set";
  // Each word is sign-extended from 16 bits, so -5 survives. The ends are kept as given and not
  // sorted: lower 20, upper -5.
  SendMessageW(spin, UDM_SETRANGE, 0, MAKELONG(short(-5), 20));
  int lower = 0, upper = 0;
  SendMessageW(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 20);
  EXPECT_EQ(upper, -5);
  // Changing the range leaves the position alone. It is still 0, outside 1 to 99, which is why the
  // next call returns 0 as the previous position.
  SendMessageW(spin, UDM_SETRANGE32, 1, 99);
  EXPECT_EQ(SendMessageW(spin, UDM_SETPOS32, 0, 500), 0) << "the previous position";
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, 0), 99) << "held to the range";
  // -7 is clamped up to 1, and the return value is the 99 held before.
  EXPECT_EQ(SendMessageW(spin, UDM_SETPOS, 0, MAKELONG(short(-7), 0)), 99);
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS, 0, 0), MAKELONG(1, 0));

  // Without UDS_SETBUDDYINT the buddy's text is not the position.
  HWND edit = Control(u"Edit", WS_BORDER, {40, 10, 100, 30}, 22, u"abc");
  SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit), 0);
  // Starts as TRUE so that the check below proves the control wrote FALSE.
  BOOL error = TRUE;
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1);
  EXPECT_FALSE(error);
  // The control looks at its style on each request, so adding the bit to a live window changes the
  // very next answer.
  SetWindowLongW(spin, GWL_STYLE, LONG(GetWindowLongW(spin, GWL_STYLE) | UDS_SETBUDDYINT));
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1);
  EXPECT_TRUE(error) << "the buddy holds no number";
  EXPECT_NE(HIWORD(SendMessageW(spin, UDM_GETPOS, 0, 0)), 0);
  SetWindowTextW(edit, u"150");
  // The value read, 150, is dropped because it exceeds 99; the last good position is returned and
  // the text is left as it was.
  EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), 1);
  EXPECT_TRUE(error) << "a number outside the range";
  EXPECT_EQ(SendMessageW(spin, UDM_SETBUDDY, 0, 0), reinterpret_cast<LRESULT>(edit));
  EXPECT_EQ(SendMessageW(spin, UDM_GETBUDDY, 0, 0), 0);
}

// The base decides the buddy's digits both ways: shown in it, and read
// back from what the user typed there.
TEST_F(UpDowns, TheBaseGivesTheBuddysDigits) {
  HWND spin = MakePair(UDS_ALIGNRIGHT | UDS_ARROWKEYS, 0, 4095, 1234);
  EXPECT_EQ(BuddyText(), u"1,234");
  EXPECT_EQ(SendMessageW(spin, UDM_GETBASE, 0, 0), 10);
  // A refused base returns 0 and changes nothing, so the next call still reports 10 as the
  // previous one.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 8, 0), 0) << "neither 10 nor 16";
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 16, 0), 10) << "the previous base";
  EXPECT_EQ(BuddyText(), u"0x4D2");
  // The order counts, since a failed read returns the last good position: 1F sets 31 and the three
  // after it keep it. A bare 0x is too short for its prefix to be skipped, so parsing stops at the
  // x; 0x1000 is 4096, one above the range; 12g stops at the g.
  struct Case {
    const char16_t* typed;
    int pos;
    bool error;
  } const cases[] = {
      {u"0xff", 255, false}, {u"1F", 31, false}, {u"0x", 31, true}, {u"0x1000", 31, true} /* above the range */,
      {u"12g", 31, true},
  };
  for (const Case& c : cases) {
    SetWindowTextW(edit_, c.typed);
    BOOL error = FALSE;
    EXPECT_EQ(SendMessageW(spin, UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(&error)), c.pos) << ToUtf8(c.typed);
    EXPECT_EQ(error != FALSE, c.error) << ToUtf8(c.typed);
  }
  SendMessageW(spin, UDM_SETPOS32, 0, 4095);
  EXPECT_EQ(BuddyText(), u"0xFFF");
  // Changing the base rewrites the buddy's text at once from the stored position, 4095.
  EXPECT_EQ(SendMessageW(spin, UDM_SETBASE, 10, 0), 16);
  EXPECT_EQ(BuddyText(), u"4,095");
}

TEST_F(UpDowns, BuddyPlacementAndItsSubclass) {
  HWND edit = Control(u"Edit", WS_BORDER, {10, 10, 110, 32}, 20);
  const LONG_PTR edit_proc = GetWindowLongPtrW(edit, GWLP_WNDPROC);
  // UDS_AUTOBUDDY takes the previous window in z-order while the control is being created, so the
  // edit must be made just before it. Of the rectangle given here only the width of 16 lasts;
  // place and height come from the buddy.
  HWND spin = Control(UPDOWN_CLASSW, UDS_AUTOBUDDY | UDS_ALIGNRIGHT | UDS_ARROWKEYS, {0, 0, 16, 16}, 21);
  EXPECT_EQ(SendMessageW(spin, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(edit)) << "the control made before it";
  RECT e, s;
  GetWindowRect(edit, &e);
  GetWindowRect(spin, &s);
  // Window rectangles are in screen coordinates; mapping them to the parent allows comparison with
  // the numbers used to create the controls.
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&e), 2);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&s), 2);
  EXPECT_EQ(e.left, 10);
  // The edit ran from 10 to 110 and loses 16, so it ends at 94, where the up-down begins.
  EXPECT_EQ(e.right, 94) << "the edit gives up the up-down's width";
  EXPECT_EQ(s.left, 94);
  EXPECT_EQ(s.right, 110);
  EXPECT_EQ(s.top, 10);
  EXPECT_EQ(s.bottom, 32) << "as tall as its buddy";
  EXPECT_NE(GetWindowLongPtrW(edit, GWLP_WNDPROC), edit_proc) << "the arrow keys are watched";

  // Typing still reaches the edit through the subclass.
  SetFocus(edit);
  TypeText(u"42");
  WCHAR text[8];
  GetWindowTextW(edit, text, 8);
  EXPECT_EQ(std::u16string(text), u"42");
  DestroyWindow(spin);
  EXPECT_EQ(GetWindowLongPtrW(edit, GWLP_WNDPROC), edit_proc) << "given back when the up-down goes";
  // Empties the log, so that the check after the key sees what the key alone caused. The edit
  // still has the focus, but without the subclass its arrow key no longer reaches the parent as a
  // scroll.
  Events();
  Key(VK_UP);
  EXPECT_TRUE(Events().empty());
}

TEST_F(UpDowns, ClickPutsTheFocusInTheBuddy) {
  HWND spin = MakePair(0, 0, 10, 3);
  HWND other = Control(u"Button", BS_PUSHBUTTON, {200, 10, 280, 30}, 30);
  // Moves the focus away from the pair first, so that finding it in the edit afterwards is the
  // click's doing.
  SetFocus(other);
  ClickButton(spin, 1);
  EXPECT_EQ(GetFocus(), edit_);
  EXPECT_EQ(GetCapture(), nullptr) << "released with the button";
}

TEST_F(UpDowns, RegistrationChecksItsArgument) {
  // One byte more than the structure's size, which must be refused although the class flag is
  // valid.
  INITCOMMONCONTROLSEX icc{sizeof icc + 1, ICC_UPDOWN_CLASS};
  SetLastError(0);
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}

// The edit and its spin buttons, a horizontal pair and a disabled one.
TEST_F(UpDowns, LooksAsReviewed) {
  MakePair(0, 0, 100, 42);
  HWND sideways = Control(UPDOWN_CLASSW, UDS_HORZ, {120, 10, 160, 26}, 31);
  HWND disabled = Control(UPDOWN_CLASSW, 0, {180, 10, 196, 40}, 32);
  EnableWindow(disabled, FALSE);
  (void)sideways;
  // At most 20 pixels may differ, each channel by any amount: the digits'
  // hinting may move between FreeType versions; the buttons may not.
  EXPECT_TRUE(LooksLike(parent_, "updown", 20, 255));
}

}  // namespace
}  // namespace velwin::testing
