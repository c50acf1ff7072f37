// Bit-block calls: how every ROP3 is sorted, the fills they become on the
// page, and the part of a source image that reaches the image writer.
#include "pclxl/drawing/blits/xl_bit_block.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddi/brush.h"
#include "ddi/regions/clipobj.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/image/bitmaps/downsample.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace xl_bit_block_test {
namespace {

using xl_drawing_testing::Names;

// Truth tables: pattern 0xF0, source 0xCC, destination 0xAA. A ROP3 reads
// the source when flipping the source bit alone can change its result.
bool ReadsSource(uint8_t rop3) {
  // The result for pattern p, source s and destination d is bit p<<2 | s<<1 | d of the ROP. For
  // 0xCC with p and d both 0, bit 0 is 0 and bit 2 is 1, so the source matters.
  for (int p = 0; p < 2; ++p)
    for (int d = 0; d < 2; ++d) {
      const int without = (rop3 >> (p << 2 | d)) & 1, with = (rop3 >> (p << 2 | 2 | d)) & 1;
      if (without != with) return true;
    }
  return false;
}
bool ReadsPattern(uint8_t rop3) {
  // Setting the pattern adds 4 to the bit index, so this compares the low hex digit with the high
  // one. 0x66 has equal digits and does not read the pattern; 0xB8 does.
  for (int s = 0; s < 2; ++s)
    for (int d = 0; d < 2; ++d)
      if (((rop3 >> (s << 1 | d)) & 1) != ((rop3 >> (4 | s << 1 | d)) & 1)) return true;
  return false;
}
bool ReadsDestination(uint8_t rop3) {
  // The destination is the lowest index bit, so each even bit is compared with its odd neighbour.
  // 0xF0 has equal pairs throughout; 0xAA differs in the first pair.
  for (int i = 0; i < 8; i += 2)
    if (((rop3 >> i) & 1) != ((rop3 >> (i + 1)) & 1)) return true;
  return false;
}

TEST(XlBitBltClassification, EveryRop3IsSortedByWhatItReads) {
  for (int code = 0; code < 256; ++code) {
    const auto rop3 = static_cast<uint8_t>(code);
    // Doubling the byte gives a ROP4 that does the same on both sides of a mask. 0x5A becomes
    // 0x5A5A.
    const uint32_t rop4 = uint32_t{rop3} << 8 | rop3;
    XlBltCase expected;
    // The source test comes first because a ROP3 that reads the source is an image whatever else
    // it reads. 0xB8, for example, reads the pattern and the destination too.
    if (ReadsSource(rop3)) expected = XlBltCase::kImage;
    else if (!ReadsPattern(rop3) && !ReadsDestination(rop3)) expected = XlBltCase::kSolidFill;  // 0x00, 0xFF
    else if (!ReadsPattern(rop3) && rop3 == 0xAA) expected = XlBltCase::kFlushOnly;            // the destination
    else expected = XlBltCase::kBrushFill;  // pattern and destination, including Dn (0x55)
    // With equal bytes neither a mask nor a brush may change the answer, so all four combinations
    // must agree.
    for (bool mask : {false, true}) {
      for (bool brush : {false, true}) {
        EXPECT_EQ(ClassifyXlBitBlt(rop4, mask, brush), expected) << std::hex << rop4 << " " << mask << brush;
      }
    }
  }
}

TEST(XlBitBltClassification, MaskDependentRop4sGoToTheEngineUnlessAPatternFillSuffices) {
  struct Case {
    uint32_t rop4;
    bool mask, brush;
    XlBltCase expected;
  };
  // Each pattern or keep code appears with and without a mask, since only the mask moves it to the
  // engine. 0xCCAA also needs a brush to count as nothing drawn. 0x1CCCC checks that bits above
  // the low 16 are ignored.
  const Case cases[] = {
      {0xAACC, false, false, XlBltCase::kEngine},       {0xAACC, true, true, XlBltCase::kEngine},
      {0xAAF0, false, true, XlBltCase::kBrushFill},     {0xAAF0, true, true, XlBltCase::kEngine},
      {0xAAA0, false, true, XlBltCase::kBrushFill},     {0xAAA0, true, true, XlBltCase::kEngine},
      {0xCCAA, false, true, XlBltCase::kNothingDrawn},  {0xCCAA, true, true, XlBltCase::kEngine},
      {0xCCAA, false, false, XlBltCase::kEngine},       {0x1CCCC, false, false, XlBltCase::kImage},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ClassifyXlBitBlt(c.rop4, c.mask, c.brush), c.expected) << std::hex << c.rop4 << c.mask << c.brush;
}

class XlBitBlockTest : public xl_drawing_testing::XlDrawingFixture {
 protected:
  // The source rectangle copies the destination, so each call is unstretched and a fill crossing a
  // rectangle clip takes the cutting path. Source surface and writer are null, which makes this
  // helper fit for fills and calls that draw nothing; a ROP4 sorted as an image would return
  // FALSE.
  BOOL Blt(uint32_t rop4, RECTL dest, BRUSHOBJ* brush = nullptr, CLIPOBJ* clip = nullptr) {
    RECTL source = dest;
    return PerformPreparedBitBlt(dev(), nullptr, nullptr, nullptr, clip, nullptr, &dest, &source, nullptr, nullptr,
                                 brush, nullptr, rop4, kXlBltBitBlt, nullptr, 0, nullptr);
  }
};

TEST_F(XlBitBlockTest, FillsPaintTheirRectangle) {
  velwin::ddi::BrushObject red;
  red.obj.iSolidColor = 0xFF0000;
  ASSERT_TRUE(Blt(0x0000, RECTL{10, 10, 60, 60}));
  ASSERT_TRUE(Blt(0xF0F0, RECTL{100, 10, 150, 60}, &red.obj));
  // This white square lies inside the black one and is drawn later, so the probe at 25,25 shows
  // that the fills keep their order.
  ASSERT_TRUE(Blt(0xFFFF, RECTL{20, 20, 30, 30}));
  ASSERT_TRUE(Blt(0xAAAA, RECTL{0, 0, 500, 500}));               // nothing
  ASSERT_TRUE(Blt(0xCCAA, RECTL{0, 0, 500, 500}, &red.obj));     // nothing either
  const Names ops = DrawingOperators();
  // Five calls, three rectangles: 0xAAAA and 0xCCAA must succeed without adding one.
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "Rectangle"), 3);
  // Black, white and brush fills share ROP 0xF0, because the colour alone tells them apart.
  for (const auto* rop : Find("SetROP")) EXPECT_EQ((*rop->Get(0x2C))[0], 0xF0);
  for (const auto* tx : Find("SetPaintTxMode")) EXPECT_EQ((*tx->Get(0x2D))[0], 0);
  struct Probe {
    int x, y;
    uint32_t colour;
  } probes[] = {{15, 15, 0x000000}, {25, 25, 0xFFFFFF}, {55, 55, 0x000000}, {120, 30, 0xFF0000},
                {200, 200, 0xFFFFFF}};
  // The probes at 15,15 and 55,55 lie in the black square on either side of the white one; 200,200
  // lies in the area of the two calls that draw nothing and must still be white.
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(XlBitBlockTest, AFillPastARectangleClipIsCutInsteadOfClipped) {
  auto clip = std::make_unique<velwin::ddi::ClipObject>(velwin::ddi::Region(RECTL{0, 0, 100, 100}));
  velwin::ddi::BrushObject red;
  red.obj.iSolidColor = 0xFF0000;
  ASSERT_TRUE(Blt(0xF0F0, RECTL{50, 50, 150, 150}, &red.obj, &clip->obj));
  const Names ops = DrawingOperators();
  // The cut rectangle is drawn under the page clip, so resetting the clip has to be the first
  // operator, and no clip rectangle may follow.
  EXPECT_EQ(ops.front(), "SetClipToPage");
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetClipRectangle"), 0);
  ASSERT_EQ(Find("Rectangle").size(), 1u);
  // The fill 50 to 150 meets the clip 0 to 100, which leaves 50 to 100 both ways.
  EXPECT_EQ(Find("Rectangle")[0]->Get(0x42)->numbers, (std::vector<double>{50, 50, 100, 100}));
  EXPECT_EQ(Pixel(99, 99), 0xFF0000u);
  EXPECT_EQ(Pixel(101, 101), 0xFFFFFFu);
}

