#pragma once
// Run-time loading of modules. A module name "name.dll" is the shared library
// "libname.so"; bare names are looked up in the folder of the calling module,
// then in the folder of the main program; Windows paths map into the system
// root (see velwin/paths.h). A library that exports
//   extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
// gets DLL_PROCESS_ATTACH on its first load and DLL_PROCESS_DETACH when its
// last reference is freed. The Windows system libraries (kernel32.dll,
// ws2_32.dll, ... by bare name or in the Windows folders) are the platform
// layer itself.
#include <string>
#include <string_view>

#include "velwin/win_error.h"
#include "velwin/win_types.h"

#define DONT_RESOLVE_DLL_REFERENCES 0x00000001u
#define LOAD_WITH_ALTERED_SEARCH_PATH 0x00000008u

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001u
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002u
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004u

#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

using PFN_DLLMAIN = BOOL (*)(HINSTANCE, DWORD, LPVOID);

VELWIN_API HMODULE WINAPI LoadLibraryW(LPCWSTR lpLibFileName);
VELWIN_API HMODULE WINAPI LoadLibraryExW(LPCWSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
// 8-bit forms: names are read as UTF-8 (module paths of this system are ASCII).
VELWIN_API HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
VELWIN_API HMODULE WINAPI LoadLibraryExA(LPCSTR lpLibFileName, HANDLE hFile, DWORD dwFlags);
VELWIN_API BOOL WINAPI FreeLibrary(HMODULE hLibModule);
VELWIN_API FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
VELWIN_API DWORD WINAPI GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize);
VELWIN_API HMODULE WINAPI GetModuleHandleW(LPCWSTR lpModuleName);
VELWIN_API HMODULE WINAPI GetModuleHandleA(LPCSTR lpModuleName);
VELWIN_API BOOL WINAPI GetModuleHandleExW(DWORD dwFlags, LPCWSTR lpModuleName, HMODULE* phModule);
VELWIN_API BOOL WINAPI DisableThreadLibraryCalls(HMODULE hLibModule);

namespace velwin {

// Loads a library by bare name from one folder only (a Windows or host
// path), for names that come from outside input such as description files.
// A name with a path separator, a drive or ".." is refused with
// ERROR_INVALID_PARAMETER.
VELWIN_EXPORT HMODULE LoadLibraryFromFolder(std::u16string_view folder, std::u16string_view bare_name,
                                            DWORD flags = 0);

// GetProcAddress's result as the function type the caller knows it has
// (through void (*)(), which the compiler accepts without a warning).
template <typename Fn>
Fn ProcAs(FARPROC proc) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(proc));
}

// What the calling thread's last load that failed with ERROR_MOD_NOT_FOUND
// could not find: the name asked for, or the system loader's words for a
// library the module needs. Empty when the last ERROR_MOD_NOT_FOUND of the
// module calls named nothing.
VELWIN_EXPORT std::string MissingModule();

}  // namespace velwin
