// The ALLA2 match finder: the shared strict run matcher with the encoder's
// move-to-front places deciding ties.
#include "EdgeSink2/Codec2/alla2/es_alla2_match.h"

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink2/Codec2/es_run_match_find.h"

namespace {

constexpr const char* kMatchPath = ES_PATH("EdgeSink2\\Codec2", "ES_ALLA2EncodeStrictMatch");

// The height parameter is dropped: the shared finder is given only width, flag and background.
int32_t Select(ES_ALLA2Match* f, int32_t width, int32_t, int32_t flag, uint8_t background) {
  return ES_RunFinder_Select(f, width, flag, background, kMatchPath, 353);
}

// ES_RunMatcher_Find sets winner to an index into the places array, which is translated here into
// the place the encoder codes. When the length is not positive, *place keeps its old content, so
// the caller must test *length first; the return value is 0 either way and says nothing about a
// match.
int32_t FindMatch(ES_ALLA2Match* f, int32_t* length, int32_t* place, ES_ALLA2PixelRef* pixel) {
  int32_t winner = 0;
  *length = ES_RunMatcher_Find(&f->matcher, f->places, &winner, pixel);
  if (*length > 0) *place = f->places[winner];
  return 0;
}

}  // namespace

ES_ALLA2Match* ES_ALLA2Match_Create(void*, const int32_t* places, const ES_PlaneFormat* formatA,
                                    const ES_OutputLayout* layoutA, const ES_PlaneFormat* formatB,
                                    const ES_OutputLayout* layoutB, const ES_Descriptor* descriptor,
                                    const uint8_t* table256, ES_Heap* memory) {
  auto* f = ES_New<ES_ALLA2Match>(memory);
  if (!f) return nullptr;
  f->ops = ES_ALLA2MatchOps{
      .Select = Select,
      .BeginLine = ES_RunFinder_BeginLine<ES_ALLA2Match>,
      .DataRun = ES_RunFinder_DataRun<ES_ALLA2Match>,
      .Advance = ES_RunFinder_Advance<ES_ALLA2Match>,
      .FindMatch = FindMatch,
      .EndLine = ES_RunFinder_EndLine<ES_ALLA2Match>,
      .EndImage = ES_RunFinder_EndImage<ES_ALLA2Match>,
      .Destroy = ES_RunFinder_Destroy<ES_ALLA2Match>,
  };
  ES_RunFinder_Init(f, memory, descriptor, formatA, layoutA, formatB, layoutB, table256);
  // Only the pointer is kept, so the array must outlive the finder, and changes the encoder makes
  // to it are seen by the next FindMatch.
  f->places = places;
  return f;
}
