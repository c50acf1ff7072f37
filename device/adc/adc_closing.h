#pragma once
// The threads on which closed devices die. The process's exit and the
// library's unload wait for them: static destructors must not run under a
// device that is still waiting for its kept workers.
namespace adc {

// Before the thread is made; Done when it failed to start or has finished
// with the library's code (just before it frees the library).
void ClosingStarted();
void ClosingDone();
// After the thread started: the process's exit waits for every closing
// thread from here on.
void WaitAtExit();
// Blocks until no closing thread is running.
void WaitForClosing();

}  // namespace adc
