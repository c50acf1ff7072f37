/*
 * Takes buffers from the job's heap and logs requests the heap cannot meet; copies use the same
 * path, so a shortage is reported once.
 */
#include "rop_memory.h"

#include <limits>

#include "Imager/src/img_report.h"

namespace velgfx::rop {

void ReportObject(IMG_Context* job, const char* tag, const char* file, int line) {
  velgfx::imager::ReportAllocation(job, tag, file, line);
}

void ReportBuffer(IMG_Context* job, int64_t bytes, const char* file, int line) {
  // The message prints an int, so larger sizes show as 2147483647.
  IMG_Context_Report(job, "Cannot allocate buffer %d bytes file = %s line = %d\n",
                     int(bytes > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : bytes),
                     file, line);
}

void* NewBuffer(IMG_Context* job, int64_t bytes, const char* file, int line) {
  if (!HasHeap(job) || bytes <= 0) return nullptr;
  // Sizes above 2147483647 are refused without asking the heap, but still reported.
  void* block = bytes > std::numeric_limits<uint32_t>::max() / 2
                    ? nullptr
                    : IMG_Memory_Alloc(job->memory, uint32_t(bytes));
  if (!block) ReportBuffer(job, bytes, file, line);
  return block;
}

void* CopyBuffer(IMG_Context* job, const void* source, int64_t bytes, const char* file, int line, bool* ok) {
  *ok = true;
  if (bytes <= 0) return nullptr;
  // A missing source fails without a report, as nothing was requested.
  if (!source) {
    *ok = false;
    return nullptr;
  }
  void* block = NewBuffer(job, bytes, file, line);
  if (!block) {
    *ok = false;
    return nullptr;
  }
  std::memcpy(block, source, size_t(bytes));
  return block;
}

}  // namespace velgfx::rop
