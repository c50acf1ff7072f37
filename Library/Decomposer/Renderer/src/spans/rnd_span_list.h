#pragma once
// The line coverage list: hidden-span removal for one line. Spans are added
// front-most first; only their uncovered pieces become runs, and the
// covered set grows by each span. EndLine sorts the runs and merges
// neighbouring solid runs of the same paint. Two bit sets over the line
// index the list (each interval by its last pixel) and the runs (by their
// first), so that a span finds its place without walking the list and the
// runs come out in order without a sort: a line of text holds hundreds.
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
  uint64_t* lastBits;   // (capacity + 63) / 64 words: bit x when an interval ends at x
  uint64_t* lastWords;  // bit w when word w of lastBits is not zero
  uint64_t* startBits;  // the same: bit x when a run starts at x
  uint32_t* byLast;     // capacity: the node (index into nodes) whose interval ends at x
  uint32_t* byStart;    // capacity: the run (index into runs) that starts at x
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
