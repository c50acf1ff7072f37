// Primitives through the page manager: the coverage rules, clipping against
// rectangle and free clips, and the display list that comes out, checked
// against a small rasteriser written from the coverage rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "PageManager/pm_shape_rules.h"
#include "PageManager/testing/pm_fixture.h"

namespace {

using pm_testing::Coverage;
using pm_testing::PageTest;
using pm_testing::Span;

// The reference rasteriser: the coverage rules as stated, in doubles.
int32_t F(double v) { return static_cast<int32_t>(std::floor(static_cast<double>(static_cast<float>(v)))); }
// Rounds halves up: 3.7 gives 4 and 9.2 gives 9. The value is narrowed to float first and the half
// is added in double, so the sum itself is not rounded up to the next pixel as a float sum could
// be.
int32_t C(double v) { return static_cast<int32_t>(std::floor(static_cast<double>(static_cast<float>(v)) + 0.5)); }

// A plain box takes each pixel its edges touch, a centred one the pixels whose centres lie between
// the edges: 3.7 to 9.2 gives 3..9 and 4..8. From 3.6 to 3.9 the centred form gives 4..3, an empty
// span.
void RefBox(Coverage& c, const PM_Box& b, bool centred) {
  const int32_t x0 = centred ? C(b.left) : F(b.left);
  const int32_t x1 = centred ? C(b.right) - 1 : F(b.right);
  for (int32_t y = b.firstRow; y <= b.lastRow; ++y) c.SetSpan(y, x0, x1);
}

// Trapezoids whose steps have opposite signs (no joining of rows).
void RefTrapezoid(Coverage& c, const PM_Trapezoid& t, bool centred) {
  double l = t.left, r = t.right;
  // A row is painted before the steps are added, so the first row uses the edges as given. The
  // edges are running sums, which stay exact for the eighths the random test draws.
  for (int32_t y = t.firstRow; y <= t.lastRow; ++y, l += t.leftStep, r += t.rightStep)
    centred ? c.SetSpan(y, C(l), C(r) - 1) : c.SetSpan(y, F(l), F(r));
}

// A hairline: the pixels of every row it crosses between where it enters
// and where it leaves the row.
void RefHairline(Coverage& c, const PM_Line& l) {
  // The casts truncate towards zero, which equals the floor only for rows from 0 up, so the caller
  // has to keep y0 and y1 non-negative.
  const int32_t r0 = static_cast<int32_t>(l.y0), r1 = static_cast<int32_t>(l.y1);
  // Called only when the line spans several rows, so y1 - y0 is above zero; a line inside one row
  // takes both ends from x0 and x1 and does not divide.
  auto xAt = [&](double y) { return l.x0 + (y - l.y0) * (l.x1 - l.x0) / (l.y1 - l.y0); };
  for (int32_t y = r0; y <= r1; ++y) {
    // A line from (0, 0.25) to (10, 2.75) moves 4 columns a row and gives 0..3, 3..7 and 7..10:
    // neighbouring rows share the column of the crossing. The min and max serve lines that run to
    // the left.
    const double top = y == r0 ? l.x0 : xAt(y);
    const double bottom = y == r1 ? l.x1 : xAt(y + 1);
    c.SetSpan(y, F(std::min(top, bottom)), F(std::max(top, bottom)));
  }
}

Coverage And(const Coverage& a, const Coverage& b) {
  Coverage out(a.width, a.height);
  // Both are indexed by the size of a, so the two must have the same width and height.
  for (size_t i = 0; i < a.pixels.size(); ++i) out.pixels[i] = a.pixels[i] && b.pixels[i];
  return out;
}

class Primitives : public PageTest {
 protected:
  // Rop 12 is the plain paint. The generator keeps the code in the last byte of the paint, hence
  // paint=1122330c in the dumps. A failing ASSERT leaves only this helper, not the test that
  // called it.
  void Paint(uint32_t rop = 12) { ASSERT_EQ(PM_PageManager_SetPaint(pm_, 0, 0x11223300u, nullptr, rop), 0); }
  const PM_DLPage* Finish() {
    EXPECT_EQ(PM_PageManager_EndObject(pm_), 0);
    return EndPage();
  }
  // Boxes drawn between StartClip and EndClip make the new clip instead of ink. They follow the
  // plain box rule, so a right edge of 49.5 keeps column 49.
  void Replace(const std::vector<PM_Box>& boxes) {
    ASSERT_EQ(PM_PageManager_StartClip(pm_, PM_CLIP_REPLACE), 0);
    for (const PM_Box& b : boxes) ASSERT_EQ(PM_PageManager_DrawBox(pm_, &b), 0);
    ASSERT_EQ(PM_PageManager_EndClip(pm_), 0);
  }
};

// Collects what a rule emits.
struct Recorder {
  std::vector<Span> spans;
  // The lambda captures nothing and finds its recorder through the context pointer, so the
  // recorder must stay in place while the emitter is in use.
  PM_SpanEmitter Emitter() {
    return PM_SpanEmitter{[](void* c, int32_t row, int32_t first, int32_t last) {
                            static_cast<Recorder*>(c)->spans.push_back({row, first, last});
                            return 0;
                          },
                          this};
  }
};

TEST(CoverageRules, TrapezoidsAndHairlines) {
  Recorder steep;
  // Taken alone the rows would be the single columns 0, 3, 6 and 9, with gaps of two between them.
  // Since both edges move the same way, each row is stretched towards its neighbours until the two
  // share a column: 1, 4 and 7.
  ASSERT_EQ(PM_TrapezoidSpans(PM_Trapezoid{0, 3, 0.0, 0.5, 3.0, 3.0}, false, 100, 100, steep.Emitter()), 0);
  EXPECT_EQ(steep.spans, (std::vector<Span>{{0, 0, 1}, {1, 1, 4}, {2, 4, 7}, {3, 7, 9}}));
  Recorder falling;  // the mirror image joins the same way
  // Here the rows 9..10, 6..7, 3..4 and 0..1 are stretched until they share columns 8, 5 and 2.
  ASSERT_EQ(PM_TrapezoidSpans(PM_Trapezoid{0, 3, 9.5, 10.0, -3.0, -3.0}, false, 100, 100, falling.Emitter()), 0);
  EXPECT_EQ(falling.spans, (std::vector<Span>{{0, 8, 10}, {1, 5, 8}, {2, 2, 5}, {3, 0, 2}}));
  Recorder flat;
  // Both ends lie in row 2, so the line is one span over its whole width.
  ASSERT_EQ(PM_HairlineSpans(PM_Line{1.5, 2.5, 4.5, 2.9}, 100, 100, flat.Emitter()), 0);
  EXPECT_EQ(flat.spans, (std::vector<Span>{{2, 1, 4}}));
  Recorder vertical;
  // Rows 2 and 3 come twice: a rule may emit the same span again, and whoever takes the spans has
  // to cope with that.
  ASSERT_EQ(PM_HairlineSpans(PM_Line{0, 0, 0, 3}, 100, 100, vertical.Emitter()), 0);
  EXPECT_EQ(vertical.spans, (std::vector<Span>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2, 0, 0}, {3, 0, 0}, {3, 0, 0}}));
  Recorder scaled;
  const uint8_t bits[2] = {0x80, 0x40};  // a 2 x 2 diagonal
  // Doubling makes each bit 2 x 2 pixels. The top bit of 0x80 becomes columns 10..11 on rows 20
  // and 21, the second bit of 0x40 columns 12..13 on rows 22 and 23.
  ASSERT_EQ(PM_ScaledMaskSpans(PM_ScaledMask{10, 20, 2, 2, 4, 4, 1, bits}, 100, 100, scaled.Emitter()), 0);
  EXPECT_EQ(scaled.spans, (std::vector<Span>{{20, 10, 11}, {21, 10, 11}, {22, 12, 13}, {23, 12, 13}}));
  Recorder doubled;
  const uint8_t row[1] = {0xA0};  // 1 0 1
  ASSERT_EQ(PM_ScaledMaskSpans(PM_ScaledMask{0, 0, 1, 3, 1, 6, 1, row}, 100, 100, doubled.Emitter()), 0);
  EXPECT_EQ(doubled.spans, (std::vector<Span>{{0, 0, 1}, {0, 4, 5}}));
  Recorder clear;
  // The five bits after the third column are clear as well, yet only column 1 is painted: padding
  // past the column count is not ink.
  ASSERT_EQ(PM_BitmapSpans(0, 0, 1, 3, 0, row, 100, 100, clear.Emitter()), 0);
  EXPECT_EQ(clear.spans, (std::vector<Span>{{0, 1, 1}})) << "polarity 0 paints the clear bits";
}

