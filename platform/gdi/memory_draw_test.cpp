// Drawing on memory device contexts: recorded paths as GetPath gives them,
// fills and strokes in the 24-bit picture, glyph outlines, world
// transforms and stretched pictures.
#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "velwin/gdi_path.h"
#include "velwin/last_error.h"
#include "velwin/paint.h"

namespace {

// A memory context with a white 24-bit picture selected.
struct Canvas24 {
  // The constructor fills these and the destructor undoes them, so a canvas covers one test case
  // and needs no cleanup by the caller.
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HGDIOBJ old = nullptr;
  // Points straight at the pixel memory of the DIB section. The bitmap owns that memory, so the
  // pointer dies with DeleteObject in the destructor.
  uint8_t* bits = nullptr;
  int w, h;
  Canvas24(int width, int height) : w(width), h(height) {
    dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    // The negative height makes the rows run top-down, so row y starts at y * Stride() and At
    // needs no flipping.
    info.bmiHeader = BITMAPINFOHEADER{40, w, -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* p = nullptr;
    bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &p, nullptr, 0);
    bits = static_cast<uint8_t*>(p);
    std::memset(bits, 0xFF, Stride() * size_t(h));
    // The previous bitmap is kept so that the destructor can select it back before deleting this
    // one; a bitmap still selected into a context cannot be deleted properly.
    old = SelectObject(dc, bitmap);
  }
  ~Canvas24() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  // DIB rows are padded to a multiple of four bytes. A width of 10 gives 30 bytes of pixels and a
  // stride of (30 + 3) / 4 * 4 = 32; a width of 16 gives 48 with no padding.
  size_t Stride() const { return (size_t(w) * 3 + 3) / 4 * 4; }
  COLORREF At(int x, int y) const {
    const uint8_t* p = bits + size_t(y) * Stride() + 3 * size_t(x);
    // The bytes of a 24-bit DIB pixel lie in the order blue, green, red, so they are swapped to
    // build the COLORREF.
    return RGB(p[2], p[1], p[0]);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) n += At(x, y) == c;
    return n;
  }
  // Right and bottom are exclusive, as in other RECTs: a single pixel at (3, 4) gives {3, 4, 4,
  // 5}. When the colour does not occur, the starting value {w, h, 0, 0} comes back, with left
  // beyond right.
  RECT Box(COLORREF c) const {  // the bounds of the pixels of the colour
    RECT r{w, h, 0, 0};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (At(x, y) == c) r = RECT{std::min<LONG>(r.left, x), std::min<LONG>(r.top, y), std::max<LONG>(r.right, x + 1),
                                    std::max<LONG>(r.bottom, y + 1)};
    return r;
  }
};

// A path as two parallel arrays: types[i] tells how points[i] is reached, with PT_CLOSEFIGURE
// added on the last point of a closed figure.
struct Recorded {
  std::vector<POINT> points;
  std::vector<BYTE> types;
};

// Reads the finished path in two calls: a count of 0 asks for the number of points, then the
// arrays are sized and filled. An error (-1) or an empty path gives an empty record, which then
// fails the caller's comparison.
Recorded PathOf(HDC dc) {
  Recorded r;
  const int n = GetPath(dc, nullptr, nullptr, 0);
  if (n <= 0) return r;
  r.points.resize(size_t(n));
  r.types.resize(size_t(n));
  EXPECT_EQ(GetPath(dc, r.points.data(), r.types.data(), n), n);
  return r;
}

// POINT has no equality operator, so the points are turned into pairs that EXPECT_EQ can compare
// and print.
std::vector<std::pair<LONG, LONG>> Pairs(const std::vector<POINT>& points) {
  std::vector<std::pair<LONG, LONG>> out;
  for (const POINT& p : points) out.emplace_back(p.x, p.y);
  return out;
}

