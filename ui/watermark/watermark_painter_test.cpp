// The watermark painter: its geometry by table, the preview picture against
// a reviewed reference, and the same watermark printed as PostScript and
// drawn by Ghostscript, which must land where the screen drew it.
#include "watermark_painter.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "mini_bitmap.h"
#include "minigdi_test_files.h"
#include "model/testing/table_model_mgr.h"
#include "pclxl/testing/reader/pxl_reader.h"
#include "pclxl/testing/pxl_test_streams.h"
#include "velwin/paths.h"
#include "velwin/testing/png_compare.h"
#include "velwin/testing/temp_root.h"
#include "velwin/testing/tool_run.h"

namespace Qvpf {
namespace {

using testing_files::Picture;

// Checks the painter at three levels: its arithmetic with fixed numbers, its pixels on an
// in-memory page, and its print output drawn again by an independent reader. TextMark supplies the
// settings that the tests start from and then alter, and Preview the page with its chain of
// drawing objects. The two print tests draw one mark twice, on the screen page and through a print
// DC into a spooler, and then compare the pictures pixel by pixel. Both allow a small distance
// between the inks, because the renderers decide differently which edge pixels a shape covers.
WatermarkSettings TextMark(const char16_t* text) {
  WatermarkSettings s{};
  s.type = kWmText;
  // copy() writes no terminator; the zeroed struct provides it for texts shorter than the array.
  std::u16string(text).copy(s.text, 64);
  s.font.lfHeight = 36;  // points
  s.font.lfWeight = FW_BOLD;
  const char16_t face[] = u"DejaVu Sans";
  // sizeof counts bytes and includes the terminator, so the face name arrives complete.
  std::memcpy(s.font.lfFaceName, face, sizeof face);
  s.color = RGB(200, 0, 0);
  s.angle = 30;
  s.scale = 100;
  // At this density red 200 becomes 222 and the zero channels 102, which is the ink colour the
  // print tests look for.
  s.density = 60;
  s.position = 4;
  s.border = kWmBorderSquare;
  return s;
}

// A preview run on a page picture of 300 x 400 screen pixels.
struct Preview {
  // The order of these members matters: each one is built from those above it, and they are
  // destroyed in reverse.
  Picture page{300, 400};
  CPaintDC dc{page.dc, nullptr};
  CGraphics graphics{&dc};
  // Page size and page rectangle agree and the margins are zero, so the page's centre is (150,
  // 200) in the expectations.
  CWatermarkPainter painter{&graphics, page.dc, SIZE{300, 400}, RECT{0, 0, 300, 400}, RECT{0, 0, 0, 0}};
};

// The cases share one painter and change its settings step by step, so each block depends on what
// the one before left behind or put back.
TEST(WatermarkPainter, Geometry) {
  Preview p;
  CWatermarkPainter& painter = p.painter;
  painter.settings = TextMark(u"Draft");

  // 36 points at 96 dpi: 48 pixels; the border 7 % of them when bold.
  EXPECT_EQ(painter.ScaledFont().lfHeight, -48);
  EXPECT_FLOAT_EQ(painter.BorderWidth(), 48 * 0.07f);
  painter.settings.font.lfWeight = FW_NORMAL;
  EXPECT_FLOAT_EQ(painter.BorderWidth(), 48 * 0.06f);
  // A bitmap mark has no frame, so the width is 0 although the font is still set.
  painter.settings.type = kWmBitmap;
  EXPECT_EQ(painter.BorderWidth(), 0);
  painter.settings.type = kWmText;

  struct Turn {
    int16_t angle;
    SIZE same_as;  // the rotated size of 100 x 20 at this angle
  };
  // The border must not be a circle here, since RotatedSize would then return its input unchanged.
  painter.settings.border = kWmBorderOff;
  // At 45 degrees both sides are 120 * 0.7071, truncated to 84. The other three angles have to
  // fold to the same box.
  const SIZE at45 = [&] { painter.settings.angle = 45; return painter.RotatedSize(SIZE{100, 20}); }();
  for (int16_t angle : {135, 225, 315}) {
    painter.settings.angle = angle;
    const SIZE r = painter.RotatedSize(SIZE{100, 20});
    EXPECT_TRUE(r.cx == at45.cx && r.cy == at45.cy) << angle;
  }
  painter.settings.angle = 90;
  // Guards the truncation at a right angle: a cosine slightly below zero would make this 19.
  EXPECT_EQ(painter.RotatedSize(SIZE{100, 20}).cx, 20);
  painter.settings.border = kWmBorderCircle;
  EXPECT_EQ(painter.RotatedSize(SIZE{100, 20}).cx, 100) << "circles keep their size";
  // The diagonal of 30 x 40 is 50, plus the border of 2.
  EXPECT_EQ(painter.BorderedSize(SIZE{30, 40}, 2).cx, 52);
  painter.settings.border = kWmBorderSquare;
  // 30 * 1.2 is 36, plus the border of 2.
  EXPECT_EQ(painter.BorderedSize(SIZE{30, 40}, 2).cx, 38);

  struct Colour {
    int16_t density;
    BYTE inColor;
    COLORREF color;
  };
  // Full density keeps the colour and zero density gives white. The grey case takes 0.3 of the red
  // 200, which is 60.
  const Colour colours[] = {{100, 1, RGB(200, 0, 0)}, {0, 1, RGB(255, 255, 255)}, {60, 1, RGB(222, 102, 102)},
                            {100, 0, RGB(60, 60, 60)}};
  for (const Colour& c : colours) {
    painter.settings.density = c.density;
    painter.inColor = c.inColor;
    EXPECT_EQ(painter.MarkColor(), c.color) << c.density << "/" << int(c.inColor);
  }
  painter.inColor = 1;

  // The anchors, in centred coordinates with y upwards.
  struct Place {
    int32_t position, horizontal, vertical;
    float x, y;
  };
  // Offsets count tenths of a millimetre, so 100 of them are 10 mm or about 37.8 pixels.
  const float tenMm = 100 * 0.03937008f * 96 / 10;
  const Place places[] = {
      {4, 0, 0, 0, 0},
      {4, 0, 100, 0, tenMm},
      {4, -100, 0, -tenMm, 0},
      {0, 0, 0, 20 - 150, 200 - 10},  // left top: the box of 40 x 20 in the corner
      {8, 0, 0, 150 - 20, 10 - 200},
      {42, 0, 0, 0, 0},  // not an anchor: the centre
  };
  for (const Place& c : places) {
    painter.settings.position = c.position;
    painter.settings.horizontal = c.horizontal;
    painter.settings.vertical = c.vertical;
    // Starts away from the expected zeros, so an output that was never written would show up.
    float x = -1, y = -1;
    painter.Anchor(SIZE{40, 20}, 0, &x, &y);
    EXPECT_NEAR(x, c.x, 0.01) << c.position;
    EXPECT_NEAR(y, c.y, 0.01) << c.position;
  }

  // The placement maps the watermark's centre to the anchor on the page.
  painter.SetPlacement(-20, -10, 0, 0, 30);
  POINT centre{20, 10};
  XFORM t = p.graphics.transform;
  // Written out by hand with GDI's row vector rule: x' = x * eM11 + y * eM21 + eDx.
  const float mappedX = float(centre.x) * t.eM11 + float(centre.y) * t.eM21 + t.eDx;
  const float mappedY = float(centre.x) * t.eM12 + float(centre.y) * t.eM22 + t.eDy;
  EXPECT_NEAR(mappedX, 150, 0.01);
  EXPECT_NEAR(mappedY, 200, 0.01);
  painter.SetPlacement(-20, -10, 0, tenMm, 0);
  t = p.graphics.transform;
  EXPECT_NEAR(20 * t.eM12 + 10 * t.eM22 + t.eDy, 200 - tenMm, 0.01) << "a positive vertical offset moves up";

  RECT r{};
  // A non-zero offset leaves the repeat flag as the only reason for the refusal that follows.
  painter.settings.horizontal = 10;
  painter.settings.repeatOnWholePage = true;
  EXPECT_FALSE(painter.GetPlacement(&r));
  painter.settings.repeatOnWholePage = false;
  // Now the flag is off, and the two zero offsets alone cause the refusal.
  painter.settings.horizontal = painter.settings.vertical = 0;
  EXPECT_FALSE(painter.GetPlacement(&r));
  EXPECT_FALSE(painter.DrawThumbnail()) << "thumbnail scale 1";

  painter.settings.text[0] = 0;
  EXPECT_TRUE(painter.DrawTextMark()) << "an empty text draws nothing";
}

TEST(WatermarkPainter, RepeatedMarksCoverThePageAndThumbnailsShowAShadow) {
  // Repeated over the page: ink in every quarter of it, whatever the anchor.
  for (const int32_t border : {kWmBorderOff, kWmBorderSquare, kWmBorderCircle}) {
    Preview p;
    p.painter.settings = TextMark(u"Copy");
    // 14 points are 19 pixels at 96 dpi, small enough for several cells on the page.
    p.painter.settings.font.lfHeight = 14;
    p.painter.settings.border = border;
    // The top left anchor would keep a single mark in one corner, so ink in the other quarters
    // shows that the anchor is ignored.
    p.painter.settings.position = 0;
    p.painter.settings.repeatOnWholePage = true;
    ASSERT_TRUE(p.painter.DrawTextMark()) << border;
    int quarters[4] = {0, 0, 0, 0};
    for (int y = 0; y < 400; ++y)
      for (int x = 0; x < 300; ++x) quarters[(y >= 200) * 2 + (x >= 150)] += p.page.At(x, y) != RGB(255, 255, 255);
    for (int q = 0; q < 4; ++q) EXPECT_GT(quarters[q], 200) << "border " << border << ", quarter " << q;
  }
  // The thumbnail: a light grey shadow, the mark in blue over it, at the
  // page's centre.
  Preview p;
  p.painter.settings = TextMark(u"Draft");
  // Full density leaves blue and grey unlightened, so they can be compared exactly below.
  p.painter.settings.density = 100;
  p.painter.thumbnailScale = 0.5f;
  ASSERT_TRUE(p.painter.DrawThumbnail());
  int blue = 0, grey = 0;
  // Starts inside out, so the first inked pixel sets all four sides.
  RECT box{300, 400, 0, 0};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) {
      const COLORREF c = p.page.At(x, y);
      blue += c == RGB(0, 0, 255);
      // 200 is the 0xC8 the painter uses for each channel of the shadow.
      grey += c == RGB(200, 200, 200);
      if (c != RGB(255, 255, 255))
        box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y), std::max<LONG>(box.right, x),
                   std::max<LONG>(box.bottom, y)};
    }
  EXPECT_GT(blue, 100);
  EXPECT_GT(grey, 20);
  // The tolerance leaves room for the shadow, which lies about 3 pixels to the right and below and
  // pulls the centre of the ink with it.
  EXPECT_NEAR((box.left + box.right) / 2, 150, 6);
  EXPECT_NEAR((box.top + box.bottom) / 2, 200, 6);
  EXPECT_LT(box.right - box.left, 150) << "drawn at half size";
}

