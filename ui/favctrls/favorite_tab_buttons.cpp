/*
 * Sets up a tab's favourites buttons and hides those whose feature the model lacks. The load
 * button also puts its own constraint handler in front of the data manager's, so its display info
 * sees the button as disabled while the printer's favourites count is 0.
 */
#include "favorite_tab_buttons.h"

#include "model/datamgr/data_mgr.h"
#include "storage/userreg/favorite_reg_info.h"

namespace Qvpf {

bool InitializeIfFeatureAvailable(CCtrlBase* control, CToolTip* tooltip) {
  if (!control->IsFeatureAvailable()) {
    control->SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  // The qualified call bypasses virtual dispatch; a plain Initialize would re-enter the button's
  // override, which calls this function again without end.
  return control->CCtrlBase::Initialize(tooltip);
}

bool CButton_OpenSaveSetting::Initialize(CToolTip* tooltip) { return InitializeIfFeatureAvailable(this, tooltip); }

int CCstHandler_OpenLoadSetting::GetFeatureAction(const std::string& feature) {
  // The constraint state that shows a control disabled.
  constexpr int kStateDisabled = 9;
  const int inner = GetInner() ? GetInner()->GetFeatureAction(feature) : 0;
  HANDLE printer = data_ ? data_->GetPrinter() : nullptr;
  if (printer && CFavoriteRegInfo(printer).GetCount() == 0) return kStateDisabled;
  return inner;
}

bool CButton_OpenLoadSetting::Initialize(CToolTip* tooltip) {
  if (info_) return true;
  // CreateDspInfo gets the handler as a bare pointer, so the handler is made first and has to
  // outlive info_.
  handler_ = std::make_unique<CCstHandler_OpenLoadSetting>(data_->GetCstHandler(), data_);
  std::string feature;
  if (!data_->GetFeature(name_, &feature)) feature.clear();
  info_ = CreateDspInfo(data_, feature, handler_.get());
  if (tooltip && window_) tooltip->AddTool(window_);
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    return false;
  }
  return true;
}

}  // namespace Qvpf
