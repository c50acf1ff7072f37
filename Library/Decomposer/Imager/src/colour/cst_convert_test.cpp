/*
 * Checks CST_ConvertPixel and CST_ConvertLine against worked values first and against each other
 * last. Object makes a bare block that never goes through CST_Prepare, so its expected values are
 * plain complements and fixed black. ColourFixture supplies objects whose curves and tables the
 * tests then edit. Edits to curve bytes or to the table pointer take effect at the next
 * conversion, while a changed level setting needs another CST_Prepare, because conversion works
 * from the matrix built there.
 */
#include "cst_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>
#include <memory>

#include "cst_object.h"
#include "cst_matrix.h"
#include "cst_test_objects.h"

namespace {

// The same flags go to all three object types, so where a test gets different results for two
// types, the cause is the conversion's own rule for the type. make_unique value-initialises the
// block before the words are set.
std::unique_ptr<RQ_ColorParam> Object(int16_t mode, uint32_t flags, uint32_t global = 0) {
  auto o = std::make_unique<RQ_ColorParam>();
  CST_Set<uint32_t>(o.get(), CST_GLOBAL_FLAGS, global);
  for (int t = 0; t < 3; ++t) CST_Set<uint32_t>(o.get(), CST_TYPE_FLAGS + 4 * t, flags);
  CST_Set<int16_t>(o.get(), CST_COLOR_MODE, mode);
  return o;
}

TEST(ColourConversion, PixelsBySeparationGreyAndNeutralRules) {
  // Separated output has black in byte 0 and the complements of the three inputs in bytes 1 to 3:
  // 255-0, 255-0 and 255-255 give 255, 255, 0. The smallest complement is 0, so there is no black,
  // and the incoming fourth byte 9 is overwritten.
  uint8_t p[4] = {0, 0, 255, 9};
  CST_ConvertPixel(Object(3, 0x1800).get(), p, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{p[0], p[1], p[2], p[3]}), (std::array<uint8_t, 4>{0, 255, 255, 0}));
  uint8_t rgb[4] = {1, 2, 3, 4};
  CST_ConvertPixel(Object(1, 0).get(), rgb, 0);
  EXPECT_EQ(rgb[3], 4) << "RGB modes keep the fourth byte";
  // Neutral grey prints with black only; type 2 is excluded.
  uint8_t n[4] = {128, 128, 128, 0};
  CST_ConvertPixel(Object(3, 0x1806).get(), n, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{n[0], n[1], n[2], n[3]}), (std::array<uint8_t, 4>{255, 0, 0, 0}));
  // The same grey as type 2 misses the full-black rule, so its black is the complement, 255 - 128
  // = 127, not 255.
  uint8_t t2[4] = {128, 128, 128, 0};
  CST_ConvertPixel(Object(3, 0x1806).get(), t2, 2);
  EXPECT_EQ(t2[0], 127);
  // Mode 4 writes its single result, 255 - 100 = 155, to byte 0 and leaves byte 1 as it was.
  uint8_t g[4] = {100, 100, 100, 7};
  CST_ConvertPixel(Object(4, 0x0800).get(), g, 0);
  EXPECT_EQ(g[0], 155);
  EXPECT_EQ(g[1], 100);
}

TEST(ColourConversion, LinesMatchThePixelFormAndNarrowSeparationsAreLeft) {
  uint8_t in[6] = {0, 0, 255, 10, 20, 30};
  uint8_t out[8] = {};
  // Each channel has its own pointer to its first byte. Interleaved pixels are described by
  // offsetting the pointers by one and stepping 3 bytes for input, 4 for output.
  uint8_t* ic[3] = {in, in + 1, in + 2};
  uint8_t* oc[4] = {out, out + 1, out + 2, out + 3};
  CST_Line li{0, 3, 2, ic}, lo{0, 4, 2, oc};
  auto o = Object(3, 0x1800);
  CST_ConvertLine(o.get(), &li, &lo, 0);
  uint8_t p[4] = {10, 20, 30, 0};
  CST_ConvertPixel(o.get(), p, 0);
  EXPECT_EQ(out[1], 255);
  // Byte 4 starts the second output pixel, so this also proves the 4-byte step.
  EXPECT_EQ(out[4], p[0]);
  EXPECT_EQ(out[7], p[3]);
  // An output line with a step of 3 has no room for four separations; the call must leave it
  // unwritten.
  uint8_t narrow[6] = {1, 1, 1, 1, 1, 1};
  uint8_t* nc[4] = {narrow, narrow + 1, narrow + 2, narrow + 2};
  CST_Line ln{0, 3, 2, nc};
  CST_ConvertLine(o.get(), &li, &ln, 0);
  EXPECT_EQ(narrow[0], 1);
}

