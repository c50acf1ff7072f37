/*
 * Draws through the public window and GDI calls and checks the pixels that end up on a top-level
 * window's bitmap. Most cases follow one path: make a window, pump its messages so that it is
 * erased, draw through a device context, then take a snapshot and compare single pixels. Expected
 * text positions are computed from the same font metrics the drawing uses, so those checks do not
 * depend on a fixed font size. Two cases compare a whole window with a stored picture instead and
 * allow small differences in the glyphs.
 */
#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "velwin/controls.h"
#include "velwin/paint.h"
#include "velwin/sysparams.h"
#include "velwin/testing/png_compare.h"
#include "window/window_test_util.h"

namespace velwin::testing {
namespace {

// The fixture gives each test a known background, the dialog face colour, and a way to read pixels
// back as 0xRRGGBB.
class Painting : public WindowTest {
 protected:
  // The base class is set up first because Probe makes a window. The brush belongs to the window
  // class, so setting it through one window serves those made later from the same class.
  void SetUp() override {
    WindowTest::SetUp();
    // Windows of this class erase to the dialog colour.
    SetClassLongPtrW(Probe(), GCLP_HBRBACKGROUND, COLOR_BTNFACE + 1);
  }
  HWND Probe() {
    // Made on first use and then reused; one pixel and not visible, it exists only to reach the
    // class.
    if (!probe_) probe_ = MakeAt(WS_POPUP, {0, 0, 1, 1});
    return probe_;
  }
  // The picture of a top-level window.
  struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    // Rows are stored top to bottom without gaps. There is no range check, so x and y must lie
    // inside the picture.
    uint32_t At(int x, int y) const { return px[size_t(y) * width + x]; }
  };
  // Uses EXPECT because a fatal assertion cannot be used in a function that returns a value; after
  // a failure the caller still gets the picture.
  static Picture Snap(HWND w) {
    Picture p;
    EXPECT_TRUE(paint::SnapshotPixels(w, &p.width, &p.height, &p.px));
    return p;
  }
  // A COLORREF keeps red in the low byte and a snapshot keeps it in the high one: RGB(255, 0, 0)
  // is 0x0000FF and becomes 0xFF0000.
  static uint32_t Px(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
  HWND probe_ = nullptr;
};

TEST_F(Painting, PaintErasesWithTheClassBrushInsideBeginPaint) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 40, 30});
  // Drops the messages that came with creating the window, so the check below sees only what Pump
  // delivers.
  Take();
  Pump();
  // The order matters: the erase arrives after WM_PAINT because BeginPaint sends it from inside
  // the paint handler.
  EXPECT_EQ(Of(w, Take()), (std::vector<UINT>{WM_PAINT, WM_ERASEBKGND}));
  const Picture p = Snap(w);
  ASSERT_EQ(p.width, 40);
  EXPECT_EQ(p.At(0, 0), Px(GetSysColor(COLOR_BTNFACE)));
  // The opposite corner shows that the erase reached the whole client area.
  EXPECT_EQ(p.At(39, 29), Px(GetSysColor(COLOR_BTNFACE)));
  RECT r;
  EXPECT_FALSE(GetUpdateRect(w, &r, FALSE)) << "BeginPaint validated";
}