// The spans of a bitmap as a pixel-by-pixel reading of the rule gives:
// maximal runs of painting bits, rows from y on a page of 6 rows and 300
// columns.
std::vector<Span> ReferenceBitmapSpans(const std::vector<uint8_t>& bits, int32_t x, int32_t y, uint32_t rows,
                                       uint32_t columns, uint8_t polarity) {
  const size_t stride = (columns + 7) / 8;
  std::vector<Span> expected;
  for (uint32_t r = 0; r < rows; ++r) {
    // Widened to 64 bits so that y + r cannot wrap.
    const int64_t row = int64_t(y) + r;
    if (row < 0 || row >= 6) continue;
    int32_t open = -1;
    // The step past the last column, where on is false, closes a run that reaches the end of the
    // row.
    for (uint32_t c = 0; c <= columns; ++c) {
      // The bound is tested before the byte is read, so the extra step stays inside the row. The
      // highest bit of a byte is its leftmost column.
      const bool on = c < columns && ((bits[r * stride + c / 8] >> (7 - c % 8)) & 1) == (polarity == 1 ? 1 : 0);
      if (on && open < 0) open = static_cast<int32_t>(c);
      if (!on && open >= 0) {
        // Ends stop two pixels outside either edge of the 300 columns. A run wholly off the page
        // is still listed: at x = -3 a run of column 0 alone gives -2..-2.
        auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, -2, 301)); };
        expected.push_back(Span{static_cast<int32_t>(row), clamp(x + open), clamp(x + int64_t(c) - 1)});
        open = -1;
      }
    }
  }
  return expected;
}

