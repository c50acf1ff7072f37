#pragma once
// Module-wide state of the UI plug-in: the module handle, the counts that
// decide whether the module may be unloaded, and which core driver the
// process has met.
#include <atomic>

#include "velwin/win_types.h"

namespace velui {

// Set at process attach.
inline HINSTANCE g_module = nullptr;
// LockServer(TRUE) calls minus LockServer(FALSE) calls.
inline std::atomic<LONG> ServerLockCount{0};
// IOemUI and PrintTicket-provider objects alive.
inline std::atomic<LONG> LiveObjectCount{0};

// Which core the process has met: 2 not yet known, 1 PostScript, 0 Unidrv.
enum : LONG { kCoreUnidrv = 0, kCorePostScript = 1, kCoreUnknown = 2 };
inline std::atomic<LONG> ProcessCoreKind{kCoreUnknown};

// Counts one live object for as long as it exists.
struct LiveObject {
  LiveObject() { ++LiveObjectCount; }
  ~LiveObject() { --LiveObjectCount; }
  LiveObject(const LiveObject&) = delete;
  LiveObject& operator=(const LiveObject&) = delete;
};

}  // namespace velui
