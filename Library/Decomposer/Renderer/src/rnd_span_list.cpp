/*
 * Tracks which pixels of the current line are already taken as a linked list of closed intervals,
 * and cuts an incoming span into runs for the gaps it fills. BeginLine sets the output and empties
 * the list, Add then takes the spans, and EndLine writes the finished runs and releases the nodes,
 * so the three must be called in that order for a line. Nodes and runs live in two arrays
 * allocated once in Create and reused from line to line.
 */
#include "rnd_span_list.h"

#include <algorithm>
#include <cstring>

#include "Imager/src/memory/img_memory.h"

RND_SpanList* RND_SpanList_Create(IMG_MemoryContext* heap, int32_t capacity, int32_t value) {
  if (capacity <= 0) return nullptr;
  auto* list = static_cast<RND_SpanList*>(IMG_Memory_Alloc(heap, sizeof(RND_SpanList)));
  if (!list) return nullptr;
  *list = RND_SpanList{};
  // Set before the arrays are allocated, because Destroy frees through this heap when one of them
  // fails.
  list->heap = heap;
  list->capacity = capacity;
  list->value = value;
  list->runs = static_cast<ES_Run*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * sizeof(ES_Run)));
  list->nodes =
      static_cast<RND_CoverageNode*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * 2 * sizeof(RND_CoverageNode)));
  if (!list->runs || !list->nodes) {
    RND_SpanList_Destroy(list);
    return nullptr;
  }
  return list;
}

void RND_SpanList_Destroy(RND_SpanList* list) {
  if (!list) return;
  IMG_Memory_Free(list->heap, list->runs);
  IMG_Memory_Free(list->heap, list->nodes);
  IMG_Memory_Free(list->heap, list);
}

int32_t RND_SpanList_SetGeometry(RND_SpanList* list, int32_t width, int32_t height) {
  list->width = width;
  list->height = height;
  return 0;
}

int32_t RND_SpanList_EndPage(RND_SpanList*) { return 0; }

RND_CoverageNode* RND_SpanList_AllocNode(RND_SpanList* list) {
  // Recycled nodes go first, so nodesUsed grows only when no freed node is left. Live intervals
  // never touch, so 8 pixels need at most 4 of them (0, 2, 4 and 6).
  RND_CoverageNode* node = list->freeNodes;
  if (node) {
    list->freeNodes = node->next;
  } else {
    node = &list->nodes[list->nodesUsed++];
  }
  node->next = nullptr;
  return node;
}

void RND_SpanList_FreeNode(RND_SpanList* list, RND_CoverageNode* node) {
  node->next = list->freeNodes;
  list->freeNodes = node;
}

void RND_SpanList_ResetNodes(RND_SpanList* list) {
  list->freeNodes = nullptr;
  list->nodesUsed = 0;
}

void RND_SpanList_BeginLine(RND_SpanList* list, ES_Run* output) {
  list->output = output;
  list->coverage = nullptr;
  list->runCount = 0;
}

namespace {

void Record(RND_SpanList* list, uint64_t paint, int32_t flags, int32_t x0, int32_t x1) {
  ES_Run& run = list->runs[list->runCount++];
  run.flags = flags;
  run.start = static_cast<int16_t>(x0);
  run.end = static_cast<int16_t>(x1);
  std::memcpy(run.value.color, &paint, sizeof paint);
}

RND_CoverageNode* NewNode(RND_SpanList* list, int32_t x0, int32_t x1, RND_CoverageNode* next) {
  RND_CoverageNode* node = RND_SpanList_AllocNode(list);
  node->first = static_cast<uint16_t>(x0);
  node->last = static_cast<uint16_t>(x1);
  node->next = next;
  return node;
}

}  // namespace

// Walks the intervals from the left, recording the piece of the span before each one and growing
// the coverage to match. With [4,6] covered, adding 2..9 records 2..3, widens the node to [2,6],
// goes on from 7, records 7..9 and ends with [2,9].
int32_t RND_SpanList_Add(RND_SpanList* list, uint64_t paint, int32_t flags, int32_t x0, int32_t x1) {
  // Pixels outside the line would overrun the run and node arrays.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, list->capacity - 1);
  // With a capacity of 100, 90..120 becomes 90..99, while 100..120 becomes 100..99 and is dropped
  // here.
  if (x1 < x0) return 0;
  RND_CoverageNode** link = &list->coverage;
  RND_CoverageNode* previous = nullptr;
  for (;;) {
    RND_CoverageNode* node = *link;
    if (!node) {
      // Right of every interval.
      Record(list, paint, flags, x0, x1);
      if (previous && previous->last + 1 == x0) {
        previous->last = static_cast<uint16_t>(x1);
      } else {
        *link = NewNode(list, x0, x1, nullptr);
      }
      return 0;
    }
    if (node->last < x0) {
      previous = node;
      link = &node->next;
      continue;
    }
    if (x1 < node->first) {
      // Wholly between the previous interval and this one.
      Record(list, paint, flags, x0, x1);
      const bool joinPrevious = previous && previous->last + 1 == x0;
      const bool joinNext = x1 + 1 == node->first;
      // The span closes the gap exactly: [0,3] and [6,9] with 4..5 become [0,9], and one node is
      // freed.
      if (joinPrevious && joinNext) {
        previous->last = node->last;
        previous->next = node->next;
        RND_SpanList_FreeNode(list, node);
      } else if (joinNext) {
        node->first = static_cast<uint16_t>(x0);
      } else if (joinPrevious) {
        previous->last = static_cast<uint16_t>(x1);
      } else {
        *link = NewNode(list, x0, x1, node);
      }
      return 0;
    }
    // The span overlaps this interval.
    if (x0 < node->first) {
      Record(list, paint, flags, x0, node->first - 1);
      // Reached when the span has just run past the previous interval. With [0,3] and [6,9],
      // adding 2..7 records 4..5 here and joins both into [0,9]; the walk must go on from the
      // surviving node.
      if (previous && previous->last + 1 == x0) {
        previous->last = node->last;
        previous->next = node->next;
        RND_SpanList_FreeNode(list, node);
        node = previous;
      } else {
        node->first = static_cast<uint16_t>(x0);
      }
    }
    if (x1 <= node->last) return 0;
    x0 = node->last + 1;
    previous = node;
    link = &node->next;
  }
}

int32_t RND_SpanList_EndLine(RND_SpanList* list, int32_t* count) {
  ES_Run* runs = list->runs;
  const int32_t n = list->runCount;
  // Pieces arrive in the order of painting, not of position. They never overlap, so no two starts
  // are equal and an unstable sort is enough.
  std::sort(runs, runs + n, [](const ES_Run& a, const ES_Run& b) { return a.start < b.start; });
  int32_t out = 0;
  for (int32_t i = 0; i < n;) {
    ES_Run run = runs[i++];
    if ((run.flags & ES_RUN_DATA) == 0) {
      while (i < n && runs[i].flags == run.flags && std::memcmp(runs[i].value.color, run.value.color, 4) == 0) {
        run.end = runs[i++].end;
      }
    }
    list->output[out++] = run;
  }
  *count = out;
  // Drops all nodes at once; coverage still points at them until the next BeginLine, so no Add may
  // come between.
  RND_SpanList_ResetNodes(list);
  return 0;
}