// Bitmaps of every width up to three bytes and a bit and of widths around
// eight bytes and more, with blank, full, half-byte, ink-at-the-end and
// random rows, both polarities, placed partly off the page: the spans are
// the maximal runs a pixel-by-pixel reading of the rule gives.
TEST(CoverageRules, BitmapSpansAreTheRunsOfPaintingBits) {
  // The seed is fixed, so a failing bitmap comes back on the next run.
  std::mt19937 random(9);
  std::vector<uint32_t> widths;
  for (uint32_t w = 1; w <= 25; ++w) widths.push_back(w);
  widths.insert(widths.end(), {63, 64, 65, 71, 128, 130, 200});
  for (uint32_t columns : widths) {
    const size_t stride = (columns + 7) / 8;
    const uint32_t rows = 7;
    std::vector<uint8_t> bits(stride * rows);
    for (size_t b = 0; b < stride; ++b) {
      bits[b] = 0x00;                                 // blank
      bits[stride + b] = 0xFF;                        // full
      bits[2 * stride + b] = 0xF0;                    // halves
      // For widths that are no multiple of 8 the last bit of 0x81 is padding. At 9 columns the
      // first bit of the byte is column 8 and the last would be column 15, which must not paint.
      bits[3 * stride + b] = b + 1 == stride ? 0x81 : 0x00;  // ink only in the last byte
      bits[4 * stride + b] = b + 1 == stride ? 0x7E : 0xFF;  // a gap only there
    }
    for (size_t b = 5 * stride; b < bits.size(); ++b) bits[b] = static_cast<uint8_t>(random());
    for (uint8_t polarity : {0, 1}) {
      for (int32_t x : {0, 5, -3, 290}) {
        Recorder got;
        // Starting at y = -1 puts the blank row above the page and the other six on rows 0 to 5.
        // The wider bitmaps also cross the right edge from x = 290.
        ASSERT_EQ(PM_BitmapSpans(x, -1, rows, columns, polarity, bits.data(), 6, 300, got.Emitter()), 0);
        EXPECT_EQ(got.spans, ReferenceBitmapSpans(bits, x, -1, rows, columns, polarity)) << columns << " columns, polarity " << int(polarity) << ", x " << x;
      }
    }
  }
}

