#pragma once
// The buttons of a tab's favourites group that open the save and the edit
// dialog: where the model has no such button's feature, the button is
// hidden instead of opening nothing.
#include <memory>

#include "button.h"
#include "constraint/lock/cst_handler_override.h"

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

// The load button is dimmed while the printer keeps no favourite.
class CCstHandler_OpenLoadSetting : public CCstHandler_Override {
 public:
  CCstHandler_OpenLoadSetting(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;  // not owned
};

// Opens the load dialog of the printers on the PostScript core.
class CButton_OpenLoadSetting : public CButton {
 public:
  CButton_OpenLoadSetting(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                          const std::string& page)
      : CButton(context, data, dialog, std::move(name), page) {}
  ~CButton_OpenLoadSetting() override { info_.reset(); }
  bool Initialize(CToolTip* tooltip) override;

 private:
  std::unique_ptr<CCstHandler_OpenLoadSetting> handler_;
};

// Hidden and disabled, without a display info, when the control's feature
// is not among the model's; else the ordinary set-up.
bool InitializeIfFeatureAvailable(CCtrlBase* control, CToolTip* tooltip);

}  // namespace Qvpf
