// The band-buffer generator: a page painted at once, three bytes a pixel;
// its painters and its raster manager.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "PageManager/vb/pm_vb_generator.h"
#include "PageManager/testing/pm_fixture.h"

namespace {

using pm_testing::PageTest;

// Drives the band-buffer generator through the PM_Generator calls, then reads the page bytes
// directly to see which pixels changed. The fixture starts a 40 by 20 page for each of its tests
// and keeps the generator's state in vb_, so a test can also check the chosen painter or call the
// raster manager. Paint is set first, an image's Begin call follows where there is one, then the
// spans are drawn. The last test uses the plain page fixture instead: it gives a display-list
// generator and a band-buffer generator the same random shapes and compares their coverage.
class BandBuffer : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    // The generator is made with 64 by 32 while the page started below is 40 by 20, so the tests
    // run on a page smaller than the size given at creation.
    g_ = PM_Generator_Create(memory_, &renderer_, nullptr, 64, 32, PM_GENERATOR_BAND_BUFFER);
    ASSERT_NE(g_, nullptr);
    ASSERT_EQ(PM_Generator_StartPage(g_, 40, 20, 0, nullptr), 0);
    // The tests look through this pointer at buffer, painter, paint and rasters, so it is good
    // only while g_ exists.
    vb_ = static_cast<PM_VBGenerator*>(g_->state);
  }
  void TearDown() override {
    // Destroy has to succeed with a page still open: only the first test ends and releases its
    // page, and some tests stop in the middle of an image object.
    EXPECT_EQ(PM_Generator_Destroy(g_), 0);
    PageTest::TearDown();
  }
  // Does no bounds check and needs a started page, because releasing the page sets buffer to null.
  const uint8_t* Pixel(int32_t x, int32_t y) const { return vb_->buffer + y * vb_->stride + 3 * x; }
  bool White(int32_t x, int32_t y) const {
    const uint8_t* p = Pixel(x, y);
    return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
  }
  // The columns of row y that are not white.
  std::vector<int32_t> Painted(int32_t y) const {
    std::vector<int32_t> xs;
    // 40 is the page width given to StartPage in SetUp; the two must change together.
    for (int32_t x = 0; x < 40; ++x)
      if (!White(x, y)) xs.push_back(x);
    return xs;
  }
  PM_Generator* g_ = nullptr;
  PM_VBGenerator* vb_ = nullptr;
};

