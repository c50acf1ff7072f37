#pragma once
// The kernel object behind a thread handle: what WaitForSingleObject and
// GetExitCodeThread look at.
#include <condition_variable>
#include <memory>
#include <mutex>

#include "base/kernel_object.h"

namespace velwin {

struct ThreadState {
  std::mutex lock;
  std::condition_variable ended_signal;
  bool ended = false;
  DWORD exit_code = 0;
  int priority = 0;  // THREAD_PRIORITY_NORMAL until SetThreadPriority
};

class ThreadHandle : public KernelObject {
 public:
  explicit ThreadHandle(std::shared_ptr<ThreadState> state) : state_(std::move(state)) {}
  ThreadState& state() { return *state_; }

 private:
  std::shared_ptr<ThreadState> state_;
};

// WAIT_OBJECT_0 once the thread has ended, else WAIT_TIMEOUT after the time.
DWORD WaitForThread(ThreadState& state, DWORD milliseconds);

}  // namespace velwin
