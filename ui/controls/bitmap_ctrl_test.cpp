// Bitmap controls over the sample model and a real dialog: which kind the
// factory makes, the picture of the current option drawn with magenta
// transparent, mixed pictures, clicks and the cursor, and the code tables
// of the layout previews.
#include "bitmap_ctrl.h"

#include <gtest/gtest.h>

#include "bitmap_nup_booklet.h"
#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/cursor.h"
#include "velwin/menu.h"
#include "velwin/message.h"
#include "velwin/paint.h"
#include "velwin/sysroot.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/ui_driver.h"
#include "velwin/window.h"

namespace Qvpf {
namespace {

const char kBitmaps[] =
    "*Feature: OpenStapling\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: OpenDialog\n    {\n        *Target: TAB_T097_Pictures\n"
    "    }\n}\n"
    "*Feature: ResetStapling\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *DefaultOption: On\n    *Option: On\n    *Action: Default\n}\n"
    "*Feature: StapleLayers\n{\n    *OEMDataType: TEMPORARY\n    *DataType: BYTE\n    *InputType: PickOne\n"
    "    *ImageMixed: True\n    *DefaultOption: B\n"
    "    *Option: A\n    {\n        *Bitmap: RESDLL.LayoutRes.321\n        *XOffset: 10\n        *YOffset: 20\n    }\n"
    "    *Option: B\n    {\n        *Bitmap: RESDLL.LayoutRes.322\n    }\n"
    "    *Option: C\n    {\n        *Bitmap: RESDLL.LayoutRes.322\n    }\n}\n"
    "*Tab: TAB_T097_Pictures\n{\n"
    "    *Bitmap: BMP_T097_Staple\n    {\n        *Feature: Staple\n        *HelpTopic: staple.htm\n"
    "        *Resource: RESDLL.LayoutRes.1001\n    }\n"
    "    *ClickBitmap: BMP_T097_ColorClick\n    {\n        *Feature: OutputColor\n"
    "        *Resource: RESDLL.LayoutRes.1002\n    }\n"
    "    *ClickBitmap: BMP_T097_Open\n    {\n        *Feature: OpenStapling\n        *Resource: RESDLL.LayoutRes.1003\n"
    "    }\n"
    "    *ClickBitmap: BMP_T097_Reset\n    {\n        *Feature: ResetStapling\n        *Resource: RESDLL.LayoutRes.1004\n"
    "    }\n"
    "    *ClickBitmap: BMP_T097_Unbound\n    {\n    }\n"
    "    *Bitmap: BMP_T097_Layers\n    {\n        *Feature: StapleLayers\n        *Resource: RESDLL.LayoutRes.1005\n"
    "    }\n"
    "}\n";

class BitmapCtrlTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kBitmaps, {{1001, 0x0082}, {1002, 0x0082}, {1003, 0x0082}, {1004, 0x0082}, {1005, 0x0082}});
    // Small statics the pictures grow out of; the mixed one has room for
    // its offsets.
    for (int id = 1001; id <= 1004; ++id)
      SetWindowPos(GetDlgItem(dialog_, id), nullptr, 10 + (id - 1001) * 40, 10, 8, 8, SWP_NOZORDER);
    SetWindowPos(GetDlgItem(dialog_, 1005), nullptr, 10, 50, 60, 50, SWP_NOZORDER);
  }
  template <typename T>
  std::unique_ptr<T> Shown(const char* name) {
    auto control = std::make_unique<T>(&sheet_, data_.get(), dialog_, name);
    EXPECT_TRUE(control->Initialize(nullptr)) << name;
    control->OnActivate(nullptr);
    // The first paint grows the control to its picture without repainting
    // (as MoveWindow without repaint does); the next one fills it.
    Paint();
    Paint();
    return control;
  }
  void Paint() { RedrawWindow(dialog_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN); }
  // A pixel of the dialog's client area (0xRRGGBB).
  uint32_t Pixel(int x, int y) { return testing::ClientPixel(dialog_, x, y); }
  static uint32_t Rgb(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  int TakeRefreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }
  SIZE WindowSize(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
};

