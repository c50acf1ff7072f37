/*
 * Checks reading and writing window fields and extra bytes through the pointer-sized and the
 * 32-bit functions. The windows come from the shared fixture with 20 extra bytes, and most tests
 * write a value, compare the old one returned and read the new one back. Because 0 is both a valid
 * old value and the failure result, the last error is set beforehand wherever the two must be told
 * apart. Style changes are watched through the message hook, which can also alter or disrupt them.
 */
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

class WindowData : public WindowTest {
 protected:
  void SetUp() override {
    // Has to be set before the base SetUp runs. With 20 bytes, a pointer fits at offset 12 at the
    // latest and a LONG at 16.
    extra_bytes_ = 20;
    WindowTest::SetUp();
  }
};

// Its constant answer shows that a message reached this procedure and not the recording one.
LRESULT CALLBACK AnswersSeven(HWND, UINT, WPARAM, LPARAM) { return 7; }

TEST_F(WindowData, FieldsReadAndWritten) {
  HWND parent = Make(WS_OVERLAPPED);
  HWND w = Make(WS_CHILD | WS_TABSTOP, parent, u"", 1234);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_ID), 1234);
  EXPECT_EQ(GetWindowLongW(w, GWL_ID), 1234);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_ID, 77), 1234);
  // The dialog functions must follow the changed number, so they are checked against the same
  // field.
  EXPECT_EQ(GetDlgCtrlID(w), 77);
  EXPECT_EQ(GetDlgItem(parent, 77), w);

  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), 0);
  // Wider than 32 bits, so any cut to a LONG shows.
  const LONG_PTR big = static_cast<LONG_PTR>(0x123456789ABCLL);
  // A success with a previous value of 0 keeps the last error.
  SetLastError(1234);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_USERDATA, big), 0);
  EXPECT_EQ(GetLastError(), 1234u);
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), big);
  EXPECT_EQ(GetWindowLongW(w, GWLP_USERDATA), static_cast<LONG>(0x56789ABC));
  // The returned old value is cut to 32 bits, but the write covers the whole field, as the next
  // line shows.
  EXPECT_EQ(SetWindowLongW(w, GWLP_USERDATA, -1), static_cast<LONG>(0x56789ABC));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_USERDATA), -1);

  const auto otherInstance = static_cast<LONG_PTR>(0x77770000);
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_HINSTANCE, otherInstance), reinterpret_cast<LONG_PTR>(instance()));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_HINSTANCE), otherInstance);

  // A new procedure takes the messages from now on.
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AnswersSeven)),
            reinterpret_cast<LONG_PTR>(&RecordingProc));
  EXPECT_EQ(SendMessageW(w, WM_USER, 0, 0), 7);
  // The 0 returned here means failure; the old procedure must stay in place.
  EXPECT_EQ(SetWindowLongPtrW(w, GWLP_WNDPROC, 0), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(GetWindowLongPtrW(w, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&AnswersSeven));
  // Put back so that the messages of the window's destruction go to the fixture's procedure again.
  SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingProc));
}

