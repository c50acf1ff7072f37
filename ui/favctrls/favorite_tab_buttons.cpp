#include "favorite_tab_buttons.h"

namespace Qvpf {

bool InitializeIfFeatureAvailable(CCtrlBase* control, CToolTip* tooltip) {
  if (!control->IsFeatureAvailable()) {
    control->SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return control->CCtrlBase::Initialize(tooltip);
}

bool CButton_OpenSaveSetting::Initialize(CToolTip* tooltip) { return InitializeIfFeatureAvailable(this, tooltip); }

}  // namespace Qvpf
