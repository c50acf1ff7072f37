// Glyphs written as "DE" records in dump mode and read back: outline and
// bitmap records against the engine's own glyphs, turned text, simulated
// bold and italic, bitmaps too wide for the record going out as outlines,
// the font size and the emboldening table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "module/drawing/text/glyph_record.h"
#include "module/drawing/text/text_dump_fixture.h"
#include "module/drawing/text/text_out.h"

namespace glyph_output_test {

using namespace text_test_support;
using GlyphOutputTest = TextDumpTest;

// The ink box of the engine's glyph bitmap, in pixels from the origin.
RECTL InkOf(FONTOBJ* font, HGLYPH glyph) {
  GLYPHDATA* data = nullptr;
  EXPECT_EQ(FONTOBJ_cGetGlyphs(font, FO_GLYPHBITS, 1, &glyph, reinterpret_cast<PVOID*>(&data)), 1u);
  const GLYPHBITS* bits = data->gdf.pgb;
  // The bitmap's origin is its top-left corner relative to the glyph origin, so this box can be
  // compared directly with outline points, which are measured from the same place.
  return {bits->ptlOrigin.x, bits->ptlOrigin.y, bits->ptlOrigin.x + bits->sizlBitmap.cx,
          bits->ptlOrigin.y + bits->sizlBitmap.cy};
}

// Draws a short string as outlines and checks each record twice: its fields against the string and
// font, and its shape against the bitmap the engine renders for the same glyph.
TEST_F(GlyphOutputTest, OutlineRecordsCarryTheGlyphsAtTheirPositions) {
  const std::u16string text = u"Hg!";
  auto so = Text(Font(u"DejaVu Sans", -100), text);
  const std::vector<GLYPHPOS> glyphs = Positions(so->strobj());
  ASSERT_TRUE(DrawOutlineGlyphs(Run(*so), glyphs, text));
  const std::vector<DataFont> records = Records();
  ASSERT_EQ(records.size(), text.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const DataFont& r = records[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(r.Kind(), 1u);
    EXPECT_EQ(r.code, (so->fontobj()->iUniq << 16) | text[i]);
    EXPECT_EQ(r.x, static_cast<float>(glyphs[i].ptl.x));
    EXPECT_EQ(r.y, static_cast<float>(glyphs[i].ptl.y));
    EXPECT_EQ(r.Get<float>(8), 12.0f);  // a 100-pixel em at 600 dpi
    // Byte 1 is the emboldening and byte 3 the italic mark; both stay 0 for a font with no
    // simulation.
    EXPECT_EQ(r.glyph[1], 0);
    EXPECT_EQ(r.glyph[3], 0);
    // Offsets 12 and 14 hold the point and code counts. Working out the length from them shows
    // that the record ends where its own counts say.
    EXPECT_EQ(r.glyph.size(), OutlineRecordLength(r.Get<uint16_t>(12), r.Get<uint16_t>(14)));
    // The outline lies on the glyph's rendered ink (within a pixel).
    const RECTL ink = InkOf(so->fontobj(), glyphs[i].hg);
    const auto points = r.Points();
    ASSERT_FALSE(points.empty());
    // The extremes start far outside any glyph coordinate, so the first point replaces all four.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const auto& [x, y] : points) {
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // The ink box lies on whole pixels while outline points come in sixteenths, so the edges
    // cannot be expected to agree exactly.
    EXPECT_NEAR(left, ink.left, 1.5);
    EXPECT_NEAR(right, ink.right, 1.5);
    EXPECT_NEAR(top, ink.top, 1.5);
    EXPECT_NEAR(bottom, ink.bottom, 1.5);
  }
}

TEST_F(GlyphOutputTest, TurnedTextKeepsItsSizeAndTurnsItsOutlines) {
  const std::u16string text = u"lT";
  auto upright = Text(Font(u"DejaVu Sans", -100), text);
  // The escapement is in tenths of a degree, so 300 turns the text by 30 degrees.
  auto turned = Text(Font(u"DejaVu Sans", -100, 300), text);
  const std::vector<GLYPHPOS> upGlyphs = Positions(upright->strobj());
  const std::vector<GLYPHPOS> turnedGlyphs = Positions(turned->strobj());
  // Both runs go into the same dump: records 0 and 1 are the upright glyphs, 2 and 3 the turned
  // ones.
  ASSERT_TRUE(DrawOutlineGlyphs(Run(*upright), upGlyphs, text));
  ASSERT_TRUE(DrawOutlineGlyphs(Run(*turned), turnedGlyphs, text));
  const std::vector<DataFont> records = Records();
  ASSERT_EQ(records.size(), 4u);
  const double a = 30.0 * M_PI / 180.0;
  for (size_t i = 0; i < 2; ++i) {
    const DataFont& up = records[i];
    const DataFont& tr = records[2 + i];
    SCOPED_TRACE(i);
    // The turned em vector is rounded to sixteenths on both axes before its length is taken, so
    // the size may differ slightly from 12.
    EXPECT_NEAR(tr.Get<float>(8), 12.0f, 0.1f);
    EXPECT_EQ(tr.x, static_cast<float>(turnedGlyphs[i].ptl.x));
    EXPECT_EQ(tr.y, static_cast<float>(turnedGlyphs[i].ptl.y));
    // Every upright point turned counter-clockwise on the page (y down)
    // lands on the turned outline's point.
    const auto p = up.Points();
    const auto q = tr.Points();
    ASSERT_EQ(p.size(), q.size());
    for (size_t k = 0; k < p.size(); ++k) {
      // With y pointing down, a counter-clockwise turn lowers y for points to the right: (10, 0)
      // goes to about (8.66, -5).
      const double x = p[k].first * std::cos(a) + p[k].second * std::sin(a);
      const double y = -p[k].first * std::sin(a) + p[k].second * std::cos(a);
      EXPECT_NEAR(q[k].first, x, 1.5) << k;
      EXPECT_NEAR(q[k].second, y, 1.5) << k;
    }
  }
  // The second glyph stands up the turned baseline from the first.
  EXPECT_GT(turnedGlyphs[1].ptl.x, turnedGlyphs[0].ptl.x);
  // A smaller y is higher on the page.
  EXPECT_LT(turnedGlyphs[1].ptl.y, turnedGlyphs[0].ptl.y);
}

// Compares each bitmap record field by field with the glyph bits fetched again from the engine,
// then checks the total length including the padding.
TEST_F(GlyphOutputTest, BitmapRecordsCarryTheEngineBits) {
  const std::u16string text = u"a.";
  auto so = Text(Font(u"DejaVu Serif", -60), text);
  const std::vector<GLYPHPOS> glyphs = Positions(so->strobj());
  ASSERT_TRUE(DrawBitmapGlyphs(Run(*so), glyphs, text));
  const std::vector<DataFont> records = Records();
  ASSERT_EQ(records.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const DataFont& r = records[i];
    SCOPED_TRACE(i);
    HGLYPH hg = glyphs[i].hg;
    GLYPHDATA* data = nullptr;
    ASSERT_EQ(FONTOBJ_cGetGlyphs(so->fontobj(), FO_GLYPHBITS, 1, &hg, reinterpret_cast<PVOID*>(&data)), 1u);
    const GLYPHBITS& bits = *data->gdf.pgb;
    // Rows start on whole bytes, so a width of 9 pixels takes 2 bytes a row.
    const auto rowBytes = static_cast<uint32_t>((bits.sizlBitmap.cx + 7) / 8);
    const auto height = static_cast<uint32_t>(bits.sizlBitmap.cy);
    EXPECT_EQ(r.Kind(), 2u);
    EXPECT_EQ(r.code, 0u);
    EXPECT_EQ(r.x, static_cast<float>(glyphs[i].ptl.x));
    // Offset 8 holds the bitmap's left edge here, where an outline record has its size in points.
    EXPECT_EQ(r.Get<float>(8), static_cast<float>(bits.ptlOrigin.x));
    EXPECT_EQ(r.Get<float>(12), static_cast<float>(bits.ptlOrigin.y));
    EXPECT_EQ(r.Get<uint16_t>(16), height);
    EXPECT_EQ(r.Get<uint16_t>(18), bits.sizlBitmap.cx);
    EXPECT_EQ(r.glyph[20], rowBytes);
    // The rows start at byte 21, right after the one-byte row count, with no gap for alignment.
    EXPECT_EQ(Bytes(r.glyph.begin() + 21, r.glyph.begin() + 21 + rowBytes * height),
              Bytes(bits.aj, bits.aj + rowBytes * height));
    EXPECT_EQ(r.glyph.size(), BitmapRecordLength(height, rowBytes));
  }
}

// One run has to mix both kinds of record: the wide glyph falls back to an outline, and the narrow
// one after it is still sent as a bitmap.
TEST_F(GlyphOutputTest, GlyphsWiderThanTheRowCountGoOutAsOutlines) {
  // At a 4000-pixel em "W" is far wider than 255 row bytes (2040 pixels);
  // "." stays narrow enough for a bitmap.
  const std::u16string text = u"W.";
  auto so = Text(Font(u"DejaVu Sans", -4000), text);
  const std::vector<GLYPHPOS> glyphs = Positions(so->strobj());
  // Makes sure the font really gives a "W" past the limit of 255 * 8 = 2040 pixels; otherwise the
  // fallback would not be reached.
  ASSERT_GT(InkOf(so->fontobj(), glyphs[0].hg).right - InkOf(so->fontobj(), glyphs[0].hg).left, 2040);
  ASSERT_TRUE(DrawBitmapGlyphs(Run(*so), glyphs, text));
  const std::vector<DataFont> records = Records();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records[0].Kind(), 1u);
  EXPECT_EQ(records[0].code, (so->fontobj()->iUniq << 16) | u'W');
  // The fallback works out the size itself: 4000 * 72 / 600 = 480 points.
  EXPECT_EQ(records[0].Get<float>(8), 480.0f);
  // A count above 0 shows that the record holds a real outline and not just an end code.
  EXPECT_GT(records[0].Get<uint16_t>(12), 0);
  EXPECT_EQ(records[1].Kind(), 2u);
  EXPECT_EQ(records[1].code, 0u);
}

// Runs the four combinations of simulated bold and italic, and checks that each simulation sets
// its own byte and leaves the other alone.
TEST_F(GlyphOutputTest, SimulatedBoldAndItalicAreMarkedInTheRecord) {
  // IPAPGothic has no bold or italic face of its own: both are simulated.
  struct Case {
    LONG weight;
    bool italic;
    FLONG flags;
    uint8_t emboldening, italicByte;
  } cases[] = {
      {FW_NORMAL, false, 0, 0, 0},
      {FW_BOLD, false, FO_SIM_BOLD, 10, 0},  // 12 points at 600 dpi on Windows 2000: round(1200 / 485) + 8
      {FW_NORMAL, true, FO_SIM_ITALIC, 0, 1},
      {FW_BOLD, true, FO_SIM_BOLD | FO_SIM_ITALIC, 10, 1},
  };
  std::vector<std::unique_ptr<velwin::ddi::StringObject>> strings;
  for (const Case& c : cases) {
    auto so = Text(Font(u"IPAPGothic", -100, 0, c.weight, c.italic), u"A");
    // Checked before drawing, because the expected bytes hold only if the engine simulates the
    // style. With a real bold face the flag would be clear and the emboldening 0.
    ASSERT_EQ(so->fontobj()->flFontType & (FO_SIM_BOLD | FO_SIM_ITALIC), c.flags);
    ASSERT_TRUE(DrawOutlineGlyphs(Run(*so), Positions(so->strobj()), u"A"));
    strings.push_back(std::move(so));
  }
  const std::vector<DataFont> records = Records();
  // Each case draws a single letter, so record i belongs to case i.
  ASSERT_EQ(records.size(), std::size(cases));
  for (size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].glyph[1], cases[i].emboldening) << i;
    EXPECT_EQ(records[i].glyph[3], cases[i].italicByte) << i;
  }
}

