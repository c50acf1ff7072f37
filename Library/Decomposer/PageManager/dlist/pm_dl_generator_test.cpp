// The display-list generator: the span writer's codes, repeat counts, skip
// markers and boxes; collect mode; paints and raster operations; the shape
// operations; a page that runs out of list memory or object numbers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PageManager/testing/pm_fixture.h"

namespace {

using pm_testing::PageTest;
using pm_testing::Span;

// Each test drives the generator through the PM_Generator calls, ends the page and compares the
// finished display list with expected spans, objects or dump text. SetUp leaves an open 400 by 400
// page, but no paint, so a test sets one before it draws. Drawing goes into an object that
// EndObject closes, and the page is ended after that. A test that needs a second page must release
// the finished one and start another. Rows and columns are inclusive at both ends throughout, so
// rows 50 to 60 count as 11.
class DisplayList : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Open(400, 400);
    // Fetched after Open, and kept for the whole test: pages that are released and started again
    // go on using the same pointer.
    g_ = pm_->generator;
  }
  // An ASSERT in a void helper leaves only the helper, so after a failure here or in Put the test
  // body still runs on. The defaults show up in dumps as paint=aabbcc0c: the low byte of the
  // colour gives way to the operation, 12.
  void Paint(uint32_t rop = 12, uint32_t colour = 0xAABBCC00u, int32_t tag = 1) {
    ASSERT_EQ(PM_Generator_SetPaint(g_, tag, colour, nullptr, rop), 0);
  }
  void Put(int32_t y, int32_t x0, int32_t x1) {
    const PM_PixelSpan span{static_cast<int16_t>(y), static_cast<int16_t>(x0), static_cast<int16_t>(x1)};
    ASSERT_EQ(PM_Generator_DrawSpan(g_, &span), 0);
  }
  // Ends the open object before the page, so call it once, after the last drawing call. It returns
  // a value, which rules out ASSERT here; hence the EXPECT. The pointers lead into the page's
  // list, so read them before ReleasePage.
  std::vector<std::pair<int32_t, const PM_DLObject*>> Objects() {
    EXPECT_EQ(PM_Generator_EndObject(g_), 0);
    const PM_DLPage* page = EndPage();
    return pm_testing::Objects(page);
  }
  // The starting line comes from the pair, as the spans' absolute rows are worked out from it.
  static std::vector<Span> SpansOf(const std::pair<int32_t, const PM_DLObject*>& o) {
    return pm_testing::ObjectSpans(o.second, o.first);
  }
  PM_Generator* g_ = nullptr;
};

TEST_F(DisplayList, EqualSpansOnConsecutiveLinesMakeABox) {
  Paint();
  Put(10, 5, 9);
  Put(11, 5, 9);
  Put(12, 5, 9);
  Put(13, 6, 9);
  const auto objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].second->flags & PM_DL_KIND_MASK, PM_DL_KIND_BOX);
  EXPECT_EQ(objects[0].second->rows, 3);
  EXPECT_EQ(objects[1].first, 13);
  EXPECT_EQ(objects[1].second->flags & PM_DL_KIND_MASK, PM_DL_KIND_SPAN_LIST);
}

TEST_F(DisplayList, CodeSizesRepeatCountsAndSkips) {
  struct Case {
    const char* what;
    int32_t spans;   // after the first
    int32_t dy, dx, width;
    int32_t bytes;   // of codes
    size_t objects;
  };
  // Columns are spans after the first, line step, x step, width, code bytes, objects. The 300
  // repeats split as 255 and 45: each part costs a code and a two-byte count, so 3 + 3 = 6. The
  // long code ends at 300 + 100 - 1 = 399, the last column of the page.
  const Case cases[] = {
      {"short code", 1, 1, -4, 7, 1, 1},
      {"medium code", 1, 1, 63, 63, 2, 1},
      {"long code", 1, 1, 200, 100, 4, 1},
      {"same line", 1, 0, 20, 3, 2, 1},
      {"seven repeats: code and count byte", 7, 1, 1, 3, 2, 1},
      {"sixteen repeats: code and the pair 0, 16", 16, 1, 1, 3, 3, 1},
      {"300 repeats: 255, then a second code", 300, 1, 0, 1, 6, 1},
      {"two lines down: skip marker", 1, 2, 1, 3, 3, 1},
      {"256 lines down: a new object", 1, 256, 1, 3, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Paint();
    // The first span is held by the object itself and costs no code bytes.
    std::vector<Span> want{{0, 100, 100 + 2}};
    Put(0, 100, 102);
    int32_t y = 0, x = 100;
    for (int32_t i = 0; i < c.spans; ++i) {
      y += c.dy;
      x += c.dx;
      Put(y, x, x + c.width - 1);
      want.push_back({y, x, x + c.width - 1});
    }
    const auto objects = Objects();
    ASSERT_EQ(objects.size(), c.objects);
    std::vector<Span> got;
    for (const auto& o : objects)
      for (const Span& s : SpansOf(o)) got.push_back(s);
    EXPECT_EQ(got, want);
    // The counter stands at 4 for an object with one span, so the rest is codes. In the 256-line
    // case the second span lies in another object, which leaves 0 here.
    EXPECT_EQ(objects[0].second->counter - 4, c.bytes);
    // Objects() has ended the page, so every case needs a fresh one; otherwise its spans would
    // have no page to go to.
    ASSERT_EQ(PM_PageManager_ReleasePage(pm_), 0);
    const int32_t colourMode = 3;
    ASSERT_EQ(PM_PageManager_StartPage(pm_, 400, 400, 0, &colourMode), 0);
  }
}

TEST_F(DisplayList, UpwardSpansAreCollectedAndComeOutInLineOrder) {
  Paint();
  Put(20, 10, 19);
  Put(21, 10, 12);
  Put(5, 30, 40);   // upward: collect mode
  Put(5, 38, 50);   // overlaps the line's last node: merged
  Put(30, 0, 3);
  Put(6, 1, 2);
  const auto objects = Objects();
  std::vector<Span> got;
  for (const auto& o : objects)
    for (const Span& s : SpansOf(o)) got.push_back(s);
  // The spans before the first upward one stay in their object; the rest
  // come out line by line in a new one.
  EXPECT_EQ(got, (std::vector<Span>{{5, 30, 50}, {6, 1, 2}, {30, 0, 3}, {20, 10, 19}, {21, 10, 12}}));
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0].first, 5);
}