// One run in a row of 130 columns (three words, the last partial) from
// every column, one and two pixels long, one word long and a pixel either
// side, and to the row's end; the row below holds the same run inverted
// (two runs, or one at either side). Both polarities.
TEST(CoverageRules, BitmapSpansFindRunsAtEveryColumn) {
  const uint32_t columns = 130, stride = (columns + 7) / 8;
  for (uint32_t first = 0; first < columns; ++first) {
    for (uint32_t length : {1u, 2u, 63u, 64u, 65u, columns}) {
      // A run is cut at the end of the row: from column 129 a length of 64 leaves one pixel.
      const uint32_t last = std::min(first + length, columns) - 1;
      std::vector<uint8_t> bits(2 * stride, 0x00);
      for (uint32_t c = 0; c < columns; ++c) {
        const bool in = c >= first && c <= last;
        // Each column sets its bit in exactly one of the two rows. The six padding bits after
        // column 129 stay 0 in both, so polarity 0 would show them if they were read.
        bits[c / 8] |= uint8_t((in ? 1 : 0) << (7 - c % 8));
        bits[stride + c / 8] |= uint8_t((in ? 0 : 1) << (7 - c % 8));
      }
      for (uint8_t polarity : {0, 1}) {
        Recorder got;
        ASSERT_EQ(PM_BitmapSpans(7, 2, 2, columns, polarity, bits.data(), 6, 300, got.Emitter()), 0);
        ASSERT_EQ(got.spans, ReferenceBitmapSpans(bits, 7, 2, 2, columns, polarity))
            << "run " << first << ".." << last << ", polarity " << int(polarity);
      }
    }
  }
}

TEST(CoverageRules, HugeAndInvalidCoordinatesStayOffThePage) {
  Recorder r;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 1e300 fits neither a float nor an int32_t, so the rule has to bound it before it converts.
  ASSERT_EQ(PM_TrapezoidSpans(PM_Trapezoid{0, 2, -1e300, 1e300, 0, 0}, false, 50, 50, r.Emitter()), 0);
  // NaN compares false with every number, so a plain min or max may let it through; the call still
  // has to return 0.
  ASSERT_EQ(PM_TrapezoidSpans(PM_Trapezoid{0, 0, nan, nan, 0, 0}, true, 50, 50, r.Emitter()), 0);
  ASSERT_EQ(PM_HairlineSpans(PM_Line{1e40, -1e30, -1e40, 1e30}, 50, 50, r.Emitter()), 0);
  // Columns may lie up to two pixels outside the 50, but rows must be real ones.
  for (const Span& s : r.spans) {
    EXPECT_GE(s.first, -2);
    EXPECT_LE(s.last, 51);
    EXPECT_GE(s.row, 0);
    EXPECT_LT(s.row, 50);
  }
}

TEST_F(Primitives, BoxRulesAndRectangleClipping) {
  Open(100, 60);
  Paint();
  const PM_Box floorBox{0, 0, 3.7, 9.2};
  const PM_Box centred{1, 1, 3.7, 9.2};
  const PM_Box thin{2, 2, 3.6, 3.9};
  // All four draws belong to one object and so to one span list. The first span sits in the header
  // of the list, and 4..8 and 3..3 take one byte each, the 2 bytes of the dump. The last draw
  // rounds to 4..3 and adds nothing.
  ASSERT_EQ(PM_PageManager_DrawBox(pm_, &floorBox), 0);
  ASSERT_EQ(PM_PageManager_DrawBoxCentred(pm_, &centred), 0);
  ASSERT_EQ(PM_PageManager_DrawBox(pm_, &thin), 0);
  ASSERT_EQ(PM_PageManager_DrawBoxCentred(pm_, &thin), 0);
  ASSERT_EQ(PM_PageManager_EndObject(pm_), 0);
  // A box crossing the right edge of a rectangle clip: one box cut to it.
  Replace({{10, 40, 0.0, 49.5}});
  Paint();
  const PM_Box crossing{20, 30, 40.25, 70.0};
  ASSERT_EQ(PM_PageManager_DrawBox(pm_, &crossing), 0);
  const PM_DLPage* page = Finish();
  const std::string dump = pm_testing::Dump(page);
  EXPECT_NE(dump.find("y=0 spans tag=0 serial=1 paint=1122330c bytes=2 0:3..9 1:4..8 2:3..3"), std::string::npos)
      << dump;
  EXPECT_NE(dump.find("y=20 box tag=0 serial=2 paint=1122330c rows=11 x=40..49"), std::string::npos) << dump;
}

