// The time control over the sample model and a real date and time picker:
// the value hour × 256 + minute both ways, and the picker's spin child
// counted as the control's window.
#include "time_ctrl.h"

#include <gtest/gtest.h>

#include "ctr_creator.h"
#include "framework_test_util.h"
#include "velwin/commctrl.h"
#include "velwin/datetimepick.h"

namespace Qvpf {
namespace {

// Runs the time control against a one-feature model and a live picker, moving a time from the
// picker to the model and then back. The fixture creates the picker under the id that the layout
// below names, and the test calls the control's handlers directly. The maximum 6143 is 23 × 256 +
// 255, so every minute of hour 23 fits.
const char kTimes[] =
    "*Feature: TestTime\n{\n    *OEMDataType: TEMPORARY\n    *InputType: Integer\n    *DataType: STR(6)\n"
    "    *DefaultOption: \"0\"\n    *MinValue: 0\n    *MaxValue: 6143\n}\n"
    "*Tab: TAB_T096_Times\n{\n"
    "    *DateTime: DT_T096_Time\n    {\n        *Feature: TestTime\n        *Resource: RESDLL.LayoutRes.1081\n    }\n"
    "}\n";

class TimeCtrlTest : public testing::SampleDialogTest {
 protected:
  void SetUp() override {
    SampleDialogTest::SetUp();
    Open(kTimes, {});
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES};
    ASSERT_TRUE(InitCommonControlsEx(&classes));
    // The id 1081 must match the *Resource entry in kTimes. DTS_UPDOWN gives the picker the spin
    // child that the last checks look for.
    picker_ = CreateWindowExW(0, DATETIMEPICK_CLASSW, u"", WS_CHILD | WS_VISIBLE | DTS_TIMEFORMAT | DTS_UPDOWN, 0, 0,
                              120, 22, dialog_, reinterpret_cast<HMENU>(static_cast<intptr_t>(1081)), nullptr, nullptr);
    ASSERT_NE(picker_, nullptr);
  }
  SYSTEMTIME Picked() {
    SYSTEMTIME time{};
    EXPECT_EQ(SendMessageW(picker_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&time)), GDT_VALID);
    return time;
  }
  int Value() {
    // -1 lies below the feature's minimum, so a failed read can't pass for a time.
    int value = -1;
    data_->GetOptionInt("TestTime", &value);
    return value;
  }
  HWND picker_ = nullptr;
};

TEST_F(TimeCtrlTest, HourAndMinuteBothWays) {
  CCtrCreator creator(&sheet_, data_.get());
  auto made = creator.CreateControl("DT_T096_Time", dialog_, "TAB_T096_Times", nullptr);
  auto* time = dynamic_cast<CTimeCtrl*>(made.get());
  ASSERT_NE(time, nullptr);
  ASSERT_TRUE(time->Initialize(nullptr));
  time->OnActivate(nullptr);
  EXPECT_EQ(Picked().wHour, 0);
  EXPECT_EQ(Picked().wMinute, 0);

  SYSTEMTIME late = Picked();
  late.wHour = 23;
  late.wMinute = 59;
  SendMessageW(picker_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&late));
  CMsgInfo change(WM_NOTIFY, 1081, 0, dialog_);
  EXPECT_EQ(time->OnDateTimeChange(&change), 1);
  // 23 × 256 + 59 = 5888 + 59 = 5947.
  EXPECT_EQ(Value(), 5947);
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, dialog_, UIM_REFRESH, UIM_REFRESH, PM_REMOVE)) << "no refresh follows";

  // The way back: 3373 is stored, whose high byte is 13 and low byte 45.
  ASSERT_EQ(data_->SetOptionInt("TestTime", 13 * 256 + 45), S_OK);
  time->Refresh(nullptr);
  EXPECT_EQ(Picked().wHour, 13);
  EXPECT_EQ(Picked().wMinute, 45);

  // The control learns its spin child while it updates the value, so this check has to come after
  // a refresh.
  HWND child = GetWindow(picker_, GW_CHILD);
  ASSERT_NE(child, nullptr) << "the picker's spin part";
  EXPECT_TRUE(time->IsMyWindow(child));
  EXPECT_TRUE(time->IsMyWindow(picker_));
  EXPECT_FALSE(time->IsMyWindow(nullptr));
}

}  // namespace
}  // namespace Qvpf
