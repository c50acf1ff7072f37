/*
 * Drives an edit control with window messages and simulated keys, then checks its text, its
 * selection and the notifications its parent gets. Each test makes its own control through the
 * shared fixture and gives it the focus before typing. Codes() hands over the notifications
 * gathered so far, so a bare call to it drops those of the set-up before the step under test.
 */
#include "controls/controls_test_util.h"

namespace velwin::testing {
namespace {

using Edits = ControlTest;

std::u16string Text(HWND h) {
  WCHAR buffer[256];
  // The returned count sets the length, so the terminator stays out; a text longer than 255
  // characters would come back cut.
  return std::u16string(buffer, size_t(GetWindowTextW(h, buffer, 256)));
}

TEST_F(Edits, TypingNotifiesUpdateBeforeDisplayAndChangeAfter) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL | WS_BORDER, {10, 10, 200, 30});
  // The first paint is done here, so an update region seen later comes from the typing and not
  // from the control's creation.
  Pump();
  SetFocus(e);
  std::vector<std::pair<WORD, BOOL>> seen;  // the code, and whether the edit still awaited painting
  on_parent_ = [&](UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_COMMAND && (HIWORD(wp) == EN_UPDATE || HIWORD(wp) == EN_CHANGE)) {
      RECT r;
      // FALSE leaves the background alone, and asking does not validate anything: the test can
      // look without disturbing the paint it watches for.
      seen.emplace_back(HIWORD(wp), GetUpdateRect(e, &r, FALSE));
    }
    return std::nullopt;
  };
  TypeText(u"ab");
  EXPECT_EQ(Text(e), u"ab");
  EXPECT_EQ(seen, (std::vector<std::pair<WORD, BOOL>>{{EN_UPDATE, TRUE}, {EN_CHANGE, FALSE}, {EN_UPDATE, TRUE}, {EN_CHANGE, FALSE}}));
  // WM_SETTEXT notifies too, and forgets the undo.
  seen.clear();
  SetWindowTextW(e, u"A4");
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(SendMessageW(e, EM_CANUNDO, 0, 0), FALSE);
}

TEST_F(Edits, UndoIsOneLevelAndNotifies) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL, {10, 10, 200, 30});
  SetFocus(e);
  TypeText(u"ab");
  Codes();
  EXPECT_TRUE(SendMessageW(e, EM_UNDO, 0, 0));
  // One undo takes back one typed character, not the whole run; the next undo swaps "ab" back in.
  EXPECT_EQ(Text(e), u"a");
  EXPECT_EQ(Codes(), (std::vector<WORD>{EN_UPDATE, EN_CHANGE}));
  EXPECT_TRUE(SendMessageW(e, EM_UNDO, 0, 0));
  EXPECT_EQ(Text(e), u"ab") << "undoing the undo";
  SendMessageW(e, EM_EMPTYUNDOBUFFER, 0, 0);
  EXPECT_FALSE(SendMessageW(e, EM_UNDO, 0, 0));
}

TEST_F(Edits, StylesFilterWhatIsTyped) {
  const struct {
    const char* name;
    DWORD style;
    size_t limit;
    std::u16string typed, text;
    bool maxed;
  } cases[] = {
      {"number", ES_NUMBER | ES_AUTOHSCROLL, 0, u"12a3", u"123", false},
      {"limit", ES_AUTOHSCROLL, 3, u"abcd", u"abc", true},
      {"upper case", ES_UPPERCASE | ES_AUTOHSCROLL, 0, u"a4b", u"A4B", false},
      {"read-only", ES_READONLY | ES_AUTOHSCROLL, 0, u"abc", u"", false},
      {"no scrolling: only what fits", 0, 0, u"WWWWWWWWWWWWWWWWWWWWWWWW", u"", true},
  };
  for (const auto& c : cases) {
    HWND e = Control(u"Edit", c.style, {10, 10, 60, 30});
    // A limit of 0 in the table sends no message and leaves the control's default.
    if (c.limit) SendMessageW(e, EM_LIMITTEXT, c.limit, 0);
    SetFocus(e);
    Codes();
    TypeText(c.typed);
    const std::u16string got = Text(e);
    // How many W's fit in 60 pixels depends on the font, so this row checks that some were taken
    // and some refused; its expected text is not used.
    if (c.style == 0) {
      EXPECT_LT(got.size(), c.typed.size()) << c.name;
      EXPECT_FALSE(got.empty()) << c.name;
    } else {
      EXPECT_EQ(got, c.text) << c.name;
    }
    const auto codes = Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WORD(EN_MAXTEXT)) > 0, c.maxed) << c.name;
    DestroyWindow(e);
  }
}

TEST_F(Edits, SelectionPasswordAndReplace) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL | ES_PASSWORD, {10, 10, 200, 30}, 10, u"secret");
  EXPECT_EQ(Text(e), u"secret") << "the text is kept, only shown hidden";
  EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), u'*');
  SendMessageW(e, EM_SETSEL, 1, 3);
  DWORD start = 0, end = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 1u);
  EXPECT_EQ(end, 3u);
  SendMessageW(e, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(u"XY"));
  EXPECT_EQ(Text(e), u"sXYret");
  SendMessageW(e, EM_SETSEL, 0, -1);
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(end, 6u);
  SetFocus(e);
  // Anchor and caret start at 6. Two Shift+Left presses move the caret to 4, EM_GETSEL reports the
  // pair in order as 4 and 6, and the "!" typed next replaces "et".
  SendMessageW(e, EM_SETSEL, 6, 6);
  Key(VK_LEFT, {VK_SHIFT});
  Key(VK_LEFT, {VK_SHIFT});
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 4u);
  EXPECT_EQ(end, 6u);
  TypeText(u"!");
  EXPECT_EQ(Text(e), u"sXYr!");
  EXPECT_EQ(SendMessageW(e, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS));
}

}  // namespace
TEST_F(Edits, TheLimitIsTheUsersOnly) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL, {10, 10, 200, 30});
  SendMessageW(e, EM_LIMITTEXT, 3, 0);
  SetWindowTextW(e, u"1,000");
  EXPECT_EQ(Text(e), u"1,000") << "a program's text is kept whole";
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 5, 5);
  TypeText(u"9");
  EXPECT_EQ(Text(e), u"1,000") << "no room to type into";
  // Replacing counts what is left after the selection goes: with all five characters selected, the
  // limit of 3 has room for "12".
  SendMessageW(e, EM_SETSEL, 0, 5);
  TypeText(u"12");
  EXPECT_EQ(Text(e), u"12");
}

}  // namespace velwin::testing