TEST(MemoryPaths, RecordedAsGetPathGivesThem) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*draw)(HDC);
    std::vector<POINT> points;
    std::vector<BYTE> types;
  };
  const Case cases[] = {
      {"lines closed",
       [](HDC dc) {
         MoveToEx(dc, 1, 2, nullptr);
         LineTo(dc, 10, 2);
         LineTo(dc, 10, 20);
         // Closing adds no point of its own. It marks the last one, so three points are expected
         // and the third carries PT_CLOSEFIGURE.
         CloseFigure(dc);
       },
       {{1, 2}, {10, 2}, {10, 20}},
       {PT_MOVETO, PT_LINETO, BYTE(PT_LINETO | PT_CLOSEFIGURE)}},
      {"a curve from the current position",
       [](HDC dc) {
         MoveToEx(dc, 0, 0, nullptr);
         // Two control points and the end point. The curve's start is the current position,
         // recorded as PT_MOVETO, which makes four points in the path.
         const POINT c[] = {{5, 0}, {10, 5}, {10, 10}};
         PolyBezierTo(dc, c, 3);
       },
       {{0, 0}, {5, 0}, {10, 5}, {10, 10}},
       {PT_MOVETO, PT_BEZIERTO, PT_BEZIERTO, PT_BEZIERTO}},
      {"a rectangle",
       [](HDC dc) { Rectangle(dc, 2, 3, 12, 8); },
       {{2, 3}, {2, 8}, {12, 8}, {12, 3}},
       {PT_MOVETO, PT_LINETO, PT_LINETO, BYTE(PT_LINETO | PT_CLOSEFIGURE)}},
      {"two figures",
       [](HDC dc) {
         MoveToEx(dc, 0, 0, nullptr);
         LineTo(dc, 4, 0);
         // A second move starts a new figure without closing the first, so neither figure has the
         // close flag.
         MoveToEx(dc, 7, 7, nullptr);
         LineTo(dc, 9, 9);
       },
       {{0, 0}, {4, 0}, {7, 7}, {9, 9}},
       {PT_MOVETO, PT_LINETO, PT_MOVETO, PT_LINETO}},
  };
  // A new canvas for each case keeps one path or current position from leaking into the next. The
  // rectangle case expects the corners counter-clockwise from the top left, with right and bottom
  // at their full values 12 and 8.
  for (const Case& c : cases) {
    Canvas24 canvas(16, 16);
    ASSERT_TRUE(BeginPath(canvas.dc));
    c.draw(canvas.dc);
    // GetPath answers for a finished path; between BeginPath and EndPath it fails.
    EXPECT_EQ(GetPath(canvas.dc, nullptr, nullptr, 0), -1) << "the bracket is still open";
    ASSERT_TRUE(EndPath(canvas.dc));
    const Recorded r = PathOf(canvas.dc);
    EXPECT_EQ(Pairs(r.points), Pairs(c.points)) << c.name;
    EXPECT_EQ(r.types, c.types) << c.name;
    // 16 x 16 = 256 pixels, still as white as the constructor left them.
    EXPECT_EQ(canvas.Count(RGB(255, 255, 255)), 256) << c.name << ": recording draws nothing";
  }
  Canvas24 canvas(16, 16);
  BeginPath(canvas.dc);
  Ellipse(canvas.dc, 0, 0, 10, 10);
  EndPath(canvas.dc);
  const Recorded ellipse = PathOf(canvas.dc);
  // One starting point and four Beziers of three points each: 1 + 4 * 3 = 13.
  ASSERT_EQ(ellipse.points.size(), 13u);
  EXPECT_EQ(ellipse.types.back(), PT_BEZIERTO | PT_CLOSEFIGURE);
  // Room for 4 of the 13 points: the call must fail as a whole rather than hand back a part of the
  // path.
  POINT small[4];
  BYTE kinds[4];
  EXPECT_EQ(GetPath(canvas.dc, small, kinds, 4), -1);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_BUFFER_OVERFLOW));
  // AbortPath also discards a path whose bracket is already closed, after which there is nothing
  // for GetPath to read.
  ASSERT_TRUE(AbortPath(canvas.dc));
  EXPECT_EQ(GetPath(canvas.dc, nullptr, nullptr, 0), -1);
}

