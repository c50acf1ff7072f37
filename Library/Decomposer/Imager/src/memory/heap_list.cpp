/*
 * Keeps free memory blocks in a circular list ordered by address, with a sentinel of size 0 and a
 * rover where searches begin. InsertFree merges touching neighbours; the two Take functions unlink
 * an exact fit or cut the tail off a larger block. FreeList is passed by value but points at the
 * shared rover and sentinel.
 */
#include "heap_list.h"

#include <climits>

namespace velgfx::heap {

namespace {

uint8_t* EndOf(BlockHeader* h) { return reinterpret_cast<uint8_t*>(h) + static_cast<int64_t>(h->size) * kUnit; }

}  // namespace

// Rounds up to 16-byte units and adds one: 0 bytes need 1 unit, 16 need 2 and 17 need 3.
int32_t UnitsFor(uint64_t n) {
  const uint64_t units = (n + 15) / 16 + 1;
  return units > INT32_MAX ? -1 : static_cast<int32_t>(units);
}

void EnsureList(FreeList list) {
  if (*list.rover) return;
  list.sentinel->next = list.sentinel;
  list.sentinel->size = 0;
  *list.rover = list.sentinel;
}

void InsertFree(FreeList list, BlockHeader* block) {
  EnsureList(list);
  BlockHeader* p = *list.rover;
  for (;;) {
    BlockHeader* next = p->next;
    if (p < block && block < next) break;
    // At the wrap from highest to lowest address, the block belongs here if it lies beyond either
    // end. A lone sentinel is its own next, hence >=.
    if (p >= next && (block > p || block < next)) break;
    p = next;
  }
  BlockHeader* next = p->next;
  if (next != list.sentinel && EndOf(block) == reinterpret_cast<uint8_t*>(next)) {
    block->size += next->size;
    block->next = next->next;
  } else {
    block->next = next;
  }
  // Runs after the forward merge, so filling a gap joins three blocks: sizes 4, 2 and 3 become one
  // of 9.
  if (p != list.sentinel && EndOf(p) == reinterpret_cast<uint8_t*>(block)) {
    p->size += block->size;
    p->next = block->next;
  } else {
    p->next = block;
  }
  *list.rover = p;
}

BlockHeader* TakeBestFit(FreeList list, int32_t units) {
  EnsureList(list);
  BlockHeader* const rover = *list.rover;
  BlockHeader* prev = rover;
  BlockHeader* best = nullptr;
  BlockHeader* best_prev = nullptr;
  int32_t best_rest = INT32_MAX;
  for (BlockHeader* cur = rover->next;; prev = cur, cur = cur->next) {
    if (cur->size == units) {
      prev->next = cur->next;
      *list.rover = prev;
      return cur;
    }
    if (cur->size > units && cur->size - units < best_rest) {
      best = cur;
      best_prev = prev;
      best_rest = cur->size - units;
    }
    if (cur == rover) break;
  }
  if (!best) return nullptr;
  // Shrinking first makes EndOf point at the tail: 3 units from 10 leave 7 free, still linked in
  // place.
  best->size -= units;
  BlockHeader* taken = reinterpret_cast<BlockHeader*>(EndOf(best));
  taken->size = units;
  *list.rover = best_prev;
  return taken;
}

BlockHeader* TakeFirstFit(FreeList list, int32_t units) {
  EnsureList(list);
  BlockHeader* const rover = *list.rover;
  BlockHeader* prev = rover;
  for (BlockHeader* cur = rover->next;; prev = cur, cur = cur->next) {
    if (cur->size >= units) {
      *list.rover = prev;
      if (cur->size == units) {
        prev->next = cur->next;
        return cur;
      }
      cur->size -= units;
      BlockHeader* taken = reinterpret_cast<BlockHeader*>(EndOf(cur));
      taken->size = units;
      return taken;
    }
    // Tested last, so the rover's own block is tried before giving up.
    if (cur == rover) return nullptr;
  }
}

ListStats Measure(FreeList list) {
  ListStats stats;
  if (!*list.rover) return stats;
  for (BlockHeader* cur = list.sentinel->next; cur != list.sentinel; cur = cur->next) {
    stats.free_bytes += static_cast<int64_t>(cur->size) * kUnit;
    ++stats.free_blocks;
  }
  return stats;
}

}  // namespace velgfx::heap
