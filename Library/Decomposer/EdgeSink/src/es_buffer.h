#pragma once
// The byte buffers' own records behind the shared head (es_types.h).
#include <cstdio>

#include "es_internal.h"

// Kinds 0 to 4.
struct ES_ByteBuffer {
  ES_Buffer head;
  int32_t kind;
  ES_Window window;
  int32_t fd;  // -1 until opened
  int32_t counter;  // bytes moved between the window and the file or target
  intptr_t target;
  ES_Heap* heap;
  FILE* temp;  // kinds 1, 2
  FILE* previous;  // kind 2
  ES_ByteBuffer* reader;  // kind 2
  int32_t inMemory;  // kind 1
};

// Kind 5.
struct ES_BufferSet {
  ES_Buffer head;
  int32_t kind;
  ES_Buffer** members;
  int32_t count;
  ES_Heap* heap;
  intptr_t target;
};

void ES_Window_Init(ES_Window* window, int32_t size, ES_Heap* heap, int32_t mode);
void ES_Window_Open(ES_Window* window, void* area, int32_t size, int32_t mode);
void ES_Window_Reset(ES_Window* window);
void ES_Window_Close(ES_Window* window);
int32_t ES_Window_Write(ES_Window* window, const void* bytes, int32_t n);
int32_t ES_Window_Read(ES_Window* window, void* bytes, int32_t n);
int32_t ES_Window_TakeRest(ES_Window* window, void* bytes);
void ES_Window_Free(ES_Window* window, ES_Heap* heap);

int32_t ES_Buffer_Refill(ES_Buffer* buffer);
int32_t ES_Buffer_Rewind(ES_Buffer* buffer);
int32_t ES_Buffer_StepBack(ES_Buffer* buffer, int32_t n);
ES_Buffer* ES_Buffer_SwitchToReader(ES_Buffer* buffer);
ES_Buffer* ES_Buffer_RestartWithReader(ES_Buffer* buffer);
