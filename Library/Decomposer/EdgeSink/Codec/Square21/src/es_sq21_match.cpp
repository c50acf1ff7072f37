// The matcher of the run-line encoders: the longest exact run at a column
// among the five references, measured run by run on the run lines. Where
// the lines' runs follow one another without gaps, the runs of the
// references on the line above are the cursor's run or its neighbours, and
// a reference whose first pixel or kind differs is not measured.
#include <cstring>

#include "es_sq21_run_line.h"

namespace {

inline bool IsData(const ES_Run* r) { return (r->flags & ES_RUN_DATA) != 0; }

template <int B>
inline uint8_t* PixelAt(ES_Run* r, int32_t x) {
  return IsData(r) ? r->value.pixels + (x - r->start) * B : r->value.color;
}

template <int B>
inline bool Equal(const uint8_t* a, const uint8_t* b) {
  return std::memcmp(a, b, B) == 0;
}

// The run of [first, last] that holds x, walking from the cursor; null
// when none does.
ES_Run* RunHolding(ES_Run* cursor, ES_Run* first, ES_Run* last, int32_t x) {
  ES_Run* r = cursor;
  while (r > first && r->start > x) --r;
  while (r < last && r->end < x) ++r;
  return r->start <= x && x <= r->end ? r : nullptr;
}

// Pixels from (cr, cx) on that equal those from (rr, rx) on, run by run;
// here and there are the pixels at cx and rx.
template <int B>
int32_t Measure(const ES_Run* cr, int32_t cx, const uint8_t* here, const ES_Run* curLast, const ES_Run* rr,
                int32_t rx, const uint8_t* there, const ES_Run* refLast) {
  if (!Equal<B>(here, there)) return 0;
  int32_t length = 0;
  for (;;) {
    // Runs of another kind or tag end the match.
    if (((cr->flags ^ rr->flags) & (ES_RUN_DATA | ES_RUN_TAG_MASK)) != 0) break;
    const int32_t dc = cr->end - cx + 1;
    const int32_t dr = rr->end - rx + 1;
    const int32_t d = dc < dr ? dc : dr;
    if (!IsData(cr)) {
      // Equal fill runs: the shorter one ends the match unless both end here.
      length += d;
      if (dc != dr) break;
    } else {
      // Both runs' pixels lie side by side in their lines' data.
      const int32_t k = ES_LineCode_CommonPixels<B>(here, there, d);
      length += k;
      if (k < d || dc != dr) break;
    }
    if (cr >= curLast || rr >= refLast) break;
    ++cr;
    ++rr;
    cx = cr->start;
    rx = rr->start;
    here = IsData(cr) ? cr->value.pixels : cr->value.color;
    there = IsData(rr) ? rr->value.pixels : rr->value.color;
    if (!Equal<B>(here, there)) break;
  }
  return length;
}

void ClearReferences(ES_SQ21_MatchScratch* s) {
  for (int32_t i = 0; i < 5; ++i) {
    s->reference[i] = nullptr;
    s->referenceFlags[i] = 0;
  }
}

// The current pixel and its run's flags into the scratch.
template <int B>
uint8_t* TakeCurrent(ES_Run* cur, int32_t x, ES_SQ21_MatchScratch* s) {
  uint8_t* here = PixelAt<B>(cur, x);
  s->current = here;
  s->currentFlags = cur->flags;
  return here;
}

// The renderer marked the run as a repeat of the line above, and the mode
// takes such runs whole.
inline bool RepeatsAbove(const ES_Run* cur, uint32_t mask) {
  return (mask & 0x80000000u) && (cur->flags & ES_RUN_SAME_ABOVE);
}

// The left neighbour's match, its pixel equal to here: the pixels of the
// current run that equal the one before them.
template <int B>
int32_t LeftLength(const ES_Run* cur, int32_t x, const uint8_t* here) {
  if (!IsData(cur)) return cur->end - x + 1;
  return 1 + ES_LineCode_CommonPixels<B>(here + B, here, cur->end - x);
}

template <int B>
int32_t MatchRuns(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position, ES_SQ21_MatchScratch* s) {
  ClearReferences(s);
  ES_Run* const currentFirst = ctx->currentFirst;
  ES_Run* const currentLast = ctx->currentLast;
  ES_Run* cur = RunHolding(ctx->currentRun, currentFirst, currentLast, x);
  if (!cur) {
    s->current = nullptr;
    return 0;
  }
  ctx->currentRun = cur;
  const uint32_t mask = ctx->matchParameter;
  uint8_t* here = TakeCurrent<B>(cur, x, s);
  // The renderer marked the run as a repeat of the line above.
  if (RepeatsAbove(cur, mask)) {
    *position = ctx->positions[1];
    return cur->end - x + 1;
  }
  // Reference 0, the left neighbour, is always measured.
  int32_t best = 0;
  int32_t bestId = 0;
  ES_Run* left = x == cur->start && cur > currentFirst ? cur - 1 : cur;
  const uint8_t* leftPixel = left->start <= x - 1 && x - 1 <= left->end ? PixelAt<B>(left, x - 1) : nullptr;
  if (leftPixel && ((left->flags ^ cur->flags) & (ES_RUN_DATA | ES_RUN_TAG_MASK)) == 0 && Equal<B>(leftPixel, here)) {
    best = LeftLength<B>(cur, x, here);
  } else {
    s->reference[0] = leftPixel ? leftPixel : here;
    s->referenceFlags[0] = leftPixel ? left->flags : cur->flags;
  }
  const int32_t* const positions = ctx->positions;
  const int32_t repeat = ctx->repeatDistance;
  ES_Run* const previousRun = ctx->previousRun;
  ES_Run* const previousFirst = ctx->previousFirst;
  ES_Run* const previousLast = ctx->previousLast;
  static constexpr int32_t kShift[5] = {0, 0, -1, 1, 2};
  for (int32_t id = 1; id < 5; ++id) {
    if (!(mask & (1u << id))) continue;
    ES_Run* ref;
    int32_t rx;
    ES_Run* refLast;
    if (id == 4 && repeat != 1) {
      rx = x - repeat;
      ref = RunHolding(cur, currentFirst, currentLast, rx);
      refLast = currentLast;
    } else {
      rx = x + kShift[id];
      ref = RunHolding(previousRun, previousFirst, previousLast, rx);
      refLast = previousLast;
    }
    if (!ref) continue;
    const uint8_t* there = PixelAt<B>(ref, rx);
    const int32_t length = Measure<B>(cur, x, here, currentLast, ref, rx, there, refLast);
    if (length == 0) {
      s->reference[id] = there;
      s->referenceFlags[id] = ref->flags;
    } else if (length > best || (length == best && positions[id] < positions[bestId])) {
      best = length;
      bestId = id;
    }
  }
  if (best > 0) *position = positions[bestId];
  return best;
}

// As MatchRuns on lines whose runs follow on: the cursors hold the column.
template <int B>
int32_t MatchFollowing(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position, ES_SQ21_MatchScratch* s) {
  ClearReferences(s);
  ES_Run* const cur = ctx->currentRun;
  const uint32_t mask = ctx->matchParameter;
  uint8_t* here = TakeCurrent<B>(cur, x, s);
  if (RepeatsAbove(cur, mask)) {
    *position = ctx->positions[1];
    return cur->end - x + 1;
  }
  constexpr int32_t kKind = ES_RUN_DATA | ES_RUN_TAG_MASK;
  ES_Run* const currentLast = ctx->currentLast;
  int32_t best = 0;
  int32_t bestId = 0;
  ES_Run* const left = x == cur->start ? cur - 1 : cur;
  const uint8_t* leftPixel = PixelAt<B>(left, x - 1);
  if (((left->flags ^ cur->flags) & kKind) == 0 && Equal<B>(leftPixel, here)) {
    best = LeftLength<B>(cur, x, here);
  } else {
    s->reference[0] = leftPixel;
    s->referenceFlags[0] = left->flags;
  }
  const int32_t* const positions = ctx->positions;
  // A reference alike in kind and first pixel is measured; one that is not
  // leaves its pixel and flags for the literal and near-match pieces.
  // Inlined at each of its four uses: left to the compiler it can become a
  // call, which costs about a third of the matcher's instructions.
  auto consider = [&](int32_t id, ES_Run* ref, int32_t rx, const ES_Run* refLast) __attribute__((always_inline)) {
    const uint8_t* there = PixelAt<B>(ref, rx);
    if (((ref->flags ^ cur->flags) & kKind) != 0 || !Equal<B>(there, here)) {
      s->reference[id] = there;
      s->referenceFlags[id] = ref->flags;
      return;
    }
    // Runs that end at different columns end the match with the shorter
    // one, as Measure finds; runs that end together go on into the next.
    const int32_t dc = cur->end - x + 1;
    const int32_t dr = ref->end - rx + 1;
    int32_t length;
    if (dc != dr) {
      const int32_t d = dc < dr ? dc : dr;
      length = IsData(cur) ? ES_LineCode_CommonPixels<B>(here, there, d) : d;
    } else {
      length = Measure<B>(cur, x, here, currentLast, ref, rx, there, refLast);
    }
    if (length > best || (length == best && positions[id] < positions[bestId])) {
      best = length;
      bestId = id;
    }
  };
  ES_Run* const above = ctx->previousRun;
  ES_Run* const previousLast = ctx->previousLast;
  if (mask & (1u << 1)) consider(1, above, x, previousLast);
  if (mask & (1u << 2)) consider(2, x == above->start ? above - 1 : above, x - 1, previousLast);
  if (mask & (1u << 3)) consider(3, x == above->end ? above + 1 : above, x + 1, previousLast);
  if (mask & (1u << 4)) {
    const int32_t repeat = ctx->repeatDistance;
    if (repeat != 1) {
      // On this line, behind the column (or ahead of it) by the distance;
      // none outside the line's runs.
      const int32_t rx = x - repeat;
      ES_Run* ref = cur;
      if (rx <= x) {
        if (rx >= ctx->currentFirst->start) {
          while (ref->start > rx) --ref;
          consider(4, ref, rx, currentLast);
        }
      } else if (rx <= currentLast->end) {
        while (ref->end < rx) ++ref;
        consider(4, ref, rx, currentLast);
      }
    } else {
      ES_Run* ref = x + 2 <= above->end ? above : x + 2 <= above[1].end ? above + 1 : above + 2;
      consider(4, ref, x + 2, previousLast);
    }
  }
  if (best > 0) *position = positions[bestId];
  return best;
}

template <int B>
int32_t Match(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position, ES_SQ21_MatchScratch* s) {
  return ctx->runsFollowOn ? MatchFollowing<B>(x, ctx, position, s) : MatchRuns<B>(x, ctx, position, s);
}

// Runs of [first, last] that follow one another without gap or overlap and
// cover low to high.
bool FollowOn(const ES_Run* first, const ES_Run* last, int32_t low, int32_t high) {
  if (first->start > low || last->end < high) return false;
  for (const ES_Run* r = first; r <= last; ++r)
    if (r->end < r->start || (r > first && r->start != r[-1].end + 1)) return false;
  return true;
}

}  // namespace

void ES_SQ21_CheckRunsFollowOn(ES_SQ21_MatchContext* ctx, int32_t width) {
  // The references reach from column -1 (the left neighbour of column 0,
  // and above it) to width + 1 (two to the upper right of the last column).
  ctx->runsFollowOn = FollowOn(ctx->currentFirst, ctx->currentLast, -1, width) &&
                      FollowOn(ctx->previousFirst, ctx->previousLast, -1, width + 1);
}

int32_t ES_SQ21_Matcher1(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch) {
  return Match<1>(column, context, position, scratch);
}

int32_t ES_SQ21_Matcher4(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch) {
  return Match<4>(column, context, position, scratch);
}

