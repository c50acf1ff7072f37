// Selection by keys and mouse, the clipboard keys and the password mask of
// the EDIT control.
#include <cstring>

#include "controls/controls_test_util.h"
#include "velwin/clipboard.h"
#include "velwin/memory.h"
#include "velwin/paint.h"

namespace velwin::testing {
namespace {

using EditClipboard = ControlTest;

std::u16string Text(HWND h) {
  WCHAR buffer[256];
  return std::u16string(buffer, size_t(GetWindowTextW(h, buffer, 256)));
}

std::pair<DWORD, DWORD> Selection(HWND e) {
  DWORD start = 0, end = 0;
  SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {start, end};
}

void PutOnClipboard(std::u16string_view text) {
  ASSERT_TRUE(OpenClipboard(GetDesktopWindow()));
  ASSERT_TRUE(EmptyClipboard());
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  auto* p = static_cast<WCHAR*>(GlobalLock(block));
  std::memcpy(p, text.data(), text.size() * sizeof(WCHAR));
  p[text.size()] = 0;
  GlobalUnlock(block);
  ASSERT_NE(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  ASSERT_TRUE(CloseClipboard());
}

std::u16string OnClipboard() {
  if (!OpenClipboard(nullptr)) return u"(not open)";
  std::u16string text = u"(none)";
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    text = static_cast<const WCHAR*>(GlobalLock(block));
    GlobalUnlock(block);
  }
  CloseClipboard();
  return text;
}

// The client x of the boundary before character `n` of a field's text.
int XOf(HWND e, std::u16string_view text, size_t n) {
  HDC dc = GetDC(e);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.data(), int(n), &size);
  ReleaseDC(e, dc);
  return 1 + size.cx;
}

// Ctrl+C, Ctrl+X and Ctrl+V on a selection made with Shift and the arrows:
// what the field and the clipboard hold after, and the notifications.
TEST_F(EditClipboard, CopyCutAndPasteKeys) {
  const std::vector<WORD> changed{EN_UPDATE, EN_CHANGE};
  const struct {
    const char* name;
    DWORD style;
    WCHAR mask;       // EM_SETPASSWORDCHAR on a field made without ES_PASSWORD
    size_t limit;
    std::u16string clipboard;  // before
    BYTE key;
    std::u16string text, after;  // the field's, the clipboard's
    std::vector<WORD> codes;
  } cases[] = {
      {"copy", 0, 0, 0, u"keep", 'C', u"abcdef", u"abc", {}},
      {"cut", 0, 0, 0, u"keep", 'X', u"def", u"abc", changed},
      {"paste over the selection", 0, 0, 0, u"XY", 'V', u"XYdef", u"XY", changed},
      {"a single line pastes its first line", 0, 0, 0, u"12\r\n34", 'V', u"12def", u"12\r\n34", changed},
      {"upper case", ES_UPPERCASE, 0, 0, u"xy", 'V', u"XYdef", u"xy", changed},
      {"the limit cuts a paste", 0, 0, 5, u"12345", 'V', u"12def", u"12345", {EN_MAXTEXT, EN_UPDATE, EN_CHANGE}},
      {"read-only copies", ES_READONLY, 0, 0, u"keep", 'C', u"abcdef", u"abc", {}},
      {"read-only cuts nothing", ES_READONLY, 0, 0, u"keep", 'X', u"abcdef", u"keep", {}},
      {"read-only takes no paste", ES_READONLY, 0, 0, u"XY", 'V', u"abcdef", u"XY", {}},
      {"a password copies nothing", ES_PASSWORD, 0, 0, u"keep", 'C', u"abcdef", u"keep", {}},
      {"a password cuts nothing", ES_PASSWORD, 0, 0, u"keep", 'X', u"abcdef", u"keep", {}},
      {"a password takes a paste", ES_PASSWORD, 0, 0, u"XY", 'V', u"XYdef", u"XY", changed},
      {"a masked field copies nothing", 0, u'*', 0, u"keep", 'C', u"abcdef", u"keep", {}},
  };
  for (const auto& c : cases) {
    HWND e = Control(u"Edit", ES_AUTOHSCROLL | c.style, {10, 10, 200, 30}, 10, u"abcdef");
    if (c.mask) SendMessageW(e, EM_SETPASSWORDCHAR, c.mask, 0);
    if (c.limit) SendMessageW(e, EM_LIMITTEXT, c.limit, 0);
    PutOnClipboard(c.clipboard);
    SetFocus(e);
    SendMessageW(e, EM_SETSEL, 0, 0);
    for (int i = 0; i < 3; ++i) Key(VK_RIGHT, {VK_SHIFT});
    EXPECT_EQ(Selection(e), std::make_pair(DWORD(0), DWORD(3))) << c.name;
    Codes();
    Key(c.key, {VK_CONTROL});
    EXPECT_EQ(Text(e), c.text) << c.name;
    EXPECT_EQ(OnClipboard(), c.after) << c.name;
    EXPECT_EQ(Codes(), c.codes) << c.name;
    DestroyWindow(e);
  }
}

// Pressing, moving and releasing the left button selects from where it was
// pressed; moving past the field's end scrolls the rest into view.
TEST_F(EditClipboard, DraggingSelects) {
  const std::u16string text = u"0123456789abcdefghijklmnopqrstuvwxyz";
  HWND e = Control(u"Edit", ES_AUTOHSCROLL, {10, 10, 80, 30}, 10, text.c_str());
  const int y = 10;
  auto screen = [e](POINT p) {
    ClientToScreen(e, &p);
    return p;
  };
  input::MouseButton(screen({XOf(e, text, 2), y}), input::Button::kLeft, true);
  Pump();
  input::MouseMove(screen({XOf(e, text, 5), y}));
  Pump();
  EXPECT_EQ(Selection(e), std::make_pair(DWORD(2), DWORD(5))) << "selected while the button is down";
  input::MouseMove(screen({200, y}));
  input::MouseButton(screen({200, y}), input::Button::kLeft, false);
  Pump();
  EXPECT_EQ(Selection(e), std::make_pair(DWORD(2), DWORD(text.size()))) << "past the edge: to the end";
  EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0) << "scrolled to show it";
  // Released: moving selects no more.
  input::MouseMove(screen({XOf(e, text, 1), y}));
  Pump();
  EXPECT_EQ(Selection(e), std::make_pair(DWORD(2), DWORD(text.size())));
  input::AdvanceClock(1000);
  // Shift and a click extend the selection from its anchor.
  SetWindowTextW(e, text.c_str());
  SendMessageW(e, EM_SETSEL, 5, 5);
  input::Key(VK_SHIFT, true);
  Click(e, {XOf(e, text, 2), y});
  input::Key(VK_SHIFT, false);
  Pump();
  EXPECT_EQ(Selection(e), std::make_pair(DWORD(2), DWORD(5)));
}

