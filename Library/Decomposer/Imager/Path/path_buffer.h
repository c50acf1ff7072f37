#pragma once
// The path segment buffer: flattened figures as a chain of 4096-byte chunks
// of small entries (a 4-byte header, then the points). Chunks are kept and
// reused after a reset, so a buffer that is filled often allocates nothing
// after its first use.
#include <cstdint>

#include "img_shape_env.h"

enum : uint16_t {
  IMG_PATH_FIGURE = 0,        // first point is the start, the others line ends
  IMG_PATH_LINES = 1,         // further line ends of the current figure
  IMG_PATH_END = 2,           // end of an open figure
  IMG_PATH_CLOSE = 3,         // close the current figure
};

struct IMG_PathEntry {
  uint16_t kind;
  uint16_t count;
};

struct IMG_PathChunk {
  IMG_PathChunk* next;
  int32_t capacity;
  int32_t used;
  int32_t readPosition;
  alignas(8) uint8_t data[4096];
  uint8_t* start;
  uint8_t* write;
  IMG_Context* context;
};

struct IMG_PathBuffer {
  IMG_PathChunk* first;
  IMG_PathChunk* writeChunk;
  IMG_PathChunk* readChunk;
  IMG_PathEntry* open;
  IMG_PathChunk* openChunk;
  IMG_Context* context;
};

IMG_PathBuffer* IMG_PathBuffer_Create(IMG_Context* context);
void IMG_PathBuffer_Destroy(IMG_PathBuffer* buffer);
void IMG_PathBuffer_Reset(IMG_PathBuffer* buffer);
int32_t IMG_PathBuffer_AddPoints(IMG_PathBuffer* buffer, const IMG_Point* points, int32_t count);
int32_t IMG_PathBuffer_AddLinePoints(IMG_PathBuffer* buffer, const IMG_Point* points, int32_t count);
int32_t IMG_PathBuffer_AddEnd(IMG_PathBuffer* buffer);
int32_t IMG_PathBuffer_AddClose(IMG_PathBuffer* buffer);
int32_t IMG_PathBuffer_BeginFigure(IMG_PathBuffer* buffer, const IMG_Point* point);
int32_t IMG_PathBuffer_BeginContinuation(IMG_PathBuffer* buffer, const IMG_Point* point);
int32_t IMG_PathBuffer_AddPoint(IMG_PathBuffer* buffer, const IMG_Point* point);
void IMG_PathBuffer_Rewind(IMG_PathBuffer* buffer);
// The next entry in order of writing and its points, or null at the end.
const IMG_PathEntry* IMG_PathBuffer_Next(IMG_PathBuffer* buffer, const IMG_Point** points);
