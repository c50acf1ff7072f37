// The EDIT control's lines, caret and scrolling: a long single line
// scrolls under the caret, multi-line fields break at "\r\n", wrap and
// scroll, a formatting rectangle places the text, and Tab passes through.
#include <filesystem>

#include "controls/controls_test_util.h"
#include "dialog/dialog_test_util.h"
#include "velwin/commctrl.h"
#include "velwin/paint.h"
#include "velwin/scroll.h"
#include "velwin/testing/png_compare.h"

namespace velwin::testing {
namespace {

using EditLines = ControlTest;

LRESULT First(HWND e) { return SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0); }

DWORD Caret(HWND e) {
  DWORD start = 0, end = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return end;
}

// A 255-character address typed into a narrow field: the text scrolls so
// that the caret stays in view; Home and End scroll back and forth, and a
// click at the left edge lands on the first character shown.
TEST_F(EditLines, LongLineScrollsUnderTheCaret) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL | WS_BORDER, {10, 10, 120, 32});
  SendMessageW(e, EM_LIMITTEXT, 255, 0);
  SetFocus(e);
  std::u16string address;
  while (address.size() < 255) address += u"printer-";
  address.resize(255);
  for (size_t i = 0; i < address.size(); i += 16) TypeText(std::u16string_view(address).substr(i, 16));
  ASSERT_EQ(SendMessageW(e, WM_GETTEXTLENGTH, 0, 0), 255);
  const LRESULT at_end = First(e);
  EXPECT_GT(at_end, 200) << "the end of the text is shown";
  Key(VK_HOME);
  EXPECT_EQ(First(e), 0);
  EXPECT_EQ(Caret(e), 0u);
  for (int i = 0; i < 5; ++i) Key(VK_RIGHT);
  EXPECT_EQ(First(e), 0) << "moving inside the view scrolls nothing";
  Key(VK_END);
  EXPECT_EQ(First(e), at_end);
  for (int i = 0; i < 60; ++i) Key(VK_LEFT);
  EXPECT_EQ(Caret(e), 195u);
  EXPECT_LE(First(e), 195) << "the caret's character is in view";
  const LRESULT shown = First(e);
  Click(e, {2, 8});
  EXPECT_EQ(Caret(e), DWORD(shown)) << "the click lands on the first character shown";
  // Deleting from the end scrolls back no farther than the text needs.
  SendMessageW(e, EM_SETSEL, 10, -1);
  Key(VK_DELETE);
  EXPECT_EQ(First(e), 0);
}