TEST_F(BitmapCtrlTest, FactoryChoosesTheKindByTypeActionAndOptions) {
  CCtrCreator creator(&sheet_, data_.get());
  const struct {
    const char* name;
    const char* kind;
  } rows[] = {
      {"BMP_T097_Staple", "bitmap"},
      {"BMP_T097_ColorClick", "select option"},   // options, no action
      {"BMP_T097_Open", "action"},                // "*Action:" of two values
      {"BMP_T097_Reset", "select option"},        // one value is no action bitmap; it has an option
      {"BMP_T097_Unbound", "click"},              // no feature: no action, no options
  };
  for (const auto& row : rows) {
    auto control = creator.CreateControl(row.name, dialog_, "TAB_T097_Pictures", nullptr);
    ASSERT_NE(control, nullptr) << row.name;
    const char* kind = dynamic_cast<CActionBitmap*>(control.get())         ? "action"
                       : dynamic_cast<CSelectOptionBitmap*>(control.get()) ? "select option"
                       : dynamic_cast<CClickBitmap*>(control.get())        ? "click"
                       : dynamic_cast<CBitmapCtrl*>(control.get())         ? "bitmap"
                                                                            : "other";
    EXPECT_STREQ(kind, row.kind) << row.name;
  }
}

TEST_F(BitmapCtrlTest, CurrentOptionsPictureLiesOnTheDialog) {
  Set("Staple", "TopLeft");
  auto staple = Shown<CBitmapCtrl>("BMP_T097_Staple");
  EXPECT_EQ(staple->GetBitmapId(), 321);
  HWND window = staple->GetWindow();
  EXPECT_EQ(WindowSize(window).cx, 16) << "grown to the picture at 96 dpi";
  EXPECT_EQ(WindowSize(window).cy, 16);
  // The page and its staple are the picture's; the magenta margin shows the
  // dialog beneath.
  const uint32_t face = Pixel(60, 80);
  EXPECT_EQ(Pixel(10 + 0, 10 + 8), face) << "magenta is transparent";
  EXPECT_EQ(Pixel(10 + 2, 10 + 8), 0x404040u) << "the page's edge";
  EXPECT_EQ(Pixel(10 + 8, 10 + 8), 0xFFFFFFu) << "white stays white";
  EXPECT_EQ(Pixel(10 + 4, 10 + 3), 0x000000u) << "black stays black";
  std::string why;
  EXPECT_TRUE(velwin::testing::SnapshotMatches(dialog_, std::string(VEL_CONTROLS_REFERENCES) + "/bitmap_staple.png", 0,
                                               0, &why))
      << why;

  // Another option: the next refresh draws its picture; an option without
  // a picture draws nothing and keeps the size.
  // A right click on the picture, which has a help topic, shows the
  // sample's context menu; dismissed, nothing is done.
  bool shown = false;
  velwin::menus::SetTrackIdleHook([&shown](HWND, HMENU) {
    shown = true;
    velwin::input::Key(VK_ESCAPE, true);
    velwin::input::Key(VK_ESCAPE, false);
  });
  CMsgInfo right(WM_CONTEXTMENU, WPARAM(window), MAKELPARAM(20, 20), dialog_);
  EXPECT_EQ(staple->OnContextMenu(&right), 0);
  velwin::menus::SetTrackIdleHook(nullptr);
  EXPECT_TRUE(shown);

  Set("Staple", "DualLeft");
  staple->Refresh(nullptr);
  Paint();
  EXPECT_EQ(staple->GetBitmapId(), 322);
  Set("Staple", "None");
  staple->Refresh(nullptr);
  Paint();
  EXPECT_EQ(staple->GetBitmapId(), 0);
  EXPECT_EQ(WindowSize(window).cx, 16);
  EXPECT_EQ(Pixel(10 + 2, 10 + 8), face) << "nothing drawn";
}

