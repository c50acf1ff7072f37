#include "description/query/model_queries.h"

#include "interface/device_model_interface.h"

namespace Qvpf {

bool IsModelAttributeTrue(IDeviceModelMgr* manager, const std::string& keyword) {
  std::string value;
  return manager && manager->GetDescriptionString(keyword.c_str(), &value) == S_OK && value == "True";
}

bool IsWarningDisplayShown(IDeviceModelMgr* manager) {
  std::string option;
  return manager && manager->GetOption("WarningDisplaying", &option) == S_OK && option == "Show";
}

}  // namespace Qvpf
