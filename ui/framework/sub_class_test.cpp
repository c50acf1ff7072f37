// Subclassing a dialog control and the host's tooltip window.
#include "sub_class.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tool_tip.h"
#include "velwin/controls.h"
#include "velwin/testing/temp_root.h"

namespace Qvpf {
namespace {

class Recording : public CSubClassBase {
 public:
  LRESULT WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(message);
    return CSubClassBase::WindowProc(window, message, wParam, lParam);
  }
  std::vector<UINT> seen;
};

class WindowHelpersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    parent_ = CreateWindowExW(0, u"Static", u"", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                              nullptr);
    ASSERT_NE(parent_, nullptr);
    edit_ = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, parent_,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(100)), nullptr, nullptr);
    ASSERT_NE(edit_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }
  HWND parent_ = nullptr;
  HWND edit_ = nullptr;
};

TEST_F(WindowHelpersTest, SubclassSeesFirstAndGivesTheWindowBack) {
  const LONG_PTR original = GetWindowLongPtrW(edit_, GWLP_WNDPROC);
  Recording sub;
  EXPECT_FALSE(sub.Attach(nullptr));
  ASSERT_TRUE(sub.Attach(edit_));
  ASSERT_TRUE(sub.Attach(edit_)) << "attaching again";
  EXPECT_EQ(reinterpret_cast<LONG_PTR>(sub.GetPreviousProc()), original) << "the first procedure is kept";
  SetWindowTextW(edit_, u"kept");
  EXPECT_NE(std::find(sub.seen.begin(), sub.seen.end(), UINT(WM_SETTEXT)), sub.seen.end());
  WCHAR text[16] = {};
  GetWindowTextW(edit_, text, 16);
  EXPECT_EQ(std::u16string(text), u"kept") << "the control still does its work";
  EXPECT_EQ(GetPropW(edit_, u"QvpfSubClassInfo"), static_cast<HANDLE>(&sub));
  SendMessageW(edit_, WM_DESTROY, 0, 0);
  EXPECT_EQ(GetWindowLongPtrW(edit_, GWLP_WNDPROC), original);
  EXPECT_EQ(GetPropW(edit_, u"QvpfSubClassInfo"), nullptr);
  const size_t before = sub.seen.size();
  SetWindowTextW(edit_, u"again");
  EXPECT_EQ(sub.seen.size(), before) << "no longer routed";
}

TEST_F(WindowHelpersTest, ToolTipWindowAndTools) {
  CToolTip tip;
  ASSERT_TRUE(tip.Create(parent_, 256));
  HWND window = tip.GetWindow();
  WCHAR cls[32] = {};
  GetClassNameW(window, cls, 32);
  EXPECT_EQ(std::u16string(cls), u"tooltips_class32");
  EXPECT_EQ(GetWindow(window, GW_OWNER), parent_);
  EXPECT_EQ(DWORD(GetWindowLongW(window, GWL_STYLE)) & (TTS_NOPREFIX | TTS_ALWAYSTIP), TTS_NOPREFIX | TTS_ALWAYSTIP);
  EXPECT_EQ(SendMessageW(window, TTM_GETMAXTIPWIDTH, 0, 0), 256);
  EXPECT_EQ(tip.InfoSize(), UINT(TTTOOLINFOW_V3_SIZE)) << "not Windows 2000";

  EXPECT_TRUE(tip.AddTool(edit_));
  EXPECT_TRUE(tip.AddToolRect(7, RECT{0, 0, 50, 50}, u"Corner"));
  EXPECT_EQ(SendMessageW(window, TTM_GETTOOLCOUNT, 0, 0), 2);
  TTTOOLINFOW info{};
  info.cbSize = sizeof info;
  info.hwnd = parent_;
  info.uId = reinterpret_cast<UINT_PTR>(edit_);
  ASSERT_TRUE(SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info)));
  EXPECT_EQ(info.uFlags & (TTF_IDISHWND | TTF_SUBCLASS), TTF_IDISHWND | TTF_SUBCLASS);
  EXPECT_EQ(info.lpszText, LPSTR_TEXTCALLBACKW) << "the parent gives the text";

  tip.UpdateRectToolText(7, u"Other corner");
  tip.SetToolRect(7, RECT{10, 10, 60, 60});
  WCHAR text[64] = {};
  TTTOOLINFOW corner{};
  corner.cbSize = sizeof corner;
  corner.hwnd = parent_;
  corner.uId = 7;
  corner.lpszText = text;
  SendMessageW(window, TTM_GETTEXTW, 64, reinterpret_cast<LPARAM>(&corner));
  EXPECT_EQ(std::u16string(text), u"Other corner");
  ASSERT_TRUE(SendMessageW(window, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&corner)));
  EXPECT_EQ(corner.rect.left, 10);
  EXPECT_EQ(corner.rect.bottom, 60);
}

}  // namespace
}  // namespace Qvpf