TEST_F(DisplayList, RasterOperationsKeepOverlapsApart) {
  Paint(0x66);  // exclusive-or of source and destination
  Put(20, 10, 19);
  Put(5, 30, 40);
  Put(5, 35, 50);
  const PM_Box first{50, 60, 0.0, 10.0};
  const PM_Box second{50, 60, 5.0, 20.0};
  ASSERT_EQ(PM_Generator_FillRows(g_, &first), 0);
  ASSERT_EQ(PM_Generator_FillRows(g_, &second), 0);
  const auto objects = Objects();
  std::vector<Span> line5;
  int boxes = 0;
  for (const auto& o : objects) {
    for (const Span& s : SpansOf(o))
      if (s.row == 5) line5.push_back(s);
    boxes += (o.second->flags & PM_DL_KIND_MASK) == PM_DL_KIND_BOX;
  }
  EXPECT_EQ(line5.size(), 2u) << "xor of an overlap must not be merged away";
  EXPECT_EQ(boxes, 2);
  EXPECT_EQ(pm_->generator && static_cast<PM_DLGenerator*>(pm_->generator->state)->page.ropFlag, 1);
}

// With a plain copy of one colour, painting an overlap twice gives the same pixels as once. Boxes
// 0..10 and 5..20 on the same 11 rows can therefore become one box 0..20.
TEST_F(DisplayList, CopyBoxesOfOnePaintWiden) {
  Paint();
  const PM_Box first{50, 60, 0.0, 10.0};
  const PM_Box second{50, 60, 5.0, 20.0};
  ASSERT_EQ(PM_Generator_FillRows(g_, &first), 0);
  ASSERT_EQ(PM_Generator_FillRows(g_, &second), 0);
  // The condition is evaluated first, and that matters: Objects() ends the object and the page
  // before the generator's page is dumped.
  const std::string dump = pm_testing::Dump(Objects().empty() ? nullptr : &Generator()->page);
  EXPECT_EQ(dump, "y=50 box tag=1 serial=1 paint=aabbcc0c rows=11 x=0..20\n");
}

