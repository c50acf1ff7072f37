#include "pclxl/state/state_operators.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "pclxl/geometry/coordinate_frame.h"
#include "pclxl/testing/test_sink.h"

namespace {

using xltest::Bytes;

// Calls the setter twice and gives what each call wrote.
std::pair<std::vector<uint8_t>, std::vector<uint8_t>> Twice(xltest::Device& dev,
                                                            const std::function<int(XlDevData*)>& set) {
  EXPECT_EQ(set(dev), 0);
  auto first = dev.Take();
  EXPECT_EQ(set(dev), 0);
  return {first, dev.Take()};
}

TEST(XlStateCache, RepeatedValuesAreSentOnce) {
  const uint16_t dash[] = {3, 3, 3};
  struct Case {
    std::string name;
    std::function<int(XlDevData*)> set;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"gray brush", [](XlDevData* d) { return XlSetBrushGray(d, 128); }, Bytes({0xC0, 128, 0xF8, 0x09, 0x63})},
      {"gray pen", [](XlDevData* d) { return XlSetPenGray(d, 0); }, Bytes({0xC0, 0, 0xF8, 0x09, 0x79})},
      {"null brush", [](XlDevData* d) { return XlSetBrushNull(d); }, Bytes({0xC0, 0, 0xF8, 0x04, 0x63})},
      {"null pen", [](XlDevData* d) { return XlSetPenNull(d); }, Bytes({0xC0, 0, 0xF8, 0x05, 0x79})},
      {"rgb brush", [](XlDevData* d) { return XlSetBrushRgb(d, 1, 2, 3); },
       Bytes({0xC8, 0xC0, 3, 1, 2, 3, 0xF8, 0x0B, 0x63})},
      {"rgb pen", [](XlDevData* d) { return XlSetPenRgb(d, 0, 0, 0); },
       Bytes({0xC8, 0xC0, 3, 0, 0, 0, 0xF8, 0x0B, 0x79})},
      {"rop", [](XlDevData* d) { return XlSetRop(d, 0xCC); }, Bytes({0xC0, 0xCC, 0xF8, 0x2C, 0x7B})},
      {"fill mode", [](XlDevData* d) { return XlSetFillMode(d, 1); }, Bytes({0xC0, 1, 0xF8, 0x46, 0x6E})},
      {"cap", [](XlDevData* d) { return XlSetLineCap(d, 1); }, Bytes({0xC0, 1, 0xF8, 0x47, 0x71})},
      {"join", [](XlDevData* d) { return XlSetLineJoin(d, 2); }, Bytes({0xC0, 2, 0xF8, 0x48, 0x72})},
      {"miter", [](XlDevData* d) { return XlSetMiterLimit(d, 10); }, Bytes({0xC1, 10, 0, 0xF8, 0x49, 0x73})},
      {"pen width", [](XlDevData* d) { return XlSetPenWidth(d, 300); }, Bytes({0xC1, 0x2C, 1, 0xF8, 0x4B, 0x7A})},
      {"solid line", [](XlDevData* d) { return XlSetSolidLine(d); }, Bytes({0xC0, 0, 0xF8, 0x4E, 0x70})},
      {"dash without offset", [&](XlDevData* d) { return XlSetLineDash(d, 3, dash, 0); },
       Bytes({0xC9, 0xC0, 3, 3, 0, 3, 0, 3, 0, 0xF8, 0x4A, 0x70})},
      {"dash with offset", [&](XlDevData* d) { return XlSetLineDash(d, 3, dash, 2); },
       Bytes({0xC9, 0xC0, 3, 3, 0, 3, 0, 3, 0, 0xF8, 0x4A, 0xC1, 2, 0, 0xF8, 0x43, 0x70})},
      {"clip mode", [](XlDevData* d) { return XlSetClipModeEvenOdd(d); }, Bytes({0xC0, 1, 0xF8, 0x54, 0x7F})},
      {"paint transfer", [](XlDevData* d) { return XlSetPaintTxMode(d, 1); }, Bytes({0xC0, 1, 0xF8, 0x2D, 0x78})},
      {"source transfer", [](XlDevData* d) { return XlSetSourceTxMode(d, 0); },
       Bytes({0xC0, 0, 0xF8, 0x2D, 0x7C})},
      // The reset leaves the clip unknown, so even the page clip goes out.
      {"clip to page", [](XlDevData* d) { return XlSetClipToPage(d); }, Bytes({0x69})},
      {"colour space", [](XlDevData* d) { return XlSetColorSpace(d, 2); }, Bytes({0xC0, 2, 0xF8, 0x03, 0x6A})},
      {"clip rectangle", [](XlDevData* d) { return XlSetClipRectangle(d, {1, 2}, {30, 40}); },
       Bytes({0xC0, 0, 0xF8, 0x53, 0xE0, 1, 2, 30, 40, 0xF8, 0x42, 0x68})},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    const auto [first, second] = Twice(dev, c.set);
    EXPECT_EQ(first, c.bytes) << c.name;
    EXPECT_TRUE(second.empty()) << c.name;
  }
}

