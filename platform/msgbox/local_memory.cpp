#include <cstdlib>
#include <cstring>
#include <mutex>
#include <unordered_set>

#include "velwin/last_error.h"
#include "velwin/msgbox.h"
#include "velwin/win_error.h"

namespace {

// Blocks handed out, so that freeing anything else is an error instead of
// heap corruption.
std::mutex g_mutex;
std::unordered_set<void*>& Blocks() {
  static auto* blocks = new std::unordered_set<void*>;
  return *blocks;
}

}  // namespace

HLOCAL WINAPI LocalAlloc(UINT uFlags, SIZE_T uBytes) {
  if (uFlags & ~static_cast<UINT>(LMEM_ZEROINIT)) return velwin::Fail(ERROR_INVALID_PARAMETER, HLOCAL{nullptr});
  void* block = (uFlags & LMEM_ZEROINIT) ? std::calloc(uBytes ? uBytes : 1, 1) : std::malloc(uBytes ? uBytes : 1);
  if (!block) return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HLOCAL{nullptr});
  std::lock_guard lock(g_mutex);
  Blocks().insert(block);
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL hMem) {
  if (!hMem) return nullptr;
  {
    std::lock_guard lock(g_mutex);
    if (Blocks().erase(hMem) == 0) return velwin::Fail(ERROR_INVALID_HANDLE, hMem);
  }
  std::free(hMem);
  return nullptr;
}

HGLOBAL WINAPI GlobalAlloc(UINT uFlags, SIZE_T dwBytes) { return LocalAlloc(uFlags, dwBytes); }

HGLOBAL WINAPI GlobalFree(HGLOBAL hMem) { return LocalFree(hMem); }
