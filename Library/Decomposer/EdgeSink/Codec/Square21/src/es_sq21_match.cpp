// The matcher of the run-line encoders: the longest exact run at a column
// among the five references, measured run by run on the run lines. Where
// the lines' runs follow one another without gaps, the runs of the
// references on the line above are the cursor's run or its neighbours, and
// a reference whose first pixel or kind differs is not measured. Where both
// lines' data areas hold every pixel (the fill runs' colours laid into
// them), the pixels of all five references are read from there first: a
// column that equals none of them is a literal without a run looked up.
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "EdgeSink/Codec/Square21/src/runs/es_sq21_run_line.h"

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

// Measure from the runs after cr and rr, which ended together alike; none
// after the last run of either line.
template <int B>
int32_t MeasureNext(const ES_Run* cr, const ES_Run* rr, const ES_Run* curLast, const ES_Run* refLast) {
  if (cr >= curLast || rr >= refLast) return 0;
  ++cr;
  ++rr;
  return Measure<B>(cr, cr->start, IsData(cr) ? cr->value.pixels : cr->value.color, curLast, rr, rr->start,
                    IsData(rr) ? rr->value.pixels : rr->value.color, refLast);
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

// Out of line: lines whose runs do not follow on are rare, and inlined it
// makes the screened path save and restore registers it does not use.
template <int B>
__attribute__((noinline)) int32_t MatchRuns(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position,
                                            ES_SQ21_MatchScratch* s) {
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

template <int B>
inline uint32_t PixelValue(const uint8_t* p) {
  if constexpr (B == 1) {
    return *p;
  } else {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
}

// The enabled references (bit s for reference s, 0 the left neighbour)
// whose pixel at the column of the screened lines equals the current one,
// whatever their runs; a reference not among them fails at its first
// pixel. Without branches: which of them is equal is as good as random.
template <int B>
inline uint32_t EqualPixels(const uint8_t* c, int32_t x, const ES_SQ21_MatchContext* ctx, uint32_t mask) {
  const uint8_t* p = ctx->previousData + x * B;
  const int32_t repeat = ctx->repeatDistance;
  const uint32_t v = PixelValue<B>(c);
  if constexpr (B == 1) {
    // The four pixels above from the upper left on, then the one behind by
    // the distance and the left neighbour, one a byte: a byte equal to the
    // pixel becomes 0x80, the others 0, and those of the references not
    // enabled 0 as well.
    static constexpr uint64_t kEnabled[16] = {
        0x0000800000000000ull, 0x0000800000008000ull, 0x0000800000000080ull, 0x0000800000008080ull,
        0x0000800000800000ull, 0x0000800000808000ull, 0x0000800000800080ull, 0x0000800000808080ull,
        0x0000808080000000ull, 0x0000808080008000ull, 0x0000808080000080ull, 0x0000808080008080ull,
        0x0000808080800000ull, 0x0000808080808000ull, 0x0000808080800080ull, 0x0000808080808080ull};
    uint32_t w;
    std::memcpy(&w, p - 1, 4);
    const uint64_t all = uint64_t(w) | uint64_t(c[-1]) << 40 | uint64_t(c[-repeat]) << 32;
    const uint64_t d = all ^ (v * 0x0101010101010101ull);
    const uint64_t zero = ~(((d & 0x7F7F7F7F7F7F7F7Full) + 0x7F7F7F7F7F7F7F7Full) | d) &
                          kEnabled[(mask >> 1) & 15] & ctx->screenBytes;
    if (zero == 0) return 0;
    // Gathered by one multiply: upper left to bit 2, above to 1, upper
    // right to 3, two to the upper right to 4; the left neighbour to 0 and
    // the one behind to 4.
    return (uint32_t((uint64_t(uint32_t(zero) >> 7) * 0x402081u) >> 20) & 0x1Eu) | uint32_t(zero >> 47) |
           (uint32_t(zero >> 35) & 0x10u);
  } else {
    const uint32_t sides =
        (uint32_t(PixelValue<B>(c - B) == v) | uint32_t(PixelValue<B>(c - repeat * B) == v) << 4) &
        ctx->screenSides & (mask | 1u);
    const uint32_t above = uint32_t(PixelValue<B>(p) == v) << 1 | uint32_t(PixelValue<B>(p - B) == v) << 2 |
                           uint32_t(PixelValue<B>(p + B) == v) << 3 |
                           (repeat == 1 ? uint32_t(PixelValue<B>(p + 2 * B) == v) << 4 : 0);
    return sides | (above & mask);
  }
}

// As MatchRuns on lines whose runs follow on: the cursors hold the column.
// tried: the references to look at (bit s for reference s): those enabled,
// or (Screened) of them the ones whose pixel the screen found equal; then a
// literal's coder reads the left neighbour's entry alone, and the pixels
// need no compare.
// Kind: the current run's, 0 fill or 1 data, when known (else -1).
template <int B, bool Screened, int Kind>
__attribute__((always_inline)) inline int32_t BesideBody(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position,
                                                         ES_SQ21_MatchScratch* s, uint32_t tried) {
  if (!Screened) ClearReferences(s);
  ES_Run* const cur = ctx->currentRun;
  const bool data = Kind < 0 ? IsData(cur) : Kind == 1;
  const uint8_t* const here = s->current;
  constexpr int32_t kKind = ES_RUN_DATA | ES_RUN_TAG_MASK;
  ES_Run* const currentLast = ctx->currentLast;
  const int32_t* const positions = ctx->positions;
  // The best so far as one key, the length above the reference's place
  // counted from the back (places are 0 to 4, each taken once): the longest
  // wins, and among equal lengths the one nearest the front, without a
  // branch on which.
  int32_t best = 0;
  ES_Run* const left = x == cur->start ? cur - 1 : cur;
  const uint8_t* leftPixel = PixelAt<B>(left, x - 1);
  if (((left->flags ^ cur->flags) & kKind) == 0 && (Screened ? (tried & 1u) != 0 : Equal<B>(leftPixel, here))) {
    best = (Kind == 0 ? cur->end - x + 1 : LeftLength<B>(cur, x, here)) << 3 | (4 - positions[0]);
  } else {
    s->reference[0] = leftPixel;
    s->referenceFlags[0] = left->flags;
  }
  // A reference alike in kind and first pixel is measured; one that is not
  // leaves its pixel and flags for the literal and near-match pieces.
  // Inlined at each of its four uses: left to the compiler it can become a
  // call, which costs about a third of the matcher's instructions.
  auto consider = [&](int32_t id, ES_Run* ref, int32_t rx, const ES_Run* refLast) __attribute__((always_inline)) {
    const uint8_t* there;
    if constexpr (Screened) {
      if (((ref->flags ^ cur->flags) & kKind) != 0) return;
      // Alike in kind: a data run where the current run is one, and a fill
      // run's colour is not read.
      there = data ? ref->value.pixels + (rx - ref->start) * B : nullptr;
    } else {
      there = PixelAt<B>(ref, rx);
      if (((ref->flags ^ cur->flags) & kKind) != 0 || !Equal<B>(there, here)) {
        s->reference[id] = there;
        s->referenceFlags[id] = ref->flags;
        return;
      }
    }
    // Runs that end at different columns end the match with the shorter
    // one, as Measure finds; runs that end together and match to their end
    // go on into the next, measured from their first pixels.
    const int32_t dc = cur->end - x + 1;
    const int32_t dr = ref->end - rx + 1;
    const int32_t d = dc < dr ? dc : dr;
    int32_t length = data ? ES_LineCode_CommonPixels<B>(here, there, d) : d;
    if (dc == dr && length == d) length += MeasureNext<B>(cur, ref, currentLast, refLast);
    const int32_t key = length << 3 | (4 - positions[id]);
    best = key > best ? key : best;
  };
  ES_Run* const above = ctx->previousRun;
  ES_Run* const previousLast = ctx->previousLast;
  if (tried & (1u << 1)) consider(1, above, x, previousLast);
  if (tried & (1u << 2)) consider(2, x == above->start ? above - 1 : above, x - 1, previousLast);
  if (tried & (1u << 3)) consider(3, x == above->end ? above + 1 : above, x + 1, previousLast);
  if (tried & (1u << 4)) {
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
  if (best >= 8) *position = 4 - (best & 7);
  return best >> 3;
}

// Screened, a body for each kind of current run: a fill run's references
// need neither their pixels nor a compare.
template <int B, bool Screened>
__attribute__((noinline)) int32_t MatchBeside(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position,
                                              ES_SQ21_MatchScratch* s, uint32_t tried) {
  if constexpr (Screened) {
    if (IsData(ctx->currentRun)) return BesideBody<B, true, 1>(x, ctx, position, s, tried);
    return BesideBody<B, true, 0>(x, ctx, position, s, tried);
  } else {
    return BesideBody<B, false, -1>(x, ctx, position, s, tried);
  }
}

// A literal of a screened column whose references all differ at their
// first pixel, with the entries of every enabled reference as the measure
// leaves them (for the near match).
template <int B>
__attribute__((noinline)) int32_t LiteralEntries(int32_t x, ES_SQ21_MatchContext* ctx, ES_SQ21_MatchScratch* s,
                                                 uint32_t mask) {
  ClearReferences(s);
  ES_Run* const cur = ctx->currentRun;
  auto entry = [&](int32_t id, ES_Run* ref, int32_t rx) __attribute__((always_inline)) {
    s->reference[id] = PixelAt<B>(ref, rx);
    s->referenceFlags[id] = ref->flags;
  };
  entry(0, x == cur->start ? cur - 1 : cur, x - 1);
  ES_Run* const above = ctx->previousRun;
  if (mask & (1u << 1)) entry(1, above, x);
  if (mask & (1u << 2)) entry(2, x == above->start ? above - 1 : above, x - 1);
  if (mask & (1u << 3)) entry(3, x == above->end ? above + 1 : above, x + 1);
  if (mask & (1u << 4)) {
    if (ctx->repeatDistance != 1) {
      // Screened columns have the column behind by the distance on the line.
      const int32_t rx = x - ctx->repeatDistance;
      ES_Run* ref = cur;
      while (ref->start > rx) --ref;
      entry(4, ref, rx);
    } else {
      entry(4, x + 2 <= above->end ? above : x + 2 <= above[1].end ? above + 1 : above + 2, x + 2);
    }
  }
  return 0;
}

// The screen first: a column whose pixel equals none of the enabled
// references is a literal without a run looked up; the others go on with
// the references found equal.
template <int B>
int32_t MatchFollowing(int32_t x, ES_SQ21_MatchContext* ctx, int32_t* position, ES_SQ21_MatchScratch* s) {
  ES_Run* const cur = ctx->currentRun;
  const uint32_t mask = ctx->matchParameter;
  const int32_t flags = cur->flags;
  if (x < ctx->screenFirst || x >= ctx->screenEnd) {
    TakeCurrent<B>(cur, x, s);
    if (RepeatsAbove(cur, mask)) {
      ClearReferences(s);
      *position = ctx->positions[1];
      return cur->end - x + 1;
    }
    return MatchBeside<B, false>(x, ctx, position, s, mask);
  }
  // The painted line's data runs point at their columns of its data area.
  uint8_t* const c = ctx->currentData + x * B;
  s->current = (flags & ES_RUN_DATA) ? c : cur->value.color;
  s->currentFlags = flags;
  if (RepeatsAbove(cur, mask)) {
    ClearReferences(s);
    *position = ctx->positions[1];
    return cur->end - x + 1;
  }
  const uint32_t equal = EqualPixels<B>(c, x, ctx, mask);
  // The near match of an image run's literal reads every reference's entry.
  if (ctx->nearMatch && (flags & ES_RUN_TAG_MASK) == 2)
    return equal != 0 ? MatchBeside<B, false>(x, ctx, position, s, mask) : LiteralEntries<B>(x, ctx, s, mask);
  if (equal != 0) return MatchBeside<B, true>(x, ctx, position, s, equal);
  // A literal: its coder reads the left neighbour alone.
  ES_Run* const left = x == cur->start ? cur - 1 : cur;
  s->reference[0] = (left->flags & ES_RUN_DATA) ? c - B : left->value.color;
  s->referenceFlags[0] = left->flags;
  return 0;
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

int32_t ES_SQ21_PaintFillColumns(ES_RunLine* line, int32_t width, int32_t bytes, int32_t fillsChange) {
  if (!line || !line->data || line->hasData == 0 || width <= 0 || (bytes != 1 && bytes != 4)) return 0;
  const ES_Run* const runs = line->runs;
  const int32_t count = line->count;
  // Checked whole before anything is written: a data run whose pixels lie
  // elsewhere could share them with the columns of a fill run.
  for (int32_t i = 0; i < count; ++i) {
    const ES_Run& r = runs[i];
    if (r.start < 0 || r.end >= width || r.end < r.start) return 0;
    if (r.flags & ES_RUN_DATA) {
      if (r.value.pixels != line->data + r.start * bytes) return 0;
    } else if (fillsChange && (r.flags & ES_RUN_TAG_MASK) == 2) {
      return 0;
    }
  }
  for (int32_t i = 0; i < count; ++i) {
    const ES_Run& r = runs[i];
    if (r.flags & ES_RUN_DATA) continue;
    uint8_t* to = line->data + r.start * bytes;
    const int32_t n = (r.end - r.start + 1) * bytes;
    // Runs up to 127 bytes by a fixed number of stores that overlap where
    // the run is shorter, without a loop whose end the processor cannot
    // foresee; long runs sixteen bytes at a time, the last sixteen ending
    // with the run, or by memset: a call of memset for each short run
    // costs more than the stores.
    uint64_t word;
    if (bytes == 1) {
      word = r.value.color[0] * 0x0101010101010101ull;
    } else {
      uint32_t pixel;
      std::memcpy(&pixel, r.value.color, 4);
      word = pixel * 0x0000000100000001ull;
    }
    if (n < 4) {
      // One-byte pixels only: the first, the middle and the last.
      to[0] = to[n >> 1] = to[n - 1] = uint8_t(word);
      continue;
    }
    if (n < 8) {
      const uint32_t half = uint32_t(word);
      std::memcpy(to, &half, 4);
      std::memcpy(to + n - 4, &half, 4);
      continue;
    }
    if (n < 16) {
      std::memcpy(to, &word, 8);
      std::memcpy(to + n - 8, &word, 8);
      continue;
    }
    typedef uint64_t Pair __attribute__((vector_size(16)));
    const Pair pair = {word, word};
    if (n < 128) {
      // Stores past the last whole sixteen go to it again: the eight
      // offsets held to it at once.
#if defined(__SSE2__)
      const __m128i offsets =
          _mm_min_epi16(_mm_setr_epi16(0, 16, 32, 48, 64, 80, 96, 112), _mm_set1_epi16(int16_t(n - 16)));
      std::memcpy(to + _mm_extract_epi16(offsets, 0), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 1), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 2), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 3), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 4), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 5), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 6), &pair, 16);
      std::memcpy(to + _mm_extract_epi16(offsets, 7), &pair, 16);
#else
      for (int32_t k = 0; k < 128; k += 16) {
        const int32_t beyond = k - (n - 16);
        std::memcpy(to + (k - (beyond & ~(beyond >> 31))), &pair, 16);
      }
#endif
      continue;
    }
    if (bytes == 1) {
      std::memset(to, r.value.color[0], size_t(n));
      continue;
    }
    for (int32_t k = 0; k + 16 <= n; k += 16) std::memcpy(to + k, &pair, 16);
    std::memcpy(to + n - 16, &pair, 16);
  }
  return 1;
}

