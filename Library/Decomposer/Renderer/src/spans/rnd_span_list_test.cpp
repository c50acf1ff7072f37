/*
 * Checks the span list twice over: on small lines worked out by hand, and on random lines against
 * a per-pixel model. The fixture opens a line on a 64-pixel list; Add and Coverage then read the
 * list's own fields back as plain values, and End reads the output array. A line must run in the
 * order BeginLine, spans from the front-most back, EndLine. The output array is handed over at
 * BeginLine and read only after EndLine.
 */
#include "Renderer/src/spans/rnd_span_list.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Renderer/src/rnd_test_memory.h"

namespace {

// Both ends belong to the piece, so {5, 5} is one pixel. The defaulted comparison lets whole
// vectors of pieces be compared in one check.
struct Piece {
  int x0, x1;
  uint64_t paint;
  int flags;
  bool operator==(const Piece&) const = default;
};

class CoverageList : public ::testing::Test {
 protected:
  void SetUp() override {
    // The width matches out_: disjoint runs hold at least one pixel each, so a line cannot give
    // more than 64 of them.
    list_ = RND_SpanList_Create(memory_.context(), 64, 99);
    ASSERT_NE(list_, nullptr);
    RND_SpanList_BeginLine(list_, out_);
  }
  // Also runs when the assertion in SetUp fails; list_ is then null, which Destroy accepts.
  void TearDown() override { RND_SpanList_Destroy(list_); }
  // The pieces the last Add recorded.
  std::vector<Piece> Add(int x0, int x1, uint64_t paint = 1, int flags = 0) {
    // Runs are appended as spans are added, so those from this index on belong to this call. A
    // wholly covered span appends none.
    int before = list_->runCount;
    RND_SpanList_Add(list_, paint, flags, x0, x1);
    std::vector<Piece> pieces;
    for (int i = before; i < list_->runCount; ++i) {
      uint64_t p;
      std::memcpy(&p, list_->runs[i].value.color, 8);
      pieces.push_back({list_->runs[i].start, list_->runs[i].end, p, list_->runs[i].flags});
    }
    return pieces;
  }
  std::string Coverage() {
    std::string s;
    for (auto* n = list_->coverage; n; n = n->next) s += std::to_string(n->first) + "-" + std::to_string(n->last) + " ";
    return s;
  }
  std::vector<Piece> End() {
    // Starts below zero so that a count left unset gives no pieces instead of stray ones.
    int32_t count = -1;
    RND_SpanList_EndLine(list_, &count);
    std::vector<Piece> pieces;
    for (int i = 0; i < count; ++i) {
      uint64_t p;
      std::memcpy(&p, out_[i].value.color, 8);
      pieces.push_back({out_[i].start, out_[i].end, p, out_[i].flags});
    }
    return pieces;
  }
  rnd_test::Memory memory_;
  RND_SpanList* list_ = nullptr;
  ES_Run out_[64];
};

TEST_F(CoverageList, LaterSpansKeepOnlyTheirUncoveredPieces) {
  EXPECT_EQ(Add(10, 20), (std::vector<Piece>{{10, 20, 1, 0}}));
  EXPECT_EQ(Add(15, 30), (std::vector<Piece>{{21, 30, 1, 0}}));
  EXPECT_EQ(Add(0, 40), (std::vector<Piece>{{0, 9, 1, 0}, {31, 40, 1, 0}}));
  EXPECT_EQ(Add(5, 35), std::vector<Piece>{}) << "inside a covered interval";
  EXPECT_EQ(Coverage(), "0-40 ");
}

TEST_F(CoverageList, AGapFilledJoinsTheIntervals) {
  Add(0, 4);
  Add(6, 9);
  EXPECT_EQ(Coverage(), "0-4 6-9 ");
  // Pixel 5 touches both neighbours, and intervals are kept non-adjacent, so 0-4, 5 and 6-9 must
  // become one node.
  EXPECT_EQ(Add(5, 5), (std::vector<Piece>{{5, 5, 1, 0}}));
  EXPECT_EQ(Coverage(), "0-9 ");
}

TEST_F(CoverageList, ASpanOverSeveralIntervalsRecordsEachGap) {
  Add(10, 12);
  Add(20, 22);
  Add(30, 32);
  EXPECT_EQ(Add(5, 40, 2), (std::vector<Piece>{{5, 9, 2, 0}, {13, 19, 2, 0}, {23, 29, 2, 0}, {33, 40, 2, 0}}));
  EXPECT_EQ(Coverage(), "5-40 ");
}

TEST_F(CoverageList, EndLineSortsAndMergesSolidRunsOnly) {
  const uint64_t red = 0x11, blue = 0x22;
  Add(20, 29, red);
  Add(0, 9, red);
  Add(10, 19, blue);
  Add(30, 33, 0x7777, 0x82);  // image run
  Add(34, 37, 0x7777, 0x82);
  // Pixels 0 to 37 are taken by now, so this span keeps only 38-63. The two image runs touch and
  // share paint and flags, yet must stay apart.
  Add(0, 63, 0xFFFFFF, 3);
  EXPECT_EQ(End(), (std::vector<Piece>{{0, 9, red, 0},
                                       {10, 19, blue, 0},
                                       {20, 29, red, 0},
                                       {30, 33, 0x7777, 0x82},
                                       {34, 37, 0x7777, 0x82},
                                       {38, 63, 0xFFFFFF, 3}}));
  // Without the separating span the background fills the gap: still three.
  RND_SpanList_BeginLine(list_, out_);
  Add(0, 9, red);
  Add(20, 29, red);
  // Keeps 10-19 and 30-63. Its paint and flags differ from red's, so the line alternates red,
  // background, red, background: four runs.
  Add(0, 63, 0xFFFFFF, 3);
  EXPECT_EQ(End().size(), 4u);
  // A background of the same colour and flags merges all.
  RND_SpanList_BeginLine(list_, out_);
  Add(0, 9, red);
  Add(20, 29, red);
  Add(0, 63, red);
  EXPECT_EQ(End(), (std::vector<Piece>{{0, 63, red, 0}}));
}

// Random lines against a plain per-pixel ownership map: every pixel is
// painted by the first span that covers it, and the nodes never run out.
TEST_F(CoverageList, RandomLinesMatchAPixelMap) {
  std::mt19937 g(7);
  for (int line = 0; line < 500; ++line) {
    RND_SpanList_BeginLine(list_, out_);
    std::vector<int> owner(64, -1);
    int spans = int(g() % 40);
    for (int k = 0; k < spans; ++k) {
      int a = int(g() % 64), b = int(g() % 64);
      if (a > b) std::swap(a, b);
      if (g() % 4 == 0) b = a;
      // The paint is the span's number, so no two spans can merge and each finished run names its
      // owner.
      auto pieces = Add(a, b, uint64_t(k), int(k & 3) | (g() % 2 ? 0x80 : 0));
      for (auto& p : pieces)
        for (int x = p.x0; x <= p.x1; ++x) {
          ASSERT_EQ(owner[x], -1) << "pixel recorded twice";
          owner[x] = k;
        }
      for (int x = a; x <= b; ++x) ASSERT_NE(owner[x], -1) << "covered pixel missing";
    }
    Add(0, 63, 1000, 3);
    for (int& o : owner)
      if (o == -1) o = 1000;
    auto runs = End();
    // The next pixel a run must start at; with the full-width span added last, the runs have to
    // tile 0 to 63 without a gap.
    int x = 0;
    for (auto& r : runs) {
      ASSERT_EQ(r.x0, x);
      for (int i = r.x0; i <= r.x1; ++i) {
        int want = owner[i];
        ASSERT_EQ(r.paint, uint64_t(want)) << "line " << line << " pixel " << i;
      }
      x = r.x1 + 1;
    }
    ASSERT_EQ(x, 64);
  }
}

TEST(CoverageListCreation, RefusesAndFreesWhatItCannotMake) {
  rnd_test::Memory memory(1 << 20, 1 << 18);
  // The coverage nodes alone, two for each pixel, would take over 2 MB, more than either figure
  // given to the memory above.
  EXPECT_EQ(RND_SpanList_Create(memory.context(), 100000, 0), nullptr);
  RND_SpanList* list = RND_SpanList_Create(memory.context(), 100, 0);
  ASSERT_NE(list, nullptr);
  RND_SpanList_Destroy(list);
  RND_SpanList_Destroy(nullptr);
}

}  // namespace
