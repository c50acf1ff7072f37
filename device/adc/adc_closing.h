#pragma once
// The threads on which closed devices die. The process's exit waits for
// them: static destructors must not run under a device that is still
// waiting for its kept workers, nor under a thread that is still freeing the
// library.
#include "velwin/win_types.h"

namespace adc {

// Before the thread is made; Done when it failed to start or has finished
// with the device (just before it frees the library).
void ClosingStarted();
void ClosingDone();
// After the thread started, with its handle, which is kept: the process's
// exit waits for the thread to end, which it does once the library's free
// has returned.
void KeepClosingThread(HANDLE thread);
// Blocks until no closing thread is still deleting its device.
void WaitForClosing();

}  // namespace adc
