#pragma once
// The buttons of a tab's favourites group that open the save and the edit
// dialog: where the model has no such button's feature, the button is
// hidden instead of opening nothing.
#include "button.h"

namespace Qvpf {

class CButton_OpenSaveSetting : public CButton {
 public:
  CButton_OpenSaveSetting(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page)
      : CButton(context, data, dialog, std::move(name), page) {}
  bool Initialize(CToolTip* tooltip) override;
};

class CButton_OpenEditSetting : public CButton_OpenSaveSetting {
 public:
  using CButton_OpenSaveSetting::CButton_OpenSaveSetting;
};

// Hidden and disabled, without a display info, when the control's feature
// is not among the model's; else the ordinary set-up.
bool InitializeIfFeatureAvailable(CCtrlBase* control, CToolTip* tooltip);

}  // namespace Qvpf
