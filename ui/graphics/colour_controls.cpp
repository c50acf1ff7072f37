#include "colour_controls.h"

namespace Qvpf {
bool CurrentOptionIs(IDataMgr* data, const char* feature, const char* option) {
  std::string current;
  return SUCCEEDED(data->GetOption(feature, &current)) && current == option;
}

void CComboBox_RGBColorCorrection::UpdateDisplayState(HWND window) {
  if (CurrentOptionIs(data_, "GraphicsMode", "General")) {
    SetDisplayState(kDisplayDisabled, window);
    return;
  }
  CComboBox::UpdateDisplayState(window);
}

int CButton_DefaultLayoutWatermark::RestoreDefault() {
  if (CurrentOptionIs(data_, "PDLKind", "PS") || CurrentOptionIs(data_, "PDLKind", "PCL"))
    return RestoreDefaultFuncID1646();
  return CButton::RestoreDefault();
}

void ClearProfilePaths(IDataMgr* data) {
  data->SetOption("MonitorICCSetting", "");
  data->SetOption("InputImageICCSetting", "");
}

int CButton_DefaultColor::RestoreDefault() {
  ClearProfilePaths(data_);
  return CButton::RestoreDefault();
}

int CButton_DefaultProFile::RestoreDefault() {
  ClearProfilePaths(data_);
  return CButton::RestoreDefault();
}

}  // namespace Qvpf
