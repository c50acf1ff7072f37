// Local and global memory: fixed blocks are plain allocations reached by
// their address; a moveable block's handle is a slot that holds its data's
// address, size and lock count.
#include <malloc.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "velwin/last_error.h"
#include "velwin/memory.h"
#include "velwin/win_error.h"

namespace {

// Data first: code written for Win16 reads a moveable block's address
// through its handle, and Windows keeps that layout.
struct Moveable {
  void* data = nullptr;  // null: discarded
  // The size last asked for, which can be smaller than what the heap really set aside.
  size_t size = 0;
  // While this is above zero, GlobalReAlloc moves the data only if GMEM_MOVEABLE is passed.
  unsigned locks = 0;
};

// Of these, only GMEM_MOVEABLE and GMEM_ZEROINIT change what GlobalAlloc does; the others are
// accepted without effect.
constexpr UINT kAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_NOCOMPACT | GMEM_NODISCARD | GMEM_DISCARDABLE |
                             GMEM_NOT_BANKED | GMEM_SHARE | GMEM_NOTIFY;
constexpr UINT kReAllocFlags = GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_NOCOMPACT | GMEM_DISCARDABLE | GMEM_MODIFY;

// Every live block, so that anything else handed in is an error instead of
// heap corruption.
struct Blocks {
  // Guards the three maps and the contents of every slot.
  std::mutex mutex;
  std::unordered_map<void*, size_t> fixed;                         // address -> size
  // The slot's own heap address is the handle, so it stays the same however the map grows.
  std::unordered_map<void*, std::unique_ptr<Moveable>> moveable;  // handle -> slot
  // Does not own the slot. It has an entry exactly for the slots whose data is not null, and must
  // change whenever their data pointer does.
  std::unordered_map<void*, Moveable*> by_data;                    // data -> slot
};
Blocks& State() {
  static auto* blocks = new Blocks;  // lives until exit: blocks may be freed late
  return *blocks;
}

void* Allocate(size_t bytes, bool zero) {
  // A size of 0 still takes one byte, since malloc(0) may return null and callers would read that
  // as out of memory.
  return zero ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
}

// Resizes a block at *data from old_size to bytes; moves it only when
// may_move. False (nothing changed) when it cannot.
bool Resize(void** data, size_t old_size, size_t bytes, bool may_move, bool zero) {
  // Fits in what the heap already gave, so the address stays. Shrinking always ends here, as does
  // size 0, which therefore never reaches realloc. If a block shrunk from 16 to 4 grows back to 16
  // with zeroing, bytes 4 to 15 are cleared.
  if (bytes <= malloc_usable_size(*data)) {
    if (zero && bytes > old_size) std::memset(static_cast<char*>(*data) + old_size, 0, bytes - old_size);
    return true;
  }
  if (!may_move) return false;
  // The result goes into its own variable because a failed realloc leaves the old block alive, and
  // the caller still refers to it.
  void* moved = std::realloc(*data, bytes);
  if (!moved) return false;
  if (zero) std::memset(static_cast<char*>(moved) + old_size, 0, bytes - old_size);
  *data = moved;
  return true;
}

}  // namespace

// Local blocks are always fixed: any flag but zeroing is refused before the request goes on to
// GlobalAlloc.
HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  if (uFlags & ~static_cast<UINT>(LMEM_ZEROINIT)) return velwin::Fail(ERROR_INVALID_PARAMETER, HLOCAL{nullptr});
  return GlobalAlloc(uFlags, uBytes);
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) { return GlobalFree(hMem); }

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) {
  if (uFlags & ~kAllocFlags) return velwin::Fail(ERROR_INVALID_PARAMETER, HGLOBAL{nullptr});
  const bool zero = uFlags & GMEM_ZEROINIT;
  auto& state = State();
  if (!(uFlags & GMEM_MOVEABLE)) {
    void* block = Allocate(dwBytes, zero);
    if (!block) return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
    // The allocation is already done; only the bookkeeping needs the lock.
    std::lock_guard lock(state.mutex);
    state.fixed.emplace(block, dwBytes);
    return block;
  }
  auto slot = std::make_unique<Moveable>();
  // A moveable request for 0 bytes succeeds with an empty slot, the same state as a discarded
  // block: it cannot be locked until GlobalReAlloc gives it a size.
  if (dwBytes > 0) {
    slot->data = Allocate(dwBytes, zero);
    if (!slot->data) return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
    slot->size = dwBytes;
  }
  // Taken before the move below, which leaves the unique pointer empty.
  Moveable* handle = slot.get();
  std::lock_guard lock(state.mutex);
  if (handle->data) state.by_data.emplace(handle->data, handle);
  state.moveable.emplace(handle, std::move(slot));
  return handle;
}

// Returns null on success and the handle itself on failure. The lock count is not consulted, so a
// locked block goes too.
HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) {
  if (!hMem) return nullptr;
  auto& state = State();
  void* data = nullptr;
  {
    std::lock_guard lock(state.mutex);
    if (auto it = state.fixed.find(hMem); it != state.fixed.end()) {
      state.fixed.erase(it);
      data = hMem;
    } else if (auto slot = state.moveable.find(hMem); slot != state.moveable.end()) {
      data = slot->second->data;
      // Has to happen before the slot is erased, as that destroys what the entry points to.
      if (data) state.by_data.erase(data);
      state.moveable.erase(slot);
    } else {
      return velwin::Fail(ERROR_INVALID_HANDLE, hMem);
    }
  }
  // Freed only after its entries are gone. In the other order another thread could be given the
  // same address and find the stale entry in its way.
  std::free(data);
  return nullptr;
}

