// Shared checks of the device filters.
#include "sif/filters/sif_es_filter_lines.h"

#include "EdgeSink/src/es_internal.h"

// Run lines and bands are checked here before a filter reads or writes pixels through them, and
// lines are borrowed from the next stage and returned to the pool. Band checks rest on the plane
// chosen by SelectVariant, so they give 0 until a page is open. The operation table ties a
// filter's own band and line handlers to the shared page operations.
bool SIF_ES_Filter_RunsFit(const ES_RunLine* line, int32_t width) {
  if (!line || line->count < 0 || line->count > width) return false;
  if (line->count > 0 && !line->runs) return false;
  for (int32_t i = 0; i < line->count; ++i) {
    const ES_Run& r = line->runs[i];
    if (r.start < 0 || r.end < r.start || r.end >= width) return false;
    if ((r.flags & ES_RUN_DATA) && !line->data) return false;
  }
  return true;
}

bool SIF_ES_Filter_BandFits(const ES_LinePool* pool, int32_t width, int32_t components) {
  if (!pool || width < 0 || components < 1 || components > pool->bytesPerPixel) return false;
  // The leading margin uses up part of the capacity: with a margin of 3, a 1700-pixel band needs
  // 1703. The sum is made in 64 bits so that a huge width cannot wrap.
  return int64_t(width) + pool->leadingMargin <= pool->capacity;
}

void SIF_ES_Filter_MarkData(ES_RunLine* line) {
  bool data = false, fill = false;
  for (int32_t i = 0; i < line->count; ++i) (line->runs[i].flags & ES_RUN_DATA ? data : fill) = true;
  line->hasData = data ? (fill ? 2 : 1) : 0;
}

void SIF_ES_Filter_GiveBack(ES_LinePool* pool, ES_RunLine* line) {
  if (!line) return;
  line->count = 0;
  ES_LinePool_PutRunLine(pool, line);
}

int32_t SIF_ES_Filter_Components(const ES_FilterStage* stage) {
  if (!stage->plane) return 0;
  const int32_t c = stage->plane->bytesPerPixel;
  // 0 doubles as the refusal, so callers need only one test.
  return c >= 1 && c <= 4 ? c : 0;
}

void SIF_ES_Filter_InstallOps(ES_FilterStage* head, int32_t (*startBand)(ES_Encoder2*, int32_t, int32_t,
                                                                         const ES_PlaneFormat*),
                              int32_t (*endBand)(ES_Encoder2*), int32_t (*putLine)(ES_Encoder2*, ES_RunLine*),
                              int32_t (*destroy)(ES_Encoder2*)) {
  // The input kind is read here, so ES_FilterStage_Init must have run first. It is compared for
  // equality, not as a bit mask.
  head->ops = ES_Encoder2Ops{
      .SelectVariant = ES_FilterStage_SelectVariant,
      .Reset = ES_FilterStage_Reset,
      .Start = startBand,
      .End = endBand,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutRunLine = head->inputKind == ES_INPUT_RUNLINES ? putLine : SIF_ES_Filter_Refuse,
      .PutBuffer = ES_Stage_RefusePutBand,
      .Destroy = destroy,
  };
}

int32_t SIF_ES_Filter_BandComponents(const ES_FilterStage* head, int32_t width, const ES_PlaneFormat* plane) {
  if (!head->plane || !plane) return 0;
  const int32_t c = SIF_ES_Filter_Components(head);
  return c && SIF_ES_Filter_BandFits(head->pool, width, c) ? c : 0;
}

ES_RunLine* SIF_ES_Filter_TakeOutLine(ES_FilterStage* head, ES_RunLine** outLine) {
  ES_RunLine* out = ES_Stage_ForwardGetLine(reinterpret_cast<ES_Encoder2*>(head));
  *outLine = out;
  // `*outLine` is already set when this returns null, so an unusable line can still be reached
  // through it.
  return out && out->data && out->runs ? out : nullptr;
}

void SIF_ES_Filter_Report(ES_Heap* heap, const char* source, int line) { ES_Fatal(heap, source, line); }
