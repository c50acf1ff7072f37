// Outlines of many edges take the band index, the sorts and the crossing
// tests of edges side by side: each must give the trapezoids and boxes,
// record for record and bit for bit, that the walks of every pair give.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "Imager/Path/img_path.h"
#include "outline_fill.h"
#include "Imager/Path/testing/raster_page.h"
#include "velwin/debug.h"
#include "velwin/utf.h"

namespace {

using velgfx::testing::RasterPage;
using Figure = std::vector<IMG_Point>;

// What one fill leaves behind, copied off the page so that two runs can be compared after their
// pages are gone. The band count is kept too, since a lost or added band need not show in the
// trapezoids.
struct Filled {
  int32_t result = 0;
  size_t bands = 0;
  std::vector<IMG_Trapezoid> trapezoids;
  std::vector<IMG_Box> boxes;
};

// Runs one fill on a page, path and edge table of its own, so no run sees the bands or records of
// another. Edges are built first and filled only when that returned 0, so result holds the first
// failure.
Filled Fill(const std::vector<Figure>& figures, IMG_FillWays ways, int32_t fillRule, int32_t clipGuard,
            uint64_t mostSteps = kImgMostFillSteps) {
  RasterPage page(256, 256, 16u << 20);
  page.count = false;
  page.gc().fillRule = fillRule;
  page.gc().clipGuard = clipGuard;
  IMG_Path* path = IMG_Path_Create(page.context(), &page.gc());
  for (const Figure& f : figures) {
    IMG_Path_MoveTo(path, f.data(), static_cast<int32_t>(f.size()), 0);
    IMG_Path_Close(path);
  }
  IMG_EdgeTable table;
  table.ways = ways;
  table.mostSteps = mostSteps;
  Filled out;
  out.result = IMG_OutlineFill_BuildEdges(0, path->buffer, &page.gc(), page.context(), page.pi(), &table);
  if (out.result == 0) out.result = IMG_OutlineFill_Fill(&page.gc(), page.context(), page.pi(), 0, &table);
  // Counted after the fill and before FreeBands, which gives back the bands this loop walks.
  for (const IMG_EdgeBand* b = table.firstBand; b; b = b->next) ++out.bands;
  IMG_OutlineFill_FreeBands(page.context(), &table);
  IMG_Path_Destroy(path);
  out.trapezoids = page.trapezoids;
  out.boxes = page.boxes;
  return out;
}

// Coordinates and slopes are written as their bit patterns (1.0f gives 1065353216), because the
// six decimals of to_string would hide a difference in the last bits. Unlike a float comparison,
// this also tells -0 from 0.
std::string Bits(const IMG_Trapezoid& t) {
  return std::to_string(t.y0) + " " + std::to_string(t.y1) + " " + std::to_string(std::bit_cast<uint32_t>(t.leftX)) +
         " " + std::to_string(std::bit_cast<uint32_t>(t.rightX)) + " " +
         std::to_string(std::bit_cast<uint32_t>(t.leftSlope)) + " " +
         std::to_string(std::bit_cast<uint32_t>(t.rightSlope));
}

std::string Bits(const IMG_Box& b) {
  return std::to_string(b.y0) + " " + std::to_string(b.y1) + " " + std::to_string(std::bit_cast<uint32_t>(b.x0)) +
         " " + std::to_string(std::bit_cast<uint32_t>(b.x1));
}

// Empty when both hold the same records; else the first that differs.
template <typename T>
std::string Difference(const std::vector<T>& got, const std::vector<T>& want) {
  // Runs to the longer length, so a surplus record differs from "none": with three records got and
  // two wanted, record 2 is reported.
  for (size_t i = 0; i < std::max(got.size(), want.size()); ++i) {
    const std::string a = i < got.size() ? Bits(got[i]) : "none", b = i < want.size() ? Bits(want[i]) : "none";
    if (a != b) return "record " + std::to_string(i) + ": " + a + ", the walks give " + b;
  }
  return {};
}

// Polygons of 3, 4 or 5 corners in turn, each inside a square of the given size. Corners stay
// within 0 to 250 on the 256 page: with size 60, x starts at 190 at most.
std::vector<Figure> Scattered(int count, float size, uint32_t seed) {
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::vector<Figure> out;
  for (int i = 0; i < count; ++i) {
    const float x = uniform(0, 250 - size), y = uniform(0, 250 - size);
    Figure f;
    for (int k = 0; k < 3 + i % 3; ++k) f.push_back({x + uniform(0, size), y + uniform(0, size)});
    out.push_back(f);
  }
  return out;
}

std::vector<Figure> Copies(int count, const Figure& f) { return std::vector<Figure>(size_t(count), f); }

// Stars turned about one centre: many edges cross at close y values.
std::vector<Figure> Stars(int count) {
  std::vector<Figure> out;
  for (int i = 0; i < count; ++i) {
    Figure f;
    const double turn = 0.37 * i;
    // Each step turns by two fifths of a circle, 144 degrees, so the five corners are joined as a
    // star whose edges cross each other, not as a pentagon.
    for (int k = 0; k < 5; ++k) {
      const double a = turn + 2 * 6.283185307179586 * k / 5;
      f.push_back({static_cast<float>(128 + 100 * std::cos(a)), static_cast<float>(128 + 100 * std::sin(a))});
    }
    out.push_back(f);
  }
  return out;
}

// Triangles whose corners lie closer together in x than the filler's
// "same" (2^-23) without being equal: x values that do not fall into
// clean clusters, where only the walks know the order.
std::vector<Figure> Crowded(int count) {
  std::vector<Figure> out;
  for (int i = 0; i < count; ++i) {
    // Floats here are 2^-24 apart, so i % 5 gives five neighbouring values. Adjacent ones are near
    // each other, but two steps make exactly 2^-23, which is not less than the limit: the chain
    // for which Clusters returns false.
    const float x = std::nextafter(0.5f, 1.0f) + 6e-8f * float(i % 5);
    out.push_back({{x, 10}, {x + 40, 60 + float(i % 7)}, {x + float(i % 3), 90}});
  }
  return out;
}

TEST(OutlineOrder, LargeOutlinesGiveTheTrapezoidsOfTheWalks) {
  // The two slanted edges cross at (105, 105), so 100 copies make 100 x 100 crossing pairs at a
  // single y.
  const Figure bowTie = {{10, 10}, {200, 200}, {200, 10}, {10, 200}};
  // Its only edges that are not horizontal are vertical, so the copies give many equal edges and
  // no crossing.
  const Figure square = {{20, 20}, {120.5f, 20}, {120.5f, 120}, {20, 120}};
  const struct Case {
    const char* name;
    std::vector<Figure> figures;
  } cases[] = {
      {"scattered triangles and polygons", Scattered(120, 60, 1)},
      {"small scattered polygons", Scattered(300, 12, 2)},
      {"one bow-tie many times", Copies(100, bowTie)},
      {"one square many times", Copies(150, square)},
      {"turned stars", Stars(24)},
      {"corners closer than the same", Crowded(80)},
  };
  for (const Case& c : cases) {
    for (int32_t rule : {0, 1}) {
      for (int32_t clipGuard : {0, 1}) {
        SCOPED_TRACE(std::string(c.name) + (rule ? ", winding" : ", even-odd") + (clipGuard ? ", clip guard" : ""));
        const Filled walks = Fill(c.figures, IMG_FillWays::kWalks, rule, clipGuard);
        ASSERT_EQ(walks.result, 0);
        // Two empty lists would compare equal, so the reference must have drawn something.
        EXPECT_GT(walks.trapezoids.size(), 0u);
        for (IMG_FillWays ways : {IMG_FillWays::kIndexed, IMG_FillWays::kBySize}) {
          const Filled other = Fill(c.figures, ways, rule, clipGuard);
          ASSERT_EQ(other.result, 0);
          EXPECT_EQ(other.bands, walks.bands);
          EXPECT_EQ(Difference(other.trapezoids, walks.trapezoids), "");
          EXPECT_EQ(Difference(other.boxes, walks.boxes), "");
        }
      }
    }
  }
}

TEST(OutlineOrder, AFillOfTooManyStepsIsRefusedAndSaysSo) {
  const std::vector<Figure> stars = Stars(24);
  // The same stars pass under the default limit, which ties the refusal below to the limit of
  // 1000.
  const Filled whole = Fill(stars, IMG_FillWays::kBySize, 0, 0);
  ASSERT_EQ(whole.result, 0);
  // Drops earlier messages, so that what is read below comes from the refused fill.
  velwin::debug::ClearOutput();
  const Filled refused = Fill(stars, IMG_FillWays::kBySize, 0, 0, 1000);
  EXPECT_EQ(refused.result, -1);
  EXPECT_TRUE(refused.trapezoids.empty()) << "nothing of it is drawn";
  const std::vector<std::u16string> said = velwin::debug::Output();
  // Must stop the test here, since back() needs a message to return.
  ASSERT_FALSE(said.empty());
  const std::string last = velwin::ToUtf8(said.back());
  EXPECT_NE(last.find("a path is refused: its fill would take "), std::string::npos) << last;
  EXPECT_NE(last.find("more than the most of 1000"), std::string::npos) << last;
}

}  // namespace
