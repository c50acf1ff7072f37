#pragma once
// The line coverage list: hidden-span removal for one line. Spans are added
// front-most first; only their uncovered pieces become runs, and the
// covered set grows by each span. EndLine sorts the runs and merges
// neighbouring solid runs of the same paint.
#include <cstdint>

#include "EdgeSink/es_types.h"

struct IMG_MemoryContext;

struct RND_CoverageNode {
  RND_CoverageNode* next;
  uint16_t first;
  uint16_t last;
};

struct RND_SpanList {
  IMG_MemoryContext* heap;
  int32_t capacity;  // pixels of the widest line
  int32_t value;     // kept, not used
  int32_t width;     // page geometry, kept, not used
  int32_t height;
  RND_CoverageNode* coverage;  // disjoint, non-adjacent, increasing
  RND_CoverageNode* nodes;     // 2 x capacity
  int32_t nodesUsed;
  RND_CoverageNode* freeNodes;
  ES_Run* runs;  // capacity
  int32_t runCount;
  ES_Run* output;
};

RND_SpanList* RND_SpanList_Create(IMG_MemoryContext* heap, int32_t capacity, int32_t value);
void RND_SpanList_Destroy(RND_SpanList* list);
int32_t RND_SpanList_SetGeometry(RND_SpanList* list, int32_t width, int32_t height);
int32_t RND_SpanList_EndPage(RND_SpanList* list);
void RND_SpanList_BeginLine(RND_SpanList* list, ES_Run* output);
int32_t RND_SpanList_Add(RND_SpanList* list, uint64_t paint, int32_t flags, int32_t x0, int32_t x1);
int32_t RND_SpanList_EndLine(RND_SpanList* list, int32_t* count);

RND_CoverageNode* RND_SpanList_AllocNode(RND_SpanList* list);
void RND_SpanList_FreeNode(RND_SpanList* list, RND_CoverageNode* node);
void RND_SpanList_ResetNodes(RND_SpanList* list);