// The lines of multi-line fields, and what the keys, the scroll messages
// and the wheel do to the first line shown.
TEST_F(EditLines, MultiLineBreaksWrapsAndScrolls) {
  const struct {
    const char* name;
    DWORD style;
    const char16_t* text;
    LRESULT lines;
  } cases[] = {
      {"lines at \\r\\n", ES_MULTILINE | ES_AUTOHSCROLL, u"one\r\ntwo\r\n\r\nthree", 4},
      {"a single line keeps its breaks", ES_AUTOHSCROLL, u"one\r\ntwo", 1},
      {"wrapped at words", ES_MULTILINE, u"Paper Size: A4, Paper Type: Plain Paper, Input Tray: Tray 1", 5},
      {"a word too long for a line is cut", ES_MULTILINE, u"WWWWWWWWWWWWWWWWWWWWWWWWWW", 4},
  };
  for (const auto& c : cases) {
    HWND e = Control(u"Edit", c.style, {10, 10, 90, 200}, 10, c.text);
    EXPECT_EQ(SendMessageW(e, EM_GETLINECOUNT, 0, 0), c.lines) << c.name;
    DestroyWindow(e);
  }

  // Ten lines in a box of three.
  std::u16string text;
  for (int i = 0; i < 10; ++i) text += (i ? u"\r\n" : u"") + std::u16string(u"line ") + char16_t(u'0' + i);
  HWND e = Control(u"Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY | WS_VSCROLL, {10, 10, 200, 10}, 10,
                   text.c_str());
  const int line = int(SendMessageW(e, EM_GETLINECOUNT, 0, 0));
  ASSERT_EQ(line, 10);
  RECT r;
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  TEXTMETRICW tm{};
  HDC dc = GetDC(e);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsW(dc, &tm);
  ReleaseDC(e, dc);
  SetWindowPos(e, nullptr, 0, 0, 200, 3 * tm.tmHeight + 2, SWP_NOMOVE | SWP_NOZORDER);
  SetFocus(e);
  SendMessageW(e, EM_SETSEL, 0, 0);
  const struct {
    const char* name;
    std::function<void()> act;
    LRESULT first;
  } steps[] = {
      {"Down within the view", [&] { Key(VK_DOWN), Key(VK_DOWN); }, 0},
      {"Down past it", [&] { Key(VK_DOWN); }, 1},
      {"Ctrl+End", [&] { Key(VK_END, {VK_CONTROL}); }, 7},
      {"Page Up", [&] { Key(VK_PRIOR); }, 4},
      {"Ctrl+Home", [&] { Key(VK_HOME, {VK_CONTROL}); }, 0},
      {"the bar's line down", [&] { SendMessageW(e, WM_VSCROLL, 1 /* SB_LINEDOWN */, 0); }, 1},
      {"the bar's page down", [&] { SendMessageW(e, WM_VSCROLL, 3 /* SB_PAGEDOWN */, 0); }, 4},
      {"the thumb", [&] { SendMessageW(e, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 6), 0); }, 6},
      {"EM_LINESCROLL stops at the last line", [&] { SendMessageW(e, EM_LINESCROLL, 0, 100); }, 7},
      {"EM_LINESCROLL back", [&] { SendMessageW(e, EM_LINESCROLL, 0, -2); }, 5},
      {"the wheel, one notch up", [&] { SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0); }, 2},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(First(e), s.first) << s.name;
  }
  // Up and Down keep the column, Home and End work on the line.
  SendMessageW(e, EM_SETSEL, 2, 2);
  Key(VK_DOWN);
  EXPECT_EQ(Caret(e), 10u) << "line 1 starts at 8";
  Key(VK_END);
  EXPECT_EQ(Caret(e), 14u);
  Key(VK_HOME, {VK_SHIFT});
  DWORD start = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  EXPECT_EQ(start, 8u);
}

// Enter in a multi-line field inserts "\r\n"; Backspace and Delete take
// the pair away whole, and the arrows step over it. Without ES_AUTOVSCROLL
// the field takes only the lines it can show.
TEST_F(EditLines, LineBreaksAreTypedAndRemovedWhole) {
  HWND e = Control(u"Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, {10, 10, 200, 80});
  SetFocus(e);
  TypeText(u"ab\rcd");
  WCHAR text[32];
  GetWindowTextW(e, text, 32);
  EXPECT_EQ(std::u16string(text), u"ab\r\ncd");
  SendMessageW(e, EM_SETSEL, 4, 4);
  Key(VK_LEFT);
  EXPECT_EQ(Caret(e), 2u) << "over the break at once";
  Key(VK_DELETE);
  GetWindowTextW(e, text, 32);
  EXPECT_EQ(std::u16string(text), u"abcd");
  TypeText(u"\r");
  TypeText(u"\b");
  GetWindowTextW(e, text, 32);
  EXPECT_EQ(std::u16string(text), u"abcd");

  TEXTMETRICW tm{};
  HDC dc = GetDC(e);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsW(dc, &tm);
  ReleaseDC(e, dc);
  HWND fixed = Control(u"Edit", ES_MULTILINE | ES_WANTRETURN, {10, 100, 200, 100 + 2 * tm.tmHeight + 2}, 11);
  SetFocus(fixed);
  Codes();
  TypeText(u"1\r2\r3");
  GetWindowTextW(fixed, text, 32);
  EXPECT_EQ(std::u16string(text), u"1\r\n23") << "two lines fit";
  const auto codes = Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), WORD(EN_MAXTEXT)), codes.end());
}

