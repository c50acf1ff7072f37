/*
 * Checks the halftone filter against an ordered dither written out pixel by pixel, over cells of
 * several sizes and shifts, both page kinds and both ways the bits can leave: as band buffers or
 * as one run of packed bytes. A test stores a threshold cell in the fixture's resource library,
 * makes a filter for it and compares what the capture stage received with the reference. The
 * device's sink type must be set before the page kind is selected, because the filter reads the
 * type and the cell at that point. Other tests cover the choice of screen in fax mode, refused
 * cells, and the return of lines, buffers and pool references.
 */
#include "sif/filters/tone/sif_es_filter_halftone.h"

#include "sif/filters/sif_es_filter_testing.h"

namespace filter_test {
namespace {

// A threshold cell in the form the reference dither uses: w pixels wide, h rows high, row r
// shifted by r x s pixels.
struct Cell {
  int32_t w, h, s;
  std::vector<uint8_t> t;  // w x h thresholds, row by row
};

// A cell whose thresholds spread over 1 .. 255 in a scrambled order.
Cell Spread(int32_t w, int32_t h, int32_t s) {
  Cell c{w, h, s, std::vector<uint8_t>(size_t(w) * size_t(h))};
  // Gives 1, 152, 48 and so on; 151 and 255 share no factor, so the first 255 entries all differ.
  // No threshold is 0, hence a sample of 0 never sets a bit.
  for (size_t i = 0; i < c.t.size(); ++i) c.t[i] = uint8_t(1 + (i * 151) % 255);
  return c;
}

std::vector<uint8_t> ScreenBlock(const Cell& c) {
  // Width, height and shift fill the first six bytes; the next six stay 0, and the thresholds
  // begin at byte 12, where the filter reads them.
  std::vector<uint8_t> b(12 + c.t.size(), 0);
  PutLE16(b, 0, c.w);
  PutLE16(b, 2, c.h);
  PutLE16(b, 4, c.s);
  std::copy(c.t.begin(), c.t.end(), b.begin() + 12);
  return b;
}

// Ordered dither, written out: one row of packed bits per line and
// component; pixel x of band line y against T[r W + (r S + x) mod W].
std::vector<std::vector<uint8_t>> Dither(const Page& page, int32_t component, const Cell& c) {
  std::vector<std::vector<uint8_t>> rows;
  for (int32_t y = 0; y < page.height; ++y) {
    std::vector<uint8_t> bits(size_t((page.width + 7) / 8), 0);
    // Rows count from the top of the page given, so the result holds for a page sent as one band.
    const int32_t r = y % c.h;
    for (int32_t x = 0; x < page.width; ++x) {
      const uint8_t t = c.t[size_t(r * c.w + (r * c.s + x) % c.w)];
      // The first pixel goes into the top bit: pixel 10 sets 0x20 in byte 1.
      if (page.at(x, y)[component] >= t) bits[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
    rows.push_back(bits);
  }
  return rows;
}

class HalftoneTest : public FilterTest {
 protected:
  ES_Encoder2* MakeHalftone(const Cell& cell, int32_t width, int32_t buffers = 2, int32_t value = 1) {
    // Screen numbers are stored under 3000 + number, so value 1 is looked up as 3001.
    Library().blocks[{102, 3000 + value}] = ScreenBlock(cell);
    ES_Encoder2* f = Make(SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, value, width, 1, 4, buffers);
    // The capture needs the length of a packed row; 77 pixels take 10 bytes, the last only partly
    // used.
    capture_.bufferBytes = (width + 7) / 8;
    return f;
  }
  // Lets one test make several filters in turn. The filter goes first, giving up its own pool
  // reference, then the reference of the test is released.
  void Drop() {
    filter_->ops.Destroy(filter_);
    filter_ = nullptr;
    ES_LinePool_Release(pool_);
    pool_ = nullptr;
  }
  // The bits of component k of every band buffer received.
  std::vector<std::vector<uint8_t>> Rows(int32_t k) const {
    std::vector<std::vector<uint8_t>> rows;
    for (const auto& b : capture_.buffers) rows.push_back(b.at(size_t(k)));
    return rows;
  }
};

TEST_F(HalftoneTest, GrayBandsMatchAnOrderedDither) {
  device_->formatterType = 9;  // a first-generation sink: band buffers
  // The cells include a width that does not divide 8 (5), widths below and above a byte, and
  // shifts that wrap within the row.
  const Cell cells[] = {Spread(4, 4, 0), Spread(4, 4, 2), Spread(32, 3, 5), Spread(16, 2, 7), Spread(5, 3, 1),
                        Spread(8, 8, 3)};
  for (const Cell& cell : cells)
    for (Runs style : {Runs::kColour, Runs::kRandom, Runs::kPhoto, Runs::kMixed}) {
      SCOPED_TRACE(testing::Message() << cell.w << "x" << cell.h << "+" << cell.s << " " << int(style));
      // 77 pixels are nine whole bytes and five bits, which reaches the partial last byte; 13
      // lines exceed the highest cell, 8 rows, so the rows wrap.
      const Page page = Scene(77, 13, 1);
      ASSERT_NE(MakeHalftone(cell, page.width), nullptr);
      const int32_t free = pool_->freeLineCount;
      ASSERT_EQ(RunPage(page, 1, style), 0);
      EXPECT_EQ(Rows(0), Dither(page, 0, cell));
      EXPECT_EQ(pool_->freeLineCount, free);
      // Both buffers the pool was made with are back once the page is through.
      EXPECT_EQ(pool_->freeBufferCount, 2);
      Drop();
    }
}

TEST_F(HalftoneTest, ColourBandsDitherEachComponent) {
  device_->formatterType = 0x6200;  // colour pages leave as band buffers even there
  const Cell cell = Spread(16, 4, 3);
  const Page page = Scene(45, 9, 4);
  ASSERT_NE(MakeHalftone(cell, page.width), nullptr);
  // A colour band buffer carries four planes of bits, one per component, all screened with the
  // same cell.
  capture_.bufferRows = 4;
  ASSERT_EQ(RunPage(page, 0, Runs::kRandom), 0);
  for (int32_t k = 0; k < 4; ++k) EXPECT_EQ(Rows(k), Dither(page, k, cell)) << k;
  EXPECT_TRUE(capture_.lines.empty());
}

TEST_F(HalftoneTest, ProductionSinkGetsOneCopyRunOfPackedBits) {
  const Cell cell = Spread(32, 4, 0);
  // The widths cover the last byte: 4961 = 620 x 8 + 1 leaves a single pixel in byte 621, 10
  // leaves two, and 16 fills both bytes. The sink type is left as the fixture sets it; run lines
  // come out only for type 0x6200.
  for (int32_t width : {4961, 10, 16}) {
    SCOPED_TRACE(width);
    const Page page = Scene(width, 3, 1);
    ASSERT_NE(MakeHalftone(cell, width), nullptr);
    capture_.components = 1;
    ASSERT_EQ(RunPage(page, 1, Runs::kMixed), 0);
    capture_.components = 1;
    const auto expected = Dither(page, 0, cell);
    ASSERT_EQ(capture_.lines.size(), 3u);
    const int32_t bytes = (width + 7) / 8;
    for (size_t y = 0; y < 3; ++y) {
      const Captured& got = capture_.lines[y];
      ASSERT_EQ(got.runs.size(), 1u);
      EXPECT_EQ(got.runs[0].start, 0);
      // The run counts bytes, not pixels: width 10 gives end 1.
      EXPECT_EQ(got.runs[0].end, bytes - 1);
      // The filter carries over the flags of the first input run, so it has to drop the
      // same-as-above mark and add the data mark.
      EXPECT_EQ(got.runs[0].flags & (ES_RUN_DATA | ES_RUN_SAME_ABOVE), ES_RUN_DATA);
      EXPECT_EQ(got.hasData, 1);
      // Line runs were laid out one byte a pixel; here a pixel is a byte of bits.
      EXPECT_EQ(std::vector<uint8_t>(got.pixels.begin(), got.pixels.begin() + bytes), expected[y]);
    }
    // On this path the bits are copied into the output line, and the filter itself returns the
    // band buffer.
    EXPECT_EQ(pool_->freeBufferCount, 2);
    Drop();
  }
}

TEST_F(HalftoneTest, ThresholdsAreInclusiveAndLastBytesPadded) {
  device_->formatterType = 9;
  // Samples 0, 255 and 100 equal their thresholds and give 1; 100 against 101 gives 0.
  Cell cell{4, 1, 0, {0, 255, 100, 101}};
  ASSERT_NE(MakeHalftone(cell, 10), nullptr);
  ASSERT_EQ(RunPage(Page{10, 1, 1, {0, 255, 100, 100, 0, 255, 100, 100, 255, 255}}, 1, Runs::kData), 0);
  // 1110 1110 11|000000
  EXPECT_EQ(Rows(0), (std::vector<std::vector<uint8_t>>{{0xEE, 0xC0}}));
}

TEST_F(HalftoneTest, FillRunsGiveTheBitsOfTheirSamples) {
  device_->formatterType = 9;
  const Cell cell = Spread(16, 3, 5);
  ASSERT_NE(MakeHalftone(cell, 1003), nullptr);
  Page page{1003, 3, 1, std::vector<uint8_t>(1003 * 3, 0)};
  // Pixels 0 to 2 are 0, 10 and 20; the rest of the line is 97, 137 or 177 by line.
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 1003; ++x) page.at(x, y)[0] = x < 3 ? uint8_t(10 * x) : uint8_t(97 + 40 * y);
  ASSERT_EQ(RunPage(page, 1, Runs::kColour), 0);  // three short runs, then one of 1000
  const auto fills = Rows(0);
  // Without this the rows of the second pass would be added to those of the first.
  capture_.buffers.clear();
  ASSERT_EQ(RunPage(page, 1, Runs::kData), 0);
  // The same samples sent as data must give the same bits, whichever way the filter gathers them.
  EXPECT_EQ(fills, Rows(0));
  EXPECT_EQ(fills, Dither(page, 0, cell));
}

TEST_F(HalftoneTest, EveryBandStartsAtScreenRowZero) {
  device_->formatterType = 9;
  const Cell cell = Spread(8, 5, 3);
  // Three lines on a cell of five rows: if the row count ran on, the second band would begin at
  // row 3 and differ.
  const Page page = Scene(40, 3, 1);
  ASSERT_NE(MakeHalftone(cell, page.width), nullptr);
  // The page kind is selected once for both bands; the start of a band alone resets the row.
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  for (int band = 0; band < 2; ++band) {
    ASSERT_EQ(filter_->ops.Start(filter_, page.width, page.height, &kGray), 0);
    for (int32_t y = 0; y < page.height; ++y) {
      ES_RunLine* line = filter_->ops.GetLine(filter_);
      BuildLine(line, page, y, Runs::kMixed);
      ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
    }
    ASSERT_EQ(filter_->ops.End(filter_), 0);
  }
  const auto once = Dither(page, 0, cell);
  auto expected = once;
  expected.insert(expected.end(), once.begin(), once.end());
  EXPECT_EQ(Rows(0), expected);
}

TEST_F(HalftoneTest, RunsWithGapsKeepTheirPixels) {
  device_->formatterType = 9;
  const Cell cell = Spread(4, 2, 1);
  ASSERT_NE(MakeHalftone(cell, 16), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 16, 1, &kGray), 0);
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  // Pixels 0..3 and 8..11 only; 4..7 and 12..15 are not covered.
  Page page{16, 1, 1, std::vector<uint8_t>(16, 0)};
  // Gives 0, 60, 120, 180 at pixels 0 to 3 and 180, 240, 0, 60 at 8 to 11, the same samples as the
  // two runs below. The gaps stay 0 and, with thresholds from 1 up, give 0 bits.
  for (int32_t x : {0, 1, 2, 3, 8, 9, 10, 11}) page.pixels[size_t(x)] = uint8_t(60 * (x % 5));
  line->runs[0] = es_testing::Data(line, 1, 0, {0, 60, 120, 180});
  line->runs[1] = es_testing::Data(line, 1, 8, {180, 240, 0, 60});
  line->count = 2;
  ASSERT_EQ(filter_->ops.PutRunLine(filter_, line), 0);
  EXPECT_EQ(Rows(0), Dither(page, 0, cell));
}

TEST_F(HalftoneTest, FaxModeChoosesTheScreenByResolution) {
  struct Case {
    uint16_t x, y;
    int32_t screen;
  };
  // The sum of both resolutions decides: 200 + 200 = 400 gives screen 3, 200 + 100 = 300 gives 2.
  // 300 + 300 = 600 is not in the table, so the set-up value 7 applies.
  const Case cases[] = {{200, 200, 3}, {200, 100, 2}, {400, 400, 4}, {600, 600, 5}, {300, 300, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    device_->faxMode = 1;
    device_->outputResolutionX = c.x;
    device_->outputResolutionY = c.y;
    Library().blocks[{102, 3000 + c.screen}] = ScreenBlock(Spread(4, 4, 0));
    ASSERT_NE(MakeHalftone(Spread(4, 4, 0), 8, 2, 7), nullptr);
    // Cleared after creation, so that only the lookup at page start is left to compare.
    Library().asked.clear();
    EXPECT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
    EXPECT_EQ(Library().asked, (std::vector<std::pair<int32_t, int32_t>>{{102, 3000 + c.screen}}));
    Drop();
  }
}

TEST_F(HalftoneTest, ScreensWithoutCellsAreRefused) {
  // A zero width or height would become a divisor when the cell is tiled, so the page is refused
  // before that.
  for (const Cell& cell : {Cell{0, 4, 0, {}}, Cell{4, 0, 0, {}}}) {
    ASSERT_NE(MakeHalftone(cell, 8), nullptr);
    EXPECT_EQ(filter_->ops.SelectVariant(filter_, 1), -1);
    EXPECT_EQ(capture_.selected, ES_NO_VARIANT);
    // The refused page leaves the filter without a screen, so a band start fails as well, even for
    // the cell whose width was 4.
    EXPECT_EQ(filter_->ops.Start(filter_, 8, 1, &kGray), -1);
    Drop();
  }
  Library().blocks.clear();  // no screen at all
  ASSERT_NE(Make(SIF_ES_Halftone_Create, SIF_ES_Halftone_InstallOps, 1, 8), nullptr);
  EXPECT_EQ(filter_->ops.SelectVariant(filter_, 1), -1);
}

TEST_F(HalftoneTest, FailedLinesGoBackToThePool) {
  const Cell cell = Spread(4, 4, 0);
  // No band buffer in the pool.
  ASSERT_NE(MakeHalftone(cell, 8, 0), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 8, 2, &kGray), 0);
  int32_t free = pool_->freeLineCount;
  ES_RunLine* line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 7, {9});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  // The input line is given back although no band buffer could be had for its bits.
  EXPECT_EQ(pool_->freeLineCount, free);
  Drop();
  // No output line from the production sink's encoder.
  ASSERT_NE(MakeHalftone(cell, 8), nullptr);
  ASSERT_EQ(filter_->ops.SelectVariant(filter_, 1), 0);
  ASSERT_EQ(filter_->ops.Start(filter_, 8, 2, &kGray), 0);
  // Counted anew, since the filter and its pool were made again.
  free = pool_->freeLineCount;
  line = filter_->ops.GetLine(filter_);
  line->runs[0] = es_testing::Fill(0, 7, {9});
  line->count = 1;
  // Set only after the input line was fetched: the filter passes that request to the same capture
  // stage, which would have had none to give.
  capture_.starved = true;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  // The band buffer was already filled when the output line failed, and it must return too.
  EXPECT_EQ(pool_->freeBufferCount, 2);
  capture_.starved = false;
  // Runs outside the band.
  line = filter_->ops.GetLine(filter_);
  // With width 8 the last pixel is 7, so the end at 8 is one too far.
  line->runs[0] = es_testing::Fill(2, 8, {9});
  line->count = 1;
  EXPECT_EQ(filter_->ops.PutRunLine(filter_, line), -1);
  EXPECT_EQ(pool_->freeLineCount, free);
  EXPECT_TRUE(capture_.lines.empty());
  EXPECT_EQ(filter_->ops.PutBuffer(filter_, nullptr), -1);
}

TEST_F(HalftoneTest, HoldsAPoolReferenceAndTakesRunLinesOnly) {
  ASSERT_NE(MakeHalftone(Spread(4, 4, 0), 8), nullptr);
  // One reference is the test's own, the other was added by the filter at creation.
  EXPECT_EQ(pool_->references, 2);
  filter_->ops.Destroy(filter_);
  filter_ = nullptr;
  EXPECT_EQ(pool_->references, 1);
  // Destroying the filter also destroys the stage behind it.
  EXPECT_EQ(capture_.destroyed, 1);
  // Neither 2 nor 4 has bit 0, the mark for run lines, so creation answers null and leaves a
  // message naming its source.
  for (int32_t kind : {2, 4}) {
    EXPECT_EQ(SIF_ES_Halftone_Create(1, kind, 1, &kGray, 1, &kCmyk, reinterpret_cast<ES_Encoder2*>(&capture_), pool_,
                                     heap_),
              nullptr);
    ASSERT_FALSE(es_testing::Messages().empty());
    EXPECT_NE(es_testing::Messages().back().find("SIF_ES_FilterHalftone, "), std::string::npos);
  }
  // The refused creations must not have added a reference.
  EXPECT_EQ(pool_->references, 1);
}

}  // namespace
}  // namespace filter_test