TEST_F(BandBuffer, CoverageRulesOnAWhitePage) {
  for (int32_t y = 0; y < 20; ++y) EXPECT_TRUE(Painted(y).empty());
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x11223300u, nullptr, 12), 0);
  // The centred rule paints a pixel when its centre lies inside the box. The centre of column 2 is
  // 2.5, which 2.6 to 2.9 misses, so row 0 stays white.
  const PM_Box thin{0, 0, 2.6, 2.9};
  ASSERT_EQ(PM_Generator_FillRowsCentred(g_, &thin), 0);
  EXPECT_TRUE(Painted(0).empty());
  // The same width under FillRows paints each column the box touches, so 2.6 to 2.9 gives column
  // 2.
  const PM_Box thinFloor{1, 1, 2.6, 2.9};
  ASSERT_EQ(PM_Generator_FillRows(g_, &thinFloor), 0);
  EXPECT_EQ(Painted(1), std::vector<int32_t>{2});
  // This box is narrower still, but 2.4 to 2.6 contains the centre 2.5, so the centred rule paints
  // column 2.
  const PM_Box centre{2, 2, 2.4, 2.6};
  ASSERT_EQ(PM_Generator_FillRowsCentred(g_, &centre), 0);
  EXPECT_EQ(Painted(2), std::vector<int32_t>{2});
  // In double precision the left edge would floor to column 2. Expecting column 3 alone pins the
  // rounding to float before the floor.
  const PM_Box edge{3, 3, 2.9999999999, 3.5};
  ASSERT_EQ(PM_Generator_FillRows(g_, &edge), 0);
  EXPECT_EQ(Painted(3), std::vector<int32_t>{3}) << "2.9999999999 is 3.0 in single precision";
  EXPECT_EQ(std::memcmp(Pixel(3, 3), "\x11\x22\x33", 3), 0);
  // The line gains 5.6 / 0.75, about 7.47 columns a row. It reaches y = 9 at x = 1.2 + 0.5 * 7.47,
  // about 4.93, so column 4 belongs to both rows.
  const PM_Line line{1.2, 8.5, 6.8, 9.25};
  ASSERT_EQ(PM_Generator_DrawHairline(g_, &line), 0);
  EXPECT_EQ(Painted(8), (std::vector<int32_t>{1, 2, 3, 4}));
  EXPECT_EQ(Painted(9), (std::vector<int32_t>{4, 5, 6}));
  const uint16_t counts[1] = {1};
  const int16_t runs[2] = {0, 1};
  PM_BitmapSet set{30, 15, 1, 2, 2, 1, 1, counts, runs};
  // The capture keeps output of the refused call out of the test log.
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_Generator_DrawGlyphRuns(g_, &set), 1);
  testing::internal::GetCapturedStdout();
  // With format 1 and no run rows the same set is accepted, yet it must paint nothing.
  set.format = 1;
  set.runRows = 0;
  EXPECT_EQ(PM_Generator_DrawGlyphRuns(g_, &set), 0);
  EXPECT_TRUE(Painted(15).empty());
  PM_DLPage* page = nullptr;
  ASSERT_EQ(PM_Generator_EndPage(g_, &page), 0);
  // A band-buffer page has no list of lines; lineIndex carries the address of the painted buffer,
  // which is why it is cast here.
  EXPECT_EQ(reinterpret_cast<uint8_t*>(page->lineIndex), vb_->buffer);
  EXPECT_EQ(page->fallbackRender, 1) << "the page-buffer flag";
  ASSERT_EQ(PM_Generator_ReleasePage(g_), 0);
  EXPECT_EQ(vb_->buffer, nullptr);
}

TEST_F(BandBuffer, PatternsAndTheTernaryPatternCopy) {
  // An 8 x 8 two-colour pattern whose only set column is tile column 0.
  std::vector<uint8_t> cells(64, 0);
  for (int r = 0; r < 8; ++r) cells[static_cast<size_t>(r) * 8] = 0xFF;
  // Origin 3 becomes the horizontal phase, so tile column is (x - 3) mod 8: x = 3 and 11 give 0, x
  // = 2 gives 7. Kind 1 paints clear cells in the second colour. Colours are read from the top
  // byte down, and the lowest byte is not painted.
  const PM_DLPatternDesc pattern{3, 0, 8, 8, 1, 0x01020300u, 0x0A0B0C00u, cells.data(), -1};
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0, &pattern, 12), 0);
  EXPECT_EQ(vb_->painter, PM_VBPaintPattern);
  const PM_PixelSpan span{4, 0, 20};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &span), 0);
  EXPECT_EQ(std::memcmp(Pixel(3, 4), "\x01\x02\x03", 3), 0) << "column 3 is tile column 0";
  EXPECT_EQ(std::memcmp(Pixel(11, 4), "\x01\x02\x03", 3), 0);
  EXPECT_EQ(std::memcmp(Pixel(2, 4), "\x0A\x0B\x0C", 3), 0) << "column 2 is tile column 7";
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // A pattern fill by the ternary pattern copy paints the pattern.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x55555500u, nullptr, 0x0100F0u), 0);
  // No pattern is attached to this paint, so its own colour, 0x55 in each byte, is what has to
  // land on row 5.
  const PM_PixelSpan mask{5, 0, 3};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &mask), 0);
  EXPECT_EQ(std::memcmp(Pixel(0, 5), "\x55\x55\x55", 3), 0);
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
}

