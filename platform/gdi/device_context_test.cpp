/*
 * Checks the screen's dots per inch and the ownership of device contexts through the Win32 calls.
 * Both tests run on the SysRootTest fixture; the first writes display.dpi before it asks for a DC,
 * so the value is in place when GetDeviceCaps reads it.
 */
#include <gtest/gtest.h>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/sysroot.h"
#include "velwin/testing/temp_root.h"
#include "velwin/window.h"

namespace {

class DeviceContextTest : public velwin::testing::SysRootTest {};

TEST_F(DeviceContextTest, ScreenResolutionFromTheMachine) {
  struct {
    const char* setting;  // null: not set
    int dpi;
  } cases[] = {{nullptr, 96}, {"144", 144}, {"120", 120}, {"0", 96}, {"96dpi", 96}, {"5000", 96}};
  // The unset row has to stay first: nothing in the loop removes the setting, so a null row after
  // "144" would run with 144 in force.
  for (const auto& c : cases) {
    if (c.setting) {
      ASSERT_TRUE(velwin::SetMachineSetting("display.dpi", c.setting));
    }
    HDC dc = GetDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), c.dpi) << (c.setting ? c.setting : "unset");
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), c.dpi);
    EXPECT_EQ(GetDeviceCaps(dc, 12345), 0);
    EXPECT_EQ(ReleaseDC(nullptr, dc), 1);
  }
}

TEST_F(DeviceContextTest, HandlesBelongToTheirWindow) {
  HWND desktop = GetDesktopWindow();
  HDC dc = GetDC(desktop);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "not the screen's";
  EXPECT_EQ(ReleaseDC(desktop, dc), 1);
  EXPECT_EQ(ReleaseDC(desktop, dc), 0) << "released already";
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 0);
  EXPECT_NE(GetDC(nullptr), dc) << "handles are not reused";
  SetLastError(0);
  EXPECT_EQ(GetDC(reinterpret_cast<HWND>(0x7777)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

}  // namespace
