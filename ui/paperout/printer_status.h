#pragma once
// The buttons that look at the printer: its status program (started also
// when a tab that shows the printer opens), its own web page, and the
// maker's web site.
#include <string>

#include "button.h"

namespace Qvpf {

// The maker's web site (text 8311) opened when it is a web address.
void OpenMakerWebSite(IDataMgr* data);

class CButton_PrinterStatus : public CButton {
 public:
  using CButton::CButton;
  // "InvokeBidi" starts the status program; any other feature opens the
  // printer's web page (or its local status monitor).
  LRESULT OnCommand(CMsgInfo* record) override;
  virtual void RunStatusProgram();
  virtual void OpenDeviceWebPage();
};

class CButton_ExecuteWebSite : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
  DisplayState AdjustStateForPermission(DisplayState state) override { return state; }
};

}  // namespace Qvpf
