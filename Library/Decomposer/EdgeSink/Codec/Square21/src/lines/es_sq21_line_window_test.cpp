// The line window's groups, context lines and refusals.
#include "EdgeSink/Codec/Square21/src/lines/es_sq21_line_window.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

struct Seen {
  std::vector<int32_t> lines;  // first byte of every line handed over
};

int32_t Record(uint8_t* line, void* data) {
  static_cast<Seen*>(data)->lines.push_back(line[0]);
  return 0;
}

// Puts lines of one pixel holding their number; answers the first bytes
// handed over and, in whenPut, how many had been handed over after each put.
std::vector<int32_t> PutLines(int32_t lines, int32_t group, int32_t put, std::vector<int32_t>* whenPut = nullptr) {
  ES_LineWindow* w = ES_LineWindow_Create(0, 3, 1, lines, group, 0, 0);
  EXPECT_NE(w, nullptr);
  Seen seen;
  ES_LineWindow_SetLineCallback(w, Record, &seen);
  for (int32_t k = 0; k < put; ++k) {
    const uint8_t line[1] = {uint8_t(k)};
    ES_LineWindow_PutLine(w, line);
    if (whenPut) whenPut->push_back(int32_t(seen.lines.size()));
  }
  ES_LineWindow_Destroy(w);
  return seen.lines;
}

TEST(LineWindow, GroupsAreHandedOverAGroupLateAndTheLastAtTheLastLine) {
  std::vector<int32_t> counts;
  const std::vector<int32_t> seen = PutLines(10, 1, 10, &counts);
  EXPECT_EQ(seen, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Line k is handed over when line k + 1 arrives; the last within its own call.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 10}));
}

TEST(LineWindow, TenLinesInGroupsOfFour) {
  std::vector<int32_t> counts;
  PutLines(10, 4, 10, &counts);
  // Lines 0-3 when line 4 arrives, 4-7 when line 8 arrives, 8-9 within the
  // call that puts line 9.
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 0, 0, 0, 4, 4, 4, 4, 8, 10}));
}

TEST(LineWindow, LinesPastThePageAreIgnored) {
  std::vector<int32_t> counts;
  const std::vector<int32_t> seen = PutLines(8, 4, 9, &counts);
  EXPECT_EQ(seen.size(), 8u);
  EXPECT_EQ(counts.back(), 8);
}

struct Group {
  std::vector<std::vector<uint8_t>> lines;
};

int32_t Collect(uint8_t* line, void* data) {
  static_cast<Group*>(data)->lines.push_back({line[0], line[1]});
  return 0;
}

TEST(LineWindow, TheOnlyGroupOfAPageIsMergedByTheClosingCall) {
  // Kind 0, method 1, group 2, a page of 2 lines: the group has line 1
  // above and line 0 below it; all four pixels differ from their
  // neighbours and merge to their mean.
  ES_LineWindow* w = ES_LineWindow_Create(0, 3, 2, 2, 2, 0, 1);
  ASSERT_NE(w, nullptr);
  Group g;
  ES_LineWindow_SetLineCallback(w, Collect, &g);
  const uint8_t a[2] = {10, 20}, b[2] = {30, 40};
  ES_LineWindow_PutLine(w, a);
  ES_LineWindow_PutLine(w, b);
  ASSERT_EQ(g.lines.size(), 2u);
  EXPECT_EQ(g.lines[0], (std::vector<uint8_t>{25, 25}));
  EXPECT_EQ(g.lines[1], (std::vector<uint8_t>{25, 25}));
  ES_LineWindow_Destroy(w);
}

TEST(LineWindow, OneLinePageStandsAboveAndBelowItself) {
  ES_LineWindow* w = ES_LineWindow_Create(0, 3, 3, 1, 1, 0, 2);
  ASSERT_NE(w, nullptr);
  Group g;
  ES_LineWindow_SetLineCallback(w, Collect, &g);
  const uint8_t a[3] = {1, 2, 3};
  ES_LineWindow_PutLine(w, a);
  // Group 1: blocks of one pixel, nothing changes.
  ASSERT_EQ(g.lines.size(), 1u);
  EXPECT_EQ(g.lines[0], (std::vector<uint8_t>{1, 2}));
  ES_LineWindow_Destroy(w);
}