TEST(WatermarkPainter, BitmapMarksIgnoreTheAngleAndRefuseBadFiles) {
  velwin::testing::TempRoot root;
  Preview p;
  CWatermarkPainter& painter = p.painter;
  painter.settings = TextMark(u"");
  painter.settings.type = kWmBitmap;
  // Set on purpose: a bitmap mark is placed with angle 0, so this value must have no effect on the
  // transform.
  painter.settings.angle = 45;
  // Full density keeps the black picture from being lightened.
  painter.settings.density = 100;
  testing_files::BmpLayout layout{.width = 20, .height = 10, .ppm = 3780};
  const auto bmp = root.path() / "mark.bmp";
  testing_files::WriteBmp(bmp, layout);  // black
  velwin::WindowsPath(bmp).copy(painter.settings.bitmapPath, 260);
  ASSERT_TRUE(painter.DrawBitmapMark());
  // eM12 carries the sine of the angle, so it is exactly zero only when nothing is turned.
  EXPECT_EQ(p.graphics.transform.eM12, 0.0f) << "not turned";
  EXPECT_EQ(p.page.At(150, 200), RGB(0, 0, 0)) << "drawn at the centre";
  // The picture covers x from 140 to 159, so 139 is the first pixel outside it on the left.
  EXPECT_EQ(p.page.At(150 - 11, 200), RGB(255, 255, 255));
  RECT extent{};
  ASSERT_TRUE(painter.GetExtent(&extent));
  EXPECT_EQ(extent.right, 20) << "3780 pixels a metre are 96 dpi: one screen pixel each";
  EXPECT_EQ(extent.bottom, 10);
  painter.settings.scale = 0;
  EXPECT_FALSE(painter.DrawBitmapMark());
  // Put back so that the next refusal comes from the file and not from the scale.
  painter.settings.scale = 100;
  testing_files::BmpLayout bad = layout;
  bad.bits = 16;
  // Overwrites the file under the same path. The painter loads it anew on each call, so the
  // settings need no change.
  testing_files::WriteBmp(bmp, bad);
  EXPECT_FALSE(painter.DrawBitmapMark());
  EXPECT_FALSE(painter.GetExtent(&extent));
}

