#pragma once
// The imager's memory: two heaps (display list and render buffer), each
// with a temporary-file table, carved out of the blocks the library handle
// allocates once per job. A heap has a lower region that grows up from the
// arena's base (best fit) and an upper region that grows down from its top
// (first fit, with a limit, a lock and a low-memory handler); the free gap
// between them can be lent out whole.
#include <cstdint>
#include <cstdio>

#include "heap_list.h"
#include "temp_file_table.h"

using IMG_LowMemoryHandler = int32_t (*)(void* argument, int32_t figure);

struct IMG_Heap {
  uint8_t* base;
  velgfx::heap::BlockHeader lower_sentinel;
  velgfx::heap::BlockHeader upper_sentinel;
  velgfx::heap::BlockHeader* lower_rover;
  velgfx::heap::BlockHeader* upper_rover;
  int32_t block_size;
  int32_t lower_top;
  int32_t upper_size;
  int32_t total;
  int32_t locked;
  int32_t lent;
  int32_t upper_limit;
  int32_t upper_baseline;
  IMG_LowMemoryHandler handler;
  void* handler_argument;
};

struct IMG_MemoryContext {
  IMG_Heap* render_heap;
  IMG_Heap* list_heap;
  IMG_Heap* current_heap;
  velgfx::TempFileTable* render_files;
  velgfx::TempFileTable* list_files;
  velgfx::TempFileTable* current_files;
};

struct IMG_MemoryStatistics {
  int64_t arena_bytes;
  int64_t lower_bytes;
  int64_t upper_bytes;
  int64_t lower_free_bytes;
  int64_t upper_free_bytes;
  int32_t lower_free_blocks;
  int32_t upper_free_blocks;
};

IMG_Heap* IMG_Heap_Init(void* block, uint32_t size);
void IMG_Heap_Destroy(IMG_Heap* heap);
velgfx::TempFileTable* IMG_FileTable_Create(IMG_Heap* heap, const char* folder);
void IMG_FileTable_Destroy(velgfx::TempFileTable* table);

// storage: the start of the display-list block's free part; list_size its
// bytes to the block's end. Mode 2 or 3.
IMG_MemoryContext* IMG_Memory_Create(void* storage, void* render_block, uint32_t list_size, uint32_t render_size,
                                     int32_t mode, const char* folder);
void IMG_Memory_Destroy(IMG_MemoryContext* context);

void IMG_Memory_UseListHeap(IMG_MemoryContext* context);
void IMG_Memory_UseRenderHeap(IMG_MemoryContext* context);
void* IMG_Memory_Alloc(IMG_MemoryContext* context, uint32_t size);
void IMG_Memory_Free(IMG_MemoryContext* context, void* block);
void* IMG_Memory_AllocUpper(IMG_MemoryContext* context, uint32_t size);
void IMG_Memory_FreeUpper(IMG_MemoryContext* context, void* block);
int32_t IMG_Memory_SetUpperLimit(IMG_MemoryContext* context, int32_t limit, IMG_LowMemoryHandler handler,
                                 void* argument);
void IMG_Memory_DisableUpper(IMG_MemoryContext* context);
void IMG_Memory_EnableUpper(IMG_MemoryContext* context);
void IMG_Memory_LendFreeTail(IMG_MemoryContext* context, void** address, int32_t* size);
void IMG_Memory_ReturnFreeTail(IMG_MemoryContext* context, void* address);
int32_t IMG_Memory_GetListHeapSize(IMG_MemoryContext* context);
int32_t IMG_Memory_GetStatistics(IMG_MemoryContext* context, IMG_MemoryStatistics* statistics = nullptr);
void* IMG_Memory_SystemAlloc(uint32_t size);
void IMG_Memory_SystemFree(void* block);

FILE* IMG_File_OpenTemp(IMG_MemoryContext* context);
FILE* IMG_File_Open(IMG_MemoryContext* context, const char* name, const char* mode);
int32_t IMG_File_Close(IMG_MemoryContext* context, FILE* stream);
int32_t IMG_File_Delete(IMG_MemoryContext* context, const char* name);
int32_t IMG_File_MakeTempName(IMG_MemoryContext* context, char* name);
const char* IMG_File_GetFolder(IMG_MemoryContext* context);
size_t IMG_File_Read(IMG_MemoryContext* context, void* buffer, size_t size, size_t count, FILE* stream);
size_t IMG_File_Write(IMG_MemoryContext* context, const void* buffer, size_t size, size_t count, FILE* stream);
int32_t IMG_File_Seek(IMG_MemoryContext* context, FILE* stream, int32_t offset, int origin);
int32_t IMG_File_Tell(IMG_MemoryContext* context, FILE* stream);
int IMG_File_GetDescriptor(IMG_MemoryContext* context, FILE* stream);
FILE* IMG_File_OpenPlain(const char* path, const char* mode);
int IMG_File_ClosePlain(FILE* stream);

// The imager's message hook: prints nothing.
int32_t IMG_Message_Print(IMG_MemoryContext* context, const char* format, ...);
