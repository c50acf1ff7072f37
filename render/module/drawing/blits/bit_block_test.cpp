// The bit-block calls: every raster operation against the ternary truth
// table, the fill cases and their clips, and the transparency masks.
#include "module/drawing/blits/bit_block.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "module/drawing/drawing_test_fixture.h"
#include "module/drawing/blits/transparent_blt.h"

namespace drawing_test {
namespace {

// Published meaning of a ternary raster operation: bit (P*4 + S*2 + D) of
// the code is the result for pattern P, source S and destination D.
int TernaryReference(int code, int p, int s, int d) { return (code >> (p * 4 + s * 2 + d)) & 1; }

// Published meaning of the sixteen binary raster operations R2_BLACK (1)
// to R2_WHITE (16) over pen P and destination D.
int BinaryReference(int code, int p, int d) {
  static const std::function<int(int, int)> kTable[16] = {
      [](int, int) { return 0; },                 // R2_BLACK
      [](int p, int d) { return !(p | d); },      // R2_NOTMERGEPEN
      [](int p, int d) { return (!p) & d; },      // R2_MASKNOTPEN
      [](int p, int) { return !p; },              // R2_NOTCOPYPEN
      [](int p, int d) { return p & (!d); },      // R2_MASKPENNOT
      [](int, int d) { return !d; },              // R2_NOT
      [](int p, int d) { return p ^ d; },         // R2_XORPEN
      [](int p, int d) { return !(p & d); },      // R2_NOTMASKPEN
      [](int p, int d) { return p & d; },         // R2_MASKPEN
      [](int p, int d) { return !(p ^ d); },      // R2_NOTXORPEN
      [](int, int d) { return d; },               // R2_NOP
      [](int p, int d) { return (!p) | d; },      // R2_MERGENOTPEN
      [](int p, int) { return p; },               // R2_COPYPEN
      [](int p, int d) { return p | (!d); },      // R2_MERGEPENNOT
      [](int p, int d) { return p | d; },         // R2_MERGEPEN
      [](int, int) { return 1; },                 // R2_WHITE
  };
  return kTable[code - 1](p, d) ? 1 : 0;
}

class BitBlockTest : public DrawingFixture {
 protected:
  BOOL Blt(uint32_t rop4, BRUSHOBJ* brush, SURFOBJ* source = nullptr, CLIPOBJ* clip = nullptr,
           RECTL dest = {100, 200, 110, 210}, SURFOBJ* mask = nullptr) {
    RECTL src = dest;
    POINTL point{0, 0}, maskPoint{0, 0};
    return PerformBitBlt(&device_, source, mask, clip, nullptr, &dest, &src, &point, mask ? &maskPoint : nullptr,
                         brush, nullptr, rop4, kBltBitBlt, nullptr, 0);
  }
  // The device value each pass leaves, bit by bit: the library's
  // operation as the calls say, applied to one bit of P, S and D.
  // -1 when the calls do not say what happens to the destination.
  int Effective(int p, int s, int d) const {
    int colour = -1, ropKind = 0, ropCode = 0;
    bool drawn = false;
    int result = d;
    for (const std::string& call : Calls()) {
      if (call.rfind("Solid 2 ", 0) == 0) colour = call.substr(call.size() - 6) == "FFFFFF" ? 1 : 0;
      if (call.rfind("Rop ", 0) == 0) std::sscanf(call.c_str(), "Rop %d %d", &ropKind, &ropCode);
      if (call.rfind("Rect ", 0) == 0) {
        if (ropKind != 1 || drawn) return -1;
        // A fill paints with the set colour, or with the brush's where none
        // was set here.
        result = BinaryReference(ropCode, colour >= 0 ? colour : p, d);
        drawn = true;
      }
      if (call.rfind("Image ", 0) == 0) {
        if (ropKind != 2 || drawn) return -1;
        result = TernaryReference(ropCode, p, s, d);
        drawn = true;
      }
    }
    return result;
  }
};

TEST_F(BitBlockTest, EveryTernaryCodeLeavesWhatItsTruthTableSays) {
  for (int code = 0; code < 256; ++code) {
    const uint32_t rop4 = static_cast<uint32_t>(code << 8 | code);
    for (int p = 0; p < 2; ++p) {
      BRUSHOBJ brush{};
      brush.iSolidColor = p ? 0xFFFFFF : 0x000000;
      for (int s = 0; s < 2; ++s) {
        // One pixel of a colour that is neither black nor white, so no
        // code takes the monochrome path; S names the bit under test.
        TestBitmap source(BMF_24BPP, 10, 10, std::vector<uint8_t>(300, s ? 0xF0 : 0x0F), 30);
        ClearCalls();
        ASSERT_TRUE(Blt(rop4, &brush, &source.surface)) << std::hex << code;
        for (int d = 0; d < 2; ++d)
          EXPECT_EQ(Effective(p, s, d), TernaryReference(code, p, s, d))
              << std::hex << "code 0x" << code << " P" << p << " S" << s << " D" << d;
      }
    }
  }
}

TEST_F(BitBlockTest, RopFourCasesFollowTheTable) {
  struct Case {
    const char* name;
    uint32_t rop4;
    bool mask, brush;
    BltCase expected;
  };
  const Case cases[] = {
      {"black", 0x0000, false, false, BltCase::kSolidFill},
      {"white", 0xFFFF, false, true, BltCase::kSolidFill},
      {"keep the destination", 0xAAAA, false, true, BltCase::kNothing},
      {"invert", 0x5555, false, false, BltCase::kBrushFill},
      {"xor with the brush", 0x5A5A, false, true, BltCase::kBrushFill},
      {"pattern where the mask is set, no mask", 0xAAF0, false, true, BltCase::kBrushFill},
      {"pattern where the mask is set, with a mask", 0xAAF0, true, true, BltCase::kEngine},
      {"source where the mask is set, no mask, a brush", 0xCCAA, false, true, BltCase::kNothingDrawn},
      {"source where the mask is set, with a mask", 0xCCAA, true, false, BltCase::kImage},
      {"source where the mask is set, nothing else", 0xCCAA, false, false, BltCase::kImage},
      {"bytes differ", 0xCC66, true, true, BltCase::kEngine},
      {"bytes differ without mask", 0x00FF, false, false, BltCase::kEngine},
      {"source copy", 0xCCCC, false, false, BltCase::kImage},
      {"high word ignored", 0x1234CCCC, false, false, BltCase::kImage},
  };
  for (const Case& c : cases) EXPECT_EQ(ClassifyBitBlt(c.rop4, c.mask, c.brush), c.expected) << c.name;
}

TEST_F(BitBlockTest, FillsWithoutWhatTheyNeed) {
  // Inverting needs no brush; a pattern fill without one fails.
  EXPECT_TRUE(Blt(0x5555, nullptr));
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Rop 1 6"), Calls().end());
  EXPECT_NE(std::find(Calls().begin(), Calls().end(), "Rect 100 200 110 210"), Calls().end());
  ClearCalls();
  EXPECT_FALSE(Blt(0xF0F0, nullptr));
  EXPECT_TRUE(std::none_of(Calls().begin(), Calls().end(), [](const std::string& c) { return c.rfind("Rect", 0) == 0; }));
  // Source where the mask is set, without a mask but with a brush: nothing.
  ClearCalls();
  BRUSHOBJ brush{};
  EXPECT_TRUE(Blt(0xCCAA, &brush));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(BitBlockTest, RectangleClipThatCutsAFillIsAppliedToTheRectangle) {
  struct Case {
    const char* name;
    RECTL clipBounds;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"cut at the right and the bottom", {0, 0, 105, 207},
       {"InitClip", "Solid 2 4 000000", "FillMode 1", "Rop 1 13", "DrawMode 2", "Rect 100 200 105 207"}},
      {"cut at the left", {104, 0, 500, 500},
       {"InitClip", "Solid 2 4 000000", "FillMode 1", "Rop 1 13", "DrawMode 2", "Rect 104 200 110 210"}},
      // Holding the whole rectangle, the clip is left to the clip set-up,
      // which needs none.
      {"holds it all", {0, 0, 500, 500},
       {"InitClip", "Solid 2 4 000000", "FillMode 1", "Rop 1 13", "DrawMode 2", "Rect 100 200 110 210"}},
  };
  for (const Case& c : cases) {
    ClearCalls();
    devdata_->output.composer->cache = GraphicsStateCache{};
    CLIPOBJ clip{};
    clip.iDComplexity = DC_RECT;
    clip.rclBounds = c.clipBounds;
    EXPECT_TRUE(Blt(0x0000, nullptr, nullptr, &clip)) << c.name;
    EXPECT_EQ(Calls(), c.expected) << c.name;
  }
}

TEST_F(BitBlockTest, AFailedOrMissingContextDrawsNothing) {
  SURFOBJ stranger{};
  int otherHandle = 0;
  stranger.dhpdev = reinterpret_cast<DHPDEV>(&otherHandle);
  RECTL r{0, 0, 1, 1};
  EXPECT_FALSE(PerformBitBlt(&stranger, nullptr, nullptr, nullptr, nullptr, &r, &r, nullptr, nullptr, nullptr,
                             nullptr, 0, kBltBitBlt, nullptr, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  devdata_->flags |= kDevDataDocumentFailed;
  EXPECT_FALSE(Blt(0x0000, nullptr));
  EXPECT_TRUE(Calls().empty());
}

TEST_F(BitBlockTest, TransparencySettingGatesTheOwnPaths) {
  struct Case {
    int method;  // as the job settings hold "Type1".."Type4"
    bool alphaTaken, transparentTaken;
  };
  const Case cases[] = {{1, true, false}, {3, true, true}, {2, false, true}, {0, false, false}};
  TestBitmap source(BMF_32BPP, 2, 1, {1, 2, 3, 0xFF, 4, 5, 6, 0x00}, 8);
  XLATEOBJ trivial{};
  trivial.flXlate = XO_TRIVIAL;
  for (const Case& c : cases) {
    devdata_->jobSettings.transparencyMethod = c.method;
    ClearCalls();
    RECTL dest{0, 0, 2, 1}, src{0, 0, 2, 1};
    BLENDOBJ blend{};
    blend.BlendFunction.AlphaFormat = AC_SRC_ALPHA;
    const BOOL alpha = PerformAlphaBlend(&device_, &source.surface, nullptr, &trivial, &dest, &src, &blend);
    EXPECT_EQ(alpha != FALSE, c.alphaTaken) << c.method;
    const bool alphaDrew = !Calls().empty();
    EXPECT_EQ(alphaDrew, c.alphaTaken) << c.method;
    ClearCalls();
    const BOOL transparent =
        PerformTransparentBlt(&device_, &source.surface, nullptr, &trivial, &dest, &src, 0x030201, 0);
    EXPECT_EQ(transparent != FALSE, c.transparentTaken) << c.method;
    EXPECT_EQ(!Calls().empty(), c.transparentTaken) << c.method;
  }
}

// The three passes: XOR the source, clear where transparent, XOR again.
TEST_F(BitBlockTest, TransparentPassesDrawSourceMaskSource) {
  devdata_->jobSettings.transparencyMethod = 3;
  TestBitmap source(BMF_24BPP, 3, 1, {1, 2, 3, 9, 9, 9, 1, 2, 3}, 9);
  RECTL dest{10, 10, 13, 11}, src{0, 0, 3, 1};
  ASSERT_TRUE(PerformTransparentBlt(&device_, &source.surface, nullptr, nullptr, &dest, &src, 0x030201, 0));
  std::vector<std::string> rops, images;
  for (const std::string& c : Calls()) {
    if (c.rfind("Rop", 0) == 0) rops.push_back(c);
    if (c.rfind("Image", 0) == 0) images.push_back(c);
  }
  EXPECT_EQ(rops, (std::vector<std::string>{"Rop 2 102", "Rop 2 34", "Rop 2 102"}));
  ASSERT_EQ(g_library.images.size(), 3u);
  // The mask pass: a 1-bit image, 0 where the pixel had the colour, its
  // black and white palette sent as inverted grey (amounts of black).
  EXPECT_EQ(g_library.images[1], (std::vector<uint8_t>{0x40}));
  ASSERT_EQ(images.size(), 3u);
  EXPECT_NE(images[1].find("format 10 bits 1 entries 2"), std::string::npos) << images[1];
  EXPECT_EQ(g_library.images[0], (std::vector<uint8_t>{1, 2, 3, 9, 9, 9, 1, 2, 3}));
  EXPECT_EQ(g_library.palettes[1], (std::vector<uint8_t>{0xFF, 0x00}));
}

TEST(TransparencyMask, PixelsAreComparedRawAndAlphaSplitsAtHalf) {
  struct Case {
    const char* name;
    ULONG format;
    std::vector<uint8_t> row;
    LONG width;
    bool alpha;
    ULONG colour;
    uint8_t expected;  // mask row, msb first
  };
  const Case cases[] = {
      {"1 bit", BMF_1BPP, {0xA0}, 4, false, 1, 0x50},
      {"4 bits, high nibble first", BMF_4BPP, {0x12, 0x21}, 4, false, 2, 0x90},
      {"8 bits", BMF_8BPP, {7, 8, 7}, 3, false, 7, 0x40},
      {"16 bits as the raw word", BMF_16BPP, {0x34, 0x12, 0x12, 0x34}, 2, false, 0x1234, 0x40},
      {"24 bits as three bytes", BMF_24BPP, {1, 2, 3, 3, 2, 1}, 2, false, 0x030201, 0x40},
      {"32 bits as the whole word", BMF_32BPP, {1, 2, 3, 0, 1, 2, 3, 4}, 2, false, 0x00030201, 0x40},
      {"alpha 0x7F transparent, 0x80 opaque", BMF_32BPP, {0, 0, 0, 0x7F, 0, 0, 0, 0x80}, 2, true, 0, 0x40},
  };
  for (const Case& c : cases) {
    TestBitmap source(c.format, c.width, 1, c.row, static_cast<LONG>(c.row.size()));
    std::unique_ptr<OpaqueMask> mask = CreateOpaqueMaskSurface(&source.surface);
    ASSERT_NE(mask, nullptr);
    if (c.alpha) {
      MarkAlphaTransparentPixels(&source.surface, mask.get());
    } else {
      MarkTransparentColourPixels(&source.surface, c.colour, mask.get());
    }
    const uint8_t used = static_cast<uint8_t>(0xFF << (8 - c.width));
    EXPECT_EQ(mask->bits[0] & used, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace drawing_test
