#include "adc_closing.h"

#include <condition_variable>
#include <mutex>

namespace adc {
namespace {

struct Closing {
  std::mutex lock;
  std::condition_variable done;
  int running = 0;
};

// Made before the exit's wait below, so it outlives it.
Closing& ClosingState() {
  static Closing state;
  return state;
}

// Its destructor runs at exit, and at the library's unload, after those of
// everything made before it.
struct WaitOnDestruction {
  ~WaitOnDestruction() { WaitForClosing(); }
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

// Made once the thread and what it uses exist, so the wait runs before
// their destructors.
void WaitAtExit() { static WaitOnDestruction wait; }

void WaitForClosing() {
  Closing& s = ClosingState();
  std::unique_lock hold(s.lock);
  s.done.wait(hold, [&] { return s.running == 0; });
}

}  // namespace adc
