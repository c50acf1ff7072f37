#pragma once
// The bidirectional set-up dialog of the printer properties: switches the
// link with the printer on or off, asks the printer for its configuration
// and shows the answer. OK refuses to close while the link is on without a
// known address, unless the user turns the link off.
#include <string>

#include "button.h"
#include "dsp_dlg.h"
#include "edit_box.h"
#include "radio_buttons.h"

namespace Qvpf {

class CDlgBiDirectionalSetup : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  // On a network port with the link on and no address: message 120; its
  // Cancel turns the link off; the dialog stays open either way.
  LRESULT OnOK(CMsgInfo* record) override;
};

// Asks the printer now, the library's discovery wizard allowed; the answer
// goes into "ADCResult" and the link feature.
class CButton_GetprinterInfomation : public CButton {
 public:
  using CButton::CButton;
  LRESULT OnCommand(CMsgInfo* record) override;
};

class CRadioButtons_BiDirectionalCommunication : public CRadioButtons {
 public:
  static constexpr int kOnButtonId = 30096;

  CRadioButtons_BiDirectionalCommunication(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                                           const std::string& page);
  // Turning the link on asks the printer at once, without the wizard.
  LRESULT OnCommand(CMsgInfo* record) override;

  // Whether the button of that layout item is checked in the dialog.
  virtual bool IsButtonChecked(const std::string& name);
  // A silent query with the address cleared first; its report goes into
  // "ADCResult", the link feature is left alone.
  virtual void QueryDevice();
};

// The last query's report; each activation clears the previous one.
class CEdit_ADCResult : public CEditBox {
 public:
  CEdit_ADCResult(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name, const std::string& page);
  LRESULT OnActivate(CMsgInfo* record) override;
};

}  // namespace Qvpf
