// Brushes as PCL XL paint: solid colours, hatches, one-bit and colour
// patterns, their raster operations and transfer modes, read back from the
// stream and drawn.
#include "pclxl/drawing/paint/xl_brush.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ddi/brush.h"
#include "pclxl/drawing/xl_drawing_fixture.h"
#include "pclxl/geometry/path_operators.h"

namespace xl_brush_test {
namespace {

using xl_drawing_testing::Names;
using xl_drawing_testing::RealizedRecord;

// Attribute ids as they appear in the stream. The tests pass them to Get on an operator to read
// the value sent with it.
constexpr uint16_t kRgbColor = 0x0B, kNullBrush = 0x04, kTxMode = 0x2D, kRop3 = 0x2C, kPaletteData = 0x06,
                   kDestinationSize = 0x67, kGrayLevel = 0x09;

// Each test realises a brush through RealizeBrush, then checks the operators it wrote or the
// pixels of a square filled with it.
class XlBrushTest : public xl_drawing_testing::XlDrawingFixture {
 protected:
  // A brush object whose realisation is `record`.
  std::unique_ptr<velwin::ddi::BrushObject> Realised(RealizedRecord* record) {
    // An iSolidColor of 0xFFFFFFFF marks a brush without a solid colour, so RealizeBrush has to go
    // by pvRbrush. The pointer refers into the record's own bytes, so the record must outlive the
    // brush.
    auto brush = std::make_unique<velwin::ddi::BrushObject>();
    brush->obj.iSolidColor = 0xFFFFFFFF;
    brush->obj.pvRbrush = record->bytes.data();
    return brush;
  }
  // The colour is 0xRRGGBB here: 0xFF0000 is read back as the numbers 255, 0, 0.
  std::unique_ptr<velwin::ddi::BrushObject> Solid(ULONG colour) {
    auto brush = std::make_unique<velwin::ddi::BrushObject>();
    brush->obj.iSolidColor = colour;
    return brush;
  }
  // The null pen leaves the outline undrawn, so the pixels probed come from the brush alone.
  void FillSquare(int side) {
    ASSERT_EQ(XlSetPenNull(dev()), 0);
    ASSERT_EQ(XlDrawRectangle(dev(), POINTL{0, 0}, POINTL{side, side}), 0);
  }
};

TEST_F(XlBrushTest, ASolidColourIsSentOnce) {
  auto red = Solid(0xFF0000);
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &red->obj, nullptr), 1);
  // The same colour again still returns 1 but must write nothing, which the counts of one below
  // verify.
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &red->obj, nullptr), 1);
  FillSquare(20);
  const Names ops = DrawingOperators();
  EXPECT_EQ(std::count(ops.begin(), ops.end(), "SetColorSpace"), 1);
  const auto sources = Find("SetBrushSource");
  ASSERT_EQ(sources.size(), 1u);
  EXPECT_EQ(sources[0]->Get(kRgbColor)->numbers, (std::vector<double>{255, 0, 0}));
  EXPECT_EQ(Pixel(10, 10), 0xFF0000u);
}