TEST(XlStateCache, ValuesThatCannotBeComparedAreAlwaysSent) {
  std::vector<uint16_t> dash(21, 4);
  xltest::Device dev;
  const auto [first, second] = Twice(dev, [&](XlDevData* d) { return XlSetLineDash(d, 21, dash.data(), 0); });
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, second);
  // The clip replace has no cached value to compare with.
  const auto [a, b] = Twice(dev, [](XlDevData* d) { return XlSetClipReplace(d); });
  EXPECT_EQ(a, Bytes({0xC0, 0, 0xF8, 0x53, 0x62}));
  EXPECT_EQ(b, a);
}

TEST(XlStateCache, ChangesThatInvalidateOtherValues) {
  xltest::Device dev;
  // A new colour space forgets the brush and the pen.
  ASSERT_EQ(XlSetBrushGray(dev, 128), 0);
  ASSERT_EQ(XlSetPenGray(dev, 5), 0);
  ASSERT_EQ(XlSetColorSpace(dev, 2), 0);
  dev.Take();
  ASSERT_EQ(XlSetBrushGray(dev, 128), 0);
  ASSERT_EQ(XlSetPenGray(dev, 5), 0);
  EXPECT_EQ(dev.Take(), Bytes({0xC0, 128, 0xF8, 0x09, 0x63, 0xC0, 5, 0xF8, 0x09, 0x79}));
  // Moving the page coordinates forgets a rectangle clip.
  ASSERT_EQ(XlSetClipRectangle(dev, {1, 2}, {30, 40}), 0);
  ASSERT_EQ(XlSetPageOrigin(dev, 5, 5), 0);
  dev.Take();
  ASSERT_EQ(XlSetClipRectangle(dev, {1, 2}, {30, 40}), 0);
  EXPECT_FALSE(dev.Take().empty());
  // The page reset forgets everything.
  ASSERT_EQ(XlSetRop(dev, 0xCC), 0);
  ResetGraphicsStateCache(dev);
  dev.Take();
  ASSERT_EQ(XlSetRop(dev, 0xCC), 0);
  EXPECT_FALSE(dev.Take().empty());
}

TEST(XlStateCache, AFailedWriteKeepsTheOldValue) {
  xltest::Device dev;
  ASSERT_EQ(XlSetRop(dev, 0x66), 0);
  dev.FailAfterWrites(2);
  EXPECT_EQ(XlSetRop(dev, 0xCC), -1);
  dev.FailAfterWrites(-1);
  dev.Take();
  ASSERT_EQ(XlSetRop(dev, 0xCC), 0);
  EXPECT_EQ(dev.Take(), Bytes({0xC0, 0xCC, 0xF8, 0x2C, 0x7B}));
}

