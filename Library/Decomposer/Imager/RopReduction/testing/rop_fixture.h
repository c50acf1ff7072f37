#pragma once
// Test fixtures of the ROP reduction: an imager heap whose use can be
// measured, heap copies of operand arrays, and a command filter that writes
// every call it gets as one line (operands and buffer contents included)
// and then keeps the buffer rules of the filter interface: what is handed
// over it frees, what is lent it leaves.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Imager/img_protocol.h"
#include "Imager/src/commands/img_command_filter.h"
#include "Imager/src/memory/img_memory.h"

namespace velgfx::testing {

class RopHeap {
 public:
  explicit RopHeap(uint32_t bytes = 4u << 20);
  ~RopHeap();
  RopHeap(const RopHeap&) = delete;
  RopHeap& operator=(const RopHeap&) = delete;

  IMG_Context* job() { return &context_; }
  // Bytes of the current heap handed out and not given back.
  int64_t InUse() const;
  // Reports written through the job since the last Clear.
  const std::vector<std::string>& Reports() const;
  void ClearReports();

  template <typename T>
  T* Copy(const std::vector<T>& values) {
    void* block = IMG_Memory_Alloc(context_.memory, uint32_t(values.empty() ? 1 : values.size() * sizeof(T)));
    if (block && !values.empty()) std::memcpy(block, values.data(), values.size() * sizeof(T));
    return static_cast<T*>(block);
  }

 private:
  std::vector<unsigned char> list_, render_;
  IMG_Context context_{};
};

class RecordingFilter {
 public:
  // The filter's record comes first: the operations find the recorder from it.
  IMG_CommandFilter base_{};

  explicit RecordingFilter(IMG_Context* job);
  IMG_CommandFilter* filter() { return &base_; }
  std::vector<std::string> lines;
  std::string failOn;  // an operation that answers -1 (after keeping the buffer rules)
};

}  // namespace velgfx::testing