// The low byte of the rop is the foreground operation and the high byte the background one. In
// 0xAAF0 the pattern is copied (0xF0) where the hatch has lines and the destination kept (0xAA)
// elsewhere, so the transfer mode becomes 1. A pen given 0x5A5A falls back to 0xF0, while a brush
// keeps 0x5A.
TEST_F(XlBrushTest, RopValuesSetTheOperationAndTheBackground) {
  struct Case {
    std::string name;
    uint8_t target;
    uint16_t rop;
    double rop3;
    double txMode;
  };
  const std::vector<Case> cases = {
      {"pen keeps only what it can paint", kXlTargetPen, 0x5A5A, 0xF0, 0},
      {"pen xor pattern is kept", kXlTargetPen, 0xFAFA, 0xFA, 0},
      {"brush keeps its operation", kXlTargetBrush, 0x5A5A, 0x5A, 0},
      {"leave-destination background: transparent", kXlTargetBrush, 0xAAF0, 0xF0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts on a new device and stream, so the operators at index 0 belong to that
    // case and no state remembered from the last one suppresses them.
    TearDown();
    SetUp();
    // A hatch: its background follows the ROP's high byte.
    RealizedRecord record(0, 0, 0, HS_CROSS, {}, {0x0000FF, 0xFFFFFF});
    auto brush = Realised(&record);
    ASSERT_EQ(RealizeBrush(dev(), c.target, nullptr, &brush->obj, &c.rop), 1);
    Read();
    ASSERT_FALSE(Find("SetROP").empty());
    EXPECT_EQ((*Find("SetROP")[0]->Get(kRop3))[0], c.rop3);
    ASSERT_FALSE(Find("SetPaintTxMode").empty());
    EXPECT_EQ((*Find("SetPaintTxMode")[0]->Get(kTxMode))[0], c.txMode);
    // Source and paint modes have to agree; the one expected number covers both.
    EXPECT_EQ((*Find("SetSourceTxMode")[0]->Get(kTxMode))[0], c.txMode);
  }
}

TEST_F(XlBrushTest, ATransparentHatchHasAWhitePaletteEntryAndDrawsOnlyItsLines) {
  // The hatch cell is 16 pixels square, and at half the pattern size 300 / 150 / 2 gives one
  // device pixel for each of its pixels. The probes below can therefore use cell coordinates
  // directly.
  fake_.SetValue(348, 150);  // a hatch cell at 300 dpi: 16 pixels
  RealizedRecord record(0, 0, 0, HS_CROSS, {}, {0x00FF00, 0x0000FF});  // entry 0 (green) is the line
  auto brush = Realised(&record);
  const uint16_t rop = 0xAAF0;
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &brush->obj, &rop), 1);
  FillSquare(64);
  Read();
  const auto spaces = Find("SetColorSpace");
  ASSERT_EQ(spaces.size(), 1u);
  // Entry 1 is blue in the record but must arrive as white, because transparent mode leaves white
  // pattern pixels unpainted. Only the first six numbers are compared, the two RGB entries a
  // one-bit pattern uses.
  const auto* palette = spaces[0]->Get(kPaletteData);
  ASSERT_NE(palette, nullptr);
  EXPECT_EQ(std::vector<double>(palette->numbers.begin(), palette->numbers.begin() + 6),
            (std::vector<double>{0, 255, 0, 255, 255, 255}));
  // Lines on cell rows and columns 7 and 8; the background is left alone.
  EXPECT_EQ(Pixel(7, 3), 0x00FF00u);
  // The cell repeats every 16 pixels: row 24 is cell row 8, on the horizontal line, while (20, 20)
  // is cell position (4, 4), which is background.
  EXPECT_EQ(Pixel(3, 24), 0x00FF00u);
  EXPECT_EQ(Pixel(3, 3), 0xFFFFFFu);
  EXPECT_EQ(Pixel(20, 20), 0xFFFFFFu);
}

TEST_F(XlBrushTest, UniformAndSingleColourPatternsBecomeSolidOrNothing) {
  // Eight rows of four bytes serve both depths: a one-bit row of eight pixels uses one byte and
  // three of padding, a four-bit row fills all four.
  const std::vector<uint8_t> zeros(8 * 4, 0x00), ones(8 * 4, 0xFF);
  struct Case {
    std::string name;
    uint32_t format;
    std::vector<uint8_t> rows;
    std::vector<uint32_t> colours;
    uint16_t rop;
    std::vector<double> rgb;  // empty: a null brush
  };
  // One-bit patterns are uniform by their bits, the four-bit one by its palette: the byte 0x12
  // alternates the indices 1 and 2, yet all 16 entries hold 0x808000. With 0xAAF0 the 1 bits are
  // background that keeps the destination, so a pattern of nothing but 1 bits paints nothing.
  const std::vector<Case> cases = {
      {"one-bit, all 0, opaque: the 0 colour", BMF_1BPP, zeros, {0x0000FF, 0x00FF00}, 0xF0F0, {0, 0, 255}},
      {"one-bit, all 1, opaque: the 1 colour", BMF_1BPP, ones, {0x0000FF, 0x00FF00}, 0xF0F0, {0, 255, 0}},
      {"one-bit, all 1, transparent: nothing", BMF_1BPP, ones, {0x0000FF, 0x00FF00}, 0xAAF0, {}},
      {"four-bit, one colour in every entry", BMF_4BPP, std::vector<uint8_t>(8 * 4, 0x12),
       std::vector<uint32_t>(16, 0x808000), 0xF0F0, {128, 128, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    RealizedRecord record(8, 8, c.format, HS_DDI_MAX, c.rows, c.colours);
    auto brush = Realised(&record);
    ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &brush->obj, &c.rop), 1);
    Read();
    // A pattern reduced to one colour must not be downloaded as a raster as well.
    EXPECT_TRUE(Find("BeginRastPattern").empty());
    const auto sources = Find("SetBrushSource");
    ASSERT_EQ(sources.size(), 1u);
    if (c.rgb.empty()) EXPECT_NE(sources[0]->Get(kNullBrush), nullptr);
    else EXPECT_EQ(sources[0]->Get(kRgbColor)->numbers, c.rgb);
  }
}

