/*
 * Manages two arenas inside memory the caller supplies, each with a lower region growing up and an
 * upper region growing down, and routes requests to whichever heap the context has selected. An
 * allocation first searches the region's free list, then takes units from the gap between the
 * regions; a lower request that finds no gap may ask the low-memory handler to release upper
 * blocks. Throughout, lower_top + upper_size must not exceed total. Blocks and streams have to be
 * given back while the heap or file table they came from is current, and blocks to the region they
 * came from.
 */
#include "img_memory.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "velwin/crt.h"

using velgfx::heap::BlockHeader;
using velgfx::heap::FreeList;
using velgfx::heap::kGrowUnits;
using velgfx::heap::kUnit;

namespace {

// The list functions get the addresses of the heap's own sentinel and rover, so their changes land
// in the heap. Both sentinels sit in IMG_Heap, in front of base, which gives the address order the
// lists depend on.
FreeList Lower(IMG_Heap* h) { return {&h->lower_sentinel, &h->lower_rover}; }
FreeList Upper(IMG_Heap* h) { return {&h->upper_sentinel, &h->upper_rover}; }

// Works because kUnit is a power of two: 0x1008 + 15 = 0x1017, masked to 0x1010, while an aligned
// address stays as it is. Headers and payloads are whole units from base, so they inherit its
// alignment.
uint8_t* AlignUp(uint8_t* p) {
  const auto v = reinterpret_cast<uintptr_t>(p);
  return reinterpret_cast<uint8_t*>((v + kUnit - 1) & ~static_cast<uintptr_t>(kUnit - 1));
}

// Grows the lower region by at least units; false when it would meet the
// upper region.
bool GrowLower(IMG_Heap* h, int32_t units) {
  const int32_t g = units > kGrowUnits ? units : kGrowUnits;
  // The whole step must fit, not just the request: with 500 units left in the gap, a 64-unit
  // request is refused as well. The regions may touch exactly.
  if (static_cast<int64_t>(h->lower_top) + h->upper_size + g > h->total) return false;
  BlockHeader* block = velgfx::heap::UnitAt(h->base, h->lower_top);
  block->size = g;
  h->lower_top += g;
  velgfx::heap::InsertFree(Lower(h), block);
  return true;
}

void* HeapAlloc(void* heap, uint32_t size);
void HeapFree(void* heap, void* block);

// Each pass tries the free list before growing. After a successful growth the next pass finds a
// block, since the step holds at least u units.
void* AllocFrom(IMG_Heap* h, uint32_t size) {
  if (!h || h->lent) return nullptr;
  const int32_t u = velgfx::heap::UnitsFor(size);
  if (u < 0) return nullptr;
  velgfx::heap::EnsureList(Lower(h));
  for (bool handler_called = false;;) {
    if (BlockHeader* b = velgfx::heap::TakeBestFit(Lower(h), u)) return velgfx::heap::PayloadOf(b);
    if (GrowLower(h, u)) continue;
    if (handler_called || h->locked || !h->handler || !h->handler_argument) return nullptr;
    // Gives up without the handler when shrinking the upper region to its baseline would still not
    // make room. With total 6392, baseline 1024 and lower_top 4096, a request of 1272 units
    // reaches 6392 and is refused; 1271 reaches 6391 and the handler is called with that figure.
    if (h->upper_baseline != -1 && static_cast<int64_t>(h->upper_baseline) + h->lower_top + u >= h->total)
      return nullptr;
    h->handler(h->handler_argument, h->upper_baseline != -1 ? h->upper_baseline + h->lower_top + u : -1);
    handler_called = true;
    // The handler's return value is ignored; what counts is whether the regions now leave room for
    // a full step.
    if (!GrowLower(h, u)) return nullptr;
  }
}

// The block rejoins the free list but lower_top stays; only IMG_Memory_LendFreeTail lowers it.
// Neither lent nor locked is checked, since the freed units lie outside the gap and the upper
// region.
void FreeTo(IMG_Heap* h, void* block) {
  if (!h || !block) return;
  velgfx::heap::InsertFree(Lower(h), velgfx::heap::HeaderOf(block));
}

// Adapters with the callback signature the file table expects. They are tied to one heap, so a
// table's memory stays with that heap whichever one is current.
void* HeapAlloc(void* heap, uint32_t size) { return AllocFrom(static_cast<IMG_Heap*>(heap), size); }
void HeapFree(void* heap, void* block) { FreeTo(static_cast<IMG_Heap*>(heap), block); }

}  // namespace