// What Ghostscript draws of PostScript text on a page of w x h pixels at
// 96 dpi, y downwards.
bool GhostscriptPage(const std::filesystem::path& dir, const std::string& body, int w, int h,
                     std::vector<uint32_t>* pixels) {
  {
    // The page is given in points: 300 x 400 pixels at 96 dpi are 225 x 300. Moving to the top
    // edge and scaling by 0.75 and -0.75 lets the body use pixels with y downwards. The inner
    // block closes the stream, so the file is complete before gs reads it.
    std::ofstream ps(dir / "page.ps", std::ios::binary);
    ps << "%!PS\n<< /PageSize [" << w * 0.75 << " " << h * 0.75 << "] >> setpagedevice\n0 " << h * 0.75
       << " translate 0.75 -0.75 scale\n"
       << body << "\nshowpage\n";
  }
  // One alpha bit turns off smoothing, so edges get no blended colours and the later colour check
  // can be exact. The resolution of 96 makes one unit of the body one pixel.
  const auto run = velwin::testing::RunTool(
      "gs -q -dSAFER -dNOPAUSE -dBATCH -r96 -dGraphicsAlphaBits=1 -sDEVICE=png16m -sOutputFile=" +
      velwin::testing::ShellQuoted(dir / "page.png") + " " + velwin::testing::ShellQuoted(dir / "page.ps"));
  // The output is searched as well as the exit code, so a PostScript error that is only printed
  // also fails the test.
  if (run.exit_code != 0 || run.out.find("Error") != std::string::npos) {
    ADD_FAILURE() << run.out;
    return false;
  }
  // cairo returns a surface object even when reading fails, so the status has to be asked, and the
  // surface is destroyed in either case.
  cairo_surface_t* png = cairo_image_surface_create_from_png((dir / "page.png").c_str());
  const bool ok = cairo_surface_status(png) == CAIRO_STATUS_SUCCESS && cairo_image_surface_get_width(png) == w &&
                  cairo_image_surface_get_height(png) == h;
  if (ok) {
    pixels->resize(size_t(w) * size_t(h));
    // Rows are found by cairo's stride, which may be larger than the width. Each pixel is a 32-bit
    // word with red above green above blue, and the mask drops the top byte.
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        (*pixels)[size_t(y) * size_t(w) + size_t(x)] =
            reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(png) + y * cairo_image_surface_get_stride(png))[x] &
            0xFFFFFF;
  }
  cairo_surface_destroy(png);
  return ok;
}

