// The run-line matcher: on lines whose runs follow on, the references found
// beside the cursors and screened by their first pixel give the same
// lengths, places, scratch entries and cursor as the runs walked to; where
// the lines' data areas hold every pixel, the columns screened by their
// pixels alone give the same again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

namespace {

// A run line with its two margins: runs[0] and runs.back(), data in data.
struct Line {
  std::vector<ES_Run> runs;
  std::vector<uint8_t> data;
};

// Fill and data runs of few values and both kinds of tag, so that
// references often agree; some runs repeat the line above.
Line RandomLine(std::mt19937& random, int32_t width, int32_t bytes) {
  Line line;
  line.data.resize(size_t(width + ES_SQ21_LEFT_MARGIN + ES_SQ21_RIGHT_MARGIN) * size_t(bytes));
  uint8_t* origin = line.data.data() + ES_SQ21_LEFT_MARGIN * bytes;
  auto value = [&] { return uint8_t(random() % 3 * 100); };
  for (uint8_t& b : line.data) b = value();
  ES_Run left{};
  left.start = -ES_SQ21_LEFT_MARGIN;
  left.end = -1;
  std::memset(left.value.color, 255, sizeof left.value.color);
  line.runs.push_back(left);
  for (int32_t x = 0; x < width;) {
    ES_Run r{};
    r.start = int16_t(x);
    r.end = int16_t(std::min<int32_t>(width - 1, x + int32_t(random() % 6)));
    r.flags = int32_t(random() % 2) * 2 | (random() % 8 == 0 ? ES_RUN_SAME_ABOVE : 0);
    if (random() % 2) {
      r.flags |= ES_RUN_DATA;
      r.value.pixels = origin + x * bytes;
    } else {
      for (uint8_t& b : r.value.color) b = value();
    }
    line.runs.push_back(r);
    x = r.end + 1;
  }
  ES_Run right = left;
  right.start = int16_t(width);
  right.end = int16_t(width + ES_SQ21_RIGHT_MARGIN - 1);
  right.value.color[0] = uint8_t(random());
  line.runs.push_back(right);
  return line;
}

struct Outcome {
  int32_t length;
  int32_t position;
  ES_SQ21_MatchScratch scratch;
  ES_Run* currentRun;
};

void ExpectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.currentRun, b.currentRun);
  EXPECT_EQ(a.scratch.current, b.scratch.current);
  EXPECT_EQ(a.scratch.currentFlags, b.scratch.currentFlags);
  for (int32_t id = 0; id < 5; ++id) {
    EXPECT_EQ(a.scratch.reference[id], b.scratch.reference[id]) << "reference " << id;
    EXPECT_EQ(a.scratch.referenceFlags[id], b.scratch.referenceFlags[id]) << "reference " << id;
  }
}

// The line between its margins, as the encoder hands it over.
ES_RunLine View(Line& line, int32_t bytes) {
  ES_RunLine v{};
  v.runs = line.runs.data() + 1;
  v.count = int32_t(line.runs.size()) - 2;
  v.data = line.data.data() + ES_SQ21_LEFT_MARGIN * bytes;
  v.hasData = 2;
  return v;
}

// What a literal's coders read: the left neighbour's entry, and every
// entry where the near match reads them (literals of image runs).
void ExpectSameForLiteral(const Outcome& a, const Outcome& b, bool nearMatch) {
  EXPECT_EQ(a.length, b.length);
  EXPECT_EQ(a.position, b.position);
  EXPECT_EQ(a.currentRun, b.currentRun);
  EXPECT_EQ(a.scratch.current, b.scratch.current);
  EXPECT_EQ(a.scratch.currentFlags, b.scratch.currentFlags);
  if (a.length != 0 || b.length != 0) return;
  const int32_t read = nearMatch && (a.scratch.currentFlags & ES_RUN_TAG_MASK) == 2 ? 5 : 1;
  for (int32_t id = 0; id < read; ++id) {
    EXPECT_EQ(a.scratch.reference[id], b.scratch.reference[id]) << "reference " << id;
    EXPECT_EQ(a.scratch.referenceFlags[id], b.scratch.referenceFlags[id]) << "reference " << id;
  }
}

