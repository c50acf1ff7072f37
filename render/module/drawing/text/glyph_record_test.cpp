// Glyph records: path records to points and type codes, the record layout
// field by field, lengths and padding, and bitmaps too wide for the record.
#include "module/drawing/text/glyph_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace glyph_record_test {

// Copies with memcpy because an offset into the byte vector need not be aligned for the type. The
// value is read in the host's byte order and no bound is checked, so each test asserts the
// record's size before reading fields.
uint32_t U32(const std::vector<uint8_t>& r, size_t at) {
  uint32_t v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}
uint16_t U16(const std::vector<uint8_t>& r, size_t at) {
  uint16_t v;
  std::memcpy(&v, r.data() + at, 2);
  return v;
}
float F32(const std::vector<uint8_t>& r, size_t at) {
  float v;
  std::memcpy(&v, r.data() + at, 4);
  return v;
}

// Whole pixels to 28.4 fixed point, 16 units to a pixel: Px(10, 0) is {160, 0}.
POINTFIX Px(LONG x, LONG y) { return {x * 16, y * 16}; }

TEST(GlyphRecord, PathRecordsBecomeCodesAndPixelPoints) {
  const POINTFIX square[] = {Px(0, 0), Px(10, 0), Px(10, 10), Px(0, 10)};
  // Seven points make one move and two Beziers of three points each. Taking only the first six
  // leaves five after the move, which is the refused case, while subspan(1, 6) gives a continuing
  // record exactly two Beziers.
  const POINTFIX curve[] = {Px(0, 0), Px(1, 2), Px(3, 4), Px(5, 6), Px(7, 8), Px(9, 10), Px(11, 12)};
  // Raw fixed-point values, not built with Px: 8 / 16 is 0.5 and -24 / 16 is -1.5, so a conversion
  // that dropped the fraction or the sign would show.
  const POINTFIX half[] = {{8, -24}, {1, 1}};
  struct Case {
    std::string name;
    std::vector<GlyphPathPiece> pieces;
    std::vector<uint8_t> codes;
    std::vector<float> firstPoint;  // x, y of the first point, when any
    bool ok;
  } cases[] = {
      {"closed square", {{PD_BEGINSUBPATH | PD_ENDSUBPATH | PD_CLOSEFIGURE, square}},
       {kGlyphMoveTo, kGlyphLineTo, kGlyphLineTo, kGlyphLineTo, kGlyphClose, kGlyphEnd}, {0, 0}, true},
      {"open figure has no close", {{PD_BEGINSUBPATH | PD_ENDSUBPATH, square}},
       {kGlyphMoveTo, kGlyphLineTo, kGlyphLineTo, kGlyphLineTo, kGlyphEnd}, {0, 0}, true},
      {"figure over two records",
       {{PD_BEGINSUBPATH, std::span(square).first(2)},
        {PD_BEZIERS | PD_ENDSUBPATH | PD_CLOSEFIGURE, std::span(curve).subspan(1, 6)}},
       {kGlyphMoveTo, kGlyphLineTo, kGlyphBezier, kGlyphBezier, kGlyphClose, kGlyphEnd}, {0, 0}, true},
      {"a Bezier record with a move", {{PD_BEGINSUBPATH | PD_BEZIERS, curve}},
       {kGlyphMoveTo, kGlyphBezier, kGlyphBezier, kGlyphEnd}, {0, 0}, true},
      {"28.4 fractions", {{PD_BEGINSUBPATH, half}}, {kGlyphMoveTo, kGlyphLineTo, kGlyphEnd}, {0.5f, -1.5f}, true},
      {"empty path is the end code alone", {}, {kGlyphEnd}, {}, true},
      {"Bezier points not a multiple of 3", {{PD_BEGINSUBPATH | PD_BEZIERS, std::span(curve).first(6)}}, {}, {},
       false},
      {"figure start without a point", {{PD_BEGINSUBPATH, {}}}, {}, {}, false},
  };
  for (const Case& c : cases) {
    GlyphOutline outline;
    ASSERT_EQ(ConvertGlyphPath(c.pieces, &outline), c.ok) << c.name;
    // A refused path is checked for its result alone; what the outline holds afterwards is not
    // part of the expectation.
    if (!c.ok) continue;
    EXPECT_EQ(outline.codes, c.codes) << c.name;
    if (!c.firstPoint.empty()) {
      // Points are a flat list of floats, x then y, so one point needs two entries. The assertion
      // stops the test before the two reads below could run past the end.
      ASSERT_GE(outline.points.size(), 2u) << c.name;
      EXPECT_EQ(outline.points[0], c.firstPoint[0]) << c.name;
      EXPECT_EQ(outline.points[1], c.firstPoint[1]) << c.name;
    }
  }
}

