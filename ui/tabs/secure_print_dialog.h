#pragma once
// The dialogs of held and stored jobs: secure print, sample print and the
// private and public mailboxes (their boxes are the feature controls').
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

// Each opens only when the user ID can be read, and OK closes it only when
// every box accepts its text.
class CDlgHeldJob : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;

 private:
  std::u16string userId_;
};

class CDlgSecurePrint : public CDlgHeldJob {
 public:
  using CDlgHeldJob::CDlgHeldJob;
};

class CDlgSamplePrint : public CDlgHeldJob {
 public:
  using CDlgHeldJob::CDlgHeldJob;
};

class CDlgPrivateMailbox : public CDlgHeldJob {
 public:
  using CDlgHeldJob::CDlgHeldJob;
};

class CDlgPublicMailbox : public CDlgHeldJob {
 public:
  using CDlgHeldJob::CDlgHeldJob;
};

}  // namespace Qvpf
