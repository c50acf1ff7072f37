#include "ddm/server/ddm_channel.h"

#include "velwin/access.h"
#include "velwin/handle.h"
#include "velwin/sync.h"

namespace Qvpf {

bool IsDdmChannelOpen(bool postScript) {
  HANDLE mutex = OpenMutexW(SYNCHRONIZE, FALSE, postScript ? kDdmMutexPs : kDdmMutexUnidrv);
  if (mutex == nullptr) return false;
  CloseHandle(mutex);
  return true;
}

}  // namespace Qvpf
