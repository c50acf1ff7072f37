#pragma once
// The 42 exports of the rendering plug-in, bound by name once a process
// (IF_SetupCommonDLL). Every later call into the plug-in goes through these
// pointers; the first argument of each is the plug-in's per-device-context
// object, except Get_DEVDATA (the device handle) and
// CwrapperGetCurUserRegSubKey / CwrapperIsPreConfigColorMode (the printer
// handle).
#include <array>
#include <cstddef>

#include "velwin/win_types.h"

inline constexpr std::size_t kCommonExportCount = 42;

// The names in the order they are looked up.
extern const std::array<const char*, kCommonExportCount> kCommonExportNames;

// Signatures of the callbacks the module calls.
using PFN_Get_DEVDATA = void*(WINAPI*)(void* deviceHandle);
using PFN_CwrapperGetOptionString = int(WINAPI*)(void* pdev, const char* feature, int capacity, char* buffer);
using PFN_CwrapperGetGlobalAttribute = int(WINAPI*)(void* pdev, const char* keyword, int capacity, char* buffer);
using PFN_CwrapperGetFeatureAttribute = int(WINAPI*)(void* pdev, const char* feature, const char* attribute,
                                                     int capacity, char* buffer);
using PFN_CwrapperGetCurUserRegSubKey = int(WINAPI*)(HANDLE printer, int capacity, WCHAR* buffer);
using PFN_CwrapperGetValue = int(WINAPI*)(void* pdev, DWORD id, int* value);
using PFN_CwrapperGetString = int(WINAPI*)(void* pdev, DWORD id, const WCHAR** text);
using PFN_CwrapperSetValue = int(WINAPI*)(void* pdev, DWORD id, const void* value);
using PFN_CwrapperGetStringResourceFile = int(WINAPI*)(void* pdev, WCHAR* buffer);
// The caller's buffers for the two job-management blocks.
struct TmbTransferRecord {
  DWORD firstSize;
  BYTE* firstBuffer;
  DWORD secondSize;
  BYTE* secondBuffer;
};
using PFN_CwrapperGetTMBInfoSize = int(WINAPI*)(void* pdev, DWORD* firstSize, DWORD* secondSize);
using PFN_CwrapperFillTMBInfo = int(WINAPI*)(void* pdev, TmbTransferRecord* record, int* values);
using PFN_CwrapperSetValueToJobInfo = int(WINAPI*)(void* pdev, WORD id, const BYTE* block);
using PFN_CwrapperGetJobTypeFromJobInfo = int(WINAPI*)(void* pdev, unsigned capacity, char* buffer);

// The bound addresses, by position in kCommonExportNames; null until bound.
FARPROC GetCommonExport(std::size_t index);

template <typename Fn>
Fn CommonExport(std::size_t index) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetCommonExport(index)));
}

enum CommonExportIndex : std::size_t {
  kGetDevData = 0,
  kGetOptionString = 14,
  kGetGlobalAttribute = 16,
  kGetFeatureAttribute = 17,
  kGetCurUserRegSubKey = 21,
  kGetValue = 22,
  kGetString = 23,
  kSetValue = 24,
  kGetStringResourceFile = 27,
  kGetTmbInfoSize = 30,
  kFillTmbInfo = 31,
  kSetValueToJobInfo = 38,
  kGetJobTypeFromJobInfo = 41,
};

// BindCommonDll: 1 when all 42 names are bound (or were bound before, by
// any module), 0 otherwise. A failed lookup keeps the pointers bound so far.
int BindCommonDll(HMODULE plugin);

// The plug-in module bound, null before a complete binding.
HMODULE GetCommonDllBinding();

// Forgets the binding: for tests that bind several fake plug-ins in one
// process.
void ResetCommonDllBindingForTesting();
