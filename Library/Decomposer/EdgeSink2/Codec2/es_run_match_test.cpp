// The run matcher's search between colour lines against its search for
// lines of any runs, on random lines built to make candidates meet: the
// same run, candidate, literal pixels and cursors at every token.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "EdgeSink2/Codec2/es_run_match_find.h"

namespace {

constexpr int32_t kLead = 32;
constexpr int32_t kTrail = 3;
constexpr int32_t kWidth = 200;

// A run line over its own storage, with room for both guard runs.
struct Line {
  std::vector<ES_Run> storage = std::vector<ES_Run>(kWidth + 2);
  ES_RunLine line{};
  Line() { line.runs = storage.data() + 1; }
};

uint32_t Value(std::mt19937& random, int32_t pixelBytes) {
  // Few values, so that the candidates' pixels often equal the current one.
  const uint32_t v = random() % 3;
  return pixelBytes == 1 ? v : v * 0x01010101u;
}

// Short runs of few values and tags; neighbouring runs may even agree.
void RandomRuns(Line& l, std::mt19937& random, int32_t pixelBytes) {
  int32_t count = 0;
  for (int32_t x = 0; x < kWidth; ++count) {
    ES_Run& r = l.line.runs[count];
    r = ES_Run{};
    const int32_t n = std::min<int32_t>(kWidth - x, 1 + int32_t(random() % (random() % 4 == 0 ? 30 : 4)));
    r.flags = int32_t(random() % 8 == 0 ? random() % 4 : 0);
    r.start = int16_t(x);
    r.end = int16_t(x + n - 1);
    const uint32_t v = Value(random, pixelBytes);
    std::memcpy(r.value.color, &v, 4);
    x += n;
  }
  l.line.count = count;
  l.line.hasData = 0;
}

struct Token {
  int32_t length, candidate, x, curRun, prevRun;
  const uint8_t* current;
  const uint8_t* reference;
  uint32_t currentFlags, referenceFlags;
  bool operator==(const Token&) const = default;
};

// Every token of the line; `general` takes the search for lines of any runs.
std::vector<Token> Tokens(ES_RunMatcher& m, ES_RunLine* cur, ES_RunLine* prev, bool general,
                          const std::vector<std::array<int32_t, 5>>& places, bool withPlaces) {
  std::vector<Token> out;
  ES_RunMatcher_BeginLine(&m, cur, prev);
  EXPECT_TRUE(m.colourLines);
  if (general) m.colourLines = false;
  while (m.x < kWidth) {
    const int32_t* p = withPlaces ? places[out.size() % places.size()].data() : nullptr;
    int32_t candidate = -1;
    ES_RunMatchPixels pixels{};
    const int32_t length = ES_RunMatcher_Find(&m, p, &candidate, &pixels);
    Token t{length, length > 0 ? candidate : -1, m.x, m.curRun, m.prevRun, nullptr, nullptr, 0, 0};
    if (length == 0) {
      t.current = pixels.current;
      t.reference = pixels.reference;
      t.currentFlags = pixels.currentFlags;
      t.referenceFlags = pixels.referenceFlags;
    }
    out.push_back(t);
  }
  ES_RunMatcher_EndLine(&m);
  return out;
}

TEST(RunMatcher, TheColourSearchChoosesAsTheGeneralOne) {
  std::mt19937 random(17);
  std::vector<std::array<int32_t, 5>> places(61);
  for (auto& p : places) {
    p = {0, 1, 2, 3, 4};
    std::shuffle(p.begin(), p.end(), random);
  }
  int32_t literals = 0;
  int32_t byCandidate[5] = {};
  for (const int32_t pixelBytes : {1, 4}) {
    for (const int32_t distance : {1, 2, 8}) {
      for (const bool withPlaces : {true, false}) {
        ES_OutputLayout layout{5, distance, {31, 31, 3, 29}, INT32_MIN};
        ES_RunMatcher m{};
        m.lead = kLead;
        m.trail = kTrail;
        ASSERT_TRUE(ES_RunMatcher_Select(&m, kWidth, pixelBytes, &layout, 0, 0));
        Line lines[2];
        ES_RunMatcher_BlankLine(&lines[0].line, kWidth, kLead, kTrail, 0, 0);
        for (int32_t y = 1; y < 40; ++y) {
          ES_RunLine* prev = &lines[(y + 1) % 2].line;
          ES_RunLine* cur = &lines[y % 2].line;
          RandomRuns(lines[y % 2], random, pixelBytes);
          const std::vector<Token> colour = Tokens(m, cur, prev, false, places, withPlaces);
          const std::vector<Token> general = Tokens(m, cur, prev, true, places, withPlaces);
          ASSERT_EQ(colour.size(), general.size()) << pixelBytes << " " << distance << " line " << y;
          for (size_t i = 0; i < colour.size(); ++i) {
            ASSERT_TRUE(colour[i] == general[i])
                << "bytes " << pixelBytes << " distance " << distance << " line " << y << " token " << i << ": "
                << colour[i].length << "/" << colour[i].candidate << " against " << general[i].length << "/"
                << general[i].candidate;
            if (colour[i].length == 0) ++literals;
            else ++byCandidate[colour[i].candidate];
          }
        }
      }
    }
  }
  // The lines meet every case: literals and each candidate winning.
  EXPECT_GT(literals, 100);
  for (const int32_t n : byCandidate) EXPECT_GT(n, 100);
}

// The cover check four runs at a time and one at a time: lines of 1 to 13
// runs, each sound and with one run's start or end moved (a gap, an
// overlap, a run of no or negative length, a line that starts late or ends
// early or late), against the rule written plainly; the flags are every
// run's ORed.
TEST(RunMatcher, TheCoverCheckFindsEveryFault) {
  std::mt19937 random(23);
  for (int32_t count = 1; count <= 13; ++count) {
    for (int32_t trial = 0; trial < 60; ++trial) {
      Line l;
      int32_t x = 0;
      uint32_t flags = 0;
      for (int32_t i = 0; i < count; ++i) {
        ES_Run& r = l.line.runs[i];
        r = ES_Run{};
        r.flags = int32_t(random() % 256);
        flags |= uint32_t(r.flags);
        r.start = int16_t(x);
        x += 1 + int32_t(random() % 5);
        r.end = int16_t(x - 1);
      }
      l.line.count = count;
      const int32_t width = x;
      if (trial > 0) {
        ES_Run& r = l.line.runs[random() % uint32_t(count)];
        int16_t& end = random() % 2 ? r.start : r.end;
        end = int16_t(end + (random() % 2 ? 1 : -1) * int32_t(1 + random() % 3));
      }
      bool sound = l.line.runs[0].start == 0 && l.line.runs[count - 1].end == width - 1;
      for (int32_t i = 0; i < count; ++i) {
        sound = sound && l.line.runs[i].end >= l.line.runs[i].start;
        if (i + 1 < count) sound = sound && l.line.runs[i + 1].start == l.line.runs[i].end + 1;
      }
      uint32_t got = 0;
      EXPECT_EQ(ES_RunLine_CoversWidth(&l.line, width, &got), sound) << count << " runs, trial " << trial;
      EXPECT_EQ(got, count <= width ? flags : 0u);
    }
  }
}

}  // namespace