TEST_F(XlBrushTest, PatternsCoverTheirResolutionsDevicePixels) {
  struct Case {
    std::string name;
    int resolution, patternResolution, deviceResolutionSwitch;
    uint32_t size;
    bool fullSize;
    uint16_t expected;
  };
  // With the switch at 0 the size is scaled by device over pattern resolution: 8 x 600 / 300 = 16,
  // 8 x 2400 / 600 = 32, and 10 x 600 / 500 = 12. A hatch cell takes half of that, 16 x 2 / 2 =
  // 16. With the switch at 1 the size stays as it is.
  const std::vector<Case> cases = {
      {"at device resolution", 600, 300, 1, 8, true, 8},
      {"at the pattern resolution", 600, 300, 0, 8, true, 16},
      {"hatch cells at half", 600, 300, 0, 16, false, 16},
      {"above 1200 dpi at device resolution", 2400, 300, 1, 8, true, 8},
      {"above 1200 dpi at the pattern resolution", 2400, 600, 0, 8, true, 32},
      {"no pattern resolution: the default 200", 600, 0, 0, 8, true, 24},
      {"a resolution that does not divide 1200", 600, 500, 0, 10, true, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written for each case, so nothing carries over and the fixture need
    // not be restarted.
    fake_.SetValues({{20, c.resolution}, {348, c.patternResolution}, {386, c.deviceResolutionSwitch}});
    EXPECT_EQ(PatternDestinationSize(dev(), c.size, c.fullSize), c.expected);
  }
}

TEST_F(XlBrushTest, TwentyFourBitPatternsArriveRowByRow) {
  fake_.SetValue(386, 1);  // one device pixel a pattern pixel
  // Three pixels a row: 9 bytes, stored padded to 12.
  const std::vector<uint8_t> rows = {0x00, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0xFF, 0x00, 0x00, 0xEE, 0xEE, 0xEE,
                                     0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xEE, 0xEE, 0xEE};
  // The colour table is empty because 24-bit pixels carry their colours, stored blue first: 00 00
  // FF is red. The 0xEE bytes are row padding and would show up as wrong colours if they were sent
  // as pixels.
  RealizedRecord record(3, 2, BMF_24BPP, HS_DDI_MAX, rows, {});
  auto brush = Realised(&record);
  const uint16_t rop = 0xF0F0;
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &brush->obj, &rop), 1);
  FillSquare(12);
  Read();
  ASSERT_EQ(Find("BeginRastPattern").size(), 1u);
  // The destination size equals the 3 x 2 pattern, so device pixels map one to one onto pattern
  // pixels.
  EXPECT_EQ(Find("BeginRastPattern")[0]->Get(kDestinationSize)->numbers, (std::vector<double>{3, 2}));
  // The last two probes lie outside the first tile: (3, 0) repeats pixel (0, 0), red, and (4, 3)
  // repeats pixel (1, 1), black.
  struct Probe {
    int x, y;
    uint32_t colour;
  } probes[] = {{0, 0, 0xFF0000}, {1, 0, 0x00FF00}, {2, 0, 0x0000FF}, {0, 1, 0xFFFFFF},
                {1, 1, 0x000000}, {2, 1, 0xFF0000}, {3, 0, 0xFF0000}, {4, 3, 0x000000}};
  for (const Probe& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(XlBrushTest, EightBitPatternsGoWithTheirPalette) {
  fake_.SetValue(386, 1);
  // Two pixels a row (indices), padded to 4 bytes.
  const std::vector<uint8_t> rows = {0, 1, 0, 0, 1, 0, 0, 0};
  RealizedRecord record(2, 2, BMF_8BPP, HS_DDI_MAX, rows, {0x0000FF, 0xFFFF00});
  auto brush = Realised(&record);
  // A null rop pointer is accepted, and the pattern is then painted opaquely with both of its
  // colours.
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &brush->obj, nullptr), 1);
  FillSquare(8);
  Read();
  EXPECT_EQ(Pixel(0, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(1, 0), 0xFFFF00u);
  EXPECT_EQ(Pixel(0, 1), 0xFFFF00u);
  // This probe is in the second tile across: (3, 1) repeats pixel (1, 1), whose index 0 is blue.
  EXPECT_EQ(Pixel(3, 1), 0x0000FFu);
}