TEST_F(BandBuffer, RasterOperationsCombineWithThePage) {
  const auto bytes = [&](int32_t x, int32_t y) {
    const uint8_t* p = Pixel(x, y);
    return std::vector<uint8_t>(p, p + 3);
  };
  // Exclusive or of a colour over itself leaves zero bytes.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x11223300u, nullptr, 12), 0);
  // Columns 0 to 9 are laid down first, so that the narrower second span leaves untouched columns
  // to compare with.
  const PM_PixelSpan row6{6, 0, 9};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &row6), 0);
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x11223300u, nullptr, 6), 0);
  EXPECT_EQ(vb_->painter, PM_VBPaintRopSolid);
  // Spans include both ends: column 4 is the last one combined and column 5 keeps the first
  // colour.
  const PM_PixelSpan left{6, 0, 4};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &left), 0);
  EXPECT_EQ(bytes(4, 6), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_EQ(bytes(5, 6), (std::vector<uint8_t>{0x11, 0x22, 0x33}));
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // A ternary code that ignores the pattern works as its binary code: 0x66
  // is source xor page.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x0F0F0F00u, nullptr, 0x010066u), 0);
  EXPECT_EQ(vb_->paint.rop, 6) << "a ternary code without the pattern became binary";
  const PM_PixelSpan row7{7, 0, 3};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &row7), 0);
  // The page is white here, so 0x0F xor 0xFF gives 0xF0.
  EXPECT_EQ(bytes(3, 7), (std::vector<uint8_t>{0xF0, 0xF0, 0xF0}));
  EXPECT_TRUE(White(4, 7));
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);

  // A mask pattern ORed (binary 14) into a black row: the set cells take
  // the foreground, the others stay (ORed with 0).
  std::vector<uint8_t> cells(64, 0);
  for (int r = 0; r < 8; ++r) cells[static_cast<size_t>(r) * 8] = 0xFF;
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x00000000u, nullptr, 12), 0);
  // Columns 0 to 15 span two tiles, so the test also sees the pattern wrap from tile column 7 back
  // to 0 at x = 8.
  const PM_PixelSpan row8{8, 0, 15};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &row8), 0);
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // Kind 0 is a mask: a clear cell is no part of the paint, where kind 1 would give it the second
  // colour.
  const PM_DLPatternDesc mask{0, 0, 8, 8, 0, 0x40506000u, 0, cells.data(), -1};
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0, &mask, 14), 0);
  EXPECT_EQ(vb_->painter, PM_VBPaintRopPattern);
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &row8), 0);
  EXPECT_EQ(bytes(0, 8), (std::vector<uint8_t>{0x40, 0x50, 0x60}));
  EXPECT_EQ(bytes(8, 8), (std::vector<uint8_t>{0x40, 0x50, 0x60}));
  EXPECT_EQ(bytes(1, 8), (std::vector<uint8_t>{0, 0, 0}));
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // A ternary code that reads the pattern combines it with the page: 0x5A
  // is pattern xor page, on the mask's set cells only.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0xFFFFFF00u, &mask, 0x01005Au), 0);
  const PM_PixelSpan row9{9, 0, 9};
  ASSERT_EQ(PM_Generator_DrawSpan(g_, &row9), 0);
  // The foreground is 0x40, 0x50, 0x60, and xor with the white page gives 0xFF ^ 0x40 = 0xBF, then
  // 0xAF and 0x9F.
  EXPECT_EQ(bytes(0, 9), (std::vector<uint8_t>{0xBF, 0xAF, 0x9F}));
  EXPECT_EQ(bytes(8, 9), (std::vector<uint8_t>{0xBF, 0xAF, 0x9F}));
  EXPECT_TRUE(White(1, 9));
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);

  // An image ANDed (binary 8) with the page, and one combined with an
  // attached pattern by ternary 0xCA (where the pattern's bits are set the
  // source, elsewhere the page; a mask's clear cells read as all ones).
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0, nullptr, 8), 0);
  // The image sits at column 20 of row 10, two source pixels shown on two columns, so no scaling
  // takes part.
  PM_Image image{20, 10, 2, 1, 2, 1, 0, 0, {}};
  ASSERT_EQ(PM_Generator_BeginImage(g_, &image), 0);
  EXPECT_EQ(vb_->painter, PM_VBPaintRopImage);
  std::memcpy(image.answer.buffer, "\x0F\xF0\x3C\x00\x00\x00", 6);
  // The span runs over the whole page width on purpose; the painter has to cut it down to columns
  // 20 and 21.
  const PM_PixelSpan row10{10, 0, 39};
  ASSERT_EQ(PM_Generator_DrawImageSpans(g_, &row10, 1), 0);
  EXPECT_EQ(bytes(20, 10), (std::vector<uint8_t>{0x0F, 0xF0, 0x3C}));
  EXPECT_EQ(bytes(21, 10), (std::vector<uint8_t>{0, 0, 0}));
  EXPECT_TRUE(White(19, 10));
  EXPECT_TRUE(White(22, 10)) << "only the image's own columns";
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // The foreground is black, so at set cells the pattern bits are 0 and the page shows through.
  // Columns 0 and 8 therefore stay white, while column 1, a clear cell read as all ones, takes the
  // source byte 0x12.
  const PM_DLPatternDesc black{0, 0, 8, 8, 0, 0x00000000u, 0, cells.data(), -1};
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x00000000u, &black, 0x0100CAu), 0);
  PM_Image masked{0, 11, 9, 1, 9, 1, 0, 0, {}};
  ASSERT_EQ(PM_Generator_BeginImage(g_, &masked), 0);
  for (int i = 0; i < 27; ++i) masked.answer.buffer[i] = 0x12;
  const PM_PixelSpan row11{11, 0, 8};
  ASSERT_EQ(PM_Generator_DrawImageSpans(g_, &row11, 1), 0);
  EXPECT_TRUE(White(0, 11));
  EXPECT_TRUE(White(8, 11));
  EXPECT_EQ(bytes(1, 11), (std::vector<uint8_t>{0x12, 0x12, 0x12}));
}