TEST(MemoryPaths, FillsAndStrokes) {
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), white = RGB(255, 255, 255);
  {  // A filled rectangle covers [left, right) x [top, bottom).
    Canvas24 canvas(20, 20);
    HBRUSH brush = CreateSolidBrush(red);
    HGDIOBJ old = SelectObject(canvas.dc, brush);
    BeginPath(canvas.dc);
    Rectangle(canvas.dc, 3, 4, 13, 9);
    EndPath(canvas.dc);
    ASSERT_TRUE(FillPath(canvas.dc));
    // 10 columns (3 to 12) by 5 rows (4 to 8) are 50 pixels; the right and bottom edges stay out.
    EXPECT_EQ(canvas.Count(red), 50);
    const RECT box = canvas.Box(red);
    EXPECT_TRUE(box.left == 3 && box.top == 4 && box.right == 13 && box.bottom == 9);
    EXPECT_FALSE(FillPath(canvas.dc)) << "the path is used up";
    // The brush has to leave the context before it is deleted.
    SelectObject(canvas.dc, old);
    DeleteObject(brush);
  }
  {  // Two squares one inside the other, run the same way: a ring by the
     // alternate rule, a full square by winding.
    for (int mode : {ALTERNATE, WINDING}) {
      Canvas24 canvas(20, 20);
      // The stock DC brush takes its colour from the context, so there is no brush object to
      // create or delete here.
      SelectObject(canvas.dc, GetStockObject(DC_BRUSH));
      SetDCBrushColor(canvas.dc, blue);
      SetPolyFillMode(canvas.dc, mode);
      BeginPath(canvas.dc);
      Rectangle(canvas.dc, 0, 0, 20, 20);
      // Inside this square a point is enclosed twice in the same direction. The alternate rule
      // counts an even number of crossings and leaves it out, 400 - 100 = 300; winding sees 2,
      // which is not zero, and fills all 400.
      Rectangle(canvas.dc, 5, 5, 15, 15);
      EndPath(canvas.dc);
      ASSERT_TRUE(FillPath(canvas.dc));
      EXPECT_EQ(canvas.Count(blue), mode == ALTERNATE ? 300 : 400) << mode;
      EXPECT_EQ(canvas.At(10, 10), mode == ALTERNATE ? white : blue);
    }
  }
  {  // A pen of width 3 strokes a horizontal line three pixels thick.
    Canvas24 canvas(20, 20);
    // Centred on y = 10, a width of 3 covers rows 9, 10 and 11, so the exclusive bottom of the box
    // is 12. The ends of the line are left unchecked.
    HPEN pen = CreatePen(PS_SOLID, 3, red);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    BeginPath(canvas.dc);
    MoveToEx(canvas.dc, 5, 10, nullptr);
    LineTo(canvas.dc, 15, 10);
    EndPath(canvas.dc);
    ASSERT_TRUE(StrokePath(canvas.dc));
    const RECT box = canvas.Box(red);
    EXPECT_EQ(box.top, 9);
    EXPECT_EQ(box.bottom, 12);
    EXPECT_EQ(canvas.At(10, 10), red);
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
  {  // A dashed pen one pixel wide: 18 pixels drawn, then 6 left.
    Canvas24 canvas(60, 4);
    HPEN pen = CreatePen(PS_DASH, 1, red);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    // No bracket is open here, so LineTo draws at once instead of recording.
    ASSERT_TRUE(MoveToEx(canvas.dc, 0, 1, nullptr));
    ASSERT_TRUE(LineTo(canvas.dc, 48, 1));
    // The pattern repeats every 24 pixels: x = 0 to 17 drawn, 18 to 23 left, 24 to 41 drawn, 42 to
    // 47 left. The samples sit on the first and last pixel of these runs, so a shift by one is
    // caught.
    for (int x : {0, 17, 24, 41}) EXPECT_EQ(canvas.At(x, 1), red) << x;
    for (int x : {18, 23, 42, 47}) EXPECT_EQ(canvas.At(x, 1), white) << x;
    SelectObject(canvas.dc, old);
    DeleteObject(pen);
  }
  {  // Brushes the picture cannot paint are refused, not drawn another way.
    Canvas24 canvas(8, 8);
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, red);
    HGDIOBJ old = SelectObject(canvas.dc, hatch);
    BeginPath(canvas.dc);
    Rectangle(canvas.dc, 0, 0, 8, 8);
    EndPath(canvas.dc);
    EXPECT_FALSE(FillPath(canvas.dc));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
    // 8 x 8 = 64: the refused fill must not have touched a pixel.
    EXPECT_EQ(canvas.Count(white), 64);
    SelectObject(canvas.dc, old);
    DeleteObject(hatch);
  }
}