IMG_Heap* IMG_Heap_Init(void* block, uint32_t size) {
  if (!block || size < velgfx::heap::kMinBlock) return nullptr;
  // The heap object lives at the start of the block itself, and zeroing it gives empty regions and
  // null rovers.
  auto* heap = new (block) IMG_Heap{};
  heap->base = AlignUp(static_cast<uint8_t*>(block) + sizeof(IMG_Heap));
  heap->block_size = static_cast<int32_t>(size);
  heap->total = static_cast<int32_t>((size - sizeof(IMG_Heap)) / kUnit) - 1;
  heap->upper_limit = -1;
  heap->upper_baseline = -1;
  return heap;
}

void IMG_Heap_Destroy(IMG_Heap*) {}

velgfx::TempFileTable* IMG_FileTable_Create(IMG_Heap* heap, const char* folder) {
  if (!heap) return nullptr;
  return velgfx::TempFileTable_Create({heap, HeapAlloc, HeapFree}, folder, velgfx::TempKind::kImager);
}

void IMG_FileTable_Destroy(velgfx::TempFileTable* table) { velgfx::TempFileTable_Destroy(table); }

IMG_MemoryContext* IMG_Memory_Create(void* storage, void* render_block, uint32_t list_size, uint32_t render_size,
                                     int32_t mode, const char* folder) {
  // The list_size test also keeps the unsigned subtraction below from wrapping.
  if ((mode != 2 && mode != 3) || !storage || !render_block || list_size <= sizeof(IMG_MemoryContext))
    return nullptr;
  auto* context = new (storage) IMG_MemoryContext{};
  auto* list_block = static_cast<uint8_t*>(storage) + sizeof(IMG_MemoryContext);
  context->list_heap = IMG_Heap_Init(list_block, list_size - static_cast<uint32_t>(sizeof(IMG_MemoryContext)));
  if (!context->list_heap) return nullptr;
  context->render_heap = IMG_Heap_Init(render_block, render_size);
  if (!context->render_heap) return nullptr;
  context->list_files = IMG_FileTable_Create(context->list_heap, folder);
  if (!context->list_files) return nullptr;
  context->render_files = IMG_FileTable_Create(context->render_heap, folder);
  if (!context->render_files) {
    IMG_FileTable_Destroy(context->list_files);
    context->list_files = nullptr;
    return nullptr;
  }
  context->current_heap = context->list_heap;
  context->current_files = context->list_files;
  return context;
}

// Must run before the caller releases the blocks, because the tables and their entries live inside
// them. It closes streams still open in the tables; the null pointers make a second call do
// nothing.
void IMG_Memory_Destroy(IMG_MemoryContext* context) {
  if (!context) return;
  IMG_FileTable_Destroy(context->list_files);
  IMG_FileTable_Destroy(context->render_files);
  context->list_files = context->render_files = context->current_files = nullptr;
}

void IMG_Memory_UseListHeap(IMG_MemoryContext* context) {
  context->current_heap = context->list_heap;
  context->current_files = context->list_files;
}

void IMG_Memory_UseRenderHeap(IMG_MemoryContext* context) {
  context->current_heap = context->render_heap;
  context->current_files = context->render_files;
}

void* IMG_Memory_Alloc(IMG_MemoryContext* context, uint32_t size) {
  return context ? AllocFrom(context->current_heap, size) : nullptr;
}

void IMG_Memory_Free(IMG_MemoryContext* context, void* block) {
  if (context) FreeTo(context->current_heap, block);
}