TEST(ColourConversion, NeutralColoursThroughTheGreyCurve) {
  ColourFixture f(3, 0x0006);
  auto* grey = f.object->bytes + CST_GREY_CURVE;
  // Halving makes 255 come out as 127, a value that the complement of 128 would also give, but the
  // zeros in the other three bytes show that black alone was used.
  for (int i = 0; i < 256; ++i) grey[i] = uint8_t(i / 2);  // tells the lookup apart
  uint8_t mid[4] = {128, 128, 128, 9};
  CST_ConvertPixel(f.object, mid, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{mid[0], mid[1], mid[2], mid[3]}), (std::array<uint8_t, 4>{127, 0, 0, 0}))
      << "full black: grey curve[255]";
  uint8_t white[4] = {255, 255, 255, 9};
  CST_ConvertPixel(f.object, white, 0);
  EXPECT_EQ(white[0], 0) << "grey curve[0]";
  // Type 2 is not neutral-aware: through the colour table.
  uint8_t t2[4] = {128, 128, 128, 0};
  CST_ConvertPixel(f.object, t2, 2);
  // The complement 255 - 128 = 127 indexes the first output curve of type 2, which lies two curve
  // sets of 1280 bytes after that of type 0.
  EXPECT_EQ(t2[0], f.object->bytes[CST_OUTPUT_CURVES + 2 * 1280 + 127]);
  // Grey mode 4 with full black: every grey but white becomes black.
  ColourFixture g(4, 0x0004);
  // Marks the full-black entry. Input 254 has complement 1, so a result of 200 shows that entry
  // 255 was read and not entry 1.
  g.object->bytes[CST_GREY_CURVE + 255] = 200;
  uint8_t p[4] = {254, 254, 254, 0};
  CST_ConvertPixel(g.object, p, 0);
  EXPECT_EQ(p[0], 200);
}

TEST(ColourConversion, ColourTableInterpolatesTheGrid) {
  ColourFixture f(3, 0x0800);
  // A table whose entries are their own grid positions (in units of 16).
  std::vector<uint8_t> table(776 + 4913 * 4);
  // Identity input curves, one for each channel, after an 8-byte head. They end at 8 + 3 * 256 =
  // 776, where the grid of 17 * 17 * 17 = 4913 four-byte entries starts.
  for (int c = 0; c < 3; ++c)
    for (int i = 0; i < 256; ++i) table[8 + 256 * c + i] = uint8_t(i);
  for (int i0 = 0; i0 < 17; ++i0)
    for (int i1 = 0; i1 < 17; ++i1)
      for (int i2 = 0; i2 < 17; ++i2) {
        // The first input moves slowest through the grid. Entry bytes run opposite to the output:
        // e[3] ends up in p[0] and e[0] in p[3], which is why the constant 77 is expected in p[3].
        uint8_t* e = &table[776 + 4 * (289 * i0 + 17 * i1 + i2)];
        e[3] = uint8_t(std::min(16 * i0, 255)), e[2] = uint8_t(std::min(16 * i1, 255));
        e[1] = uint8_t(std::min(16 * i2, 255)), e[0] = 77;
      }
  // Entry 4912 is 289 * 16 + 17 * 16 + 16, the last grid point. Its 1 in place of 77 tells a
  // direct return from an interpolated one.
  table[776 + 4 * 4912 + 0] = 1;  // white's entry, returned unchanged
  CST_Set<const uint8_t*>(f.object, CST_COLOR_TABLE, table.data());
  uint8_t white[4] = {255, 255, 255, 0};
  CST_ConvertPixel(f.object, white, 0);
  EXPECT_EQ((std::array<uint8_t, 4>{white[0], white[1], white[2], white[3]}),
            (std::array<uint8_t, 4>{255, 255, 255, 1}));
  // 40 lies halfway between the grid points at 32 and 48, while 16, 32, 48 lie exactly on points.
  // For an input of 255 the expected 256 with a tolerance of 1 accepts just the byte 255.
  for (const auto& in : std::vector<std::array<uint8_t, 3>>{{40, 200, 7}, {16, 32, 48}, {255, 3, 128}}) {
    uint8_t p[4] = {in[0], in[1], in[2], 0};
    CST_ConvertPixel(f.object, p, 0);
    // Linear in each input: the interpolation gives the inputs back (to
    // truncation), 255 counting as the 17th point.
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], in[size_t(k)] == 255 ? 256 : in[size_t(k)], 1) << k;
    EXPECT_EQ(p[3], 77);
  }
}

