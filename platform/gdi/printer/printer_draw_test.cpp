// Drawing on a printer's context: which display-driver call the recording
// plug-in gets for each GDI call, and with which objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "velwin/gdi.h"
#include "velwin/last_error.h"
#include "velwin/paths.h"
#include "velwin/spooler.h"
#include "velwin/testing/recording_printer.h"
#include "velwin/testing/temp_root.h"

namespace {

namespace fs = std::filesystem;

// Checks that GDI drawing on a printer context comes out as the expected text records of driver
// calls, with the right rectangles, clips, brushes and raster codes. Every test but the one that
// watches a context being deleted passes a lambda to DrawOnPage, which opens the printer installed
// by SetUp, starts a page, runs the lambda and returns just the records made meanwhile. Refused
// calls are checked by return value, often by last error, and by the absence of records.
// MemoryBitmap supplies blit sources; TextFont, LayerAdvances and RecordedPositions let glyph
// placement be compared with the text layer's own measurements. Some tests set VEL_TEST_PLUGIN
// before drawing to change which calls the plug-in hooks.
class PrinterDraw : public ::testing::Test {
 protected:
  // The name u"Draw" has to match the one passed to CreateDCW in DrawOnPage and in the font
  // release test.
  void SetUp() override {
    velwin::testing::InstallRecordingPrinter(u"Draw", u"Draw Driver", u"draw.ini",
                                             "[OEMFiles]\nOEMDriverFile1=velrecplug.dll\n");
  }
  // Callers also use this with the result dropped, to clear records that belong to set-up or
  // tear-down.
  std::vector<std::string> Recorded() { return recording_.Take(); }
  // Draws inside a page and answers what the plug-in recorded meanwhile.
  std::vector<std::string> DrawOnPage(const std::function<void(HDC)>& draw) {
    HDC dc = CreateDCW(nullptr, u"Draw", nullptr, nullptr);
    EXPECT_NE(dc, nullptr) << GetLastError();
    // Without a context there is nothing to draw on. The empty list could satisfy a test that
    // expects no records, but the expectation above has already failed that test.
    if (!dc) return {};
    DOCINFOW doc{sizeof(DOCINFOW), u"Drawing", nullptr, nullptr, 0};
    EXPECT_GT(StartDocW(dc, &doc), 0);
    EXPECT_EQ(StartPage(dc), 1);
    // Drops what opening the context, the document and the page recorded, so expected lists hold
    // the drawing calls alone.
    Recorded();
    // An ASSERT that fails inside the lambda returns from the lambda only; the page, the document
    // and the context are still closed below.
    draw(dc);
    // Taken before EndPage, or the records of finishing the page would be mixed in with those of
    // the drawing.
    std::vector<std::string> lines = Recorded();
    EXPECT_EQ(EndPage(dc), 1);
    EXPECT_EQ(EndDoc(dc), 1);
    EXPECT_TRUE(DeleteDC(dc));
    // Clears the tear-down records, so a test may call DrawOnPage again and again.
    Recorded();
    return lines;
  }