TEST_F(GlyphOutputTest, StringWithoutTextUsesTheGlyphHandleInTheCode) {
  auto so = Text(Font(u"DejaVu Sans", -50), u"ab");
  const std::vector<GLYPHPOS> glyphs = Positions(so->strobj());
  // With an empty text, each index lies past its end, so the code takes the low 16 bits of the
  // glyph handle in place of the character.
  ASSERT_TRUE(DrawOutlineGlyphs(Run(*so), glyphs, {}));
  const std::vector<DataFont> records = Records();
  ASSERT_EQ(records.size(), 2u);
  for (size_t i = 0; i < 2; ++i)
    EXPECT_EQ(records[i].code, (so->fontobj()->iUniq << 16) | (glyphs[i].hg & 0xFFFF)) << i;
}

// The same point size has to come out at different angles and resolutions: 100 pixels at 600 dpi
// and 50 pixels at 300 dpi are both 12 points.
TEST_F(GlyphOutputTest, FontSizeInPointsFromTheTransform) {
  struct Case {
    LONG height, escapement;
    int32_t resolution;
    float points;
  } cases[] = {
      {-100, 0, 600, 12.0f}, {-100, 300, 600, 12.0f}, {-100, 900, 600, 12.0f},
      {-50, 0, 300, 12.0f},  {-200, 0, 600, 24.0f},
  };
  for (const Case& c : cases) {
    auto so = Text(Font(u"DejaVu Sans", c.height, c.escapement), u"x");
    float points = 0;
    ASSERT_TRUE(GetFontSizeInPoints(so->fontobj(), c.resolution, &points));
    EXPECT_NEAR(points, c.points, 0.02f) << c.height << " at " << c.escapement;
  }
  auto so = Text(Font(u"DejaVu Sans", -100), u"x");
  float points = 0;
  // A resolution of 0 is refused before it can become a divisor.
  EXPECT_FALSE(GetFontSizeInPoints(so->fontobj(), 0, &points));
}

