#pragma once
// Critical sections (re-entrant, as on Windows) and interlocked operations.
#include <pthread.h>

#include "velwin/access.h"  // SYNCHRONIZE
#include "velwin/win_types.h"  // INFINITE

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

// ---- Mutexes ----
// A mutex without a name belongs to its process. A named one is shared by
// every process of one system root: "Local\\name" and a plain "name" are
// one namespace, "Global\\name" another; names are case-sensitive, at most
// MAX_PATH characters (ERROR_FILENAME_EXCED_RANGE) and without a further
// backslash (ERROR_PATH_NOT_FOUND). A name exists exactly while a live
// process holds a handle of it: a holder that exits or crashes releases it.
// Ownership is per thread and recursive. When a process dies owning a
// mutex, the next wait in another process answers WAIT_ABANDONED and owns
// it. The same happens when a process closes its last handle of a mutex
// that one of its threads owns (Windows would keep it owned until that
// thread ends); a thread that ends owning a mutex is not noticed.
#define MUTEX_MODIFY_STATE 0x0001u
#define MUTEX_ALL_ACCESS 0x001F0001u
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu

// A new mutex (last error NO_ERROR), owned by the caller when
// bInitialOwner; or, for a name that exists, a new handle of it with
// ERROR_ALREADY_EXISTS (bInitialOwner then has no effect).
VELWIN_API HANDLE WINAPI CreateMutexW(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCWSTR lpName);
// The name in the ANSI code page.
VELWIN_API HANDLE WINAPI CreateMutexA(LPSECURITY_ATTRIBUTES lpMutexAttributes, BOOL bInitialOwner, LPCSTR lpName);
// A handle of an existing named mutex; ERROR_FILE_NOT_FOUND when the name
// does not exist, ERROR_INVALID_PARAMETER for no name.
VELWIN_API HANDLE WINAPI OpenMutexW(DWORD dwDesiredAccess, BOOL bInheritHandle, LPCWSTR lpName);
// Only for the owning thread (else ERROR_NOT_OWNER); the last release of a
// recursive ownership frees the mutex.
VELWIN_API BOOL WINAPI ReleaseMutex(HANDLE hMutex);
// Threads: WAIT_OBJECT_0 once the thread has ended, else WAIT_TIMEOUT.
// Mutexes: WAIT_OBJECT_0 when the caller now owns it, WAIT_ABANDONED
// (owned as well) after an owner died, WAIT_TIMEOUT, or WAIT_FAILED with
// ERROR_INVALID_HANDLE for another handle. Finite waits on a mutex of
// another process look again every few milliseconds.
VELWIN_API DWORD WINAPI WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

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
