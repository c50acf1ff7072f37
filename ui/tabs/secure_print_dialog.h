#pragma once
// The secure-print dialog (its boxes are the feature controls').
#include <string>

#include "dsp_dlg.h"

namespace Qvpf {

// The secure-print dialog: it opens only when the user ID can be read, and
// OK closes it only when every box accepts its text.
class CDlgSecurePrint : public CDspDlg {
 public:
  using CDspDlg::CDspDlg;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnOK(CMsgInfo* record) override;

 private:
  std::u16string userId_;
};

}  // namespace Qvpf
