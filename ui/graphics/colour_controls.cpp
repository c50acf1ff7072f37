#include "colour_controls.h"

#include "description/query/feature_queries.h"

namespace Qvpf {

void CComboBox_RGBColorCorrection::UpdateDisplayState(HWND window) {
  if (IsFeatureCurrentOption(data_, "GraphicsMode", "General")) {
    SetDisplayState(kDisplayDisabled, window);
    return;
  }
  CComboBox::UpdateDisplayState(window);
}

int CButton_DefaultLayoutWatermark::RestoreDefault() {
  if (IsFeatureCurrentOption(data_, "PDLKind", "PS") || IsFeatureCurrentOption(data_, "PDLKind", "PCL"))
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