TEST_F(DisplayList, ShapesBecomeObjectsFromFiveRows) {
  Paint();
  const PM_Box five{0, 4, 1.0, 2.0};
  // Four rows are too few for a direct box object, but the equal spans fold into a box anyway, so
  // the dump shows the same kind for both.
  const PM_Box four{10, 13, 1.0, 2.0};
  ASSERT_EQ(PM_Generator_FillRows(g_, &five), 0);
  ASSERT_EQ(PM_Generator_FillRows(g_, &four), 0);
  // Edges are stored in 1/65536 pixel: the right edge 8.0 becomes 524288 and the step 0.5 becomes
  // 32768.
  const PM_Trapezoid t{20, 24, 0.0, 8.0, 0.5, 0.5};
  ASSERT_EQ(PM_Generator_DrawTrapezoid(g_, &t), 0);
  const PM_Line line{10.5, 30.2, 20.5, 31.1};
  ASSERT_EQ(PM_Generator_DrawHairline(g_, &line), 0);
  // The step is 4 / 8 = 0.5 column a row. Rows 40 and 48, the partly covered ends, come out as
  // spans, and rows 41 to 47 form the hairline object. Its x is taken at row 41: 10.5 + 0.5 * 0.5
  // = 10.75, or 704512 in 1/65536 pixel.
  const PM_Line tall{10.5, 40.5, 14.5, 48.5};
  ASSERT_EQ(PM_Generator_DrawHairline(g_, &tall), 0);
  // A column reuses the span type with the roles swapped: the first value is the x, the other two
  // are the first and last row.
  const PM_PixelSpan column{7, 50, 60};
  ASSERT_EQ(PM_Generator_DrawColumn(g_, &column), 0);
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  Paint(0x66);
  // The edges are rounded down row by row: left 0, 0, 1, 1, 2 and right 8, 8, 9, 9, 10. Equal
  // neighbours pair up, which gives two boxes of 2 rows and a single span.
  ASSERT_EQ(PM_Generator_DrawTrapezoid(g_, &t), 0);  // with a raster operation: spans
  const PM_DLPage* page = (PM_Generator_EndObject(g_), EndPage());
  EXPECT_EQ(pm_testing::Dump(page),
            "y=0 box tag=1 serial=1 paint=aabbcc0c rows=5 x=1..2\n"
            "y=10 box tag=1 serial=1 paint=aabbcc0c rows=4 x=1..2\n"
            "y=20 trapezoid tag=1 serial=1 paint=aabbcc0c rows=5 left=0 right=524288 steps=32768,32768\n"
            "y=20 box tag=1 serial=2 paint=aabbcc66 rows=2 x=0..8\n"
            "y=22 box tag=1 serial=2 paint=aabbcc66 rows=2 x=1..9\n"
            "y=24 spans tag=1 serial=2 paint=aabbcc66 bytes=0 24:2..10\n"
            "y=30 spans tag=1 serial=1 paint=aabbcc0c bytes=6 30:10..19 31:19..20 40:10..10\n"
            "y=41 hairline tag=1 serial=1 paint=aabbcc0c rows=7 x=704512 step=32768\n"
            "y=48 spans tag=1 serial=1 paint=aabbcc0c bytes=0 48:14..14\n"
            "y=50 box tag=1 serial=1 paint=aabbcc0c rows=11 x=7..7\n");
}

TEST_F(DisplayList, BitmapsAndMasks) {
  Paint();
  const uint8_t bits[2] = {0xF0, 0x0F};
  const PM_Bitmap clear{10, 10, 2, 8, 0, bits};
  ASSERT_EQ(PM_Generator_DrawBitmap(g_, &clear), 0);
  const uint8_t one[1] = {0xA0};
  // The top bits of 0xA0 are 1, 0, 1. Stretched from 1 by 3 to 2 by 6, each set bit covers two
  // columns and two rows: 20..21 and 24..25.
  const PM_ScaledMask wide{20, 20, 1, 3, 2, 6, 1, one};
  ASSERT_EQ(PM_Generator_DrawBitmapScaled(g_, &wide), 0);
  // Two target columns for three source columns would mean shrinking, which is refused with 1 and
  // adds no spans.
  const PM_ScaledMask smaller{20, 20, 1, 3, 1, 2, 1, one};
  // Failures are reported on standard output. Each capture must be closed by GetCapturedStdout
  // before another starts.
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_Generator_DrawBitmapScaled(g_, &smaller), 1);
  testing::internal::GetCapturedStdout();
  std::vector<Span> got;
  for (const auto& o : Objects())
    for (const Span& s : SpansOf(o)) got.push_back(s);
  EXPECT_EQ(got, (std::vector<Span>{{10, 14, 17}, {11, 10, 13}, {20, 20, 21}, {20, 24, 25}, {21, 20, 21},
                                    {21, 24, 25}}));
}

