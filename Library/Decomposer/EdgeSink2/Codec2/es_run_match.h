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

#include "es_stage2.h"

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
// The best run at the cursor: its length (0: none, pixels filled for a
// literal) and candidate. With places, a tie goes to the candidate of the
// lower place; without, to the earlier candidate. Advances the cursor.
int32_t ES_RunMatcher_Find(ES_RunMatcher* m, const int32_t* places, int32_t* candidate, ES_RunMatchPixels* pixels);

// Makes a line blank: one colour run of the background over the width
// with the guard runs beside it.
void ES_RunMatcher_BlankLine(ES_RunLine* line, int32_t width, int32_t lead, int32_t trail, uint8_t background,
                             uint8_t backgroundTag);

// True when the runs cover 0..width-1 in order, each at least one pixel.
bool ES_RunLine_CoversWidth(const ES_RunLine* line, int32_t width);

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
