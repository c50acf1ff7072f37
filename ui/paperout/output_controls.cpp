/*
 * Hides the colour and method combos when their feature is missing, and picks the Defaults
 * button's reset by printer language.
 */
#include "output_controls.h"

#include "display_state.h"
#include "interface/data_mgr_interface.h"

namespace Qvpf {

bool CComboBox_OutputColor::Initialize(CToolTip* tooltip) {
  if (!IsFeatureAvailable()) {
    SetDisplayState(kDisplayHidden, nullptr);
    // Leaving here skips the base set-up, so the combo gets no display info.
    return false;
  }
  return CComboBox::Initialize(tooltip);
}

int CButton_DefaultPaperOutput::RestoreDefault() {
  std::string pdl;
  if (FAILED(data_->GetOption("PDLKind", &pdl))) pdl.clear();
  if (pdl == "PCL" || pdl == "DQZ" || pdl == "RQTM") data_->SetOption("FavoriteCurrentSelName", "");
  if (pdl == "PS" || pdl == "PCL" || pdl == "RQTM") return RestoreDefaultFuncID1646();
  return CButton::RestoreDefault();
}

}  // namespace Qvpf
