/*
 * Checks regions against answers worked out independently: per-pixel bitmaps for the set
 * operations, cairo's unantialiased fill for paths, and hand-computed rectangles where the result
 * must be exact. Random rectangles and drawn paths go both into the region code and into the
 * reference, and the two are compared pixel by pixel through Contains. ExpectBanded separately
 * checks the rectangle list, since a wrongly split list could still cover the right pixels. The
 * path builders share one signature so that a table can pair each with a fill mode, and Replay
 * feeds the same path to cairo.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ddi/regions/region.h"

namespace region_test {

using namespace velwin::ddi;

constexpr int kGrid = 48;
using Bitmap = std::vector<bool>;  // kGrid x kGrid, row major

// Doesn't clip, so coordinates must lie in 0 to kGrid; kGrid itself is fine as an exclusive end.
// Taking the smaller and larger side of each pair treats reversed rectangles as FromRects does.
Bitmap Paint(const std::vector<RECTL>& rects) {
  Bitmap b(kGrid * kGrid, false);
  for (const RECTL& r : rects)
    for (LONG y = std::min(r.top, r.bottom); y < std::max(r.top, r.bottom); ++y)
      for (LONG x = std::min(r.left, r.right); x < std::max(r.left, r.right); ++x) b[y * kGrid + x] = true;
  return b;
}

// The banded form: sorted bands sharing top and bottom, sorted spans that do
// not touch, and no two adjacent bands with the same spans.
void ExpectBanded(const Region& region) {
  const auto& rects = region.Rects();
  size_t prev_first = 0, prev_last = 0;
  for (size_t i = 0; i < rects.size();) {
    size_t j = i;
    for (; j < rects.size() && rects[j].top == rects[i].top; ++j) {
      ASSERT_EQ(rects[j].bottom, rects[i].bottom);
      ASSERT_LT(rects[j].left, rects[j].right);
      if (j > i) {
        ASSERT_LT(rects[j - 1].right, rects[j].left) << "spans touch or overlap";
      }
    }
    ASSERT_LT(rects[i].top, rects[i].bottom);
    if (i > 0) {
      ASSERT_LE(rects[prev_first].bottom, rects[i].top);
      // Two bands break the form only if they meet, have equally many spans and each span matches;
      // a gap or a differing edge makes the split legitimate.
      bool same = rects[prev_first].bottom == rects[i].top && prev_last - prev_first == j - i;
      for (size_t k = 0; same && k < j - i; ++k)
        same = rects[prev_first + k].left == rects[i + k].left && rects[prev_first + k].right == rects[i + k].right;
      ASSERT_FALSE(same) << "adjacent bands with the same spans at y " << rects[i].top;
    }
    prev_first = i;
    prev_last = j;
    i = j;
  }
}

void ExpectCovers(const Region& region, const Bitmap& expected) {
  // Goes one pixel beyond the grid on each side, so coverage leaking outside is caught too.
  for (LONG y = -1; y <= kGrid; ++y)
    for (LONG x = -1; x <= kGrid; ++x) {
      const bool want = x >= 0 && y >= 0 && x < kGrid && y < kGrid && expected[y * kGrid + x];
      ASSERT_EQ(region.Contains(x, y), want) << "pixel " << x << "," << y;
    }
}

std::vector<RECTL> RandomRects(std::mt19937& g, int n) {
  std::uniform_int_distribution<LONG> coord(0, kGrid);
  std::vector<RECTL> v;
  for (int i = 0; i < n; ++i) v.push_back({coord(g), coord(g), coord(g), coord(g)});  // some reversed, some empty
  return v;
}

TEST(EngRegion, SetOperationsMatchPixels) {
  struct Op {
    const char* name;
    Region (Region::*apply)(const Region&) const;
    bool (*pixel)(bool, bool);
  };
  const Op ops[] = {
      {"union", &Region::Union, [](bool a, bool b) { return a || b; }},
      {"intersection", &Region::Intersect, [](bool a, bool b) { return a && b; }},
      {"difference", &Region::Subtract, [](bool a, bool b) { return a && !b; }},
      {"xor", &Region::Xor, [](bool a, bool b) { return a != b; }},
  };
  std::mt19937 g(46);
  for (int round = 0; round < 40; ++round) {
    // The sizes run through 1 to 7 and 1 to 5. As 7 and 5 share no factor, the first 35 rounds
    // meet every pairing.
    const auto ra = RandomRects(g, 1 + round % 7), rb = RandomRects(g, 1 + round % 5);
    const Region a = Region::FromRects(ra.data(), ra.size()), b = Region::FromRects(rb.data(), rb.size());
    const Bitmap pa = Paint(ra), pb = Paint(rb);
    ExpectBanded(a);
    ExpectCovers(a, pa);
    for (const Op& op : ops) {
      // The assertions fire inside shared helpers; without the trace a failure wouldn't tell the
      // operation or round.
      SCOPED_TRACE(testing::Message() << op.name << " round " << round);
      const Region r = (a.*op.apply)(b);
      ExpectBanded(r);
      Bitmap want(kGrid * kGrid);
      for (size_t i = 0; i < want.size(); ++i) want[i] = op.pixel(pa[i], pb[i]);
      ExpectCovers(r, want);
    }
  }
}

TEST(EngRegion, FormIsCanonical) {
  // The same pixels from different rectangle lists give equal regions.
  const RECTL split[] = {{0, 0, 5, 10}, {5, 0, 10, 5}, {5, 5, 10, 10}};
  const RECTL whole[] = {{10, 10, 0, 0}};
  // Both slices, rows 0 to 5 and 5 to 10, join their touching spans to {0, 10}, and the equal
  // bands then merge into one rectangle.
  EXPECT_TRUE(Region::FromRects(split, 3) == Region::FromRects(whole, 1));
  EXPECT_TRUE(Region::FromRects(split, 3) == Region(RECTL{0, 0, 10, 10}));
  EXPECT_EQ(Region::FromRects(split, 3).Count(), 1u);

  const Region ring = Region(RECTL{0, 0, 30, 30}).Subtract(Region(RECTL{10, 10, 20, 20}));
  EXPECT_EQ(ring.Count(), 4u);  // top band, two sides, bottom band
  const RECTL b = ring.Bounds();
  EXPECT_EQ(b.left, 0);
  EXPECT_EQ(b.top, 0);
  EXPECT_EQ(b.right, 30);
  EXPECT_EQ(b.bottom, 30);
  // Filling the hole makes the middle band {0, 30} like its neighbours, so three bands collapse
  // into one.
  EXPECT_TRUE(ring.Union(Region(RECTL{10, 10, 20, 20})) == Region(RECTL{0, 0, 30, 30}));
  EXPECT_TRUE(ring.Xor(ring).Empty());

  EXPECT_TRUE(Region(RECTL{5, 5, 5, 20}).Empty());
  const RECTL none = Region().Bounds();
  EXPECT_EQ(none.left | none.top | none.right | none.bottom, 0);
}

// ---- Regions from filled paths against cairo's fill (antialiasing off) ----

struct PathCase {
  const char* name;
  ULONG fill_mode;
  void (*build)(PathObject&);
};

// FIX counts sixteenths of a pixel, so 10.5 becomes 168; other values go to the nearest sixteenth,
// as 5.3 to 85.
POINTFIX Px(double x, double y) { return POINTFIX{static_cast<FIX>(std::lround(x * 16)), static_cast<FIX>(std::lround(y * 16))}; }

// Each step turns 144 degrees, so the lines cross and wind twice around the middle pentagon:
// winding fills it, alternate leaves it open.
void Star(PathObject& p) {
  const double cx = 60, cy = 60, r = 50;
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 4 * M_PI / 5;
    const POINTFIX pt = Px(cx + r * std::cos(a), cy + r * std::sin(a));
    i == 0 ? (void)p.MoveTo(pt) : (void)p.LineTo(pt);
  }
  p.CloseFigure();
}

void Circle(PathObject& p) {
  // Four arcs of a circle of radius 40 around (64, 64), fractional centre offset.
  const double k = 0.5522847498 * 40, cx = 64.3, cy = 63.7, r = 40;
  p.MoveTo(Px(cx + r, cy));
  const POINTFIX arcs[] = {Px(cx + r, cy + k), Px(cx + k, cy + r), Px(cx, cy + r),
                           Px(cx - k, cy + r), Px(cx - r, cy + k), Px(cx - r, cy),
                           Px(cx - r, cy - k), Px(cx - k, cy - r), Px(cx, cy - r),
                           Px(cx + k, cy - r), Px(cx + r, cy - k), Px(cx + r, cy)};
  // Three points per curve, each curve starting where the last one ended. The final point equals
  // the starting one, so closing adds no new edge.
  p.BezierTo(arcs, 12);
  p.CloseFigure();
}

void CrossedSquares(PathObject& p) {
  // Two overlapping squares, the second drawn the other way round.
  const POINTFIX a[] = {Px(70, 10), Px(70, 70), Px(10, 70)};
  p.MoveTo(Px(10, 10));
  p.LineTo(a, 3);
  p.CloseFigure();
  // In the overlap from 40 to 70 the opposite directions cancel to a winding count of 0, so both
  // fill modes leave it empty.
  const POINTFIX b[] = {Px(40, 100), Px(100, 100), Px(100, 40)};
  p.MoveTo(Px(40, 40));
  p.LineTo(b, 3);
  p.CloseFigure();
}

void SameWaySquares(PathObject& p) {
  const POINTFIX a[] = {Px(70.25, 10.5), Px(70.25, 70.75), Px(10.5, 70.75)};
  p.MoveTo(Px(10.5, 10.5));
  p.LineTo(a, 3);
  p.CloseFigure();
  // Here the overlap counts 2, filled in winding mode and empty in alternate mode. Sides at .5 run
  // through pixel centres and those at .25 or .75 between them.
  const POINTFIX b[] = {Px(100.5, 40.25), Px(100.5, 100.5), Px(40.25, 100.5)};
  p.MoveTo(Px(40.25, 40.25));
  p.LineTo(b, 3);
  // left open: a fill closes it
}

void SlantedWithCurve(PathObject& p) {
  p.MoveTo(Px(5.3, 120.1));
  const POINTFIX l[] = {Px(30.7, 4.2), Px(118.9, 30.6)};
  p.LineTo(l, 2);
  const POINTFIX c[] = {Px(60, 60), Px(140, 140), Px(20.2, 110.4)};
  p.BezierTo(c, 3);
  p.CloseFigure();
}

void PartlyOutside(PathObject& p) {
  const POINTFIX l[] = {Px(150, 60), Px(60, 150)};
  // The corners lie beyond all four sides of the 128-pixel bound, so rows and columns are both
  // clipped.
  p.MoveTo(Px(-30, -20));
  p.LineTo(l, 2);
  p.CloseFigure();
}

void Replay(cairo_t* cr, const PathObject& path) {
  // The path's own records replayed into cairo, so both fill the same geometry.
  PathObject& p = const_cast<PathObject&>(path);
  p.EnumStart();
  PATHDATA pd{};
  bool more;
  // The loop tests after drawing, since the record delivered with a false return still has to be
  // replayed.
  do {
    more = p.Enum(&pd);
    ULONG i = 0;
    if (pd.flags & PD_BEGINSUBPATH) cairo_move_to(cr, pd.pptfx[0].x / 16.0, pd.pptfx[0].y / 16.0), i = 1;
    if (pd.flags & PD_BEZIERS) {
      for (; i + 3 <= pd.count; i += 3)
        cairo_curve_to(cr, pd.pptfx[i].x / 16.0, pd.pptfx[i].y / 16.0, pd.pptfx[i + 1].x / 16.0,
                       pd.pptfx[i + 1].y / 16.0, pd.pptfx[i + 2].x / 16.0, pd.pptfx[i + 2].y / 16.0);
    } else {
      for (; i < pd.count; ++i) cairo_line_to(cr, pd.pptfx[i].x / 16.0, pd.pptfx[i].y / 16.0);
    }
    if (pd.flags & PD_ENDSUBPATH) cairo_close_path(cr);
  } while (more);
}

// Pixels may differ only on the reference's edges (a 4-neighbour of the
// other colour), and at most one in ten of them: the two flatten curves
// differently, and a pixel centre lying exactly on a right or bottom edge is
// outside for us (the top-left rule) but inside for cairo.
TEST(EngRegion, FromPathMatchesCairoFill) {
  constexpr int kSize = 128;
  const PathCase cases[] = {
      {"star, alternate", FP_ALTERNATEMODE, Star},
      {"star, winding", FP_WINDINGMODE, Star},
      {"circle of curves", FP_ALTERNATEMODE, Circle},
      {"crossed squares, winding", FP_WINDINGMODE, CrossedSquares},
      {"crossed squares, alternate", FP_ALTERNATEMODE, CrossedSquares},
      {"same-way squares, winding", FP_WINDINGMODE, SameWaySquares},
      {"same-way squares, alternate", FP_ALTERNATEMODE, SameWaySquares},
      {"slanted with a curve", FP_ALTERNATEMODE, SlantedWithCurve},
      {"partly outside the bound", FP_WINDINGMODE, PartlyOutside},
  };
  const RECTL bound{0, 0, kSize, kSize};
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.name);
    PathObject path;
    c.build(path);
    const Region region = Region::FromPath(path, c.fill_mode, &bound);
    ExpectBanded(region);

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    // Without antialiasing a pixel is either covered or not, which lets ref test for non-zero.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_set_fill_rule(cr, c.fill_mode == FP_WINDINGMODE ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    Replay(cr, path);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    auto ref = [&](int x, int y) {
      return x >= 0 && y >= 0 && x < kSize && y < kSize && data[y * stride + x] != 0;
    };
    int filled = 0, edge_pixels = 0, differ = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const bool want = ref(x, y);
        const bool edge = ref(x - 1, y) != want || ref(x + 1, y) != want || ref(x, y - 1) != want ||
                          ref(x, y + 1) != want;
        filled += want;
        edge_pixels += edge;
        if (region.Contains(x, y) != want) {
          ++differ;
          EXPECT_TRUE(edge) << "inner pixel " << x << "," << y << " differs";
        }
      }
    // Guards against a vacuous pass: two empty fills would agree everywhere.
    EXPECT_GT(filled, 500);
    EXPECT_LE(differ * 10, edge_pixels) << differ << " of " << edge_pixels << " edge pixels differ";
    const RECTL b = region.Bounds();
    EXPECT_GE(b.left, 0);
    EXPECT_GE(b.top, 0);
    EXPECT_LE(b.right, kSize);
    EXPECT_LE(b.bottom, kSize);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
  }
}

TEST(EngRegion, FromPathOfUprightRectanglesIsExact) {
  // Whole-pixel rectangles fill exactly their pixels, in one band per row range.
  PathObject path;
  const POINTFIX a[] = {Px(40, 10), Px(40, 30), Px(10, 30)};
  path.MoveTo(Px(10, 10));
  path.LineTo(a, 3);
  path.CloseFigure();
  // Upright edges let FromPath take rows 30 to 1000000 as a single band, so the height costs no
  // work per row.
  const POINTFIX b[] = {Px(60, 20), Px(60, 1000000), Px(50, 1000000)};
  path.MoveTo(Px(50, 20));
  path.LineTo(b, 3);
  const Region r = Region::FromPath(path, FP_ALTERNATEMODE);
  const RECTL rects[] = {{10, 10, 40, 30}, {50, 20, 60, 1000000}};
  EXPECT_TRUE(r == Region::FromRects(rects, 2));
  // Rows 10 to 20 hold one rectangle, rows 20 to 30 two, and rows 30 to 1000000 one.
  EXPECT_EQ(r.Count(), 4u);
  EXPECT_TRUE(Region::FromPath(PathObject(), FP_WINDINGMODE).Empty());

  // Pixel centres on a left or top edge are inside, on a right or bottom edge outside.
  PathObject half;
  // In FIX the top is 88 and the bottom 136: the rows start at (88 - 8) / 16 = 5 and end before
  // (136 - 8) / 16 = 8. Columns 10 to 20 follow in the same way.
  const POINTFIX h[] = {Px(20.5, 5.5), Px(20.5, 8.5), Px(10.5, 8.5)};
  half.MoveTo(Px(10.5, 5.5));
  half.LineTo(h, 3);
  EXPECT_TRUE(Region::FromPath(half, FP_WINDINGMODE) == Region(RECTL{10, 5, 20, 8}));
  // The bound moves the left side from 10 to 12 and ends the rows at 7; its top and right lie
  // outside the shape and change nothing.
  const RECTL cut{12, 0, 100, 7};
  EXPECT_TRUE(Region::FromPath(half, FP_WINDINGMODE, &cut) == Region(RECTL{12, 5, 20, 7}));
}

}  // namespace region_test
