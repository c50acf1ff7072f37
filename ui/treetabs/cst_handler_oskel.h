#pragma once
// The advanced tab's constraint handler: the job-monitor option is offered
// only where the outside job-monitor library could be started when the
// tab was made.
#include <string>

#include "constraint/lock/cst_handler_override.h"

namespace Qvpf {

class CCstHandler_Oskel : public CCstHandler_Override {
 public:
  CCstHandler_Oskel(ICstHandler* inner, bool jobMonitorAvailable)
      : CCstHandler_Override(inner), jobMonitor_(jobMonitorAvailable) {}
  // "UseOskel" is hidden (10) without the job monitor; every other answer
  // is the inner handler's.
  int GetFeatureAction(const std::string& feature) override;
  bool JobMonitorAvailable() const { return jobMonitor_; }

 private:
  bool jobMonitor_;
};

// Starts the job-monitor library and stops and frees it again at once:
// whether it could be started.
bool ProbeJobMonitor();

}  // namespace Qvpf
