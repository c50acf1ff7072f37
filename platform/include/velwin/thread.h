#pragma once
// Threads of the process: CreateThread and how a thread ends, its exit
// code, and FreeLibraryAndExitThread for a thread whose code lives in the
// module it frees.
#include "velwin/win_types.h"

using LPTHREAD_START_ROUTINE = DWORD(WINAPI*)(LPVOID lpThreadParameter);

#define STILL_ACTIVE 259u
#define CREATE_SUSPENDED 0x00000004u
#define STACK_SIZE_PARAM_IS_A_RESERVATION 0x00010000u

// A running thread (the security attributes and the stack size are taken
// and not acted on); its handle is signalled when the thread has ended.
// CREATE_SUSPENDED is refused with ERROR_NOT_SUPPORTED.
VELWIN_API HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES lpThreadAttributes, SIZE_T dwStackSize,
                                      LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                                      DWORD dwCreationFlags, LPDWORD lpThreadId);
#define THREAD_PRIORITY_IDLE (-15)
#define THREAD_PRIORITY_LOWEST (-2)
#define THREAD_PRIORITY_BELOW_NORMAL (-1)
#define THREAD_PRIORITY_NORMAL 0
#define THREAD_PRIORITY_ABOVE_NORMAL 1
#define THREAD_PRIORITY_HIGHEST 2
#define THREAD_PRIORITY_TIME_CRITICAL 15
#define THREAD_PRIORITY_ERROR_RETURN 0x7FFFFFFF
#define THREAD_MODE_BACKGROUND_BEGIN 0x00010000
#define THREAD_MODE_BACKGROUND_END 0x00020000

// A thread's priority value in a process of the normal priority class: one
// of the seven THREAD_PRIORITY_ levels, kept with the thread and answered
// by GetThreadPriority (the scheduling of this machine is not changed; an
// unprivileged process may not raise it). Another value fails with
// ERROR_INVALID_PARAMETER, the background modes with ERROR_NOT_SUPPORTED, a
// handle that is not a thread's with ERROR_INVALID_HANDLE.
VELWIN_API BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority);
// THREAD_PRIORITY_ERROR_RETURN (ERROR_INVALID_HANDLE) for a handle that is
// not a thread's.
VELWIN_API int WINAPI GetThreadPriority(HANDLE hThread);
// STILL_ACTIVE while the thread runs.
VELWIN_API BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode);
// Ends a thread made by CreateThread: the stack is unwound back to its
// start (destructors run; code on that stack must let the unwinding pass,
// as a catch-all that swallows it would keep the thread running), and the
// thread ends with the code. On any other thread it aborts the process.
VELWIN_API __attribute__((noreturn)) void WINAPI ExitThread(DWORD dwExitCode);
// ExitThread whose module reference is dropped after the stack is unwound,
// so no code of the freed module runs once it is gone.
VELWIN_API __attribute__((noreturn)) void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode);