TEST(MemoryPaths, TextOutlinesFillLikeTheTextTheyCameFrom) {
  LOGFONTW lf{};
  // A negative height asks for the character height rather than the cell height, here 40 units.
  lf.lfHeight = -40;
  lf.lfWeight = FW_BOLD;
  const char16_t face[] = u"DejaVu Sans";
  // The size of the array includes the terminating null, so the copied name is terminated.
  std::memcpy(lf.lfFaceName, face, sizeof face);
  HFONT font = CreateFontIndirectW(&lf);
  Canvas24 outlined(120, 60), drawn(120, 60);
  // The same font in both contexts, so that any difference comes from the way of drawing and not
  // from the glyphs.
  for (Canvas24* c : {&outlined, &drawn}) SelectObject(c->dc, font);
  SelectObject(outlined.dc, GetStockObject(DC_BRUSH));
  // The outlines are filled with the brush, while the drawn text below takes the text colour; both
  // are set to black to be comparable.
  SetDCBrushColor(outlined.dc, RGB(0, 0, 0));
  ASSERT_TRUE(BeginPath(outlined.dc));
  // Inside the bracket this paints nothing; the glyph outlines are added to the path that FillPath
  // uses below.
  ASSERT_TRUE(TextOutW(outlined.dc, 5, 5, u"Wag", 3));
  ASSERT_TRUE(EndPath(outlined.dc));
  EXPECT_GT(GetPath(outlined.dc, nullptr, nullptr, 0), 20);
  ASSERT_TRUE(FillPath(outlined.dc));
  SetTextColor(drawn.dc, RGB(0, 0, 0));
  ASSERT_TRUE(TextOutW(drawn.dc, 5, 5, u"Wag", 3));
  // The outlines and the rendered glyphs come from the same hinted faces:
  // the filled outlines cover nearly the same pixels.
  int both = 0, either = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 120; ++x) {
      // Pure black counts as covered and any other value does not.
      const bool a = outlined.At(x, y) == 0, b = drawn.At(x, y) == 0;
      both += a && b;
      either += a || b;
    }
  // Makes sure a real amount of text was painted, so that the ratio below is not taken from a few
  // stray pixels.
  EXPECT_GT(either, 400);
  // The shared pixels must exceed 90 percent of those covered in either picture: with 1000 in
  // either, at least 901 in both. Integer products avoid rounding.
  EXPECT_GT(both * 100, either * 90) << both << " of " << either;
  for (Canvas24* c : {&outlined, &drawn}) SelectObject(c->dc, GetStockObject(WHITE_BRUSH));
  // Both canvases outlive the font, so it is taken out of their contexts before it is deleted.
  SelectObject(outlined.dc, GetStockObject(DEFAULT_GUI_FONT));
  SelectObject(drawn.dc, GetStockObject(DEFAULT_GUI_FONT));
  DeleteObject(font);
}

