// Threads: each runs its start routine on a detached std::thread; the
// handle's state says when it has ended and with which code. Ending a
// thread early unwinds its stack with an exception of its own, caught at the
// thread's start, so destructors run and a module freed on the way out is
// freed only when none of its frames is left on the stack.
#include <chrono>
#include <cstdlib>
#include <system_error>
#include <new>
#include <thread>

#include "base/thread_object.h"
#include "velwin/last_error.h"
#include "velwin/debug.h"
#include "velwin/handle.h"
#include "velwin/module.h"
#include "velwin/process.h"
#include "velwin/sync.h"
#include "velwin/thread.h"
#include "velwin/win_error.h"

namespace velwin {
namespace {

// Thrown by ExitThread; caught only at the thread's start.
struct ThreadExit {
  DWORD code;
  HMODULE free_module;
};

thread_local bool t_madeByCreateThread = false;

void Run(LPTHREAD_START_ROUTINE start, LPVOID parameter, std::shared_ptr<ThreadState> state) {
  t_madeByCreateThread = true;
  DWORD code = 0;
  HMODULE release = nullptr;
  try {
    code = start(parameter);
  } catch (const ThreadExit& exit) {
    code = exit.code;
    release = exit.free_module;
  }
  if (release) FreeLibrary(release);
  std::lock_guard<std::mutex> hold(state->lock);
  state->exit_code = code;
  state->ended = true;
  state->ended_signal.notify_all();
}

[[noreturn]] void EndThread(DWORD code, HMODULE module) {
  if (!t_madeByCreateThread) {
    OutputDebugStringW(u"ExitThread on a thread not made by CreateThread\n");
    std::abort();
  }
  throw ThreadExit{code, module};
}

}  // namespace

DWORD WaitForThread(ThreadState& state, DWORD milliseconds) {
  std::unique_lock<std::mutex> hold(state.lock);
  if (milliseconds == INFINITE) {
    state.ended_signal.wait(hold, [&] { return state.ended; });
    return WAIT_OBJECT_0;
  }
  return state.ended_signal.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return state.ended; })
             ? WAIT_OBJECT_0
             : WAIT_TIMEOUT;
}

}  // namespace velwin

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                           DWORD dwCreationFlags, LPDWORD lpThreadId) {
  if (!lpStartAddress) return velwin::Fail(ERROR_INVALID_PARAMETER, HANDLE{nullptr});
  if (dwCreationFlags & CREATE_SUSPENDED) return velwin::Fail(ERROR_NOT_SUPPORTED, HANDLE{nullptr});
  auto state = std::make_shared<velwin::ThreadState>();
  const HANDLE handle = velwin::KernelHandles().Insert<HANDLE>(std::make_shared<velwin::ThreadHandle>(state));
  // The new thread tells its system number before it runs the routine.
  std::mutex lock;
  std::condition_variable told;
  DWORD id = 0;
  try {
    std::thread([&, lpStartAddress, lpParameter, state] {
      {
        std::lock_guard<std::mutex> hold(lock);
        id = GetCurrentThreadId();
        told.notify_one();
      }
      velwin::Run(lpStartAddress, lpParameter, state);
    }).detach();
  } catch (const std::system_error&) {
    CloseHandle(handle);
    return velwin::Fail(ERROR_NOT_ENOUGH_MEMORY, HANDLE{nullptr});
  }
  std::unique_lock<std::mutex> hold(lock);
  told.wait(hold, [&] { return id != 0; });
  if (lpThreadId) *lpThreadId = id;
  return handle;
}

BOOL WINAPI GetExitCodeThread(HANDLE hThread, LPDWORD lpExitCode) {
  auto thread = velwin::FindKernelObject<velwin::ThreadHandle>(hThread);
  if (!thread) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  if (!lpExitCode) return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::lock_guard<std::mutex> hold(thread->state().lock);
  *lpExitCode = thread->state().ended ? thread->state().exit_code : STILL_ACTIVE;
  return TRUE;
}

BOOL WINAPI SetThreadPriority(HANDLE hThread, int nPriority) {
  auto thread = velwin::FindKernelObject<velwin::ThreadHandle>(hThread);
  if (!thread) return velwin::Fail(ERROR_INVALID_HANDLE, FALSE);
  switch (nPriority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      break;
    case THREAD_MODE_BACKGROUND_BEGIN:
    case THREAD_MODE_BACKGROUND_END:
      return velwin::Fail(ERROR_NOT_SUPPORTED, FALSE);
    default:
      return velwin::Fail(ERROR_INVALID_PARAMETER, FALSE);
  }
  std::lock_guard<std::mutex> hold(thread->state().lock);
  thread->state().priority = nPriority;
  return TRUE;
}

int WINAPI GetThreadPriority(HANDLE hThread) {
  auto thread = velwin::FindKernelObject<velwin::ThreadHandle>(hThread);
  if (!thread) return velwin::Fail(ERROR_INVALID_HANDLE, int{THREAD_PRIORITY_ERROR_RETURN});
  std::lock_guard<std::mutex> hold(thread->state().lock);
  return thread->state().priority;
}

void WINAPI ExitThread(DWORD dwExitCode) { velwin::EndThread(dwExitCode, nullptr); }

void WINAPI FreeLibraryAndExitThread(HMODULE hLibModule, DWORD dwExitCode) {
  velwin::EndThread(dwExitCode, hLibModule);
}
