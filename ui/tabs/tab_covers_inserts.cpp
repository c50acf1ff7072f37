#include "tab_classes.h"

#include "sp_constraint_mgr.h"
#include "sp_constraint_rules.h"
#include "sp_list_model.h"

namespace Qvpf {

// The list may have been changed by another sheet or by one of the add
// dialogs since this tab was last on top, so the summary is read again and
// the constraint store refreshes the dialogs' locks before the tab shows.
LRESULT CTabSepcialPage::OnSetActive(CMsgInfo* record) {
  CSPConstraintMgr::GetInstance(data_)->Refresh(data_);
  CSP_ListViewDisplayInfo::GetInstance(data_, 0)->ReadSummary(data_);
  return CDspTab::OnSetActive(record);
}

// On leaving, the list is checked against the finishing and output now
// chosen, so the other tabs' constraints see what it no longer fits.
LRESULT CTabSepcialPage::OnKillActive(CMsgInfo* record) {
  CheckSpecialPageElements(data_);
  return CDspTab::OnKillActive(record);
}

}  // namespace Qvpf
