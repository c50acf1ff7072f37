/*
 * Checks the rasteriser against FreeType on real fonts, on small paths whose pixels can be counted
 * by hand, and on how far emboldening makes a glyph grow. The fixture's raster works at 600 dpi
 * both ways, so an amount in 1/600 inch is also a number of pixels. An image that owns a block is
 * released through the raster that made it, before that raster is destroyed.
 */
#include "Imager/Font/glyphs/glyph_raster.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Imager/Font/testing/font_testing.h"

namespace {

using velgfx::font::testing::Compare;
using velgfx::font::testing::Face;
using velgfx::font::testing::FromImage;
using velgfx::font::testing::Heap;
using velgfx::font::testing::OwnedPath;
using velgfx::font::testing::Picture;

// TearDown runs before the members are destroyed, also after a failed ASSERT, so the raster is
// freed while heap_ still exists.
class GlyphRasterTest : public ::testing::Test {
 protected:
  void SetUp() override { raster_ = IMG_GlyphRaster_Create(heap_.memory(), 600, 600); }
  void TearDown() override { IMG_GlyphRaster_Destroy(raster_); }
  Heap heap_;
  IMG_GlyphRaster* raster_ = nullptr;
};

// Our glyphs against FreeType's one-bit rendering of the same outlines:
// only pixels on an edge may differ, and few of them.
TEST_F(GlyphRasterTest, MatchesFreeTypeBesideEdges) {
  struct {
    const char* file;
    int ppem;
    const char32_t* text;
  } cases[] = {{velgfx::font::testing::kDejaVuSans, 24, U"AQag8@%"},
               {velgfx::font::testing::kDejaVuSans, 100, U"Wesy&"},
               {velgfx::font::testing::kDejaVuSerif, 37, U"fiRk"},
               {velgfx::font::testing::kIpaGothic, 48, U"\u3042\u6F22A"}};
  int32_t differing = 0, edges = 0;
  for (const auto& c : cases) {
    Face face(c.file, c.ppem);
    for (const char32_t* ch = c.text; *ch; ++ch) {
      const OwnedPath outline = face.Outline(*ch);
      const IMG_GlyphPath path = outline.path();
      for (int32_t flags : {IMG_RASTER_RUNS, IMG_RASTER_BITMAP}) {
        IMG_GlyphRasterResult result{};
        ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, flags, &path, 0, 12.0f, 0, false), 0);
        const IMG_GlyphImage& image = result.image;
        EXPECT_EQ(image.form, flags == IMG_RASTER_RUNS ? 0 : 1);
        const Picture ours = FromImage(image);
        // Rendered at our image's offset and size, so both pictures share one grid and compare
        // pixel by pixel.
        const Picture reference =
            face.Render(*ch, int32_t(image.xOffset), int32_t(image.yOffset), image.width, image.rows);
        const auto d = Compare(ours, reference);
        EXPECT_EQ(d.inner, 0) << c.file << " " << c.ppem << " U+" << std::hex << uint32_t(*ch) << "\n"
                              << velgfx::font::testing::Text(ours, reference);
        // Multiplying avoids a rounded division: 100 edge pixels allow 20 to differ, and no edge
        // pixels allow none.
        EXPECT_LE(d.differing * 5, d.edges) << "at most a fifth of the edge pixels, U+" << std::hex << uint32_t(*ch)
                                            << "\n" << velgfx::font::testing::Text(ours, reference);
        differing += d.differing;
        edges += d.edges;
        IMG_GlyphRaster_Release(raster_, &result);
      }
    }
  }
  RecordProperty("edge_pixels_differing", differing);
  RecordProperty("edge_pixels", edges);
  std::printf("pixels differing from FreeType: %d, all on edges (%d edge pixels)\n", differing, edges);
  // The total is held tighter than a single glyph: 1000 edge pixels allow 50.
  EXPECT_LE(differing * 20, edges) << "at most 5 % of the edge pixels overall";
}

TEST_F(GlyphRasterTest, EmptyPathsRepeatedPointsAndBadPaths) {
  OwnedPath empty;
  IMG_GlyphRasterResult result{};
  IMG_GlyphPath path = empty.path();
  // Success here leaves no block, so the result can be used again below without a Release.
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_RUNS, &path, 0, 12, 0, false), 0);
  EXPECT_EQ(result.image.rows, 0);
  EXPECT_EQ(result.image.width, 0);
  EXPECT_EQ(result.xOffset, 0);

  // A square with a line onto its own corner: the repeat adds nothing.
  OwnedPath square;
  square.Add(IMG_GLYPH_MOVE, {{2, 2}});
  // Dropped while the point list is built, since it equals the point before it.
  square.Add(IMG_GLYPH_LINE, {{2, 2}});
  square.Add(IMG_GLYPH_LINE, {{12, 2}});
  square.Add(IMG_GLYPH_LINE, {{12, 12}});
  square.Add(IMG_GLYPH_LINE, {{2, 12}});
  square.Add(IMG_GLYPH_CLOSE, {});
  square.Add(IMG_GLYPH_END, {});
  path = square.path();
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_BITMAP, &path, 0, 12, 0, false), 0);
  const Picture p = FromImage(result.image);
  int ink = 0;
  for (uint8_t v : p.pixels) ink += v;
  // Corners at 2 and 12 become columns and rows 0 to 9 of a 12 by 12 grid, hence 10 * 10 pixels.
  // The bottom edge leaves a single mark on row 10, which draws nothing.
  EXPECT_EQ(ink, 100);
  EXPECT_EQ(result.image.xOffset, 2);
  IMG_GlyphRaster_Release(raster_, &result);

  // Codes that use more points than given; points that are not finite.
  OwnedPath shortOfPoints = square;
  // The codes need five points.
  shortOfPoints.points.resize(3);
  path = shortOfPoints.path();
  EXPECT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_RUNS, &path, 0, 12, 0, false), IMG_RASTER_FAILED);
  OwnedPath infinite = square;
  infinite.points[2].x = INFINITY;
  path = infinite.path();
  EXPECT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_RUNS, &path, 0, 12, 0, false), IMG_RASTER_FAILED);
  OwnedPath huge = square;
  // Within the coordinate limit of 1e6, but the grid would be 40002 - 2 = 40000 columns wide, more
  // than 32767.
  huge.points[2].x = 40000;
  path = huge.path();
  EXPECT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_RUNS, &path, 0, 12, 0, false), IMG_RASTER_FAILED);
}

