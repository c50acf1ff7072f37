/*
 * Checks clip objects through the calls a driver would make: classification, enumeration in
 * batches, refusal of bad arguments, and the outline path. Enumeration is compared with an
 * independently sorted copy of the rectangles, using a buffer with guard bytes behind it. Outlines
 * are read back record by record into polygons, then filled by a small ray-casting routine and
 * compared with the region pixel by pixel. A handful of region builders supply the shapes, from a
 * six-rectangle staircase to seeded random mixtures.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "ddi/regions/clipobj.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace clipobj_test {

using namespace velwin::ddi;

Region Rects(std::initializer_list<RECTL> rects) { return Region::FromRects(rects.begin(), rects.size()); }

// Three bands: two spans, three spans, one span.
Region Steps() {
  // The gaps between spans keep the rectangles of a band from merging. Bands of different lengths
  // (2, 3 and 1) reveal an index taken from the wrong band.
  return Rects({{0, 0, 10, 5}, {20, 0, 30, 5}, {0, 5, 5, 9}, {8, 5, 12, 9}, {15, 5, 40, 9}, {3, 9, 7, 20}});
}

TEST(EngClip, Complexity) {
  struct Case {
    const char* name;
    Region region;
    bool bounded;
    RECTL bound;
    BYTE dc, fc;
    RECTL bounds;
  };
  // In "cut to the surface" the bound ends at x = 6, which leaves {0,0,6,5}, {0,5,5,9} and
  // {3,9,6,20}: three rectangles, hence FC_RECT4 and bounds {0,0,6,20}. The last two Steps cuts
  // before the big rectangle differ only in the bound's left edge, 18 against 21, which decides
  // between DC_RECT and DC_TRIVIAL.
  const Case cases[] = {
      {"one rectangle", Region(RECTL{1, 2, 30, 40}), false, {}, DC_RECT, FC_RECT, {1, 2, 30, 40}},
      {"three rectangles", Rects({{0, 0, 4, 4}, {6, 0, 9, 4}, {0, 6, 2, 8}}), false, {}, DC_COMPLEX, FC_RECT4,
       {0, 0, 9, 8}},
      {"six rectangles", Steps(), false, {}, DC_COMPLEX, FC_COMPLEX, {0, 0, 40, 20}},
      {"cut to the surface", Steps(), true, {0, 0, 6, 100}, DC_COMPLEX, FC_RECT4, {0, 0, 6, 20}},
      {"cut to one rectangle", Steps(), true, {18, 0, 25, 3}, DC_RECT, FC_RECT, {20, 0, 25, 3}},
      {"inside one rectangle", Steps(), true, {21, 0, 25, 3}, DC_TRIVIAL, FC_RECT, {21, 0, 25, 3}},
      {"holds the whole surface", Region(RECTL{-5, -5, 500, 500}), true, {0, 0, 100, 80}, DC_TRIVIAL, FC_RECT,
       {0, 0, 100, 80}},
      {"outside the surface", Steps(), true, {100, 100, 200, 200}, DC_RECT, FC_RECT, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClipObject clip(c.region, c.bounded ? &c.bound : nullptr);
    EXPECT_EQ(clip.obj.iDComplexity, c.dc);
    EXPECT_EQ(clip.obj.iFComplexity, c.fc);
    EXPECT_EQ(clip.obj.iMode, TC_RECTANGLES);
    EXPECT_EQ(clip.obj.fjOptions, 0);
    EXPECT_NE(clip.obj.iUniq, 0u);
    EXPECT_EQ(clip.obj.rclBounds.left, c.bounds.left);
    EXPECT_EQ(clip.obj.rclBounds.top, c.bounds.top);
    EXPECT_EQ(clip.obj.rclBounds.right, c.bounds.right);
    EXPECT_EQ(clip.obj.rclBounds.bottom, c.bounds.bottom);
    // The driver's pointer has to lead back to the very object that holds it.
    EXPECT_EQ(ClipFromObj(&clip.obj), &clip);
  }
  const auto trivial = ClipObject::Trivial(RECTL{0, 0, 64, 32});
  EXPECT_EQ(trivial->obj.iDComplexity, DC_TRIVIAL);
  // Separate clip objects must not share iUniq, or a driver that caches by it would reuse the
  // wrong clip.
  EXPECT_NE(trivial->obj.iUniq, ClipObject(Steps()).obj.iUniq);
}

// Enumerates everything with a buffer of `room` rectangles; checks the
// answers and that nothing is written past the size given.
std::vector<RECTL> EnumerateAll(CLIPOBJ* pco, size_t room, size_t slack = 0) {
  constexpr BYTE kGuard = 0xA5;
  // The slack adds bytes that do not make up a whole rectangle, so the enumerator has to round
  // down and leave them alone.
  const size_t cj = offsetof(ENUMRECTS, arcl) + room * sizeof(RECTL) + slack;
  // The 64 bytes past cj keep the guard value unless a write goes beyond the size that was passed.
  std::vector<BYTE> buffer(cj + 64, kGuard);
  std::vector<RECTL> out;
  BOOL more;
  // Caps the loop, so an enumeration that keeps answering TRUE fails the test instead of hanging
  // it.
  int calls = 0;
  do {
    more = CLIPOBJ_bEnum(pco, static_cast<ULONG>(cj), reinterpret_cast<ULONG*>(buffer.data()));
    ULONG c;
    // The count is copied out of the byte buffer rather than read through a cast pointer.
    std::memcpy(&c, buffer.data(), sizeof c);
    EXPECT_LE(c, room);
    // TRUE is only right when the batch filled the buffer; a short batch has to be the last one.
    if (more) {
      EXPECT_EQ(c, room) << "a batch short of the buffer before the end";
    }
    for (ULONG i = 0; i < c; ++i) {
      RECTL r;
      std::memcpy(&r, buffer.data() + offsetof(ENUMRECTS, arcl) + i * sizeof(RECTL), sizeof r);
      out.push_back(r);
    }
    for (size_t i = cj; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], kGuard) << "written past cj";
  } while (more && ++calls < 1000);
  return out;
}

TEST(EngClip, RectanglesInEachDirection) {
  const Region steps = Steps();
  // Builds the expected order by sorting a copy on top and then left, without using band_starts.
  // All rectangles of a band share one top, so the sort keeps bands together.
  auto order = [&](bool up, bool left) {
    std::vector<RECTL> v = steps.Rects();
    std::stable_sort(v.begin(), v.end(), [&](const RECTL& a, const RECTL& b) {
      if (a.top != b.top) return up ? a.top > b.top : a.top < b.top;
      return left ? a.left > b.left : a.left < b.left;
    });
    return v;
  };
  struct Case {
    ULONG direction;
    std::vector<RECTL> expected;
  };
  const Case cases[] = {
      {CD_RIGHTDOWN, order(false, false)},
      {CD_LEFTDOWN, order(false, true)},
      {CD_RIGHTUP, order(true, false)},
      {CD_LEFTUP, order(true, true)},
      {CD_ANY, order(false, false)},  // any order is allowed; ours is this one
  };
  for (const Case& c : cases) {
    // Room for 1 stops after each rectangle, 4 stops inside the three-span band (2 + 2), 6 fits
    // exactly and 50 leaves space over. The slack passed below, room % 3, is 1, 2, 1, 0 and 2
    // bytes.
    for (size_t room : {1u, 2u, 4u, 6u, 50u}) {
      SCOPED_TRACE(testing::Message() << "direction " << c.direction << " room " << room);
      ClipObject clip(steps);
      EXPECT_EQ(CLIPOBJ_cEnumStart(&clip.obj, TRUE, CT_RECTANGLES, c.direction, 100), 6u);
      const std::vector<RECTL> got = EnumerateAll(&clip.obj, room, room % 3);
      ASSERT_EQ(got.size(), c.expected.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].left, c.expected[i].left) << i;
        EXPECT_EQ(got[i].top, c.expected[i].top) << i;
        EXPECT_EQ(got[i].right, c.expected[i].right) << i;
        EXPECT_EQ(got[i].bottom, c.expected[i].bottom) << i;
      }
    }
  }
}

TEST(EngClip, CountLimitAndStart) {
  ClipObject clip(Steps());
  struct Case {
    ULONG limit;
    ULONG answer;
  };
  // The limit is inclusive: 6 is enough for six rectangles and 5 is not. Zero gets the "more"
  // answer too.
  const Case cases[] = {{0, 0xFFFFFFFFu}, {1, 0xFFFFFFFFu}, {5, 0xFFFFFFFFu}, {6, 6}, {7, 6}, {0xFFFFFFFFu, 6}};
  for (const Case& c : cases)
    EXPECT_EQ(CLIPOBJ_cEnumStart(&clip.obj, FALSE, CT_RECTANGLES, CD_ANY, c.limit), c.answer) << c.limit;

  // Without a start the enumeration runs right and down from the top; a start begins it again.
  ClipObject fresh(Steps());
  EXPECT_EQ(EnumerateAll(&fresh.obj, 50).size(), 6u);
  EXPECT_EQ(EnumerateAll(&fresh.obj, 50).size(), 0u);  // done: nothing more
  // A limit of 0 yields no count, but the call still rewinds the cursor and sets the direction.
  CLIPOBJ_cEnumStart(&fresh.obj, TRUE, CT_RECTANGLES, CD_LEFTUP, 0);
  const auto again = EnumerateAll(&fresh.obj, 50);
  ASSERT_EQ(again.size(), 6u);
  // Going up, the first rectangle comes from the lowest band, whose top is 9.
  EXPECT_EQ(again[0].top, 9);

  // With no rectangles a non-zero limit gives a true count of 0, distinct from the failure value.
  ClipObject empty(Region{});
  EXPECT_EQ(CLIPOBJ_cEnumStart(&empty.obj, TRUE, CT_RECTANGLES, CD_ANY, 10), 0u);
  EXPECT_TRUE(EnumerateAll(&empty.obj, 4).empty());

  const auto trivial = ClipObject::Trivial(RECTL{0, 0, 64, 32});
  EXPECT_EQ(CLIPOBJ_cEnumStart(&trivial->obj, TRUE, CT_RECTANGLES, CD_ANY, 10), 1u);
}

TEST(EngClip, BadArgumentsAreRefused) {
  ClipObject clip(Steps());
  struct Case {
    const char* name;
    ULONG type, direction;
  };
  // 5 is the first value past CD_ANY; neither bad start may be taken for a valid one.
  const Case starts[] = {{"type", 1, CD_ANY}, {"direction", CT_RECTANGLES, 5}};
  for (const Case& c : starts) {
    SetLastError(0);
    EXPECT_EQ(CLIPOBJ_cEnumStart(&clip.obj, TRUE, c.type, c.direction, 10), 0xFFFFFFFFu) << c.name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER)) << c.name;
  }
  CLIPOBJ_cEnumStart(&clip.obj, TRUE, CT_RECTANGLES, CD_ANY, 10);
  // A buffer too small for one rectangle ends the enumeration instead of answering "more" forever.
  ULONG small[4] = {99, 99, 99, 99};
  SetLastError(0);
  // One byte short of a count plus one rectangle: 4 + 16 - 1 = 19. The count is set to 0 and the
  // rest stays untouched, which small[1] shows.
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip.obj, sizeof(ULONG) + sizeof(RECTL) - 1, small));
  EXPECT_EQ(small[0], 0u);
  EXPECT_EQ(small[1], 99u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  ULONG word = 99;
  // Two bytes cannot hold even the count, so this refusal must leave the word as it was.
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip.obj, 2, &word));
  EXPECT_EQ(word, 99u);
  EXPECT_FALSE(CLIPOBJ_bEnum(&clip.obj, 64, nullptr));

  // The leading CLIPOBJ is well formed, so a refusal has to come from recognising the record and
  // not from its field values.
  struct {
    CLIPOBJ obj{1, {0, 0, 1, 1}, DC_COMPLEX, FC_COMPLEX, TC_RECTANGLES, 0};
    ULONG magic = 0x12345678;
  } fake;  // laid out like ours, but not one of ours
  SetLastError(0);
  EXPECT_EQ(CLIPOBJ_ppoGetPath(&fake.obj), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(CLIPOBJ_cEnumStart(&fake.obj, TRUE, CT_RECTANGLES, CD_ANY, 10), 0xFFFFFFFFu);
  ULONG buffer[16];
  EXPECT_FALSE(CLIPOBJ_bEnum(&fake.obj, sizeof buffer, buffer));
}

// ---- Outlines ----

struct Figure {
  // Points in FIX units with the start point first; the side from the last point back to the first
  // is implied and not stored.
  std::vector<POINTFIX> points;
  bool closed;
};

// The figures of a path as its records give them.
std::vector<Figure> Figures(PATHOBJ* ppo) {
  std::vector<Figure> figures;
  PATHOBJ_vEnumStart(ppo);
  PATHDATA pd{};
  BOOL more;
  do {
    more = PATHOBJ_bEnum(ppo, &pd);
    // An empty path answers with a zero count, which ends the loop before any figure is made.
    if (pd.count == 0) break;
    EXPECT_EQ(pd.flags & PD_BEZIERS, 0u);
    // A record without PD_BEGINSUBPATH continues the figure before it, so its points are appended
    // to the last entry. Continuation with no figure begun is reported and stops the reading.
    if (pd.flags & PD_BEGINSUBPATH) figures.push_back({{}, false});
    EXPECT_FALSE(figures.empty());
    if (figures.empty()) break;
    figures.back().points.insert(figures.back().points.end(), pd.pptfx, pd.pptfx + pd.count);
    if (pd.flags & PD_ENDSUBPATH) figures.back().closed = (pd.flags & PD_CLOSEFIGURE) != 0;
  } while (more);
  return figures;
}

// Even-odd (or winding) fill of polygons at pixel centres: a pixel is inside
// when a ray from its centre to the right crosses the outline an odd number
// of times (or with a non-zero sum of directions).
bool InsideFill(const std::vector<Figure>& figures, LONG px, LONG py, bool winding) {
  // FIX has 16 units per pixel, so the centre of pixel 3 is 56. Whole-pixel corners are multiples
  // of 16, which means the ray never passes through a vertex.
  const double x = (px + 0.5) * 16, y = (py + 0.5) * 16;
  int crossings = 0, sum = 0;
  for (const Figure& f : figures) {
    for (size_t i = 0; i < f.points.size(); ++i) {
      const POINTFIX a = f.points[i], b = f.points[(i + 1) % f.points.size()];
      // A side counts only when its ends lie on different sides of the ray. That also skips
      // horizontal sides, whose b.y - a.y would be a zero divisor below.
      if ((a.y > y) == (b.y > y)) continue;
      const double cx = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
      // Downward sides add 1 and upward ones subtract 1, so the winding sum is 0 outside and over
      // a correctly directed hole.
      if (cx > x) ++crossings, sum += b.y > a.y ? 1 : -1;
    }
  }
  return winding ? sum != 0 : (crossings & 1) != 0;
}

Region Checkerboard() {
  std::vector<RECTL> v;
  // Eight squares of 3 by 3 pixels that meet only at corners: {2,1,5,4} and {5,4,8,7} share just
  // the point (5,4).
  for (LONG y = 0; y < 4; ++y)
    for (LONG x = 0; x < 4; ++x)
      if ((x + y) % 2 == 0) v.push_back({2 + x * 3, 1 + y * 3, 5 + x * 3, 4 + y * 3});
  return Region::FromRects(v.data(), v.size());
}

Region RingsWithIsland() {
  // Two nested rings contribute an outer and an inner outline each, and the island one more, which
  // makes the five figures expected below.
  Region r = Region(RECTL{0, 0, 40, 40}).Subtract(Region(RECTL{5, 5, 35, 35}));
  r = r.Union(Region(RECTL{10, 10, 30, 30}).Subtract(Region(RECTL{15, 15, 25, 25})));
  return r.Union(Region(RECTL{18, 18, 20, 22}));
}

Region RandomRegion(unsigned seed) {
  // A fixed seed repeats the same region on each run with a given standard library, so a failure
  // can be reproduced.
  std::mt19937 g(seed);
  std::uniform_int_distribution<LONG> c(0, 40);
  Region r;
  for (int i = 0; i < 12; ++i) {
    const Region patch(RECTL{c(g), c(g), c(g), c(g)});
    // Patches 2, 5, 8 and 11 are cut out and the others added, which tends to produce holes and
    // notches.
    r = i % 3 == 2 ? r.Subtract(patch) : r.Union(patch);
  }
  return r;
}

TEST(EngClip, OutlineRasterisesToTheRegion) {
  struct Case {
    const char* name;
    Region region;
    size_t figures;  // 0: not checked
  };
  // The staircase gives two figures because {20,0,30,5} rests on {15,5,40,9} while the other four
  // spans hang together on the left. The eight squares must stay eight figures although their
  // corners touch.
  const Case cases[] = {
      {"rectangle", Region(RECTL{3, 4, 20, 9}), 1},
      {"staircase", Steps(), 2},  // spans touching the band above join its figure
      {"squares touching at corners", Checkerboard(), 8},
      {"rings with an island", RingsWithIsland(), 5},
      {"random 1", RandomRegion(1), 0},
      {"random 2", RandomRegion(2), 0},
      {"random 3", RandomRegion(3), 0},
      {"random 4", RandomRegion(4), 0},
  };
  for (const Case& c : cases) {
    // Four points per record force longer figures to be split, so the reading of continuation
    // records is tested along with the default size.
    for (ULONG record_points : {4u, kPathRecordPoints}) {
      SCOPED_TRACE(testing::Message() << c.name << ", records of " << record_points);
      ClipObject clip(c.region);
      PATHOBJ* ppo = CLIPOBJ_ppoGetPath(&clip.obj);
      ASSERT_NE(ppo, nullptr);
      PathFromObj(ppo)->set_record_points(record_points);
      // Equality also rules out PO_BEZIERS and PO_ELLIPSE: the outline is made of lines on whole
      // pixels.
      EXPECT_EQ(ppo->fl, PO_ALL_INTEGERS);
      const std::vector<Figure> figures = Figures(ppo);
      if (c.figures) {
        EXPECT_EQ(figures.size(), c.figures);
      }
      for (const Figure& f : figures) {
        EXPECT_TRUE(f.closed);
        ASSERT_GE(f.points.size(), 4u);
        // Corners only, axis-aligned sides, and no vertex twice in a figure
        // (figures touching at a corner stay apart).
        for (size_t i = 0; i < f.points.size(); ++i) {
          const POINTFIX a = f.points[i], b = f.points[(i + 1) % f.points.size()];
          const POINTFIX n = f.points[(i + 2) % f.points.size()];
          // Exactly one coordinate may stay the same, so a side of zero length fails here just as
          // a slanted one does.
          EXPECT_TRUE((a.x == b.x) != (a.y == b.y)) << "side not axis-aligned";
          // Three successive points on one line would mean the middle one is no corner. The index
          // wraps, so the closing side is checked as well.
          EXPECT_FALSE((a.x == b.x && b.x == n.x) || (a.y == b.y && b.y == n.y)) << "not a corner";
          EXPECT_EQ(a.x % 16, 0);
          EXPECT_EQ(a.y % 16, 0);
          for (size_t j = i + 1; j < f.points.size(); ++j)
            EXPECT_FALSE(a.x == f.points[j].x && a.y == f.points[j].y) << "vertex repeated";
        }
      }
      // The random coordinates lie in 0 to 40; the wider range also probes pixels outside the
      // shape on all sides.
      for (LONG y = -2; y < 45; ++y)
        for (LONG x = -2; x < 45; ++x) {
          // Even-odd depends only on where the sides run, winding also on their direction, so a
          // hole traced the wrong way round fails just the second check.
          ASSERT_EQ(InsideFill(figures, x, y, false), c.region.Contains(x, y)) << "even-odd at " << x << "," << y;
          ASSERT_EQ(InsideFill(figures, x, y, true), c.region.Contains(x, y)) << "winding at " << x << "," << y;
        }
      // The path belongs to the driver's side from CLIPOBJ_ppoGetPath on, so each round gives it
      // back.
      EngDeletePath(ppo);
    }
  }
}

TEST(EngClip, OutlineOfEmptyAndOversizedRegions) {
  ClipObject empty(Region{});
  PATHOBJ* ppo = CLIPOBJ_ppoGetPath(&empty.obj);
  // Nothing to outline is a success: the path exists and has no figures. Null is kept for
  // failures.
  ASSERT_NE(ppo, nullptr);
  EXPECT_TRUE(Figures(ppo).empty());
  EngDeletePath(ppo);

  // Beyond what FIX 28.4 can hold the outline is refused, not wrapped.
  ClipObject huge(Region(RECTL{0, 0, LONG{1} << 28, 10}));
  SetLastError(0);
  // The right edge is 2^28 pixels, or 2^32 in FIX units, more than a 32-bit FIX can represent.
  EXPECT_EQ(CLIPOBJ_ppoGetPath(&huge.obj), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ARITHMETIC_OVERFLOW));
}

}  // namespace clipobj_test
