/*
 * Stands between the program and the device heap. The allocation wrapper counts each call, fails
 * it or passes it on, and records the block handed out; the free wrapper checks a block against
 * that record before the heap gets it back. Two statics hold the state: the fault settings, and
 * one map of outstanding blocks shared by all heaps. The checks set that map against a heap's own
 * free list, so a heap that goes away has to be forgotten before another context takes its
 * address.
 */
#include "heap_faults.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "Imager/sif_memory.h"

// The device heap's two entry points under their linker names; the program
// is linked with --wrap for both (see CMakeLists.txt), so every other
// object's calls land in the __wrap_ functions and __real_ reaches the heap.
extern "C" {
void* __real__Z16SIF_Memory_AllocP17SIF_MemoryContextj(SIF_MemoryContext* context, uint32_t size);
void __real__Z15SIF_Memory_FreeP17SIF_MemoryContextPv(SIF_MemoryContext* context, void* block);
void* __wrap__Z16SIF_Memory_AllocP17SIF_MemoryContextj(SIF_MemoryContext* context, uint32_t size);
void __wrap__Z15SIF_Memory_FreeP17SIF_MemoryContextPv(SIF_MemoryContext* context, void* block);
}

namespace velgfx::testing {

namespace {

using heap::BlockHeader;
using heap::kUnit;

struct Out {
  SIF_MemoryContext* heap;
  uint32_t size;
  int32_t units;  // what the block's header said when it was handed out
};

// Keyed by the address handed out, so a free can be looked up without touching the block's memory.
// As a local static the map is built at first use, ready even for an allocation made during static
// initialisation.
std::map<uintptr_t, Out>& Blocks() {
  static std::map<uintptr_t, Out> blocks;
  return blocks;
}

std::string Describe(SIF_MemoryContext* context, const void* block) {
  char text[96];
  const SIF_Heap* h = context ? context->heap : nullptr;
  if (h) {
    const long long offset = static_cast<const uint8_t*>(block) - h->base;
    std::snprintf(text, sizeof text, "block at heap offset %lld (unit offset %lld)", offset, offset % kUnit);
  } else {
    std::snprintf(text, sizeof text, "block %p", block);
  }
  return text;
}

}  // namespace

HeapFaults& Faults() {
  static HeapFaults faults;
  return faults;
}

// Leaves the record of outstanding blocks alone, so blocks handed out before the reset can still
// be freed after it.
void ResetFaults() { Faults() = HeapFaults{}; }

void ForgetHeap(SIF_MemoryContext* heap) {
  std::erase_if(Blocks(), [heap](const auto& entry) { return entry.second.heap == heap; });
}

Outstanding OutstandingOn(SIF_MemoryContext* heap) {
  Outstanding o;
  for (const auto& [address, out] : Blocks())
    if (out.heap == heap) {
      ++o.blocks;
      // The size asked for, not the units the block takes up; UnaccountedBytes works with the
      // units.
      o.bytes += out.size;
    }
  return o;
}

std::string CheckFreeList(SIF_MemoryContext* context) {
  SIF_Heap* h = context->heap;
  if (!h->rover) return {};
  const uintptr_t low = reinterpret_cast<uintptr_t>(h->base);
  const uintptr_t high = low + uintptr_t(h->lower_top) * kUnit;
  // Free blocks and blocks that are out, as address ranges.
  std::vector<std::pair<uintptr_t, uintptr_t>> ranges;
  int64_t steps = 0;
  uintptr_t previous = 0;
  for (BlockHeader* b = h->sentinel.next; b != &h->sentinel; b = b->next) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(b);
    char text[160];
    // A free block takes at least one unit, so a walk with more steps than the region has units is
    // going round in a circle: with 8 units, step 9 ends it.
    if (++steps > h->lower_top) return "the free list does not end";
    if (at < low || at >= high || (at - low) % kUnit != 0 || b->size <= 0 ||
        at + uintptr_t(b->size) * kUnit > high) {
      std::snprintf(text, sizeof text, "free block %lld at heap offset %lld (%d units) outside the region of %d units",
                    static_cast<long long>(steps), static_cast<long long>(at - low), b->size, h->lower_top);
      return text;
    }
    if (at <= previous) return "free blocks out of address order";
    previous = at;
    ranges.emplace_back(at, at + uintptr_t(b->size) * kUnit);
  }
  for (const auto& [address, out] : Blocks())
    if (out.heap == context) {
      // The header sits in the unit before the address handed out and is part of the count: a
      // block of 3 units covers one unit before its address and two from it on.
      const uintptr_t at = address - kUnit;
      ranges.emplace_back(at, at + uintptr_t(out.units) * kUnit);
    }
  std::sort(ranges.begin(), ranges.end());
  // Once sorted by start, comparing neighbours is enough. Blocks that merely touch, one ending
  // where the next begins, pass.
  for (size_t i = 1; i < ranges.size(); ++i)
    if (ranges[i].first < ranges[i - 1].second) {
      char text[128];
      std::snprintf(text, sizeof text, "blocks overlap at heap offset %lld",
                    static_cast<long long>(ranges[i].first - low));
      return text;
    }
  return {};
}

