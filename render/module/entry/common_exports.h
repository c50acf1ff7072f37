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
using PFN_CwrapperIsExistTargetInMacro = int(WINAPI*)(void* pdev, const char* macro, const char* feature,
                                                    const char* option);
using PFN_CwrapperGetCurUserRegSubKey = int(WINAPI*)(HANDLE printer, int capacity, WCHAR* buffer);
using PFN_CwrapperGetValue = int(WINAPI*)(void* pdev, DWORD id, int* value);
using PFN_CwrapperGetString = int(WINAPI*)(void* pdev, DWORD id, const WCHAR** text);
using PFN_CwrapperSetValue = int(WINAPI*)(void* pdev, DWORD id, const void* value);
using PFN_CwrapperGetStringResourceFile = int(WINAPI*)(void* pdev, WCHAR* buffer);
// The default form folder into a buffer of 260 characters.
using PFN_CwrapperGetDefaultFormFolder = int(WINAPI*)(void* pdev, WCHAR* buffer);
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
using PFN_CwrapperGetOptionMaxLength = int(WINAPI*)(void* pdev, const char* feature, const char* option, int* value);
using PFN_CwrapperGetJobTypeFromJobInfo = int(WINAPI*)(void* pdev, unsigned capacity, char* buffer);
using PFN_CWGetPaperID = WORD(WINAPI*)(void* pdev);
using PFN_CWGetPaperIDfromSize = WORD(WINAPI*)(void* pdev, int width, int height);
using PFN_CWGetPaperOptionName = int(WINAPI*)(void* pdev, char* buffer, unsigned capacity);
using PFN_CWGetDefaultPaperSize = WORD(WINAPI*)(void* pdev, char* buffer, unsigned capacity);
using PFN_CWGetInputMarginInfo = int(WINAPI*)(void* pdev, void* record);
using PFN_CWGetPaperFormName = int(WINAPI*)(void* pdev, const char* option, WCHAR* buffer);
using PFN_CWGetPaperDimensionSize = int(WINAPI*)(void* pdev, const char* option, int* width, int* height);
using PFN_CWGetPaperImageableArea = int(WINAPI*)(void* pdev, const char* option, int* a, int* b, int* c, int* d);
using PFN_CwrapperIsPreConfigColorMode = int(WINAPI*)(HANDLE printer);
// The job header or trailer text; the block of the render module carries
// the booklet side count and the manual-duplex sheet value.
using PFN_CwrapperMakeJCL = int(WINAPI*)(void* pdev, BYTE** buffer, DWORD* length, int kind, const void* extra);
using PFN_CwrapperDeleteJCL = int(WINAPI*)(BYTE* buffer);
using PFN_CwrapperTransferSvFaxCoverSheet = int(WINAPI*)(void* pdev, BYTE** block);
using PFN_CwrapperMakeCSDX = int(WINAPI*)(void* pdev, WCHAR* buffer);
// One row of a device-font name table: face name, family name and the
// long name it is looked up by, each ended inside its 32 characters. A row
// whose long name is empty ends a table.
struct FontNameConvEntry {
  WCHAR displayName[32];
  WCHAR familyName[32];
  WCHAR xfmName[32];
};
static_assert(sizeof(FontNameConvEntry) == 192);
using PFN_CwrapperGetFontNameConvItem = FontNameConvEntry*(WINAPI*)(FontNameConvEntry* table, const char* name);

// The bound addresses, by position in kCommonExportNames; null until bound.
FARPROC GetCommonExport(std::size_t index);

template <typename Fn>
Fn CommonExport(std::size_t index) {
  return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetCommonExport(index)));
}

enum CommonExportIndex : std::size_t {
  kGetDevData = 0,
  kGetInputPaperID = 1,
  kGetInputPaperOptionName = 2,
  kGetInputMarginInfo = 3,
  kGetOutputPaperID = 4,
  kGetPaperIDfromSize = 5,
  kGetOutputPaperOptionName = 6,
  kGetDefaultPaperSize = 7,
  kGetPaperFormName = 9,
  kGetPaperDimensionSize = 10,
  kGetPaperImageableArea = 11,
  kGetOutputPaperDimensionSize = 12,
  kGetOptionString = 14,
  kGetGlobalAttribute = 16,
  kGetFeatureAttribute = 17,
  kIsExistTargetInMacro = 20,
  kGetCurUserRegSubKey = 21,
  kGetValue = 22,
  kGetString = 23,
  kSetValue = 24,
  kMakeJCL = 25,
  kDeleteJCL = 26,
  kGetStringResourceFile = 27,
  kGetDefaultFormFolder = 28,
  kTransferSvFaxCoverSheet = 29,
  kGetTmbInfoSize = 30,
  kFillTmbInfo = 31,
  kMakeCSDX = 32,
  kGetFontNameConvItem = 35,
  kIsPreConfigColorMode = 37,
  kSetValueToJobInfo = 38,
  kGetOptionMaxLength = 40,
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
