/*
 * Runs the span painters over a 64-pixel line and checks the pixels, the two-bit tags and the
 * image state they leave. A test builds its patterns and images as local objects, passes their
 * address as the paint value, then reads back the line buffer and the tag line. The plain painters
 * come first; the raster operation painters follow, checked with operands that reproduce the code
 * and with random pixels against the bit-by-bit reference. The fixture's masks keep three
 * components unless a test changes them.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Renderer/src/rnd_raster_support.h"
#include "Renderer/src/rop/rnd_rop_reference.h"
#include "Renderer/src/rnd_test_page.h"

namespace {

using rnd_test::BinaryByBits;
using rnd_test::TernaryByBits;

// A word holds sixteen tags with the leftmost pixel in the top bits: pixel 17 is in word 1,
// shifted down by 28.
int TagAt(const RND_DLRenderer* r, int x) { return int((r->tagLine[x >> 4] >> (30 - 2 * (x & 15))) & 3); }

class Painters : public ::testing::Test {
 protected:
  void SetUp() override {
    r_ = renderer_.get();
    ASSERT_NE(r_, nullptr);
    r_->width = 64;
    r_->componentMask = 0x00FFFFFF;
    r_->solidMask = 0x00FFFFFF;
    // Four words hold the 64 tags. All start at 3, so a 3 read later marks an untouched pixel.
    std::fill(r_->tagLine, r_->tagLine + 4, 0xFFFFFFFFu);
  }
  std::vector<int> Tags() {
    std::vector<int> t;
    for (int x = 0; x < 64; ++x) t.push_back(TagAt(r_, x));
    return t;
  }
  // The default rop 12 (binary 1100) yields the source. The raster only borrows cells, so the
  // array must outlive it.
  static PM_DLRaster Pattern(uint8_t kind, int16_t ox, int16_t oy, uint16_t w, uint16_t h, uint32_t fg, uint32_t bg,
                             uint8_t* cells, uint8_t rop = 12) {
    PM_DLRaster p{};
    p.rasterClass = PM_DL_RASTER_PATTERN;
    p.kind = kind;
    p.rop = rop;
    p.pattern.originX = ox;
    p.pattern.originY = oy;
    p.pattern.width = w;
    p.pattern.height = h;
    std::memcpy(p.pattern.firstColour, &fg, 4);
    std::memcpy(p.pattern.secondColour, &bg, 4);
    p.pattern.data = cells;
    return p;
  }
  static uint64_t Paint(PM_DLRaster* p) { return reinterpret_cast<uintptr_t>(p); }
  rnd_test::Renderer renderer_;
  RND_DLRenderer* r_ = nullptr;
};

// The same random fills and xors go to a plain array, and the whole line is compared after each
// step, so a write outside the span shows at once.
TEST_F(Painters, TagFillAndXorChangeOnlyTheirFields) {
  std::mt19937 g(3);
  std::vector<int> model(64, 3);
  for (int i = 0; i < 300; ++i) {
    int a = int(g() % 64), b = int(g() % 64), tag = int(g() % 4);
    if (a > b) std::swap(a, b);
    if (g() % 2) {
      RND_TagLine_Fill(r_, a, b, tag);
      for (int x = a; x <= b; ++x) model[x] = tag;
    } else {
      RND_TagLine_Xor(r_, a, b, tag);
      for (int x = a; x <= b; ++x) model[x] ^= tag;
    }
    ASSERT_EQ(Tags(), model) << a << ".." << b;
  }
  RND_TagLine_Fill(r_, 5, 4, 0);
  EXPECT_EQ(Tags(), model) << "an empty span changes nothing";
}

TEST_F(Painters, SolidPaintersFillMaskAndTag) {
  std::vector<uint32_t> line(64, 7);
  RND_PaintSolid32(r_, 0x12345678, 0, 3, 3, line.data(), 1);
  EXPECT_EQ(line[3], 0x12345678u);
  EXPECT_EQ(line[2], 7u);
  EXPECT_EQ(line[4], 7u);
  // The mask removes 0xAB from the colour; the 8-bit painter below keeps only the low byte, 0x34.
  RND_PaintSolidMasked32(r_, 0xAB345678, 0, 10, 20, line.data(), 2);
  EXPECT_EQ(line[10], 0x00345678u);
  EXPECT_EQ(line[20], 0x00345678u);
  std::vector<uint8_t> bytes(64, 0);
  RND_PaintSolid8(r_, 0x1234, 0, 30, 40, bytes.data(), -1);
  EXPECT_EQ(bytes[30], 0x34);
  auto tags = Tags();
  EXPECT_EQ(tags[3], 1);
  EXPECT_EQ(tags[2], 3);
  EXPECT_EQ(tags[15], 2);
  EXPECT_EQ(tags[30], 3) << "tag -1 leaves the tag line";
}

TEST_F(Painters, PatternTilingFollowsTheOriginAndWraps) {
  // Colour cells 0..7 on one row: the cell number is the pixel's column phase.
  std::vector<uint32_t> cells(8);
  for (uint32_t i = 0; i < 8; ++i) cells[i] = 100 + i;
  auto p = Pattern(2, 3, 0, 8, 1, 0, 0, reinterpret_cast<uint8_t*>(cells.data()));
  std::vector<uint32_t> line(64, 0);
  // With origin 3, pixel 0 falls on column -3 + 8 = 5, pixel 10 on column 7, and pixel 11 wraps to
  // column 0.
  RND_PaintPattern32(r_, Paint(&p), 5, 0, 20, line.data(), 0);
  EXPECT_EQ(line[0], 105u);
  EXPECT_EQ(line[3], 100u);
  EXPECT_EQ(line[10], 107u);
  EXPECT_EQ(line[11], 100u);
  // Rows: y - origin y modulo height.
  uint8_t mask[4] = {0xFF, 0x00, 0x00, 0xFF};  // 2 x 2
  auto m = Pattern(1, 0, 1, 2, 2, 0xAA, 0xBB, mask);
  RND_PaintPattern32(r_, Paint(&m), 1, 0, 1, line.data(), 0);
  EXPECT_EQ(line[0], 0xAAu);
  EXPECT_EQ(line[1], 0xBBu);
  RND_PaintPattern32(r_, Paint(&m), 0, 0, 1, line.data(), 0);
  EXPECT_EQ(line[0], 0xBBu) << "y 0 is row 1 with origin y 1";
  EXPECT_EQ(line[1], 0xAAu);
}

TEST_F(Painters, MaskPatternsPaintOnlyFullCellsAndStillTagTheSpan) {
  uint8_t cells[4] = {0xFF, 0xFE, 0x7F, 0x00};
  auto p = Pattern(0, 0, 0, 4, 1, 0x11, 0x22, cells);
  std::vector<uint32_t> line(64, 9);
  // Only cell 0 is 0xFF, so pixels 0 and 4 are painted; the near misses 0xFE and 0x7F leave the 9
  // in place.
  RND_PaintPattern32(r_, Paint(&p), 0, 0, 7, line.data(), 1);
  EXPECT_EQ((std::vector<uint32_t>(line.begin(), line.begin() + 8)),
            (std::vector<uint32_t>{0x11, 9, 9, 9, 0x11, 9, 9, 9}));
  uint8_t clear[4] = {0, 0, 0, 0};
  auto none = Pattern(0, 0, 0, 4, 1, 0x11, 0x22, clear);
  // With no cell set, no pixel changes, yet the span still takes tag 2.
  RND_PaintPattern32(r_, Paint(&none), 0, 20, 30, line.data(), 2);
  EXPECT_EQ(line[25], 9u);
  EXPECT_EQ(TagAt(r_, 25), 2);
  std::vector<uint8_t> bytes(64, 0);
  RND_PaintPattern8(r_, Paint(&p), 0, 0, 3, bytes.data(), -1);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0);
}

// An image object with its entry holding rows already in the cache.
struct TestImage {
  // The raster points at the entry beside it and the entry back at the raster, so a copy would
  // still refer to the original; use each object where it was built.
  PM_DLRaster raster{};
  RND_RasterEntry entry{};
  std::vector<uint32_t> band;
  // The rows lie end to end, sourceWidth pixels each. The scales count source pixels per painted
  // pixel: 4 source pixels over width 8 give xScale 0.5.
  TestImage(int16_t x, uint16_t width, uint16_t sourceWidth, std::vector<uint32_t> rows, uint16_t rowsCount) {
    band = std::move(rows);
    raster.rasterClass = PM_DL_RASTER_IMAGE;
    raster.kind = 16;
    raster.rop = 12;
    raster.image.x = x;
    raster.image.y = 0;
    raster.image.width = width;
    raster.image.height = rowsCount;
    raster.image.sourceWidth = sourceWidth;
    raster.image.sourceHeight = rowsCount;
    raster.image.cacheEntry = &entry;
    entry.image = &raster;
    entry.band = reinterpret_cast<uint8_t*>(band.data());
    entry.firstRow = 0;
    entry.lastRow = rowsCount - 1;
    entry.xScale = double(sourceWidth) / width;
    entry.yScale = 1.0;
    entry.bandReady = 1;
  }
  uint64_t paint() { return reinterpret_cast<uintptr_t>(&raster); }
};

TEST_F(Painters, ImageRowsAreCopiedOrMagnified) {
  TestImage one(4, 4, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
  std::vector<uint32_t> line(64, 0);
  // Row 1 is {5, 6, 7, 8} and pixel 5 lies one past the left edge, so the copy begins at 6 and
  // pixel 4 stays 0.
  RND_PaintImage32(r_, one.paint(), 1, 5, 7, line.data(), 2);
  EXPECT_EQ((std::vector<uint32_t>(line.begin() + 4, line.begin() + 8)), (std::vector<uint32_t>{0, 6, 7, 8}));
  TestImage twice(10, 8, 4, {1, 2, 3, 4}, 1);
  // Positions 16384, 49152, 81920 and 114688 have the indexes 0, 0, 1, 1, so each source pixel
  // appears twice.
  RND_PaintImage32(r_, twice.paint(), 0, 10, 17, line.data(), 2);
  EXPECT_EQ((std::vector<uint32_t>(line.begin() + 10, line.begin() + 18)),
            (std::vector<uint32_t>{1, 1, 2, 2, 3, 3, 4, 4}));
  RND_PaintImage32(r_, twice.paint(), 0, 13, 13, line.data(), -1);
  EXPECT_EQ(line[13], 2u) << "a span starting inside the image keeps the phase";
}

TEST_F(Painters, RepeatDetectionMarksASameRowOnTheNextLine) {
  // y scale 0.5: lines 0 and 1 read source row 0.
  TestImage im(0, 4, 4, {1, 2, 3, 4, 5, 6, 7, 8}, 2);
  im.raster.image.height = 4;
  im.entry.yScale = 0.5;
  std::vector<uint32_t> line(64, 0);
  r_->repeatDetection = 1;
  RND_PaintImage32(r_, im.paint(), 0, 0, 3, line.data(), -1);
  EXPECT_EQ(im.raster.repeat, 0);
  RND_PaintImage32(r_, im.paint(), 1, 0, 3, line.data(), -1);
  EXPECT_EQ(im.raster.repeat, 1);
  RND_PaintImage32(r_, im.paint(), 2, 0, 3, line.data(), -1);
  EXPECT_EQ(im.raster.repeat, 0) << "row 1 differs";
  r_->repeatDetection = 0;
  RND_PaintImage32(r_, im.paint(), 3, 0, 3, line.data(), -1);
  EXPECT_EQ(im.entry.lastValid, 0);
}

// A skipped span must leave pixels and tags alone and show only in missingRows. A null cache entry
// counts the same as a band that is not ready.
TEST_F(Painters, AnImageWithoutItsBandRowsIsSkippedAndMarked) {
  TestImage im(0, 4, 4, {1, 2, 3, 4}, 1);
  im.entry.bandReady = 0;
  std::vector<uint32_t> line(64, 9);
  r_->missingRows = 0;
  RND_PaintImage32(r_, im.paint(), 0, 0, 3, line.data(), 1);
  RND_PaintRopImage32(r_, im.paint(), 0, 0, 3, line.data(), 1);
  EXPECT_EQ(line[0], 9u);
  EXPECT_EQ(TagAt(r_, 0), 3);
  EXPECT_EQ(r_->missingRows, 1);
  im.raster.image.cacheEntry = nullptr;
  // Cleared again so that the last check cannot pass on the flag set above.
  r_->missingRows = 0;
  RND_PaintImage8(r_, im.paint(), 0, 0, 3, line.data(), 1);
  EXPECT_EQ(r_->missingRows, 1);
}

// ---- painters with raster operations ----

TEST_F(Painters, EveryRopPainterFollowsTheTruthTable) {
  std::vector<uint32_t> line(64);
  uint8_t set[1] = {0xFF};
  for (unsigned code = 0; code < 16; ++code) {
    // Solid: the code rides in the colour word's top byte.
    std::fill(line.begin(), line.end(), 0x00AAAAAA);
    // Each nibble of 0xAA and 0xCC runs through the four operand pairs, so code 6 gives 0x66 in
    // each component. The top byte stays clear under the component mask.
    RND_PaintRopSolid32(r_, (code << 24) | 0xCCCCCC, 0, 2, 5, line.data(), 1);
    EXPECT_EQ(line[2], (code * 17) * 0x010101u) << code;
    EXPECT_EQ(line[6], 0x00AAAAAAu);
    // Two-colour and mask patterns of source colour 0xCCCCCC.
    auto two = Pattern(1, 0, 0, 1, 1, 0xCCCCCC, 0, set, uint8_t(code));
    auto mask = Pattern(0, 0, 0, 1, 1, 0xCCCCCC, 0, set, uint8_t(code));
    for (PM_DLRaster* p : {&two, &mask}) {
      std::fill(line.begin(), line.end(), 0x00AAAAAA);
      RND_PaintRopPattern32(r_, Paint(p), 0, 2, 5, line.data(), 1);
      EXPECT_EQ(line[3], (code * 17) * 0x010101u) << code << " kind " << int(p->kind);
    }
    // Image without a pattern: binary.
    TestImage im(0, 8, 8, std::vector<uint32_t>(8, 0x00CCCCCC), 1);
    im.raster.rop = uint8_t(code);
    std::fill(line.begin(), line.end(), 0x00AAAAAA);
    RND_PaintRopImage32(r_, im.paint(), 0, 1, 6, line.data(), 1);
    EXPECT_EQ(line[1], (code * 17) * 0x010101u) << code;
  }
  // Image with a pattern: ternary, every code yields itself.
  uint8_t cell[1] = {0xFF};
  // 0xF0 adds the third operand, so all eight combinations occur in each component: code 0xC0
  // gives 0xC0C0C0.
  auto pattern = Pattern(1, 0, 0, 1, 1, 0xF0F0F0, 0, cell);
  for (unsigned code = 0; code < 256; ++code) {
    TestImage im(0, 8, 8, std::vector<uint32_t>(8, 0x00CCCCCC), 1);
    im.raster.rop = uint8_t(code);
    im.raster.image.pattern = &pattern;
    std::fill(line.begin(), line.end(), 0x00AAAAAA);
    RND_PaintRopImage32(r_, im.paint(), 0, 0, 7, line.data(), 0);
    ASSERT_EQ(line[4], code * 0x010101u) << code;
  }
}

// Uniform lines cannot show a painter that reads the wrong neighbour; pixels that differ along the
// line can.
TEST_F(Painters, RopPaintersMatchTheBitRuleOnRandomPixels) {
  std::mt19937 g(11);
  std::vector<uint32_t> line(64), before(64), image(8);
  uint8_t cells[3] = {0xFF, 0x00, 0xFF};
  for (unsigned code = 0; code < 256; ++code) {
    for (auto& v : before) v = g() & 0x00FFFFFF;
    for (auto& v : image) v = g() & 0x00FFFFFF;
    const uint32_t fg = g() & 0x00FFFFFF;
    // With period 3 and origin 0, pixel x uses cell x % 3, so the span from 8 starts inside a
    // tile, at cell 2.
    auto pattern = Pattern(0, 0, 0, 3, 1, fg, 0, cells);
    TestImage im(8, 8, 8, image, 1);
    im.raster.rop = uint8_t(code);
    im.raster.image.pattern = &pattern;
    line = before;
    RND_PaintRopImage32(r_, im.paint(), 0, 8, 15, line.data(), 0);
    for (int x = 8; x <= 15; ++x) {
      // Clear cells of a mask pattern count as all ones.
      const uint32_t p = cells[x % 3] == 0xFF ? fg : 0xFFFFFFFF;
      // The reference computes all 32 bits, so the byte outside the component mask is removed
      // before comparing.
      ASSERT_EQ(line[x], TernaryByBits<uint32_t>(uint8_t(code), before[x], image[x - 8], p) & 0x00FFFFFF) << code << " " << x;
    }
    ASSERT_EQ(line[7], before[7]);
    ASSERT_EQ(line[16], before[16]);
    if (code < 16) {
      auto maskRop = Pattern(0, 0, 0, 3, 1, fg, 0, cells, uint8_t(code));
      line = before;
      RND_PaintRopPattern32(r_, Paint(&maskRop), 0, 8, 15, line.data(), 1);
      for (int x = 8; x <= 15; ++x) {
        // Here a clear cell skips the pixel, whereas for the image painter above it is an operand
        // of all ones.
        const uint32_t want = cells[x % 3] == 0xFF ? BinaryByBits<uint32_t>(uint8_t(code), before[x], fg) & 0x00FFFFFF : before[x];
        ASSERT_EQ(line[x], want) << code << " " << x;
      }
    }
  }
}

// Code 6 is exclusive or. With tagRule 0 the tags are combined the same way, 2 ^ 1 = 3 and then 3
// ^ 1 = 2, so a second pass undoes both.
TEST_F(Painters, ExclusiveOrTwiceRestoresPixelsAndTags) {
  std::vector<uint32_t> line(64, 0x00102030);
  RND_TagLine_Fill(r_, 0, 63, 2);
  r_->tagRule = 0;
  RND_PaintRopSolid32(r_, (6u << 24) | 0x00FF00FF, 0, 4, 9, line.data(), 1);
  EXPECT_EQ(line[4], 0x00102030u ^ 0x00FF00FF);
  EXPECT_EQ(TagAt(r_, 4), 3) << "xor of tag 2 with tag 1";
  RND_PaintRopSolid32(r_, (6u << 24) | 0x00FF00FF, 0, 4, 9, line.data(), 1);
  EXPECT_EQ(line[4], 0x00102030u);
  EXPECT_EQ(TagAt(r_, 4), 2);
  // With the tag rule on, the changed pixels take the tag.
  r_->tagRule = 1;
  RND_PaintRopSolid32(r_, (6u << 24) | 0x00FF00FF, 0, 4, 9, line.data(), 1);
  EXPECT_EQ(TagAt(r_, 4), 1);
  // Unchanged pixels keep their tags; tag -1 touches none.
  RND_PaintRopSolid32(r_, (10u << 24), 0, 20, 30, line.data(), 0);
  EXPECT_EQ(TagAt(r_, 25), 2);
  RND_PaintRopSolid32(r_, (0u << 24), 0, 20, 30, line.data(), -1);
  EXPECT_EQ(line[25], 0u);
  EXPECT_EQ(TagAt(r_, 25), 2);
}

// Code 8 is and. Pixels 4 and 6 end up equal to the source, and their tag goes from 2 to 0, which
// is 2 & 1. Pixel 5 gives 0x0000FF, not the source, and keeps tag 2.
TEST_F(Painters, AndWithTheSourceTagsWhereTheSourceSurvives) {
  std::vector<uint32_t> line(64, 0x00FFFFFF);
  line[5] = 0x000000FF;
  RND_TagLine_Fill(r_, 0, 63, 2);
  r_->tagRule = 0;
  RND_PaintRopSolid32(r_, (8u << 24) | 0x0000FFFF, 0, 4, 6, line.data(), 1);
  EXPECT_EQ(line[4], 0x0000FFFFu);
  EXPECT_EQ(line[5], 0x000000FFu);
  EXPECT_EQ(TagAt(r_, 4), 0);
  EXPECT_EQ(TagAt(r_, 5), 2);
  EXPECT_EQ(TagAt(r_, 6), 0);
}

// Codes 15 and 0xFF give ones for any operands, so with zero operands the result shows the
// component mask itself: 0x00FFFFFF for three components, 0xFFFFFFFF for four.
TEST_F(Painters, FourComponentsKeepTheTopByteAndAllOnesIsWhite) {
  std::vector<uint32_t> line(64, 0);
  RND_PaintRopSolid32(r_, (15u << 24), 0, 0, 3, line.data(), 1);
  EXPECT_EQ(line[0], 0x00FFFFFFu);
  r_->componentMask = 0xFFFFFFFF;
  uint8_t cell[1] = {0xFF};
  auto pattern = Pattern(1, 0, 0, 1, 1, 0, 0, cell);
  TestImage im(0, 4, 4, std::vector<uint32_t>(4, 0), 1);
  im.raster.rop = 0xFF;
  im.raster.image.pattern = &pattern;
  RND_PaintRopImage32(r_, im.paint(), 0, 0, 3, line.data(), 1);
  EXPECT_EQ(line[0], 0xFFFFFFFFu);
}

}  // namespace