TEST(MemoryPaths, WorldTransform) {
  Canvas24 canvas(8, 8);
  // Maps x to 2x + 10 and y to 2y, so (1, 0) becomes (12, 0) and (-3, 4) becomes (4, 8).
  const XFORM shift{2, 0, 0, 2, 10, 0};  // Translate (10, 0) then Scale (2, 2), composed
  EXPECT_FALSE(SetWorldTransform(canvas.dc, &shift)) << "needs the advanced mode";
  // The return value is the previous mode, which also shows that a new context starts as
  // compatible.
  EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_ADVANCED), GM_COMPATIBLE);
  ASSERT_TRUE(SetWorldTransform(canvas.dc, &shift));
  struct Case {
    POINT in, out;
  };
  const Case cases[] = {{{1, 0}, {12, 0}}, {{0, 0}, {10, 0}}, {{-3, 4}, {4, 8}}};
  for (const Case& c : cases) {
    // LPtoDP converts in place, so it works on a copy of the constant case.
    POINT p = c.in;
    ASSERT_TRUE(LPtoDP(canvas.dc, &p, 1));
    EXPECT_TRUE(p.x == c.out.x && p.y == c.out.y) << p.x << "," << p.y;
  }
  EXPECT_FALSE(BeginPath(canvas.dc)) << "drawing does not follow a world transform";
  EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_COMPATIBLE), 0) << "not while the transform is not the identity";
  // With eM22 at 0 the determinant is 0 and the transform cannot be inverted, so it is refused.
  const XFORM flat{1, 0, 0, 0, 0, 0};
  EXPECT_FALSE(SetWorldTransform(canvas.dc, &flat));
  const XFORM identity{1, 0, 0, 1, 0, 0};
  XFORM got{};
  ASSERT_TRUE(GetWorldTransform(canvas.dc, &got));
  // The refused transform must have left the earlier one in place, with its offset of 10.
  EXPECT_EQ(got.eDx, 10.0f);
  // The order matters: the transform has to be the identity again before the compatible mode is
  // accepted.
  ASSERT_TRUE(SetWorldTransform(canvas.dc, &identity));
  EXPECT_EQ(SetGraphicsMode(canvas.dc, GM_COMPATIBLE), GM_ADVANCED);
  EXPECT_TRUE(BeginPath(canvas.dc));
  EXPECT_TRUE(AbortPath(canvas.dc));
}

TEST(MemoryPaths, StretchDIBits) {
  // A 2 x 2 picture, bottom row first: blue, green below red, white.
  const uint8_t rgb[16] = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0};
  BITMAPINFO info{};
  // The positive height means bottom-up rows. Two pixels take 6 bytes, padded to 8, which is why
  // there are two zero bytes after each row.
  info.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // BITMAPINFO holds one colour entry; the three that follow it make room for a table of four.
  struct {
    BITMAPINFO info;
    RGBQUAD more[3];
  } indexed{};
  indexed.info.bmiHeader = BITMAPINFOHEADER{40, 2, 2, 1, 8, BI_RGB, 0, 0, 0, 4, 0};
  // An RGBQUAD lies in the order blue, green, red, so the entries are blue, green, red and white.
  const RGBQUAD table[4] = {{255, 0, 0, 0}, {0, 255, 0, 0}, {0, 0, 255, 0}, {255, 255, 255, 0}};
  std::memcpy(indexed.info.bmiColors, table, sizeof table);
  // Each row is two indices padded to four bytes: the bottom row is blue, green and the top row is
  // red, white, the same picture as the 24-bit one.
  const uint8_t index8[8] = {0, 1, 0, 0, 2, 3, 0, 0};
  const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  struct Case {
    const char* name;
    const BITMAPINFO* info;
    const void* bits;
    int destWidth;
    COLORREF topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"24 bits", &info, rgb, 4, red, white, blue, green},
      {"8 bits", &indexed.info, index8, 4, red, white, blue, green},
      {"mirrored", &info, rgb, -4, white, red, green, blue},
  };
  for (const Case& c : cases) {
    Canvas24 canvas(10, 10);
    // With a negative width the picture runs leftwards from x, so starting at 6 with -4 covers
    // columns 2 to 5, the same as starting at 2 with 4.
    const int x = c.destWidth < 0 ? 6 : 2;
    // The result counts the source rows used, 2, not the 4 destination rows.
    EXPECT_EQ(StretchDIBits(canvas.dc, x, 3, c.destWidth, 4, 0, 0, 2, 2, c.bits, c.info, DIB_RGB_COLORS, SRCCOPY), 2)
        << c.name;
    // Each source pixel grows to a 2 x 2 block: columns 2-3 and 4-5, rows 3-4 and 5-6. The four
    // samples take one pixel from each block.
    EXPECT_EQ(canvas.At(2, 3), c.topLeft) << c.name;
    EXPECT_EQ(canvas.At(5, 4), c.topRight) << c.name;
    EXPECT_EQ(canvas.At(3, 6), c.bottomLeft) << c.name;
    EXPECT_EQ(canvas.At(4, 5), c.bottomRight) << c.name;
    // Of 100 white pixels 16 are overwritten, and the white source pixel brings 4 back, leaving
    // 88.
    EXPECT_EQ(canvas.Count(white), 100 - 16 + 4) << c.name << ": only the 4 x 4 destination";
  }
  Canvas24 canvas(4, 4);
  // A raster operation other than a plain copy is refused with 0 rows.
  EXPECT_EQ(StretchDIBits(canvas.dc, 0, 0, 4, 4, 0, 0, 2, 2, rgb, &info, DIB_RGB_COLORS, SRCAND), 0);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
}

}  // namespace