TEST_F(Painting, ShapesAndLinesLandOnExactPixels) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 40, 40});
  Pump();
  HDC dc = GetDC(w);
  const RECT fill{2, 2, 6, 5};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  EXPECT_EQ(FillRect(dc, &fill, red), 1);
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(dc, blue);
  // With the hollow brush Rectangle leaves its inside alone, so the check at (15, 12) can expect
  // the background.
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  EXPECT_TRUE(Rectangle(dc, 10, 10, 20, 15));
  MoveToEx(dc, 0, 30, nullptr);
  EXPECT_TRUE(LineTo(dc, 10, 30));
  RECT focus{25, 25, 35, 35};
  // Three pictures frame the two focus calls: before, with the dots, and after the second call has
  // inverted them back.
  const Picture before = Snap(w);
  DrawFocusRect(dc, &focus);
  const Picture dotted = Snap(w);
  DrawFocusRect(dc, &focus);
  const Picture after = Snap(w);
  // The pen is still selected here, so the context is given back before the pen is deleted.
  ReleaseDC(w, dc);
  DeleteObject(red);
  DeleteObject(blue);

  const uint32_t face = Px(GetSysColor(COLOR_BTNFACE));
  const struct {
    int x, y;
    uint32_t expected;
  } cases[] = {
      {2, 2, 0xFF0000},  {5, 4, 0xFF0000},  {6, 4, face},  {5, 5, face},       // the fill ends before right/bottom
      {10, 10, 0x0000FF}, {19, 14, 0x0000FF}, {20, 14, face}, {15, 12, face},  // outline only, hollow inside
      {0, 30, 0x0000FF},  {9, 30, 0x0000FF},  {10, 30, face},                  // a line leaves out its end
  };
  for (const auto& c : cases) EXPECT_EQ(before.At(c.x, c.y), c.expected) << c.x << "," << c.y;
  // 25 + 25 is even, so the corner is inverted; its neighbour at 26 + 25 is odd and stays.
  EXPECT_EQ(dotted.At(25, 25), face ^ 0xFFFFFF);
  EXPECT_EQ(dotted.At(26, 25), face);
  EXPECT_EQ(after.px, before.px) << "a focus rectangle drawn twice is gone";
}

// A pattern brush tiles its bitmap from the context's origin, on a memory
// bitmap and on a window.
TEST_F(Painting, PatternBrushTilesItsBitmap) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = 2;
  // A negative height stores the top row first, so the colours below read as they appear: red and
  // green above, blue and white beneath.
  info.bmiHeader.biHeight = -2;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP tile = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(tile, nullptr);
  const uint32_t colours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
  std::memcpy(bits, colours, sizeof colours);
  HBRUSH pattern = CreatePatternBrush(tile);
  ASSERT_NE(pattern, nullptr);

  HDC memory = CreateCompatibleDC(nullptr);
  // Five by three is no multiple of the 2 by 2 tile, so the last column and the last row show a
  // cut tile.
  info.bmiHeader.biWidth = 5;
  info.bmiHeader.biHeight = -3;
  void* canvas = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &canvas, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, target);
  const RECT all{0, 0, 5, 3};
  EXPECT_EQ(FillRect(memory, &all, pattern), 1);
  const auto* px = static_cast<const uint32_t*>(canvas);
  // The colour repeats with the remainders of x and y: pixel (4, 1) takes index 1 * 2 + 0 = 2,
  // blue. The mask leaves the unused top byte out of the comparison.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_EQ(px[y * 5 + x] & 0xFFFFFF, colours[(y % 2) * 2 + x % 2]) << x << "," << y;
  // A bitmap should not be deleted while it is selected, so the old one goes back first.
  SelectObject(memory, old);
  DeleteObject(target);
  DeleteDC(memory);

  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 20, 20});
  Pump();
  HDC dc = GetDC(w);
  // The odd left edge tells the two possible origins apart. Counted from the context's origin, (3,
  // 4) is the tile's second column, green; counted from the rectangle's corner it would be red.
  const RECT some{3, 4, 9, 8};
  EXPECT_EQ(FillRect(dc, &some, pattern), 1);
  ReleaseDC(w, dc);
  const Picture shown = Snap(w);
  EXPECT_EQ(shown.At(3, 4) & 0xFFFFFF, colours[1]);
  EXPECT_EQ(shown.At(4, 4) & 0xFFFFFF, colours[0]);
  EXPECT_EQ(shown.At(4, 5) & 0xFFFFFF, colours[2]);
  DeleteObject(pattern);
  DeleteObject(tile);
}

TEST_F(Painting, ChildrenAreClippedToTheirParentsClientArea) {
  // The one-pixel border leaves a client area from 1 to 48, and the child placed at 20 therefore
  // starts at 21 on the bitmap.
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE | WS_BORDER, {0, 0, 50, 50});
  HWND child = MakeAt(WS_CHILD | WS_VISIBLE, {20, 20, 80, 80}, top, 1);
  Pump();
  HDC dc = GetDC(child);
  // Larger than the child and its parent, so only clipping can stop the fill.
  const RECT all{0, 0, 100, 100};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  const Picture p = Snap(top);
  EXPECT_EQ(p.At(21, 21), 0u) << "the child's own area";
  // The last client pixel on the diagonal, directly before the border at 49.
  EXPECT_EQ(p.At(48, 48), 0u);
  EXPECT_EQ(p.At(49, 49), Px(GetSysColor(COLOR_WINDOWFRAME))) << "the parent's border stays";
  EXPECT_EQ(p.At(10, 10), Px(GetSysColor(COLOR_BTNFACE)));
}