TEST(GlyphRecord, OutlineRecordFieldsAndLength) {
  // 5 points and 9 codes: 16 + 40 + 5 = 61, rounded to 64.
  GlyphOutline outline;
  // Each point carries its own index, (i + 0.25, -i), so a field read at the wrong offset gives a
  // visibly different number.
  for (int i = 0; i < 5; ++i) {
    outline.points.push_back(static_cast<float>(i) + 0.25f);
    outline.points.push_back(-static_cast<float>(i));
  }
  outline.codes = {kGlyphMoveTo, kGlyphLineTo, kGlyphLineTo, kGlyphLineTo, kGlyphLineTo,
                   kGlyphClose,  kGlyphMoveTo, kGlyphClose,  kGlyphEnd};
  // The 13, the flag and the 10.5 return as byte 1, byte 3 and the float at offset 8.
  const std::vector<uint8_t> r = BuildOutlineRecord(outline, 13, true, 10.5f);
  ASSERT_EQ(r.size(), 64u);
  EXPECT_EQ(r[0], 1);
  EXPECT_EQ(r[1], 13);
  EXPECT_EQ(r[2], 0);
  EXPECT_EQ(r[3], 1);
  // The stored length counts the padding too, 64 and not 61, so a reader can step from one record
  // to the next by it.
  EXPECT_EQ(U32(r, 4), 64u);
  EXPECT_EQ(F32(r, 8), 10.5f);
  EXPECT_EQ(U16(r, 12), 5);
  EXPECT_EQ(U16(r, 14), 9);
  // Points start at offset 16 and take 8 bytes each, so point 3 lies at 40 with its y at 44.
  EXPECT_EQ(F32(r, 16 + 8 * 3), 3.25f);
  EXPECT_EQ(F32(r, 16 + 8 * 3 + 4), -3.0f);
  // Two codes a byte, high nibble first; the odd last one leaves a zero nibble.
  const std::vector<uint8_t> packed(r.begin() + 56, r.begin() + 61);
  EXPECT_EQ(packed, (std::vector<uint8_t>{0x12, 0x22, 0x25, 0x15, 0x60}));
  // Outline records are padded with zeros, unlike bitmap records, whose padding bytes are 0x11.
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 61, r.end()), std::vector<uint8_t>(3, 0));

  const std::vector<uint8_t> upright = BuildOutlineRecord(outline, 0, false, 1.0f);
  EXPECT_EQ(upright[1], 0);
  EXPECT_EQ(upright[3], 0);
}

TEST(GlyphRecord, LengthsAreMultiplesOfFour) {
  struct Case {
    // The same pair serves both formulas: a is points or rows, b is codes or bytes in a row. For
    // {3, 4} the outline is 16 + 24 + 2 = 42, rounded to 44, and the bitmap 21 + 12 = 33, rounded
    // to 36.
    uint32_t a, b, outline, bitmap;
  } cases[] = {
      {0, 1, 20, 24}, {5, 9, 64, 68}, {1, 2, 28, 24}, {2, 3, 36, 28}, {3, 4, 44, 36},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OutlineRecordLength(c.a, c.b), c.outline) << c.a << " points, " << c.b << " codes";
    EXPECT_EQ(BitmapRecordLength(c.a, c.b), c.bitmap) << c.a << " rows of " << c.b;
  }
}

