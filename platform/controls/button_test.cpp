#include "controls/controls_test_util.h"

namespace velwin::testing {
namespace {

using Buttons = ControlTest;

TEST_F(Buttons, ClicksNotifyAndChangeTheCheckByType) {
  const struct {
    const char* name;
    DWORD type;
    int clicks;
    std::vector<int> checks;  // after each click
  } cases[] = {
      {"push", BS_PUSHBUTTON, 1, {BST_UNCHECKED}},
      {"check box", BS_CHECKBOX, 1, {BST_UNCHECKED}},
      {"automatic check box", BS_AUTOCHECKBOX, 2, {BST_CHECKED, BST_UNCHECKED}},
      {"automatic three states", BS_AUTO3STATE, 3, {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}},
      {"automatic radio", BS_AUTORADIOBUTTON, 2, {BST_CHECKED, BST_CHECKED}},
  };
  for (const auto& c : cases) {
    HWND b = Control(u"Button", c.type | WS_TABSTOP, {10, 10, 110, 30}, 20, u"&Option");
    Codes();
    for (int i = 0; i < c.clicks; ++i) {
      ClickCentre(b);
      EXPECT_EQ(Codes(), std::vector<WORD>{BN_CLICKED}) << c.name;
      EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), c.checks[size_t(i)]) << c.name << " click " << i;
    }
    EXPECT_EQ(GetFocus(), b) << c.name;
    DestroyWindow(b);
  }
}

TEST_F(Buttons, ReleasedOutsideIsNoClickAndSpaceIsOne) {
  HWND b = Control(u"Button", BS_PUSHBUTTON, {10, 10, 110, 30});
  POINT in{50, 10}, out{300, 200};
  ClientToScreen(b, &in);
  ClientToScreen(b, &out);
  input::MouseButton(in, input::Button::kLeft, true);
  Pump();
  EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, BST_PUSHED);
  input::MouseMove(out);
  input::MouseButton(out, input::Button::kLeft, false);
  Pump();
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(GetCapture(), nullptr);
  Key(VK_SPACE);
  EXPECT_EQ(Codes(), std::vector<WORD>{BN_CLICKED});
}

TEST_F(Buttons, RadioGroupsAndDoubleClicks) {
  HWND a = Control(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {10, 10, 110, 30}, 1);
  HWND b = Control(u"Button", BS_AUTORADIOBUTTON, {10, 40, 110, 60}, 2);
  HWND other = Control(u"Button", BS_AUTORADIOBUTTON | WS_GROUP, {10, 70, 110, 90}, 3);
  ClickCentre(a);
  ClickCentre(other);
  ClickCentre(b);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED) << "cleared by its group's neighbour";
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
  Codes();
  RECT r;
  GetClientRect(a, &r);
  Click(a, {r.right / 2, r.bottom / 2}, true);
  EXPECT_EQ(Codes(), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
  HWND push = Control(u"Button", BS_PUSHBUTTON, {200, 10, 300, 30}, 4);
  Click(push, {5, 5}, true);
  EXPECT_EQ(Codes(), (std::vector<WORD>{BN_CLICKED, BN_CLICKED})) << "a plain push button clicks twice";
}

TEST_F(Buttons, GroupBoxLetsClicksThroughAndOwnerDrawAsksTheParent) {
  HWND inside = Control(u"Button", BS_PUSHBUTTON, {20, 20, 80, 40}, 1);
  HWND group = Control(u"Button", BS_GROUPBOX, {10, 5, 200, 100}, 2, u"Paper");
  SetWindowPos(group, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  Codes();
  ClickCentre(inside);
  EXPECT_EQ(Codes(), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(SendMessageW(group, WM_GETDLGCODE, 0, 0), LRESULT(DLGC_STATIC));

  std::vector<UINT> states;
  on_parent_ = [&](UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
    if (msg != WM_DRAWITEM) return std::nullopt;
    const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    EXPECT_EQ(dis->CtlType, UINT(ODT_BUTTON));
    states.push_back(dis->itemState);
    return TRUE;
  };
  HWND drawn = Control(u"Button", BS_OWNERDRAW, {220, 10, 300, 40}, 3);
  UpdateWindow(drawn);
  POINT at{5, 5};
  ClientToScreen(drawn, &at);
  input::MouseButton(at, input::Button::kLeft, true);
  Pump();
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states.front() & ODS_SELECTED, 0u);
  EXPECT_EQ(states.back() & (ODS_SELECTED | ODS_FOCUS), ODS_SELECTED | ODS_FOCUS);
  input::MouseButton(at, input::Button::kLeft, false);
  Pump();
}

WNDPROC g_button_proc = nullptr;
int g_seen_downs = 0;
LRESULT CALLBACK CountingSubclass(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_LBUTTONDOWN) ++g_seen_downs;
  return CallWindowProcW(g_button_proc, h, msg, wp, lp);
}

TEST_F(Buttons, SubclassSeesAndPassesOnTheMessages) {
  HWND b = Control(u"Button", BS_AUTOCHECKBOX, {10, 10, 110, 30});
  SetWindowLongPtrW(b, GWLP_USERDATA, 99);  // free for the subclasser
  g_button_proc = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(b, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(CountingSubclass)));
  g_seen_downs = 0;
  Codes();
  ClickCentre(b);
  EXPECT_EQ(g_seen_downs, 1);
  EXPECT_EQ(Codes(), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(GetWindowLongPtrW(b, GWLP_USERDATA), 99);
}

}  // namespace
}  // namespace velwin::testing
