#include <thread>

#include "velwin/msgbox.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

using Activation = WindowTest;

TEST_F(Activation, ForegroundWindowIsTheActiveOneOfItsThread) {
  HWND top = Make(WS_OVERLAPPED);
  HWND child = Make(WS_CHILD, top);
  HWND other = Make(WS_POPUP);
  EXPECT_EQ(GetActiveWindow(), nullptr) << "nothing is activated by being made";

  EXPECT_TRUE(SetForegroundWindow(child));
  EXPECT_EQ(GetActiveWindow(), top) << "a child brings its top-level window forward";
  HWND seen_elsewhere = top;
  std::thread([&] { seen_elsewhere = GetActiveWindow(); }).join();
  EXPECT_EQ(seen_elsewhere, nullptr) << "another thread has no active window";

  EXPECT_TRUE(SetForegroundWindow(other));
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_TRUE(DestroyWindow(other));
  EXPECT_EQ(GetActiveWindow(), nullptr) << "a destroyed window is no longer active";

  for (HWND bad : {other, GetDesktopWindow(), static_cast<HWND>(nullptr)}) {
    SetLastError(0);
    EXPECT_FALSE(SetForegroundWindow(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  }
}

// A message box owned by the active window, as a write failure reports it.
TEST_F(Activation, MessageBoxOwnedByTheActiveWindow) {
  HWND top = Make(WS_OVERLAPPED);
  ASSERT_TRUE(SetForegroundWindow(top));
  velwin::msgbox::ClearRecords();
  const UINT type = MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND;
  static_assert(type == 0x10040);
  EXPECT_EQ(MessageBoxW(GetActiveWindow(), u"The data could not be written.", u"Printing", type), IDOK);
  const auto records = velwin::msgbox::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].owner, top);
  EXPECT_EQ(records[0].type, type);
  EXPECT_EQ(records[0].answer, IDOK);
  velwin::msgbox::ClearRecords();
}

TEST(Rectangles, Intersection) {
  const struct {
    RECT a, b;
    BOOL overlaps;
    RECT expected;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 20, 20}, TRUE, {5, 5, 10, 10}},
      {{5, 5, 20, 20}, {0, 0, 10, 10}, TRUE, {5, 5, 10, 10}},
      {{-16, -16, 16, 16}, {0, -32, 8, 0}, TRUE, {0, -16, 8, 0}},
      {{0, 0, 10, 10}, {2, 3, 4, 5}, TRUE, {2, 3, 4, 5}},
      {{0, 0, 10, 10}, {10, 0, 20, 10}, FALSE, {0, 0, 0, 0}},   // edges touch
      {{0, 0, 10, 10}, {20, 20, 30, 30}, FALSE, {0, 0, 0, 0}},
      {{10, 10, 0, 0}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},    // not normalised: empty
      {{0, 0, 10, 0}, {0, 0, 10, 10}, FALSE, {0, 0, 0, 0}},     // no height
  };
  for (const auto& c : cases) {
    RECT out{7, 7, 7, 7};
    EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.overlaps);
    EXPECT_EQ(out.left, c.expected.left);
    EXPECT_EQ(out.top, c.expected.top);
    EXPECT_EQ(out.right, c.expected.right);
    EXPECT_EQ(out.bottom, c.expected.bottom);
  }
  RECT r{0, 0, 1, 1};
  EXPECT_FALSE(IntersectRect(nullptr, &r, &r));
  EXPECT_FALSE(IntersectRect(&r, nullptr, &r));
  RECT same = r;
  EXPECT_TRUE(IntersectRect(&same, &same, &r)) << "the destination may be a source";
  EXPECT_EQ(same.right, 1);
}

}  // namespace
}  // namespace velwin::testing