void ES_SQ21_SetScreen(ES_SQ21_MatchContext* ctx, uint8_t* currentData, const uint8_t* previousData,
                       int32_t width) {
  ctx->currentData = currentData;
  ctx->previousData = previousData;
  // Every reference within columns 0 to width - 1 of both lines: the left
  // neighbour, the three above, two to the upper right or the one behind by
  // the repeat distance.
  const int32_t repeat = ctx->repeatDistance;
  ctx->screenFirst = repeat == 1 ? 1 : repeat;
  ctx->screenEnd = repeat == 1 ? width - 2 : width - 1;
  // The bytes of the one-byte screen (see EqualPixels): the four above or
  // three of them and the one behind, and the left neighbour.
  ctx->screenBytes = repeat == 1 ? 0x0000800080808080ull : 0x0000808000808080ull;
  ctx->screenSides = repeat == 1 ? 0x01u : 0x11u;
  if (!currentData || !previousData || !ctx->runsFollowOn || repeat < 1) ctx->screenFirst = ctx->screenEnd = 0;
}

int32_t ES_SQ21_Matcher1(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch) {
  return Match<1>(column, context, position, scratch);
}

int32_t ES_SQ21_Matcher4(int32_t column, ES_SQ21_MatchContext* context, int32_t* position,
                         ES_SQ21_MatchScratch* scratch) {
  return Match<4>(column, context, position, scratch);
}

