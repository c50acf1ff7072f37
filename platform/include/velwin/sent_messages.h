#pragma once
// What waits in a thread's queue from SendMessageW on other threads: for
// hosts and tests that need to know a worker has sent and now waits.
#include <cstddef>

#include "velwin/export.h"
#include "velwin/win_types.h"

namespace velwin::window {

// The messages sent to the thread's windows from other threads that the
// thread has not yet taken.
VELWIN_EXPORT size_t SentWaiting(DWORD thread);

}  // namespace velwin::window
