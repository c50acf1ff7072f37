#include "velwin/clipboard.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"
#include "velwin/window.h"

namespace {

HGLOBAL Block(std::u16string_view text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(WCHAR));
  auto* p = static_cast<WCHAR*>(GlobalLock(block));
  std::memcpy(p, text.data(), text.size() * sizeof(WCHAR));
  p[text.size()] = 0;
  GlobalUnlock(block);
  return block;
}

std::u16string Read(HANDLE block) {
  const auto* p = static_cast<const WCHAR*>(GlobalLock(block));
  std::u16string text = p ? p : u"";
  GlobalUnlock(block);
  return text;
}

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = CreateWindowExW(0, u"Static", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    while (CloseClipboard()) {
    }
    DestroyWindow(window_);
  }
  HWND window_ = nullptr;
};

// Put by one window, read back after closing and opening again; a second
// block of the format replaces the first.
TEST_F(Clipboard, TextPutIsReadBackUntilEmptied) {
  ASSERT_TRUE(OpenClipboard(window_));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardOwner(), window_);
  HGLOBAL first = Block(u"first");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, first), first);
  HGLOBAL second = Block(u"192.168.0.10");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, second), second);
  ASSERT_TRUE(CloseClipboard());

  EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(Read(GetClipboardData(CF_UNICODETEXT)), u"192.168.0.10");
  EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_UNICODETEXT));
  ASSERT_TRUE(CloseClipboard());
}

// Each call that needs the clipboard open fails, with the documented
// errors, when it is not.
TEST_F(Clipboard, CallsNeedItOpenAndAnOwner) {
  struct Case {
    const char* what;
    bool result;
    DWORD error;
  };
  SetLastError(0);
  const Case closed[] = {
      {"close", CloseClipboard() != FALSE, DWORD(GetLastError())},
      {"empty", EmptyClipboard() != FALSE, DWORD(GetLastError())},
      {"get", GetClipboardData(CF_UNICODETEXT) != nullptr, DWORD(GetLastError())},
  };
  for (const Case& c : closed) {
    EXPECT_FALSE(c.result) << c.what;
    EXPECT_EQ(c.error, DWORD(ERROR_CLIPBOARD_NOT_OPEN)) << c.what;
  }
  HGLOBAL block = Block(u"x");
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));

  // Opened without a window and emptied: no owner, so nothing can be put.
  ASSERT_TRUE(OpenClipboard(nullptr));
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(SetClipboardData(CF_UNICODETEXT, block), nullptr);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_CLIPBOARD_NOT_OPEN));
  ASSERT_TRUE(CloseClipboard());
  GlobalFree(block);

  EXPECT_FALSE(OpenClipboard(reinterpret_cast<HWND>(0x7654)));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_WINDOW_HANDLE));
}

// While one thread has it open another cannot open it.
TEST_F(Clipboard, OneThreadAtATime) {
  ASSERT_TRUE(OpenClipboard(window_));
  BOOL opened = TRUE;
  DWORD error = 0;
  std::thread([&] {
    opened = OpenClipboard(nullptr);
    error = GetLastError();
  }).join();
  EXPECT_FALSE(opened);
  EXPECT_EQ(error, DWORD(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(CloseClipboard());
  std::thread([&] {
    opened = OpenClipboard(nullptr);
    if (opened) CloseClipboard();
  }).join();
  EXPECT_TRUE(opened);
}

}  // namespace