TEST_F(Primitives, BoxUnderAFreeClipIsCutRowByRow) {
  Open(100, 60);
  // Rows 0 to 4 have one interval, 0..9, while rows 5 to 9 have a second, 20..29.
  Replace({{0, 9, 0.0, 9.5}, {5, 9, 20.0, 29.5}});
  Paint();
  const PM_Box box{0, 9, 5.0, 25.5};
  ASSERT_EQ(PM_PageManager_DrawBox(pm_, &box), 0);
  const std::string dump = pm_testing::Dump(Finish());
  // The box grows through row 5, whose first interval is still 5..9. Then 20..25 opens the span
  // list, and the eight spans after it move 15 columns back and forth, which takes two bytes each.
  EXPECT_EQ(dump,
            "y=0 box tag=0 serial=1 paint=1122330c rows=6 x=5..9\n"
            "y=5 spans tag=0 serial=1 paint=1122330c bytes=16 5:20..25 6:5..9 6:20..25 7:5..9 7:20..25 8:5..9 "
            "8:20..25 9:5..9 9:20..25\n")
      << "equal rows become a box until a second interval starts a span list";
}

TEST_F(Primitives, TrapezoidRowsOutsideTheClipBecomeSpansTheRestOneRun) {
  Open(100, 60);
  Replace({{0, 59, 10.0, 89.5}});
  Paint();
  // Left edge 4, 6, 8, ... : rows 0..2 stick out on the left.
  PM_Trapezoid t{0, 9, 4.0, 30.0, 2.0, 0.0};
  ASSERT_EQ(PM_PageManager_DrawTrapezoid(pm_, &t), 0);
  const std::string dump = pm_testing::Dump(Finish());
  // The numbers are 16.16 fixed point: 10 x 65536 = 655360, 30 x 65536 = 1966080 and 2 x 65536 =
  // 131072. Row 3 is the first whose left edge, 4 + 3 x 2 = 10, lies inside the clip.
  EXPECT_EQ(dump,
            "y=0 box tag=0 serial=1 paint=1122330c rows=3 x=10..30\n"
            "y=3 trapezoid tag=0 serial=1 paint=1122330c rows=7 left=655360 right=1966080 steps=131072,0\n")
      << "the first three rows clipped (a box of them), then one trapezoid from row 3";
  // The draw call writes to the record it is given, so a caller who needs the original has to copy
  // it first.
  EXPECT_EQ(t.firstRow, 3) << "the caller's record carries the run";
}

TEST_F(Primitives, MissesAreDroppedOnEveryAxis) {
  Open(100, 60);
  Replace({{10, 20, 10.0, 20.5}});
  Paint();
  PM_Trapezoid left{10, 20, 0.0, 5.0, 0.0, 0.0};  // rows inside, columns left of the clip
  PM_Trapezoid below{30, 40, 10.0, 20.0, 0.0, 0.0};
  PM_Trapezoid centred{10, 20, 50.0, 60.0, 0.0, 0.0};
  // A miss is not an error: each call returns 0 and leaves nothing in the list.
  ASSERT_EQ(PM_PageManager_DrawTrapezoid(pm_, &left), 0);
  ASSERT_EQ(PM_PageManager_DrawTrapezoid(pm_, &below), 0);
  ASSERT_EQ(PM_PageManager_DrawTrapezoidCentred(pm_, &centred), 0);
  const PM_Line line{50, 12, 60, 18};
  ASSERT_EQ(PM_PageManager_DrawHairline(pm_, &line), 0);
  EXPECT_EQ(pm_testing::Dump(Finish()), "");
}

