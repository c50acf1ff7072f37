// The screen back end draws through GDI into a memory context's picture;
// the picture is compared with a reviewed reference.
#include "xdriver_disp.h"

#include <gtest/gtest.h>

#include "mini_bitmap.h"
#include "mini_graphics.h"
#include "minigdi_test_files.h"
#include "velwin/paths.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "xpath_test_kinds.h"

namespace Qvpf {
namespace {

using namespace testing_kinds;
using testing_files::Picture;

// The refused calls and the empty path come first, and the white check after them shows that none
// of them drew. Only then is the box painted, which proves that the same arguments do draw when
// complete.
TEST(XDriverDisp, RefusesMissingDescriptionsAndDrawsNothingForEmptyPaths) {
  Picture picture(8, 8);
  CXDriverDisp driver;
  const XDrawContext context{nullptr, nullptr, picture.dc};
  const XPath box{{0, 0, M}, {8, 0, L}, {8, 8, L}, {0, 8, uint8_t(L | C)}}, empty;
  const XBrushInfo red{0, RGB(255, 0, 0), -1};
  const XPenInfo pen{0, 1};
  EXPECT_FALSE(driver.FillPath(nullptr, &box, &red));
  EXPECT_FALSE(driver.FillPath(&context, nullptr, &red));
  EXPECT_FALSE(driver.FillPath(&context, &box, nullptr));
  EXPECT_FALSE(driver.StrokePath(&context, &box, &red, nullptr));
  EXPECT_FALSE(driver.StrokeAndFillPath(&context, &box, &red, &pen, nullptr));
  EXPECT_TRUE(driver.FillPath(&context, &empty, &red));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(picture.At(x, y), RGB(255, 255, 255));
  ASSERT_TRUE(driver.StrokeAndFillPath(&context, &box, &red, &pen, &red));
  EXPECT_EQ(picture.At(4, 4), RGB(255, 0, 0));
  int dpi[2] = {0, 0};
  // The screen resolution does not depend on a context, so null is accepted here, unlike in the
  // drawing calls.
  ASSERT_TRUE(driver.GetResolution(nullptr, dpi));
  EXPECT_EQ(dpi[0], 96);
}

TEST(XDriverDisp, PaintsTheReviewedPicture) {
  velwin::testing::TempRoot root;
  Picture picture(240, 130);
  CPaintDC dc(picture.dc, nullptr);
  // A 4 x 2 picture: a colour ramp over black and white.
  testing_files::BmpLayout layout{.width = 4, .height = 2};
  // Row 0 in the file is the bottom one, as the height is positive: its pixels alternate black and
  // white. In the top row pixel n has byte n % 3 set, and bytes run blue, green, red, so the
  // pixels are blue, green, red, blue.
  layout.pixel = [](int row, int byte) {
    if (byte >= 12) return uint8_t(0);
    if (row == 0) return uint8_t(byte / 3 % 2 ? 255 : 0);
    return uint8_t(byte % 3 == byte / 3 % 3 ? 255 : 0);
  };
  const auto bmp = root.path() / "ramp.bmp";
  testing_files::WriteBmp(bmp, layout);
  {
    // The mini-GDI objects can be made only while this graphics object exists, hence the block;
    // the pixels are checked after it ends.
    CGraphics graphics(&dc);
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height.
    lf.lfHeight = -40;
    lf.lfWeight = FW_BOLD;
    const char16_t face[] = u"DejaVu Sans";
    // sizeof counts the terminating zero, so the name arrives complete.
    std::memcpy(lf.lfFaceName, face, sizeof face);
    CFont font(lf);
    CPath text;
    const int origin[2] = {10, 10};
    ASSERT_TRUE(text.AddText(u"Vel", font, origin));
    CSolidBrush blue(RGB(0, 0, 200));
    EXPECT_TRUE(graphics.FillPath(blue, text));

    // A ring: the outer ellipse, then the inner one run backwards.
    CPath ring, inner;
    // Both boxes are centred on (180, 50), which leaves a band 20 units high at the top and bottom
    // and 25 wide at the sides.
    ASSERT_TRUE(ring.AddEllipse(RECT{130, 10, 230, 90}));
    ASSERT_TRUE(inner.AddEllipse(RECT{155, 30, 205, 70}));
    inner.Reverse();
    // The inner figure starts with its own move point, so the joined list still holds two figures.
    // Their opposite directions give a winding of 1 - 1 = 0 in the hole.
    ring.points.insert(ring.points.end(), inner.points.begin(), inner.points.end());
    CHatchBrush red(1, RGB(220, 0, 0));  // hatches are solid on screen
    EXPECT_TRUE(graphics.FillPath(red, ring));

    CPath frame;
    ASSERT_TRUE(frame.AddRectangle(RECT{10, 70, 100, 120}));
    CPen green(0, 3, RGB(0, 160, 0), -1);
    EXPECT_TRUE(graphics.DrawPath(green, frame));

    // Scaled by the transform: the picture lands at (2 x 60, 2 x 50).
    CBitmap ramp(velwin::WindowsPath(bmp));
    ASSERT_TRUE(ramp.Load());
    ASSERT_TRUE(graphics.Scale(2, 2));
    // Doubled, the rectangle is (120, 100) to (200, 124), so each of the 4 x 2 source pixels
    // covers 20 x 12 picture pixels.
    EXPECT_TRUE(graphics.DrawBitmap(ramp, RECT{60, 50, 100, 62}));
  }
  // Spot checks that do not need the reference.
  EXPECT_EQ(picture.At(180, 20), RGB(220, 0, 0)) << "the ring";
  // The common centre of both ellipses; the check before it lies between their top edges, at 10
  // and 30.
  EXPECT_EQ(picture.At(180, 50), RGB(255, 255, 255)) << "the hole";
  EXPECT_EQ(picture.At(10, 95), RGB(0, 160, 0)) << "the frame's left side";
  EXPECT_EQ(picture.At(55, 95), RGB(255, 255, 255)) << "inside the frame";
  // Inside the first 20 x 12 cell. The next check, at y = 120, is below the row boundary at 112.
  EXPECT_EQ(picture.At(125, 105), RGB(0, 0, 255)) << "the picture's top left: blue";
  EXPECT_EQ(picture.At(125, 120), RGB(0, 0, 0)) << "its bottom left: black";

  const auto got = root.path() / "screen_backend.png";
  ASSERT_TRUE(picture.WritePng(got));
  const std::filesystem::path reference = std::filesystem::path(VEL_MINIGDI_REFERENCES) / "screen_backend.png";
  velwin::testing::UpdateReferenceIfAsked(got, reference);
  std::string why;
  EXPECT_TRUE(velwin::testing::PngMatches(got, reference, 0, 0, &why)) << why;
}

}  // namespace
}  // namespace Qvpf
