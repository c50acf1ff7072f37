// The PostScript back end: the text of its pieces, and what Ghostscript
// draws from them.
#include "xdriver_ps.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <fstream>

#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"
#include "xpath_test_kinds.h"

namespace Qvpf {
namespace {

namespace fs = std::filesystem;

using namespace testing_kinds;

// The buffer's content after one drawing call of a fresh back end.
struct Written {
  // The spooler is declared before the driver so that it is destroyed after it; the driver is
  // given its address.
  CXSpooler spooler;
  CXDriverPS driver;
  Written() {
    // Append refuses a null buffer, so one is opened before the driver is attached.
    CXSpooler::Open(spooler.buffer);
    driver.AttachSpooler(&spooler);
  }
  // The length decides, not the terminating zero, so a stray zero byte in the output would show up
  // in a comparison.
  std::string Text() const { return std::string(spooler.buffer->Text(), spooler.buffer->length); }
};

TEST(XDriverPS, PathText) {
  XPath curves{{0, 0, M}};
  // These are 13 points but only five segments. Counting points instead of segments would put a
  // line break into the expected text.
  for (int i = 0; i < 4; ++i) curves.insert(curves.end(), {{1, i, B}, {2, i, B}, {3, i, uint8_t(B | (i == 3 ? C : 0))}});
  XPath lines;
  for (int i = 0; i < 24; ++i) lines.push_back({i, 0, L});
  // The 24 lines are split into two halves because the break comes after segment 12 and again
  // after segment 24, at the very end.
  std::string twelve;
  for (int i = 0; i < 12; ++i) twelve += std::to_string(i) + " 0 lineto ";
  std::string second;
  for (int i = 12; i < 24; ++i) second += std::to_string(i) + " 0 lineto ";
  struct Case {
    const char* name;
    XPath path;
    std::string text;
  };
  const Case cases[] = {
      {"closed triangle", {{10, 10, M}, {20, 10, L}, {20, 20, uint8_t(L | C)}},
       "newpath\r\n10 10 moveto 20 10 lineto 20 20 lineto closepath\r\n"},
      {"four curves, the last closing: five segments, no break",
       curves,
       "newpath\r\n0 0 moveto 1 0 2 0 3 0 curveto 1 1 2 1 3 1 curveto 1 2 2 2 3 2 curveto "
       "1 3 2 3 3 3 curveto closepath\r\n"},
      {"a break after every twelfth segment", lines, "newpath\r\n" + twelve + "\r\n" + second + "\r\n"},
      {"an unknown kind draws nothing but closes", {{-5, 7, M}, {1, 1, uint8_t(0x08 | C)}, {3, 4, L}},
       "newpath\r\n-5 7 moveto closepath\r\n3 4 lineto "},
      {"a curve cut short draws nothing", {{0, 0, M}, {1, 1, B}, {2, 2, B}}, "newpath\r\n0 0 moveto "},
  };
  for (const Case& c : cases) EXPECT_EQ(XPsPathText(c.path), c.text) << c.name;
}

TEST(XDriverPS, ColorText) {
  const std::string pattern =
      "/specialpattern {<</PatternType 1/PaintType 2/TilingType 3/BBox [0 0 8 8] /XStep 8/YStep 8 /PaintProc{ pop "
      "8 8 true [ 1 0 0 1 0 0] {< ";
  const std::string patternEnd = " >} imagemask}\r\n>>matrix makepattern} def\r\n[/Pattern /DeviceRGB] setcolorspace\r\n";
  struct Case {
    XBrushInfo brush;
    std::string text;
  };
  // RGB(1, 2, 3) has three different channels, so swapped ones would be noticed. Hatch 3 stands
  // for the numbers without a mask of their own, and kind 2 for the brushes that set no colour.
  const Case cases[] = {
      {{0, RGB(255, 0, 0), -1}, "\r\n[/DeviceRGB] setcolorspace\r\n255 255 div 0 255 div 0 255 div setcolor\r\n"},
      {{0, RGB(1, 2, 3), -1}, "\r\n[/DeviceRGB] setcolorspace\r\n1 255 div 2 255 div 3 255 div setcolor\r\n"},
      {{1, RGB(0, 0, 255), 0},
       pattern + "11 88 11 88 11 88 11 88" + patternEnd + "0 255 div 0 255 div 255 255 div specialpattern setcolor\r\n"},
      {{1, 0, 1}, pattern + "AA 55 AA 55 AA 55 AA 55" + patternEnd + "0 255 div 0 255 div 0 255 div specialpattern setcolor\r\n"},
      {{1, 0, 2}, pattern + "EE 77 EE 77 EE 77 EE 77" + patternEnd + "0 255 div 0 255 div 0 255 div specialpattern setcolor\r\n"},
      {{1, 0, 3}, pattern + "FF FF FF FF FF FF FF FF" + patternEnd + "0 255 div 0 255 div 0 255 div specialpattern setcolor\r\n"},
      {{2, 0, 0}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(XPsColorText(c.brush), c.text) << c.brush.kind << "/" << c.brush.hatch;
}

TEST(XDriverPS, Ascii85) {
  struct Case {
    std::vector<uint8_t> bytes;
    std::string text;
  };
  // Twelve zero bytes are three short groups, while five zero bytes end in "!!", because a partial
  // group must not be shortened to a z.
  const Case cases[] = {
      {std::vector<uint8_t>(12, 0), "zzz"},
      {{0, 0, 0, 0, 0}, "z!!"},
      {{'M', 'a', 'n', ' '}, "9jqo^"},
      {{'s', 'u', 'r', 'e', '.'}, "F*2M7/c"},
      {{0xFF, 0xFF, 0xFF, 0xFF}, "s8W-!"},
      {{9, 8, 7, 6, 5, 4, 3, 2, 1}, ""},  // length only: 12 characters
  };
  for (const Case& c : cases) {
    std::string out;
    XPsAscii85(c.bytes.data(), c.bytes.size(), &out);
    if (c.text.empty()) {
      // Nine bytes are two full groups of 5 characters and a tail of one byte, which takes 2.
      EXPECT_EQ(out.size(), 12u);
    } else {
      EXPECT_EQ(out, c.text);
    }
  }
}

TEST(XDriverPS, StrokeWritesTheExampleAndEmptyPathsNothing) {
  Written w;
  const XPath triangle{{10, 10, M}, {20, 10, L}, {20, 20, uint8_t(L | C)}};
  const XBrushInfo red{0, RGB(255, 0, 0), -1};
  const XPenInfo pen{0, 3};
  ASSERT_TRUE(w.driver.StrokePath(nullptr, &triangle, &red, &pen));
  EXPECT_EQ(w.Text(),
            "1 setlinejoin\r\n\r\n[/DeviceRGB] setcolorspace\r\n255 255 div 0 255 div 0 255 div setcolor\r\n"
            "3 setlinewidth\r\nnewpath\r\n10 10 moveto 20 10 lineto 20 20 lineto closepath\r\nstroke\r\n");

  // One back end takes all the refused calls, so the single check at the end proves that none of
  // them wrote even a part of its text.
  Written none;
  const XPath empty;
  EXPECT_FALSE(none.driver.StrokePath(nullptr, &empty, &red, &pen));
  EXPECT_FALSE(none.driver.FillPath(nullptr, &empty, &red));
  EXPECT_FALSE(none.driver.FillPath(nullptr, nullptr, &red));
  EXPECT_FALSE(none.driver.StrokeAndFillPath(nullptr, &empty, &red, &pen, &red));
  // The size is valid and the bits are there, so only the depth of 8 bits can be the reason for
  // the refusal.
  const BITMAPINFOHEADER eight{40, 2, 2, 1, 8, 0, 0, 0, 0, 0, 0};
  const uint8_t bits[16] = {};
  const XImage image{&eight, bits};
  const RECT r{0, 0, 10, 10};
  EXPECT_FALSE(none.driver.DrawBitmap(nullptr, &r, &image, SRCCOPY));
  EXPECT_EQ(none.Text(), "");
}

TEST(XDriverPS, FillIsThePathThenTheColourInDeviceSpace) {
  Written w;
  const XPath box{{0, 0, M}, {4, 0, L}, {4, 4, uint8_t(L | C)}};
  const XBrushInfo blue{0, RGB(0, 0, 255), -1};
  ASSERT_TRUE(w.driver.FillPath(nullptr, &box, &blue));
  // The helpers have tests of their own; this one pins the order of the pieces. The path stands
  // before initmatrix, the colour after it.
  EXPECT_EQ(w.Text(), XPsPathText(box) + "gsave\r\ninitmatrix\r\n" + XPsColorText(blue) + "fill\r\ngrestore\r\n");
}

TEST(XDriverPS, ResolutionIsThePrintQuality) {
  CXDriverPS driver;
  DEVMODEW dm{};
  dm.dmPrintQuality = 600;
  const XDrawContext context{nullptr, &dm, nullptr};
  // The start values differ from every expected result, so a call that wrote nothing would be
  // noticed.
  int out[2] = {-7, -7};
  ASSERT_TRUE(driver.GetResolution(&context, out));
  EXPECT_EQ(out[0], 600);
  EXPECT_EQ(out[1], 600);
  dm.dmPrintQuality = -3;  // a quality keyword stays negative
  ASSERT_TRUE(driver.GetResolution(&context, out));
  EXPECT_EQ(out[0], -3);
  const XDrawContext none{nullptr, nullptr, nullptr};
  // Both refused calls, one without a DEVMODE and one without a context, must leave this value
  // alone.
  out[0] = 5;
  EXPECT_FALSE(driver.GetResolution(&none, out));
  EXPECT_FALSE(driver.GetResolution(nullptr, out));
  EXPECT_EQ(out[0], 5);
}

// Ghostscript draws the buffer on a 200 x 200 point page at 72 dpi, device
// pixels with y growing downwards as the graphics object hands them over.
struct GsPage {
  fs::path dir;
  cairo_surface_t* png = nullptr;
  explicit GsPage(const std::string& body) {
    // The process id keeps test processes that run side by side apart. Within one process only one
    // page may exist at a time, as a second would use the same directory and the first destructor
    // would remove it.
    dir = fs::temp_directory_path() / ("xdriver_ps_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    {
      std::ofstream ps(dir / "page.ps", std::ios::binary);
      // The flip maps y to 200 - y, so a probe at pixel (x, y) of the image looks at the same
      // coordinates that were given to the driver. The inner block closes the stream, which puts
      // the whole file on disk before Ghostscript reads it.
      ps << "%!PS\n<< /PageSize [200 200] >> setpagedevice\n0 200 translate 1 -1 scale\n" << body << "\nshowpage\n";
    }
    // At 72 dpi one point is one pixel, and one alpha bit turns smoothing off, so the probes can
    // compare exact colours.
    const auto run = velwin::testing::RunTool(
        "gs -q -dSAFER -dNOPAUSE -dBATCH -r72 -dGraphicsAlphaBits=1 -sDEVICE=png16m -sOutputFile=" +
        velwin::testing::ShellQuoted(dir / "page.png") + " " + velwin::testing::ShellQuoted(dir / "page.ps"));
    // A constructor cannot use the ASSERT macros, so failures are only recorded here and the test
    // stops at its own check of ok().
    EXPECT_EQ(run.exit_code, 0) << run.out;
    EXPECT_EQ(run.out.find("Error"), std::string::npos) << run.out;
    // cairo returns an error surface rather than null when the file cannot be read, so ok() and
    // the destructor work in that case too.
    png = cairo_image_surface_create_from_png((dir / "page.png").c_str());
  }
  ~GsPage() {
    cairo_surface_destroy(png);
    std::error_code ignored;
    // The overload with an error code does not throw, as a destructor must not.
    fs::remove_all(dir, ignored);
  }
  bool ok() const { return cairo_surface_status(png) == CAIRO_STATUS_SUCCESS; }
  COLORREF At(int x, int y) const {
    // The stride counts bytes, so the row offset is added before the cast to 32-bit pixels. There
    // is no range check: x and y must lie on the page.
    const auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) +
                                                        y * cairo_image_surface_get_stride(png));
    const uint32_t p = row[x];
    // cairo keeps red in bits 16 to 23 and COLORREF in the lowest byte, hence the repacking.
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  int Count(RECT r, COLORREF c) const {
    int n = 0;
    // Right and bottom are excluded, as usual for a RECT: 120 to 180 is 60 columns.
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) n += At(x, y) == c;
    return n;
  }
};

TEST(XDriverPS, GhostscriptDrawsFillsStrokesHatchesAndImages) {
  Written w;
  const XPath triangle{{10, 10, M}, {90, 10, L}, {10, 90, uint8_t(L | C)}};
  const XPath square{{110, 10, M}, {190, 10, L}, {190, 90, L}, {110, 90, uint8_t(L | C)}};
  const XPath line{{10, 180, M}, {190, 180, L}};
  const XBrushInfo red{0, RGB(255, 0, 0), -1};
  const XBrushInfo hatched{1, RGB(0, 128, 0), 1};
  const XBrushInfo blue{0, RGB(0, 0, 255), -1};
  const XPenInfo pen{0, 6};
  ASSERT_TRUE(w.driver.FillPath(nullptr, &triangle, &red));
  ASSERT_TRUE(w.driver.FillPath(nullptr, &square, &hatched));
  ASSERT_TRUE(w.driver.StrokePath(nullptr, &line, &blue, &pen));
  // A 3 x 2 image, bottom row first: white, black, yellow below red, green, blue.
  const uint8_t bits[2 * 12] = {255, 255, 255, 0, 0, 0, 0, 255, 255, 0, 0, 0,  // padding last
                                0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0};
  const BITMAPINFOHEADER header{40, 3, 2, 1, 24, 0, 0, 0, 0, 0, 0};
  const XImage image{&header, bits};
  // 60 x 40 pixels for 3 x 2 samples make squares of 20, and the probes at x 30, 50, 70 and y 110,
  // 130 hit their centres.
  const RECT destination{20, 100, 80, 140};
  ASSERT_TRUE(w.driver.DrawBitmap(nullptr, &destination, &image, SRCCOPY));

  GsPage page(w.Text());
  ASSERT_TRUE(page.ok());
  const COLORREF white = RGB(255, 255, 255);
  struct Probe {
    int x, y;
    COLORREF color;
  };
  // The pen of width 6 at y 180 covers 177 to 183, so 186 must be white. The probe at x 85 lies
  // just right of the image.
  const Probe probes[] = {
      {20, 20, RGB(255, 0, 0)},  {80, 80, white},  // the triangle and beyond its diagonal
      {100, 180, RGB(0, 0, 255)}, {100, 186, white},
      {30, 110, RGB(255, 0, 0)}, {50, 110, RGB(0, 255, 0)}, {70, 110, RGB(0, 0, 255)},
      {30, 130, white},          {50, 130, RGB(0, 0, 0)}, {70, 130, RGB(255, 255, 0)},
      {85, 120, white},
  };
  for (const Probe& p : probes) EXPECT_EQ(page.At(p.x, p.y), p.color) << p.x << "," << p.y;
  // The checkerboard hatch covers half of the square, the rest stays white.
  const RECT inside{120, 20, 180, 80};
  const int green = page.Count(inside, RGB(0, 128, 0)), blank = page.Count(inside, white);
  // The sum fails if a single pixel has a third colour; half of the 3600 is the 1800 expected
  // below.
  EXPECT_EQ(green + blank, 60 * 60);
  EXPECT_NEAR(green, 1800, 60);
}

}  // namespace
}  // namespace Qvpf