TEST(GlyphOutput, BoldWeightBySizeAndSystem) {
  struct Case {
    float points;
    int32_t resolution, generation, number;
    // The expected byte is the rounded or truncated weight plus 8, or 0 when there is no
    // emboldening.
    uint8_t weight;
  } cases[] = {
      {12, 600, 2, 0, 10},     // round(1200 / 485) = 2
      {12, 600, 1, 1, 11},     // round(1200 / 360) = 3
      {12, 600, 3, 1, 10},     // round(1200 / 640) = 2
      {12, 600, 3, 0, 0},      // later systems embolden only with the string set
      {1, 300, 2, 0, 0},       // round(50 / 485) = 0: no emboldening
      {300, 600, 3, 1, 57},    // (30000 - 2900) / 600 + 2900 / 640 = 49.7, truncated
      {29, 600, 2, 0, 14},     // 2900 is not above the bend: round(2900 / 485) = 6
      {5000, 600, 2, 0, 255},  // capped at 247
  };
  for (const Case& c : cases)
    EXPECT_EQ(ComputeBoldWeight(c.points, c.resolution, c.generation, c.number), c.weight)
        << c.points << " pt, system " << c.generation << ", string " << c.number;
}

TEST(GlyphOutput, PositionsWithAFixedIncrement) {
  // The second and third positions lie off any regular step from the first, so the result shows
  // whether the increment or the glyph's own position was used.
  const GLYPHPOS glyphs[3] = {{0, nullptr, {100, 50}}, {0, nullptr, {7, 7}}, {0, nullptr, {9, 9}}};
  struct Case {
    FLONG accel;
    ULONG inc;
    POINTL third;
  } cases[] = {
      {SO_HORIZONTAL, 0, {9, 9}},
      {SO_HORIZONTAL, 20, {140, 50}},
      {SO_HORIZONTAL | SO_REVERSED, 20, {60, 50}},
      {SO_VERTICAL, 15, {100, 80}},
      {SO_VERTICAL | SO_REVERSED, 15, {100, 20}},
      {0, 15, {9, 9}},
  };
  for (const Case& c : cases) {
    // GlyphPosition reads only the flags and the increment of the run, so no font or composer is
    // needed.
    GlyphRun run;
    run.accel = c.accel;
    run.charInc = c.inc;
    const POINTL p = GlyphPosition(run, glyphs, 2);
    EXPECT_EQ(p.x, c.third.x) << c.accel << " " << c.inc;
    EXPECT_EQ(p.y, c.third.y) << c.accel << " " << c.inc;
  }
}

