// Private heaps: each heap keeps its blocks, so that destroying it frees
// everything it still holds and a block of another heap is refused.
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "base/handle_table.h"
#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"

namespace {

constexpr size_t kAlignment = 16;  // as HeapAlloc on x64

// The map from block to requested size decides ownership: a pointer that is not in it is refused.
// used_ stays equal to the sum of the sizes in the map, so both have to change under the same hold
// of mutex_.
class Heap {
 public:
  explicit Heap(size_t maximum) : maximum_(maximum) {}
  ~Heap() {
    for (auto& [block, size] : blocks_) std::free(block);
  }
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  void* Allocate(size_t bytes, bool zero) {
    std::lock_guard lock(mutex_);
    if (!Fits(0, bytes)) return nullptr;
    // aligned_alloc is given a multiple of the alignment, while the map and used_ keep the size
    // asked for. A request for 0 bytes takes 16 from the allocator and still counts as 0.
    void* block = std::aligned_alloc(kAlignment, Rounded(bytes));
    if (!block) return nullptr;
    if (zero) std::memset(block, 0, bytes);
    blocks_.emplace(block, bytes);
    used_ += bytes;
    return block;
  }

  // Null (the block unchanged) when it cannot; *known false for a block the
  // heap did not give.
  void* Reallocate(void* block, size_t bytes, bool zero, bool in_place, bool* known) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(block);
    *known = it != blocks_.end();
    if (!*known) return nullptr;
    const size_t old = it->second;
    if (!Fits(old, bytes)) return nullptr;
    void* result = block;
    // The allocator may have given more room than was asked for, so shrinking and small growth
    // keep the address. A block cut from 32 bytes to 8 can grow back to 32 in place, because its
    // usable size has not changed.
    if (bytes > malloc_usable_size(block)) {
      if (in_place) return nullptr;
      result = std::aligned_alloc(kAlignment, Rounded(bytes));
      if (!result) return nullptr;
      std::memcpy(result, block, old);
      std::free(block);
      blocks_.erase(it);
      // The map is keyed by address, so a moved block needs a new entry. It goes in with the old
      // size, which lets the lines below serve the moved and the unmoved block alike.
      it = blocks_.emplace(result, old).first;
    }
    // Clearing starts at the recorded size, not at the usable one: growing from 8 to 100 bytes
    // clears 92 bytes from offset 8.
    if (zero && bytes > old) std::memset(static_cast<char*>(result) + old, 0, bytes - old);
    used_ = used_ - old + bytes;
    it->second = bytes;
    return result;
  }

  bool Free(void* block) {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(block);
    if (it == blocks_.end()) return false;
    used_ -= it->second;
    blocks_.erase(it);
    std::free(block);
    return true;
  }

  SIZE_T Size(const void* block) const {
    std::lock_guard lock(mutex_);
    auto it = blocks_.find(const_cast<void*>(block));
    return it == blocks_.end() ? static_cast<SIZE_T>(-1) : it->second;
  }

 private:
  // Rounds up to a multiple of 16: 17 gives (17 + 15) & ~15 = 32. Callers run Fits first, whose
  // upper limit keeps the addition from wrapping.
  static size_t Rounded(size_t bytes) { return bytes == 0 ? kAlignment : (bytes + kAlignment - 1) & ~(kAlignment - 1); }
  // Whether a block of old bytes may become one of bytes.
  bool Fits(size_t old, size_t bytes) const {
    if (bytes > (SIZE_MAX >> 1)) return false;
    // A maximum of 0 means no limit. The old size is taken off before the new one is added: with
    // one block of 600 in a heap of 1000, resizing it to 1000 fits and to 1001 does not.
    return maximum_ == 0 || used_ - old + bytes <= maximum_;
  }

  mutable std::mutex mutex_;
  const size_t maximum_;
  size_t used_ = 0;
  std::unordered_map<void*, size_t> blocks_;
};

velwin::HandleTable<Heap>& Heaps() {
  static auto* heaps = new velwin::HandleTable<Heap>;  // lives until exit
  return *heaps;
}

// Created on first use and never destroyed (HeapDestroy refuses it).
HANDLE ProcessHeap() {
  static HANDLE heap = Heaps().Insert<HANDLE>(std::make_shared<Heap>(0));
  return heap;
}

}  // namespace

HANDLE WINAPI HeapCreate(DWORD flOptions, SIZE_T dwInitialSize, SIZE_T dwMaximumSize) {
  if (flOptions & HEAP_GENERATE_EXCEPTIONS) return velwin::Fail(ERROR_INVALID_PARAMETER, HANDLE{nullptr});
  if (dwMaximumSize != 0 && dwInitialSize > dwMaximumSize) return velwin::Fail(ERROR_INVALID_PARAMETER, HANDLE{nullptr});
  return Heaps().Insert<HANDLE>(std::make_shared<Heap>(dwMaximumSize));
}

BOOL WINAPI HeapDestroy(HANDLE hHeap) {
  // The process heap is compared first, so that Remove is not reached for it and its handle stays
  // in the table.
  if (hHeap == ProcessHeap() || !Heaps().Remove(hHeap)) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}

HANDLE WINAPI GetProcessHeap() { return ProcessHeap(); }

LPVOID WINAPI HeapAlloc(HANDLE hHeap, DWORD dwFlags, SIZE_T dwBytes) {
  if (dwFlags & HEAP_GENERATE_EXCEPTIONS) return velwin::Fail(ERROR_INVALID_PARAMETER, LPVOID{nullptr});
  auto heap = Heaps().Find(hHeap);
  if (!heap) return velwin::Fail(ERROR_INVALID_HANDLE, LPVOID{nullptr});
  return heap->Allocate(dwBytes, dwFlags & HEAP_ZERO_MEMORY);
}

LPVOID WINAPI HeapReAlloc(HANDLE hHeap, DWORD dwFlags, LPVOID lpMem, SIZE_T dwBytes) {
  if (dwFlags & HEAP_GENERATE_EXCEPTIONS) return velwin::Fail(ERROR_INVALID_PARAMETER, LPVOID{nullptr});
  auto heap = Heaps().Find(hHeap);
  if (!heap) return velwin::Fail(ERROR_INVALID_HANDLE, LPVOID{nullptr});
  bool known = false;
  void* block = heap->Reallocate(lpMem, dwBytes, dwFlags & HEAP_ZERO_MEMORY, dwFlags & HEAP_REALLOC_IN_PLACE_ONLY, &known);
  // Null with known set means that the heap owns the block but could not resize it; that null is
  // returned below without an error being set here.
  if (!known) return velwin::Fail(ERROR_INVALID_PARAMETER, LPVOID{nullptr});
  return block;
}

BOOL WINAPI HeapFree(HANDLE hHeap, DWORD /*dwFlags*/, LPVOID lpMem) {
  auto heap = Heaps().Find(hHeap);
  if (!heap) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpMem) return TRUE;
  if (!heap->Free(lpMem)) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  return TRUE;
}

SIZE_T WINAPI HeapSize(HANDLE hHeap, DWORD /*dwFlags*/, LPCVOID lpMem) {
  auto heap = Heaps().Find(hHeap);
  if (!heap) return velwin::Fail(ERROR_INVALID_HANDLE, static_cast<SIZE_T>(-1));
  return heap->Size(lpMem);
}