LPVOID WINAPI GlobalLock(HGLOBAL hMem) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // A fixed block is its own address and keeps no count.
  if (state.fixed.count(hMem)) return hMem;
  auto it = state.moveable.find(hMem);
  if (it == state.moveable.end()) return velwin::Fail(ERROR_INVALID_HANDLE, LPVOID{nullptr});
  Moveable& slot = *it->second;
  if (!slot.data) return velwin::Fail(ERROR_DISCARDED, LPVOID{nullptr});
  ++slot.locks;
  return slot.data;
}

// TRUE means that the block is still locked, or is fixed. The unlock that brings the count to 0
// returns FALSE with NO_ERROR, so callers need the error code to tell it from a failure.
BOOL WINAPI GlobalUnlock(HGLOBAL hMem) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.fixed.count(hMem)) return TRUE;
  auto it = state.moveable.find(hMem);
  if (it == state.moveable.end()) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  Moveable& slot = *it->second;
  if (slot.locks == 0) return velwin::Fail(ERROR_NOT_LOCKED, FALSE);
  if (--slot.locks > 0) return TRUE;
  return velwin::Fail(NO_ERROR, FALSE);
}

// Gives the requested size, not the heap's rounded one. A discarded block answers 0 without an
// error being set here.
SIZE_T WINAPI GlobalSize(HGLOBAL hMem) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (auto it = state.fixed.find(hMem); it != state.fixed.end()) return it->second;
  auto it = state.moveable.find(hMem);
  if (it == state.moveable.end()) return velwin::Fail(ERROR_INVALID_HANDLE, SIZE_T{0});
  return it->second->data ? it->second->size : 0;
}

// Finds a block only by the address of its first byte; a pointer into the middle is an invalid
// handle.
HGLOBAL WINAPI GlobalHandle(LPCVOID pMem) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  void* key = const_cast<void*>(pMem);
  if (state.fixed.count(key)) return key;
  auto it = state.by_data.find(key);
  if (it == state.by_data.end()) return velwin::Fail(ERROR_INVALID_HANDLE, HGLOBAL{nullptr});
  return it->second;
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags) {
  if (uFlags & ~kReAllocFlags) return velwin::Fail(ERROR_INVALID_PARAMETER, HGLOBAL{nullptr});
  const bool zero = uFlags & GMEM_ZEROINIT;
  // Has two meanings: with GMEM_MODIFY it turns a fixed block into a moveable one, otherwise it
  // permits the data to move.
  const bool moveable_flag = uFlags & GMEM_MOVEABLE;
  auto& state = State();
  // Held for the whole call. realloc may release an address that another thread's GlobalAlloc
  // receives at once, and that thread must not record it before the old entry is replaced.
  std::lock_guard lock(state.mutex);

  if (auto it = state.fixed.find(hMem); it != state.fixed.end()) {
    if (uFlags & GMEM_MODIFY) {
      if (!moveable_flag) return hMem;
      // The data stays where it is and becomes the new handle's.
      auto slot = std::make_unique<Moveable>();
      slot->data = hMem;
      // The size is read before the erase below invalidates the iterator.
      slot->size = it->second;
      Moveable* handle = slot.get();
      state.fixed.erase(it);
      state.by_data.emplace(hMem, handle);
      state.moveable.emplace(handle, std::move(slot));
      return handle;
    }
    void* data = hMem;
    if (!Resize(&data, it->second, dwBytes, moveable_flag, zero))
      return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
    // The erase is needed even if the address did not change, because emplace would keep an
    // existing entry with its old size. If the block moved, the caller must use the returned
    // address from now on.
    state.fixed.erase(it);
    state.fixed.emplace(data, dwBytes);
    return data;
  }

  auto it = state.moveable.find(hMem);
  if (it == state.moveable.end()) return velwin::Fail(ERROR_INVALID_HANDLE, HGLOBAL{nullptr});
  Moveable& slot = *it->second;
  if (uFlags & GMEM_MODIFY) return hMem;  // discardability has no effect here
  if (!slot.data) {
    if (dwBytes == 0) return hMem;
    slot.data = Allocate(dwBytes, zero);
    if (!slot.data) return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
    slot.size = dwBytes;
    state.by_data.emplace(slot.data, &slot);
    return hMem;
  }
  // Discards the data but keeps the handle. A locked block, or a call without GMEM_MOVEABLE, goes
  // on to Resize instead and keeps its address with size 0.
  if (dwBytes == 0 && moveable_flag && slot.locks == 0) {
    state.by_data.erase(slot.data);
    std::free(slot.data);
    slot.data = nullptr;
    slot.size = 0;
    return hMem;
  }
  void* data = slot.data;
  if (!Resize(&data, slot.size, dwBytes, slot.locks == 0 || moveable_flag, zero))
    return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HGLOBAL{nullptr});
  // The handle stays the same when the data moves, so only the reverse lookup and the slot's
  // pointer need changing.
  if (data != slot.data) {
    state.by_data.erase(slot.data);
    state.by_data.emplace(data, &slot);
    slot.data = data;
  }
  slot.size = dwBytes;
  return hMem;
}
