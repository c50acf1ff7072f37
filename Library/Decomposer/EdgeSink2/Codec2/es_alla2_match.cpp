// The ALLA2 match finder: the shared strict run matcher with the encoder's
// move-to-front places deciding ties.
#include "es_alla2_match.h"

#include "es_internal.h"

namespace {

constexpr const char* kPath = ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2EncodeStrictMatch");

// Must succeed before BeginLine, since it gives the matcher its width, pixel size and layout.
// Models 0 and 1 use one byte a pixel, 2 to 4 use four; another model is reported and gives -1.
int32_t Select(ES_ALLA2Match* f, int32_t width, int32_t, int32_t flag, uint8_t background) {
  f->layout = flag ? f->layoutA : f->layoutB;
  const ES_PlaneFormat* format = flag ? f->formatA : f->formatB;
  const int32_t model = format->colorMode;
  int32_t pixelBytes = 0;
  if (model == 0 || model == 1) pixelBytes = 1;
  else if (model >= 2 && model <= 4) pixelBytes = 4;
  else {
    ES_Fatal(f->memory, kPath, 353);
    return -1;
  }
  // The matcher refuses a distance outside 1..32 or beyond the lead guard: with a lead of 16,
  // distance 16 passes and 17 gives -1.
  return ES_RunMatcher_Select(&f->matcher, width, pixelBytes, f->layout, background, f->table256[background]) ? 0
                                                                                                              : -1;
}

int32_t BeginLine(ES_ALLA2Match* f, ES_RunLine* line, ES_RunLine* previous) {
  ES_RunMatcher_BeginLine(&f->matcher, line, previous);
  return 0;
}

// Leaves the cursor where it is, so the caller must Advance past the span: at x 10, with data runs
// ending at 20 here and 14 above, the length is 5.
int32_t DataRun(ES_ALLA2Match* f, ES_ALLA2PixelRef* pixel) { return ES_RunMatcher_DataRun(&f->matcher, pixel); }

int32_t Advance(ES_ALLA2Match* f, int32_t x) {
  ES_RunMatcher_Advance(&f->matcher, x);
  return 0;
}

// Equal lengths go to the candidate with the lower place: if left and above both reach 7 pixels
// with places 3 and 0, above wins and 0 is returned.
int32_t FindMatch(ES_ALLA2Match* f, int32_t* length, int32_t* place, ES_ALLA2PixelRef* pixel) {
  int32_t winner = 0;
  *length = ES_RunMatcher_Find(&f->matcher, f->places, &winner, pixel);
  // A length of 0 means a literal; no candidate won, so the caller's place stays untouched.
  if (*length > 0) *place = f->places[winner];
  return 0;
}

int32_t EndLine(ES_ALLA2Match* f) {
  ES_RunMatcher_EndLine(&f->matcher);
  return 0;
}

int32_t EndImage(ES_ALLA2Match*) { return 0; }

int32_t Destroy(ES_ALLA2Match* f) {
  SIF_Memory_Free(f->memory, f);
  return 0;
}

}  // namespace

// The pointers are kept, not copied, so they must outlive the finder, and later changes to the
// places affect the next tie.
ES_ALLA2Match* ES_ALLA2Match_Create(void*, const int32_t* places, const ES_PlaneFormat* formatA,
                                    const ES_OutputLayout* layoutA, const ES_PlaneFormat* formatB,
                                    const ES_OutputLayout* layoutB, const ES_Descriptor* descriptor,
                                    const uint8_t* table256, ES_Heap* memory) {
  auto* f = ES_New<ES_ALLA2Match>(memory);
  if (!f) return nullptr;
  f->ops = {Select, BeginLine, DataRun, Advance, FindMatch, EndLine, EndImage, Destroy};
  f->memory = memory;
  f->descriptor = descriptor;
  f->places = places;
  f->layoutA = layoutA;
  f->formatA = formatA;
  f->layoutB = layoutB;
  f->formatB = formatB;
  f->table256 = table256;
  f->matcher.lead = descriptor->before;
  f->matcher.trail = descriptor->after;
  return f;
}