TEST_F(Primitives, GlyphRunsReadXAsSignedAndCheckTheFormat) {
  Open(100, 60);
  Paint();
  const uint16_t counts[2] = {1, 1};
  const int16_t runs[4] = {0, 5, 4, 8};
  PM_BitmapSet set{static_cast<uint32_t>(-3), 10, 2, 9, 1, 2, 2, counts, runs};
  // Row 10 runs from -3 + 0 to -3 + 5 and is cut to 0..2 at the page edge; row 11 runs from -3 + 4
  // to -3 + 8, or 1..5. Read as unsigned, the x would put both far to the right.
  ASSERT_EQ(PM_PageManager_DrawBitmapSet(pm_, &set), 0);
  set.format = 2;
  // A refused call reports on stdout; capturing that keeps the expected report out of the test
  // output.
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_DrawBitmapSet(pm_, &set), 1);
  testing::internal::GetCapturedStdout();
  set.format = 1;
  // With no run rows the set is accepted and draws nothing.
  set.runRows = 0;
  EXPECT_EQ(PM_PageManager_DrawBitmapSet(pm_, &set), 0);
  EXPECT_EQ(pm_testing::Dump(Finish()), "y=10 spans tag=0 serial=1 paint=1122330c bytes=1 10:0..2 11:1..5\n");
}

TEST_F(Primitives, ImagesUnderAClipAndInFigures) {
  Open(100, 60);
  Replace({{0, 59, 50.0, 99.5}});
  Paint();
  PM_Image image{40, 10, 20, 3, 20, 3, 16, 0, {}};
  ASSERT_EQ(PM_PageManager_BeginImage(pm_, &image), 0);
  EXPECT_EQ(image.answer.inFile, 0u);
  ASSERT_NE(image.answer.buffer, nullptr);
  testing::internal::CaptureStdout();
  // The refused second call leaves the first image open, so the EndImage below still succeeds.
  EXPECT_EQ(PM_PageManager_BeginImage(pm_, &image), 1) << "one image at a time";
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(PM_PageManager_EndImage(pm_), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_EndImage(pm_), 1) << "no image in progress";
  testing::internal::GetCapturedStdout();
  // In a clip figure an image does nothing.
  ASSERT_EQ(PM_PageManager_StartClip(pm_, PM_CLIP_UNION), 0);
  ASSERT_EQ(PM_PageManager_BeginImage(pm_, &image), 0);
  ASSERT_EQ(PM_PageManager_EndImage(pm_), 0);
  ASSERT_EQ(PM_PageManager_EndClip(pm_), 0);
  PM_ByteImage bytes{0, 0, 4, 4, 4, 4, {}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_BeginByteImage(pm_, &bytes), 1) << "a display list takes no byte images";
  testing::internal::GetCapturedStdout();
  // Columns 40..59 cut by a clip that starts at 50 leave 50..59. Neither the image in the figure
  // nor the refused byte image adds an object.
  EXPECT_EQ(pm_testing::Dump(Finish()),
            "y=10 box tag=0 serial=1 raster rows=3 x=50..59\n");
}

TEST_F(Primitives, ImageUnderAFreeClip) {
  Open(100, 60);
  Replace({{0, 59, 0.0, 9.5}, {0, 59, 20.0, 29.5}});
  Paint();
  PM_Image image{5, 0, 20, 2, 20, 2, 0, 0, {}};
  ASSERT_EQ(PM_PageManager_BeginImage(pm_, &image), 0);
  ASSERT_EQ(PM_PageManager_EndImage(pm_), 0);
  // Columns 5..24 fall into the two strips as 5..9 and 20..24. The first span is in the header and
  // the other three take two bytes each.
  EXPECT_EQ(pm_testing::Dump(Finish()), "y=0 spans tag=0 serial=1 raster bytes=6 0:5..9 0:20..24 1:5..9 1:20..24\n");
}

