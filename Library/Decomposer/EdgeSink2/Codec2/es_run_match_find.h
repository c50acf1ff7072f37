#pragma once
// The run matcher's search, expanded into each finder's FindMatch: on a
// text page a token costs one call from the encoder, not three.
#include <algorithm>

#include "EdgeSink2/Codec2/es_run_match.h"

namespace es_run_match_detail {

// Walk between lines of colour runs only: run lengths and values, no
// pixel data to compare.
template <int32_t PB>
inline int32_t WalkColour(const ES_Run* ref, int32_t rpos, const ES_Run* cur, int32_t cpos) {
  int32_t m = 0;
  for (;;) {
    if (((ref->flags ^ cur->flags) & ES_MATCH_KIND_TAG) != 0) return m;
    const int32_t left = ref->end - rpos + 1;
    const int32_t right = cur->end - cpos + 1;
    if (left != right) return m + std::min(left, right);
    m += right;
    rpos += left;
    cpos += right;
    ++ref;
    ++cur;
    if (ES_LoadPixel(ref->value.color, PB) != ES_LoadPixel(cur->value.color, PB)) return m;
  }
}

// The run holding column x, from the run `r` or one before it.
inline const ES_Run* RunFrom(const ES_Run* r, int32_t x) {
  while (r->end < x) ++r;
  return r;
}

// The cursor of the search between colour lines, held in registers by a
// caller that codes a whole line: the column and the runs holding it.
struct ColourCursor {
  int32_t x;
  const ES_Run* cur;
  const ES_Run* prev;
};

// What the search reads of the matcher that stays the same over a line.
struct ColourSearch {
  const int32_t* classMask;
  int32_t distance;
};

inline ColourSearch ColourSearchOf(const ES_RunMatcher* m) { return {m->classMask, m->distance}; }
inline ColourCursor ColourCursorOf(const ES_RunMatcher* m) {
  return {m->x, m->cur->runs + m->curRun, m->prev->runs + m->prevRun};
}
inline void PutColourCursor(ES_RunMatcher* m, const ColourCursor& at) {
  m->x = at.x;
  m->curRun = int32_t(at.cur - m->cur->runs);
  m->prevRun = int32_t(at.prev - m->prev->runs);
}

// The search between lines of colour runs only (text and filled shapes):
// every pixel is its run's value, so no candidate needs the data area and
// no walk compares pixels. Advances the cursor.
template <int32_t PB>
[[gnu::always_inline]] inline int32_t FindColourAt(const ColourSearch& search, ColourCursor& at,
                                                   const int32_t* places, int32_t* candidate,
                                                   ES_RunMatchPixels* pixels) {
  const int32_t x = at.x;
  const int32_t distance = search.distance;
  const ES_Run* const c = at.cur;
  const ES_Run* const a = at.prev;
  const uint32_t mask = uint32_t(search.classMask[c->flags & ES_RUN_TAG_MASK]);
  const uint32_t pv = ES_LoadPixel(c->value.color, PB);
  const ES_Run* const l = c - int32_t(c->start == x);
  int32_t best = 0;
  int32_t winner = -1;
  if (((l->flags ^ c->flags) & ES_MATCH_KIND_TAG) == 0 && ES_LoadPixel(l->value.color, PB) == pv) {
    best = c->end - x + 1;
    winner = ES_MATCH_LEFT;
  }
  // The line above at x - 1, x + 1 and x + 2: runs are at least one pixel
  // long, so each is at most one run from its neighbour's.
  const ES_Run* const al = a - int32_t(a->start == x);
  const ES_Run* const ar = a + int32_t(a->end == x);
  const ES_Run* far;
  int32_t farPos;
  if (distance == 1) {
    farPos = x + 2;
    far = ar + int32_t(ar->end < farPos);
  } else {
    farPos = x - distance;
    far = c;
    while (far->start > farPos) --far;
  }
  // One branch for the usual case that no candidate's pixel is the current one.
  uint32_t hits = uint32_t(ES_LoadPixel(a->value.color, PB) == pv) << ES_MATCH_ABOVE |
                  uint32_t(ES_LoadPixel(al->value.color, PB) == pv) << ES_MATCH_ABOVE_LEFT |
                  uint32_t(ES_LoadPixel(ar->value.color, PB) == pv) << ES_MATCH_ABOVE_RIGHT |
                  uint32_t(ES_LoadPixel(far->value.color, PB) == pv) << ES_MATCH_FAR;
  hits &= mask;
  if (hits) {
    // In the candidates' order, which the ties follow.
    const auto walk = [&](int32_t i, const ES_Run* r, int32_t pos) {
      if (!((hits >> i) & 1)) return;
      const int32_t score = WalkColour<PB>(r, pos, c, x);
      if (score > best || (score == best && score > 0 && places && places[i] < places[winner])) {
        best = score;
        winner = i;
      }
    };
    walk(ES_MATCH_ABOVE, a, x);
    walk(ES_MATCH_ABOVE_LEFT, al, x - 1);
    walk(ES_MATCH_ABOVE_RIGHT, ar, x + 1);
    walk(ES_MATCH_FAR, far, farPos);
  }
  const int32_t next = x + (best == 0 ? 1 : best);
  if (best) {
    *candidate = winner;
  } else {
    pixels->current = c->value.color;
    pixels->reference = l->value.color;
    pixels->currentFlags = uint32_t(c->flags);
    pixels->referenceFlags = uint32_t(l->flags);
  }
  at.x = next;
  if (best) {
    at.cur = RunFrom(c, next);
    at.prev = RunFrom(a, next);
  } else {
    // A literal: x + 1 is in the run of x or the next, above in `ar`.
    at.cur = c + int32_t(c->end == x);
    at.prev = ar;
  }
  return best;
}

// The same search at the matcher's own cursor.
template <int32_t PB>
inline int32_t FindColour(ES_RunMatcher* m, const int32_t* places, int32_t* candidate, ES_RunMatchPixels* pixels) {
  ColourCursor at = ColourCursorOf(m);
  const int32_t best = FindColourAt<PB>(ColourSearchOf(m), at, places, candidate, pixels);
  PutColourCursor(m, at);
  return best;
}

}  // namespace es_run_match_detail

// The best run at the cursor: its length (0: none, pixels filled for a
// literal) and candidate. With places, a tie goes to the candidate of the
// lower place; without, to the earlier candidate. Advances the cursor.
inline int32_t ES_RunMatcher_Find(ES_RunMatcher* m, const int32_t* places, int32_t* candidate,
                                  ES_RunMatchPixels* pixels) {
  using namespace es_run_match_detail;
  if (!m->colourLines) return ES_RunMatcher_FindAny(m, places, candidate, pixels);
  return m->pixelBytes == 1 ? FindColour<1>(m, places, candidate, pixels) : FindColour<4>(m, places, candidate, pixels);
}