// EM_SETRECTNP moves a multi-line field's text into the rectangle (the
// spin box's vertical centring); a single line keeps its own.
TEST_F(EditLines, FormattingRectangle) {
  HWND e = Control(u"Edit", ES_MULTILINE, {10, 10, 110, 50}, 10, u"WWWW");
  RECT r{};
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.right, 99);
  const RECT inset{20, 12, 90, 36};
  SendMessageW(e, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&inset));
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_TRUE(EqualRect(&r, &inset));
  InvalidateRect(e, nullptr, TRUE);
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  ASSERT_TRUE(paint::SnapshotPixels(parent_, &width, &height, &pixels));
  // The parent's client starts at its window's corner (a bare pop-up).
  int ink_left = width, ink_top = height;
  for (int y = 10; y < 50; ++y)
    for (int x = 10; x < 110; ++x)
      if ((pixels[size_t(y) * width + x] & 0xFFFFFF) == 0) {
        ink_left = std::min(ink_left, x - 10);
        ink_top = std::min(ink_top, y - 10);
      }
  EXPECT_GE(ink_left, 20);
  EXPECT_GE(ink_top, 12);
  EXPECT_LT(ink_left, 24) << "the text starts at the rectangle";
  SendMessageW(e, EM_SETRECTNP, 0, 0);
  SendMessageW(e, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 1) << "null: the default again";

  HWND single = Control(u"Edit", ES_AUTOHSCROLL, {10, 60, 110, 80}, 11, u"W");
  SendMessageW(single, EM_SETRECTNP, 0, reinterpret_cast<LPARAM>(&inset));
  SendMessageW(single, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  EXPECT_EQ(r.left, 1);
}

// A read-only summary of five lines scrolled down by two, against the
// reviewed picture: at most 40 pixels may differ, by at most 64 a channel
// (glyph hinting may move a pixel between FreeType versions).
TEST_F(EditLines, ScrolledSummaryMatchesThePicture) {
  HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 150, 50, nullptr, nullptr, instance(), nullptr);
  ASSERT_NE(top, nullptr);
  HWND e = CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit",
                           u"Paper Size: A4\r\nPaper Colour: White\r\nPaper Type: Plain Paper\r\nInput Tray: Tray 1"
                           u"\r\nStaple: Top Left",
                           WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 4, 4, 142, 42, top,
                           nullptr, instance(), nullptr);
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageW(e, EM_LINESCROLL, 0, 2);
  ASSERT_EQ(First(e), 2);
  ShowWindow(top, SW_SHOW);
  std::string why;
  EXPECT_TRUE(SnapshotMatches(top, std::filesystem::path(VEL_CONTROLS_REFERENCES) / "edit_summary_scrolled.png", 40,
                              64, &why))
      << why;
  DestroyWindow(top);
}

// The same summary with its own bar, scrolled to its last lines: the
// thumb stands at the bottom, as long as the share of the lines shown.
// Same tolerance as above.
TEST_F(EditLines, SummaryBarMatchesThePicture) {
  HWND top = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 150, 90, nullptr, nullptr, instance(), nullptr);
  ASSERT_NE(top, nullptr);
  HWND e = CreateWindowExW(WS_EX_CLIENTEDGE, u"Edit",
                           u"Paper Size: A4\r\nPaper Colour: White\r\nPaper Type: Plain Paper\r\nInput Tray: Tray 1"
                           u"\r\nStaple: Top Left\r\nPunch: Off\r\nCopies: 1\r\nSides: One",
                           WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 4, 4, 142,
                           82, top, nullptr, instance(), nullptr);
  SendMessageW(e, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  SendMessageW(e, WM_VSCROLL, SB_BOTTOM, 0);
  ASSERT_GT(First(e), 0);
  ASSERT_EQ(GetScrollPos(e, SB_VERT), First(e));
  ShowWindow(top, SW_SHOW);
  std::string why;
  EXPECT_TRUE(SnapshotMatches(top, std::filesystem::path(VEL_CONTROLS_REFERENCES) / "edit_summary_bar.png", 40, 64,
                              &why))
      << why;
  DestroyWindow(top);
}