TEST_F(BandBuffer, ImagesAndByteImages) {
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0xFFFFFF00u, nullptr, 12), 0);
  // Two source pixels spread over four columns give a ratio of 0.5: columns 10 and 11 show the
  // first pixel, 12 and 13 the second.
  PM_Image image{10, 0, 4, 1, 2, 1, 0, 0, {}};
  ASSERT_EQ(PM_Generator_BeginImage(g_, &image), 0);
  // The next line writes through answer.buffer, which holds pixel room only when the raster
  // manager kept the image in memory.
  ASSERT_EQ(image.answer.inFile, 0u);
  std::memcpy(image.answer.buffer, "\x01\x01\x01\x02\x02\x02", 6);
  const PM_PixelSpan row{0, 10, 13};
  ASSERT_EQ(PM_Generator_DrawImageSpans(g_, &row, 1), 0);
  for (int32_t x = 10; x < 14; ++x) EXPECT_EQ(Pixel(x, 0)[0], x < 12 ? 1 : 2) << x;
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // Coverage 128 of white over white stays white; coverage 0 leaves the page.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0xFFFFFF00u, nullptr, 12), 0);
  PM_ByteImage bytes{0, 1, 2, 1, 2, 1, {}};
  ASSERT_EQ(PM_Generator_BeginByteImage(g_, &bytes), 0);
  // The blend is (colour * c + page * (255 - c)) / 255, and white over white gives (255 * 128 +
  // 255 * 127) / 255 = 255 with no rounding loss.
  bytes.answer.buffer[0] = 128;
  bytes.answer.buffer[1] = 0;
  const PM_PixelSpan two{1, 0, 1};
  ASSERT_EQ(PM_Generator_DrawByteImageSpans(g_, &two, 1), 0);
  EXPECT_TRUE(White(0, 1));
  EXPECT_TRUE(White(1, 1));
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x00000000u, nullptr, 12), 0);
  PM_ByteImage half{0, 2, 1, 1, 1, 1, {}};
  ASSERT_EQ(PM_Generator_BeginByteImage(g_, &half), 0);
  // Coverage 51 of black over white keeps 204 parts of the page, so each byte becomes 204.
  half.answer.buffer[0] = 51;
  const PM_PixelSpan one{2, 0, 0};
  ASSERT_EQ(PM_Generator_DrawByteImageSpans(g_, &one, 1), 0);
  EXPECT_EQ(Pixel(0, 2)[0], (255 * 204) / 255);
}

