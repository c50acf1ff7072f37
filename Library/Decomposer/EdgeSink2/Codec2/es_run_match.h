#pragma once
// The strict run matcher that the ALLA2 match finder and the LRLE2 line
// walker share: at a position of a run line it finds the longest run that
// the pixel to the left or one of four reference positions reproduces
// exactly (same pixel, same run kind, same tag), working run against run
// and pixel against pixel only inside pixel-data runs. Guard runs on both
// sides of the current line, with a sentinel pixel just past the width,
// let every walk end without bounds tests.
#include <cstdint>
#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/es_stage2.h"

// Reference candidates (ALLA2 predictors, LRLE2 symbol kinds 0 to 4).
enum ES_RunMatchCandidate : int32_t {
  ES_MATCH_LEFT = 0,
  ES_MATCH_ABOVE = 1,
  ES_MATCH_ABOVE_LEFT = 2,
  ES_MATCH_ABOVE_RIGHT = 3,
  ES_MATCH_FAR = 4,  // above, two to the right; or N to the left when N != 1
};

// What the encoder needs to code a literal or an image span.
struct ES_RunMatchPixels {
  const uint8_t* current;
  const uint8_t* reference;  // the pixel on the left
  uint32_t currentFlags;
  uint32_t referenceFlags;
  const uint8_t* above;  // image span: the previous line's data at the position
};

struct ES_RunMatcher {
  int32_t lead;  // guard pixels left of 0 (the descriptor's lead pixels)
  int32_t trail;  // guard pixels right of the width
  int32_t width;
  int32_t pixelBytes;  // 1 or 4
  int32_t distance;  // N of the far candidate
  int32_t wholeRun;  // negative: marked runs are copied from above whole
  const int32_t* classMask;  // four masks, by run tag
  uint8_t background;
  uint8_t backgroundTag;
  int32_t x;
  ES_RunLine* cur;
  ES_RunLine* prev;
  int32_t curRun;
  int32_t prevRun;
  bool colourLines;  // neither line has a data run (guards included), nor the current one a copied run
  // Every run's flags ORed: of the line whose cover was last checked, and
  // of the last current line (the next one's previous), so that a line's
  // runs are walked once, not three times.
  const ES_RunLine* checkedLine;
  uint32_t checkedFlags;
  const ES_RunLine* lastLine;
  uint32_t lastFlags;
};

inline constexpr uint32_t ES_MATCH_KIND_TAG = ES_RUN_DATA | ES_RUN_TAG_MASK;

// Checks a layout's distance (1..32, within the guard) and sets the page's
// values; false for a layout the matcher cannot follow.
bool ES_RunMatcher_Select(ES_RunMatcher* m, int32_t width, int32_t pixelBytes, const ES_OutputLayout* layout,
                          uint8_t background, uint8_t backgroundTag);
// Takes the two lines, puts the cursors at 0 and writes the guards.
void ES_RunMatcher_BeginLine(ES_RunMatcher* m, ES_RunLine* line, ES_RunLine* previous);
// Puts the background back into the sentinel's first byte.
void ES_RunMatcher_EndLine(ES_RunMatcher* m);
// Image span at the cursor (data runs of tag 2 in both lines): its length,
// or 0.
int32_t ES_RunMatcher_DataRun(ES_RunMatcher* m, ES_RunMatchPixels* pixels);
void ES_RunMatcher_Advance(ES_RunMatcher* m, int32_t x);
// ES_RunMatcher_Find (es_run_match_find.h) where a line is not of colour
// runs only.
int32_t ES_RunMatcher_FindAny(ES_RunMatcher* m, const int32_t* places, int32_t* candidate,
                              ES_RunMatchPixels* pixels);

// Makes a line blank: one colour run of the background over the width
// with the guard runs beside it.
void ES_RunMatcher_BlankLine(ES_RunLine* line, int32_t width, int32_t lead, int32_t trail, uint8_t background,
                             uint8_t backgroundTag);

// True when the runs cover 0..width-1 in order, each at least one pixel;
// `flags` gets every run's flags ORed.
bool ES_RunLine_CoversWidth(const ES_RunLine* line, int32_t width, uint32_t* flags);
// The same, keeping the flags for BeginLine.
bool ES_RunMatcher_CheckLine(ES_RunMatcher* m, const ES_RunLine* line, int32_t width);

