#pragma once
// Tests: the imager's memory context over two blocks, as the imager job
// makes it, with the render heap current.
#include <cstdint>
#include <vector>

#include "Imager/src/memory/img_memory.h"

namespace rnd_test {

class Memory {
 public:
  explicit Memory(uint32_t listBytes = 1u << 22, uint32_t renderBytes = 1u << 24)
      : list_(listBytes), render_(renderBytes) {
    context_ = IMG_Memory_Create(list_.data(), render_.data(), listBytes, renderBytes, 2, "/tmp/");
    IMG_Memory_UseRenderHeap(context_);
  }
  ~Memory() { IMG_Memory_Destroy(context_); }
  Memory(const Memory&) = delete;
  Memory& operator=(const Memory&) = delete;
  IMG_MemoryContext* context() const { return context_; }

 private:
  std::vector<uint8_t> list_, render_;
  IMG_MemoryContext* context_ = nullptr;
};

}  // namespace rnd_test