  // Has to stay declared before recording_, whose initialiser uses root_.path(). Members are built
  // in declaration order and destroyed in reverse, so the directory object also outlives the
  // recording.
  velwin::testing::TempRoot root_;
  velwin::testing::PlugInRecording recording_{root_.path() / "recording.txt"};
};

// ASSERT_NE needs a function returning void, and on failure it leaves only this helper: the
// calling lambda goes on drawing with the object selected before.
void Select(HDC dc, HGDIOBJ object) { ASSERT_NE(SelectObject(dc, object), nullptr); }

// Each case gets a page on a new context, so pens, brushes, fill modes and raster operations do
// not carry over. In the expected paths the number before the colon tells the shapes apart: 7 for
// an open line, 15 for a closed polygon, and 16 more when the points are curves (23 open, 31
// closed).
TEST_F(PrinterDraw, TurnsPathsIntoPathCalls) {
  struct Case {
    const char* what;
    std::function<void(HDC)> draw;
    std::vector<std::string> expected;
  };
  const DWORD dashes[] = {20, 10};
  const Case cases[] = {
      {"a rectangle filled in a path",
       [](HDC dc) {
         // The record prints colours red first, so RGB(255, 0, 0) appears as FF0000. The untouched
         // mode R2_COPYPEN is 13, which gives mix=000D0D: 0D in both the foreground and the
         // background byte.
         Select(dc, CreateSolidBrush(RGB(255, 0, 0)));
         ASSERT_TRUE(BeginPath(dc));
         ASSERT_TRUE(Rectangle(dc, 10, 20, 110, 70));
         ASSERT_TRUE(EndPath(dc));
         // FillPath uses the brush alone, so the record has no pen although one is selected by
         // default. The default fill mode, ALTERNATE, shows as options=1.
         ASSERT_TRUE(FillPath(dc));
       },
       {"DrvFillPath device path=[15:10,20 10,70 110,70 110,20] clip=trivial brush=FF0000 mix=000D0D options=1"}},
      {"a Bezier stroked with a dashed geometric pen",
       [&](HDC dc) {
         LOGBRUSH lb{BS_SOLID, RGB(0, 0, 255), 0};
         // PS_USERSTYLE takes its dash lengths from the array, here 20 on and 10 off, recorded as
         // style:20:10 after the width of 8.
         Select(dc, ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 8, &lb, 2, dashes));
         ASSERT_TRUE(BeginPath(dc));
         // PolyBezierTo starts at the current position, so this point becomes the first of the
         // four in the record; the array adds two control points and the end point.
         ASSERT_TRUE(MoveToEx(dc, 100, 100, nullptr));
         const POINT curve[] = {{150, 50}, {200, 150}, {250, 100}};
         ASSERT_TRUE(PolyBezierTo(dc, curve, 3));
         ASSERT_TRUE(EndPath(dc));
         ASSERT_TRUE(StrokePath(dc));
       },
       {"DrvStrokePath device path=[23:100,100 150,50 200,150 250,100] clip=trivial pen=0000FF "
        "line=geometric/8/join2/cap2/style:20:10 xform=0 mix=000D0D"}},
      {"a dashed line drawn at once",
       [](HDC dc) {
         Select(dc, CreatePen(PS_DASH, 0, RGB(0, 128, 0)));
         // With no path open, LineTo draws immediately, yet the driver still gets it as a stroked
         // path of two points.
         ASSERT_TRUE(MoveToEx(dc, 5, 5, nullptr));
         ASSERT_TRUE(LineTo(dc, 50, 5));
       },
       {"DrvStrokePath device path=[7:5,5 50,5] clip=trivial pen=008000 line=cosmetic/style:6:2 xform=0 mix=000D0D"}},
      {"an ellipse with a hatch brush, XOR",
       [](HDC dc) {
         Select(dc, CreateHatchBrush(HS_CROSS, RGB(255, 0, 0)));
         // R2_XORPEN is 7, hence mix=000707 for both the outline and the filling.
         SetROP2(dc, R2_XORPEN);
         // The outline is four Bezier curves: one start point plus four times three points makes
         // the 13 in the record, beginning at the middle of the right side (100,25). The default
         // black pen is still selected, so stroke and fill arrive as one call, after the hatch
         // brush has been realised.
         ASSERT_TRUE(Ellipse(dc, 0, 0, 100, 50));
       },
       {"DrvRealizeBrush device hatch=4 pattern=8x8",
        "DrvStrokeAndFillPath device path=[31:100,25 100,11.19 77.62,0 50,0 22.38,0 0,11.19 0,25 0,38.81 22.38,50 "
        "50,50 77.62,50 100,38.81 100,25] clip=trivial pen=000000 line=cosmetic brush=hatch4/8x8/1 mix=000707 "
        "options=1"}},
      {"a polygon with a pattern brush, winding",
       [](HDC dc) {
         // The colour table must follow the header directly, because the address of the whole is
         // passed as a BITMAPINFO. One bit per pixel needs two entries.
         struct {
           BITMAPINFOHEADER header;
           RGBQUAD colors[2];
         } bmi{{sizeof(BITMAPINFOHEADER), 8, 8, 1, 1, BI_RGB, 0, 0, 0, 2, 0}, {{0, 0, 0, 0}, {255, 255, 255, 0}}};
         HBITMAP bitmap =
             CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, nullptr, nullptr, 0);
         Select(dc, CreatePatternBrush(bitmap));
         // WINDING turns the options field from 1 into 2.
         SetPolyFillMode(dc, WINDING);
         // A null pen leaves no outline to draw, so Polygon reaches the driver as DrvFillPath and
         // not as DrvStrokeAndFillPath.
         Select(dc, CreatePen(PS_NULL, 0, 0));
         const POINT star[] = {{0, 0}, {40, 0}, {20, 30}};
         ASSERT_TRUE(Polygon(dc, star, 3));
       },
       {"DrvRealizeBrush device hatch=6 pattern=8x8",
        "DrvFillPath device path=[15:0,0 40,0 20,30] clip=trivial brush=pattern/8x8/1 mix=000D0D options=2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawOnPage(c.draw), c.expected) << c.what;
}

// Clips reach the driver as the CLIPOBJ of every call, saved and restored
// with the rest of the state.
TEST_F(PrinterDraw, ClipsEveryCall) {
  const std::vector<std::string> lines = DrawOnPage([](HDC dc) {
    ASSERT_EQ(SaveDC(dc), 1);
    // The clip is recorded beside the blit and does not shrink it: the destination stays
    // (10,10,110,110) while clip=rect(0,0,50,50) tells the driver what may be touched.
    EXPECT_EQ(IntersectClipRect(dc, 0, 0, 50, 50), SIMPLEREGION);
    Select(dc, CreateSolidBrush(RGB(0, 0, 255)));
    // Blits record the raster code as two equal bytes when there is no mask: PATCOPY has the code
    // F0, giving rop=00F0F0.
    ASSERT_TRUE(PatBlt(dc, 10, 10, 100, 100, PATCOPY));
    // Undoes the clip and the blue brush together, so the next record shows clip=trivial and the
    // default white brush.
    ASSERT_TRUE(RestoreDC(dc, -1));
    ASSERT_TRUE(PatBlt(dc, 10, 10, 100, 100, PATINVERT));
    // Two squares of a path become a clip of two rectangles.
    ASSERT_TRUE(BeginPath(dc));
    ASSERT_TRUE(Rectangle(dc, 0, 0, 10, 10));
    ASSERT_TRUE(Rectangle(dc, 20, 0, 30, 10));
    ASSERT_TRUE(EndPath(dc));
    // RGN_COPY replaces the clip with the path's area. The two squares do not touch, so one
    // rectangle cannot describe it and the record says complex and lists both.
    ASSERT_TRUE(SelectClipPath(dc, RGN_COPY));
    ASSERT_TRUE(PatBlt(dc, 0, 0, 40, 10, BLACKNESS));
    HRGN region = CreateRectRgn(5, 5, 8, 9);
    EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
    ASSERT_TRUE(PatBlt(dc, 0, 0, 40, 10, WHITENESS));
    // A null region removes the clip, and the whole surface counts as a single rectangle.
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    // The only saved state was level 1, already taken back by RestoreDC(dc, -1) above.
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
    EXPECT_FALSE(FillPath(dc)) << "the path was used up";
  });
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "DrvBitBlt device (10,10,110,110) src=none clip=rect(0,0,50,50) brush=0000FF rop=00F0F0",
                       "DrvBitBlt device (10,10,110,110) src=none clip=trivial brush=FFFFFF rop=005A5A",
                       "DrvBitBlt device (0,0,40,10) src=none clip=complex(0,0,10,10)(20,0,30,10) brush=FFFFFF "
                       "rop=000000",
                       "DrvBitBlt device (0,0,40,10) src=none clip=rect(5,5,8,9) brush=FFFFFF rop=00FFFF",
                   }));
}