void* IMG_Memory_AllocUpper(IMG_MemoryContext* context, uint32_t size) {
  IMG_Heap* h = context ? context->current_heap : nullptr;
  if (!h || h->lent || h->locked) return nullptr;
  const int32_t u = velgfx::heap::UnitsFor(size);
  if (u < 0) return nullptr;
  for (;;) {
    if (BlockHeader* b = velgfx::heap::TakeFirstFit(Upper(h), u)) return velgfx::heap::PayloadOf(b);
    const int32_t g = u > kGrowUnits ? u : kGrowUnits;
    if (static_cast<int64_t>(h->lower_top) + h->upper_size + g > h->total) return nullptr;
    if (h->upper_limit != -1 && static_cast<int64_t>(h->upper_size) + g > h->upper_limit) return nullptr;
    // The size is raised first so that total - upper_size names the new lowest unit: with total
    // 6392 and an empty region, the first block starts at 5368.
    h->upper_size += g;
    BlockHeader* block = velgfx::heap::UnitAt(h->base, h->total - h->upper_size);
    block->size = g;
    velgfx::heap::InsertFree(Upper(h), block);
  }
}

void IMG_Memory_FreeUpper(IMG_MemoryContext* context, void* block) {
  IMG_Heap* h = context ? context->current_heap : nullptr;
  // While the gap is lent or the region locked, the call returns without freeing and the block
  // stays in use.
  if (!h || !block || h->lent || h->locked) return;
  velgfx::heap::InsertFree(Upper(h), velgfx::heap::HeaderOf(block));
  BlockHeader* lowest = h->upper_sentinel.next;
  // The list is in ascending order from the sentinel, so its first entry is the lowest free block.
  // If it starts the region, its units go back to the gap, and both sentinel and rover must leave
  // it because the lower region may overwrite its header.
  if (lowest != &h->upper_sentinel && lowest == velgfx::heap::UnitAt(h->base, h->total - h->upper_size)) {
    h->upper_size -= lowest->size;
    h->upper_sentinel.next = lowest->next;
    h->upper_rover = lowest->next;
  }
}

int32_t IMG_Memory_SetUpperLimit(IMG_MemoryContext* context, int32_t limit, IMG_LowMemoryHandler handler,
                                 void* argument) {
  IMG_Heap* h = context->current_heap;
  // Bytes become units, rounded down: 48000 and 48015 both give 3000, and -1 stays -1, meaning no
  // limit. The handler is called only if its argument is not null.
  h->upper_limit = limit >> 4;
  h->upper_baseline = h->upper_size;
  h->handler = handler;
  h->handler_argument = argument;
  return 0;
}

// This is a flag, not a count, so one enable undoes several disables. Lower allocations continue
// while it is set, but without the handler.
void IMG_Memory_DisableUpper(IMG_MemoryContext* context) { context->current_heap->locked = 1; }
void IMG_Memory_EnableUpper(IMG_MemoryContext* context) { context->current_heap->locked = 0; }

void IMG_Memory_LendFreeTail(IMG_MemoryContext* context, void** address, int32_t* size) {
  IMG_Heap* h = context->current_heap;
  velgfx::heap::EnsureList(Lower(h));
  // The highest free block is reached by walking up from the rover.
  BlockHeader* prev = h->lower_rover;
  BlockHeader* cur = prev->next;
  bool stepped = false;
  while (cur > prev) {
    stepped = true;
    // Stops when the next link wraps to a lower address, so cur is the highest free block and prev
    // its predecessor, which the unlinking below needs.
    if (cur->next <= cur) break;
    prev = cur;
    cur = cur->next;
  }
  if (stepped && cur != &h->lower_sentinel &&
      reinterpret_cast<uint8_t*>(cur) + static_cast<int64_t>(cur->size) * kUnit ==
          h->base + static_cast<int64_t>(h->lower_top) * kUnit) {
    // A free block ending at lower_top joins the gap: one of 148 units at unit 1900 lowers
    // lower_top from 2048 to 1900. The rover moves off it because its header now lies in lent
    // memory.
    prev->next = cur->next;
    h->lower_rover = prev;
    h->lower_top -= cur->size;
  }
  const int32_t gap = h->total - h->upper_size - h->lower_top;
  if (address) *address = h->base + static_cast<int64_t>(h->lower_top) * kUnit;
  if (size) *size = gap * kUnit;
  // From here allocations in both regions and upper frees are refused, so they cannot write
  // headers into the lent bytes.
  h->lent = 1;
}

