#include "print_time_data.h"

#include "description/dxd/lookup/device_description.h"
#include "velwin/window.h"

PrintTimeData::PrintTimeData(Qvpf::CDeviceModelMgr& manager) : manager_(manager), data_(&manager) {
  Qvpf::CDeviceDescription_PlugIn* description = manager.GetDescription();
  if (!description) return;
  const std::u16string folder = description->GetFolder();
  resources_ = std::make_unique<Qvpf::CResourceHandler>(folder.substr(0, folder.find_last_of(u'\\')));
  layout_ = std::make_unique<Qvpf::CLayoutHandler>();
  layout_->Init(description, &manager);
  data_.SetResourceHandler(resources_.get());
  data_.SetLayoutHandler(layout_.get());
}

PrintTimeData::~PrintTimeData() { data_.SetCstHandler(nullptr); }

bool PrintTimeData::UseConstraints() {
  if (!constraints_) {
    Qvpf::CDeviceDescription_PlugIn* description = manager_.GetDescription();
    if (!description) return false;
    constraints_ = Qvpf::CCstHandler::Create(description, &manager_);
    if (!constraints_) return false;
  }
  data_.SetCstHandler(constraints_.get());
  return true;
}

HWND PrintTimeData::Owner() { return GetActiveWindow(); }

std::u16string PrintTimeData::StringModule() {
  std::u16string libraries;
  if (layout_) data_.GetDefaultResourceDlls("String", &libraries);
  return libraries;
}

bool PrintTimeData::LoadString(UINT id, std::u16string* text) {
  if (!resources_) return false;
  const std::u16string libraries = StringModule();
  return !libraries.empty() && resources_->LoadString(libraries, id, text);
}