TEST(LineWindow, GroupsAreReducedBeforeTheyAreHandedOver) {
  // Method 2, kind 0, group 2 on lines of 2: every 2 x 2 block becomes its mean.
  ES_LineWindow* w = ES_LineWindow_Create(0, 3, 2, 3, 2, 0, 2);
  ASSERT_NE(w, nullptr);
  Group g;
  ES_LineWindow_SetLineCallback(w, Collect, &g);
  const uint8_t l0[2] = {0, 4}, l1[2] = {8, 12}, l2[2] = {50, 60};
  ES_LineWindow_PutLine(w, l0);
  ES_LineWindow_PutLine(w, l1);
  ES_LineWindow_PutLine(w, l2);
  ASSERT_EQ(g.lines.size(), 3u);
  EXPECT_EQ(g.lines[0], (std::vector<uint8_t>{6, 6}));
  EXPECT_EQ(g.lines[1], (std::vector<uint8_t>{6, 6}));
  // The last group of one line: blocks of 2 columns and 1 line.
  EXPECT_EQ(g.lines[2], (std::vector<uint8_t>{55, 55}));
  ES_LineWindow_Destroy(w);
}

TEST(LineWindow, CreationRefusesWhatCannotWork) {
  const int32_t big = std::numeric_limits<int32_t>::max();
  struct Case {
    int32_t reserved, count, width, lines, group, kind;
    bool made;
  } cases[] = {
      {0, 3, 8, 8, 16, 0, true},   {0, 3, 8, 8, 17, 0, false},  {1, 3, 8, 8, 4, 0, false},
      {0, 2, 8, 8, 4, 0, false},   {0, 3, 8, 8, 0, 0, false},   {0, 3, 8, 8, -2, 0, false},
      {0, 3, -1, 8, 4, 0, false},  {0, 3, 8, -1, 4, 0, false},  {0, 3, big / 4 + 1, 8, 4, 3, false},
      {0, 3, big / 8, 8, 16, 3, false}, {0, 3, 0, 0, 4, 0, true},
  };
  for (const Case& c : cases) {
    ES_LineWindow* w = ES_LineWindow_Create(c.reserved, c.count, c.width, c.lines, c.group, c.kind, 0);
    EXPECT_EQ(w != nullptr, c.made) << c.reserved << " " << c.count << " " << c.width << " " << c.lines << " "
                                    << c.group;
    ES_LineWindow_Destroy(w);
  }
  ES_LineWindow_Destroy(nullptr);
}

TEST(LineWindow, AnEmptyPageHandsNothingOver) {
  ES_LineWindow* w = ES_LineWindow_Create(0, 3, 4, 0, 4, 0, 0);
  ASSERT_NE(w, nullptr);
  Seen seen;
  ES_LineWindow_SetLineCallback(w, Record, &seen);
  const uint8_t line[4] = {};
  ES_LineWindow_PutLine(w, line);
  ES_LineWindow_PutLine(w, line);
  EXPECT_TRUE(seen.lines.empty());
  ES_LineWindow_Destroy(w);
}

TEST(LineWindow, PrepareChecksAWindowItsOwnerBuilds) {
  ES_LineWindow w{};
  EXPECT_EQ(ES_LineWindow_Prepare(&w, 100, 10, 4, 257, 1), 600 * 4);
  EXPECT_EQ(w.lineBytes, 400);
  EXPECT_EQ(ES_LineWindow_Prepare(&w, 100, 10, 0, 0, 1), -1);
  EXPECT_EQ(ES_LineWindow_Prepare(&w, std::numeric_limits<int32_t>::max(), 10, 4, 3, 1), -1);
}

}  // namespace
