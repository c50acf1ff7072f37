#include "tab_classes.h"

#include "sp_constraint_mgr.h"
#include "sp_constraint_rules.h"
#include "sp_list_model.h"

namespace Qvpf {

// Another sheet or a dialog may have changed the stored list since the tab
// was last shown: read it again, and have the rule store look afresh at the
// constraints of the dialogs the tab opens.
LRESULT CTabSepcialPage::OnSetActive(CMsgInfo* record) {
  CSPConstraintMgr::GetInstance(data_)->Refresh(data_);
  CSP_ListViewDisplayInfo::GetInstance(data_, 0)->ReadSummary(data_);
  return CDspTab::OnSetActive(record);
}

// Leaving the tab raises the flags of what the list no longer fits.
LRESULT CTabSepcialPage::OnKillActive(CMsgInfo* record) {
  CheckSpecialPageElements(data_);
  return CDspTab::OnKillActive(record);
}

}  // namespace Qvpf