TEST_F(BitmapCtrlTest, SinglePictureFollowsTheScreensResolution) {
  // At 144 dpi the 16 x 16 picture is stretched to 24 x 24 and the control
  // grows with it.
  ASSERT_TRUE(velwin::SetMachineSetting("display.dpi", "144"));
  Set("Staple", "TopLeft");
  auto staple = Shown<CBitmapCtrl>("BMP_T097_Staple");
  HWND window = staple->GetWindow();
  EXPECT_EQ(WindowSize(window).cx, 24);
  EXPECT_EQ(WindowSize(window).cy, 24);
  const uint32_t face = Pixel(100, 100);
  EXPECT_EQ(Pixel(10 + 1, 10 + 12), face) << "the magenta margin, stretched";
  EXPECT_EQ(Pixel(10 + 3, 10 + 12), 0x404040u) << "the page's edge at 1.5 times its place";
  EXPECT_EQ(Pixel(10 + 12, 10 + 12), 0xFFFFFFu);
}

TEST_F(BitmapCtrlTest, MixedPicturesAreTheHiddenOptionsAtTheirOffsets) {
  auto layers = Shown<CBitmapCtrl>("BMP_T097_Layers");
  ASSERT_TRUE(layers->IsImageMixed());
  // The options' states as a constraint could leave them: A and C hidden.
  auto* info = static_cast<CDspInfo_Select*>(layers->GetDspInfo());
  ASSERT_EQ(info->GetOptionCount(), 3u);
  std::vector<OptionEntry> options;
  for (unsigned i = 0; i < 3; ++i) options.push_back({info->GetOptionKeyword(i), info->GetOptionDisplayName(i), 0});
  options[0].state = options[2].state = kDisplayHidden;
  info->ClearOptions();
  for (const auto& option : options) info->AddOption(option.keyword, option.displayName, option.state);
  HWND window = layers->GetWindow();
  const SIZE before = WindowSize(window);
  Paint();

  ASSERT_EQ(layers->Images().size(), 2u);
  const struct {
    int id, x, y;
  } want[] = {{321, 10, 20}, {322, 0, 0}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(layers->Images()[i]->id, want[i].id) << i;
    EXPECT_EQ(layers->Images()[i]->x, want[i].x) << i;
    EXPECT_EQ(layers->Images()[i]->y, want[i].y) << i;
  }
  EXPECT_EQ(WindowSize(window).cx, before.cx) << "mixed pictures do not resize the control";
  EXPECT_EQ(WindowSize(window).cy, before.cy);
  EXPECT_EQ(Pixel(10 + 10 + 2, 50 + 20 + 8), 0x404040u) << "A's page edge at its offset";
  EXPECT_EQ(Pixel(10 + 2, 50 + 8), 0x404040u) << "C's page edge at the corner";
}

