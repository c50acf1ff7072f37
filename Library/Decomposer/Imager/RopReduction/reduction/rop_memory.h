#pragma once
// Allocation and reports of the ROP reduction: every record and buffer comes
// from the imager heap; failures are reported through the job's log with the
// source names the messages carry.
#include <cstdint>
#include <cstring>

#include "Imager/img_protocol.h"
#include "Imager/src/memory/img_memory.h"

namespace velgfx::rop {

inline constexpr const char* kCommandFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_Command.c";
inline constexpr const char* kCommandListFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_CommandList.c";
inline constexpr const char* kStorageFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_CommandStorage.c";
inline constexpr const char* kAttributeFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_DrawingAttribute.c";
inline constexpr const char* kRopDataFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_RopDataConversionLib.c";
inline constexpr const char* kCheckFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_CommandCheck.c";
inline constexpr const char* kConverterFile =
    "..\\..\\..\\..\\Library\\Decomposer\\Imager\\RopReduction\\IMG_CommandConverter.c";

inline bool HasHeap(const IMG_Context* job) { return job && job->memory; }

// "Cannot allocate object %s file = %s line = %d\n".
void ReportObject(IMG_Context* job, const char* tag, const char* file, int line);
// "Cannot allocate buffer %d bytes file = %s line = %d\n".
void ReportBuffer(IMG_Context* job, int64_t bytes, const char* file, int line);

// A cleared record of T from the heap, or null after the object report.
template <typename T>
T* NewRecord(IMG_Context* job, const char* tag, const char* file, int line) {
  if (!HasHeap(job)) return nullptr;
  void* block = IMG_Memory_Alloc(job->memory, sizeof(T));
  if (!block) {
    ReportObject(job, tag, file, line);
    return nullptr;
  }
  std::memset(block, 0, sizeof(T));
  return static_cast<T*>(block);
}

// A buffer of bytes (> 0) from the heap, or null after the buffer report.
void* NewBuffer(IMG_Context* job, int64_t bytes, const char* file, int line);
// A copy of bytes from source; null for 0 bytes (ok stays true) or when
// memory is short (ok false, reported).
void* CopyBuffer(IMG_Context* job, const void* source, int64_t bytes, const char* file, int line, bool* ok);

inline void Free(IMG_Context* job, void* block) {
  if (block && HasHeap(job)) IMG_Memory_Free(job->memory, block);
}

}  // namespace velgfx::rop