TEST_F(Painting, DialogFaceIsTahoma) {
  HDC dc = GetDC(nullptr);
  LOGFONTW lf{};
  lf.lfHeight = -11;
  const char16_t shell[] = u"MS Shell Dlg";
  std::copy(std::begin(shell), std::end(shell), lf.lfFaceName);
  HFONT font = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(dc, font);
  // The structure is followed by its strings in the same buffer, hence the extra room; the
  // alignment suits the structure laid over it.
  alignas(8) BYTE buffer[1024];
  auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer);
  ASSERT_GT(GetOutlineTextMetricsW(dc, sizeof buffer, otm), 0u);
  // The member is typed as a pointer but holds an offset from the start of the structure, so it is
  // added to the buffer's address.
  const auto* family = reinterpret_cast<const char16_t*>(buffer + reinterpret_cast<uintptr_t>(otm->otmpFamilyName));
  EXPECT_EQ(std::u16string(family), u"Tahoma");
  SelectObject(dc, old);
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
}

TEST_F(Painting, DrawTextMeasuresAsItDraws) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  Pump();
  HDC dc = GetDC(w);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  SIZE extent;
  GetTextExtentPoint32W(dc, u"Paper size", 10, &extent);

  // An empty box is enough here, because a single line is never wrapped and the call sets right
  // and bottom itself.
  RECT calc{0, 0, 0, 0};
  EXPECT_EQ(DrawTextW(dc, u"Paper &size", -1, &calc, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
  EXPECT_EQ(calc.right, extent.cx) << "the prefix mark takes no room";
  // Two pixels of slack hold "Paper size" but not a third word, so the five words wrap to two, two
  // and one.
  RECT wrap{0, 0, extent.cx + 2, 0};
  EXPECT_EQ(DrawTextW(dc, u"Paper size Paper size Paper", -1, &wrap, DT_CALCRECT | DT_WORDBREAK), 3 * tm.tmHeight);
  // CR LF must count as one break; counted as two it would give four lines.
  RECT lines{0, 0, 500, 0};
  EXPECT_EQ(DrawTextW(dc, u"one\r\ntwo\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
  RECT narrow{0, 0, extent.cx / 2, 20};
  DrawTextW(dc, u"Paper size", -1, &narrow, DT_CALCRECT | DT_SINGLELINE | DT_END_ELLIPSIS);
  EXPECT_LE(narrow.right, extent.cx / 2) << "shortened with an ellipsis to fit";

  // Centred, with the access key underlined under its letter only.
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  RECT box{0, 0, 200, 40};
  DrawTextW(dc, u"&OK", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  SIZE ok, o;
  GetTextExtentPoint32W(dc, u"OK", 2, &ok);
  GetTextExtentPoint32W(dc, u"O", 1, &o);
  ReleaseDC(w, dc);
  const Picture p = Snap(w);
  // The same integer divisions as in DrawTextW, so both round alike.
  const int left = (200 - ok.cx) / 2, top = (40 - tm.tmHeight) / 2;
  const int rule = top + tm.tmAscent + 1;
  EXPECT_EQ(p.At(left, rule), 0u);
  // The rule stops before left + o.cx, which makes this its last pixel.
  EXPECT_EQ(p.At(left + o.cx - 1, rule), 0u);
  EXPECT_NE(p.At(left + o.cx + 1, rule), 0u) << "K is not underlined";
  // Starts at the right edge, so a window without any black pixel fails the upper bound below.
  int ink_left = 200;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      if (p.At(x, y) == 0) ink_left = std::min(ink_left, x);
  // The small range allows for a glyph whose ink starts slightly off its origin.
  EXPECT_GE(ink_left, left - 1);
  EXPECT_LE(ink_left, left + 2) << "centred by the measured width";
}

// A dialog's static with Chinese and Latin text in the dialog face: the
// ideographs come from a face that has them, against the reviewed picture
// (at most 40 pixels may differ, by any amount: hinting may move glyph
// pixels between FreeType versions).
TEST_F(Painting, AChineseLineIsDrawnFromAFaceThatHasIt) {
  HWND top = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 180, 20});
  HWND text = CreateWindowExW(0, u"Static", u"打印机设置 Printer 文字", WS_CHILD | WS_VISIBLE | SS_LEFT, 2, 2, 176, 16,
                              top, nullptr, nullptr, nullptr);
  // The font is set before the messages are pumped, so the static paints in the dialog face.
  SendMessageW(text, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
  Pump();
  std::string why;
  EXPECT_TRUE(SnapshotMatches(top, std::filesystem::path(VEL_PAINT_REFERENCES) / "chinese_line.png", 40, 255,
                                       &why))
      << why;
}

// DT_EDITCONTROL: a last line the rectangle cannot hold whole is left out,
// and with DT_END_ELLIPSIS (the About page's comment, DT_WORDBREAK |
// DT_EDITCONTROL | DT_END_ELLIPSIS) the last line drawn ends in dots.
TEST_F(Painting, EditControlTextDrawsOnlyWholeLines) {
  HWND w = MakeAt(WS_POPUP | WS_VISIBLE, {0, 0, 200, 100});
  Pump();
  HDC dc = GetDC(w);
  SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  TEXTMETRICW tm;
  GetTextMetricsW(dc, &tm);
  const int h = tm.tmHeight;
  SIZE extent;
  GetTextExtentPoint32W(dc, u"Paper size", 10, &extent);
  // Rows with ink in [top, bottom) of columns [left, right).
  auto ink = [&](int left, int right, int top, int bottom) {
    const Picture p = Snap(w);
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += p.At(x, y) == 0;
    return n;
  };
  const struct {
    const char* name;
    UINT format;
    int drawn;  // lines
  } cases[] = {
      {"as a static draws it", DT_LEFT, 3},
      {"as an edit control draws it", DT_EDITCONTROL, 2},
  };
  int left = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Two and a half lines high: the third line starts inside the box but cannot be held whole.
    RECT box{left, 0, left + 60, 2 * h + h / 2};
    EXPECT_EQ(DrawTextW(dc, u"one\ntwo\nthree", -1, &box, c.format), c.drawn * h);
    EXPECT_GT(ink(left, left + 60, h, 2 * h), 0) << "the second line";
    // Without DT_EDITCONTROL the upper part of the third line shows, clipped at the box; with it
    // that half line must stay blank.
    EXPECT_EQ(ink(left, left + 60, 2 * h, 2 * h + h / 2) > 0, c.drawn == 3) << "the cut third line";
    // Boxes are 60 wide and move by 70, so one case cannot leave ink in the other's columns.
    left += 70;
  }
  // Three wrapped lines into two: the second ends in dots, inside the box.
  RECT box{0, 50, extent.cx + 2, 50 + 2 * h};
  EXPECT_EQ(DrawTextW(dc, u"Paper size Paper size Paper", -1, &box, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS),
            2 * h);
  ReleaseDC(w, dc);
  const Picture p = Snap(w);
  // Stays -1 when the second line has no ink, which the assertion below reports before last is
  // used as a column.
  int last = -1;
  for (int x = 0; x < 200; ++x)
    for (int y = 50 + h; y < 50 + 2 * h; ++y)
      if (p.At(x, y) == 0) last = std::max(last, x);
  ASSERT_GE(last, 0);
  // The box ends before extent.cx + 2, so this is the last column the dots may touch.
  EXPECT_LE(last, extent.cx + 1);
  // The last ink column is a dot's: ink only near the baseline.
  for (int y = 50 + h; y < 50 + h + tm.tmAscent - 2; ++y) EXPECT_NE(p.At(last, y), 0u) << y;
}

// The picture of a small dialog-like window, compared with the reviewed
// reference: at most 40 pixels may differ, each channel by at most 64 (the
// font's hinting may move a glyph's pixel between FreeType versions).
TEST_F(Painting, SnapshotMatchesTheReviewedPicture) {
  // Made without WS_VISIBLE, so that the hook below is in place before the window is first shown
  // and painted.
  HWND top = MakeAt(WS_POPUP | WS_CAPTION | WS_SYSMENU, {0, 0, 160, 110});
  SetWindowTextW(top, u"Settings");
  HWND frame = MakeAt(WS_CHILD | WS_VISIBLE, {8, 8, 140, 50}, top, 1, WS_EX_CLIENTEDGE);
  (void)frame;
  // Handles the top window's WM_PAINT alone and returns no value for the rest, the child's
  // messages included.
  MessageHook() = [top](HWND h, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (h != top || msg != WM_PAINT) return std::nullopt;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc, TRANSPARENT);
    RECT button{40, 52, 115, 75};
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH);
    DrawTextW(dc, u"&Defaults", -1, &button, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    RECT check{120, 55, 133, 68};
    DrawFrameControl(dc, &check, DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED);
    RECT radio{138, 55, 151, 68};
    DrawFrameControl(dc, &radio, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    EndPaint(h, &ps);
    return 0;
  };
  ShowWindow(top, SW_SHOW);
  const std::string name = "snapshot_dialog.png";
  const std::filesystem::path reference = std::filesystem::path(VEL_PAINT_REFERENCES) / name;
  // Written to the temporary directory, so a run leaves the reference alone unless the variable
  // below is set.
  const std::filesystem::path got = std::filesystem::temp_directory_path() / ("vel-" + name);
  ASSERT_TRUE(paint::SnapshotPng(top, got.string()));
  // With the variable set the new picture replaces the reference first, and the comparison then
  // matches by construction.
  if (std::getenv("VEL_UPDATE_REFERENCES")) std::filesystem::copy_file(got, reference, std::filesystem::copy_options::overwrite_existing);

  // Both pictures decoded by cairo, not by our writer.
  cairo_surface_t* a = cairo_image_surface_create_from_png(got.c_str());
  cairo_surface_t* b = cairo_image_surface_create_from_png(reference.c_str());
  // On failure cairo returns a surface in an error state, not null, so the status has to be asked
  // before any pixel is read.
  ASSERT_EQ(cairo_surface_status(a), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_surface_status(b), CAIRO_STATUS_SUCCESS) << reference;
  const int w = cairo_image_surface_get_width(a), h = cairo_image_surface_get_height(a);
  ASSERT_EQ(w, cairo_image_surface_get_width(b));
  ASSERT_EQ(h, cairo_image_surface_get_height(b));
  int differing = 0;
  for (int y = 0; y < h; ++y) {
    // The stride counts bytes, so it is applied to the byte pointer before the cast to pixels.
    const auto* ra = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
    const auto* rb = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
    for (int x = 0; x < w; ++x) {
      // Looks at the three colour channels and leaves out alpha; the break makes a pixel count
      // once however many channels differ.
      for (int shift : {0, 8, 16}) {
        const int d = std::abs(int((ra[x] >> shift) & 0xFF) - int((rb[x] >> shift) & 0xFF));
        if (d > 0) {
          ++differing;
          EXPECT_LE(d, 64) << x << "," << y;
          break;
        }
      }
    }
  }
  EXPECT_LE(differing, 40);
  cairo_surface_destroy(a);
  cairo_surface_destroy(b);
  std::filesystem::remove(got);

  const std::string dump = paint::DumpState(top);
  // The style is WS_POPUP, WS_CAPTION and WS_SYSMENU, plus the 10000000 of WS_VISIBLE that
  // ShowWindow added.
  EXPECT_NE(dump.find("\"Settings\" style=90C80000 visible enabled focused rect=(0,0)-(160,110)"), std::string::npos)
      << dump;
  // The child was placed at (8,8)-(140,50) in client coordinates; the dump adds the client origin,
  // (3,26), and gives (11,34)-(143,76).
  EXPECT_NE(dump.find("\n  VelTest.Painting.SnapshotMatchesTheReviewedPicture id=1 \"\" style=50000000 visible enabled "
                      "rect=(11,34)-(143,76)"),
            std::string::npos)
      << dump;
}

}  // namespace
}  // namespace velwin::testing
