// Icon controls over the sample model and a real dialog: the factory's
// kinds, the frame and option icons painted from the layout resources,
// the tooltip text, and the clickable icon's mouse states under real
// input.
#include "icon_ctrl.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "description/text/string_convert.h"
#include "framework_test_util.h"
#include "velwin/cursor.h"
#include "velwin/paint.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

const char kIcons[] =
    "*Tab: TAB_T097_Icons\n{\n"
    "    *Icon: ICO_T097_Paper\n    {\n        *Feature: PaperSize\n        *Resource: RESDLL.LayoutRes.1001\n    }\n"
    "    *ClickIcon: CLI_T097_Paper\n    {\n        *Feature: PaperSize\n        *Resource: RESDLL.LayoutRes.1002\n"
    "        *Title: RESDLL.LayoutRes.1003\n    }\n"
    "}\n";

class IconCtrlTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kIcons, {{1001, 0x0082}, {1002, 0x0082}, {1003, 0x0082}, {1004, 0x0082}});
    SetWindowPos(GetDlgItem(dialog_, 1001), nullptr, 10, 10, 40, 40, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog_, 1002), nullptr, 60, 10, 40, 40, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog_, 1004), nullptr, 120, 10, 40, 40, SWP_NOZORDER);
    // Clickable statics take the mouse, as their templates give them.
    for (int id : {1002, 1004}) {
      HWND item = GetDlgItem(dialog_, id);
      SetWindowLongW(item, GWL_STYLE, GetWindowLongW(item, GWL_STYLE) | LONG(SS_NOTIFY));
    }
    ASSERT_TRUE(tip_.Create(dialog_, 256));
  }
  void Paint() { RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); }
  uint32_t Pixel(int x, int y) { return testing::ClientPixel(dialog_, x, y); }
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }

  CToolTip tip_;
};

TEST_F(IconCtrlTest, FactoryMakesIconsByLayoutType) {
  CCtrCreator creator(&sheet_, data_.get());
  auto shown = creator.CreateControl("ICO_T097_Paper", dialog_, "TAB_T097_Icons", nullptr);
  auto click = creator.CreateControl("CLI_T097_Paper", dialog_, "TAB_T097_Icons", nullptr);
  ASSERT_NE(dynamic_cast<CIconCtrl*>(shown.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CClickIconCtrl*>(shown.get()), nullptr);
  auto* icon = dynamic_cast<CClickIconCtrl*>(click.get());
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetIconPosition().x, 8) << "the option icon 8, 8 inside its frame";
  EXPECT_EQ(icon->GetIconPosition().y, 8);
}

TEST_F(IconCtrlTest, ClickIconPaintsFrameAndOptionAndFollowsTheMouse) {
  Set("PaperSize", "A4");
  CClickIconCtrl paper(&sheet_, data_.get(), dialog_, "CLI_T097_Paper", 8, 8);
  ASSERT_TRUE(paper.Initialize(&tip_));
  paper.OnActivate(nullptr);
  Paint();
  EXPECT_EQ(paper.IconId(), 401) << "A4's \"*Icon:\"";
  EXPECT_EQ(paper.FrameIconId(), CClickIconCtrl::kFrameNormal);
  EXPECT_EQ(Pixel(60 + 8 + 16, 10 + 8 + 16), 0xDCDCDCu) << "the page of paper_large at 8, 8";
  EXPECT_EQ(Pixel(60 + 20, 10), 0xA0A0A0u) << "the normal frame's edge";
  // The label's text may differ in a few pixels; the icons are checked
  // exactly above.
  std::string why;
  EXPECT_TRUE(velwin::testing::SnapshotMatches(dialog_, std::string(VEL_CONTROLS_REFERENCES) + "/click_icon.png", 40, 48,
                                               &why))
      << why;

  // The tooltip: the title without access marks, directly followed by the
  // current option's name.
  std::u16string a4;
  ASSERT_TRUE(data_->GetOptionDisplayName("PaperSize", "A4", &a4));
  EXPECT_EQ(paper.ToolTipText(), RemoveMnemonics(paper.BuildTitleText()) + a4);
  NMTTDISPINFOW request{};
  CMsgInfo record(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request), dialog_);
  EXPECT_EQ(paper.OnGetToolTipText(&record), 0);
  EXPECT_EQ(std::u16string(request.lpszText), paper.ToolTipText());

  // Real input: hover, then a click, which selects the next option and
  // keeps the pressed frame until the mouse moves or leaves.
  HWND window = paper.GetWindow();
  ASSERT_TRUE(velwin::testing::Hover(window));
  EXPECT_EQ(paper.MouseState(), CClickIconCtrl::kHover);
  EXPECT_EQ(paper.FrameIconId(), CClickIconCtrl::kFrameHover);
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
  ASSERT_TRUE(velwin::testing::Click(window));
  EXPECT_EQ(paper.MouseState(), CClickIconCtrl::kClicked);
  EXPECT_EQ(paper.FrameIconId(), CClickIconCtrl::kFramePressed);
  EXPECT_EQ(Get("PaperSize"), "A5");
  paper.Refresh(nullptr);
  EXPECT_EQ(paper.IconId(), 402) << "A5's icon after the refresh";
  ASSERT_TRUE(velwin::testing::Hover(GetDlgItem(dialog_, 1004)));
  EXPECT_EQ(paper.MouseState(), CClickIconCtrl::kNormal) << "the mouse left";
  EXPECT_EQ(paper.FrameIconId(), CClickIconCtrl::kFrameNormal);
}

