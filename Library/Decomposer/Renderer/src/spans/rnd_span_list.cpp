#include "Renderer/src/spans/rnd_span_list.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "Imager/src/memory/img_memory.h"

namespace {

uint32_t Words(int32_t capacity) { return (uint32_t(capacity) + 63) / 64; }

}  // namespace

RND_SpanList* RND_SpanList_Create(IMG_MemoryContext* heap, int32_t capacity, int32_t value) {
  if (capacity <= 0) return nullptr;
  auto* list = static_cast<RND_SpanList*>(IMG_Memory_Alloc(heap, sizeof(RND_SpanList)));
  if (!list) return nullptr;
  *list = RND_SpanList{};
  list->heap = heap;
  list->capacity = capacity;
  list->value = value;
  list->runs = static_cast<ES_Run*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * sizeof(ES_Run)));
  list->nodes =
      static_cast<RND_CoverageNode*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * 2 * sizeof(RND_CoverageNode)));
  list->lastBits = static_cast<uint64_t*>(IMG_Memory_Alloc(heap, Words(capacity) * 8));
  list->lastWords = static_cast<uint64_t*>(IMG_Memory_Alloc(heap, Words(int32_t(Words(capacity))) * 8));
  list->startBits = static_cast<uint64_t*>(IMG_Memory_Alloc(heap, Words(capacity) * 8));
  list->byLast = static_cast<uint32_t*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * 4));
  list->byStart = static_cast<uint32_t*>(IMG_Memory_Alloc(heap, uint32_t(capacity) * 4));
  if (!list->runs || !list->nodes || !list->lastBits || !list->lastWords || !list->startBits || !list->byLast ||
      !list->byStart) {
    RND_SpanList_Destroy(list);
    return nullptr;
  }
  std::memset(list->lastBits, 0, Words(capacity) * 8);
  std::memset(list->lastWords, 0, Words(int32_t(Words(capacity))) * 8);
  std::memset(list->startBits, 0, Words(capacity) * 8);
  return list;
}

void RND_SpanList_Destroy(RND_SpanList* list) {
  if (!list) return;
  IMG_Memory_Free(list->heap, list->runs);
  IMG_Memory_Free(list->heap, list->nodes);
  IMG_Memory_Free(list->heap, list->lastBits);
  IMG_Memory_Free(list->heap, list->lastWords);
  IMG_Memory_Free(list->heap, list->startBits);
  IMG_Memory_Free(list->heap, list->byLast);
  IMG_Memory_Free(list->heap, list->byStart);
  IMG_Memory_Free(list->heap, list);
}

int32_t RND_SpanList_SetGeometry(RND_SpanList* list, int32_t width, int32_t height) {
  list->width = width;
  list->height = height;
  return 0;
}

int32_t RND_SpanList_EndPage(RND_SpanList*) { return 0; }

RND_CoverageNode* RND_SpanList_AllocNode(RND_SpanList* list) {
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
  std::memset(list->lastBits, 0, Words(list->capacity) * 8);
  std::memset(list->lastWords, 0, Words(int32_t(Words(list->capacity))) * 8);
  std::memset(list->startBits, 0, Words(list->capacity) * 8);
}

