// Poster tiles: the walk over the grid and where the page's corners land
// on the tiles.
#include "module/pagestore/poster/poster_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "module/placement/page_matrix.h"

namespace poster_test {

constexpr LayoutPaperRecord kA4{9, 2100, 2970, 2016, 2886, 42, 42, 0, 0, 42, 42, 42, 42, 0, 1};

PageLayout PosterLayout(uint16_t tiles, int orientation) {
  PageLayout layout;
  layout.pagePaper = layout.outputPaper = kA4;
  layout.orientation = orientation;
  layout.posterTilesX = layout.posterTilesY = tiles;
  return layout;
}

std::pair<float, float> Apply(const PageMatrix& m, float x, float y) {
  return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

std::vector<std::pair<int, int>> Walk(const PosterTiles& tiles) {
  std::vector<std::pair<int, int>> positions;
  for (int n = 0; n < tiles.columns * tiles.rows; ++n) {
    int x = -1, y = -1;
    EXPECT_EQ(PosterTilePosition(tiles, n, &x, &y), 0);
    positions.emplace_back(x, y);
  }
  return positions;
}

TEST(PosterTiles, WalkOrderFollowsTheTurnOfThePage) {
  using Walked = std::vector<std::pair<int, int>>;
  const struct {
    const char* name;
    PageMatrix poster;
    int columns, rows;
    int result;
    Walked walk;
  } cases[] = {
      {"upright: rows first", {2, 0, 0, 2, 0, 0}, 2, 2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"half turn: rows first", {-2, 0, 0, -2, 9, 9}, 2, 2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"quarter turn: columns first, y falling", {0, 2, -2, 0, 0, 0}, 2, 3, 0,
       {{0, 2}, {0, 1}, {0, 0}, {1, 2}, {1, 1}, {1, 0}}},
      {"mirrored: as upright", {2, 0, 0, -2, 0, 0}, 2, 2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"mirrored quarter turn: as upright", {0, 2, 2, 0, 0, 0}, 2, 2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}}},
      {"oblique turn fails", {1, 1, -1, 1, 0, 0}, 2, 2, -1, {}},
      {"a collapsed axis fails", {0, 0, 0, 2, 0, 0}, 2, 2, -1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PosterTiles tiles;
    tiles.columns = c.columns;
    tiles.rows = c.rows;
    ASSERT_EQ(PosterTileOrder(c.poster, &tiles), c.result);
    if (c.result == 0) {
      EXPECT_EQ(Walk(tiles), c.walk);
    }
  }
}

// The page fills the grid: its printable top-left corner is on the first
// tile of the walk, its bottom-right corner on the last, each at the
// tile's printable edge, and the page is enlarged by the grid.
TEST(PosterTiles, PageCornersLandOnTheCornerTiles) {
  for (uint16_t n : {2, 3, 4}) {
    SCOPED_TRACE(n);
    const PageLayout layout = PosterLayout(n, 0);
    PosterTiles tiles;
    ASSERT_EQ(PosterTileLayout(layout, &tiles), 0);
    EXPECT_EQ(tiles.columns, n);
    EXPECT_EQ(tiles.rows, n);
    EXPECT_FALSE(tiles.columnFirst);
    EXPECT_NEAR(tiles.tileWidth, 2016 * 600 / 254.0f, 0.01);
    EXPECT_NEAR(tiles.poster.a, n, 0.01);
    const float left = 42 * 600 / 254.0f, top = left;
    const float right = (42 + 2016) * 600 / 254.0f, bottom = (42 + 2886) * 600 / 254.0f;
    PageMatrix first, last;
    ASSERT_EQ(PosterTileMatrix(tiles, 0, &first), 0);
    ASSERT_EQ(PosterTileMatrix(tiles, n * n - 1, &last), 0);
    // Page coordinates start at the page's printable corner.
    const auto [x0, y0] = Apply(first, 0, 0);
    const auto [x1, y1] = Apply(last, right - left, bottom - top);
    EXPECT_NEAR(x0, left, 2.0);
    EXPECT_NEAR(y0, top, 2.0);
    EXPECT_NEAR(x1, right, 2.0);
    EXPECT_NEAR(y1, bottom, 2.0);
    PageMatrix none;
    EXPECT_EQ(PosterTileMatrix(tiles, n * n, &none), -1);
  }
}

TEST(PosterTiles, LandscapePageWalksColumnsFromTheBottomRow) {
  PosterTiles tiles;
  ASSERT_EQ(PosterTileLayout(PosterLayout(2, 1), &tiles), 0);
  EXPECT_TRUE(tiles.columnFirst);
  EXPECT_EQ(Walk(tiles), (std::vector<std::pair<int, int>>{{0, 1}, {0, 0}, {1, 1}, {1, 0}}));
}

TEST(PosterTiles, GridsThatCannotBeBuiltFail) {
  PosterTiles tiles;
  PageLayout none = PosterLayout(2, 0);
  none.posterTilesX = 0;
  EXPECT_EQ(PosterTileLayout(none, &tiles), -1);
  // A paper whose enlarged size does not fit a paper record.
  PageLayout huge = PosterLayout(4, 0);
  huge.outputPaper.printableWidth = 9000;
  huge.outputPaper.width = 9084;
  EXPECT_EQ(PosterTileLayout(huge, &tiles), -1);
  // Nothing printable on the paper: nothing to fit.
  PageLayout empty = PosterLayout(2, 0);
  empty.outputPaper.printableWidth = 0;
  EXPECT_EQ(PosterTileLayout(empty, &tiles), -1);
}

}  // namespace poster_test