// Bitmaps of every depth, copied, stretched or combined with a raster
// operation, reach the driver with their colour translation.
TEST_F(PrinterDraw, SendsBitmapsAsBlits) {
  // Laid out like a BITMAPINFO with the largest colour table. With biClrUsed at 0 an 8-bit bitmap
  // has 256 entries, so a shorter array would be read past its end.
  struct Dib {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  };
  struct Case {
    WORD bits;
    int destWidth;
    DWORD rop;
    std::string expected;
  };
  // Depth, width and operation choose the driver call. A plain copy at the source's width of 4 is
  // DrvCopyBits, a copy stretched to 8 is DrvStretchBlt, and SRCAND goes to DrvStretchBltROP even
  // at equal size. Palette depths list their first two colours as the translation; at 24 and 32
  // bits the values 0 and 1 come back unchanged.
  const Case cases[] = {
      {1, 4, SRCCOPY, "DrvCopyBits device (10,20,14,22) src=4x2/1/xlate:FF0000,00FF00 from=0,0 clip=trivial"},
      {4, 4, SRCCOPY, "DrvCopyBits device (10,20,14,22) src=4x2/2/xlate:FF0000,00FF00 from=0,0 clip=trivial"},
      {8, 8, SRCCOPY, "DrvStretchBlt device (10,20,18,22) src=4x2/3/xlate:FF0000,00FF00 (0,0,4,2) clip=trivial mode=3"},
      {24, 4, SRCAND,
       "DrvStretchBltROP device (10,20,14,22) src=4x2/5/xlate:000000,000001 (0,0,4,2) clip=trivial mode=3 "
       "brush=FFFFFF rop=008888"},
      {32, 4, SRCCOPY, "DrvCopyBits device (10,20,14,22) src=4x2/6/xlate:000000,000001 from=0,0 clip=trivial"},
  };
  for (const Case& c : cases) {
    Dib dib{};
    dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, c.bits, BI_RGB, 0, 0, 0, 0, 0};
    // RGBQUAD stores blue first, so the third value is the red one.
    dib.colors[0] = RGBQUAD{0, 0, 255, 0};  // red
    dib.colors[1] = RGBQUAD{0, 255, 0, 0};  // green
    // Rows of a DIB are padded to four bytes: at 1 bit (4 + 31) / 32 * 4 = 4 bytes, at 24 bits (96
    // + 31) / 32 * 4 = 12 bytes, each times two rows.
    std::vector<BYTE> bits(2 * ((4 * c.bits + 31) / 32 * 4), 0x11);
    const auto lines = DrawOnPage([&](HDC dc) {
      // The result on success is the number of scan lines, which is the source height of 2 here.
      EXPECT_EQ(StretchDIBits(dc, 10, 20, c.destWidth, 2, 0, 0, 4, 2, bits.data(),
                              reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, c.rop),
                2)
          << c.bits;
    });
    EXPECT_EQ(lines, std::vector<std::string>{c.expected}) << c.bits;
  }
  // A source rectangle outside the bitmap is refused before the driver.
  Dib dib{};
  dib.header = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 2, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // Two rows of 12 bytes, the exact size of the bitmap described by the header.
  std::vector<BYTE> bits(24, 0);
  EXPECT_TRUE(DrawOnPage([&](HDC dc) {
                // Starting at column 2 with a width of 4 asks for columns up to 6 of a bitmap 4
                // wide, so the call answers 0 and records nothing.
                EXPECT_EQ(StretchDIBits(dc, 0, 0, 4, 2, 2, 0, 4, 2, bits.data(),
                                        reinterpret_cast<const BITMAPINFO*>(&dib), DIB_RGB_COLORS, SRCCOPY),
                          0);
              }).empty());
}