// Covers both faces, a vertical variant with "@" on both names, a mixed pair, a name without the
// suffix and an unrelated font.
TEST(GlyphOutput, FacesThatPreferBitmaps) {
  const std::u16string fangSong = u"\u4EFF\u5B8B_GB2312", kaiTi = u"\u6977\u4F53_GB2312";
  struct Case {
    std::u16string family, face;
    bool preferred;
  } cases[] = {
      {fangSong, fangSong, true},
      {kaiTi, kaiTi, true},
      {u"@" + kaiTi, u"@" + kaiTi, true},
      {fangSong, kaiTi, false},
      {u"\u6977\u4F53", u"\u6977\u4F53", false},
      {u"DejaVu Sans", u"DejaVu Sans", false},
  };
  for (const Case& c : cases) {
    // The block holds the metrics, then both names in 2-byte characters; the extra 2 in the sum
    // makes room for their terminating zeros.
    std::vector<uint8_t> block(sizeof(IFIMETRICS) + 2 * (c.family.size() + c.face.size() + 2));
    auto* ifi = reinterpret_cast<IFIMETRICS*>(block.data());
    ifi->dpwszFamilyName = sizeof(IFIMETRICS);
    // The face name starts just past the family name and its terminating zero.
    ifi->dpwszFaceName = static_cast<PTRDIFF>(sizeof(IFIMETRICS) + 2 * (c.family.size() + 1));
    std::memcpy(block.data() + ifi->dpwszFamilyName, c.family.c_str(), 2 * (c.family.size() + 1));
    std::memcpy(block.data() + ifi->dpwszFaceName, c.face.c_str(), 2 * (c.face.size() + 1));
    EXPECT_EQ(IsBitmapPreferredFace(ifi), c.preferred);
  }
  // A font without metrics counts as not preferred.
  EXPECT_FALSE(IsBitmapPreferredFace(nullptr));
}

}  // namespace glyph_output_test
