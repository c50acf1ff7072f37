#pragma once
// The custom paper form dialog: a size of the user's own, named and kept as
// a form for this user or for every user of the printer, or picked from the
// saved forms; OK puts the chosen size on the job. On the printer's device
// settings the same dialog manages the forms and closes with Close.
#include <string>

#include "button.h"
#include "dsp_dlg.h"
#include "static_text.h"

namespace Qvpf {

class CForm;

class CDlgCustomForm : public CDspDlg {
 public:
  CDlgCustomForm(CSystemUIInfo* context, IDataMgr* data, std::string name, bool permission);

  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;
  // The state when the job's paper is not a saved form.
  virtual void InitNewFormState();

 private:
  CForm* forms_;  // the process's forms database
};

// Hidden on the device settings, where the dialog only manages forms.
class CButton_CustomFormOK : public CButton {
 public:
  CButton_CustomFormOK(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                       const std::string& page)
      : CButton(context, data, dialog, name, page) {}
  bool Initialize(CToolTip* tooltip) override;
};

// Captioned and tipped "Close" (string 4008) on the device settings.
class CButton_CustomFormCancel : public CButton {
 public:
  CButton_CustomFormCancel(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                           const std::string& page)
      : CButton(context, data, dialog, name, page) {}
  bool Initialize(CToolTip* tooltip) override;
  std::u16string BuildTitleText() override;

 private:
  std::u16string caption_;
};

// The selected form's size text.
class CStaticText_FormSizeInfo : public CStaticText {
 public:
  CStaticText_FormSizeInfo(CSystemUIInfo* context, IDataMgr* data, HWND dialog, const std::string& name,
                           const std::string& page)
      : CStaticText(context, data, dialog, name, page, 0) {}
  LRESULT Refresh(CMsgInfo* record) override;
};

// Whether the dialog runs on the printer's device settings.
bool OnDeviceSheet(CSystemUIInfo* context);

}  // namespace Qvpf