TEST_F(PrinterDraw, BlitsFromMemoryContexts) {
  const auto lines = DrawOnPage([](HDC dc) {
    HDC memory = CreateCompatibleDC(nullptr);
    BITMAPINFO bmi{};
    // The negative height makes the rows run from the top down; the record still gives the size as
    // 8x8.
    bmi.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -8, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(SelectObject(memory, bitmap), nullptr);
    // The same plain copy that StretchDIBits turns into DrvCopyBits arrives as DrvBitBlt when the
    // source is a memory context.
    ASSERT_TRUE(BitBlt(dc, 5, 5, 8, 8, memory, 0, 0, SRCCOPY));
    // Turned a quarter: the engine draws it and hands the driver a copy.
    const POINT corners[] = {{100, 100}, {100, 108}, {92, 100}};
    // The corners are where the source's upper left, upper right and lower left go. The top edge
    // then runs downwards from (100,100) to (100,108) and the left edge runs to the left, a
    // clockwise turn.
    ASSERT_TRUE(PlgBlt(dc, corners, memory, 0, 0, 8, 8, nullptr, 0, 0));
    DeleteDC(memory);
  });
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DrvBitBlt device (5,5,13,13) src=8x8/5/xlate:000000,000001 from=0,0 clip=trivial "
                      "brush=none rop=00CCCC");
  // Only the start of the record is compared, so the rectangle and format of the engine's copy are
  // left open.
  EXPECT_EQ(lines[1].rfind("DrvCopyBits device ", 0), 0u) << lines[1];
}