// A summary's bars follow its lines: the vertical one's range is the line
// count, its page the lines shown and its position the first line, after
// typing, keys, scroll requests and the wheel (a page no larger than the
// range, as SetScrollInfo keeps it); a press on its arrow and a
// drag of its thumb scroll the text. The horizontal one spans the widest
// line in pixels.
TEST_F(EditLines, TheBarsFollowTheLines) {
  TEXTMETRICW tm{};
  HDC dc = GetDC(parent_);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  GetTextMetricsW(dc, &tm);
  ReleaseDC(parent_, dc);
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  HWND e = Control(u"Edit", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL, {10, 10, 150, 10 + 6 * tm.tmHeight + 2});
  auto info = [e] {
    SCROLLINFO si{sizeof si, SIF_ALL, -1, -1, 0, -1, -1};
    EXPECT_TRUE(GetScrollInfo(e, SB_VERT, &si)) << GetLastError();
    return std::tuple<int, UINT, int>(si.nMax, si.nPage, si.nPos);
  };
  SetFocus(e);
  EXPECT_EQ(info(), (std::tuple<int, UINT, int>(0, 1, 0))) << "empty: one line, its page no more than the range";
  const struct {
    const char* name;
    std::function<void()> act;
    int max;
    int pos;
  } steps[] = {
      {"two lines typed", [&] { TypeText(u"Paper Size: A4"), TypeText(u"\rInput Tray: Tray 1"); }, 1, 0},
      {"eight lines typed", [&] {
         for (auto line : {u"\rStaple: Off", u"\rPunch: Off", u"\rCopies: 1", u"\rColour: Auto", u"\rSides: One", u"\rOutput: Face Down"})
           TypeText(line);
       }, 7, 2},
      {"Ctrl+Home", [&] { Key(VK_HOME, {VK_CONTROL}); }, 7, 0},
      {"a line down", [&] { SendMessageW(e, WM_VSCROLL, SB_LINEDOWN, 0); }, 7, 1},
      {"the wheel back a notch", [&] { SendMessageW(e, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), 0); }, 7, 2},
      {"EM_LINESCROLL up", [&] { SendMessageW(e, EM_LINESCROLL, 0, -1); }, 7, 1},
      {"a line deleted", [&] { SendMessageW(e, EM_SETSEL, 0, 16); SendMessageW(e, WM_CLEAR, 0, 0); }, 6, 0},
      {"a new text", [&] { SetWindowTextW(e, u"1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\n10"); }, 9, 0},
      {"the bar's lower arrow pressed", [&] {
         RECT r;
         GetWindowRect(e, &r);
         const POINT at{r.right - bar / 2, r.bottom - GetSystemMetrics(SM_CYVSCROLL) / 2};
         input::MouseButton(at, input::Button::kLeft, true);
         input::MouseButton(at, input::Button::kLeft, false);
         Pump();
         input::AdvanceClock(1000);
       }, 9, 1},
      {"the thumb dragged to the bottom", [&] {
         // Ten lines, six a page, the first shown: the thumb is six tenths
         // of the track, a quarter of the way down what it can travel.
         RECT r;
         GetWindowRect(e, &r);
         const int arrow = GetSystemMetrics(SM_CYVSCROLL);
         const int track = r.bottom - r.top - 2 * arrow, thumb = track * 6 / 10;
         const POINT from{r.right - bar / 2, r.top + arrow + (track - thumb) / 4 + thumb / 2};
         const POINT to{from.x, r.bottom - 1};
         input::MouseButton(from, input::Button::kLeft, true);
         input::MouseMove(POINT{from.x, (from.y + to.y) / 2});
         input::MouseMove(to);
         input::MouseButton(to, input::Button::kLeft, false);
         Pump();
         input::AdvanceClock(1000);
       }, 9, 4},
  };
  for (const auto& s : steps) {
    s.act();
    EXPECT_EQ(info(), (std::tuple<int, UINT, int>(s.max, UINT(std::min(6, s.max + 1)), s.pos))) << s.name;
    EXPECT_EQ(First(e), s.pos) << s.name << ": the text follows";
  }

  HWND wide = Control(u"Edit", ES_MULTILINE | ES_AUTOHSCROLL | WS_HSCROLL, {10, 100, 110, 160}, 11,
                      u"short\r\nPaper Type: Plain Paper, Input Tray: Tray 1");
  SCROLLINFO h{sizeof h, SIF_ALL, -1, -1, 0, -1, -1};
  ASSERT_TRUE(GetScrollInfo(wide, SB_HORZ, &h)) << GetLastError();
  RECT fr;
  SendMessageW(wide, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&fr));
  HDC wdc = GetDC(wide);
  SelectObject(wdc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  const std::u16string_view longest = u"Paper Type: Plain Paper, Input Tray: Tray 1";
  GetTextExtentPoint32W(wdc, longest.data(), int(longest.size()), &extent);
  ReleaseDC(wide, wdc);
  EXPECT_EQ(h.nMax, extent.cx) << "the widest line, and room for the caret after it";
  EXPECT_EQ(h.nPage, UINT(fr.right - fr.left));
  EXPECT_EQ(h.nPos, 0);
  SendMessageW(wide, WM_HSCROLL, SB_PAGERIGHT, 0);
  EXPECT_EQ(GetScrollPos(wide, SB_HORZ), int(fr.right - fr.left));
  SendMessageW(wide, WM_HSCROLL, SB_RIGHT, 0);
  EXPECT_EQ(GetScrollPos(wide, SB_HORZ), extent.cx + 1 - int(fr.right - fr.left));
}

