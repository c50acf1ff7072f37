#include "print_time_data.h"

#include "description/dxd/lookup/device_description.h"
#include "velwin/window.h"

PrintTimeData::PrintTimeData(Qvpf::CDeviceModelMgr& manager) : data_(&manager) {
  Qvpf::CDeviceDescription_PlugIn* description = manager.GetDescription();
  if (!description) return;
  const std::u16string folder = description->GetFolder();
  resources_ = std::make_unique<Qvpf::CResourceHandler>(folder.substr(0, folder.find_last_of(u'\\')));
  layout_ = std::make_unique<Qvpf::CLayoutHandler>();
  layout_->Init(description, &manager);
  data_.SetResourceHandler(resources_.get());
  data_.SetLayoutHandler(layout_.get());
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