namespace {

uint64_t Bit(int32_t x) { return uint64_t(1) << (x & 63); }
// The bits at or below x & 63.
uint64_t AtOrBelow(int32_t x) { return ~uint64_t(0) >> (63 - (x & 63)); }

void SetLast(RND_SpanList* list, int32_t x) {
  list->lastBits[x >> 6] |= Bit(x);
  list->lastWords[x >> 12] |= Bit(x >> 6);
}

void ClearLast(RND_SpanList* list, int32_t x) {
  if ((list->lastBits[x >> 6] &= ~Bit(x)) == 0) list->lastWords[x >> 12] &= ~Bit(x >> 6);
}

// The highest interval end below x, or -1: within x's word, else in the
// highest word below it that holds one.
int32_t LastBelow(const RND_SpanList* list, int32_t x) {
  if (x <= 0) return -1;
  const int32_t p = x - 1;
  if (const uint64_t word = list->lastBits[p >> 6] & AtOrBelow(p)) return (p | 63) - std::countl_zero(word);
  int32_t w = (p >> 6) - 1;  // the word to look at last
  if (w < 0) return -1;
  int32_t s = w >> 6;
  uint64_t words = list->lastWords[s] & AtOrBelow(w);
  while (words == 0) {
    if (--s < 0) return -1;
    words = list->lastWords[s];
  }
  w = s * 64 + 63 - std::countl_zero(words);
  return w * 64 + 63 - std::countl_zero(list->lastBits[w]);
}

void Record(RND_SpanList* list, uint64_t paint, int32_t flags, int32_t x0, int32_t x1) {
  list->startBits[x0 >> 6] |= Bit(x0);
  list->byStart[x0] = uint32_t(list->runCount);
  ES_Run& run = list->runs[list->runCount++];
  run.flags = flags;
  run.start = static_cast<int16_t>(x0);
  run.end = static_cast<int16_t>(x1);
  std::memcpy(run.value.color, &paint, sizeof paint);
}

// The interval of node now ends at x (the bit of its old end is the
// caller's to clear).
void EndAt(RND_SpanList* list, RND_CoverageNode* node, int32_t x) {
  node->last = static_cast<uint16_t>(x);
  SetLast(list, x);
  list->byLast[x] = uint32_t(node - list->nodes);
}

// The interval of node grows to end at x.
void MoveEnd(RND_SpanList* list, RND_CoverageNode* node, int32_t x) {
  ClearLast(list, node->last);
  EndAt(list, node, x);
}

RND_CoverageNode* NewNode(RND_SpanList* list, int32_t x0, int32_t x1, RND_CoverageNode* next) {
  RND_CoverageNode* node = RND_SpanList_AllocNode(list);
  node->first = static_cast<uint16_t>(x0);
  EndAt(list, node, x1);
  node->next = next;
  return node;
}

// previous takes in node, the interval after it, and node is freed.
void JoinNext(RND_SpanList* list, RND_CoverageNode* previous, RND_CoverageNode* node) {
  ClearLast(list, previous->last);
  previous->last = node->last;
  list->byLast[node->last] = uint32_t(previous - list->nodes);
  previous->next = node->next;
  RND_SpanList_FreeNode(list, node);
}

}  // namespace

int32_t RND_SpanList_Add(RND_SpanList* list, uint64_t paint, int32_t flags, int32_t x0, int32_t x1) {
  // Pixels outside the line would overrun the run and node arrays.
  x0 = std::max(x0, 0);
  x1 = std::min(x1, list->capacity - 1);
  if (x1 < x0) return 0;
  // The intervals ending left of x0 are passed over at once: the last of
  // them is the one with the highest end below x0.
  const int32_t before = LastBelow(list, x0);
  RND_CoverageNode* previous = before < 0 ? nullptr : &list->nodes[list->byLast[before]];
  RND_CoverageNode** link = previous ? &previous->next : &list->coverage;
  for (;;) {
    RND_CoverageNode* node = *link;
    if (!node) {
      // Right of every interval.
      Record(list, paint, flags, x0, x1);
      if (previous && previous->last + 1 == x0) {
        MoveEnd(list, previous, x1);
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
      if (joinPrevious && joinNext) {
        JoinNext(list, previous, node);
      } else if (joinNext) {
        node->first = static_cast<uint16_t>(x0);
      } else if (joinPrevious) {
        MoveEnd(list, previous, x1);
      } else {
        *link = NewNode(list, x0, x1, node);
      }
      return 0;
    }
    // The span overlaps this interval.
    if (x0 < node->first) {
      Record(list, paint, flags, x0, node->first - 1);
      if (previous && previous->last + 1 == x0) {
        JoinNext(list, previous, node);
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
  // The runs are disjoint: in the order of their first pixels, read off
  // the bit set, they are sorted.
  const ES_Run* runs = list->runs;
  if (list->runCount == 1) {
    // A line of one run (a blank line) needs no search.
    list->output[0] = runs[0];
    *count = 1;
    RND_SpanList_ResetNodes(list);
    return 0;
  }
  const uint32_t words = Words(list->capacity);
  int32_t out = 0;
  bool open = false;
  ES_Run run{};
  for (uint32_t w = 0; w < words; ++w) {
    for (uint64_t word = list->startBits[w]; word != 0; word &= word - 1) {
      const ES_Run& next = runs[list->byStart[w * 64 + uint32_t(std::countr_zero(word))]];
      if (open && (run.flags & ES_RUN_DATA) == 0 && next.flags == run.flags &&
          std::memcmp(next.value.color, run.value.color, 4) == 0) {
        run.end = next.end;
        continue;
      }
      if (open) list->output[out++] = run;
      run = next;
      open = true;
    }
  }
  if (open) list->output[out++] = run;
  *count = out;
  RND_SpanList_ResetNodes(list);
  return 0;
}
