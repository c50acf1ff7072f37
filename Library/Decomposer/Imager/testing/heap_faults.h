#pragma once
// Failure injection and bookkeeping on the device heap, for tests. A test
// program linked with velgfx_heap_faults has its calls of SIF_Memory_Alloc
// and SIF_Memory_Free routed through here (the linker's --wrap): any
// allocation can be made to fail in turn, every block handed out is known
// with its heap, and a free of a block that is not out (twice, never
// handed out, or not at a block's start) or into another heap is refused
// and recorded instead of corrupting the free list.
#include <cstdint>
#include <string>
#include <vector>

struct SIF_MemoryContext;

namespace velgfx::testing {

struct HeapFaults {
  // Allocations counted since Reset (failed ones included).
  int64_t allocations = 0;
  // Allocation number failAt (from 1) fails, and with failLater every one
  // after it too; 0: none fails.
  int64_t failAt = 0;
  bool failLater = false;
  // Frees refused, one text each.
  std::vector<std::string> badFrees;
};
HeapFaults& Faults();
// Counting from 0 again, nothing failing, no bad frees recorded.
void ResetFaults();
// Forgets the blocks of a heap that goes away (its memory is reused).
void ForgetHeap(SIF_MemoryContext* heap);

// Blocks handed out and not yet freed, on one heap.
struct Outstanding {
  int32_t blocks = 0;
  int64_t bytes = 0;
};
Outstanding OutstandingOn(SIF_MemoryContext* heap);

// The free list of a heap walked: an empty text when it is sound (blocks
// at unit boundaries inside the used region, ascending, not overlapping
// each other nor a block that is out), else what is wrong.
std::string CheckFreeList(SIF_MemoryContext* heap);
// Bytes of the heap's used region that are neither free nor out: what the
// heap itself keeps (its file table), constant while it lives.
int64_t UnaccountedBytes(SIF_MemoryContext* heap);

}  // namespace velgfx::testing