TEST_F(IconCtrlTest, MouseMessagesDriveTheStates) {
  Set("PaperSize", "A4");
  CClickIconCtrl paper(&sheet_, data_.get(), dialog_, "CLI_T097_Paper", 8, 8);
  ASSERT_TRUE(paper.Initialize(&tip_));
  paper.OnActivate(nullptr);
  HWND window = paper.GetWindow();
  TakeRefreshes();
  // message in; state, frame, result, the option afterwards and the
  // refreshes asked.
  const struct {
    UINT message;
    int state;
    int frame;
    LRESULT result;
    const char* option;
    int refreshes;
  } rows[] = {
      {WM_MOUSEMOVE, CClickIconCtrl::kHover, CClickIconCtrl::kFrameHover, 0, "A4", 0},
      {WM_LBUTTONDOWN, CClickIconCtrl::kPressed, CClickIconCtrl::kFramePressed, 0, "A4", 0},
      // Leaving while pressed: nothing is selected at the release.
      {WM_MOUSELEAVE, CClickIconCtrl::kNormal, CClickIconCtrl::kFrameNormal, 0, "A4", 0},
      {WM_LBUTTONUP, CClickIconCtrl::kNormal, CClickIconCtrl::kFrameNormal, 0, "A4", 0},
      {WM_MOUSEMOVE, CClickIconCtrl::kHover, CClickIconCtrl::kFrameHover, 0, "A4", 0},
      {WM_LBUTTONDOWN, CClickIconCtrl::kPressed, CClickIconCtrl::kFramePressed, 0, "A4", 0},
      {WM_LBUTTONUP, CClickIconCtrl::kClicked, CClickIconCtrl::kFramePressed, 0, "A5", 1},
      // A second release selects nothing more.
      {WM_LBUTTONUP, CClickIconCtrl::kClicked, CClickIconCtrl::kFramePressed, 0, "A5", 0},
      {WM_MOUSEMOVE, CClickIconCtrl::kHover, CClickIconCtrl::kFrameHover, 0, "A5", 0},
      {WM_SETCURSOR, CClickIconCtrl::kHover, CClickIconCtrl::kFrameHover, 1, "A5", 0},
      {WM_PAINT, CClickIconCtrl::kHover, CClickIconCtrl::kFrameHover, 1, "A5", 0},
  };
  int step = 0;
  for (const auto& row : rows) {
    const LRESULT result = SendMessageW(window, row.message, 0, MAKELPARAM(5, 5));
    if (row.message != WM_MOUSEMOVE && row.message != WM_MOUSELEAVE) {
      EXPECT_EQ(result, row.result) << step;
    }
    EXPECT_EQ(paper.MouseState(), row.state) << step;
    EXPECT_EQ(paper.FrameIconId(), row.frame) << step;
    EXPECT_EQ(Get("PaperSize"), row.option) << step;
    EXPECT_EQ(TakeRefreshes(), row.refreshes) << step;
    ++step;
  }
  EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE) & CS_DBLCLKS, 0u);
  // The option icon moves by one pixel while pressed.
  SendMessageW(window, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(paper.GetIconPosition().x, 9);
  EXPECT_EQ(paper.GetIconPosition().y, 9);
}

TEST_F(IconCtrlTest, PlainIconWithoutIdsPaintsNothingButKeepsItsToolTip) {
  CIconCtrl shown(&sheet_, data_.get(), dialog_, "ICO_T097_Paper");
  ASSERT_TRUE(shown.UsesToolTip());
  ASSERT_TRUE(shown.Initialize(&tip_));
  shown.OnActivate(nullptr);
  Paint();
  EXPECT_EQ(shown.IconId(), 0);
  EXPECT_EQ(shown.GetToolTip(), &tip_);
  EXPECT_FALSE(shown.ToolTipText().empty());
  const uint32_t face = Pixel(5, 5);
  EXPECT_EQ(Pixel(10 + 20, 10 + 20), face) << "nothing drawn";
  // Ids set from outside are painted; the frame without an option icon
  // comes from the module that holds it.
  shown.SetFrameIconId(CClickIconCtrl::kFrameNormal);
  shown.Redraw();
  Paint();
  EXPECT_EQ(Pixel(10 + 20, 10), 0xA0A0A0u);
}

}  // namespace
}  // namespace Qvpf