TEST_F(WindowData, StyleChangesAreAnnounced) {
  HWND w = Make(WS_OVERLAPPED | WS_VISIBLE);
  Take();
  std::vector<std::tuple<UINT, WPARAM, DWORD, DWORD>> seen;
  MessageHook() = [&](HWND, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_STYLECHANGING && msg != WM_STYLECHANGED) return std::nullopt;
    auto* change = reinterpret_cast<STYLESTRUCT*>(lp);
    seen.emplace_back(msg, wp, change->styleOld, change->styleNew);
    // Changes the structure in place, which is the way a procedure takes part in the new style.
    if (msg == WM_STYLECHANGING) change->styleNew |= WS_BORDER;  // the window insists on a border
    return 0;
  };
  // WS_OVERLAPPED is 0, so the old style is just WS_VISIBLE; the new one lacks it because WS_POPUP
  // replaces the whole value.
  EXPECT_EQ(SetWindowLongPtrW(w, GWL_STYLE, WS_POPUP), static_cast<LONG_PTR>(WS_OVERLAPPED | WS_VISIBLE));
  EXPECT_EQ(GetWindowLongPtrW(w, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_BORDER));
  using T = std::tuple<UINT, WPARAM, DWORD, DWORD>;
  const WPARAM style = static_cast<WPARAM>(GWL_STYLE);
  EXPECT_EQ(seen, (std::vector<T>{T{WM_STYLECHANGING, style, WS_VISIBLE, WS_POPUP},
                                  T{WM_STYLECHANGED, style, WS_VISIBLE, WS_POPUP | WS_BORDER}}));
  seen.clear();
  EXPECT_EQ(SetWindowLongW(w, GWL_EXSTYLE, WS_EX_CLIENTEDGE), 0);
  // The hook does not look at the index, so it adds the WS_BORDER bit to the extended style too.
  EXPECT_EQ(GetWindowLongW(w, GWL_EXSTYLE), static_cast<LONG>(WS_EX_CLIENTEDGE | WS_BORDER));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(std::get<1>(seen[0]), static_cast<WPARAM>(GWL_EXSTYLE));

  // A window that goes away while it is asked keeps nothing.
  MessageHook() = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (msg == WM_STYLECHANGING) DestroyWindow(hwnd);
    return std::nullopt;
  };
  SetLastError(0);
  // The window dies during WM_STYLECHANGING, so the second lookup fails and 0 comes back in place
  // of the old style.
  EXPECT_EQ(SetWindowLongPtrW(w, GWL_STYLE, WS_POPUP), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowData, ExtraBytesWithinTheirBounds) {
  HWND w = Make(WS_OVERLAPPED);
  for (int offset : {0, 8, 12}) EXPECT_EQ(GetWindowLongPtrW(w, offset), 0) << offset;  // zeroed
  // Covers bytes 12 to 19, the last eight of the 20.
  EXPECT_EQ(SetWindowLongPtrW(w, 12, -5), 0);
  EXPECT_EQ(GetWindowLongPtrW(w, 12), -5);
  EXPECT_EQ(GetWindowLongW(w, 16), -1);  // the high half of -5
  EXPECT_EQ(SetWindowLongW(w, 3, 0x01020304), 0);  // unaligned is fine
  EXPECT_EQ(GetWindowLongW(w, 3), 0x01020304);
  // The LONG at offset 3 fills bytes 3 to 6 with 04 03 02 01, lowest first. Read from offset 0 as
  // eight bytes that is 0x0001020304000000.
  EXPECT_EQ(GetWindowLongPtrW(w, 0), 0x0102030400000000LL >> 8);

  // The first two cases each miss by one byte: 13 + 8 and 17 + 4 both make 21, with 20 available.
  struct Case {
    const char* what;
    int index;
    bool pointer;
  } cases[] = {
      {"pointer past the end", 13, true},   {"long past the end", 17, false}, {"far beyond", 1 << 30, true},
      {"unknown negative", -2, true},        {"parent slot", GWLP_HWNDPARENT, true},
      {"procedure as 32-bit", GWLP_WNDPROC, false}, {"instance as 32-bit", GWLP_HINSTANCE, false},
      {"parent as 32-bit", GWLP_HWNDPARENT, false},
  };
  for (const auto& c : cases) {
    SetLastError(0);
    EXPECT_EQ(c.pointer ? GetWindowLongPtrW(w, c.index) : GetWindowLongW(w, c.index), 0) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.what;
    // Writing must refuse the same indexes as reading, and with the same error.
    SetLastError(0);
    EXPECT_EQ(c.pointer ? SetWindowLongPtrW(w, c.index, 1) : SetWindowLongW(w, c.index, 1), 0) << c.what;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX)) << c.what;
  }
}

TEST_F(WindowData, InvalidWindowsAndTheDesktop) {
  HWND w = Make(WS_OVERLAPPED);
  DestroyWindow(w);
  // Mixes plain fields, a style, a pointer-only slot and an extra byte offset: for a dead window
  // each must report the handle and not the index.
  for (int index : {GWLP_USERDATA, GWL_STYLE, GWLP_WNDPROC, 0}) {
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtrW(w, index), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    SetLastError(0);
    EXPECT_EQ(SetWindowLongW(w, index, 1), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
  const HWND desktop = GetDesktopWindow();
  // The desktop can be read like other windows; only writing to it is denied.
  EXPECT_NE(GetWindowLongPtrW(desktop, GWL_STYLE) & WS_POPUP, 0);
  SetLastError(0);
  EXPECT_EQ(SetWindowLongPtrW(desktop, GWLP_USERDATA, 1), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace velwin::testing
