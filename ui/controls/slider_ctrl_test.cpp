// The slider over the sample model and a real trackbar: range and step
// from the feature, the thumb through the constraint handler, page steps
// kept within the range.
#include "slider_ctrl.h"

#include <gtest/gtest.h>

#include "framework_test_util.h"
#include "velwin/commctrl.h"

namespace Qvpf {
namespace {

// Runs the slider on real trackbars with two temporary features: one from 25 to 400 with a step of
// 25, and one from 0 to 10 without a frequency, which shows the fallback step. Scroll messages are
// built by hand and handed to the slider, and the tests then compare the stored value, the thumb
// position and the number of refresh requests.
const char kSliders[] =
    "*Feature: TestZoom\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"100\"\n    *MinValue: 25\n    *MaxValue: 400\n    *Frequency: 25\n}\n"
    "*Feature: TestFine\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(5)\n"
    "    *DefaultOption: \"5\"\n    *MinValue: 0\n    *MaxValue: 10\n}\n"
    "*Tab: TAB_T090_Sliders\n{\n"
    "    *Slider: SLD_T090_Zoom\n    {\n        *Feature: TestZoom\n        *Resource: RESDLL.LayoutRes.1071\n    }\n"
    "    *Slider: SLD_T090_Fine\n    {\n        *Feature: TestFine\n        *Resource: RESDLL.LayoutRes.1072\n    }\n"
    "}\n";

class SliderCtrlTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kSliders, {});
    // The trackbar window class must be registered before CreateWindowExW can use it.
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_WIN95_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    // Open got no dialog items, so the trackbars are made here as children with the ids the layout
    // names; they must exist before a slider is initialized.
    for (int id : {1071, 1072})
      ASSERT_NE(CreateWindowExW(0, TRACKBAR_CLASSW, u"", WS_CHILD | WS_VISIBLE, 0, id == 1071 ? 0 : 30, 150, 24, dialog_,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(id)), nullptr, nullptr),
                nullptr);
  }
  // The position half of wParam stays 0, since the slider reads the position from the trackbar
  // itself.
  LRESULT Scroll(CSliderCtrl& slider, WORD code) {
    CMsgInfo record(WM_HSCROLL, MAKEWPARAM(code, 0), reinterpret_cast<LPARAM>(slider.GetWindow()), dialog_);
    return slider.OnHScroll(&record);
  }
  int Value(const char* feature) {
    int value = 0;
    data_->GetOptionInt(feature, &value);
    return value;
  }
  // Counting also empties the queue, so each call reports only the requests since the last one.
  int Refreshes() {
    int n = 0;
    MSG msg;
    while (PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) ++n;
    return n;
  }
};

TEST_F(SliderCtrlTest, RangeStepThumbAndPages) {
  CSliderCtrl zoom(&sheet_, data_.get(), dialog_, "SLD_T090_Zoom");
  ASSERT_TRUE(zoom.Initialize(nullptr));
  zoom.OnActivate(nullptr);
  HWND bar = zoom.GetWindow();
  EXPECT_EQ(zoom.GetStep(), 25);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMIN, 0, 0), 25);
  EXPECT_EQ(SendMessageW(bar, TBM_GETRANGEMAX, 0, 0), 400);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPAGESIZE, 0, 0), 25);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 100);

  // The thumb: through the constraint handler, one refresh; the end of the
  // drag at the same place changes nothing.
  SendMessageW(bar, TBM_SETPOS, TRUE, 150);
  EXPECT_EQ(Scroll(zoom, TB_THUMBTRACK), 1);
  EXPECT_EQ(Value("TestZoom"), 150);
  EXPECT_EQ(Refreshes(), 1);
  // TB_ENDTRACK takes the same path as the drag, but 150 is stored already, so the result is 0.
  EXPECT_EQ(Scroll(zoom, TB_ENDTRACK), 0);
  EXPECT_EQ(Refreshes(), 0);

  // Page steps: by the step, within the range.
  EXPECT_EQ(Scroll(zoom, TB_PAGEDOWN), 1);
  // 150 plus the step of 25.
  EXPECT_EQ(Value("TestZoom"), 175);
  EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 175);
  ASSERT_EQ(data_->SetOptionInt("TestZoom", 400), S_OK);
  // The option was written past the slider, so its value and thumb must be brought up to 400
  // before the next step. The queue is then emptied to give the later count a clean start.
  zoom.Refresh(nullptr);
  Refreshes();
  // 400 plus 25 is cut back to 400, so there is no change to commit.
  EXPECT_EQ(Scroll(zoom, TB_PAGEDOWN), 0) << "at the maximum: nothing written";
  EXPECT_EQ(Value("TestZoom"), 400);
  EXPECT_EQ(Refreshes(), 0);
  EXPECT_EQ(Scroll(zoom, TB_LINEDOWN), 0) << "line steps are not handled";

  CSliderCtrl fine(&sheet_, data_.get(), dialog_, "SLD_T090_Fine");
  ASSERT_TRUE(fine.Initialize(nullptr));
  fine.OnActivate(nullptr);
  EXPECT_EQ(fine.GetStep(), 1) << "no frequency: a tic at every value";
  EXPECT_EQ(Scroll(fine, TB_PAGEUP), 1);
  // The default 5 less the fallback step of 1, as a page up lowers the value.
  EXPECT_EQ(Value("TestFine"), 4);
}

}  // namespace
}  // namespace Qvpf
