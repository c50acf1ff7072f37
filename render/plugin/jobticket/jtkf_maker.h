#pragma once
// The XML job ticket of a job's special pages (covers, inserted sheets,
// page ranges on other media or sides), placed in front of the PJL header.
#include <string>

#include "jobheader/maker/pjl_maker.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

class CJTKFMaker : public CJclMakerBase {
 public:
  explicit CJTKFMaker(IDeviceModelMgr* model) : model_(model) {}
  // "pfsst_JTKF_SpecialPages" reads exactly "ON".
  bool IsEnabled();
  // Appends the ticket, or nothing when no ticket can be made; true.
  bool MakeHeader(std::string& out) override;
  bool MakeFooter(std::string& out) override {
    (void)out;
    return true;
  }

 private:
  IDeviceModelMgr* model_;  // not owned
};

}  // namespace Qvpf
