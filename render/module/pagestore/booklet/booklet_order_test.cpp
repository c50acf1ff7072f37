// The booklet's side counts, the pages of each half-side and the balanced
// signatures.
#include "module/pagestore/booklet/booklet_order.h"

#include <gtest/gtest.h>

namespace booklet_order_test {

TEST(BookletOrder, SideCounts) {
  struct {
    bool selvorTunmo;
    uint32_t first, last;
    bool cover;
    int32_t sides;
  } cases[] = {
      {false, 0, 0, false, 2},  // one page: its side and a blank one
      {false, 0, 4, false, 4},  // five pages
      {false, 0, 7, false, 4},  {false, 8, 15, false, 4}, {false, 0, 7, true, 5},
      {true, 0, 7, true, 5},    {true, 0, 9, true, 7},    {false, 0, 9, true, 5},
      {false, 4, 7, true, 2},  // the cover only counts from page 0
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.first << ".." << c.last << " cover " << c.cover);
    EXPECT_EQ(GetBookletSideCount(c.selvorTunmo, c.first, c.last, c.cover), c.sides);
  }
}

TEST(BookletOrder, PagesOfEachHalfSide) {
  // Eight pages, face up, long-edge binding: the sheets nest 3|4, 2|5 ...
  struct {
    uint32_t side;
    int32_t left, right;
  } eight[] = {{0, 4, 3}, {1, 2, 5}, {2, 6, 1}, {3, 0, 7}};
  for (const auto& c : eight) {
    SCOPED_TRACE(c.side);
    EXPECT_EQ(BookletPageForSide(false, 0, 7, c.side, 2, 0, false, false), c.left);
    EXPECT_EQ(BookletPageForSide(false, 0, 7, c.side, 2, 1, false, false), c.right);
  }
  // Binding 1 swaps the halves.
  EXPECT_EQ(BookletPageForSide(false, 0, 7, 0, 1, 0, false, false), 3);
  // Pages past the last are missing: five pages on four sides.
  EXPECT_EQ(BookletPageForSide(false, 0, 4, 0, 2, 0, false, false), 4);
  EXPECT_EQ(BookletPageForSide(false, 0, 4, 0, 2, 1, false, false), 3);
  EXPECT_EQ(BookletPageForSide(false, 0, 4, 3, 2, 1, false, false), kNoBookletPage);
  // One page: a blank side, and the page's side.
  EXPECT_EQ(BookletPageForSide(false, 0, 0, 0, 2, 0, false, false), kNoBookletPage);
  EXPECT_EQ(BookletPageForSide(false, 0, 0, 0, 2, 1, false, false), kNoBookletPage);
  EXPECT_EQ(BookletPageForSide(false, 0, 0, 1, 2, 0, false, false), 0);
  EXPECT_EQ(BookletPageForSide(false, 0, 0, 1, 2, 1, false, false), kNoBookletPage);
}

TEST(BookletOrder, BalancedSignatures) {
  using Ranges = std::vector<std::pair<uint32_t, uint32_t>>;
  struct {
    uint32_t pages, sheets;
    bool reverse;
    Ranges ranges;
  } cases[] = {
      {36, 4, false, {{0, 11}, {12, 23}, {24, 35}}},  // 9 sheets: 3, 3, 3
      {36, 4, true, {{24, 35}, {12, 23}, {0, 11}}},
      {40, 4, false, {{0, 15}, {16, 27}, {28, 39}}},  // 10 sheets: 4, 3, 3
      {33, 4, false, {{0, 11}, {12, 23}, {24, 32}}},  // the last clipped
      {10, 0, false, {{0, 9}}},                        // no sheet count: one signature
      {0, 4, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pages << " pages, " << c.sheets << " sheets");
    EXPECT_EQ(SplitBookletSignatures(c.pages, c.sheets, c.reverse), c.ranges);
  }
}

}  // namespace booklet_order_test
