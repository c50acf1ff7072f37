#include "settings_model.h"

#include <exception>

#include "description/dxdset/dxd_singleton.h"
#include "storage/devmode/private_devmode.h"

namespace Qvpf {

std::unique_ptr<SettingsModel> MakeSettingsModel(DEVMODEW* publicDevmode, std::span<BYTE> privatePart,
                                                 CDeviceDescription_PlugIn* description, IPrintCoreHelperUni* helper,
                                                 HANDLE printer) {
  auto model = std::make_unique<SettingsModel>();
  model->SetPublicDevmode(publicDevmode);
  const PrivatePart part = PrivatePartIn(privatePart.data(), privatePart.data(), privatePart.size());
  model->SetPrivateDevmode(part.part, part.usable);
  model->SetDescription(description);
  model->SetUniHelper(helper);
  model->SetPrinter(printer);
  if (model->Initialize(0) != S_OK) return nullptr;
  return model;
}

void ExportSettings(SettingsModel& model, HANDLE printer, DWORD index) {
  model.LoadSettings(printer, index, false, false);
}

bool RefreshSettings(SettingsModel& model) {
  ExportSettings(model, model.GetPrinter(), kStoragePrintTime);
  return model.CheckAllConstraints();
}

CDeviceDescription_PlugIn* DescriptionOf(HANDLE printer) {
  try {
    return CDXDSingleton::GetInstance()->GetDescription(printer);
  } catch (const std::exception&) {
    // A description that does not parse is no description.
    return nullptr;
  }
}

}  // namespace Qvpf