// Tab goes through a single line, a read-only multi-line summary and OK;
// the dialog selects a field's whole text as Tab enters it, the arrows stay
// in the summary and Enter there presses the default button.
TEST_F(EditLines, TabPassesThroughTheFields) {
  DialogLayout layout;
  layout.style |= WS_VISIBLE;
  ItemLayout field;
  field.atom = 0x0081;  // Edit
  field.id = 101;
  field.style = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
  field.cx = 80;
  field.cy = 12;
  field.title = u"192.168.0.10";
  ItemLayout summary = field;
  summary.id = 102;
  summary.y = 20;
  summary.cy = 24;
  summary.style = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY;
  summary.title = u"Paper Size: A4\r\nInput Tray: Tray 1\r\nStaple: Off";
  ItemLayout ok;
  ok.atom = 0x0080;  // Button
  ok.id = IDOK;
  ok.y = 50;
  ok.cx = 50;
  ok.cy = 14;
  ok.style = WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON;
  ok.title = u"OK";
  layout.items = {field, summary, ok};
  const std::vector<BYTE> bytes = WriteTemplate(layout);
  std::vector<WPARAM> commands;
  static std::vector<WPARAM>* seen = nullptr;
  seen = &commands;
  HWND dlg = CreateDialogIndirectParamW(
      instance(), reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()), parent_,
      [](HWND, UINT msg, WPARAM wp, LPARAM) -> INT_PTR {
        if (msg == WM_COMMAND && seen) seen->push_back(wp);
        return msg == WM_INITDIALOG;
      },
      0);
  ASSERT_NE(dlg, nullptr);
  auto press = [dlg](BYTE vk, bool shift = false) {
    if (shift) input::Key(VK_SHIFT, true);
    input::Key(vk, true);
    input::Key(vk, false);
    if (shift) input::Key(VK_SHIFT, false);
    MSG m;
    for (int i = 0; i < 200 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++i)
      if (!IsDialogMessageW(dlg, &m)) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
      }
  };
  HWND one = GetDlgItem(dlg, 101), two = GetDlgItem(dlg, 102);
  SetFocus(one);
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), two);
  DWORD start = 9, end = 0;
  SendMessageW(two, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, DWORD(SendMessageW(two, WM_GETTEXTLENGTH, 0, 0))) << "entered by Tab: all selected";
  press(VK_DOWN);
  EXPECT_EQ(GetFocus(), two) << "the arrows move in the summary";
  commands.clear();
  press(VK_RETURN);
  EXPECT_EQ(commands, (std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)}));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK));
  press(VK_TAB);
  EXPECT_EQ(GetFocus(), one) << "round the end";
  press(VK_TAB, true);
  EXPECT_EQ(GetFocus(), GetDlgItem(dlg, IDOK)) << "Shift+Tab goes back";
  seen = nullptr;
  DestroyWindow(dlg);
}

}  // namespace
}  // namespace velwin::testing