TEST(WatermarkPainter, PreviewMatchesTheReferenceAndPrintLandsWhereTheScreenDrew) {
  velwin::testing::TempRoot root;
  const WatermarkSettings mark = TextMark(u"Vel Draft");
  {
    Preview p;
    p.painter.settings = mark;
    ASSERT_TRUE(p.painter.DrawTextMark());
    const auto got = root.path() / "preview.png";
    ASSERT_TRUE(p.page.WritePng(got));
    const std::filesystem::path reference = std::filesystem::path(VEL_WATERMARK_REFERENCES) / "text_preview.png";
    // Runs before the comparison, so a reference renewed on request is the one compared with.
    velwin::testing::UpdateReferenceIfAsked(got, reference);
    std::string why;
    EXPECT_TRUE(velwin::testing::PngMatches(got, reference, 0, 0, &why)) << why;
  }
  // The same watermark at print time, at 96 dpi so that pixels line up.
  Picture screen(300, 400);
  {
    CPaintDC dc(screen.dc, nullptr);
    CGraphics graphics(&dc);
    CWatermarkPainter painter(&graphics, screen.dc, SIZE{300, 400}, RECT{0, 0, 300, 400}, RECT{0, 0, 0, 0});
    painter.settings = mark;
    ASSERT_TRUE(painter.DrawTextMark());
  }
  Qvpf::testing::TableModelMgr model;
  // Selects the PostScript output through the model's options, which the print DC is given.
  model.options["PDLKind"] = "PS";
  DEVMODEW dm{};
  // With print and screen at the same resolution, the last scaling of the transform is 1 and
  // coordinates can be compared directly.
  dm.dmPrintQuality = 96;
  HDC memory = CreateCompatibleDC(nullptr);
  CXSpooler spooler;
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  {
    CPrintDC dc(memory, &model, &dm);
    // The spooler has to be attached before anything is drawn, as it collects the output read
    // below.
    dc.spooler = &spooler;
    CGraphics graphics(&dc);
    CWatermarkPainter painter(&graphics, memory, SIZE{300, 400}, RECT{0, 0, 300, 400}, RECT{0, 0, 0, 0});
    painter.settings = mark;
    ASSERT_TRUE(painter.DrawTextMark());
  }
  // The block above has already ended the print DC, which was built on this memory DC.
  DeleteDC(memory);
  std::vector<uint32_t> printed;
  ASSERT_TRUE(GhostscriptPage(root.path(), spooler.buffer->Text(), 300, 400, &printed));
  // gs paints every pixel a shape touches, cairo those whose centres lie
  // inside: a pixel inked by one must have ink of the other within one
  // pixel, and gs's ink is the mark's colour.
  const COLORREF white = RGB(255, 255, 255), ink = RGB(222, 102, 102);
  // Turns 0xRRGGBB into a COLORREF, which has red in the lowest byte, so both pictures compare in
  // one format.
  auto gsAt = [&](int x, int y) {
    const uint32_t g = printed[size_t(y) * 300 + size_t(x)];
    return RGB((g >> 16) & 0xFF, (g >> 8) & 0xFF, g & 0xFF);
  };
  // Looks at the 3 x 3 pixels around a point. The bounds are tested before inked is called,
  // because the callbacks index the pictures directly.
  auto near = [](int x, int y, auto&& inked) {
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (x + dx >= 0 && x + dx < 300 && y + dy >= 0 && y + dy < 400 && inked(x + dx, y + dy)) return true;
    return false;
  };
  auto onScreen = [&](int x, int y) { return screen.At(x, y) != white; };
  auto onPaper = [&](int x, int y) { return gsAt(x, y) != white; };
  int inked = 0, stray = 0, otherColour = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) {
      inked += onScreen(x, y);
      // Counts in both directions: screen ink missing on paper, and paper ink with nothing near it
      // on screen.
      stray += (onScreen(x, y) && !near(x, y, onPaper)) || (onPaper(x, y) && !near(x, y, onScreen));
      otherColour += onPaper(x, y) && gsAt(x, y) != ink;
    }
  // Two blank pages would have no stray pixels at all, so a minimum of ink is required too.
  EXPECT_GT(inked, 2000);
  EXPECT_LT(stray, 20) << "of " << inked;
  EXPECT_EQ(otherColour, 0);
}