TEST_F(BandBuffer, RasterManagerLimitsAndRowWindow) {
  // From here the manager is called directly, without SetPaint or BeginImage; it already has its
  // page size and temp file from StartPage.
  PM_VBRasterManager* m = vb_->rasters;
  PM_VBImageRaster* r = nullptr;
  testing::internal::CaptureStdout();
  // The limit is 0x10000000, or 268,435,456 bytes, for memory and file alike, so this image fits
  // in neither.
  PM_Image huge{0, 0, 20000, 20000, 10000, 9000, 0, 0, {}};  // 270,000,000 bytes
  EXPECT_EQ(PM_VBRasterManager_MakeImage(m, &huge, &r, 12, nullptr), 1);
  const std::vector<uint8_t> cells(64, 0xFF);
  // A negative origin is refused outright instead of being wrapped into the tile.
  PM_DLPatternDesc negative{-1, 0, 8, 8, 0, 0, 0, cells.data(), -1};
  PM_VBPatternRaster* p = nullptr;
  EXPECT_EQ(PM_VBRasterManager_MakePattern(m, &negative, &p, 12), 1);
  testing::internal::GetCapturedStdout();
  // The origin is reduced by the tile width: 19 mod 8 = 3.
  PM_DLPatternDesc shifted{19, 0, 8, 8, 0, 0, 0, cells.data(), -1};
  ASSERT_EQ(PM_VBRasterManager_MakePattern(m, &shifted, &p, 12), 0);
  EXPECT_EQ(p->phaseX, 3);
  // 30,000 three-byte pixels a row: 5 rows a band.
  PM_Image wide{0, 0, 30000, 12, 30000, 12, 0, 0, {}};
  ASSERT_EQ(PM_VBRasterManager_MakeImage(m, &wide, &r, 12, nullptr), 0);
  // A band holds 0x80000 / 90,000 = 5 rows, so asking for row 0 brings in rows 0 to 4.
  ASSERT_EQ(PM_VBRasterManager_EnsureRow(m, 0), 0);
  EXPECT_EQ(r->lastHeld, 4);
  // Row 7 lies in the next band, rows 5 to 9, which replaces the first one in the window.
  ASSERT_EQ(PM_VBRasterManager_EnsureRow(m, 7), 0);
  EXPECT_EQ(r->firstHeld, 5);
  EXPECT_EQ(r->lastHeld, 9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_VBRasterManager_EnsureRow(m, 2), 1) << "rows only move down";
  testing::internal::GetCapturedStdout();
}