TEST_F(Primitives, PageSizesBeyondCreationOrSixteenBitsAreRefused) {
  int renderer = 0;
  EXPECT_EQ(PM_PageManager_Create(memory_, &renderer, nullptr, 0, 600, 100, 100, 33), nullptr);
  EXPECT_EQ(PM_PageManager_Create(memory_, &renderer, nullptr, 600, 1201, 100, 100, 33), nullptr);
  EXPECT_EQ(PM_PageManager_Create(memory_, nullptr, nullptr, 600, 600, 100, 100, 33), nullptr);
  // 32200 + 600 = 32800 is above 32767, the largest signed 16-bit column.
  EXPECT_EQ(PM_PageManager_Create(memory_, &renderer, nullptr, 600, 600, 32200, 100, 33), nullptr)
      << "wider than 16-bit columns";
  PM_PageManager* small = PM_PageManager_Create(memory_, &renderer, nullptr, 1, 1200, 100, 100, 33);
  ASSERT_NE(small, nullptr);
  EXPECT_EQ(PM_PageManager_Destroy(small), 0);
  pm_ = PM_PageManager_Create(memory_, &renderer, nullptr, 600, 600, 7200, 21260, 33);
  ASSERT_NE(pm_, nullptr);
  // The limits are the page size plus the fourth and fifth arguments: 7200 + 600 and 21260 + 600.
  EXPECT_EQ(Clip()->maxWidth, 7800);
  EXPECT_EQ(Clip()->maxHeight, 21860);
  EXPECT_EQ(Generator()->maxWidth, 7800);
  EXPECT_EQ(Generator()->maxHeight, 21860);
  EXPECT_EQ(PM_PageManager_GetMemorySize(3, -7), 0x800000);
  EXPECT_EQ(PM_PageManager_StartJob(pm_), 0);
  EXPECT_EQ(PM_PageManager_EndJob(pm_), 0);
  const int32_t colourMode = 3;
  testing::internal::CaptureStdout();
  // One pixel beyond the limit is refused in either direction, while the exact limit is accepted
  // below, after four refusals on the same manager.
  EXPECT_EQ(PM_PageManager_StartPage(pm_, 7801, 100, 0, &colourMode), 1);
  EXPECT_EQ(PM_PageManager_StartPage(pm_, 100, 21861, 0, &colourMode), 1);
  EXPECT_EQ(PM_PageManager_StartPage(pm_, 100, 100, 1, &colourMode), 1) << "the mono flag";
  const int32_t noKind = 1;
  EXPECT_EQ(PM_PageManager_StartPage(pm_, 100, 100, 0, &noKind), 1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(PM_PageManager_StartPage(pm_, 7800, 21860, 0, &colourMode), 0);
  testing::internal::CaptureStdout();
  EXPECT_EQ(PM_PageManager_Destroy(nullptr), 1);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("PM_PageManager,"), std::string::npos);
}

TEST(Generator, AnUnknownKindFailsEverything) {
  PM_Generator odd{7, nullptr};
  const PM_PixelSpan span{0, 0, 0};
  const PM_Box box{0, 0, 0, 0};
  // The state is null, so these calls have to fail on the kind before they reach for it.
  EXPECT_EQ(PM_Generator_DrawSpan(&odd, &span), 1);
  EXPECT_EQ(PM_Generator_FillRows(&odd, &box), 1);
  EXPECT_EQ(PM_Generator_EndObject(&odd), 1);
  EXPECT_EQ(PM_Generator_Destroy(&odd), 1);
  EXPECT_EQ(PM_Generator_EndObject(nullptr), 1);
  EXPECT_EQ(PM_Generator_Create(nullptr, nullptr, nullptr, 10, 10, 1), nullptr);
}