// Same mark and same page as in the PostScript test, but the output is read by the tests' own PCL
// XL reader.
TEST(WatermarkPainter, PclXlLandsWhereTheScreenDrew) {
  const WatermarkSettings mark = TextMark(u"Vel Draft");
  Picture screen(300, 400);
  {
    CPaintDC dc(screen.dc, nullptr);
    CGraphics graphics(&dc);
    CWatermarkPainter painter(&graphics, screen.dc, SIZE{300, 400}, RECT{0, 0, 300, 400}, RECT{0, 0, 0, 0});
    painter.settings = mark;
    ASSERT_TRUE(painter.DrawTextMark());
  }
  Qvpf::testing::TableModelMgr model;
  // The option that makes the print DC write PCL XL operators instead of PostScript.
  model.options["PDLKind"] = "PCL";
  DEVMODEW dm{};
  dm.dmPrintQuality = 96;
  HDC memory = CreateCompatibleDC(nullptr);
  CXSpooler spooler;
  ASSERT_TRUE(CXSpooler::Open(spooler.buffer));
  {
    CPrintDC dc(memory, &model, &dm);
    dc.spooler = &spooler;
    CGraphics graphics(&dc);
    CWatermarkPainter painter(&graphics, memory, SIZE{300, 400}, RECT{0, 0, 300, 400}, RECT{0, 0, 0, 0});
    painter.settings = mark;
    ASSERT_TRUE(painter.DrawTextMark());
  }
  DeleteDC(memory);
  // The operators on a page of 300 x 400 units at 96 units an inch, read and
  // drawn by the reader of the tests (in format mode: the operators always
  // take 16-bit point pairs, which its strict mode reserves for large ones).
  using namespace pxl_testing;
  // The spooler holds only the drawing operators, so the test puts the bytes that open a page
  // before them and the closing byte after them. Job then wraps the page into a complete stream.
  std::vector<uint8_t> page = Hex("C0 00 F8 28  D5 00 C0 9E 42 AB AA D3 42 F8 2F  C0 01 F8 30  43");
  page.insert(page.end(), spooler.buffer->Data(), spooler.buffer->Data() + spooler.buffer->length);
  page.push_back(0x44);
  std::vector<uint8_t> job = Job(page);
  const std::vector<uint8_t> session = Hex(kSessionHex), at96 = Hex("D1 60 00 60 00 F8 89");
  // Finds the session bytes in the finished job and overwrites them in place, so nothing after
  // them moves. This sets the units that the page coordinates are read in.
  std::copy(at96.begin(), at96.end(), std::search(job.begin(), job.end(), session.begin(), session.end()));
  const Result r = ReadPclXl(job, Options{});
  ASSERT_TRUE(r.ok()) << r.Describe();
  // An ASSERT, since pages[0] is read below and must exist.
  ASSERT_EQ(r.pages.size(), 1u);
  // GoogleTest evaluates the streamed message only on failure, so front() is not called on an
  // empty list.
  EXPECT_TRUE(r.notes.empty()) << r.notes.front();
  const Page& printed = r.pages[0];
  // The loops below read 300 x 400 pixels, so a page of another size has to stop the test here.
  ASSERT_EQ(printed.width, 300);
  ASSERT_EQ(printed.height, 400);
  // Fills get an outline two pixels wide in their colour: a pixel inked by
  // one must have ink of the other within two pixels, in the mark's colour.
  const COLORREF white = RGB(255, 255, 255), ink = RGB(222, 102, 102);
  auto paper = [&](int x, int y) {
    const uint32_t p = printed.At(x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // As in the PostScript test, but with 5 x 5 pixels to allow for the wider outline.
  auto near = [](int x, int y, auto&& inked) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (x + dx >= 0 && x + dx < 300 && y + dy >= 0 && y + dy < 400 && inked(x + dx, y + dy)) return true;
    return false;
  };
  auto onScreen = [&](int x, int y) { return screen.At(x, y) != white; };
  auto onPaper = [&](int x, int y) { return paper(x, y) != white; };
  int inked = 0, stray = 0, otherColour = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) {
      inked += onScreen(x, y);
      stray += (onScreen(x, y) && !near(x, y, onPaper)) || (onPaper(x, y) && !near(x, y, onScreen));
      // Only the paper is checked for colour: each inked pixel there must be exactly the lightened
      // red.
      otherColour += onPaper(x, y) && paper(x, y) != ink;
    }
  EXPECT_GT(inked, 2000);
  EXPECT_LT(stray, 20) << "of " << inked;
  EXPECT_EQ(otherColour, 0);
}

}  // namespace
}  // namespace Qvpf
