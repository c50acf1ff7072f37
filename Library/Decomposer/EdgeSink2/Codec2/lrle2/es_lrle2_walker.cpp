// The LRLE2 line walker: the shared strict run matcher, ties to the
// earlier candidate.
#include "EdgeSink2/Codec2/lrle2/es_lrle2_walker.h"

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/Codec2/es_run_match_find.h"

namespace {

// Builds a walker by filling its function table, mostly with the shared ES_RunFinder templates
// instantiated for this walker type. Only variant selection and the match search are its own, and
// both work on the state held in the walker, above all its matcher.
constexpr const char* kWalkerPath = ES_PATH("EdgeSink2\\Codec2", "ES_LRLE2EncodeStrictMatch");

// A nonzero flag picks format A, zero format B. The result is whatever the shared selection
// returns.
int32_t Select(ES_LRLE2Walker* w, int32_t width, int32_t height, int32_t flag, uint8_t background) {
  w->height = height;
  w->flag = flag;
  w->format = flag ? w->formatA : w->formatB;
  return ES_RunFinder_Select(w, width, flag, background, kWalkerPath, 349);
}

// The kind is preset to 0, ES_LRLE2_REPEAT_LEFT, so it is defined even if the matcher leaves it
// alone.
int32_t FindMatch(ES_LRLE2Walker* w, int32_t* length, int32_t* kind, ES_RunMatchPixels* info) {
  *kind = 0;
  *length = ES_RunMatcher_Find(&w->matcher, nullptr, kind, info);
  return 0;
}

}  // namespace

ES_LRLE2Walker* ES_LRLE2EncodeStrictMatch_Create(const ES_PlaneFormat* formatA, const ES_OutputLayout* layoutA,
                                                 const ES_PlaneFormat* formatB, const ES_OutputLayout* layoutB,
                                                 const ES_Descriptor* descriptor, const uint8_t* table256,
                                                 ES_Heap* memory) {
  auto* w = ES_New<ES_LRLE2Walker>(memory);
  if (!w) return nullptr;
  w->ops = ES_LRLE2WalkerOps{
      .Select = Select,
      .BeginLine = ES_RunFinder_BeginLine<ES_LRLE2Walker>,
      .DataRun = ES_RunFinder_DataRun<ES_LRLE2Walker>,
      .Advance = ES_RunFinder_Advance<ES_LRLE2Walker>,
      .FindMatch = FindMatch,
      .EndLine = ES_RunFinder_EndLine<ES_LRLE2Walker>,
      .EndImage = ES_RunFinder_EndImage<ES_LRLE2Walker>,
      .Destroy = ES_RunFinder_Destroy<ES_LRLE2Walker>,
  };
  ES_RunFinder_Init(w, memory, descriptor, formatA, layoutA, formatB, layoutB, table256);
  // Marks that no variant is chosen until Select stores a real flag.
  w->flag = ES_NO_VARIANT;
  return w;
}
