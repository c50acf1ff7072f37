// The strict run matcher shared by the ALLA2 match finder and the LRLE2
// line walker.
#include "EdgeSink2/Codec2/es_run_match.h"

#include <algorithm>
#include <bit>
#include <cstddef>

namespace {

inline bool IsData(const ES_Run& r) { return (r.flags & ES_RUN_DATA) != 0; }

inline const uint8_t* PixelAt(const ES_RunLine* line, int32_t run, int32_t x, int32_t pixelBytes) {
  const ES_Run& r = line->runs[run];
  return IsData(r) ? line->data + ptrdiff_t(pixelBytes) * x : r.value.color;
}

inline int32_t RunForward(const ES_RunLine* line, int32_t run, int32_t x) {
  while (line->runs[run].end < x) ++run;
  return run;
}
inline int32_t RunBackward(const ES_RunLine* line, int32_t run, int32_t x) {
  while (line->runs[run].start > x) --run;
  return run;
}

// Length of the run from (ref, rpos) that reproduces the current line
// from (cur, cpos); the first pixels are known to be equal.
int32_t Walk(const ES_RunLine* ref, int32_t rr, int32_t rpos, const ES_RunLine* cur, int32_t cr, int32_t cpos,
             int32_t pixelBytes) {
  int32_t m = 0;
  for (;;) {
    const ES_Run& R = ref->runs[rr];
    const ES_Run& C = cur->runs[cr];
    if (((R.flags ^ C.flags) & ES_MATCH_KIND_TAG) != 0) return m;
    const int32_t left = R.end - rpos + 1;
    const int32_t right = C.end - cpos + 1;
    if (!IsData(C)) {
      if (left != right) return m + std::min(left, right);
      m += right;
    } else {
      const int32_t k = std::min(left, right);
      const int32_t equal = 1 + ES_EqualPixels(ref->data + ptrdiff_t(pixelBytes) * (rpos + 1),
                                            cur->data + ptrdiff_t(pixelBytes) * (cpos + 1), k - 1, pixelBytes);
      m += equal;
      if (equal < k || left != right) return m;
    }
    rpos += left;
    cpos += right;
    ++rr;
    ++cr;
    if (ES_LoadPixel(PixelAt(ref, rr, rpos, pixelBytes), pixelBytes) !=
        ES_LoadPixel(PixelAt(cur, cr, cpos, pixelBytes), pixelBytes))
      return m;
  }
}

void SetRun(ES_Run& r, uint32_t flags, int32_t start, int32_t end, uint8_t first, uint8_t rest) {
  r.flags = int32_t(flags);
  r.start = int16_t(start);
  r.end = int16_t(end);
  std::memset(r.value.color, rest, sizeof r.value.color);
  r.value.color[0] = first;
}

void SetGuards(ES_RunMatcher* m) {
  ES_RunLine* cur = m->cur;
  const ES_RunLine* prev = m->prev;
  const int32_t w = m->width;
  const int32_t pb = m->pixelBytes;
  const uint8_t bg = m->background;
  const bool pixelLine = cur->hasData == 1;
  const uint32_t flags = m->backgroundTag | (pixelLine ? ES_RUN_DATA : 0);
  SetRun(cur->runs[-1], flags, -m->lead, -1, bg, bg);
  if (pixelLine) std::memset(cur->data - ptrdiff_t(m->lead) * pb, bg, size_t(m->lead) * size_t(pb));
  const uint8_t c = PixelAt(prev, prev->count - 1, w - 1, pb)[0];
  const uint8_t d = PixelAt(cur, cur->count - 1, w - 1, pb)[0];
  uint8_t e = bg;
  if (m->distance != 1) e = PixelAt(cur, RunBackward(cur, cur->count - 1, w - m->distance), w - m->distance, pb)[0];
  const uint8_t s = uint8_t((~bg & 0x80) | (~c & 0x40) | (~d & 0x20) | (~e & 0x10));
  SetRun(cur->runs[cur->count], flags, w, w + m->trail - 1, s, bg);
  if (pixelLine) {
    uint8_t* p = cur->data + ptrdiff_t(w) * pb;
    std::memset(p, bg, size_t(m->trail) * size_t(pb));
    p[0] = s;
  }
}

// The run and position of a candidate's predicted pixel.
struct Reference {
  const ES_RunLine* line;
  int32_t run;
  int32_t pos;
};

// The pixel d (-1 to 2) from x in the line above. Runs are at least one
// pixel long, so its run is at most |d| runs from the one that holds x:
// found by comparisons, without a loop whose length varies.
inline Reference AboveAt(const ES_RunMatcher* m, int32_t x, int32_t d) {
  const ES_Run* runs = m->prev->runs;
  int32_t r = m->prevRun;
  const int32_t pos = x + d;
  if (d < 0) r -= int32_t(runs[r].start > pos);
  if (d > 0) r += int32_t(runs[r].end < pos);
  if (d > 1) r += int32_t(runs[r].end < pos);
  return {m->prev, r, pos};
}

// The far candidate when it looks N pixels to the left in the current line.
inline Reference FarLeft(const ES_RunMatcher* m, int32_t x) {
  const int32_t pos = x - m->distance;
  return {m->cur, RunBackward(m->cur, m->curRun, pos), pos};
}

// The four reference candidates at the cursor, after the left one (best
// and winner so far): every candidate whose predicted pixel equals the
// current one is found before any walk, one branch for the usual case
// that none does instead of one per candidate; each found is walked, and
// ties go to the lower place (without places, to the earlier candidate).
// Advances the cursor past the winner's run, or one pixel for a literal.
template <class PixelOf, class WalkFrom>
inline int32_t Choose(ES_RunMatcher* m, uint32_t pv, int32_t flags, int32_t best, int32_t winner,
                      const int32_t* places, int32_t* candidate, PixelOf pixelOf, WalkFrom walkFrom) {
  const int32_t x = m->x;
  const Reference refs[5] = {{}, AboveAt(m, x, 0), AboveAt(m, x, -1), AboveAt(m, x, 1),
                             m->distance == 1 ? AboveAt(m, x, 2) : FarLeft(m, x)};
  uint32_t hits = 0;
  for (int32_t i = ES_MATCH_ABOVE; i <= ES_MATCH_FAR; ++i) hits |= uint32_t(pixelOf(refs[i]) == pv) << i;
  hits &= uint32_t(m->classMask[flags & ES_RUN_TAG_MASK]);
  for (; hits; hits &= hits - 1) {
    const int32_t i = __builtin_ctz(hits);
    const int32_t score = walkFrom(refs[i]);
    if (score > best || (score == best && score > 0 && places && places[i] < places[winner])) {
      best = score;
      winner = i;
    }
  }
  if (best == 0) {
    ES_RunMatcher_Advance(m, x + 1);
    return 0;
  }
  *candidate = winner;
  ES_RunMatcher_Advance(m, x + best);
  return best;
}

// Every run's flags ORed, from the matcher's notes when it has them.
uint32_t RunFlags(const ES_RunMatcher* m, const ES_RunLine* line) {
  if (line == m->checkedLine) return m->checkedFlags;
  if (line == m->lastLine) return m->lastFlags;
  uint32_t all = 0;
  for (int32_t i = 0; i < line->count; ++i) all |= uint32_t(line->runs[i].flags);
  return all;
}

}  // namespace

