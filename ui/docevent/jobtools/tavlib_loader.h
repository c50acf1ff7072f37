#pragma once
// The job-monitor library, found through the registry and loaded by path for
// each use. Every function answers 0 or null on any failure; none throws.
#include "velwin/win_types.h"

struct TavlibDll;

inline constexpr DWORD kTavlibJobIdChars = 65;

TavlibDll* TavlibLoader_Init();
// 1 when the library's own release answered true; the library is freed and
// the handle deleted either way once the handle was valid.
int TavlibLoader_Uninit(TavlibDll* handle);
// The library's own text; null when it has none.
const WCHAR* TavlibLoader_GetClientId(TavlibDll* handle);
int TavlibLoader_GetJobId(TavlibDll* handle, WCHAR* jobId);
int TavlibLoader_Set(TavlibDll* handle, void* request);
int TavlibLoader_Send(TavlibDll* handle);
