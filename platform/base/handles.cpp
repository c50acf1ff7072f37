#include <atomic>

#include "base/kernel_object.h"
#include "velwin/handle.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

namespace velwin {

uintptr_t NextHandleValue() {
  static std::atomic<uintptr_t> next{0x10000};
  return next.fetch_add(4);
}

HandleTable<KernelObject>& KernelHandles() {
  static auto* table = new HandleTable<KernelObject>;  // lives until exit
  return *table;
}

}  // namespace velwin

BOOL WINAPI CloseHandle(HANDLE handle) {
  if (!velwin::KernelHandles().Remove(handle)) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  return TRUE;
}
