#pragma once
// The user-details dialog a job asks at its start: it starts from the
// defaults where the key set says so, takes the account key the device
// expects, masks the boxes the key set hides, and offers OK only while the
// account key is given.
#include <string>

#include "constraint/lock/cst_handler_override.h"
#include "dsp_dlg.h"
#include "job_owner_boxes.h"
#include "unit_controls.h"

namespace Qvpf {

class CDlgEnterUserDetails : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
};

class CEditBox_JobOwnerName_Popup : public CEditBox_JobOwnerName {
 public:
  CEditBox_JobOwnerName_Popup(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                              const std::string&)
      : CEditBox_JobOwnerName(context, data, dialog, std::move(name)) {}
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT CommitText(CMsgInfo* record) override;
  void UpdateOkButton();
};

class CEditBox_AccountID_Popup : public CEditBoxSBCS {
 public:
  CEditBox_AccountID_Popup(CSystemUIInfo* context, IDataMgr* data, HWND dialog, std::string name,
                           const std::string&)
      : CEditBoxSBCS(context, data, dialog, std::move(name)) {}
  LRESULT OnActivate(CMsgInfo* record) override;
};

class CEditBox_BillingID_Popup : public CEditBox_BillingID {
 public:
  using CEditBox_BillingID::CEditBox_BillingID;
  LRESULT OnActivate(CMsgInfo* record) override;
  LRESULT CommitText(CMsgInfo* record) override;
  void UpdateOkButton();
};

class CCstHandler_EnterUserDetailsOk : public CCstHandler_Override {
 public:
  CCstHandler_EnterUserDetailsOk(ICstHandler* inner, IDataMgr* data) : CCstHandler_Override(inner), data_(data) {}
  // Dimmed while the stored account key is empty where it is needed.
  int GetFeatureAction(const std::string& feature) override;

 private:
  IDataMgr* data_;  // not owned
};

class CButton_EnterUserDetailsOk : public TButton_OkWithHandler<CCstHandler_EnterUserDetailsOk> {
 public:
  using TButton_OkWithHandler::TButton_OkWithHandler;
};

}  // namespace Qvpf
