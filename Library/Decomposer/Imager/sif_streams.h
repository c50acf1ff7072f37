#pragma once
// The objects through which encoded pages reach the device: the output
// writer (copying plane data to the write callback, or moving finished plane
// files to their final names, one set per page) and the per-plane files with
// their write and read views, grouped in stream sets. Each is a record whose
// first field is its table of operations, allocated from the device heap;
// results are 0 (or a count) for success and -1 for failure.
#include <cstdint>
#include <cstdio>

#include "rq_types.h"
#include "sif_memory.h"

struct SIF_FileStream;
struct SIF_StreamSet;
struct SIF_OutputWriter;

// Control operation 1: bytes to write.
struct SIF_WriteRecord {
  const void* data;
  uint32_t length;
};
// Control operation 3: the name part and extension of each plane's file.
struct SIF_NameRecord {
  const char* const* parts;
  const char* const* extensions;
};

enum SIF_WriterControl : int32_t {
  SIF_WRITER_TAKE_HANDLE = 0,  // record: SIF_Location
  SIF_WRITER_WRITE = 1,        // record: SIF_WriteRecord
  SIF_WRITER_SET_PREFIX = 2,   // record: the prefix string
  SIF_WRITER_SET_NAMES = 3,    // record: SIF_NameRecord
};

struct SIF_WriterOps {
  RQ_WriteCallback (*getCallback)(SIF_OutputWriter* writer);
  uint64_t (*getHandle)(SIF_OutputWriter* writer);
  int32_t (*reserved)(SIF_OutputWriter* writer);
  int32_t (*outputSet)(SIF_OutputWriter* writer, SIF_StreamSet* readSet);
  int32_t (*control)(SIF_OutputWriter* writer, int32_t operation, void* record);
  int32_t (*countPage)(SIF_OutputWriter* writer);
  int32_t (*destroy)(SIF_OutputWriter* writer);
};

struct SIF_OutputWriter {
  const SIF_WriterOps* ops;
  SIF_MemoryContext* memory;
  RQ_WriteCallback callback;
  uint64_t handle;
  int32_t planes;
  int32_t pages;
  // Direct writer: the transfer buffer.
  uint8_t* buffer;
  // Per-page writer: the prefix, the names of the planes' files, and the
  // writer's own buffer for the final names.
  char* prefix;
  const char* const* parts;
  const char* const* extensions;
  int32_t flag;
  char finalName[RQ_PATH_CAPACITY];
};

inline constexpr uint32_t SIF_TRANSFER_CHUNK = 65536;

// The one route to the device: the count written when the callback reports
// success, else 0.
uint32_t SIF_WriteOut(RQ_WriteCallback callback, uint64_t handle, const void* data, uint32_t length);

SIF_OutputWriter* SIF_DirectWriter_Create(SIF_MemoryContext* memory, RQ_WriteCallback callback, uint64_t handle,
                                          int32_t planes);
SIF_OutputWriter* SIF_PageWriter_Create(SIF_MemoryContext* memory, RQ_WriteCallback callback, uint64_t handle,
                                        int32_t planes, const char* prefix);

struct SIF_FileStreamOps {
  int32_t (*open)(SIF_FileStream* stream);
  int32_t (*close)(SIF_FileStream* stream);
  int32_t (*size)(SIF_FileStream* stream);
  int32_t (*transfer)(SIF_FileStream* stream, void* data, int32_t length);
  int32_t (*query)(SIF_FileStream* stream, int32_t flag, const char** path);
  int32_t (*destroy)(SIF_FileStream* stream);
};

struct SIF_FileStream {
  const SIF_FileStreamOps* ops;
  SIF_MemoryContext* memory;
  char* path;
  FILE* file;
  int32_t count;
};

SIF_FileStream* SIF_WriteFileStream_Create(SIF_MemoryContext* memory, const char* path);
SIF_FileStream* SIF_ReadFileStream_Create(SIF_MemoryContext* memory, const char* path);

struct SIF_StreamSetOps {
  int32_t (*count)(SIF_StreamSet* set);
  int32_t (*setInUse)(SIF_StreamSet* set, int32_t n);
  int32_t (*inUse)(SIF_StreamSet* set);
  SIF_FileStream* (*stream)(SIF_StreamSet* set, int32_t i);
  int32_t (*openAll)(SIF_StreamSet* set);
  int32_t (*transferAll)(SIF_StreamSet* set, void* data, int32_t length);
  int32_t (*transferOne)(SIF_StreamSet* set, int32_t i, void* data, int32_t length);
  int32_t (*sizes)(SIF_StreamSet* set, int32_t* out);
  int32_t (*closeAll)(SIF_StreamSet* set);
  int32_t (*destroy)(SIF_StreamSet* set);
};

struct SIF_StreamSet {
  const SIF_StreamSetOps* ops;
  SIF_MemoryContext* memory;
  int32_t count;
  int32_t inUse;
  SIF_FileStream** streams;
  bool reading;
};

// The most streams of a page's set that the device sinks and the page-size
// limiter take.
inline constexpr int32_t SIF_MAX_PAGE_STREAMS = 5;

// streams: count streams, copied into the set.
SIF_StreamSet* SIF_StreamSet_Create(SIF_MemoryContext* memory, SIF_FileStream* const* streams, int32_t count,
                                    bool reading);
