// The LRLE2 line walker: the shared strict run matcher, ties to the
// earlier candidate.
#include "es_lrle2_walker.h"

#include "es_internal.h"

namespace {

constexpr const char* kPath = ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2EncodeStrictMatch");

// Flag not 0 takes plane set A, otherwise B. The result is -1 for a colour model outside 0..4 or a
// layout the matcher refuses.
int32_t Select(ES_LRLE2Walker* w, int32_t width, int32_t height, int32_t flag, uint8_t background) {
  w->height = height;
  w->flag = flag;
  w->layout = flag ? w->layoutA : w->layoutB;
  w->format = flag ? w->formatA : w->formatB;
  const int32_t model = w->format->colorMode;
  int32_t pixelBytes = 0;
  if (model == 0 || model == 1) pixelBytes = 1;
  else if (model >= 2 && model <= 4) pixelBytes = 4;
  else {
    ES_Fatal(w->memory, kPath, 349);
    return -1;
  }
  // The background byte indexes the table directly, so the table needs an entry for each value
  // from 0 to 255.
  return ES_RunMatcher_Select(&w->matcher, width, pixelBytes, w->layout, background, w->table256[background]) ? 0
                                                                                                              : -1;
}

// Guards are written into the line itself, one run before its first and one after its last, so its
// buffers need that room.
int32_t BeginLine(ES_LRLE2Walker* w, ES_RunLine* line, ES_RunLine* previous) {
  ES_RunMatcher_BeginLine(&w->matcher, line, previous);
  return 0;
}

int32_t DataRun(ES_LRLE2Walker* w, ES_RunMatchPixels* info) { return ES_RunMatcher_DataRun(&w->matcher, info); }

// The run cursors move forward only, so the position must not lie before the current one.
int32_t Advance(ES_LRLE2Walker* w, int32_t position) {
  ES_RunMatcher_Advance(&w->matcher, position);
  return 0;
}

// Without places a later candidate must be strictly longer: left and above both at 5 give kind 0.
// A literal also leaves kind 0, so test the length first.
int32_t FindMatch(ES_LRLE2Walker* w, int32_t* length, int32_t* kind, ES_RunMatchPixels* info) {
  *kind = 0;
  *length = ES_RunMatcher_Find(&w->matcher, nullptr, kind, info);
  return 0;
}

// Needed before this line serves as the previous one, because candidates above and to the right
// can read the pixel just past the width.
int32_t EndLine(ES_LRLE2Walker* w) {
  ES_RunMatcher_EndLine(&w->matcher);
  return 0;
}

int32_t EndImage(ES_LRLE2Walker*) { return 0; }

// Frees the walker alone; the formats, layouts, descriptor and table stay with the caller.
int32_t Destroy(ES_LRLE2Walker* w) {
  SIF_Memory_Free(w->memory, w);
  return 0;
}

}  // namespace

ES_LRLE2Walker* ES_LRLE2EncodeStrictMatch_Create(const ES_PlaneFormat* formatA, const ES_OutputLayout* layoutA,
                                                 const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                                 const ES_Descriptor* descriptor, const uint8_t* table256,
                                                 ES_Heap* memory) {
  auto* w = ES_New<ES_LRLE2Walker>(memory);
  if (!w) return nullptr;
  w->ops = {Select, BeginLine, DataRun, Advance, FindMatch, EndLine, EndImage, Destroy};
  w->memory = memory;
  w->descriptor = descriptor;
  w->formatA = formatA;
  w->layoutA = layoutA;
  w->formatB = formatB;
  w->layoutB = layoutB;
  w->table256 = table256;
  w->flag = ES_NO_VARIANT;
  // The lead also limits the far candidate's distance, so it has to be set before Select.
  w->matcher.lead = descriptor->before;
  w->matcher.trail = descriptor->after;
  return w;
}
