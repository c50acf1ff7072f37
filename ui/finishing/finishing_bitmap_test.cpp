// The finishing preview control over the sample model: the state read
// from the settings, the layers of a paint, a redraw only when the state
// changes, and the tooltips' texts and rectangles.
#include "finishing_bitmap.h"

#include <gtest/gtest.h>

#include "finishing_bitmap_tt.h"
#include "framework_test_util.h"
#include "tool_tip.h"

namespace Qvpf {
namespace {

const char kPreviewPage[] = R"(
*Tab: TAB_T097_Finishing
{
    *Bitmap: BMP_T097_FinishingBitmap
    {
        *Resource: RESDLL.LayoutRes.1001
        *Feature: FinishingPreview
    }
}
)";

class FinishingBitmapTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kPreviewPage, {{1001, 0x0082}});
  }
  void Set(const char* feature, const char* option) {
    ASSERT_EQ(mgr_->SetOption(feature, option), S_OK) << feature << "=" << option;
  }
  std::unique_ptr<CFinishingBitmap> Make(CToolTip* tooltip = nullptr) {
    auto control = std::make_unique<CFinishingBitmap>(&sheet_, data_.get(), dialog_, "BMP_T097_FinishingBitmap");
    EXPECT_TRUE(control->Initialize(tooltip));
    CMsgInfo record(0, 0, 0, nullptr);
    control->OnActivate(&record);
    return control;
  }
  // Paints the control when it is invalid; whether it was.
  bool Painted(CFinishingBitmap* control) {
    HWND window = control->GetWindow();
    const bool invalid = GetUpdateRect(window, nullptr, FALSE) != FALSE;
    UpdateWindow(window);
    return invalid;
  }
  static std::vector<int> Ids(const CFinishingBitmap& control) {
    std::vector<int> ids;
    for (const BitmapLayer& layer : control.Layers()) ids.push_back(layer.id);
    return ids;
  }
};

TEST_F(FinishingBitmapTest, StateOfTheSampleSettings) {
  Set("MultipleUp", "4Up");
  Set("Duplex", "DuplexLongEdge");
  Set("ImageRotation", "Landscape");
  Set("NupOrientation", "Landscape");
  const FinishingPreviewState s = ReadFinishingState(data_.get(), "RQTM");
  EXPECT_EQ(s.pagesPerSheet, 4);
  EXPECT_EQ(s.duplex, 2);
  EXPECT_EQ(s.imageRotation, 1);
  EXPECT_EQ(s.nupOrientation, 2);
  EXPECT_EQ(s.orientation, 1) << "PORTRAIT of the core driver";
  EXPECT_EQ(s.imageOrder, 3);
  EXPECT_EQ(s.bannerSheet, 2) << "no banner sheet";
  EXPECT_EQ(s.separators, 0) << Current("InsertSeparators");
  Set("OutputColor", "Color");
  EXPECT_EQ(ReadFinishingState(data_.get(), "RQTM").monochrome, 0) << Current("ColorMode");
  Set("OutputColor", "Gray");
  EXPECT_EQ(ReadFinishingState(data_.get(), "RQTM").monochrome, 1) << Current("ColorMode");
  // The sample's one page a sheet is "1Up".
  Set("MultipleUp", "1Up");
  EXPECT_EQ(ReadFinishingState(data_.get(), "RQTM").pagesPerSheet, 1);
}

// A paint composes the layers of the settings; a setting the picture does
// not hold (the paper size) redraws nothing, duplex does.
TEST_F(FinishingBitmapTest, RedrawnOnlyWhenTheStateChanges) {
  auto control = Make();
  ASSERT_NE(control->GetWindow(), nullptr);
  EXPECT_TRUE(GetWindowLongPtrW(control->GetWindow(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  UpdateWindow(control->GetWindow());
  InvalidateRect(control->GetWindow(), nullptr, FALSE);
  ASSERT_TRUE(Painted(control.get()));
  const std::vector<int> simplex = Ids(*control);
  ASSERT_FALSE(simplex.empty());
  EXPECT_EQ(simplex.front(), 23301) << "the portrait sheet first";

  Set("PaperSize", "A5");
  CMsgInfo record(0, 0, 0, nullptr);
  control->Refresh(&record);
  EXPECT_FALSE(Painted(control.get())) << "the paper size is not in the picture";

  Set("Duplex", "DuplexLongEdge");
  control->Refresh(&record);
  ASSERT_TRUE(Painted(control.get()));
  const std::vector<int> duplex = Ids(*control);
  EXPECT_NE(std::find(duplex.begin(), duplex.end(), 23796), duplex.end()) << "the binding mark";
  EXPECT_GT(duplex.size(), simplex.size());
}

// The tooltips name the settings behind each icon. The sample's
// orientation is the core driver's, without a display name: its builder
// fails, and the building stops there, the later tools as they were.
TEST_F(FinishingBitmapTest, ToolTipsFollowTheSettings) {
  CToolTip tooltip;
  ASSERT_TRUE(tooltip.Create(dialog_, 0));
  Set("AddFrontCover", "On");
  Set("BannerSheet", "StartPage");
  Set("FoldingType", "Off");
  auto control = Make(&tooltip);
  CFinishingBitmapTT* tips = control->ToolTips();
  ASSERT_NE(tips, nullptr);
  auto text = [&](int i) { return velwin::ToUtf8(tips->GetSlot(i)->text); };
  for (int i = 0; i < CFinishingBitmapTT::kTools; ++i) EXPECT_FALSE(tips->GetSlot(i)->valid) << i;
  EXPECT_FALSE(tips->BuildTool(0));

  struct Case {
    int tool;
    const char* text;
    bool valid;
  };
  // The sample names the front cover and its option but not the banner
  // feature: its items read "unknown", joined by the separator.
  for (const Case& c : {Case{2, "Front Cover: Add; unknown: unknown", true}, Case{3, "", false},
                        Case{4, "", false}, Case{5, "", false}}) {
    SCOPED_TRACE(c.tool);
    EXPECT_TRUE(tips->BuildTool(c.tool));
    EXPECT_EQ(text(c.tool), c.text);
    EXPECT_EQ(tips->GetSlot(c.tool)->valid != 0, c.valid);
  }
  // Staple and punch show only with mixed sizes.
  Set("StapleInMenu", "Staple1");
  Set("PunchHoleInMenu", "2Holes");
  EXPECT_TRUE(tips->BuildTool(4));
  EXPECT_FALSE(tips->GetSlot(4)->valid);
  Set("EnableMixSizePrint", "True");
  EXPECT_TRUE(tips->BuildTool(4));
  EXPECT_TRUE(tips->GetSlot(4)->valid);
  EXPECT_EQ(text(4), "Staple: Top Left; Punch: 2 Holes; Print on Mixed Paper Sizes: On");
}

TEST(FinishingToolText, CutAt255NeverInAPair) {
  const std::u16string plain(300, u'a');
  EXPECT_EQ(CutToolText(plain).size(), 255u);
  std::u16string pair(254, u'a');
  pair += u"\U0001F600tail";
  EXPECT_EQ(CutToolText(pair), std::u16string(254, u'a'));
  std::u16string fits(253, u'a');
  fits += u"\U0001F600tail";
  EXPECT_EQ(CutToolText(fits).size(), 255u);
  EXPECT_EQ(CutToolText(u"short"), u"short");
}

}  // namespace
}  // namespace Qvpf
