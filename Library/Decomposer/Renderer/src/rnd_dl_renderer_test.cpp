/*
 * Builds small display lists by hand, renders them through RND_DLRenderer_RenderPage and checks
 * what reaches a recording distributor: the pixels, tags and runs of each line, and the begin and
 * end of the pass. A display list holds objects in painting order, the renderer turns each page
 * line into runs or pixels, and the recorder keeps them for comparison. The shared fixture gives
 * each test its own renderer and recorder, 64 columns wide, so anything stored in the recorder
 * must be set before the page is rendered. Further tests cover job start and end, creation with
 * bad arguments and a pass that cannot begin.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "Renderer/src/rnd_test_page.h"
#include "Imager/src/colour/cst_object.h"

namespace {

using rnd_test::DisplayList;
using rnd_test::FillRun;
using rnd_test::kRgbLast;
using rnd_test::Recorder;

// The top byte is zero, which tells bare paper from a solid run: Solid(..., 12) leaves its
// operation code there, as in 0x0C332211.
constexpr uint32_t kWhite = 0x00FFFFFF;

// Both ends are inclusive, so a span of one pixel has x0 equal to x1.
struct Span {
  int x0, x1, tag;
  uint32_t colour;
  bool operator==(const Span&) const = default;
};

// Runs of equal pixels and tags, to compare lines regardless of run cuts.
std::vector<Span> Spans(const rnd_test::Line& line) {
  std::vector<Span> spans;
  for (size_t x = 0; x < line.pixels.size(); ++x) {
    // Colour and tag must both match to extend a span. A run cut between equal neighbours
    // therefore disappears here, and tests that care about cuts look at line.runs themselves.
    if (!spans.empty() && spans.back().colour == line.pixels[x] && spans.back().tag == line.tags[x]) {
      spans.back().x1 = int(x);
    } else {
      spans.push_back({int(x), int(x), line.tags[x], line.pixels[x]});
    }
  }
  return spans;
}

// Checks that the runs tile columns 0 to width - 1 in order, without gap or overlap. A failed
// ASSERT leaves just this helper, so the calling test goes on with its own checks.
void ExpectWellFormed(const rnd_test::Line& line, int width) {
  int x = 0;
  for (const ES_Run& run : line.runs) {
    ASSERT_EQ(run.start, x);
    ASSERT_LE(run.start, run.end);
    // The low two bits hold the tag and the high two bits are the marks seen on image runs (0x80
    // and 0x40). The four bits between must stay clear.
    ASSERT_EQ(run.flags & ~0xC3, 0);
    x = run.end + 1;
  }
  ASSERT_EQ(x, width);
}

class Render : public ::testing::Test {
 protected:
  // Returns the renderer's own result, 0 for a rendered page and 1 for a refused or failed one, so
  // that each test can assert either outcome.
  int32_t RenderPage(DisplayList& list, const ES_PlaneFormat* format = &kRgbLast, const int64_t* outputs = nullptr) {
    return RND_DLRenderer_RenderPage(renderer_.get(), recorder_.distributor(), list.page(), format, 0, outputs);
  }
  rnd_test::Renderer renderer_{64, 64};
  Recorder recorder_{64};
};

TEST_F(Render, APageWithoutObjectsIsOneBackgroundRunALine) {
  // The page is narrower than the renderer and recorder, so a last column of 49 shows that the run
  // ends at the page's edge and not at 63.
  DisplayList list(50, 3);
  ASSERT_EQ(RenderPage(list), 0);
  ASSERT_EQ(recorder_.lines.size(), 3u);
  for (auto& line : recorder_.lines) {
    ASSERT_EQ(line.runs.size(), 1u);
    EXPECT_EQ(line.runs[0].flags, 3);
    EXPECT_EQ(line.runs[0].start, 0);
    EXPECT_EQ(line.runs[0].end, 49);
    EXPECT_EQ(line.pixels[0], kWhite);
  }
  EXPECT_EQ(recorder_.beginMode, 0);
  EXPECT_EQ(recorder_.ended, 1);
  EXPECT_EQ(recorder_.input.first, -1);
  EXPECT_EQ(recorder_.geometry.right[3], 49);
  EXPECT_EQ(recorder_.geometry.bottom[3], 2);
  EXPECT_EQ(recorder_.geometry.left[0], -1);
}

TEST_F(Render, OverlappingBoxesKeepTheFrontBoxWhole) {
  DisplayList list(64, 4);
  list.Box(1, 2, 10, 30, DisplayList::Solid(0x11, 0x22, 0x33, 12), 0);  // older
  list.Box(1, 2, 20, 40, DisplayList::Solid(0x44, 0x55, 0x66, 12), 2);  // front
  ASSERT_EQ(RenderPage(list), 0);
  // Colour components fill the pixel from the low byte up, with the operation code on top: 0x11,
  // 0x22, 0x33 and 12 become 0x0C332211. The older box keeps columns 10 to 19 and loses 20 to 30.
  const std::vector<Span> want{{0, 9, 3, kWhite}, {10, 19, 0, 0x0C332211}, {20, 40, 2, 0x0C665544}, {41, 63, 3, kWhite}};
  EXPECT_EQ(Spans(recorder_.lines[1]), want);
  EXPECT_EQ(Spans(recorder_.lines[2]), want);
  // Spans would hide a needless cut at column 30, where the covered box ends, so the number of
  // runs is checked separately.
  EXPECT_EQ(recorder_.lines[1].runs.size(), 4u) << "runs without pixels";
  EXPECT_EQ(recorder_.lines[1].hasData, 0);
  EXPECT_EQ(Spans(recorder_.lines[3]), (std::vector<Span>{{0, 63, 3, kWhite}}));
}

// One-byte codes keep w in the high nibble, a in bit 3 and dx plus 4 in the low three bits. 0x27
// thus gives w 2, a 0, dx 7 - 4 = 3, and 0x5D gives w 5, a 1, dx 5 - 4 = 1. A following small byte
// repeats the step.
TEST_F(Render, SpanListsStepRepeatAndSkip) {
  DisplayList list(64, 8);
  // Line 0: (0,1) then three more spans 3 to the right on the same line;
  // then a skip of one line and a step (dx 1, w 5) on five lines.
  const uint8_t sameLine = 0x27;  // w 2, a 0, dx 3
  const uint8_t nextLine = 0x5D;  // w 5, a 1, dx 1
  list.SpanList(0, 0, 1, {sameLine, 3, 0x80, 1, nextLine, 5}, DisplayList::Solid(1, 2, 3, 12), 1);
  ASSERT_EQ(RenderPage(list), 0);
  auto painted = [&](int y) {
    std::vector<int> xs;
    for (int x = 0; x < 64; ++x)
      if (recorder_.lines[size_t(y)].tags[size_t(x)] == 1) xs.push_back(x);
    return xs;
  };
  EXPECT_EQ(painted(0), (std::vector<int>{0, 1, 3, 4, 6, 7, 9, 10}));
  EXPECT_EQ(painted(1), std::vector<int>{});
  // After the skip: x0 = 9 + 1 = 10, then 11, 12, 13, 14.
  for (int k = 0; k < 5; ++k) {
    std::vector<int> want;
    for (int x = 10 + k; x < 15 + k; ++x) want.push_back(x);
    EXPECT_EQ(painted(2 + k), want) << "line " << 2 + k;
  }
  EXPECT_EQ(painted(7), std::vector<int>{});
}

// In the two-byte code 0x8A 0xBB the low six bits of the first byte give w 10. The second has a in
// its top bit and dx plus 64 below it: 0x3B is 59, and 59 - 64 = -5.
TEST_F(Render, MediumAndLongSpanCodesWithACountPair) {
  DisplayList list(64, 6);
  // Medium: w 10, a 1, dx -5, applied three times (pair 0, 3); then long:
  // w 20, a 1, dx 5.
  list.SpanList(0, 30, 33, {0x8A, 0xBB, 0x00, 0x03, 0xC0, 0x14, 0xC0, 0x05}, DisplayList::Solid(1, 2, 3, 12), 2);
  ASSERT_EQ(RenderPage(list), 0);
  const uint32_t ink = 0x0C030201;
  // Each dx moves the previous span's left end, and w sets the new width: 30 steps to 25, 20 and
  // 15, each 10 wide after the first span, then 15 + 5 = 20 with a width of 20.
  const std::vector<std::pair<int, int>> want{{30, 33}, {25, 34}, {20, 29}, {15, 24}, {20, 39}};
  for (size_t y = 0; y < want.size(); ++y) {
    const auto [x0, x1] = want[y];
    EXPECT_EQ(Spans(recorder_.lines[y]), (std::vector<Span>{{0, x0 - 1, 3, kWhite}, {x0, x1, 2, ink}, {x1 + 1, 63, 3, kWhite}}))
        << "line " << y;
  }
  EXPECT_EQ(Spans(recorder_.lines[5]), (std::vector<Span>{{0, 63, 3, kWhite}}));
}

TEST_F(Render, HairlinesAndTrapezoidsGiveTheirSpans) {
  DisplayList list(64, 3);
  // Positions and slopes are 16.16 fixed point. The line starts at 5 and moves 3 columns a line,
  // and neighbouring lines share the column where they meet: 5 to 8, then 8 to 11.
  list.Hairline(0, 2, 5 << 16, 3 << 16, DisplayList::Solid(9, 9, 9, 12), 0);
  // The edges close in by one column a line: 20 to 24.5 covers 20 to 24, then 21 to 23.5 covers 21
  // to 23.
  list.Trapezoid(0, 2, 20 << 16, (24 << 16) + 0x8000, 1 << 16, -(1 << 16), DisplayList::Solid(8, 8, 8, 12), 1);
  // The last argument selects the pixel centre rule. Pixel 40, with its centre on the left edge,
  // is left out, while pixel 44, with its centre on the right edge, is painted.
  list.Trapezoid(0, 1, (40 << 16) + 0x8000, (44 << 16) + 0x8000, 0, 0, DisplayList::Solid(7, 7, 7, 12), 2, true);
  ASSERT_EQ(RenderPage(list), 0);
  auto tagged = [&](int y, int tag) {
    std::vector<int> xs;
    for (int x = 0; x < 64; ++x)
      if (recorder_.lines[size_t(y)].tags[size_t(x)] == tag) xs.push_back(x);
    return xs;
  };
  EXPECT_EQ(tagged(0, 0), (std::vector<int>{5, 6, 7, 8}));
  EXPECT_EQ(tagged(1, 0), (std::vector<int>{8, 9, 10, 11}));
  EXPECT_EQ(tagged(0, 1), (std::vector<int>{20, 21, 22, 23, 24}));
  EXPECT_EQ(tagged(1, 1), (std::vector<int>{21, 22, 23}));
  EXPECT_EQ(tagged(0, 2), (std::vector<int>{41, 42, 43, 44})) << "pixel centres 40.5 .. 44.5";
  EXPECT_EQ(tagged(2, 0), std::vector<int>{});
}

TEST_F(Render, ExclusiveOrTwiceIsComposedAsPixelsAndRestores) {
  DisplayList list(64, 2);
  // The page has to announce raster operations itself, besides the line type given to each box.
  list.page()->ropFlag = 1;
  list.Box(0, 1, 10, 20, DisplayList::Solid(0xFF, 0x00, 0x0F, 6), 1, false, PM_DL_LINE_ROP);
  list.Box(0, 1, 15, 25, DisplayList::Solid(0xFF, 0x00, 0x0F, 6), 1, false, PM_DL_LINE_ROP);
  ASSERT_EQ(RenderPage(list), 0);
  const auto& line = recorder_.lines[0];
  ExpectWellFormed(line, 64);
  EXPECT_EQ(line.hasData, 1);
  // Code 6 is exclusive-or, so white turns into 0x00F0FF00, and a second pass over columns 15 to
  // 20 restores it. The code itself does not appear in composed pixels, whose top byte stays zero.
  const uint32_t changed = kWhite ^ 0x000F00FF;
  // Tags go through the same operation as the colours. Background 3 with box tag 1 gives 2, and
  // the second box turns 2 back into 3, which is why no span carries tag 1.
  EXPECT_EQ(Spans(line), (std::vector<Span>{{0, 9, 3, kWhite},
                                            {10, 14, 2, changed},
                                            {15, 20, 3, kWhite},
                                            {21, 25, 2, changed},
                                            {26, 63, 3, kWhite}}));
  EXPECT_EQ(line.runs.size(), 5u) << "re-cut into runs at tag changes";
  EXPECT_EQ(Spans(recorder_.lines[1]), (std::vector<Span>{{0, 63, 3, kWhite}}));
}

TEST_F(Render, AStoredLineShowsWhereNoObjectPaints) {
  DisplayList list(64, 1);
  list.Box(0, 1, 20, 40, DisplayList::Solid(1, 2, 3, 12), 0);
  // The stored line takes the place of the white background. Its runs meet at column 32, under the
  // box, so each one is cut by a box edge: the first ends at 19 and the second resumes at 41.
  recorder_.Preset(0, {FillRun(1, 0, 31, 0xAA), FillRun(2, 32, 63, 0xBB)});
  ASSERT_EQ(RenderPage(list), 0);
  const auto& line = recorder_.lines[0];
  ExpectWellFormed(line, 64);
  EXPECT_EQ(Spans(line), (std::vector<Span>{{0, 19, 1, 0xAA}, {20, 40, 0, 0x0C030201}, {41, 63, 2, 0xBB}}));
}

TEST_F(Render, AStoredLineUnderRasterOperations) {
  DisplayList list(64, 1);
  list.page()->ropFlag = 1;
  // The box straddles the border between the stored runs at column 10, so one object has to
  // combine with two different backgrounds. Its tag is 0, and exclusive-or with 0 leaves the
  // stored tags 1 and 2 as they are.
  list.Box(0, 1, 8, 11, DisplayList::Solid(0xFF, 0xFF, 0xFF, 6), 0, false, PM_DL_LINE_ROP);
  recorder_.Preset(0, {FillRun(1, 0, 9, 0x00000011), FillRun(2, 10, 63, 0x00000022)});
  ASSERT_EQ(RenderPage(list), 0);
  EXPECT_EQ(Spans(recorder_.lines[0]), (std::vector<Span>{{0, 7, 1, 0x11},
                                                          {8, 9, 1, 0x11 ^ kWhite},
                                                          {10, 11, 2, 0x22 ^ kWhite},
                                                          {12, 63, 2, 0x22}}));
}

TEST_F(Render, OutputByteOrderFollowsThePlaneFormat) {
  DisplayList list(64, 1);
  list.Box(0, 1, 0, 9, DisplayList::Solid(1, 2, 3, 12), 0);
  const ES_PlaneFormat extraFirstReversed{2, 4, 1, 0};
  ASSERT_EQ(RenderPage(list, &extraFirstReversed), 0);
  // Copying to bytes checks the order in memory, whatever the byte order of the host.
  uint8_t bytes[4];
  std::memcpy(bytes, &recorder_.lines[0].pixels[0], 4);
  EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{12, 3, 2, 1}));
  // Column 20 lies outside the box, so this is the background in the same order: the extra byte 0
  // first, then white.
  std::memcpy(bytes, &recorder_.lines[0].pixels[20], 4);
  EXPECT_EQ((std::vector<uint8_t>(bytes, bytes + 4)), (std::vector<uint8_t>{0, 0xFF, 0xFF, 0xFF}));
}

TEST_F(Render, FallbackRendersAlwaysUseTheStoredFormat) {
  DisplayList list(64, 2);
  FILE* out[2] = {std::tmpfile(), std::tmpfile()};
  list.page()->output[0] = out[0];
  list.page()->output[1] = out[1];
  list.page()->fallbackRender = 1;
  // This differs from the format recorded below, which proves that the caller's choice is passed
  // over for a fallback render.
  const ES_PlaneFormat ignored{4, 4, 0, 0};
  ASSERT_EQ(RenderPage(list, &ignored), 0);
  EXPECT_EQ(recorder_.beginMode, 1);
  EXPECT_EQ(recorder_.format.colorMode, 2);
  EXPECT_EQ(recorder_.format.order, 1);
  EXPECT_EQ(recorder_.output.first, fileno(out[0]));
  EXPECT_EQ(recorder_.geometry.header[3], 1);
  // Colour kind 2 cannot be stored in that format.
  DisplayList four(64, 2, 2);
  four.page()->output[0] = out[0];
  four.page()->output[1] = out[1];
  EXPECT_EQ(RenderPage(four), 1);
  std::fclose(out[0]);
  std::fclose(out[1]);
}

TEST_F(Render, ColourKindTwoRefusesRasterOperationsAndOtherModes) {
  DisplayList list(64, 1, 2);
  const ES_PlaneFormat cmyk{4, 4, 0, 3}, rgb{2, 4, 2, 1};
  EXPECT_EQ(RenderPage(list, &cmyk), 0);
  // For this colour kind the empty page is 0 in all four bytes, no ink, and not kWhite.
  EXPECT_EQ(Spans(recorder_.lines[0]), (std::vector<Span>{{0, 63, 3, 0}}));
  EXPECT_EQ(RenderPage(list, &rgb), 1);
  // The same format was accepted a moment ago, so the flag alone causes the refusal.
  list.page()->ropFlag = 1;
  EXPECT_EQ(RenderPage(list, &cmyk), 1);
  DisplayList wide(65, 1);
  EXPECT_EQ(RenderPage(wide), 1) << "wider than the renderer was made for";
}

// A test image in memory: four-byte pixels 0x00RRGGBB by column and row.
struct MemoryImage {
  // The raster points into the pixels vector of this same object, so the image must stay alive and
  // unmoved until the page is rendered.
  PM_DLRaster raster{};
  std::vector<uint32_t> pixels;
  // A pixel's value names its source position: 0x0102 is row 1, column 2. A wrong row or column
  // can be read straight from a failed comparison.
  MemoryImage(int16_t x, int16_t y, uint16_t w, uint16_t h, uint16_t sw, uint16_t sh) : pixels(size_t(sw) * sh) {
    for (uint16_t r = 0; r < sh; ++r)
      for (uint16_t c = 0; c < sw; ++c) pixels[size_t(r) * sw + c] = uint32_t(r) << 8 | c;
    raster.rasterClass = PM_DL_RASTER_IMAGE;
    raster.kind = 16;
    raster.rop = 12;
    raster.image = PM_DLImageRaster{x, y, w, h, sw, sh, nullptr, reinterpret_cast<uint8_t*>(pixels.data()), -1,
                                    nullptr, nullptr};
  }
};

TEST_F(Render, ImageRunsArePaintedAndMarkRepeatedRows) {
  DisplayList list(64, 4);
  MemoryImage image(10, 0, 4, 4, 4, 2);  // each source row on two lines
  list.Box(0, 4, 10, 13, DisplayList::Raster(&image.raster), 2, true);
  ASSERT_EQ(RenderPage(list), 0);
  for (int y = 0; y < 4; ++y) {
    const auto& line = recorder_.lines[size_t(y)];
    ExpectWellFormed(line, 64);
    EXPECT_EQ(line.hasData, 2);
    EXPECT_EQ(line.pixels[12], uint32_t(y / 2) << 8 | 2) << y;
    EXPECT_EQ(line.tags[12], 2);
    // Run 0 is the background left of the image, so the image is run 1.
    const ES_Run& run = line.runs[1];
    EXPECT_EQ(run.flags & 0x80, 0x80);
    EXPECT_EQ((run.flags & 0x40) != 0, y % 2 == 1) << "line " << y;
  }
}

TEST_F(Render, AnImageWhoseRowsCannotLoadFailsThePage) {
  DisplayList list(64, 2);
  MemoryImage image(0, 0, 4, 2, 4, 2);
  image.raster.kind = 7;  // no such pixel format: nothing loads
  list.Box(0, 2, 0, 3, DisplayList::Raster(&image.raster), 0, true);
  EXPECT_EQ(RenderPage(list), 1);
  EXPECT_TRUE(recorder_.lines.empty()) << "the line with the unloaded image is not handed on";
}

TEST_F(Render, TwoColourPatternsBecomeRunsOfTheirColours) {
  DisplayList list(64, 1);
  // The tile is anchored at page column 0 and not at the box. Column 1 therefore shows cell 1, a
  // first-colour cell, and the second colour follows at columns 2 and 3.
  uint8_t cells[4] = {0xFF, 0xFF, 0x00, 0x00};
  PM_DLRaster pattern{};
  pattern.rasterClass = PM_DL_RASTER_PATTERN;
  pattern.kind = 1;
  pattern.rop = 12;
  pattern.pattern.width = 4;
  pattern.pattern.height = 1;
  const uint32_t fg = 0x010203, bg = 0x040506;
  std::memcpy(pattern.pattern.firstColour, &fg, 4);
  std::memcpy(pattern.pattern.secondColour, &bg, 4);
  pattern.pattern.data = cells;
  list.Box(0, 1, 1, 6, DisplayList::Raster(&pattern), 1, true);
  ASSERT_EQ(RenderPage(list), 0);
  EXPECT_EQ(Spans(recorder_.lines[0]),
            (std::vector<Span>{{0, 0, 3, kWhite}, {1, 1, 1, fg}, {2, 3, 1, bg}, {4, 5, 1, fg}, {6, 6, 1, bg},
                               {7, 63, 3, kWhite}}));
  EXPECT_EQ(recorder_.lines[0].hasData, 2);
}

TEST_F(Render, MaskPatternLinesAreComposedAsPixels) {
  DisplayList list(64, 1);
  uint8_t cells[2] = {0xFF, 0x00};
  PM_DLRaster pattern{};
  pattern.rasterClass = PM_DL_RASTER_PATTERN;
  pattern.kind = 0;
  pattern.rop = 12;
  pattern.pattern.width = 2;
  pattern.pattern.height = 1;
  pattern.pattern.data = cells;
  // A solid layer lies beneath the mask so that clear cells have something other than paper to
  // show.
  list.Box(0, 1, 0, 63, DisplayList::Solid(5, 5, 5, 12), 0);
  list.Box(0, 1, 4, 7, DisplayList::Raster(&pattern), 1, true, PM_DL_LINE_PATTERN);
  ASSERT_EQ(RenderPage(list), 0);
  const auto& line = recorder_.lines[0];
  ExpectWellFormed(line, 64);
  // The pattern's colour was left zero, so set cells paint black.
  EXPECT_EQ(line.pixels[4], 0u);
  EXPECT_EQ(line.pixels[5], 0x00050505u) << "clear cells leave what is under them";
  EXPECT_EQ(line.tags[5], 1) << "but take the pattern's tag";
  EXPECT_EQ(line.tags[8], 0);
}

TEST(RenderGrey, EightBitLinesThroughTheColourObject) {
  rnd_test::Renderer renderer(64, 8, 4, 0x0800);  // grey as black amount
  Recorder recorder(64, 1);
  DisplayList list(64, 1);
  list.Box(0, 1, 0, 9, DisplayList::Solid(0, 0, 0, 12), 0);
  list.page()->ropFlag = 0;
  const ES_PlaneFormat grey{0, 1, 0, 0};
  // This test runs a whole job: the start comes before the page and the end after it.
  ASSERT_EQ(RND_DLRenderer_StartJob(renderer.get()), 0);
  ASSERT_EQ(RND_DLRenderer_RenderPage(renderer.get(), recorder.distributor(), list.page(), &grey, 0, nullptr), 0);
  EXPECT_EQ(recorder.lines[0].pixels[0], 255u);
  EXPECT_EQ(recorder.lines[0].pixels[20], 0u) << "white prints nothing";
  EXPECT_EQ(RND_DLRenderer_EndJob(renderer.get()), 0);
}

TEST(RendererCreation, RefusesBadArgumentsAndCleansUp) {
  rnd_test::Memory memory;
  RQ_ColorParam colour{};
  EXPECT_EQ(RND_DLRenderer_Create(nullptr, 10, 10, 0, 0, &colour), nullptr);
  EXPECT_EQ(RND_DLRenderer_Create(memory.context(), 10, 10, 0, 0, nullptr), nullptr);
  EXPECT_EQ(RND_DLRenderer_Create(memory.context(), 0, 10, 0, 0, &colour), nullptr);
  // The same call with a height of 10 succeeds below, so here the height alone is refused.
  EXPECT_EQ(RND_DLRenderer_Create(memory.context(), 10, 1201, 0, 0, &colour), nullptr);
  EXPECT_EQ(RND_DLRenderer_Create(memory.context(), 100000, 10, 0, 0, &colour), nullptr);
  RND_DLRenderer* r = RND_DLRenderer_Create(memory.context(), 10, 10, 5, 5, &colour);
  ASSERT_NE(r, nullptr);
  // Creation must leave the list heap current, whatever it used while working.
  EXPECT_EQ(memory.context()->current_heap, memory.context()->list_heap);
  EXPECT_EQ(RND_DLRenderer_Destroy(r), 0);
  EXPECT_EQ(RND_DLRenderer_MemorySize(), 0x500000);
  // A colour object that needs the resource tables fails the job start.
  CST_Set<int16_t>(&colour, CST_COLOR_MODE, 3);
  // Creation still succeeds with this colour mode. The failure shows up at job start, and the
  // renderer must be destroyed all the same.
  r = RND_DLRenderer_Create(memory.context(), 10, 10, 0, 0, &colour);
  EXPECT_EQ(RND_DLRenderer_StartJob(r), 1);
  RND_DLRenderer_Destroy(r);
}

TEST(RenderDistributor, AFailedPassStartFailsThePage) {
  rnd_test::Renderer renderer;
  Recorder recorder(64);
  recorder.failBegin = -1;
  DisplayList list(64, 1);
  EXPECT_EQ(RND_DLRenderer_RenderPage(renderer.get(), recorder.distributor(), list.page(), &kRgbLast, 0, nullptr), 1);
  // A pass that never began must not be ended, so the recorder's count stays at 0.
  EXPECT_EQ(recorder.ended, 0);
}

}  // namespace
