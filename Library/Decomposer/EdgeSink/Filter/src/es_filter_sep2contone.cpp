// The separation-to-contone filter: planar band buffers interleaved into
// one row of pixels (8-bit or packed 1-bit components).
#include "EdgeSink/src/es_internal.h"

namespace {

// Joins the separate component rows of a planar band into one interleaved band and passes it
// downstream. SelectPlaneSet picks the depth and format that the page then uses, StartPage resets
// the line count, and PutBand converts one row at a time with nothing carried between rows.
// EndPage checks the count against the page height before it ends the downstream page. The input
// band goes back to the pool here, while the interleaved one passes to the next stage.
constexpr const char* kSep2ContonePath = ES_PATH("EdgeSink\\Filter\\src", "ES_FilterSep2Contone");

struct ES_FilterSep2Contone {
  ES_StageOps ops;
  ES_Stage* downstream;
  int32_t accepted;
  int32_t param;
  ES_Heap* heap;
  ES_LinePool* pool;
  int32_t inputKind;
  int32_t depthA;
  ES_PlaneFormat formatA;
  int32_t depthB;
  ES_PlaneFormat formatB;
  int32_t chosen;
  int32_t depth;
  // Points at formatA or formatB inside this object and is null while no set is chosen, which is
  // how StartPage notices a missing SelectPlaneSet.
  const ES_PlaneFormat* format;
  ES_PlaneFormat input;
  int32_t width;
  int32_t height;
  int32_t lines;
};

ES_FilterSep2Contone* AsSep2Contone(ES_Stage* s) { return reinterpret_cast<ES_FilterSep2Contone*>(s); }

int32_t Sep2ContoneSelectPlaneSet(ES_Stage* s, int32_t set) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  f->chosen = set ? 1 : 0;
  // Depth and format switch together, as PutBand uses both to lay out a row.
  f->depth = set ? f->depthA : f->depthB;
  f->format = set ? &f->formatA : &f->formatB;
  return f->downstream->ops.SelectPlaneSet(f->downstream, set);
}

int32_t Sep2ContoneReleasePlaneSet(ES_Stage* s) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  f->chosen = ES_NO_SET;
  f->format = nullptr;
  return f->downstream->ops.ReleasePlaneSet(f->downstream);
}

int32_t Sep2ContoneStartPage(ES_Stage* s, int32_t width, int32_t height, const ES_PlaneFormat* format) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  if (!f->format || !format) return -1;
  f->input = *format;
  f->width = width;
  f->height = height;
  f->lines = 0;
  // The next stage gets the chosen set's format rather than the incoming one, because that is the
  // layout of the interleaved rows.
  return f->downstream->ops.StartPage(f->downstream, width, height, f->format);
}

int32_t Sep2ContoneEndPage(ES_Stage* s) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  if (f->lines != f->height) return -1;
  return f->downstream->ops.EndPage(f->downstream);
}

int32_t PutBand(ES_Stage* s, ES_BandBuffer* in) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  // Fetched while the input band is still held, so one band of each kind is in use at a time. If
  // none is to be had, the input still goes back and the row is not counted.
  ES_BandBuffer* out = ES_LinePool_GetBandBuffer(f->pool, ES_BAND_INTERLEAVED);
  if (!out) {
    ES_LinePool_PutBandBuffer(f->pool, in);
    return -1;
  }
  ES_BandBuffer_Interleave(in->rows, out, f->depth, f->width, f->format->bytesPerPixel);
  ES_LinePool_PutBandBuffer(f->pool, in);
  ++f->lines;
  return f->downstream->ops.PutBand(f->downstream, out);
}

int32_t Sep2ContoneDestroy(ES_Stage* s) {
  ES_FilterSep2Contone* f = AsSep2Contone(s);
  // Downstream belongs to this filter and is destroyed with it; the pool merely loses the
  // reference added in Create.
  f->downstream->ops.Destroy(f->downstream);
  ES_LinePool_Release(f->pool);
  SIF_Memory_Free(f->heap, f);
  return 0;
}

}  // namespace

// Rewrites the table alone and leaves page state as it is. Bands are the sole input: run lines are
// refused.
void ES_FilterSep2Contone_Rebind(ES_Stage* s) {
  s->ops = ES_StageOps{
      .SelectPlaneSet = Sep2ContoneSelectPlaneSet,
      .ReleasePlaneSet = Sep2ContoneReleasePlaneSet,
      .StartPage = Sep2ContoneStartPage,
      .EndPage = Sep2ContoneEndPage,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutLine = ES_Stage_RefusePutLine,
      .PutBand = PutBand,
      .Destroy = Sep2ContoneDestroy,
  };
}

ES_Stage* ES_FilterSep2Contone_Create(int32_t param, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* formatA,
                                      int32_t depthB, const ES_PlaneFormat* formatB, ES_Stage* downstream,
                                      ES_LinePool* pool, ES_Heap* heap) {
  const ES_Descriptor* d = ES_Filter_GetDescriptor(ES_FILTER_SEP2CONTONE);
  // An input kind outside the descriptor's mask is reported through ES_Fatal, whereas a missing
  // pool or downstream just gives null.
  if ((inputKind & d->accepted) == 0) {
    ES_Fatal(heap, kSep2ContonePath, 86);
    return nullptr;
  }
  if (!pool || !downstream) return nullptr;
  auto* f = ES_New<ES_FilterSep2Contone>(heap);
  if (!f) return nullptr;
  f->downstream = downstream;
  f->accepted = d->accepted;
  f->param = param;
  f->heap = heap;
  // Added after the last failure exit, so a null return leaves the pool's count unchanged.
  f->pool = ES_LinePool_AddRef(pool);
  f->inputKind = inputKind;
  f->depthA = depthA;
  f->formatA = *formatA;
  f->depthB = depthB;
  f->formatB = *formatB;
  f->chosen = ES_NO_SET;
  ES_FilterSep2Contone_Rebind(reinterpret_cast<ES_Stage*>(f));
  return reinterpret_cast<ES_Stage*>(f);
}
