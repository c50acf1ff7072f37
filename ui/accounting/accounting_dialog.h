#pragma once
// The accounting dialog of the printer properties: OK needs a job owner
// while its box is offered; its Defaults resets the user key set even where
// the sheet may not change the printer's settings.
#include <string>

#include "button.h"
#include "dsp_dlg.h"

namespace Qvpf {

class CDlgAccounting : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnOK(CMsgInfo* record) override;
};

class CButton_DefaultAccounting : public CButton {
 public:
  using CButton::CButton;
  DisplayState AdjustStateForPermission(DisplayState state) override;
  int RestoreDefault() override;

 private:
  // Whether the ordinary handling applies: the sheet may change settings,
  // or the printer is not in the user accounting mode.
  bool OrdinaryDefaults();
};

}  // namespace Qvpf
