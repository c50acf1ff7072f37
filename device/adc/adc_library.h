#pragma once
// The library's own module: its handle, full file name, folder and private
// heap, kept when the process attaches it.
#include <cstddef>
#include <string>

#include "velwin/win_types.h"

namespace adc {

// Keeps the module's name and folder and makes the heap; false when any of
// them fails (loading then fails).
bool AttachLibrary(HMODULE module);
void DetachLibrary();

HMODULE LibraryModule();
// Full file name (at most 259 characters) and the folder ending in '\'.
const std::string& LibraryFileName();
const std::string& LibraryFolder();

// Every object and buffer of the library comes from its heap; a request of
// zero bytes gets one byte. Null when the heap is out of memory.
void* HeapNew(size_t bytes);
void HeapDelete(void* block);

// Objects that live on the library's heap.
struct HeapObject {
  static void* operator new(size_t bytes) noexcept { return HeapNew(bytes); }
  static void operator delete(void* block) noexcept { HeapDelete(block); }
};

}  // namespace adc
