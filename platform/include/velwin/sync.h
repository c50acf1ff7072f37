#pragma once
// Critical sections (re-entrant, as on Windows) and interlocked operations.
#include <pthread.h>

#include "velwin/win_types.h"

struct CRITICAL_SECTION {
  pthread_mutex_t mutex;
  LONG initialized;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
using PCRITICAL_SECTION = CRITICAL_SECTION*;

VELWIN_API void WINAPI InitializeCriticalSection(LPCRITICAL_SECTION cs);
VELWIN_API BOOL WINAPI InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
VELWIN_API BOOL WINAPI InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD flags);
VELWIN_API void WINAPI EnterCriticalSection(LPCRITICAL_SECTION cs);
VELWIN_API BOOL WINAPI TryEnterCriticalSection(LPCRITICAL_SECTION cs);
VELWIN_API void WINAPI LeaveCriticalSection(LPCRITICAL_SECTION cs);
VELWIN_API void WINAPI DeleteCriticalSection(LPCRITICAL_SECTION cs);

// Interlocked operations: full barriers, results as Windows gives them.
inline LONG InterlockedIncrement(volatile LONG* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedDecrement(volatile LONG* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(volatile LONG* p, LONG v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchangeAdd(volatile LONG* p, LONG v) { return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedCompareExchange(volatile LONG* p, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