// Only the flag is cleared; lower_top stays lowered, and the units return through later growth.
void IMG_Memory_ReturnFreeTail(IMG_MemoryContext* context, void*) { context->current_heap->lent = 0; }

int32_t IMG_Memory_GetListHeapSize(IMG_MemoryContext* context) { return context->list_heap->block_size; }

// The return value is the upper region's size in bytes, free blocks included, whether or not
// statistics is given.
int32_t IMG_Memory_GetStatistics(IMG_MemoryContext* context, IMG_MemoryStatistics* statistics) {
  IMG_Heap* h = context->current_heap;
  if (statistics) {
    const auto lower = velgfx::heap::Measure(Lower(h));
    const auto upper = velgfx::heap::Measure(Upper(h));
    *statistics = {static_cast<int64_t>(h->total) * kUnit,
                   static_cast<int64_t>(h->lower_top) * kUnit,
                   static_cast<int64_t>(h->upper_size) * kUnit,
                   lower.free_bytes,
                   upper.free_bytes,
                   lower.free_blocks,
                   upper.free_blocks};
  }
  return h->upper_size * kUnit;
}

void* IMG_Memory_SystemAlloc(uint32_t size) { return std::malloc(size); }
void IMG_Memory_SystemFree(void* block) { std::free(block); }

FILE* IMG_File_OpenTemp(IMG_MemoryContext* context) { return velgfx::TempFileTable_OpenTemp(context->current_files); }
FILE* IMG_File_Open(IMG_MemoryContext* context, const char* name, const char* mode) {
  return velgfx::TempFileTable_Open(context->current_files, name, mode);
}
int32_t IMG_File_Close(IMG_MemoryContext* context, FILE* stream) {
  return velgfx::TempFileTable_Close(context->current_files, stream);
}
int32_t IMG_File_Delete(IMG_MemoryContext* context, const char* name) {
  return velgfx::TempFileTable_Delete(context->current_files, name);
}
int32_t IMG_File_MakeTempName(IMG_MemoryContext* context, char* name) {
  return velgfx::TempFileTable_MakeTempName(context->current_files, name);
}
const char* IMG_File_GetFolder(IMG_MemoryContext* context) {
  return velgfx::TempFileTable_GetFolder(context->current_files);
}
size_t IMG_File_Read(IMG_MemoryContext*, void* buffer, size_t size, size_t count, FILE* stream) {
  return std::fread(buffer, size, count, stream);
}
size_t IMG_File_Write(IMG_MemoryContext*, const void* buffer, size_t size, size_t count, FILE* stream) {
  return std::fwrite(buffer, size, count, stream);
}
int32_t IMG_File_Seek(IMG_MemoryContext*, FILE* stream, int32_t offset, int origin) {
  return std::fseek(stream, offset, origin) == 0 ? 0 : -1;
}
int32_t IMG_File_Tell(IMG_MemoryContext*, FILE* stream) { return static_cast<int32_t>(std::ftell(stream)); }
int IMG_File_GetDescriptor(IMG_MemoryContext*, FILE* stream) { return fileno(stream); }
// These streams bypass the file tables, so IMG_Memory_Destroy does not close them and the caller
// must.
FILE* IMG_File_OpenPlain(const char* path, const char* mode) { return velsys_fopen(path, mode); }
int IMG_File_ClosePlain(FILE* stream) { return stream ? std::fclose(stream) : -1; }

int32_t IMG_Message_Print(IMG_MemoryContext*, const char*, ...) { return 0; }