// A memory context holding a bitmap of the given depth (1 bit: black and red).
struct MemoryBitmap {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = nullptr;
  // The two colours serve the 1-bit depth, where index 0 is black and index 1 red; 24-bit and
  // 32-bit pixels hold their colour themselves and need no table.
  explicit MemoryBitmap(WORD bits) {
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[2];
    } bmi{{sizeof(BITMAPINFOHEADER), 8, -8, 1, bits, BI_RGB, 0, 0, 0, 0, 0}, {{0, 0, 0, 0}, {0, 0, 255, 0}}};
    bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&bmi), DIB_RGB_COLORS, nullptr, nullptr, 0);
    EXPECT_NE(SelectObject(dc, bitmap), nullptr);
  }
  ~MemoryBitmap() {
    // The context goes first because GDI does not delete a bitmap that is still selected into one.
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

TEST_F(PrinterDraw, TransparentAndBlendedBlitsReachTheirHooks) {
  setenv("VEL_TEST_PLUGIN", "blend", 1);
  // The first blends with a fixed alpha of 128 for every pixel. The second leaves the fixed alpha
  // at 255 and takes the alpha of each pixel, which calls for a 32-bit source.
  const BLENDFUNCTION constant{AC_SRC_OVER, 0, 128, 0}, own{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  struct Case {
    const char* what;
    std::function<void(HDC)> draw;
    std::string expected;
  };
  const Case cases[] = {
      {"a 24-bit source stretched; red as blue, green, red",
       [](HDC dc) {
         MemoryBitmap m(24);
         // The key colour is handed over in the source's own pixel format. A 24-bit pixel is
         // stored blue, green, red, so red reads as the number FF0000, while the COLORREF itself
         // is 0000FF.
         EXPECT_TRUE(TransparentBlt(dc, 10, 10, 16, 16, m.dc, 0, 0, 8, 8, RGB(255, 0, 0)));
       },
       "DrvTransparentBlt device (10,10,26,26) src=8x8/5/xlate:000000,000001 (0,0,8,8) clip=trivial "
       "transparent=FF0000"},
      {"a palette source: the index of the colour",
       [](HDC dc) {
         MemoryBitmap m(1);
         // The four numbers after the origin are sizes in the call but corners in the record: 2,2
         // with 4 by 4 becomes (2,2,6,6).
         EXPECT_TRUE(TransparentBlt(dc, 0, 0, 4, 4, m.dc, 2, 2, 4, 4, RGB(255, 0, 0)));
       },
       "DrvTransparentBlt device (0,0,4,4) src=8x8/1/xlate:000000,FF0000 (2,2,6,6) clip=trivial "
       "transparent=000001"},
      {"a colour the palette lacks matches no pixel",
       [](HDC dc) {
         MemoryBitmap m(1);
         // Green is not in the black and red palette. FFFFFFFF lies outside the indices 0 and 1,
         // so the whole source is copied.
         EXPECT_TRUE(TransparentBlt(dc, 0, 0, 8, 8, m.dc, 0, 0, 8, 8, RGB(0, 255, 0)));
       },
       "DrvTransparentBlt device (0,0,8,8) src=8x8/1/xlate:000000,FF0000 (0,0,8,8) clip=trivial "
       "transparent=FFFFFFFF"},
      {"a constant alpha",
       [&](HDC dc) {
         MemoryBitmap m(24);
         EXPECT_TRUE(AlphaBlend(dc, 5, 5, 8, 8, m.dc, 0, 0, 8, 8, constant));
       },
       "DrvAlphaBlend device (5,5,13,13) src=8x8/5/xlate:000000,000001 (0,0,8,8) clip=trivial alpha=128"},
      {"the source's own alpha",
       [&](HDC dc) {
         MemoryBitmap m(32);
         EXPECT_TRUE(AlphaBlend(dc, 5, 5, 8, 8, m.dc, 0, 0, 8, 8, own));
       },
       "DrvAlphaBlend device (5,5,13,13) src=8x8/6/xlate:000000,000001 (0,0,8,8) clip=trivial alpha=255/own"},
  };
  // Comparing with a list of exactly one record also proves that no second driver call was made.
  for (const Case& c : cases) EXPECT_EQ(DrawOnPage(c.draw), std::vector<std::string>{c.expected}) << c.what;

  // Refused before the driver: a source's own alpha without its fourth
  // byte, sizes that are not positive, a source rectangle outside the
  // bitmap, another blend operation.
  EXPECT_TRUE(DrawOnPage([&](HDC dc) {
                MemoryBitmap m24(24), m32(32);
                // AC_SRC_OVER is 0, so a first member of 1 names a different operation; the other
                // members are valid and cannot cause the refusal.
                const BLENDFUNCTION other{1, 0, 255, 0};
                // Each entry breaks one rule. The mirrored source would cover columns 0 to 8,
                // inside the bitmap, so its negative width is what gets refused; the one starting
                // at column 1 would end at 9 of 8.
                const std::vector<std::pair<const char*, std::function<BOOL()>>> refused = {
                    {"own alpha at 24 bits", [&] { return AlphaBlend(dc, 0, 0, 8, 8, m24.dc, 0, 0, 8, 8, own); }},
                    {"no width", [&] { return AlphaBlend(dc, 0, 0, 0, 8, m32.dc, 0, 0, 8, 8, constant); }},
                    {"a mirrored source", [&] { return TransparentBlt(dc, 0, 0, 8, 8, m24.dc, 8, 0, -8, 8, 0); }},
                    {"outside the source", [&] { return TransparentBlt(dc, 0, 0, 8, 8, m24.dc, 1, 0, 8, 8, 0); }},
                    {"another operation", [&] { return AlphaBlend(dc, 0, 0, 8, 8, m24.dc, 0, 0, 8, 8, other); }},
                };
                for (const auto& [what, call] : refused) {
                  // Each call starts from a cleared error, or the code left by the previous
                  // refusal would satisfy the check.
                  SetLastError(0);
                  EXPECT_FALSE(call()) << what;
                  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << what;
                }
              }).empty());
}

// Without the hooks the engine draws them and hands the driver a copy.
TEST_F(PrinterDraw, TheEngineDrawsUnhookedTransparentAndBlendedBlits) {
  const auto lines = DrawOnPage([](HDC dc) {
    MemoryBitmap m(24);
    EXPECT_TRUE(TransparentBlt(dc, 10, 10, 8, 8, m.dc, 0, 0, 8, 8, RGB(255, 255, 255)));
    EXPECT_TRUE(AlphaBlend(dc, 30, 10, 8, 8, m.dc, 0, 0, 8, 8, BLENDFUNCTION{AC_SRC_OVER, 0, 64, 0}));
  });
  ASSERT_EQ(lines.size(), 2u);
  // The destination rectangle is part of the prefix, so this proves which of the two blits the
  // copy belongs to.
  EXPECT_EQ(lines[0].rfind("DrvCopyBits device (10,10,18,18) ", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind("DrvCopyBits device (30,10,38,18) ", 0), 0u) << lines[1];
}

// What the driver does not hook goes to the engine: a fill through a blit,
// a stroke nowhere.
TEST_F(PrinterDraw, FallsBackForWhatTheDriverDoesNotHook) {
  setenv("VEL_TEST_PLUGIN", "fillonly", 1);
  const auto lines = DrawOnPage([](HDC dc) {
    SetLastError(0);
    // Rectangle fills and then outlines. The fill is recorded as DrvFillPath, but the stroke has
    // no way to be drawn, so the call as a whole reports failure although its inside has reached
    // the driver.
    EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  });
  EXPECT_EQ(lines, std::vector<std::string>{"DrvFillPath device path=[15:0,0 0,4 4,4 4,0] clip=trivial brush=FFFFFF "
                                            "mix=000D0D options=1"});
}

TEST_F(PrinterDraw, RefusesWhatCannotBeDrawn) {
  // CreatePen has no parameter for dash lengths, so a user style cannot be described here.
  EXPECT_EQ(CreatePen(PS_USERSTYLE, 1, 0), nullptr);
  LOGBRUSH lb{BS_SOLID, 0, 0};
  // A dash pattern whose lengths add up to nothing would never advance along the line.
  const DWORD zeros[] = {0, 0};
  EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE, 4, &lb, 2, zeros), nullptr);
  // Cosmetic pens are one pixel wide; a width of 3 needs PS_GEOMETRIC.
  EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &lb, 0, nullptr), nullptr);
  // The hatch styles run from 0 to 5 (HS_DIAGCROSS), so 6 is the first invalid one.
  EXPECT_EQ(CreateHatchBrush(6, 0), nullptr);
  const auto lines = DrawOnPage([](HDC dc) {
    // Display drivers take path coordinates as 28.4 fixed point. 1 << 27 times 16 is 2^31, one
    // more than a signed 32-bit value can hold.
    EXPECT_FALSE(LineTo(dc, 1 << 27, 0));
    // PatBlt combines only the brush and the destination, and SRCCOPY depends on a source.
    EXPECT_FALSE(PatBlt(dc, 0, 0, 4, 4, SRCCOPY)) << "a source it does not have";
    EXPECT_FALSE(StrokePath(dc)) << "no path";
    // Drawing modes run from 1 to 16, so the answer 0 cannot be mistaken for a previous mode.
    EXPECT_EQ(SetROP2(dc, 0), 0);
    // Other contexts do not draw.
    HDC memory = CreateCompatibleDC(nullptr);
    SetLastError(0);
    EXPECT_FALSE(Rectangle(memory, 0, 0, 4, 4));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    DeleteDC(memory);
  });
  EXPECT_TRUE(lines.empty());
}

