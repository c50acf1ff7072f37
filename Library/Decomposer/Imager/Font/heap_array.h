/*
 * Keeps its elements in one block and, when that is full, copies them into a larger one and frees
 * the old. Growth therefore ends the use of pointers from data() and references from the index
 * operator.
 */
#pragma once
// A growable array on the imager heap (the library allocates nothing from
// the system after its start), for the font parts' scratch lists.
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Imager/src/memory/img_memory.h"

namespace velgfx::font {

template <typename T>
class HeapArray {
  static_assert(std::is_trivially_copyable_v<T>);

 public:
  explicit HeapArray(IMG_MemoryContext* memory) : memory_(memory) {}
  HeapArray(const HeapArray&) = delete;
  HeapArray& operator=(const HeapArray&) = delete;
  ~HeapArray() {
    if (data_) IMG_Memory_Free(memory_, data_);
  }
  // Grows to exactly the capacity asked for. On failure it returns false with the old block and
  // its contents unchanged.
  bool Reserve(int64_t capacity) {
    if (capacity <= capacity_) return true;
    if (capacity > INT32_MAX / int64_t(sizeof(T))) return false;
    auto* grown = static_cast<T*>(IMG_Memory_Alloc(memory_, uint32_t(capacity * int64_t(sizeof(T)))));
    if (!grown) return false;
    if (size_) std::memcpy(grown, data_, size_t(size_) * sizeof(T));
    if (data_) IMG_Memory_Free(memory_, data_);
    data_ = grown;
    capacity_ = int32_t(capacity);
    return true;
  }
  bool Push(const T& value, int64_t growBy) {
    if (size_ == capacity_ && !Reserve(int64_t(capacity_) + (growBy > 0 ? growBy : 16))) return false;
    data_[size_++] = value;
    return true;
  }
  // Added elements are zeroed even where the block held older values, for instance after Clear.
  // Shrinking keeps the block.
  bool Resize(int32_t size) {
    if (!Reserve(size)) return false;
    if (size > size_) std::memset(static_cast<void*>(data_ + size_), 0, size_t(size - size_) * sizeof(T));
    size_ = size;
    return true;
  }
  void Clear() { size_ = 0; }
  T* data() { return data_; }
  T& operator[](int32_t i) { return data_[i]; }
  int32_t size() const { return size_; }

 private:
  IMG_MemoryContext* memory_;
  T* data_ = nullptr;
  int32_t size_ = 0;
  int32_t capacity_ = 0;
};

}  // namespace velgfx::font
