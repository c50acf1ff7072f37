// Paths on a window's device context: built inside the bracket without
// drawing, read back, then filled and stroked onto the window's bitmap at
// the context's place.
#include <gtest/gtest.h>

#include <vector>

#include "velwin/gdi.h"
#include "velwin/gdi_path.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// Snapshot pixels are 0xRRGGBB, while RGB() puts red in the low byte, so RGB(255, 0, 0) shows up
// as 0xFF0000.
constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

class WindowPath : public WindowTest {
 protected:
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    // Rows follow each other without padding: in a picture 60 wide, (5, 2) is element 125. The
    // coordinates are not checked.
    uint32_t At(int x, int y) const { return px[size_t(y) * size_t(width) + size_t(x)]; }
  };
  static Picture Snap(HWND w) {
    Picture p;
    // A failed snapshot is recorded but doesn't end the test, so the picture returned may be
    // empty.
    EXPECT_TRUE(paint::SnapshotPixels(w, &p.width, &p.height, &p.px));
    return p;
  }
  // A shown top-level window painted white, with a red brush and a blue pen
  // in its context.
  HDC Open(HWND* window, RECT place = {0, 0, 60, 40}) {
    *window = MakeAt(WS_POPUP | WS_VISIBLE, place);
    // Pending messages run before the fill, so anything they paint lies under the white.
    Pump();
    HDC dc = GetDC(*window);
    // The context's origin is the window's own corner, so the fill uses the size of place and not
    // its position.
    const RECT all{0, 0, place.right - place.left, place.bottom - place.top};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    red_ = CreateSolidBrush(RGB(255, 0, 0));
    blue_ = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
    SelectObject(dc, red_);
    SelectObject(dc, blue_);
    return dc;
  }
  // Runs even when an ASSERT leaves a test early, so the brush and pen are freed here and not in
  // the tests. Open overwrites both handles and should be called once per test.
  void TearDown() override {
    if (red_) DeleteObject(red_);
    if (blue_) DeleteObject(blue_);
    WindowTest::TearDown();
  }
  HBRUSH red_ = nullptr;
  HPEN blue_ = nullptr;
};

TEST_F(WindowPath, BuildsWithoutDrawingThenFillsAndStrokes) {
  HWND w = nullptr;
  HDC dc = Open(&w);
  const Picture blank = Snap(w);
  ASSERT_TRUE(BeginPath(dc));
  MoveToEx(dc, 5, 5, nullptr);
  EXPECT_TRUE(LineTo(dc, 25, 5));
  EXPECT_TRUE(LineTo(dc, 25, 20));
  EXPECT_TRUE(CloseFigure(dc));
  EXPECT_TRUE(Rectangle(dc, 30, 5, 40, 15));
  ASSERT_TRUE(EndPath(dc));
  EXPECT_EQ(Snap(w).px, blank.px) << "the bracket draws nothing";

  const int count = GetPath(dc, nullptr, nullptr, 0);
  // Three points for the triangle and four for the rectangle. Closing a figure adds a flag to its
  // last point, not another point.
  ASSERT_EQ(count, 7);
  std::vector<POINT> points(static_cast<size_t>(count));
  std::vector<BYTE> types(static_cast<size_t>(count));
  ASSERT_EQ(GetPath(dc, points.data(), types.data(), count), count);
  EXPECT_EQ(points[0].x, 5);
  EXPECT_EQ(types[0], PT_MOVETO);
  EXPECT_EQ(types[2], PT_LINETO | PT_CLOSEFIGURE);
  EXPECT_EQ(points[3].x, 30);
  EXPECT_EQ(types[3], PT_MOVETO);

  ASSERT_TRUE(StrokeAndFillPath(dc));
  const Picture drawn = Snap(w);
  // The triangle's slanted side runs from (5, 5) to (25, 20). At x 20 it is at y 16.25, so (20, 8)
  // is inside; at x 10 it is at 8.75, so (10, 15) is outside. The blue points lie on straight
  // edges.
  const struct {
    int x, y;
    uint32_t expected;
  } cases[] = {
      {20, 8, kRed},  {15, 5, kBlue}, {25, 12, kBlue}, {10, 15, 0xFFFFFF},  // the triangle
      {35, 10, kRed}, {35, 5, kBlue}, {30, 10, kBlue}, {45, 10, 0xFFFFFF},  // the rectangle
  };
  for (const auto& c : cases) EXPECT_EQ(drawn.At(c.x, c.y), c.expected) << c.x << "," << c.y;
  // The path is used up.
  SetLastError(0);
  EXPECT_FALSE(FillPath(dc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CAN_NOT_COMPLETE));
  ReleaseDC(w, dc);
}