// The logical font of the text cases: an em of 40 device pixels.
LOGFONTW TextFont(LONG escapement) {
  LOGFONTW lf{};
  // A negative height asks for the em size; a positive one would measure the whole cell, including
  // internal leading.
  lf.lfHeight = -40;
  // Angles are in tenths of a degree, so 900 is a quarter turn. Orientation is kept equal so the
  // glyphs turn with the baseline.
  lf.lfEscapement = lf.lfOrientation = escapement;
  lf.lfWeight = FW_NORMAL;
  const std::u16string face = u"DejaVu Sans";
  // copy writes no terminator. The zeroed structure supplies it, and the 11 characters fit the 32
  // of lfFaceName.
  face.copy(lf.lfFaceName, face.size());
  return lf;
}

// The pen positions the text layer gives the string from (0,0) along an
// upright baseline: the widths of its prefixes, and the ascent.
std::vector<LONG> LayerAdvances(const std::u16string& text, LONG* ascent) {
  HDC memory = CreateCompatibleDC(nullptr);
  const LOGFONTW lf = TextFont(0);
  HFONT font = CreateFontIndirectW(&lf);
  SelectObject(memory, font);
  TEXTMETRICW tm{};
  GetTextMetricsW(memory, &tm);
  *ascent = tm.tmAscent;
  std::vector<LONG> offsets;
  // Entry i is the width of the first i characters, that is, where glyph i starts. For "Vel" these
  // are the widths of "", "V" and "Ve"; the full width is not included.
  for (size_t i = 0; i < text.size(); ++i) {
    SIZE size{};
    GetTextExtentPoint32W(memory, text.data(), static_cast<int>(i), &size);
    offsets.push_back(size.cx);
  }
  // The context is deleted before the font because the font is still selected into it.
  DeleteDC(memory);
  DeleteObject(font);
  return offsets;
}

// The positions a DrvTextOut record lists.
std::vector<POINT> RecordedPositions(const std::string& line) {
  std::vector<POINT> points;
  const size_t at = line.find(" at=");
  // A record without positions gives an empty list, which the caller's size check then reports.
  if (at == std::string::npos) return points;
  // Cuts out the text between " at=" (4 characters) and " font=", leaving pairs such as "100,237"
  // separated by blanks.
  std::istringstream in(line.substr(at + 4, line.find(" font=") - at - 4));
  for (std::string pair; in >> pair;) {
    const size_t comma = pair.find(',');
    points.push_back(POINT{std::stoi(pair.substr(0, comma)), std::stoi(pair.substr(comma + 1))});
  }
  return points;
}