TEST_F(DisplayList, PaintsAndColourKinds) {
  // A ternary code that ignores the pattern becomes a binary one.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 2, 0x10203000u, nullptr, 0x0100CCu), 0);
  Put(0, 0, 0);
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  // A pattern paint: the solid built-in pattern, a raster entry.
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x10203000u, nullptr, 0x0100F0u), 0);
  Put(1, 0, 0);
  const PM_DLPage* page = (PM_Generator_EndObject(g_), EndPage());
  EXPECT_EQ(pm_testing::Dump(page),
            "y=0 spans tag=2 serial=1 paint=1020300c bytes=0 0:0..0\n"
            "y=1 spans tag=0 serial=2 raster bytes=0 1:0..0\n");
  EXPECT_EQ(page->ropFlag, 1);
  EXPECT_EQ(page->patternFlag, 1) << "the built-in pattern is a mask";
  EXPECT_EQ(page->lineIndex->lineFlags[0], 0);
  EXPECT_EQ(page->lineIndex->lineFlags[1], PM_DL_LINE_ROP | PM_DL_LINE_PATTERN);
  ASSERT_EQ(PM_PageManager_ReleasePage(pm_), 0);
  const int32_t four = 4;
  ASSERT_EQ(PM_PageManager_StartPage(pm_, 100, 100, 0, &four), 0);
  ASSERT_EQ(PM_Generator_SetPaint(g_, 0, 0x11223344u, nullptr, 12), 0);
  EXPECT_EQ(Generator()->paint.slot.solid[3], 0x44) << "four colour bytes";
  testing::internal::CaptureStdout();
  // With four colour bytes the slot's last byte holds colour, 0x44 above, and an operation other
  // than copy is refused.
  EXPECT_EQ(PM_Generator_SetPaint(g_, 0, 0x11223344u, nullptr, 0x66), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(DisplayList, RunningOutOfListMemoryFailsThePageCleanly) {
  Paint();
  Generator()->blocks->limitBlocks = 1;
  testing::internal::CaptureStdout();
  int32_t result = 0;
  // The bound only stops a runaway loop; the test expects the failure well before it. Each box
  // moves 7 columns and one row from the last, so the list keeps growing.
  for (int32_t i = 0; i < 2000 && result == 0; ++i) {
    // Boxes that neither touch nor share a line's newest object.
    const double x = (i * 7) % 390;
    const PM_Box box{i % 300, i % 300 + 10, x, x};
    result = PM_Generator_FillRows(g_, &box);
  }
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(result, 1);
  EXPECT_NE(out.find("PM_DLGenerator,"), std::string::npos) << out;
  // What was written stays; the page still ends and is released.
  const PM_DLPage* page = (PM_Generator_EndObject(g_), EndPage());
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(pm_testing::Objects(page).empty());
  EXPECT_EQ(PM_PageManager_ReleasePage(pm_), 0);
}

TEST_F(DisplayList, ObjectNumbersRunOut) {
  // Close enough to the end of the number range that one more paint succeeds and the next is
  // refused.
  Generator()->serial = 0xFFFFFF00u - 512;
  Paint();
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_Generator_SetPaint(g_, 0, 0, nullptr, 12), 1);
  testing::internal::GetCapturedStdout();
}

TEST_F(DisplayList, ImagesInMemoryAndInTheFile) {
  Paint();
  PM_Image small{0, 0, 10, 10, 10, 10, 16, 0, {}};  // 400 bytes
  // BeginImage writes its answer into the image: either a buffer in memory or the file to use.
  ASSERT_EQ(PM_Generator_BeginImage(g_, &small), 0);
  EXPECT_EQ(small.answer.inFile, 0u);
  EXPECT_NE(small.answer.buffer, nullptr);
  const PM_PixelSpan spans[2] = {{0, 0, 9}, {1, 0, 9}};
  ASSERT_EQ(PM_Generator_DrawImageSpans(g_, spans, 2), 0);
  Put(5, 0, 0);  // after the image: the solid paint again
  ASSERT_EQ(PM_Generator_EndObject(g_), 0);
  Paint();
  PM_Image large{0, 20, 64, 64, 64, 64, 16, 0, {}};  // 16384 bytes
  // 64 * 64 pixels of 4 bytes are 16384, as much as a whole 16 KiB block, and the image goes to
  // the file.
  ASSERT_EQ(PM_Generator_BeginImage(g_, &large), 0);
  EXPECT_EQ(large.answer.inFile, 1u);
  EXPECT_NE(large.answer.file, nullptr);
  ASSERT_EQ(PM_Generator_BeginImageStream(g_), 0);
  const PM_PixelSpan one{20, 0, 63};
  ASSERT_EQ(PM_Generator_DrawImageStreamSpan(g_, &one), 0);
  ASSERT_EQ(PM_Generator_EndImageStream(g_), 0);
  const PM_DLPage* page = (PM_Generator_EndObject(g_), EndPage());
  EXPECT_EQ(pm_testing::Dump(page),
            "y=0 box tag=1 serial=1 raster rows=2 x=0..9\n"
            "y=5 spans tag=1 serial=1 paint=aabbcc0c bytes=0 5:0..0\n"
            "y=20 spans tag=1 serial=2 raster bytes=0 20:0..63\n");
  const auto objects = pm_testing::Objects(page);
  const PM_DLRaster* image = objects[0].second->paint.raster;
  EXPECT_EQ(image->rasterClass, PM_DL_RASTER_IMAGE);
  // An image kept in memory has offset -1; the first one in the file starts at 0, so 0 can't mean
  // "no file".
  EXPECT_EQ(image->image.fileOffset, -1);
  EXPECT_EQ(objects[2].second->paint.raster->image.fileOffset, 0);
  EXPECT_EQ(page->lineIndex->imageFile, large.answer.file);
}

}  // namespace
