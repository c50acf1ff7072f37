#include "secure_print_dialog.h"

#include "model/datamgr/data_mgr.h"
#include "msg_info.h"
#include "velwin/dialog.h"

namespace Qvpf {

LRESULT CDlgHeldJob::OnInitDialog(CMsgInfo* record) {
  // A user ID that cannot be read leaves the dialog without its boxes.
  if (FAILED(data_->GetOptionW("SecurePrintUserID", &userId_))) return 0;
  return CDspDlg::OnInitDialog(record);
}

LRESULT CDlgHeldJob::OnOK(CMsgInfo* record) {
  if (!ValidateOnApply(record)) return 0;
  return EndDialog(record->window, IDOK);
}

}  // namespace Qvpf
