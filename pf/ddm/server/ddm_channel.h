#pragma once
// The named mutexes the management library holds while it talks to the
// driver: one for each core driver. They exist only while some process has
// a handle open.
#include "velwin/win_types.h"

namespace Qvpf {

inline constexpr char16_t kDdmMutexPs[] = u"Local\\Mutex for DDM IF";
inline constexpr char16_t kDdmMutexUnidrv[] = u"Local\\Mutex for UniDrv DDM IF";

// Whether a management library holds the channel of that core open: the
// escape event is asked for only then.
bool IsDdmChannelOpen(bool postScript);

}  // namespace Qvpf
