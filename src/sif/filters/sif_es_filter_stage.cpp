// The device filters' shared head: page choice, teardown and the line
// handler of filters that pass a line on unchanged.
#include "sif/filters/sif_es_filter_stage.h"

#include "EdgeSink/src/es_internal.h"

// Keeps a filter's place in the stage chain and its choice of plane for the current page. Init
// fills everything but the operation table, SelectVariant and Reset open and close the page and
// pass the call on, and Destroy takes down the chain from its far end.
bool ES_FilterStage_Init(ES_FilterStage* stage, const ES_Descriptor& descriptor, int32_t value, int32_t inputKind,
                         int32_t depthA, const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                         ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator) {
  stage->next = next;
  stage->descriptor = descriptor;
  stage->value = value;
  stage->allocator = allocator;
  stage->pool = pool;
  stage->inputKind = inputKind;
  stage->depthA = depthA;
  stage->planeA = planeA ? *planeA : ES_PlaneFormat{};
  stage->depthB = depthB;
  stage->planeB = planeB ? *planeB : ES_PlaneFormat{};
  stage->pageKind = ES_NO_VARIANT;
  stage->depth = 0;
  stage->plane = nullptr;
  // Any shared bit is enough: accepted 6 takes kind 4 but not 1. On false the record remains the
  // caller's to free.
  return (inputKind & descriptor.accepted) != 0;
}

int32_t ES_FilterStage_SelectVariant(ES_Encoder2* s, int32_t pageKind) {
  auto* stage = reinterpret_cast<ES_FilterStage*>(s);
  stage->pageKind = pageKind;
  stage->depth = pageKind ? stage->depthA : stage->depthB;
  // This points into the stage's own record, so the record must not move while a page is open.
  stage->plane = pageKind ? &stage->planeA : &stage->planeB;
  return stage->next->ops.SelectVariant(stage->next, pageKind);
}

int32_t ES_FilterStage_Reset(ES_Encoder2* s) {
  auto* stage = reinterpret_cast<ES_FilterStage*>(s);
  stage->pageKind = ES_NO_VARIANT;
  stage->plane = nullptr;
  return stage->next->ops.Reset(stage->next);
}

int32_t ES_FilterStage_Destroy(ES_Encoder2* s) {
  auto* stage = reinterpret_cast<ES_FilterStage*>(s);
  // The next stage is reached through this record, so it must go before the record is freed.
  stage->next->ops.Destroy(stage->next);
  SIF_Memory_Free(stage->allocator, stage);
  return 0;
}

int32_t SIF_ES_Filter_PassLine(ES_Encoder2* s, ES_RunLine* line) {
  auto* f = reinterpret_cast<SIF_ES_DeviceFilter*>(s);
  // Counted before forwarding, so a line the next stage refuses still counts.
  ++f->linesReceived;
  return f->head.next->ops.PutRunLine(f->head.next, line);
}