TEST(ColourConversion, MatchingAndLevels) {
  ColourFixture f(0, 0x0009);  // matching at 6500, gamma 1.0: near sRGB encoding
  uint8_t p[4] = {128, 128, 128, 0};
  CST_ConvertPixel(f.object, p, 0);
  // Scales the byte to the table's 12-bit index: 128 * 4095 / 255 truncates to 2055, whose encoded
  // value is 188. Grey stays nearly grey because the 6500 matrix rows each sum to about 1.
  const int encoded = CST_SrgbEncodeTable()[128 * 4095 / 255];
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], encoded, 2);

  // 5000 takes the near-white table: white stays white and the values
  // close to it run on without a step.
  ColourFixture w(0, 0x0009, 5000);
  uint8_t white[4] = {255, 255, 255, 0};
  CST_ConvertPixel(w.object, white, 0);
  EXPECT_EQ(white[2], 255);
  int previous = -1;
  // At gamma 1.0 the linear value is 257 * v, so 239 gives 61423 and 240 gives 61680. The run
  // therefore crosses 0xEFFF (61439), the lower edge of the near-white corners, where a step would
  // show.
  for (int v = 236; v < 256; ++v) {
    uint8_t q[4] = {uint8_t(v), uint8_t(v), uint8_t(v), 0};
    CST_ConvertPixel(w.object, q, 0);
    EXPECT_GE(q[1], previous) << v;
    if (previous >= 0) {
      EXPECT_LE(q[1] - previous, 3) << v;
    }
    previous = q[1];
  }

  ColourFixture l(0, 0x0081);
  l.object->bytes[CST_LEVEL_SETTINGS] = 100;  // brightness +100: + 50
  // Rebuilds the level matrix from the new brightness. The results are then 100 + 50, 0 + 50, and
  // 250 + 50 held at 255.
  ASSERT_EQ(CST_Prepare(l.object), 0);
  uint8_t b[4] = {100, 0, 250, 0};
  CST_ConvertPixel(l.object, b, 0);
  EXPECT_EQ((std::array<uint8_t, 3>{b[0], b[1], b[2]}), (std::array<uint8_t, 3>{150, 50, 255}));
}

// The line form gives what the pixel form gives, pixel by pixel.
TEST(ColourConversion, LinesAgreeWithPixels) {
  struct Case {
    int16_t mode;
    uint32_t flags;
    int32_t type;
  };
  const Case cases[] = {{3, 0x0000, 0}, {3, 0x0006, 0}, {3, 0x0002, 1}, {3, 0x1001 | 0x0018, 2},
                        {6, 0x0389, 0}, {1, 0x0081, 0}, {5, 0x0019, 0}, {4, 0x0004, 1}};
  std::vector<uint8_t> in;
  for (int i = 0; i < 300; ++i) {
    // 37 is odd, so v takes all 256 byte values before repeating. Every third pixel is grey, to
    // exercise the neutral rules, and the others differ in at least the third channel.
    const uint8_t v = uint8_t(i * 37);
    in.insert(in.end(), {v, uint8_t(i % 3 == 0 ? v : v * 7), uint8_t(i % 3 == 0 ? v : v + 11)});
  }
  for (const Case& c : cases) {
    ColourFixture f(c.mode, c.flags);
    // Contrast 40 on the type under test, set before CST_Prepare so that it enters the level
    // matrix.
    f.object->bytes[CST_LEVEL_SETTINGS + 4 * CST_TypeIndex(c.type) + 1] = 40;
    ASSERT_EQ(CST_Prepare(f.object), 0);
    const uint32_t n = uint32_t(in.size() / 3);
    std::vector<uint8_t> out(4 * n, 0xAA);
    uint8_t* ic[3] = {in.data(), in.data() + 1, in.data() + 2};
    uint8_t* oc[4] = {out.data(), out.data() + 1, out.data() + 2, out.data() + 3};
    const CST_Line li{0, 3, n, ic}, lo{0, 4, n, oc};
    CST_ConvertLine(f.object, &li, &lo, c.type);
    // Compares one byte for modes 4 and 5, three for mode 1 and all four for the rest.
    const int channels = c.mode == 4 || c.mode == 5 ? 1 : c.mode == 1 ? 3 : 4;
    for (uint32_t i = 0; i < n; ++i) {
      uint8_t p[4] = {in[3 * i], in[3 * i + 1], in[3 * i + 2], 0xAA};
      CST_ConvertPixel(f.object, p, c.type);
      for (int k = 0; k < channels; ++k)
        ASSERT_EQ(out[4 * i + uint32_t(k)], p[k]) << "mode " << c.mode << " flags " << c.flags << " pixel " << i;
    }
  }
}

}  // namespace