TEST_F(BitmapCtrlTest, ClicksStepTheOptionWithTheHandCursor) {
  auto click = Shown<CSelectOptionBitmap>("BMP_T097_ColorClick");
  HWND window = click->GetWindow();
  EXPECT_EQ(GetClassLongPtrW(window, GCL_STYLE) & CS_DBLCLKS, 0u) << "a quick second click is a click";

  SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));

  // Each press steps to the next option, with one refresh and the new
  // picture; the order wraps.
  const struct {
    const char* option;
    int bitmap;
  } steps[] = {{"Gray", 302}, {"Color", 303}, {"Auto", 301}};
  for (const auto& step : steps) {
    EXPECT_EQ(SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2)), 1);
    EXPECT_EQ(Get("OutputColor"), step.option);
    EXPECT_EQ(TakeRefreshes(), 1) << step.option;
    EXPECT_TRUE(click->Clicked());
    click->Refresh(nullptr);
    EXPECT_FALSE(click->Clicked()) << "cleared by the redraw";
    EXPECT_EQ(click->GetBitmapId(), step.bitmap);
  }

  // The staple options other than the current one carry a note (state 2):
  // none is selectable, so a press changes nothing and asks no refresh.
  Set("Finisher", "BFinisher");
  Set("Staple", "None");
  handler_->RefreshFeaturesInfo();
  CSelectOptionBitmap staple(&sheet_, data_.get(), dialog_, "BMP_T097_Staple");
  ASSERT_TRUE(staple.Initialize(nullptr));
  staple.OnActivate(nullptr);
  EXPECT_EQ(SendMessageW(staple.GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, 0), 1);
  EXPECT_EQ(Get("Staple"), "None");
  EXPECT_EQ(TakeRefreshes(), 0);
  EXPECT_FALSE(staple.Clicked());

  // A disabled picture shows no hand.
  SetCursor(nullptr);
  EnableWindow(window, FALSE);
  SendMessageW(window, WM_SETCURSOR, WPARAM(window), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), nullptr);

  // A plain clickable picture swallows the click and changes nothing.
  auto plain = Shown<CClickBitmap>("BMP_T097_Reset");
  EXPECT_EQ(SendMessageW(plain->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, 0), 1);
  EXPECT_EQ(TakeRefreshes(), 0);

  // An action picture opens its dialog (here a tab, which is no dialog, so
  // nothing opens) and asks one refresh.
  auto action = Shown<CActionBitmap>("BMP_T097_Open");
  EXPECT_EQ(SendMessageW(action->GetWindow(), WM_LBUTTONDOWN, MK_LBUTTON, 0), 1);
  EXPECT_EQ(TakeRefreshes(), 1);
}

TEST_F(BitmapCtrlTest, PreviewCodeTables) {
  CBitmapCtrl_NupBooklet preview(&sheet_, data_.get(), dialog_, "BMP_T097_Staple");
  EXPECT_EQ(preview.LayoutCodeCount(), 680u);
  EXPECT_EQ(preview.PosterCodeCount(), 80u);
  const struct {
    const char* code;
    int layout;
    int poster;
  } rows[] = {
      {"CBPLCNN", 40028, 0},  {"CBPLCNNB", 40029, 0}, {"CBPLCNR", 40030, 0},  {"CBPLCHN", 40032, 0},
      {"CBPLSNN", 40036, 0},  {"CBPRCNN", 40044, 0},  {"CHPLCNN", 40060, 0},  {"CBLLCNN", 40092, 0},
      {"MBPLCNN", 40156, 0},  {"MHLRSHRB", 40283, 0}, {"C1PNNN", 40300, 0},   {"C2PNNN", 40304, 0},
      {"C4PNNN", 40320, 0},   {"C6PNNN", 40352, 0},   {"C8PNNN", 40384, 0},   {"C9PNNN", 40416, 0},
      {"CAPNNN", 40448, 0},   {"CCPNNN", 40480, 0},   {"M1PNNN", 40512, 0},   {"MCLQBR", 40723, 0},
      {"CPP2NN", 0, 21000},   {"CPP12CR", 0, 21015},  {"CPP13NN", 0, 21016},  {"CPP14NR", 0, 21019},
      {"CPL2NN", 0, 21020},   {"MBP2NN", 0, 21040},   {"MBL14NR", 0, 21079},
      // Codes no table holds: crop marks of the one-row posters, a page
      // order of one page a sheet, pages outside the list.
      {"CPP13CN", 0, 0},      {"C1PCNN", 0, 0},       {"C3PNNN", 0, 0},       {"cbplcnn", 0, 0},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(preview.LayoutCodeId(row.code), row.layout) << row.code;
    EXPECT_EQ(preview.PosterCodeId(row.code), row.poster) << row.code;
  }
  EXPECT_TRUE(preview.NeedsRedraw(0, false)) << "redrawn at every refresh";
}

}  // namespace
}  // namespace Qvpf