// Random primitives under three clips; the display list must cover exactly
// what the reference rasteriser says, cut to the clip.
TEST_F(Primitives, DisplayListCoversWhatTheRulesSay) {
  Open(120, 90);
  std::mt19937 random(27);
  // Multiples of an eighth are exact in float, double and 16.16, so the reference and the list
  // cannot drift apart by rounding.
  auto coordinate = [&](int32_t lo, int32_t hi) {
    return std::uniform_int_distribution<int32_t>(lo * 8, hi * 8)(random) / 8.0;
  };
  auto row = [&](int32_t lo, int32_t hi) { return std::uniform_int_distribution<int32_t>(lo, hi)(random); };
  for (int32_t clip = 0; clip < 3; ++clip) {
    SCOPED_TRACE("clip " + std::to_string(clip));
    Coverage mask(120, 90);
    if (clip == 0) {
      mask.pixels.assign(mask.pixels.size(), 1);
    } else if (clip == 1) {
      Replace({{10, 70, 15.0, 99.5}});
      for (int32_t y = 10; y <= 70; ++y) mask.SetSpan(y, 15, 99);
    } else {
      Replace({{0, 40, 0.0, 59.5}, {30, 89, 40.0, 119.5}, {50, 60, 10.0, 20.5}});
      for (int32_t y = 0; y <= 40; ++y) mask.SetSpan(y, 0, 59);
      for (int32_t y = 30; y <= 89; ++y) mask.SetSpan(y, 40, 119);
      for (int32_t y = 50; y <= 60; ++y) mask.SetSpan(y, 10, 20);
    }
    Coverage expected(120, 90);
    for (int32_t i = 0; i < 60; ++i) {
      Paint();
      const int32_t kind = i % 6;
      const int32_t y0 = row(-5, 85);
      // Rows run from -5 to 97 on a page of 90, so some primitives hang over the top or the
      // bottom.
      const int32_t y1 = y0 + row(0, 12);
      if (kind == 0 || kind == 1) {
        const double a = coordinate(-10, 125), b = a + coordinate(0, 40);
        const PM_Box box{y0, y1, a, b};
        ASSERT_EQ(kind ? PM_PageManager_DrawBoxCentred(pm_, &box) : PM_PageManager_DrawBox(pm_, &box), 0);
        RefBox(expected, box, kind == 1);
      } else if (kind == 2 || kind == 3) {
        const double l = coordinate(0, 60), r = l + coordinate(0, 40);
        // With the left step at most 0 and the right at least 0 the shape does not lean, so the
        // reference needs no joining of rows.
        const double sl = coordinate(-2, 0), sr = coordinate(0, 2);  // opposite signs
        PM_Trapezoid t{y0, y1, l, r, sl, sr};
        const PM_Trapezoid copy = t;
        ASSERT_EQ(kind == 3 ? PM_PageManager_DrawTrapezoidCentred(pm_, &t) : PM_PageManager_DrawTrapezoid(pm_, &t), 0);
        RefTrapezoid(expected, copy, kind == 3);
      } else if (kind == 4) {
        const PM_Line line{coordinate(0, 119), y0 + 0.25, coordinate(0, 119), y1 + 0.75};
        // Skipped lines would leave the page, where the truncating casts of RefHairline no longer
        // give the floor.
        if (line.y0 < 0 || line.y1 >= 90) continue;
        ASSERT_EQ(PM_PageManager_DrawHairline(pm_, &line), 0);
        RefHairline(expected, line);
      } else {
        // The end may lie left of the start, which makes the span empty.
        const PM_Span span{y0, coordinate(-5, 100), coordinate(0, 125)};
        ASSERT_EQ(PM_PageManager_DrawSpan(pm_, &span), 0);
        expected.SetSpan(span.row, F(span.start), F(span.end));
      }
      ASSERT_EQ(PM_PageManager_EndObject(pm_), 0);
    }
    const PM_DLPage* page = EndPage();
    ASSERT_NE(page, nullptr);
    const Coverage got = pm_testing::PageCoverage(page);
    // The reference is painted without a clip and cut once at the end, so clipping is checked
    // apart from the coverage rules.
    const Coverage want = And(expected, mask);
    EXPECT_EQ(got, want) << "got\n" << got.Text() << "want\n" << want.Text();
    ASSERT_EQ(PM_PageManager_ReleasePage(pm_), 0);
    const int32_t colourMode = 3;
    // The next clip needs an open page, so each round releases its page and starts another of the
    // same size.
    ASSERT_EQ(PM_PageManager_StartPage(pm_, 120, 90, 0, &colourMode), 0);
  }
}

}  // namespace
