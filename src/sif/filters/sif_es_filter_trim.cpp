// The trim filter: a band wider than the target keeps its middle; half of
// the excess goes on the left, the rest on the right. Lines are edited in
// place and passed on.
#include "sif/filters/sif_es_filter_trim.h"

#include <algorithm>
#include <cstring>

#include "EdgeSink/src/es_internal.h"
#include "EdgeSink/src/es_stage_forward.h"
#include "sif/filters/sif_es_filter_stage.h"

namespace {

constexpr const char* kTrimPath = "SIF_ES_FilterTrim";

struct SIF_ES_TrimStage {
  SIF_ES_DeviceFilter base;  // head, bandPlane, linesReceived
  int32_t width;
  int32_t lineCount;
  int32_t excess;
  ES_RunLine* inLine;
};

SIF_ES_TrimStage* T(ES_Encoder2* s) { return reinterpret_cast<SIF_ES_TrimStage*>(s); }

int32_t TrimPutLine(ES_Encoder2* s, ES_RunLine* line);

// The refusal of the second-generation table (the forwarders come for both).
int32_t TrimStartBand(ES_Encoder2* s, int32_t width, int32_t lineCount, const ES_PlaneFormat* plane) {
  SIF_ES_TrimStage* t = T(s);
  ES_FilterStage& head = t->base.head;
  if (!head.plane || !plane) return -1;
  const bool trim = width > head.value;
  if (head.inputKind == ES_INPUT_RUNLINES)
    head.ops.PutRunLine = trim ? TrimPutLine : SIF_ES_Filter_PassLine;
  else
    head.ops.PutRunLine = SIF_ES_Filter_Refuse;
  head.ops.PutBuffer = ES_Stage_RefusePutBand;
  t->base.bandPlane = *plane;
  int32_t kept = width;
  if (trim) {
    t->excess = width - head.value;
    kept = head.value;
  }
  t->width = kept;
  t->lineCount = lineCount;
  t->base.linesReceived = 0;
  return head.next->ops.Start(head.next, kept, lineCount, plane);
}

int32_t TrimEndBand(ES_Encoder2* s) {
  SIF_ES_TrimStage* t = T(s);
  if (t->base.linesReceived != t->lineCount) return -1;
  return t->base.head.next->ops.End(t->base.head.next);
}

// Keeps band columns h .. h + W - 1 as output columns 0 .. W - 1: runs are
// clipped to that range, runs wholly outside it are dropped, and the
// pixels of copy runs move with them.
int32_t TrimPutLine(ES_Encoder2* s, ES_RunLine* line) {
  SIF_ES_TrimStage* t = T(s);
  ES_FilterStage& head = t->base.head;
  if (!line) return -1;
  t->inLine = line;
  const int32_t w = t->width;
  const int32_t h = t->excess / 2;
  const int32_t last = h + w - 1;  // last band column kept
  const int32_t c = head.plane->bytesPerPixel;
  int32_t kept = 0;
  for (int32_t i = 0; i < line->count; ++i) {
    ES_Run r = line->runs[i];
    if (r.end < h || r.start > last) continue;
    r.start = static_cast<int16_t>(std::max<int32_t>(r.start, h) - h);
    r.end = static_cast<int16_t>(std::min<int32_t>(r.end, last) - h);
    if (r.flags & ES_RUN_DATA) r.value.pixels = line->data + size_t(r.start) * size_t(c);
    line->runs[kept++] = r;
  }
  line->count = kept;
  if (line->hasData && kept > 0) {
    const int32_t pixels = line->runs[kept - 1].end + 1;
    std::memmove(line->data, line->data + size_t(h) * size_t(c), size_t(pixels) * size_t(c));
  }
  t->inLine = nullptr;
  const int32_t r = head.next->ops.PutRunLine(head.next, line);
  ++t->base.linesReceived;
  return r;
}

}  // namespace

void SIF_ES_Trim_InstallOps(ES_Encoder2* stage, const ES_SinkConfig*) {
  ES_FilterStage& head = T(stage)->base.head;
  head.ops = ES_Encoder2Ops{
      .SelectVariant = ES_FilterStage_SelectVariant,
      .Reset = ES_FilterStage_Reset,
      .Start = TrimStartBand,
      .End = TrimEndBand,
      .GetLine = ES_Stage_ForwardGetLine,
      .GetBand = ES_Stage_ForwardGetBand,
      .PutRunLine = head.inputKind == ES_INPUT_RUNLINES ? TrimPutLine : SIF_ES_Filter_Refuse,
      .PutBuffer = ES_Stage_RefusePutBand,
      .Destroy = ES_FilterStage_Destroy,
  };
}

ES_Encoder2* SIF_ES_Trim_Create(int32_t value, int32_t inputKind, int32_t depthA, const ES_PlaneFormat* planeA,
                                int32_t depthB, const ES_PlaneFormat* planeB, ES_Encoder2* next, ES_LinePool* pool,
                                ES_Heap* allocator) {
  // A target below one pixel would leave lines with no pixel at all.
  if (value < 1 || !next) return nullptr;
  const ES_Descriptor* descriptor = ES_EdgeSink2Mgr_GetFilterDescriptor(SIF_ES_FILTER_TRIM);
  if (!descriptor) return nullptr;
  auto* t = ES_New<SIF_ES_TrimStage>(allocator);
  if (!t) return nullptr;
  if (!ES_FilterStage_Init(&t->base.head, *descriptor, value, inputKind, depthA, planeA, depthB, planeB, next, pool,
                           allocator)) {
    ES_Fatal(allocator, kTrimPath, 71);
    SIF_Memory_Free(allocator, t);
    return nullptr;
  }
  t->excess = 0;
  SIF_ES_Trim_InstallOps(reinterpret_cast<ES_Encoder2*>(t), nullptr);
  return reinterpret_cast<ES_Encoder2*>(t);
}