TEST_F(WindowPath, TextOutlinesJoinThePath) {
  HWND w = nullptr;
  HDC dc = Open(&w, {0, 0, 120, 50});
  LOGFONTW lf{};
  // A negative height asks for the character height without internal leading, not the cell height.
  lf.lfHeight = -32;
  const char16_t face[] = u"DejaVu Sans";
  // The range takes in the terminator, 12 units in all, which fits lfFaceName.
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  SelectObject(dc, font);
  const Picture blank = Snap(w);
  ASSERT_TRUE(BeginPath(dc));
  ASSERT_TRUE(TextOutW(dc, 4, 4, u"H", 1));
  ASSERT_TRUE(ExtTextOutW(dc, 26, 4, 0, nullptr, u"I", 1, nullptr));
  // Outlines take no background rectangle.
  const RECT box{0, 0, 10, 10};
  SetLastError(0);
  // The refused call must leave the bracket open, as EndPath still has to succeed after it.
  EXPECT_FALSE(ExtTextOutW(dc, 4, 4, ETO_OPAQUE, &box, u"I", 1, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  ASSERT_TRUE(EndPath(dc));
  EXPECT_EQ(Snap(w).px, blank.px);
  // Two plain boxes, one per glyph, would give 8 points, so more than that shows real outlines.
  EXPECT_GT(GetPath(dc, nullptr, nullptr, 0), 8);
  ASSERT_TRUE(FillPath(dc));
  const Picture drawn = Snap(w);
  int red = 0;
  for (uint32_t p : drawn.px) red += p == kRed;
  EXPECT_GT(red, 100) << "the glyphs filled with the brush";
  for (int x = 0; x < drawn.width; ++x) EXPECT_EQ(drawn.At(x, 45), 0xFFFFFFu) << "below the text, x " << x;
  ReleaseDC(w, dc);
  DeleteObject(font);
}

TEST_F(WindowPath, AChildsPathLandsInItsOwnAreaOnly) {
  HWND top = nullptr;
  HDC topDc = Open(&top);
  // Open is used here for the white background and the brush; drawing goes through the child's own
  // context.
  ReleaseDC(top, topDc);
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {20, 10, 40, 30}, top, 1);
  Pump();
  HDC dc = GetDC(child);
  SelectObject(dc, red_);
  SelectObject(dc, GetStockObject(NULL_PEN));
  ASSERT_TRUE(BeginPath(dc));
  // Reaches past the child on every side, so only clipping can keep the fill inside it.
  EXPECT_TRUE(Rectangle(dc, -10, -10, 100, 100));
  ASSERT_TRUE(EndPath(dc));
  ASSERT_TRUE(FillPath(dc));
  ReleaseDC(child, dc);
  // The child's pixels are read from the top-level window's picture. The child covers x 20 to 39
  // and y 10 to 29, so the checks take two opposite corners and then points just left, right and
  // below.
  const Picture p = Snap(top);
  EXPECT_EQ(p.At(20, 10), kRed);
  EXPECT_EQ(p.At(39, 29), kRed);
  EXPECT_NE(p.At(19, 10), kRed);
  EXPECT_NE(p.At(40, 29), kRed);
  EXPECT_NE(p.At(30, 30), kRed);
}

TEST_F(WindowPath, ShapesOutsideABracketDrawAtOnce) {
  HWND w = nullptr;
  HDC dc = Open(&w);
  const POINT triangle[] = {{5, 5}, {25, 5}, {25, 20}};
  // Polygon joins the last point to the first by itself, so three points are enough.
  ASSERT_TRUE(Polygon(dc, triangle, 3));
  EXPECT_EQ(Snap(w).At(20, 8), kRed);
  // The bracket's errors.
  SetLastError(0);
  EXPECT_FALSE(EndPath(dc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CAN_NOT_COMPLETE));
  // Without a finished path the answer is -1, not a count of zero.
  EXPECT_EQ(GetPath(dc, nullptr, nullptr, 0), -1);
  ASSERT_TRUE(BeginPath(dc));
  // Starts at the context's initial position (0, 0), which Polygon doesn't move. The line would
  // pass through (40, 24), since 40 * 30 / 50 is 24, and that is the pixel checked below.
  EXPECT_TRUE(LineTo(dc, 50, 30));
  EXPECT_TRUE(AbortPath(dc));
  EXPECT_FALSE(StrokePath(dc));
  EXPECT_NE(Snap(w).At(40, 24), kBlue) << "an aborted path draws nothing";
  ReleaseDC(w, dc);
}

}  // namespace
}  // namespace velwin::testing