// GLYPHBITS with its rows behind it.
struct Bits {
  // Owns the memory that get() points into, so the Bits object has to outlive every use of that
  // pointer.
  std::vector<uint8_t> storage;
  GLYPHBITS* get() { return reinterpret_cast<GLYPHBITS*>(storage.data()); }
};
Bits MakeBits(LONG width, LONG height, POINTL origin, uint8_t fill) {
  // Rows are rounded up to whole bytes: 10 pixels take 2 bytes, 8 take 1 and 0 take none.
  const size_t rowBytes = (static_cast<size_t>(width) + 7) / 8;
  Bits b;
  // The 8 extra bytes keep the buffer longer than the header even for a bitmap without rows, such
  // as the 0 x 0 case.
  b.storage.assign(offsetof(GLYPHBITS, aj) + rowBytes * static_cast<size_t>(height) + 8, 0);
  GLYPHBITS* g = b.get();
  g->ptlOrigin = origin;
  g->sizlBitmap = {width, height};
  // Neighbouring bytes differ, so a copy shifted by one would not compare equal; the value wraps
  // at 256 for large bitmaps.
  for (size_t i = 0; i < rowBytes * static_cast<size_t>(height); ++i) g->aj[i] = static_cast<uint8_t>(fill + i);
  return b;
}

TEST(GlyphRecord, BitmapRecordFieldsAndPadding) {
  // 10 pixels wide, 12 high: rows of 2 bytes, 21 + 24 = 45, rounded to 48;
  // the offsets as floats and the rows after their byte count, as the
  // graphics library reads them.
  Bits bits = MakeBits(10, 12, {-3, -40}, 0x40);
  const std::vector<uint8_t> r = BuildBitmapRecord(*bits.get());
  ASSERT_EQ(r.size(), 48u);
  EXPECT_EQ(U32(r, 0), 2u);
  EXPECT_EQ(U32(r, 4), 48u);
  EXPECT_EQ(F32(r, 8), -3.0f);
  EXPECT_EQ(F32(r, 12), -40.0f);
  EXPECT_EQ(U16(r, 16), 12);
  EXPECT_EQ(U16(r, 18), 10);
  // The bytes in a row are kept in a single byte, which sets the width limit tested further down.
  EXPECT_EQ(r[20], 2);
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 21, r.begin() + 45),
            std::vector<uint8_t>(bits.get()->aj, bits.get()->aj + 24));
  // 21 + 24 ends at 45, and the three bytes up to 48 are filled with 0x11.
  EXPECT_EQ(std::vector<uint8_t>(r.begin() + 45, r.end()), std::vector<uint8_t>(3, 0x11));
}

// Two limits meet here. A row's byte count must fit one byte, so 2040 pixels (255 bytes) pass and
// 2041 (256 bytes) do not; the height must fit 16 bits, so 65535 passes and 65536 does not.
TEST(GlyphRecord, BitmapsTooWideForTheRowCountAreNotRecorded) {
  struct Case {
    LONG width, height;
    bool fits;
  } cases[] = {
      {1, 1, true}, {2040, 3, true}, {2041, 3, false}, {5000, 1, false}, {8, 65535, true}, {8, 65536, false},
      {0, 0, true},
  };
  for (const Case& c : cases) {
    Bits bits = MakeBits(c.width, c.height, {0, 0}, 1);
    EXPECT_EQ(FitsBitmapRecord(*bits.get()), c.fits) << c.width << " x " << c.height;
    const std::vector<uint8_t> r = BuildBitmapRecord(*bits.get());
    EXPECT_EQ(r.empty(), !c.fits) << c.width << " x " << c.height;
    // A refused bitmap gives an empty vector, so byte 20 may be read only when the record exists.
    if (c.fits) {
      EXPECT_EQ(r[20], (c.width + 7) / 8);
    }
  }
}

TEST(GlyphRecord, OutlinesBeyondTheSixteenBitCountsAreRefused) {
  GlyphOutline outline;
  // Two floats make a point, so this is 65536 points, one more than the 16-bit count can hold.
  // Dropping one point below brings the outline back within range.
  outline.points.assign(2 * 65536, 1.0f);
  outline.codes.assign(10, kGlyphLineTo);
  EXPECT_TRUE(BuildOutlineRecord(outline, 0, false, 12).empty());
  outline.points.resize(2 * 65535);
  EXPECT_EQ(BuildOutlineRecord(outline, 0, false, 12).size(), OutlineRecordLength(65535, 10));
}

}  // namespace glyph_record_test