TEST(XlStateCache, PalettesArePaddedToAnIndexDepth) {
  struct Case {
    BYTE space;
    uint32_t size;
    int padded;  // -1: refused
  };
  for (const Case& c : {Case{2, 3, 6}, Case{2, 9, 48}, Case{2, 48, 48}, Case{2, 49, 768}, Case{2, 768, 768},
                        Case{2, 771, -1}, Case{1, 2, 2}, Case{1, 3, 16}, Case{1, 256, 256}, Case{1, 257, -1}}) {
    xltest::Device dev;
    std::vector<BYTE> palette(c.size, 0x11);
    const int result = XlSetColorSpacePalette(dev, c.space, 8, c.size, palette.data());
    if (c.padded < 0) {
      EXPECT_EQ(result, -1) << c.size;
      EXPECT_TRUE(dev.bytes().empty()) << c.size;
      continue;
    }
    ASSERT_EQ(result, 0) << c.size;
    std::vector<uint8_t> expected = Bytes({0xC0, c.space, 0xF8, 0x03, 0xC0, 8, 0xF8, 0x02, 0xC8});
    if (c.padded <= 255) {
      expected.push_back(0xC0);
      expected.push_back(static_cast<uint8_t>(c.padded));
    } else {
      expected.push_back(0xC1);
      xltest::AppendU16(expected, static_cast<uint16_t>(c.padded));
    }
    expected.insert(expected.end(), palette.begin(), palette.end());
    expected.insert(expected.end(), c.padded - c.size, 0);
    for (int b : {0xF8, 0x06, 0x6A}) expected.push_back(static_cast<uint8_t>(b));
    EXPECT_EQ(dev.Take(), expected) << c.size;
    // The same palette again is a hit; the same space without it is not.
    ASSERT_EQ(XlSetColorSpacePalette(dev, c.space, 8, c.size, palette.data()), 0);
    EXPECT_TRUE(dev.Take().empty()) << c.size;
    ASSERT_EQ(XlSetColorSpace(dev, c.space), 0);
    EXPECT_FALSE(dev.Take().empty()) << c.size;
  }
}

XlRasterPattern SamplePattern(const std::vector<BYTE>& data) {
  XlRasterPattern p;
  p.colorSpace = 1;
  p.colorMapping = 1;
  p.colorDepth = 0;
  p.sourceWidth = 8;
  p.sourceHeight = 2;
  p.destWidth = 32;
  p.destHeight = 32;
  p.padding = 4;
  p.dataSize = static_cast<uint32_t>(data.size());
  p.data = data.data();
  return p;
}

TEST(XlStateCache, PatternBrushIsDefinedAndSelected) {
  const std::vector<BYTE> data = {0xAA, 0, 0, 0, 0x55, 0, 0, 0};
  for (BYTE padding : {4, 0, 1}) {
    xltest::Device dev;
    XlRasterPattern p = SamplePattern(data);
    p.padding = padding;
    p.originX = padding == 1 ? -3 : 0;
    ASSERT_EQ(XlSetBrushPattern(dev, p), 0);
    std::vector<uint8_t> expected = Bytes({
        0xC0, 1, 0xF8, 0x03, 0x6A,                                          // gray colour space
        0xC0, 1, 0xF8, 0x64, 0xC0, 0, 0xF8, 0x62, 0xC1, 8, 0, 0xF8, 0x6C,  // mapping, depth, width
        0xC1, 2, 0, 0xF8, 0x6B, 0xD1, 32, 0, 32, 0, 0xF8, 0x67,              // height, destination
        0xC3, 0, 0, 0xF8, 0x69, 0xC0, 0, 0xF8, 0x68, 0xB3,                   // pattern 0, temporary
        0xC1, 0, 0, 0xF8, 0x6D, 0xC1, 2, 0, 0xF8, 0x63, 0xC0, 0, 0xF8, 0x65,  // start line, height, none
    });
    if (padding == 1) {
      for (int b : {0xC0, 1, 0xF8, 0x6E}) expected.push_back(static_cast<uint8_t>(b));
    }
    for (int b : {0xB4, 0xFB, 8}) expected.push_back(static_cast<uint8_t>(b));
    expected.insert(expected.end(), data.begin(), data.end());
    for (int b : {0xB5, 0xC3, 0, 0, 0xF8, 0x08}) expected.push_back(static_cast<uint8_t>(b));
    if (padding == 1) {
      for (int b : {0xD3, 0xFD, 0xFF, 0, 0, 0xF8, 0x0C}) expected.push_back(static_cast<uint8_t>(b));
    }
    expected.push_back(0x63);
    EXPECT_EQ(dev.Take(), expected) << int{padding};
  }
}

