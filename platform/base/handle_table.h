#pragma once
// A table of live objects reached through opaque handle values. Every table
// draws its values from one process-wide counter and never reuses them, so a
// stale handle, or a handle of another kind, is recognised and refused.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "velwin/export.h"

namespace velwin {

// Next handle value: a multiple of 4 from 0x10000 upwards, never 0 or -1.
VELWIN_EXPORT uintptr_t NextHandleValue();

template <typename T>
class HandleTable {
 public:
  template <typename H = void*>
  H Insert(std::shared_ptr<T> object) {
    const uintptr_t value = NextHandleValue();
    std::lock_guard lock(mutex_);
    objects_.emplace(value, std::move(object));
    return reinterpret_cast<H>(value);
  }

  std::shared_ptr<T> Find(const void* handle) const {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    return it == objects_.end() ? nullptr : it->second;
  }

  // Takes the object out of the table; the caller's reference may keep it
  // alive until a call running on another thread has finished with it.
  std::shared_ptr<T> Remove(const void* handle) {
    std::lock_guard lock(mutex_);
    auto it = objects_.find(reinterpret_cast<uintptr_t>(handle));
    if (it == objects_.end()) return nullptr;
    auto object = std::move(it->second);
    objects_.erase(it);
    return object;
  }

  size_t Size() const {
    std::lock_guard lock(mutex_);
    return objects_.size();
  }

 private:
  mutable std::mutex mutex_;
  std::unordered_map<uintptr_t, std::shared_ptr<T>> objects_;
};

}  // namespace velwin
