// The layout check: one small window a kind of finding, and a sound one
// with none.
#include "velwin/testing/layout_check.h"

#include <gtest/gtest.h>

#include "velwin/controls.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "velwin/testing/temp_root.h"
#include "velwin/window.h"

namespace velwin::testing {
namespace {

using Kind = LayoutFinding::Kind;

// Each test calls Top first and then Add, because Add puts a control into top_ unless it is given
// another parent. The finding lists can be compared in order, since the controls are walked in the
// order they were created.
class LayoutCheck : public SysRootTest {
 protected:
  // Destroying the top window destroys its children too, so the tests need not keep or free the
  // handles Add returns.
  void TearDown() override {
    if (top_) DestroyWindow(top_);
  }
  // A dialog window whose client area is 200 x 100 pixels, at x, y.
  HWND Top(int x = 40, int y = 40) {
    RECT r{0, 0, 200, 100};
    // Grows the wanted client rectangle by caption and frame. The styles must match those of the
    // CreateWindowExW call below, or the client area would not come out at 200 x 100.
    AdjustWindowRectEx(&r, WS_POPUP | WS_CAPTION, FALSE, 0);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = u"LayoutTop";
    // The result is not looked at: once the class is registered in this process, the creation
    // below can use it.
    RegisterClassExW(&wc);
    top_ = CreateWindowExW(0, u"LayoutTop", u"Layout", WS_POPUP | WS_CAPTION | WS_VISIBLE, x, y, r.right - r.left,
                           r.bottom - r.top, nullptr, nullptr, nullptr, nullptr);
    return top_;
  }
  // The rectangle holds corners, not a size: {4, 4, 196, 60} makes a control 192 x 56. For a child
  // window the menu argument carries the control id.
  HWND Add(const char16_t* cls, const char16_t* text, DWORD style, RECT r, int id, HWND parent = nullptr) {
    HWND h = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top, r.right - r.left,
                             r.bottom - r.top, parent ? parent : top_, reinterpret_cast<HMENU>(uintptr_t(id)), nullptr,
                             nullptr);
    // The check asks each control for its font, so a font is set here to make the measured extents
    // those of a known one.
    SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    return h;
  }
  static std::vector<Kind> Kinds(const std::vector<LayoutFinding>& findings) {
    std::vector<Kind> kinds;
    for (const auto& f : findings) kinds.push_back(f.kind);
    return kinds;
  }
  static std::string All(const std::vector<LayoutFinding>& findings) {
    std::string text;
    for (const auto& f : findings) text += f.text + "\n";
    return text;
  }
  HWND top_ = nullptr;
};

TEST_F(LayoutCheck, ASoundWindowHasNoFinding) {
  Top();
  HWND group = Add(u"Button", u"Copies", BS_GROUPBOX, {4, 4, 196, 60}, 10);
  Add(u"Static", u"&Number:", SS_LEFT, {12, 22, 70, 36}, 11);
  Add(u"Edit", u"1", WS_BORDER, {76, 20, 120, 40}, 12);
  // Its top edge, 40, is the bottom edge of the edit field above, so this also covers neighbours
  // that touch without overlapping.
  Add(u"Button", u"Collate", BS_AUTOCHECKBOX, {12, 40, 120, 56}, 13);
  Add(u"Button", u"OK", BS_DEFPUSHBUTTON, {120, 70, 196, 94}, IDOK);
  (void)group;
  const auto findings = CheckLayout(top_);
  EXPECT_TRUE(findings.empty()) << All(findings);
}

TEST_F(LayoutCheck, AControlReachingOutOfItsParentIsFound) {
  Top();
  // The right edge at 230 lies past the client width of 200.
  HWND button = Add(u"Button", u"OK", BS_PUSHBUTTON, {150, 70, 230, 94}, IDOK);
  // The panel is 96 pixels wide, and its child's rectangle counts from the panel's corner. The
  // child ends at 120, outside the panel but well inside the top window, so only a check against
  // the direct parent finds it.
  HWND panel = Add(u"Static", u"", SS_ETCHEDFRAME, {4, 4, 100, 60}, 20);
  Add(u"Static", u"x", SS_LEFT, {80, 30, 120, 46}, 21, panel);  // past the panel's right edge
  const auto findings = CheckLayout(top_);
  ASSERT_EQ(Kinds(findings), (std::vector<Kind>{Kind::kOutsideParent, Kind::kOutsideParent})) << All(findings);
  EXPECT_EQ(findings[0].window, button);
  EXPECT_NE(findings[0].text.find("control 1 (Button) \"OK\""), std::string::npos) << findings[0].text;
}

TEST_F(LayoutCheck, SiblingsOnTopOfEachOtherAreFoundUnlessAGroupBoxOrANamedPair) {
  Top();
  HWND a = Add(u"Edit", u"", WS_BORDER, {10, 10, 90, 30}, 30);
  // Shares the 10 x 10 square from (80,20) to (90,30) with the first field.
  HWND b = Add(u"Edit", u"", WS_BORDER, {80, 20, 150, 40}, 31);
  Add(u"Button", u"Group", BS_GROUPBOX, {4, 4, 196, 96}, 32);  // holds both
  Add(u"Static", u"Logo", SS_LEFT, {10, 60, 60, 80}, 33);
  Add(u"Static", u"Text", SS_LEFT, {40, 60, 90, 80}, 34);
  // Hidden controls are not looked at.
  ShowWindow(Add(u"Edit", u"", WS_BORDER, {10, 10, 90, 30}, 35), SW_HIDE);
  LayoutAllowances allowed;
  // The ids are named in the reverse of the order of creation, to show that the order within a
  // pair does not matter.
  allowed.overlapping = {{34, 33}};
  const auto findings = CheckLayout(top_, allowed);
  ASSERT_EQ(Kinds(findings), std::vector<Kind>{Kind::kOverlap}) << All(findings);
  EXPECT_EQ(findings[0].window, a);
  EXPECT_EQ(findings[0].other, b);
  // Without the allowance the two labels, which share x from 40 to 60, are reported as well.
  EXPECT_EQ(Kinds(CheckLayout(top_)), (std::vector<Kind>{Kind::kOverlap, Kind::kOverlap})) << "the pair not named";
}

TEST_F(LayoutCheck, TextsTooLongForTheirControlAreFound) {
  Top();
  // The rectangles keep clear of each other and stay inside the client area, since a finding of
  // another kind would fail the loop below.
  const struct {
    const char16_t* cls;
    const char16_t* text;
    DWORD style;
    RECT r;
    bool fits;
  } cases[] = {
      {u"Button", u"Print on both sides of the paper", BS_AUTOCHECKBOX, {4, 4, 80, 20}, false},
      {u"Button", u"Print on both sides", BS_AUTORADIOBUTTON, {4, 22, 196, 38}, true},
      {u"Button", u"Restore &Defaults", BS_PUSHBUTTON, {4, 40, 50, 60}, false},
      {u"Static", u"A label that wraps over lines it does not have", SS_LEFT, {60, 40, 130, 54}, false},
      {u"Static", u"Cut...", SS_LEFT | SS_ENDELLIPSIS, {140, 40, 150, 54}, true},  // cut by design
      {u"Button", u"A long group title", BS_GROUPBOX, {4, 64, 60, 96}, false},
  };
  int id = 40;
  std::vector<HWND> late;
  for (const auto& c : cases) {
    HWND h = Add(c.cls, c.text, c.style, c.r, id++);
    // Gathered in the order of creation, so that it can be compared directly with the order of the
    // findings.
    if (!c.fits) late.push_back(h);
  }
  const auto findings = CheckLayout(top_);
  std::vector<HWND> found;
  for (const auto& f : findings) {
    EXPECT_EQ(f.kind, Kind::kTextDoesNotFit) << f.text;
    found.push_back(f.window);
  }
  EXPECT_EQ(found, late) << All(findings);
}

TEST_F(LayoutCheck, AWindowOffTheScreenIsFound) {
  // Only the left edge, at -30, is off the screen, and there are no children, so exactly one
  // finding is due.
  Top(-30, 20);
  const auto findings = CheckLayout(top_);
  ASSERT_EQ(Kinds(findings), std::vector<Kind>{Kind::kOffScreen}) << All(findings);
  EXPECT_NE(findings[0].text.find("\"Layout\""), std::string::npos) << findings[0].text;
}

}  // namespace
}  // namespace velwin::testing