// A channel through a ROP3 bit by bit: the result bit is the ROP's bit at
// pattern << 2 | source << 1 | destination.
uint8_t ApplyRop3(uint8_t rop3, uint8_t p, uint8_t s, uint8_t d) {
  uint8_t out = 0;
  for (int bit = 0; bit < 8; ++bit) {
    // The three input bits form an index from 0 to 7 into the ROP. For 0x5A, pattern and source 1
    // with destination 0 give index 6, where the bit is 1; with destination 1 the index is 7 and
    // the bit is 0, so the ROP acts as an exclusive or.
    const int index = ((p >> bit) & 1) << 2 | ((s >> bit) & 1) << 1 | ((d >> bit) & 1);
    out = static_cast<uint8_t>(out | ((rop3 >> index) & 1) << bit);
  }
  return out;
}

TEST_F(XlBitBlockTest, BrushFillsCombineWithTheDestinationByTheirRop) {
  // Every ROP3 of pattern and destination alone, each over its own square
  // of one destination colour.
  const uint8_t rops[] = {0x00, 0x05, 0x0A, 0x0F, 0x50, 0x55, 0x5A, 0x5F, 0xA0, 0xA5, 0xAF, 0xF0, 0xF5, 0xFA, 0xFF};
  // The channels differ from each other in both colours, so a swapped channel order would show up
  // in most results.
  const uint32_t destination = 0x3366CC, pattern = 0x0F5AF0;
  velwin::ddi::BrushObject brush;
  brush.obj.iSolidColor = pattern;
  velwin::ddi::BrushObject under;
  under.obj.iSolidColor = destination;
  LONG x = 0;
  for (uint8_t rop : rops) {
    // Each square first gets the destination colour with a plain pattern copy, so the ROP under
    // test combines with known pixels instead of blank paper.
    ASSERT_TRUE(Blt(0xF0F0, RECTL{x, 0, x + 20, 20}, &under.obj));
    ASSERT_TRUE(Blt(uint32_t{rop} << 8 | rop, RECTL{x, 0, x + 20, 20}, &brush.obj)) << std::hex << int(rop);
    // Squares are 20 wide and 25 apart, so neighbours cannot touch.
    x += 25;
  }
  Read();
  x = 0;
  for (uint8_t rop : rops) {
    uint32_t expected = 0;
    // The ROP is worked out one channel at a time. For 0x5A the red bytes 0x0F and 0x33 give 0x3C,
    // and green and blue give 0x3C as well, so the square should be 0x3C3C3C. None of these ROPs
    // reads the source, so passing the pattern in its place does not alter the result.
    for (int shift : {16, 8, 0}) {
      const auto p = static_cast<uint8_t>(pattern >> shift), d = static_cast<uint8_t>(destination >> shift);
      // A vector's source is its paint.
      expected |= uint32_t{ApplyRop3(rop, p, p, d)} << shift;
    }
    // Sampling the middle of the square avoids any dependence on how its edges are rounded.
    EXPECT_EQ(Pixel(x + 10, 10), expected) << std::hex << int(rop);
    x += 25;
  }
}

