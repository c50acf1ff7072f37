#include "cst_handler_oskel.h"

#include "constraint/rule/cst_info.h"
#include "jobtools/tavlib_loader.h"

namespace Qvpf {

int CCstHandler_Oskel::GetFeatureAction(const std::string& feature) {
  if (feature == "UseOskel" && !jobMonitor_) return kCstHide;
  return CCstHandler_Override::GetFeatureAction(feature);
}

bool ProbeJobMonitor() {
  TavlibDll* library = TavlibLoader_Init();
  if (!library) return false;
  // The tab only asks whether the monitor runs; it is not kept loaded.
  TavlibLoader_Uninit(library);
  return true;
}

}  // namespace Qvpf
