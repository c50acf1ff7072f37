// Bitmap statics: their size and where the picture goes.
#include <vector>

#include "controls/controls_test_util.h"
#include "velwin/gdi.h"
#include "velwin/paint.h"

namespace velwin::testing {
namespace {

using Statics = ControlTest;

constexpr uint32_t kLeft = 0xC00000, kRight = 0x0000C0;

// 40 x 30: the left half red, the right half blue.
HBITMAP HalvesBitmap() {
  std::vector<uint32_t> bits(40 * 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) bits[y * 40 + x] = x < 20 ? kLeft : kRight;
  return CreateBitmap(40, 30, 1, 32, bits.data());
}

TEST_F(Statics, BitmapTakesThePicturesSizeUnlessCentredOrFitted) {
  struct Case {
    const char* what;
    DWORD style;
    SIZE made;
    SIZE window, client;             // after STM_SETIMAGE
    std::vector<POINT> left, right;  // client points showing each half
  };
  const Case cases[] = {
      {"plain", 0, {10, 10}, {40, 30}, {40, 30}, {{2, 2}}, {{38, 28}}},
      {"with a border the frame is added", WS_BORDER, {10, 10}, {42, 32}, {40, 30}, {{2, 2}}, {{38, 28}}},
      {"centred keeps its size", SS_CENTERIMAGE, {60, 50}, {60, 50}, {60, 50}, {{12, 12}}, {{48, 38}}},
      {"fitted stretches the picture", SS_REALSIZECONTROL, {80, 60}, {80, 60}, {80, 60}, {{2, 2}, {38, 58}},
       {{42, 2}, {78, 58}}},
  };
  HBITMAP picture = HalvesBitmap();
  ASSERT_NE(picture, nullptr);
  for (const Case& c : cases) {
    HWND h = Control(u"Static", SS_BITMAP | c.style, {5, 5, 5 + c.made.cx, 5 + c.made.cy});
    SendMessageW(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    RECT window, client;
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    EXPECT_EQ(window.right - window.left, c.window.cx) << c.what;
    EXPECT_EQ(window.bottom - window.top, c.window.cy) << c.what;
    EXPECT_EQ(client.right, c.client.cx) << c.what;
    EXPECT_EQ(client.bottom, c.client.cy) << c.what;
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    ASSERT_TRUE(paint::SnapshotPixels(parent_, &width, &height, &pixels)) << c.what;
    RECT top;
    GetWindowRect(parent_, &top);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    auto at = [&](POINT p) {
      return pixels[size_t(origin.y - top.top + p.y) * size_t(width) + size_t(origin.x - top.left + p.x)];
    };
    for (POINT p : c.left) EXPECT_EQ(at(p), kLeft) << c.what << " at " << p.x << "," << p.y;
    for (POINT p : c.right) EXPECT_EQ(at(p), kRight) << c.what << " at " << p.x << "," << p.y;
    if (c.style == SS_CENTERIMAGE) {
      EXPECT_NE(at({2, 2}), kLeft) << "outside the centred picture";
    }
    DestroyWindow(h);
  }
  DeleteObject(picture);
}

}  // namespace
}  // namespace velwin::testing
