#pragma once
// Objects closed with CloseHandle (files, later events, mutexes, threads)
// share one handle table.
#include <memory>

#include "base/handle_table.h"
#include "velwin/win_types.h"

namespace velwin {

class KernelObject {
 public:
  virtual ~KernelObject() = default;
};

VELWIN_EXPORT HandleTable<KernelObject>& KernelHandles();

// The object behind a handle if it is a live object of kind T, else null.
template <typename T>
std::shared_ptr<T> FindKernelObject(HANDLE handle) {
  return std::dynamic_pointer_cast<T>(KernelHandles().Find(handle));
}

}  // namespace velwin
