// The device-context objects choose the back end.
#include "mini_dc.h"

#include <string>

#include "model/manager/device_model_mgr.h"
#include "xdriver_disp.h"
#include "xdriver_pcl.h"
#include "xdriver_ps.h"

namespace Qvpf {

// Picks the back end for a device-context object: the screen has a single one, while a printing
// context asks its model for "PDLKind" and attaches its spooler to the driver chosen.
std::unique_ptr<IXDriver> CPaintDC::CreateDriver() { return std::make_unique<CXDriverDisp>(); }

std::unique_ptr<IXDriver> CPrintDC::CreateDriver() {
  std::string pdl;
  if (!model || model->GetOption("PDLKind", &pdl) != S_OK) return nullptr;
  std::unique_ptr<IXDriver> driver;
  if (pdl == "PS") {
    driver = std::make_unique<CXDriverPS>();
  } else if (pdl == "PCL") {
    driver = std::make_unique<CXDriverPCL>();
  } else {
    return nullptr;
  }
  driver->AttachSpooler(spooler);
  return driver;
}

}  // namespace Qvpf