TEST(XlStateCache, APatternDifferingInAnythingThatShapesItIsSentAgain) {
  const std::vector<BYTE> data = {0xAA, 0, 0, 0, 0x55, 0, 0, 0};
  std::vector<BYTE> otherData = data;
  otherData[7] = 1;
  const std::vector<BYTE> palette = {0, 255};
  const std::vector<BYTE> otherPalette = {0, 254};
  struct Case {
    std::string name;
    std::function<void(XlRasterPattern&)> change;
    bool sent;
  };
  const std::vector<Case> cases = {
      {"the same pattern", [](XlRasterPattern&) {}, false},
      {"width", [](XlRasterPattern& p) { p.sourceWidth = 16; }, true},
      {"height", [](XlRasterPattern& p) { p.sourceHeight = 1; }, true},
      {"destination size", [](XlRasterPattern& p) { p.destWidth = 64; }, true},
      {"depth", [](XlRasterPattern& p) { p.colorDepth = 2; }, true},
      {"mapping", [](XlRasterPattern& p) { p.colorMapping = 0; }, true},
      {"origin", [](XlRasterPattern& p) { p.originY = 1; }, true},
      {"padding", [](XlRasterPattern& p) { p.padding = 1; }, true},
      {"colour space", [](XlRasterPattern& p) { p.colorSpace = 2; }, true},
      {"data", [&](XlRasterPattern& p) { p.data = otherData.data(); }, true},
      {"palette", [&](XlRasterPattern& p) { p.palette = otherPalette.data(); }, true},
  };
  for (const auto& c : cases) {
    xltest::Device dev;
    XlRasterPattern p = SamplePattern(data);
    p.paletteSize = 2;
    p.paletteDepth = 8;
    p.palette = palette.data();
    ASSERT_EQ(XlSetPenPattern(dev, p), 0) << c.name;
    dev.Take();
    c.change(p);
    ASSERT_EQ(XlSetPenPattern(dev, p), 0) << c.name;
    EXPECT_EQ(!dev.Take().empty(), c.sent) << c.name;
  }
  // Data too long to compare is always sent again.
  const std::vector<BYTE> big(193, 1);
  xltest::Device dev;
  const XlRasterPattern p = SamplePattern(big);
  const auto [first, second] = Twice(dev, [&](XlDevData* d) { return XlSetBrushPattern(d, p); });
  EXPECT_FALSE(second.empty());
}

TEST(XlStateCache, FontIsCachedByNameSizeAndSymbolSet) {
  const BYTE name[] = {'C', 'o', 'u', 'r'};
  xltest::Device dev;
  ASSERT_EQ(XlSetFont(dev, 4, name, 12.0f, 277), 0);
  std::vector<uint8_t> expected = Bytes({0xC8, 0xC0, 4, 'C', 'o', 'u', 'r', 0xF8, 0xA8, 0xC5});
  xltest::AppendF32(expected, 12.0f);
  for (int b : {0xF8, 0xA6, 0xC1, 0x15, 0x01, 0xF8, 0xAA, 0x6F}) expected.push_back(static_cast<uint8_t>(b));
  EXPECT_EQ(dev.Take(), expected);
  ASSERT_EQ(XlSetFont(dev, 4, name, 12.0f, 277), 0);
  EXPECT_TRUE(dev.Take().empty());
  for (auto set : {std::function<int()>([&] { return XlSetFont(dev, 3, name, 12.0f, 277); }),
                   std::function<int()>([&] { return XlSetFont(dev, 3, name, 10.0f, 277); }),
                   std::function<int()>([&] { return XlSetFont(dev, 3, name, 10.0f, 14); })}) {
    ASSERT_EQ(set(), 0);
    EXPECT_FALSE(dev.Take().empty());
  }
  // The new font is taken even when the operator does not go out.
  dev.FailAfterWrites(0);
  EXPECT_EQ(XlSetFont(dev, 4, name, 12.0f, 277), -1);
  dev.FailAfterWrites(-1);
  ASSERT_EQ(XlSetFont(dev, 4, name, 12.0f, 277), 0);
  EXPECT_TRUE(dev.Take().empty());
}

}  // namespace