// The bar lies between 5.3 and 5.4 and meets no row centre. Its top and bottom both mark columns 0
// to 8 of grid row 0, and the overlap becomes one run from 0 to 7.
TEST_F(GlyphRasterTest, HairlineKeepsOneRow) {
  OwnedPath bar;
  bar.Add(IMG_GLYPH_MOVE, {{2, 5.3f}});
  bar.Add(IMG_GLYPH_LINE, {{10, 5.3f}});
  bar.Add(IMG_GLYPH_LINE, {{10, 5.4f}});
  bar.Add(IMG_GLYPH_LINE, {{2, 5.4f}});
  bar.Add(IMG_GLYPH_CLOSE, {});
  const IMG_GlyphPath path = bar.path();
  IMG_GlyphRasterResult result{};
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &result, IMG_RASTER_RUNS, &path, 0, 12, 0, false), 0);
  int rows = 0, pixels = 0;
  // The runs form one list for all rows, so the index carries on from row to row; both ends of a
  // run are inclusive.
  for (int r = 0, at = 0; r < result.image.rows; ++r) {
    rows += result.image.rowCounts[r] > 0;
    for (int k = 0; k < result.image.rowCounts[r]; ++k, ++at)
      pixels += result.image.runs[2 * at + 1] - result.image.runs[2 * at] + 1;
  }
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(pixels, 8);
  IMG_GlyphRaster_Release(raster_, &result);
}

// Code 7 at 35 points has the factor 7 + (35 - 29) / 6 = 8 and yields 8 * (3 / 3) = 8. At 6.5 the
// factor is 1, and 3 * 1 is below 4, so the amount is the minimum of 1.
TEST(GlyphRasterEmbolden, AmountFollowsTheEmSize) {
  struct {
    int32_t code;
    float em;
    int32_t amount;
  } cases[] = {{7, 6.5f, 1}, {7, 10, 2}, {7, 35, 8}, {5, 10, 1}, {8, 16, 4}, {4, 35, 0}, {0, 35, 0}};
  for (const auto& c : cases) EXPECT_EQ(IMG_GlyphRaster_EmboldenAmount(c.code, c.em), c.amount) << c.code << " " << c.em;
}

TEST_F(GlyphRasterTest, EmboldenedGlyphsGrowRightAndDown) {
  Face face(velgfx::font::testing::kDejaVuSans, 60);
  const OwnedPath outline = face.Outline('H');
  const IMG_GlyphPath path = outline.path();
  IMG_GlyphRasterResult plain{}, bold{}, low{};
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &plain, IMG_RASTER_BITMAP, &path, 0, 10, 0, false), 0);
  // Code 7 at 35 points asks for a pen of 8 pixels, while code 0 above makes the em size
  // irrelevant.
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &bold, IMG_RASTER_BITMAP, &path, 7, 35, 0, false), 0);
  EXPECT_EQ(bold.image.width, plain.image.width + 8) << "amount 8 at 600 dpi";
  EXPECT_EQ(bold.image.rows, plain.image.rows + 8);
  EXPECT_EQ(bold.image.xOffset, plain.image.xOffset);
  const Picture a = FromImage(plain.image), b = FromImage(bold.image);
  int plainInk = 0, boldInk = 0, lost = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      plainInk += a.at(x, y);
      // Both pictures start at the same offset, so equal coordinates name the same pixel.
      lost += a.at(x, y) && !b.at(x, y);
    }
  for (uint8_t v : b.pixels) boldInk += v;
  EXPECT_EQ(lost, 0) << "the bold glyph covers the plain one";
  EXPECT_GT(boldInk, plainInk + 8 * a.height);
  // Codes 1 to 4 without a pen leave the glyph as it is; at 300 dpi an
  // amount of 1 is no pen at all.
  IMG_GlyphRasterResult same{};
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &same, IMG_RASTER_BITMAP, &path, 3, 35, 0, false), 0);
  EXPECT_EQ(Compare(FromImage(same.image), a).differing, 0);
  IMG_GlyphRaster* coarse = IMG_GlyphRaster_Create(heap_.memory(), 300, 300);
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(coarse, &low, IMG_RASTER_BITMAP, &path, 7, 6.5f, 0, false), 0);
  EXPECT_EQ(low.image.width, plain.image.width);
  // An explicit pen.
  IMG_GlyphRasterResult pen{};
  // The code must not be 0, or the given pen would be ignored; the em size plays no part.
  ASSERT_EQ(IMG_GlyphRaster_Rasterize(raster_, &pen, IMG_RASTER_RUNS, &path, 2, 12, 3, true), 0);
  EXPECT_EQ(pen.image.width, plain.image.width + 3);
  for (IMG_GlyphRasterResult* r : {&plain, &bold, &same, &pen}) IMG_GlyphRaster_Release(raster_, r);
  IMG_GlyphRaster_Release(coarse, &low);
  IMG_GlyphRaster_Destroy(coarse);
}

}  // namespace