bool ES_RunMatcher_Select(ES_RunMatcher* m, int32_t width, int32_t pixelBytes, const ES_OutputLayout* layout,
                          uint8_t background, uint8_t backgroundTag) {
  // The far candidate reads N pixels to the left: at most the guard.
  if (!layout || layout->distance < 1 || layout->distance > 32 || layout->distance > m->lead) return false;
  m->width = width;
  m->pixelBytes = pixelBytes;
  m->distance = layout->distance;
  m->wholeRun = layout->wholeRun;
  m->classMask = layout->classMask;
  m->background = background;
  m->backgroundTag = uint8_t(backgroundTag & ES_RUN_TAG_MASK);
  // A new page's lines may reuse the pointers of the last one's.
  m->checkedLine = nullptr;
  m->lastLine = nullptr;
  return true;
}

void ES_RunMatcher_BeginLine(ES_RunMatcher* m, ES_RunLine* line, ES_RunLine* previous) {
  m->cur = line;
  m->prev = previous;
  m->x = 0;
  m->curRun = 0;
  m->prevRun = 0;
  SetGuards(m);
  // A line with its data area holds data runs in its guards.
  const uint32_t flags = RunFlags(m, line);
  m->colourLines = line->hasData != 1 && previous->hasData != 1 && (flags & (ES_RUN_DATA | ES_RUN_SAME_ABOVE)) == 0 &&
                   (RunFlags(m, previous) & ES_RUN_DATA) == 0;
  m->checkedLine = nullptr;
  m->lastLine = line;
  m->lastFlags = flags;
}