int64_t UnaccountedBytes(SIF_MemoryContext* context) {
  SIF_Heap* h = context->heap;
  // With a region of 100 units, 30 of them free and 50 out, the result is 20 * kUnit bytes.
  int64_t bytes = int64_t(h->lower_top) * kUnit;
  if (h->rover)
    for (BlockHeader* b = h->sentinel.next; b != &h->sentinel; b = b->next) bytes -= int64_t(b->size) * kUnit;
  for (const auto& [address, out] : Blocks())
    if (out.heap == context) bytes -= int64_t(out.units) * kUnit;
  return bytes;
}

}  // namespace velgfx::testing

using velgfx::testing::Blocks;
using velgfx::testing::Faults;

void* __wrap__Z16SIF_Memory_AllocP17SIF_MemoryContextj(SIF_MemoryContext* context, uint32_t size) {
  auto& f = Faults();
  const int64_t n = ++f.allocations;
  // With failAt 3, call 3 returns null and call 4 succeeds; with failLater set, call 4 fails too.
  // A failed call never reaches the heap, but it is counted.
  if (f.failAt > 0 && (n == f.failAt || (f.failLater && n > f.failAt))) return nullptr;
  void* block = __real__Z16SIF_Memory_AllocP17SIF_MemoryContextj(context, size);
  if (block) Blocks()[reinterpret_cast<uintptr_t>(block)] = {context, size, velgfx::heap::HeaderOf(block)->size};
  return block;
}

void __wrap__Z15SIF_Memory_FreeP17SIF_MemoryContextPv(SIF_MemoryContext* context, void* block) {
  if (!block) return;
  auto& blocks = Blocks();
  const auto it = blocks.find(reinterpret_cast<uintptr_t>(block));
  // Tested before the header is read, since an address that is not in the map may have no header
  // in front of it.
  if (it == blocks.end()) {
    Faults().badFrees.push_back("free of a " + velgfx::testing::Describe(context, block) + " that is not out");
    return;
  }
  if (it->second.heap != context) {
    // Described against the heap the block came from, because the offset only means something from
    // that heap's base.
    Faults().badFrees.push_back("free of a " + velgfx::testing::Describe(it->second.heap, block) +
                                " into another heap");
    return;
  }
  // A block refused here stays in the map and still counts as outstanding.
  if (velgfx::heap::HeaderOf(block)->size != it->second.units) {
    Faults().badFrees.push_back("free of a " + velgfx::testing::Describe(context, block) +
                                " whose header was overwritten");
    return;
  }
  blocks.erase(it);
  __real__Z15SIF_Memory_FreeP17SIF_MemoryContextPv(context, block);
}