namespace {

// What a memory context keeps of the drawing state: saved selections and
// colours come back, polygons draw, and the fixed origins, alignment, raster
// operation and clip refuse what they cannot keep.
TEST(MemoryDrawState, SavedStateAndFixedSettings) {
  Canvas24 c(40, 40);
  HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  // The context's first pen is remembered; it is selected again further down so that the red pen
  // can be deleted.
  HGDIOBJ original = SelectObject(c.dc, red);
  SetTextColor(c.dc, RGB(1, 2, 3));
  const int level = SaveDC(c.dc);
  EXPECT_EQ(level, 1);
  HPEN blue = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
  SelectObject(c.dc, blue);
  SetTextColor(c.dc, RGB(9, 9, 9));
  // Blue is the selected pen now, but the saved level still refers to red, so deleting it must
  // fail until that level is restored.
  EXPECT_FALSE(DeleteObject(red)) << "kept selected by the saved state";
  // A negative level counts back from the newest, so -1 restores the latest save and removes it
  // from the stack.
  ASSERT_TRUE(RestoreDC(c.dc, -1));
  // The setter returns the previous colour, which reads back the restored one.
  EXPECT_EQ(SetTextColor(c.dc, 0), RGB(1, 2, 3));
  EXPECT_FALSE(RestoreDC(c.dc, 1)) << "nothing saved any more";

  // A closed polygon with the restored red pen and a hollow brush.
  SelectObject(c.dc, GetStockObject(HOLLOW_BRUSH));
  const POINT square[] = {{5, 5}, {30, 5}, {30, 30}, {5, 30}};
  ASSERT_TRUE(Polygon(c.dc, square, 4));
  // The first point lies on the top edge, drawn by the pen; the second is in the interior, which
  // the hollow brush leaves white.
  EXPECT_EQ(c.At(17, 5), RGB(255, 0, 0));
  EXPECT_EQ(c.At(17, 17), RGB(255, 255, 255));
  SelectObject(c.dc, original);
  EXPECT_TRUE(DeleteObject(red));
  // Restoring the state took the blue pen out of the context, so it is free to go.
  EXPECT_TRUE(DeleteObject(blue));

  // Starts away from zero so that the check below proves the call wrote the old origin.
  POINT at{7, 7};
  EXPECT_TRUE(SetViewportOrgEx(c.dc, 0, 0, &at));
  EXPECT_EQ(at.x, 0);
  // Setting the origin to the value it already has succeeds, as above; moving it is refused.
  // Alignment and raster operation follow the same pattern below.
  EXPECT_FALSE(SetWindowOrgEx(c.dc, 10, 0, nullptr));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SUPPORTED));
  EXPECT_TRUE(GetWindowOrgEx(c.dc, &at));
  EXPECT_EQ(SetTextAlign(c.dc, TA_LEFT | TA_TOP), UINT(TA_LEFT | TA_TOP));
  EXPECT_EQ(SetTextAlign(c.dc, TA_BASELINE), GDI_ERROR);
  EXPECT_EQ(SetROP2(c.dc, R2_COPYPEN), R2_COPYPEN);
  EXPECT_EQ(SetROP2(c.dc, R2_NOT), 0);
  EXPECT_EQ(SelectClipRgn(c.dc, nullptr), NULLREGION);
  EXPECT_EQ(SetTextAlign(nullptr, 0), GDI_ERROR);
}

}  // namespace
