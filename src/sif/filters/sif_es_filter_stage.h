#pragma once
// The head shared by the device filters (all but the fax filter): the
// stage table, the next stage, the descriptor, the set-up value, the heap,
// the pool, the input kind, both plane sets and the page's choice among
// them. The band's plane record and line count follow, so that one line
// handler can count the lines of any filter that passes them unchanged.
#include <cstdint>

#include "EdgeSink/src/es_stage_forward.h"
#include "EdgeSink2/es_stage2.h"

// The refusal of the run-line slot, as a value of the second generation's
// slot type (the name is overloaded for both stage tables).
inline constexpr int32_t (*SIF_ES_Filter_Refuse)(ES_Encoder2*, ES_RunLine*) = ES_Stage_RefusePutLine;

struct ES_FilterStage {
  ES_Encoder2Ops ops;
  ES_Encoder2* next;
  ES_Descriptor descriptor;
  int32_t value;
  ES_Heap* allocator;
  ES_LinePool* pool;
  int32_t inputKind;
  int32_t depthA;
  ES_PlaneFormat planeA;
  int32_t depthB;
  ES_PlaneFormat planeB;
  int32_t pageKind;  // ES_NO_VARIANT outside a page
  int32_t depth;
  const ES_PlaneFormat* plane;  // null outside a page
};

// A device filter that counts its band's lines begins with this.
struct SIF_ES_DeviceFilter {
  ES_FilterStage head;
  ES_PlaneFormat bandPlane;
  int32_t linesReceived;
};

// Fills the head from the creation arguments (no page chosen); false when
// the input kind shares no bit with the descriptor's accepted kinds.
bool ES_FilterStage_Init(ES_FilterStage* stage, const ES_Descriptor& descriptor, int32_t value, int32_t inputKind,
                         int32_t depthA, const ES_PlaneFormat* planeA, int32_t depthB, const ES_PlaneFormat* planeB,
                         ES_Encoder2* next, ES_LinePool* pool, ES_Heap* allocator);
// Page kind not 0 chooses plane set A, 0 set B; then the next stage's.
int32_t ES_FilterStage_SelectVariant(ES_Encoder2* stage, int32_t pageKind);
// No page; then the next stage's.
int32_t ES_FilterStage_Reset(ES_Encoder2* stage);
// The next stage first, then the own record.
int32_t ES_FilterStage_Destroy(ES_Encoder2* stage);

// Counts the line and hands it unchanged to the next stage.
int32_t SIF_ES_Filter_PassLine(ES_Encoder2* stage, ES_RunLine* line);