// The same generator calls on both kinds cover the same pixels: the band
// buffer as painted, the display list as its objects read back.
TEST_F(PageTest, BothKindsCoverTheSamePixels) {
  Open(120, 80);
  PM_Generator* dl = pm_->generator;
  PM_Generator* vb = PM_Generator_Create(memory_, &renderer_, nullptr, 121, 81, PM_GENERATOR_BAND_BUFFER);
  ASSERT_NE(vb, nullptr);
  ASSERT_EQ(PM_Generator_StartPage(vb, 120, 80, 0, nullptr), 0);
  // The fixed seed gives the same shapes on each run with one standard library; another may map
  // the engine's numbers to a range differently.
  std::mt19937 random(10120);
  // Results are multiples of 0.25, which float and double both hold exactly, so rounding of the
  // input cannot make the two kinds differ.
  auto real = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo * 4, hi * 4)(random) / 4.0; };
  auto whole = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  const uint8_t bits[6] = {0xF0, 0x0F, 0xAA, 0x55, 0x81, 0x3C};
  for (int32_t i = 0; i < 80; ++i) {
    for (PM_Generator* g : {dl, vb}) ASSERT_EQ(PM_Generator_SetPaint(g, 0, 0x10203000u, nullptr, 12), 0);
    // The random values are drawn outside the loop over generators, so both receive identical
    // shapes. Rows end at 79 at the latest, the last row of the page.
    const int32_t y0 = whole(0, 70), y1 = y0 + whole(0, 9);
    const double x = real(0, 100), w = real(0, 18);
    for (PM_Generator* g : {dl, vb}) {
      switch (i % 7) {
        case 0: {
          const PM_Box box{y0, y1, x, x + w};
          ASSERT_EQ(PM_Generator_FillRows(g, &box), 0);
          break;
        }
        case 1: {
          const PM_Box box{y0, y1, x, x + w};
          ASSERT_EQ(PM_Generator_FillRowsCentred(g, &box), 0);
          break;
        }
        case 2: {
          const PM_Trapezoid t{y0, y1, x, x + w, 0.5, -0.25};
          ASSERT_EQ(PM_Generator_DrawTrapezoid(g, &t), 0);
          break;
        }
        case 3: {
          // Slopes of -0.75 and 1.0 over up to nine rows can carry the edges past either side of
          // the page, so clipping is compared as well.
          const PM_Trapezoid t{y0, y1, x, x + w, -0.75, 1.0};
          ASSERT_EQ(PM_Generator_DrawTrapezoidCentred(g, &t), 0);
          break;
        }
        case 4: {
          // A slope of quarters: exact in the list's fixed point too.
          const double slope = (w - 9) / 4;
          // The factor y1 - y0 + 0.25 is the line's own height, from y0 + 0.25 to y1 + 0.5, so the
          // end point gives back exactly the chosen slope.
          const PM_Line line{x + 0.5, y0 + 0.25, x + 0.5 + slope * (y1 - y0 + 0.25), y1 + 0.5};
          ASSERT_EQ(PM_Generator_DrawHairline(g, &line), 0);
          break;
        }
        case 5: {
          // i & 1 alternates between successive bitmaps, because this case comes up every seventh
          // i.
          const PM_Bitmap bitmap{static_cast<int32_t>(x), y0, 6, 8, static_cast<uint8_t>(i & 1), bits};
          ASSERT_EQ(PM_Generator_DrawBitmap(g, &bitmap), 0);
          break;
        }
        default: {
          const PM_ScaledMask mask{static_cast<int32_t>(x), y0, 3, 8, 7, 19, 1, bits};
          ASSERT_EQ(PM_Generator_DrawBitmapScaled(g, &mask), 0);
          break;
        }
      }
      ASSERT_EQ(PM_Generator_EndObject(g), 0);
    }
  }
  PM_DLPage* listPage = nullptr;
  PM_DLPage* bufferPage = nullptr;
  ASSERT_EQ(PM_Generator_EndPage(dl, &listPage), 0);
  ASSERT_EQ(PM_Generator_EndPage(vb, &bufferPage), 0);
  // The loop below takes rows as 120 * 3 bytes with no padding between them. The paint colour
  // differs from white, so a match means a painted pixel.
  const auto* buffer = reinterpret_cast<const uint8_t*>(bufferPage->lineIndex);
  pm_testing::Coverage painted(120, 80);
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 120; ++x)
      if (std::memcmp(buffer + (y * 120 + x) * 3, "\x10\x20\x30", 3) == 0) painted.Set(x, y);
  const pm_testing::Coverage listed = pm_testing::PageCoverage(listPage);
  // Counts every differing pixel, while the test below reports only the first ten in detail.
  int32_t differ = 0;
  for (int32_t y = 0; y < 80; ++y)
    for (int32_t x = 0; x < 120; ++x)
      if (listed.At(x, y) != painted.At(x, y) && differ++ < 10)
        ADD_FAILURE() << "pixel " << x << "," << y << ": list " << listed.At(x, y) << " buffer " << painted.At(x, y);
  EXPECT_EQ(differ, 0);
  // The buffer must be read before this call. This test owns vb and destroys it; dl belongs to the
  // fixture's page manager.
  ASSERT_EQ(PM_Generator_ReleasePage(vb), 0);
  EXPECT_EQ(PM_Generator_Destroy(vb), 0);
}

}  // namespace
