#include "adc_closing.h"

#include <condition_variable>
#include <mutex>
#include <vector>

#include "velwin/handle.h"
#include "velwin/sync.h"

namespace adc {
namespace {

struct Closing {
  std::mutex lock;
  std::condition_variable done;
  int running = 0;
  std::vector<HANDLE> threads;
};

// Made before the exit's wait below, so it outlives it.
Closing& ClosingState() {
  static Closing state;
  return state;
}

// Waits for every kept thread to end: a thread ends only after its free of
// the library has returned, so nothing of the library's unload runs beside
// the destructors that follow.
void WaitForClosingThreads() {
  WaitForClosing();
  std::vector<HANDLE> threads;
  {
    Closing& s = ClosingState();
    std::lock_guard hold(s.lock);
    threads.swap(s.threads);
  }
  for (HANDLE thread : threads) {
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
}

// Its destructor runs at exit, after those of everything made after it and
// before those made before it (the closing state, the platform's tables).
struct WaitOnDestruction {
  ~WaitOnDestruction() { WaitForClosingThreads(); }
};

}  // namespace

void ClosingStarted() {
  std::lock_guard hold(ClosingState().lock);
  ++ClosingState().running;
}

void ClosingDone() {
  Closing& s = ClosingState();
  std::lock_guard hold(s.lock);
  if (--s.running == 0) s.done.notify_all();
}

void KeepClosingThread(HANDLE thread) {
  Closing& s = ClosingState();
  {
    std::lock_guard hold(s.lock);
    // Threads that have ended are let go, so a long-running process keeps
    // only the handles of closings still under way.
    std::erase_if(s.threads, [](HANDLE kept) {
      if (WaitForSingleObject(kept, 0) != WAIT_OBJECT_0) return false;
      CloseHandle(kept);
      return true;
    });
    s.threads.push_back(thread);
  }
  static WaitOnDestruction wait;
}

void WaitForClosing() {
  Closing& s = ClosingState();
  std::unique_lock hold(s.lock);
  s.done.wait(hold, [&] { return s.running == 0; });
}

}  // namespace adc
