#include "form_register_command.h"

#include "form_file.h"
#include "form_register.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {

int CUICmd_RegisterForm::Execute() {
  CQvFormFile form;
  auto* manager = data_ != nullptr ? dynamic_cast<CDeviceModelMgr*>(data_->GetDeviceModelMgr()) : nullptr;
  if (manager == nullptr) return 0;
  // The browse filter is an asterisk and the extension with its dot.
  std::u16string filter;
  manager->GetFeatureDisplayName("FormBrowseFilter", &filter);
  const std::u16string extension = filter.empty() ? filter : filter.substr(1);
  // A file that did not open fails when its body is looked for.
  form.OpenForm(path_.c_str(), 0, extension);
  return RegisterFormFile(*manager, form, record_) == 0 ? 1 : 0;
}

}  // namespace Qvpf