void ES_RunMatcher_EndLine(ES_RunMatcher* m) {
  ES_RunLine* cur = m->cur;
  if (cur->hasData == 1) cur->data[ptrdiff_t(m->width) * m->pixelBytes] = m->background;
  else cur->runs[cur->count].value.color[0] = m->background;
}

int32_t ES_RunMatcher_DataRun(ES_RunMatcher* m, ES_RunMatchPixels* pixels) {
  const ES_RunLine* cur = m->cur;
  const ES_Run& c = cur->runs[m->curRun];
  if (m->wholeRun < 0 && (c.flags & ES_RUN_SAME_ABOVE)) return 0;
  constexpr uint32_t kSpan = ES_RUN_DATA | 2;
  if ((c.flags & ES_MATCH_KIND_TAG) != kSpan) return 0;
  const ES_Run& p = m->prev->runs[m->prevRun];
  if ((p.flags & ES_MATCH_KIND_TAG) != kSpan) return 0;
  const int32_t x = m->x;
  const int32_t pb = m->pixelBytes;
  const int32_t leftRun = c.start < x ? m->curRun : m->curRun - 1;
  pixels->current = cur->data + ptrdiff_t(pb) * x;
  pixels->currentFlags = uint32_t(c.flags);
  pixels->referenceFlags = uint32_t(cur->runs[leftRun].flags);
  pixels->reference = PixelAt(cur, leftRun, x - 1, pb);
  pixels->above = m->prev->data + ptrdiff_t(pb) * x;
  return std::min<int32_t>(p.end, c.end) - x + 1;
}

void ES_RunMatcher_Advance(ES_RunMatcher* m, int32_t x) {
  m->x = x;
  m->curRun = RunForward(m->cur, m->curRun, x);
  m->prevRun = RunForward(m->prev, m->prevRun, x);
}

namespace {

// The search where a line holds data runs.
int32_t FindAny(ES_RunMatcher* m, const int32_t* places, int32_t* candidate, ES_RunMatchPixels* pixels) {
  const ES_RunLine* cur = m->cur;
  const int32_t x = m->x;
  const int32_t pb = m->pixelBytes;
  const ES_Run& c = cur->runs[m->curRun];
  const uint8_t* p = PixelAt(cur, m->curRun, x, pb);
  const uint32_t pv = ES_LoadPixel(p, pb);
  const int32_t leftRun = c.start < x ? m->curRun : m->curRun - 1;
  const ES_Run& l = cur->runs[leftRun];
  const uint8_t* q = PixelAt(cur, leftRun, x - 1, pb);
  int32_t best = 0;
  int32_t winner = -1;
  if (((l.flags ^ c.flags) & ES_MATCH_KIND_TAG) == 0 && ES_LoadPixel(q, pb) == pv) {
    best = IsData(c) ? 1 + ES_PixelsEqualTo(p + pb, pv, c.end - x, pb) : c.end - x + 1;
    winner = ES_MATCH_LEFT;
  } else {
    pixels->current = p;
    pixels->reference = q;
    pixels->currentFlags = uint32_t(c.flags);
    pixels->referenceFlags = uint32_t(l.flags);
  }
  return Choose(
      m, pv, c.flags, best, winner, places, candidate,
      [pb](const Reference& r) { return ES_LoadPixel(PixelAt(r.line, r.run, r.pos, pb), pb); },
      [&](const Reference& r) { return Walk(r.line, r.run, r.pos, cur, m->curRun, x, pb); });
}

}  // namespace

int32_t ES_RunMatcher_FindAny(ES_RunMatcher* m, const int32_t* places, int32_t* candidate,
                              ES_RunMatchPixels* pixels) {
  const int32_t x = m->x;
  const ES_Run& c = m->cur->runs[m->curRun];
  if (m->wholeRun < 0 && (c.flags & ES_RUN_SAME_ABOVE)) {
    const int32_t length = c.end - x + 1;
    *candidate = ES_MATCH_ABOVE;
    ES_RunMatcher_Advance(m, x + length);
    return length;
  }
  return FindAny(m, places, candidate, pixels);
}

void ES_RunMatcher_BlankLine(ES_RunLine* line, int32_t width, int32_t lead, int32_t trail, uint8_t background,
                             uint8_t backgroundTag) {
  const uint32_t flags = backgroundTag & ES_RUN_TAG_MASK;
  SetRun(line->runs[-1], flags, -lead, -1, background, background);
  SetRun(line->runs[0], flags, 0, width - 1, background, background);
  SetRun(line->runs[1], flags, width, width + trail - 1, background, background);
  line->count = 1;
  line->hasData = 0;
}

