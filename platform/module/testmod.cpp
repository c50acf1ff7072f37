// A library that the module tests load at run time. Its entry point writes
// each notification to the file named by VEL_TESTMOD_LOG, so that the tests
// can see them after the library is gone.
#include <cstdio>
#include <cstdlib>

#include "velwin/export_ordinals.h"
#include "velwin/module.h"
#include "velwin/thread.h"

namespace {

HINSTANCE g_instance = nullptr;

void Log(const char* what) {
  const char* path = std::getenv("VEL_TESTMOD_LOG");
  if (!path) return;
  if (FILE* f = std::fopen(path, "a")) {
    std::fprintf(f, "%s %s\n", TESTMOD_NAME, what);
    std::fclose(f);
  }
}

}  // namespace

VEL_EXPORT_C BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_instance = instance;
    Log("attach");
    return TESTMOD_ATTACH_RESULT;
  }
  if (reason == DLL_PROCESS_DETACH) Log("detach");
  return TRUE;
}

VEL_EXPORT_C int testmod_answer() { return 42; }

VEL_EXPORT_C HINSTANCE testmod_instance() { return g_instance; }

// Finds its own handle as libraries do, from an address inside it.
VEL_EXPORT_C HMODULE testmod_self() {
  HMODULE self = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&testmod_self), &self);
  return self;
}

// Loads a module on behalf of this library: a bare name is searched in this
// library's folder first.
VEL_EXPORT_C HMODULE testmod_load(LPCWSTR name, DWORD flags) { return LoadLibraryExW(name, nullptr, flags); }

namespace {

// Something on the thread's stack with a destructor: it must run, while
// the library is still there, before the library is freed.
struct Unwound {
  ~Unwound() { Log("unwound"); }
};

}  // namespace

// A thread routine that drops a reference to this library on its way out,
// as a library's own clean-up thread does.
VEL_EXPORT_C DWORD WINAPI testmod_unload_thread(LPVOID module) {
  Unwound guard;
  FreeLibraryAndExitThread(static_cast<HMODULE>(module), 7);
}

// Two exports by ordinal, and an ordinal whose name the module lacks.
VEL_EXPORT_ORDINALS = {{7, "testmod_answer"}, {9, "testmod_self"}, {11, "testmod_missing"}};