// Random pairs of lines and a random reference mask at every column: the
// matcher beside the cursors (screened: with the lines' fill colours laid,
// in the near-match mode or not) against the runs walked to.
void CompareWithTheWalk(uint32_t seed, bool screened) {
  std::mt19937 random(seed);
  for (const int32_t bytes : {1, 4}) {
    const ES_SQ21_MatcherFn matcher = bytes == 1 ? ES_SQ21_Matcher1 : ES_SQ21_Matcher4;
    for (int32_t trial = 0; trial < 300; ++trial) {
      const int32_t width = 1 + int32_t(random() % 40);
      Line above = RandomLine(random, width, bytes);
      Line current = RandomLine(random, width, bytes);
      ES_RunLine aboveLine = View(above, bytes);
      ES_RunLine currentLine = View(current, bytes);
      const int32_t nearMatch = screened ? int32_t(random() % 2) : 0;
      if (screened) {
        ASSERT_EQ(ES_SQ21_PaintFillColumns(&aboveLine, width, bytes, 0), 1);
        ASSERT_EQ(ES_SQ21_PaintFillColumns(&currentLine, width, bytes, 0), 1);
      }
      // Positions: a permutation, so that ties go either way.
      int32_t positions[5] = {0, 1, 2, 3, 4};
      std::shuffle(positions, positions + 5, random);
      ES_SQ21_MatchContext ctx{};
      // The fifth reference two to the upper right, or on this line behind
      // the column (past the left margin too) or ahead of it.
      ctx.repeatDistance = random() % 2 ? 1 : int32_t(random() % 48) - 6;
      ctx.positions = positions;
      ctx.workBytes = bytes;
      ctx.nearMatch = nearMatch;
      ctx.currentFirst = current.runs.data();
      ctx.currentLast = &current.runs.back();
      ctx.previousFirst = above.runs.data();
      ctx.previousLast = &above.runs.back();
      ES_SQ21_CheckRunsFollowOn(&ctx, width);
      ASSERT_EQ(ctx.runsFollowOn, 1);
      if (screened) ES_SQ21_SetScreen(&ctx, currentLine.data, aboveLine.data, width);
      for (int32_t x = 0; x < width; ++x) {
        ctx.matchParameter = uint32_t(random() % 32) & ~1u;
        if (random() % 4 == 0) ctx.matchParameter |= 0x80000000u;
        ctx.currentRun = ctx.currentFirst;
        ctx.previousRun = ctx.previousFirst;
        ES_SQ21_AdvanceRunCursors(x, &ctx);
        Outcome outcomes[2];
        for (int32_t walked = 0; walked < 2; ++walked) {
          ES_SQ21_MatchContext c = ctx;
          if (walked) c.runsFollowOn = 0;
          Outcome& o = outcomes[walked];
          std::memset(&o.scratch, 0xA5, sizeof o.scratch);
          o.position = -1;
          o.length = matcher(x, &c, &o.position, &o.scratch);
          o.currentRun = c.currentRun;
        }
        SCOPED_TRACE(testing::Message() << "bytes " << bytes << ", trial " << trial << ", column " << x);
        if (screened) {
          ExpectSameForLiteral(outcomes[0], outcomes[1], nearMatch != 0);
        } else {
          ExpectSame(outcomes[0], outcomes[1]);
        }
        if (testing::Test::HasFailure()) return;
      }
    }
  }
}

TEST(SQ21Matcher, BesideTheCursorsAsByWalkingTheRuns) { CompareWithTheWalk(2112, false); }

TEST(SQ21Matcher, ScreenedColumnsAsByWalkingTheRuns) { CompareWithTheWalk(4242, true); }