// EM_SETPASSWORDCHAR masks a field made without ES_PASSWORD; 0 shows the
// text again and takes the style away. The state dump writes the text as
// it is shown; a multi-line field keeps no mask.
TEST_F(EditClipboard, PasswordCharacterMasksAndTheDumpHidesIt) {
  HWND e = Control(u"Edit", ES_AUTOHSCROLL, {10, 10, 200, 30}, 10, u"Tr0ub4dor");
  EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), 0);
  SendMessageW(e, EM_SETPASSWORDCHAR, u'*', 0);
  EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), u'*');
  std::string dump = paint::DumpState(parent_);
  EXPECT_NE(dump.find("Edit id=10 \"*********\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("Tr0ub4dor"), std::string::npos) << dump;
  EXPECT_EQ(Text(e), u"Tr0ub4dor") << "the program still reads the text";

  SendMessageW(e, EM_SETPASSWORDCHAR, 0, 0);
  EXPECT_EQ(SendMessageW(e, EM_GETPASSWORDCHAR, 0, 0), 0);
  EXPECT_EQ(GetWindowLongW(e, GWL_STYLE) & LONG(ES_PASSWORD), 0);
  EXPECT_NE(paint::DumpState(parent_).find("Edit id=10 \"Tr0ub4dor\""), std::string::npos);

  HWND made = Control(u"Edit", ES_AUTOHSCROLL | ES_PASSWORD, {10, 40, 200, 60}, 11, u"1234");
  dump = paint::DumpState(parent_);
  EXPECT_NE(dump.find("Edit id=11 \"****\""), std::string::npos) << dump;
  SendMessageW(made, EM_SETPASSWORDCHAR, u'#', 0);
  EXPECT_NE(paint::DumpState(parent_).find("Edit id=11 \"####\""), std::string::npos);

  HWND multi = Control(u"Edit", ES_MULTILINE, {10, 70, 200, 120}, 12, u"open");
  SendMessageW(multi, EM_SETPASSWORDCHAR, u'*', 0);
  EXPECT_EQ(SendMessageW(multi, EM_GETPASSWORDCHAR, 0, 0), 0);
}

}  // namespace
}  // namespace velwin::testing
