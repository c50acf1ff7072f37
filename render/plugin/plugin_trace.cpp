#include "plugin_trace.h"

#include "description/log/log.h"
#include "model/manager/private_devmode_log.h"

namespace Qvpf {

bool TraceOn(DWORD flag) {
  { CLog probe; }  // the first log reads the level
  return (CLog::Level() & flag) != 0;
}

void TraceDevmode(DWORD flag, const char* heading, const DEVMODEW* devmode, IDeviceModelMgr* model) {
  if (!TraceOn(flag)) return;
  const DWORD level = CLog::Level();
  CLog log;
  log << heading << '\n';
  for (DWORD bit : {kLogPublicDevmode, kLogDmFields}) {
    if (!(level & bit)) continue;
    if (!devmode)
      log << "lpDevmode = NULL";
    else if (bit == kLogPublicDevmode)
      CLog::DumpPublicDevmode(log, *devmode);
    else
      CLog::DumpDmFields(log, *devmode);
    log << '\n';
  }
  if ((level & kLogPrivateDevmode) && model) DumpPrivateDevmodeDm(log, model);
}

}  // namespace Qvpf