TEST(SQ21Matcher, FillColoursAreLaidOnlyWhereEveryPixelIsAtItsColumn) {
  std::mt19937 random(99);
  for (const int32_t bytes : {1, 4}) {
    Line line = RandomLine(random, 30, bytes);
    // Fill runs of every length the laying treats apart, each between two
    // data runs whose pixels must stay as they are.
    Line wide;
    const int32_t lengths[] = {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 64, 127, 128, 129, 200};
    const int32_t width = 2 * 18 + 2 * 1 + 2000;
    wide.data.resize(size_t(width + ES_SQ21_LEFT_MARGIN + ES_SQ21_RIGHT_MARGIN) * size_t(bytes));
    for (uint8_t& b : wide.data) b = uint8_t(random());
    uint8_t* origin = wide.data.data() + ES_SQ21_LEFT_MARGIN * bytes;
    wide.runs.push_back(line.runs.front());
    int32_t x = 0;
    for (const int32_t n : lengths) {
      ES_Run data{};
      data.flags = ES_RUN_DATA;
      data.start = data.end = int16_t(x);
      data.value.pixels = origin + x * bytes;
      ES_Run fill{};
      fill.start = int16_t(x + 1);
      fill.end = int16_t(x + n);
      for (uint8_t& b : fill.value.color) b = uint8_t(random());
      wide.runs.push_back(data);
      wide.runs.push_back(fill);
      x += n + 1;
    }
    ES_Run last{};
    last.start = int16_t(x);
    last.end = int16_t(width - 1);
    wide.runs.push_back(last);
    wide.runs.push_back(line.runs.back());
    for (Line* l : {&line, &wide}) {
      const int32_t w = l == &line ? 30 : width;
      const std::vector<uint8_t> before = l->data;
      ES_RunLine view = View(*l, bytes);
      ASSERT_EQ(ES_SQ21_PaintFillColumns(&view, w, bytes, 0), 1);
      for (int32_t i = 0; i < view.count; ++i) {
        const ES_Run& r = view.runs[i];
        for (int32_t c = r.start; c <= r.end; ++c) {
          const bool data = (r.flags & ES_RUN_DATA) != 0;
          const uint8_t* pixel = data ? before.data() + (ES_SQ21_LEFT_MARGIN + c) * bytes : r.value.color;
          EXPECT_EQ(std::memcmp(view.data + c * bytes, pixel, size_t(bytes)), 0) << "column " << c;
        }
      }
    }
  }
  // Refused, and nothing written: no data area; a data run whose pixels lie
  // elsewhere; a fill run of an image tag where the near match may change
  // its colour.
  Line line = RandomLine(random, 30, 1);
  ES_RunLine view = View(line, 1);
  const std::vector<uint8_t> before = line.data;
  std::vector<uint8_t> elsewhere = line.data;
  ES_RunLine none = view;
  none.hasData = 0;
  EXPECT_EQ(ES_SQ21_PaintFillColumns(&none, 30, 1, 0), 0);
  for (int32_t i = 0; i < view.count; ++i) {
    ES_Run& r = view.runs[i];
    if (r.flags & ES_RUN_DATA) {
      uint8_t* const at = r.value.pixels;
      r.value.pixels = elsewhere.data();
      EXPECT_EQ(ES_SQ21_PaintFillColumns(&view, 30, 1, 0), 0);
      r.value.pixels = at;
    } else {
      const int32_t flags = r.flags;
      r.flags = 2;
      EXPECT_EQ(ES_SQ21_PaintFillColumns(&view, 30, 1, 1), 0);
      r.flags = flags;
    }
  }
  EXPECT_EQ(line.data, before);
}

TEST(SQ21Matcher, LinesWithGapsOrShortOfTheMarginsAreWalked) {
  std::mt19937 random(7);
  Line above = RandomLine(random, 10, 1);
  Line current = RandomLine(random, 10, 1);
  ES_SQ21_MatchContext ctx{};
  ctx.currentFirst = current.runs.data();
  ctx.currentLast = &current.runs.back();
  ctx.previousFirst = above.runs.data();
  ctx.previousLast = &above.runs.back();
  ES_SQ21_CheckRunsFollowOn(&ctx, 10);
  EXPECT_EQ(ctx.runsFollowOn, 1);
  // The line above ends at the last column's right neighbour: the column
  // two to the upper right of the last one has no run.
  above.runs.back().end = 10;
  ES_SQ21_CheckRunsFollowOn(&ctx, 10);
  EXPECT_EQ(ctx.runsFollowOn, 0);
  above.runs.back().end = 12;
  // A gap between two runs of the current line.
  current.runs[1].end = int16_t(current.runs[1].end - 1);
  ES_SQ21_CheckRunsFollowOn(&ctx, 10);
  EXPECT_EQ(ctx.runsFollowOn, 0);
  current.runs[1].end = int16_t(current.runs[1].end + 1);
  // No left margin.
  current.runs[0].start = 0;
  ES_SQ21_CheckRunsFollowOn(&ctx, 10);
  EXPECT_EQ(ctx.runsFollowOn, 0);
}

}  // namespace