bool ES_RunLine_CoversWidth(const ES_RunLine* line, int32_t width, uint32_t* flags) {
  *flags = 0;
  if (!line || line->count < 1 || line->count > width) return false;
  // Each run starts where the one before ends and is at least one pixel
  // long (a negative length sets the sign bit): gathered over the line
  // with the flags and tested once, no branch a run; four runs at a time,
  // a run's flags and its start and end being its first two words.
  using Words = int32_t __attribute__((vector_size(16)));
  static_assert(offsetof(ES_Run, flags) == 0 && offsetof(ES_Run, start) == 4 && offsetof(ES_Run, end) == 6 &&
                    sizeof(ES_Run) == sizeof(Words) && std::endian::native == std::endian::little,
                "a run's second word holds its start in the low half and its end in the high half");
  const ES_Run* runs = line->runs;
  const int32_t n = line->count;
  Words bad4{};
  Words all4{};
  int32_t bad = 0;
  int32_t next = 0;
  int32_t i = 0;
  for (; i + 4 <= n; i += 4) {
    Words r0, r1, r2, r3;
    std::memcpy(&r0, runs + i, sizeof r0);
    std::memcpy(&r1, runs + i + 1, sizeof r1);
    std::memcpy(&r2, runs + i + 2, sizeof r2);
    std::memcpy(&r3, runs + i + 3, sizeof r3);
    const Words flags01 = __builtin_shufflevector(r0, r1, 0, 4, 1, 5);
    const Words flags23 = __builtin_shufflevector(r2, r3, 0, 4, 1, 5);
    const Words ends = __builtin_shufflevector(flags01, flags23, 2, 3, 6, 7);
    const Words starts = (ends << 16) >> 16;
    const Words after = (ends >> 16) + 1;
    // Lanes 1 to 3 against the runs before them in the block, lane 0
    // against the block before.
    const Words expected = __builtin_shufflevector(after, starts, 4, 0, 1, 2);
    bad |= runs[i].start ^ next;
    next = runs[i + 3].end + 1;
    bad4 |= (starts ^ expected) | ((after - 1 - starts) & INT32_MIN);
    all4 |= __builtin_shufflevector(flags01, flags23, 0, 1, 4, 5);
  }
  bad |= bad4[0] | bad4[1] | bad4[2] | bad4[3];
  uint32_t all = uint32_t(all4[0] | all4[1] | all4[2] | all4[3]);
  for (; i < n; ++i) {
    const ES_Run& r = runs[i];
    bad |= (r.start ^ next) | ((r.end - r.start) & INT32_MIN);
    next = r.end + 1;
    all |= uint32_t(r.flags);
  }
  *flags = all;
  return bad == 0 && next == width;
}

bool ES_RunMatcher_CheckLine(ES_RunMatcher* m, const ES_RunLine* line, int32_t width) {
  uint32_t flags = 0;
  const bool covers = ES_RunLine_CoversWidth(line, width, &flags);
  m->checkedLine = covers ? line : nullptr;
  m->checkedFlags = flags;
  return covers;
}

int32_t ES_RunMatch_PixelBytes(int32_t colorMode) {
  if (colorMode == 0 || colorMode == 1) return 1;
  if (colorMode >= 2 && colorMode <= 4) return 4;
  return 0;
}

int32_t ES_RunMatch_Background(int32_t pixelBytes, int32_t streams) {
  if (pixelBytes == 1) return 0;
  if (streams == 1 || streams == 5) return 255;
  if (streams == 4) return 0;
  return -1;
}

bool ES_RunMatch_FitsPool(const ES_LinePool* pool, const ES_Descriptor* descriptor, int32_t width, int32_t height) {
  const int32_t lead = descriptor->before;
  const int32_t trail = descriptor->after;
  return width >= 1 && height >= 0 && width <= pool->mainWidth && pool->leadingMargin >= lead &&
         pool->trailingMargin >= trail && width + trail <= 32768;
}

void ES_RunMatch_GiveBack(ES_LinePool* pool, ES_RunLine*& line) {
  if (line) ES_LinePool_PutRunLine(pool, line);
  line = nullptr;
}

bool ES_RunMatch_BlankAbove(ES_LinePool* pool, const ES_Descriptor* descriptor, ES_RunLine*& previous, int32_t width,
                            uint8_t background, uint8_t backgroundTag) {
  ES_RunMatch_GiveBack(pool, previous);
  previous = ES_LinePool_GetRunLine(pool);
  if (!previous) return false;
  ES_RunMatcher_BlankLine(previous, width, descriptor->before, descriptor->after, background, backgroundTag);
  return true;
}
