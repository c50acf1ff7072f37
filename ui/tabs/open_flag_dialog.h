#pragma once
// A setting dialog that the description's rules know about while it is
// open: its "IsOpen..." setting is "True" from its start until the dialog
// object goes, whichever button closed it.
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

class CDspDlg_OpenFlag : public CDspDlg {
 public:
  CDspDlg_OpenFlag(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission,
                   const char* flag)
      : CDspDlg(context, data, std::move(layoutName), permission), flag_(flag) {}
  ~CDspDlg_OpenFlag() override { data_->SetOption(flag_, "False"); }

  // Set before the controls are made, so that their first states see it.
  LRESULT OnInitDialog(CMsgInfo* record) override {
    data_->SetOption(flag_, "True");
    return CDspDlg::OnInitDialog(record);
  }

 private:
  const char* flag_;
};

}  // namespace Qvpf
