#include "adc_library.h"

#include "adc_closing.h"

#include "velwin/memory.h"
#include "velwin/module.h"
#include "velwin/utf.h"

namespace adc {

namespace {

struct LibraryState {
  HMODULE module = nullptr;
  HANDLE heap = nullptr;
  std::string file_name;
  std::string folder;
};

LibraryState& State() {
  static LibraryState state;
  return state;
}

constexpr DWORD kMaxPath = 260;

bool KeepNames(HMODULE module) {
  char16_t name[kMaxPath];
  const DWORD length = GetModuleFileNameW(module, name, kMaxPath);
  if (length == 0 || length >= kMaxPath) return false;
  LibraryState& s = State();
  s.file_name = velwin::ToUtf8(std::u16string_view(name, length));
  const size_t cut = s.file_name.find_last_of("\\/");
  if (cut == std::string::npos) return false;
  s.folder = s.file_name.substr(0, cut + 1);
  return true;
}

// Code linked into a program (the tests) has no attach: it takes the
// program's folder, where the libraries are built too, and the process heap.
void EnsureState() {
  LibraryState& s = State();
  if (s.heap) return;
  s.heap = GetProcessHeap();
  if (s.file_name.empty()) KeepNames(nullptr);
}

}  // namespace

bool AttachLibrary(HMODULE module) {
  LibraryState& s = State();
  s.module = module;
  if (!DisableThreadLibraryCalls(module) || !KeepNames(module)) return false;
  s.heap = HeapCreate(0, 64 * 1024, 0);
  return s.heap != nullptr;
}

void DetachLibrary() {
  WaitForClosing();
  LibraryState& s = State();
  if (s.heap && s.heap != GetProcessHeap()) HeapDestroy(s.heap);
  s.heap = nullptr;
}

HMODULE LibraryModule() { return State().module; }

const std::string& LibraryFileName() {
  EnsureState();
  return State().file_name;
}

const std::string& LibraryFolder() {
  EnsureState();
  return State().folder;
}

void* HeapNew(size_t bytes) {
  EnsureState();
  return HeapAlloc(State().heap, HEAP_ZERO_MEMORY, bytes ? bytes : 1);
}

void HeapDelete(void* block) {
  if (block) HeapFree(State().heap, 0, block);
}

}  // namespace adc
