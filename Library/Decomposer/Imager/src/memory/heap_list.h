#pragma once
// The free lists shared by the imager's and the device layer's heaps: blocks
// counted in 16-byte units, each starting with a one-unit header, kept in a
// circular list in ascending address order through a sentinel that lies
// below the arena.
#include <cstdint>

namespace velgfx::heap {

inline constexpr int32_t kUnit = 16;
// Heaps smaller than this are refused.
inline constexpr uint32_t kMinBlock = 102400;
// A region grows by at least this many units.
inline constexpr int32_t kGrowUnits = 1024;

struct BlockHeader {
  BlockHeader* next;  // meaningful while the block is free
  int32_t size;       // in units, the header included
  int32_t reserved;
};
static_assert(sizeof(BlockHeader) == kUnit);

// One free list: its sentinel and its rover (null until first use).
struct FreeList {
  BlockHeader* sentinel;
  BlockHeader** rover;
};

// Units a request of n bytes takes, or -1 when it cannot fit any heap.
int32_t UnitsFor(uint64_t n);

inline BlockHeader* UnitAt(uint8_t* base, int64_t unit) {
  return reinterpret_cast<BlockHeader*>(base + unit * kUnit);
}
inline BlockHeader* HeaderOf(void* p) { return reinterpret_cast<BlockHeader*>(static_cast<uint8_t*>(p) - kUnit); }
inline void* PayloadOf(BlockHeader* h) { return reinterpret_cast<uint8_t*>(h) + kUnit; }

// Links the sentinel to itself and makes it the rover when the list is new.
void EnsureList(FreeList list);

// Inserts a block in address order, merging it with free neighbours; the
// rover becomes the entry it was inserted after.
void InsertFree(FreeList list, BlockHeader* block);

// Best fit from the rover's successor round to the rover; exact fits are
// taken at once, else the best is cut at its high end. Null when no block
// is large enough.
BlockHeader* TakeBestFit(FreeList list, int32_t units);

// First fit from the rover's successor, cut at the high end.
BlockHeader* TakeFirstFit(FreeList list, int32_t units);

// Free bytes and block count of a list (statistics only).
struct ListStats {
  int64_t free_bytes = 0;
  int32_t free_blocks = 0;
};
ListStats Measure(FreeList list);

}  // namespace velgfx::heap