// Each text call reaches DrvTextOut once, after the driver chose its glyph
// mode, with the glyphs placed by the text layer's advances (or lpDx) from
// the reference point, the baseline an ascent below it.
TEST_F(PrinterDraw, HandsTextToTheDriver) {
  LONG ascent = 0;
  const std::vector<LONG> advances = LayerAdvances(u"Vel", &ascent);
  // The cases below index entries 1 and 2, so a wrong length has to stop the test here.
  ASSERT_EQ(advances.size(), 3u);
  ASSERT_GT(advances[2], advances[1]);
  struct Case {
    const char* what;
    LONG escapement;
    std::function<BOOL(HDC)> draw;
    std::vector<POINT> positions;
    std::string rest;  // the record after the positions, without the font's number
  };
  // Each advance places the glyph after it: 100, then 100 + 30 = 130, then 130 + 40 = 170. The
  // final 50 moves the position past the last glyph and shows up in no record.
  const INT dx[] = {30, 40, 50};
  // In the quarter turn the baseline runs up the page, so the advances are subtracted from y and
  // the ascent moves the baseline to the right instead of down.
  const Case cases[] = {
      {"horizontal text", 0, [](HDC dc) { return TextOutW(dc, 100, 200, u"Vel", 3); },
       {{100, 200 + ascent}, {100 + advances[1], 200 + ascent}, {100 + advances[2], 200 + ascent}},
       "DejaVu Sans clip=trivial fore=FF0000 opaque=none/brush=none mix=000D0D"},
      {"the caller's advances", 0, [&](HDC dc) { return ExtTextOutW(dc, 100, 200, 0, nullptr, u"Vel", 3, dx); },
       {{100, 200 + ascent}, {130, 200 + ascent}, {170, 200 + ascent}},
       "DejaVu Sans clip=trivial fore=FF0000 opaque=none/brush=none mix=000D0D"},
      {"turned a quarter counter-clockwise", 900, [](HDC dc) { return TextOutW(dc, 100, 200, u"Vel", 3); },
       {{100 + ascent, 200}, {100 + ascent, 200 - advances[1]}, {100 + ascent, 200 - advances[2]}},
       "DejaVu Sans clip=trivial fore=FF0000 opaque=none/brush=none mix=000D0D"},
      {"clipped by the context, copied whatever the raster operation",
       0,
       [](HDC dc) {
         IntersectClipRect(dc, 0, 0, 150, 300);
         SetROP2(dc, R2_XORPEN);
         return TextOutW(dc, 100, 200, u"Vel", 3);
       },
       {{100, 200 + ascent}, {100 + advances[1], 200 + ascent}, {100 + advances[2], 200 + ascent}},
       "DejaVu Sans clip=rect(0,0,150,300) fore=FF0000 opaque=none/brush=none mix=000D0D"},
      {"opaque without a rectangle",
       0,
       [](HDC dc) { return ExtTextOutW(dc, 100, 200, ETO_OPAQUE | ETO_CLIPPED, nullptr, u"Vel", 3, nullptr); },
       {{100, 200 + ascent}, {100 + advances[1], 200 + ascent}, {100 + advances[2], 200 + ascent}},
       "DejaVu Sans clip=trivial fore=FF0000 opaque=none/brush=none mix=000D0D"},
      {"clipped to its rectangle and opaque",
       0,
       [](HDC dc) {
         // Both pairs of edges are given the wrong way round on purpose: the record must show them
         // in order as (90,190,300,260), both as clip and as opaque rectangle.
         const RECT box{300, 260, 90, 190};
         return ExtTextOutW(dc, 100, 200, ETO_OPAQUE | ETO_CLIPPED, &box, u"Vel", 3, nullptr);
       },
       {{100, 200 + ascent}, {100 + advances[1], 200 + ascent}, {100 + advances[2], 200 + ascent}},
       "DejaVu Sans clip=rect(90,190,300,260) fore=FF0000 opaque=(90,190,300,260)/brush=0000FF mix=000D0D"},
  };
  for (const Case& c : cases) {
    const auto lines = DrawOnPage([&](HDC dc) {
      const LOGFONTW lf = TextFont(c.escapement);
      Select(dc, CreateFontIndirectW(&lf));
      SetTextColor(dc, RGB(255, 0, 0));
      // Blue shows only in the case that passes a rectangle to ETO_OPAQUE; the others record no
      // opaque brush.
      SetBkColor(dc, RGB(0, 0, 255));
      EXPECT_TRUE(c.draw(dc)) << c.what;
    });
    ASSERT_EQ(lines.size(), 2u) << c.what;
    EXPECT_EQ(lines[0].rfind("DrvGetGlyphMode font=", 0), 0u) << lines[0];
    const std::string& line = lines[1];
    EXPECT_EQ(line.rfind("DrvTextOut device glyphs=3 at=", 0), 0u) << c.what << ": " << line;
    const std::vector<POINT> got = RecordedPositions(line);
    ASSERT_EQ(got.size(), c.positions.size()) << c.what << ": " << line;
    // The engine places glyphs in its own units: a pixel of rounding apart.
    for (size_t i = 0; i < got.size(); ++i) {
      // The allowance is per glyph against the expected position, so rounding errors may not add
      // up along the string.
      EXPECT_LE(std::abs(got[i].x - c.positions[i].x), 1) << c.what << " glyph " << i << ": " << line;
      EXPECT_LE(std::abs(got[i].y - c.positions[i].y), 1) << c.what << " glyph " << i << ": " << line;
    }
    const size_t face = line.find(" font=");
    ASSERT_NE(face, std::string::npos) << line;
    // The font field is a number, a slash and the face name. The search starts at the field, so
    // the first slash found ends the number, which can differ from run to run.
    EXPECT_EQ(line.substr(line.find('/', face) + 1), c.rest) << c.what;
  }
}

