#include "sif_memory.h"

#include <cstdlib>
#include <new>

using velgfx::heap::BlockHeader;
using velgfx::heap::FreeList;
using velgfx::heap::kGrowUnits;
using velgfx::heap::kUnit;

namespace {

FreeList List(SIF_Heap* h) { return {&h->sentinel, &h->rover}; }

void* AllocFrom(SIF_Heap* h, uint32_t size) {
  if (!h) return nullptr;
  const int32_t u = velgfx::heap::UnitsFor(size);
  if (u < 0) return nullptr;
  for (;;) {
    if (BlockHeader* b = velgfx::heap::TakeBestFit(List(h), u)) return velgfx::heap::PayloadOf(b);
    const int32_t g = u > kGrowUnits ? u : kGrowUnits;
    if (static_cast<int64_t>(h->lower_top) + g > h->total) return nullptr;
    BlockHeader* block = velgfx::heap::UnitAt(h->base, h->lower_top);
    block->size = g;
    h->lower_top += g;
    velgfx::heap::InsertFree(List(h), block);
  }
}

void FreeTo(SIF_Heap* h, void* block) {
  if (h && block) velgfx::heap::InsertFree(List(h), velgfx::heap::HeaderOf(block));
}

void* SifHeapAlloc(void* heap, uint32_t size) { return AllocFrom(static_cast<SIF_Heap*>(heap), size); }
void SifHeapFree(void* heap, void* block) { FreeTo(static_cast<SIF_Heap*>(heap), block); }

}  // namespace

SIF_Heap* SIF_Heap_Init(void* block, uint32_t size) {
  if (!block || size < velgfx::heap::kMinBlock) return nullptr;
  auto* heap = new (block) SIF_Heap{};
  const auto after = reinterpret_cast<uintptr_t>(static_cast<uint8_t*>(block) + sizeof(SIF_Heap));
  heap->base = reinterpret_cast<uint8_t*>((after + kUnit - 1) & ~static_cast<uintptr_t>(kUnit - 1));
  heap->total = static_cast<int32_t>((size - sizeof(SIF_Heap)) / kUnit) - 1;
  return heap;
}

void SIF_Heap_Destroy(SIF_Heap*) {}

velgfx::TempFileTable* SIF_FileTable_Create(SIF_Heap* heap, const char* folder) {
  if (!heap) return nullptr;
  return velgfx::TempFileTable_Create({heap, SifHeapAlloc, SifHeapFree}, folder, velgfx::TempKind::kDevice);
}

void SIF_FileTable_Destroy(velgfx::TempFileTable* table) { velgfx::TempFileTable_Destroy(table); }

SIF_MemoryContext* SIF_Memory_Create(void* block, uint32_t size, int32_t mode, const char* folder) {
  if (mode != 1 || !block || size <= sizeof(SIF_MemoryContext)) return nullptr;
  auto* context = new (block) SIF_MemoryContext{};
  context->heap = SIF_Heap_Init(static_cast<uint8_t*>(block) + sizeof(SIF_MemoryContext),
                                size - static_cast<uint32_t>(sizeof(SIF_MemoryContext)));
  if (!context->heap) return nullptr;
  context->files = SIF_FileTable_Create(context->heap, folder);
  return context->files ? context : nullptr;
}

void SIF_Memory_Destroy(SIF_MemoryContext* context) {
  if (!context) return;
  SIF_FileTable_Destroy(context->files);
  context->files = nullptr;
}

void* SIF_Memory_Alloc(SIF_MemoryContext* context, uint32_t size) {
  return context ? AllocFrom(context->heap, size) : nullptr;
}

void SIF_Memory_Free(SIF_MemoryContext* context, void* block) {
  if (context) FreeTo(context->heap, block);
}

void* SIF_Memory_SystemAlloc(uint32_t size) { return std::malloc(size); }
void SIF_Memory_SystemFree(void* block) { std::free(block); }

int32_t SIF_Memory_GetStatistics(SIF_MemoryContext* context) { return context->heap->lower_top * kUnit; }

FILE* SIF_File_OpenTemp(SIF_MemoryContext* context) { return velgfx::TempFileTable_OpenTemp(context->files); }
FILE* SIF_File_Open(SIF_MemoryContext* context, const char* name, const char* mode) {
  return velgfx::TempFileTable_Open(context->files, name, mode);
}
int32_t SIF_File_Close(SIF_MemoryContext* context, FILE* stream) {
  return velgfx::TempFileTable_Close(context->files, stream);
}
int32_t SIF_File_Delete(SIF_MemoryContext* context, const char* name) {
  return velgfx::TempFileTable_Delete(context->files, name);
}
int32_t SIF_File_MakeTempName(SIF_MemoryContext* context, char* name) {
  return velgfx::TempFileTable_MakeTempName(context->files, name);
}
const char* SIF_File_GetFolder(SIF_MemoryContext* context) { return velgfx::TempFileTable_GetFolder(context->files); }
size_t SIF_File_Read(SIF_MemoryContext*, void* buffer, size_t size, size_t count, FILE* stream) {
  return std::fread(buffer, size, count, stream);
}
size_t SIF_File_Write(SIF_MemoryContext*, const void* buffer, size_t size, size_t count, FILE* stream) {
  return std::fwrite(buffer, size, count, stream);
}
int32_t SIF_File_Seek(SIF_MemoryContext*, FILE* stream, int32_t offset, int origin) {
  return std::fseek(stream, offset, origin) == 0 ? 0 : -1;
}
int32_t SIF_File_Tell(SIF_MemoryContext*, FILE* stream) { return static_cast<int32_t>(std::ftell(stream)); }
int SIF_File_GetDescriptor(SIF_MemoryContext*, FILE* stream) { return fileno(stream); }

void* SIF_Message_Print(SIF_MemoryContext*, const char*, const char*) { return nullptr; }