TEST_F(XlBrushTest, GreyConversionSendsGreyLevels) {
  fake_.SetValues({{455, 3}});  // grey compensation for text and graphics
  auto grey = Solid(0xC8C8C8);
  // One call with kXlTargetBoth has to set the pen as well as the brush. The neutral 0xC8C8C8 goes
  // out as the single level 200.
  ASSERT_EQ(RealizeBrush(dev(), kXlTargetBoth, nullptr, &grey->obj, nullptr), 1);
  Read();
  ASSERT_EQ(Find("SetBrushSource").size(), 1u);
  ASSERT_EQ(Find("SetPenSource").size(), 1u);
  EXPECT_EQ((*Find("SetBrushSource")[0]->Get(kGrayLevel))[0], 200);
  EXPECT_EQ((*Find("SetPenSource")[0]->Get(kGrayLevel))[0], 200);
}

// The return value tells the layout of the output: 1 is three bytes a pixel, 2 is one grey byte a
// pixel, and 0 is a refusal.
TEST_F(XlBrushTest, ColourConversionFollowsTheJobsColourSettings) {
  struct Case {
    std::string name;
    std::vector<std::pair<DWORD, int>> settings;
    std::vector<uint8_t> bgr;
    int kind;
    std::vector<uint8_t> out;
  };
  const std::vector<Case> cases = {
      {"no steps: unchanged", {}, {10, 20, 30}, 1, {10, 20, 30}},
      {"monochrome with black for graphics: non-white turns black, as grey", {{270, 1}, {454, 2}},
       {10, 20, 30, 255, 255, 255}, 2, {0, 255}},
      {"grey compensation: a neutral colour is one light grey byte", {{455, 2}}, {200, 200, 200}, 2, {200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The device is kept between cases, so the three settings go back to 0 first; otherwise the
    // monochrome settings of the second case would still apply to the third.
    fake_.SetValues({{270, 0}, {454, 0}, {455, 0}});
    fake_.SetValues(c.settings);
    std::vector<uint8_t> out(c.bgr.size());
    const uint32_t width = static_cast<uint32_t>(c.bgr.size() / 3);
    ASSERT_EQ(ConvertBrushColors(dev(), c.bgr.data(), width, 1, out.data(), false), c.kind);
    // The buffer has room for three bytes a pixel, but grey output fills only the first third, so
    // the rest is cut off before comparing.
    out.resize(c.out.size());
    EXPECT_EQ(out, c.out);
  }
  // Beyond the 16-bit sizes the conversion takes: refused before any buffer.
  std::vector<uint8_t> wide(size_t{70000} * 3, 0x80), out(wide.size());
  // Both buffers really hold 70000 pixels, so the 0 comes from the width exceeding 65535 and not
  // from a short buffer.
  EXPECT_EQ(ConvertBrushColors(dev(), wide.data(), 70000, 1, out.data(), false), 0);
}

TEST_F(XlBrushTest, MissingRealisationsFail) {
  auto brush = std::make_unique<velwin::ddi::BrushObject>();
  brush->obj.iSolidColor = 0xFFFFFFFF;
  // The brush has neither a solid colour nor a realisation attached, so there is nothing to paint
  // with.
  EXPECT_EQ(RealizeBrush(dev(), kXlTargetBrush, nullptr, &brush->obj, nullptr), 0);
  auto red = Solid(0xFF0000);
  // The same kind of solid brush succeeds with kXlTargetBrush, so it is the target value 7 that is
  // refused here.
  EXPECT_EQ(RealizeBrush(dev(), 7, nullptr, &red->obj, nullptr), 0);
}

}  // namespace
}  // namespace xl_brush_test