// The realisation lives with the device and goes to DrvDestroyFont before
// the device is disabled; one realisation serves every call in the font.
TEST_F(PrinterDraw, ReleasesTheDevicesFontsBeforeDisablingIt) {
  // DrawOnPage is not used here because it throws away the records of DeleteDC, which this test is
  // about.
  HDC dc = CreateDCW(nullptr, u"Draw", nullptr, nullptr);
  ASSERT_NE(dc, nullptr) << GetLastError();
  DOCINFOW doc{sizeof(DOCINFOW), u"Text", nullptr, nullptr, 0};
  ASSERT_GT(StartDocW(dc, &doc), 0);
  ASSERT_EQ(StartPage(dc), 1);
  const LOGFONTW lf = TextFont(0);
  Select(dc, CreateFontIndirectW(&lf));
  Recorded();
  ASSERT_TRUE(TextOutW(dc, 0, 0, u"a", 1));
  ASSERT_TRUE(TextOutW(dc, 0, 50, u"b", 1));
  std::vector<std::string> lines = Recorded();
  // Two records for each call, the glyph mode and then the text, so the DrvTextOut records are at
  // 1 and 3.
  ASSERT_EQ(lines.size(), 4u);
  // Keeps the leading blank and the whole field with number and face name, which lets it be
  // appended to "DrvDestroyFont" below.
  const std::string font = lines[1].substr(lines[1].find(" font="), lines[1].find(" clip=") - lines[1].find(" font="));
  EXPECT_NE(lines[3].find(font + " "), std::string::npos) << "the same realisation: " << lines[3];
  EXPECT_EQ(EndPage(dc), 1);
  EXPECT_EQ(EndDoc(dc), 1);
  // After this the next records come from DeleteDC alone.
  Recorded();
  ASSERT_TRUE(DeleteDC(dc));
  lines = Recorded();
  const auto destroyed = std::find(lines.begin(), lines.end(), "DrvDestroyFont" + font);
  const auto disabled = std::find(lines.begin(), lines.end(), "DisablePDEV");
  EXPECT_NE(destroyed, lines.end());
  // Iterators into the same list compare by position, so this checks the order of the two records.
  EXPECT_LT(destroyed, disabled);
}

TEST_F(PrinterDraw, RefusesTextTheDriverDoesNotDraw) {
  setenv("VEL_TEST_PLUGIN", "fillonly", 1);
  const auto lines = DrawOnPage([](HDC dc) {
    SetLastError(0);
    // Text has no substitute when the driver lacks the text call: it fails, and not even a partial
    // record appears, unlike the rectangle under the same plug-in setting.
    EXPECT_FALSE(TextOutW(dc, 0, 0, u"a", 1));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    SetLastError(0);
    EXPECT_FALSE(ExtTextOutW(dc, 0, 0, 0, nullptr, u"a", 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
  });
  EXPECT_TRUE(lines.empty());
  // Replaces "fillonly", so that the refusal below is put down to the argument: its error is
  // ERROR_INVALID_PARAMETER and not ERROR_NOT_SUPPORTED.
  setenv("VEL_TEST_PLUGIN", "", 1);
  const auto refused = DrawOnPage([](HDC dc) {
    SetLastError(0);
    // The flag is refused by itself, even though no array of advances is passed.
    EXPECT_FALSE(ExtTextOutW(dc, 0, 0, 0x2000, nullptr, u"a", 1, nullptr)) << "advances it would misread";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    // Other contexts do not take ExtTextOutW.
    HDC memory = CreateCompatibleDC(nullptr);
    SetLastError(0);
    EXPECT_FALSE(ExtTextOutW(memory, 0, 0, 0, nullptr, u"a", 1, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    DeleteDC(memory);
  });
  EXPECT_TRUE(refused.empty());
}

// MaskBlt hands the driver the mask with the two codes of MAKEROP4 as the
// low (foreground, mask 1) and high (background, mask 0) byte.
TEST_F(PrinterDraw, MaskedBlitsReachTheDriverWithTheirMask) {
  // The raster operation that leaves the destination as it is; its code byte is AA.
  constexpr DWORD kKeep = 0x00AA0029;
  const auto lines = DrawOnPage([&](HDC dc) {
    MemoryBitmap source(24);
    // Rows of a CreateBitmap mask are padded to two bytes. The high four bits of 0xF0 are the four
    // pixels, all 1.
    const BYTE rows[] = {0xF0, 0, 0, 0};
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, rows);
    ASSERT_NE(mask, nullptr);
    // Foreground AA goes into the low byte and background CC into the high one, giving rop=00CCAA.
    // The source starts at 1,2 and the mask at 0,0, and the record keeps the two origins apart.
    EXPECT_TRUE(MaskBlt(dc, 10, 20, 4, 1, source.dc, 1, 2, mask, 0, 0, MAKEROP4(kKeep, SRCCOPY)));
    // Without a mask the foreground code applies everywhere: CC fills both bytes and kKeep does
    // not appear.
    EXPECT_TRUE(MaskBlt(dc, 0, 0, 2, 2, source.dc, 0, 0, nullptr, 0, 0, MAKEROP4(SRCCOPY, kKeep)));
    SetLastError(0);
    EXPECT_FALSE(MaskBlt(dc, 0, 0, 2, 2, source.dc, 0, 0, source.bitmap, 0, 0, MAKEROP4(kKeep, SRCCOPY)))
        << "a mask of more than one bit";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    SetLastError(0);
    // SRCCOPY needs a source, so a null context is reported as a bad handle and not as a bad
    // parameter.
    EXPECT_FALSE(MaskBlt(dc, 0, 0, 4, 1, nullptr, 0, 0, mask, 0, 0, MAKEROP4(kKeep, SRCCOPY))) << "no source";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    DeleteObject(mask);
  });
  // Four calls but two records: the refused ones left no trace with the driver.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "DrvBitBlt device (10,20,14,21) src=8x8/5/xlate:000000,000001 from=1,2 mask=4x1/1 at=0,0 "
                      "clip=trivial brush=none rop=00CCAA");
  EXPECT_EQ(lines[1], "DrvBitBlt device (0,0,2,2) src=8x8/5/xlate:000000,000001 from=0,0 clip=trivial brush=none "
                      "rop=00CCCC");
}

}  // namespace
