#pragma once
// The device layer's memory: one heap (lower region only, best fit) with one
// temporary-file table, made at the start of the device-heap block.
#include <cstdint>
#include <cstdio>

#include "Imager/src/memory/heap_list.h"
#include "Imager/src/memory/temp_file_table.h"

struct SIF_Heap {
  uint8_t* base;
  velgfx::heap::BlockHeader sentinel;
  velgfx::heap::BlockHeader* rover;
  int32_t lower_top;
  int32_t total;
};

// The first 16 bytes of the device-heap block point to the heap and its table.
struct SIF_MemoryContext {
  SIF_Heap* heap;
  velgfx::TempFileTable* files;
};
static_assert(sizeof(SIF_MemoryContext) == 16);

SIF_Heap* SIF_Heap_Init(void* block, uint32_t size);
void SIF_Heap_Destroy(SIF_Heap* heap);
velgfx::TempFileTable* SIF_FileTable_Create(SIF_Heap* heap, const char* folder);
void SIF_FileTable_Destroy(velgfx::TempFileTable* table);

// Mode 1 only; null on any failure.
SIF_MemoryContext* SIF_Memory_Create(void* block, uint32_t size, int32_t mode, const char* folder);
void SIF_Memory_Destroy(SIF_MemoryContext* context);
void* SIF_Memory_Alloc(SIF_MemoryContext* context, uint32_t size);
void SIF_Memory_Free(SIF_MemoryContext* context, void* block);
void* SIF_Memory_SystemAlloc(uint32_t size);
void SIF_Memory_SystemFree(void* block);
// The region's size in bytes.
int32_t SIF_Memory_GetStatistics(SIF_MemoryContext* context);

FILE* SIF_File_OpenTemp(SIF_MemoryContext* context);
FILE* SIF_File_Open(SIF_MemoryContext* context, const char* name, const char* mode);
int32_t SIF_File_Close(SIF_MemoryContext* context, FILE* stream);
int32_t SIF_File_Delete(SIF_MemoryContext* context, const char* name);
int32_t SIF_File_MakeTempName(SIF_MemoryContext* context, char* name);
const char* SIF_File_GetFolder(SIF_MemoryContext* context);
size_t SIF_File_Read(SIF_MemoryContext* context, void* buffer, size_t size, size_t count, FILE* stream);
size_t SIF_File_Write(SIF_MemoryContext* context, const void* buffer, size_t size, size_t count, FILE* stream);
int32_t SIF_File_Seek(SIF_MemoryContext* context, FILE* stream, int32_t offset, int origin);
int32_t SIF_File_Tell(SIF_MemoryContext* context, FILE* stream);
int SIF_File_GetDescriptor(SIF_MemoryContext* context, FILE* stream);

// The device layer's message hook: prints nothing.
void* SIF_Message_Print(SIF_MemoryContext* context, const char* format, const char* text);