TEST(XlBlitSource, TheSourceIsClippedToItsSurfaceAndTheDestinationWithIt) {
  // Only the surface size is filled in, since the clipping reads no pixels or format.
  SURFOBJ source{};
  source.sizlBitmap = {200, 100};
  struct Case {
    std::string name;
    POINTL point;
    SIZEL size;
    RECTL dest;
    bool drawn;
    POINTL point2;
    SIZEL size2;
    RECTL dest2;
  };
  // In "negative y, stretched twice", 10 of 40 rows lie above the surface, so the destination
  // loses 80 * 10 / 40 = 20 rows at the top. In "past both ends", 10 of 220 columns go at each
  // side and 440 * 10 / 220 = 20 comes off each end.
  const std::vector<Case> cases = {
      {"inside", {10, 10}, {50, 50}, {0, 0, 50, 50}, true, {10, 10}, {50, 50}, {0, 0, 50, 50}},
      {"negative x: 95 columns from 0", {-5, 0}, {100, 50}, {0, 0, 100, 50}, true, {0, 0}, {95, 50}, {5, 0, 100, 50}},
      {"negative y, stretched twice", {0, -10}, {50, 40}, {0, 0, 100, 80}, true, {0, 0}, {50, 30}, {0, 20, 100, 80}},
      {"past the right edge", {180, 0}, {40, 10}, {0, 0, 40, 10}, true, {180, 0}, {20, 10}, {0, 0, 20, 10}},
      {"past both ends", {-10, 0}, {220, 10}, {0, 0, 440, 10}, true, {0, 0}, {200, 10}, {20, 0, 420, 10}},
      {"wholly outside", {300, 0}, {10, 10}, {0, 0, 10, 10}, false, {}, {}, {}},
      {"no size", {0, 0}, {0, 10}, {0, 0, 10, 10}, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    POINTL point = c.point;
    SIZEL size = c.size;
    RECTL dest = c.dest;
    ASSERT_EQ(ClipBlitSource(&source, &point, &size, &dest), c.drawn);
    // Point, size and destination carry no result when nothing is left, so they are not compared.
    if (!c.drawn) continue;
    EXPECT_EQ(point.x, c.point2.x);
    EXPECT_EQ(point.y, c.point2.y);
    EXPECT_EQ(size.cx, c.size2.cx);
    EXPECT_EQ(size.cy, c.size2.cy);
    EXPECT_EQ(dest.left, c.dest2.left);
    EXPECT_EQ(dest.top, c.dest2.top);
    EXPECT_EQ(dest.right, c.dest2.right);
    EXPECT_EQ(dest.bottom, c.dest2.bottom);
  }
}

std::vector<XlBlitImage> g_written;
// Copies the record and reports success. The copy's downsample pointer refers to a local of
// BlitSourceImage and is dead once that returns, so tests may read the other fields but must not
// follow it.
int Capture(XlDevData*, const XlBlitImage& image) {
  g_written.push_back(image);
  return 1;
}

TEST_F(XlBitBlockTest, SourceImagesReachTheWriterOnlyWithSomethingToDraw) {
  // Ten rows of 300 pixels at 3 bytes each, which matches the row step of 900 set below.
  std::vector<uint8_t> bits(size_t{300} * 3 * 10);
  SURFOBJ source{};
  source.iBitmapFormat = BMF_24BPP;
  source.sizlBitmap = {300, 10};
  source.lDelta = 900;
  source.pvScan0 = source.pvBits = bits.data();
  struct Case {
    std::string name;
    SIZEL size;
    POINTL point;
    RECTL dest;
    XlImageWriter writer;
    int result;
    size_t written;
  };
  // The cases with nothing to draw return 1 and write nothing, which keeps them apart from
  // refusals, which return 0. The 70000-wide destination exceeds the 65535 that fits in 16 bits.
  const std::vector<Case> cases = {
      {"an empty destination draws nothing", {10, 10}, {0, 0}, {5, 5, 5, 20}, Capture, 1, 0},
      {"a source of no size draws nothing", {0, 10}, {0, 0}, {5, 5, 50, 20}, Capture, 1, 0},
      {"a source beside the surface draws nothing", {10, 10}, {400, 0}, {0, 0, 10, 10}, Capture, 1, 0},
      {"a drawn image", {100, 10}, {-5, 0}, {0, 0, 100, 10}, Capture, 1, 1},
      {"no writer: refused", {10, 10}, {0, 0}, {0, 0, 10, 10}, nullptr, 0, 0},
      {"wider than 16 bits: refused", {300, 10}, {0, 0}, {0, 0, 70000, 10}, Capture, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_written.clear();
    // Cleared for each case, so the error checked below must come from this call.
    SetLastError(0);
    EXPECT_EQ(BlitSourceImage(dev(), nullptr, &source, c.size, c.point, c.dest, nullptr, nullptr, nullptr,
                              kXlBltBitBlt, 0xCC, c.writer),
              c.result);
    ASSERT_EQ(g_written.size(), c.written);
    if (c.writer == nullptr) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    }
  }
  g_written.clear();
  // The destination runs from right to left and is twice as high as the source. Normalising gives
  // 0 to 100; the 5 source columns left of the surface then cut it to 5 to 100, leaving 95 source
  // columns on 95 and 10 rows on 20.
  ASSERT_EQ(BlitSourceImage(dev(), nullptr, &source, SIZEL{100, 10}, POINTL{-5, 0}, RECTL{100, 0, 0, 20}, nullptr,
                            nullptr, nullptr, kXlBltBitBlt, 0xCC, Capture),
            1);
  ASSERT_EQ(g_written.size(), 1u);
  const XlBlitImage& image = g_written[0];
  EXPECT_EQ(image.size.cx, 95);
  EXPECT_EQ(image.sourcePoint.x, 0);
  EXPECT_EQ(image.destination.left, 5);
  EXPECT_EQ(image.destination.right, 100);
  EXPECT_DOUBLE_EQ(image.scaleX, 1.0);
  EXPECT_DOUBLE_EQ(image.scaleY, 0.5);
  EXPECT_TRUE(image.plainCopy);
  EXPECT_FALSE(image.monochrome);
}

// What a writer saw of the down-sampling: the size the rows go out at, or
// nothing when they go out at their own size.
std::vector<SIZEL> g_downsampled;
int CaptureDownsampling(XlDevData*, const XlBlitImage& image) {
  const DownsampleRecord* d = image.downsample;
  // The record is read inside the callback, while it still exists. An inactive record is stored as
  // 0,0, which the case table uses for rows sent at their own size.
  g_downsampled.push_back(d != nullptr && d->active ? SIZEL{d->outputWidth, d->outputHeight} : SIZEL{0, 0});
  return 1;
}

// Source copies of more than 8 bits a pixel go out at the down-sampling
// resolution when it is switched on and makes them smaller.
TEST_F(XlBitBlockTest, SourceCopiesAreDownsampledToTheirResolution) {
  std::vector<uint8_t> bits(size_t{300} * 3 * 10);
  SURFOBJ source{};
  source.iBitmapFormat = BMF_24BPP;
  source.sizlBitmap = {300, 10};
  source.lDelta = 900;
  source.pvScan0 = source.pvBits = bits.data();
  struct Case {
    const char* name;
    int switchOn, target, device, kind;
    uint8_t rop3;
    SIZEL expected;  // {0, 0}: sent at its own size
  };
  // Only the first case meets every condition: 300 by 10 pixels at 300 dpi halve to 150 by 5 at
  // 150. Each later case breaks one condition; 0x100, for example, has a zero low byte and reads
  // as off. The StretchBlt is excluded by its kind before the sizes are looked at.
  const Case cases[] = {
      {"300 dpi source copy at 150 dpi", 1, 150, 300, kXlBltBitBlt, 0xCC, {150, 5}},
      {"the switch is one byte", 0x100, 150, 300, kXlBltBitBlt, 0xCC, {0, 0}},
      {"switched off", 0, 150, 300, kXlBltBitBlt, 0xCC, {0, 0}},
      {"no down-sampling resolution", 1, 0, 300, kXlBltBitBlt, 0xCC, {0, 0}},
      {"a resolution above the device's", 1, 250, 200, kXlBltBitBlt, 0xCC, {0, 0}},
      {"another ROP", 1, 150, 300, kXlBltBitBlt, 0x66, {0, 0}},
      {"a StretchBlt", 1, 150, 300, kXlBltStretchBlt, 0xCC, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fake_.SetValues({{20, c.device}, {21, c.device}, {1302, c.switchOn}, {350, c.target}});
    g_downsampled.clear();
    ASSERT_EQ(BlitSourceImage(dev(), nullptr, &source, SIZEL{300, 10}, POINTL{0, 0}, RECTL{0, 0, 300, 10}, nullptr,
                              nullptr, nullptr, c.kind, c.rop3, CaptureDownsampling),
              1);
    ASSERT_EQ(g_downsampled.size(), 1u);
    EXPECT_EQ(g_downsampled[0].cx, c.expected.cx);
    EXPECT_EQ(g_downsampled[0].cy, c.expected.cy);
  }
  // Indexed sources keep their size: their rows are not down-sampled.
  fake_.SetValues({{21, 300}, {1302, 1}, {350, 150}});
  // An 8-bit format is turned down before any setting is read, so the result does not depend on
  // the values just set.
  source.iBitmapFormat = BMF_8BPP;
  SIZEL size{};
  EXPECT_FALSE(PrepareImageDownsampling(dev(), &source, RECTL{0, 0, 300, 10}, 0xCC, SIZEL{300, 10}, &size));
}

TEST(XlBlackWhiteSource, OnlyMaskRopsWithASolidBrushAndBlackOrWhitePixels) {
  // Three pixels of 3 bytes plus one padding byte make the row of 10. The middle pixel is white
  // here and mid-grey in the second row, so a scan that stopped after the first pixel would miss
  // the difference.
  std::vector<uint8_t> bw = {0, 0, 0, 255, 255, 255, 0, 0, 0, 0};
  std::vector<uint8_t> grey = {0, 0, 0, 128, 128, 128, 0, 0, 0, 0};
  SURFOBJ s{};
  s.iBitmapFormat = BMF_24BPP;
  s.sizlBitmap = {3, 1};
  s.lDelta = 10;
  velwin::ddi::BrushObject solid;
  solid.obj.iSolidColor = 0x0000FF;
  velwin::ddi::BrushObject pattern;
  // This value marks the brush as not solid, which must give false even over black and white
  // pixels.
  pattern.obj.iSolidColor = 0xFFFFFFFF;
  struct Case {
    std::vector<uint8_t>* bits;
    BRUSHOBJ* brush;
    uint8_t rop3;
    bool expected;
  } cases[] = {
      {&bw, &solid.obj, 0xB8, true},   {&bw, &solid.obj, 0xE2, true},   {&grey, &solid.obj, 0xB8, false},
      {&bw, &pattern.obj, 0xB8, false}, {&bw, &solid.obj, 0xCC, false},
  };
  for (const Case& c : cases) {
    s.pvScan0 = c.bits->data();
    // No translation is passed, so the 24-bit pixels are judged by their stored values.
    EXPECT_EQ(IsBlackWhiteSourceForMaskRop(&s, POINTL{0, 0}, nullptr, c.brush, c.rop3, 3, 1), c.expected)
        << std::hex << int(c.rop3);
  }
}

}  // namespace
}  // namespace xl_bit_block_test