inline uint32_t ES_LoadPixel(const uint8_t* p, int32_t pixelBytes) {
  if (pixelBytes == 1) return p[0];
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
inline void ES_StorePixel(uint8_t* p, int32_t pixelBytes, uint32_t v) {
  if (pixelBytes == 1) p[0] = uint8_t(v);
  else std::memcpy(p, &v, 4);
}

// Leading equal bytes of a and b, at most n.
inline int32_t ES_EqualBytes(const uint8_t* a, const uint8_t* b, int32_t n) {
  int32_t i = 0;
  for (; i + 8 <= n; i += 8) {
    uint64_t x, y;
    std::memcpy(&x, a + i, 8);
    std::memcpy(&y, b + i, 8);
    if (x != y) return i + __builtin_ctzll(x ^ y) / 8;
  }
  while (i < n && a[i] == b[i]) ++i;
  return i;
}

// Leading pixels of a equal to the pixels of b, at most n.
inline int32_t ES_EqualPixels(const uint8_t* a, const uint8_t* b, int32_t n, int32_t pixelBytes) {
  return ES_EqualBytes(a, b, n * pixelBytes) / pixelBytes;
}

// Leading pixels from p equal to v, at most n.
inline int32_t ES_PixelsEqualTo(const uint8_t* p, uint32_t v, int32_t n, int32_t pixelBytes) {
  const uint64_t pattern = pixelBytes == 1 ? 0x0101010101010101ull * v : (uint64_t(v) << 32) | v;
  const int32_t bytes = n * pixelBytes;
  int32_t i = 0;
  for (; i + 8 <= bytes; i += 8) {
    uint64_t x;
    std::memcpy(&x, p + i, 8);
    if (x != pattern) return (i + __builtin_ctzll(x ^ pattern) / 8) / pixelBytes;
  }
  int32_t k = i / pixelBytes;
  while (k < n && ES_LoadPixel(p + ptrdiff_t(k) * pixelBytes, pixelBytes) == v) ++k;
  return k;
}

// At a position of an image span: the pixels from `at` on that repeat the
// pixel on its left, and those that equal the pixels above, at most
// rest + 1 each. Most positions of a photo are neither, so that is found
// with two comparisons before any counting.
template <int32_t PB>
inline void ES_SpanRuns(const uint8_t* at, const uint8_t* above, int32_t rest, int32_t& left, int32_t& up) {
  const uint32_t v = ES_LoadPixel(at, PB);
  const bool l = v == ES_LoadPixel(at - PB, PB);
  const bool u = v == ES_LoadPixel(above, PB);
  left = up = 0;
  if (!(l | u)) return;
  if (l) left = 1 + ES_PixelsEqualTo(at + PB, v, rest, PB);
  if (u) up = 1 + ES_EqualPixels(at + PB, above + PB, rest, PB);
}

// What the ALLA2 and LRLE2 encoders share when a page starts.
// Bytes a pixel of a colour model: 1 for models 0 and 1, 4 for 2 to 4, 0
// for a model neither encoder codes.
int32_t ES_RunMatch_PixelBytes(int32_t colorMode);
// The page's background: 0 at one byte a pixel; at four it follows the
// stream layout, 255 for one and five streams, 0 for four (whatever
// re-codes these pages must start from the same background); -1 for
// another number of streams.
int32_t ES_RunMatch_Background(int32_t pixelBytes, int32_t streams);
// Guard runs and sentinels go just past the width: it must fit the pool's
// lines and the runs' 16-bit positions.
bool ES_RunMatch_FitsPool(const ES_LinePool* pool, const ES_Descriptor* descriptor, int32_t width, int32_t height);
// Gives the line back to the pool, if there is one, and forgets it.
void ES_RunMatch_GiveBack(ES_LinePool* pool, ES_RunLine*& line);
// The line above the page's first: a blank line from the pool in place of
// the previous image's (one that never ended leaves its line behind);
// false when the pool has none.
bool ES_RunMatch_BlankAbove(ES_LinePool* pool, const ES_Descriptor* descriptor, ES_RunLine*& previous, int32_t width,
                            uint8_t background, uint8_t backgroundTag);

// The match finders of both encoders (ALLA2 match finder, LRLE2 line
// walker) over the shared matcher: their common fields, set at creation,
// and the operations that only hand on to the matcher.
template <class F>
void ES_RunFinder_Init(F* f, ES_Heap* memory, const ES_Descriptor* descriptor, const ES_PlaneFormat* formatA,
                       const ES_OutputLayout* layoutA, const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                       const uint8_t* table256) {
  f->memory = memory;
  f->descriptor = descriptor;
  f->formatA = formatA;
  f->layoutA = layoutA;
  f->formatB = formatB;
  f->layoutB = layoutB;
  f->table256 = table256;
  f->matcher.lead = descriptor->before;
  f->matcher.trail = descriptor->after;
}

// The page's plane set (flag not 0: A) and its layout into the matcher;
// -1 (a model neither codes is reported with `check`) when the matcher
// cannot follow it.
template <class F>
int32_t ES_RunFinder_Select(F* f, int32_t width, int32_t flag, uint8_t background, const char* path, int check) {
  f->layout = flag ? f->layoutA : f->layoutB;
  const ES_PlaneFormat* format = flag ? f->formatA : f->formatB;
  const int32_t pixelBytes = ES_RunMatch_PixelBytes(format->colorMode);
  if (!pixelBytes) {
    ES_Fatal(f->memory, path, check);
    return -1;
  }
  return ES_RunMatcher_Select(&f->matcher, width, pixelBytes, f->layout, background, f->table256[background]) ? 0
                                                                                                              : -1;
}

template <class F>
int32_t ES_RunFinder_BeginLine(F* f, ES_RunLine* line, ES_RunLine* previous) {
  ES_RunMatcher_BeginLine(&f->matcher, line, previous);
  return 0;
}
template <class F>
int32_t ES_RunFinder_DataRun(F* f, ES_RunMatchPixels* pixels) {
  return ES_RunMatcher_DataRun(&f->matcher, pixels);
}
template <class F>
int32_t ES_RunFinder_Advance(F* f, int32_t x) {
  ES_RunMatcher_Advance(&f->matcher, x);
  return 0;
}
template <class F>
int32_t ES_RunFinder_EndLine(F* f) {
  ES_RunMatcher_EndLine(&f->matcher);
  return 0;
}
template <class F>
int32_t ES_RunFinder_EndImage(F*) {
  return 0;
}
template <class F>
int32_t ES_RunFinder_Destroy(F* f) {
  SIF_Memory_Free(f->memory, f);
  return 0;
}

// The operations the ALLA2 and LRLE2 encoders (records E) share: lines
// from the pool, the page's end, and the teardown with the encoder's two
// parts (match finder and coder).
template <class E>
ES_RunLine* ES_RunEncoder_GetLine(ES_Encoder2* s) {
  return ES_LinePool_GetRunLine(reinterpret_cast<E*>(s)->pool);
}
template <class E>
int32_t ES_RunEncoder_Reset(ES_Encoder2* s) {
  E* e = reinterpret_cast<E*>(s);
  e->variant = ES_NO_VARIANT;
  e->format = nullptr;
  return 0;
}
template <class E, class Finder, class Coder>
int32_t ES_RunEncoder_Destroy(E* e, Finder* finder, Coder* coder) {
  ES_RunMatch_GiveBack(e->pool, e->previous);
  ES_LinePool_Release(e->pool);
  if (finder) finder->ops.Destroy(finder);
  if (coder) coder->ops.Destroy(coder);
  SIF_Memory_Free(e->memory, e);
  return 0;
}
// The encoder's table: its own page choice, band and line operations and
// teardown, the shared ones above, band buffers refused.
template <class E>
void ES_RunEncoder_SetSlots(ES_Encoder2Ops& o, int32_t (*selectVariant)(ES_Encoder2*, int32_t),
                            int32_t (*start)(ES_Encoder2*, int32_t, int32_t, const ES_PlaneFormat*),
                            int32_t (*end)(ES_Encoder2*), int32_t (*putRunLine)(ES_Encoder2*, ES_RunLine*),
                            int32_t (*destroy)(ES_Encoder2*)) {
  o.SelectVariant = selectVariant;
  o.Reset = ES_RunEncoder_Reset<E>;
  o.Start = start;
  o.End = end;
  o.GetLine = ES_RunEncoder_GetLine<E>;
  o.PutRunLine = putRunLine;
  o.PutBuffer = ES_StubFail;
  o.Destroy = destroy;
}
