#include "tab_classes.h"

#include "sp_constraint_mgr.h"
#include "sp_constraint_rules.h"
#include "sp_list_model.h"

namespace Qvpf {

LRESULT CTabSepcialPage::OnSetActive(CMsgInfo* record) {
  CSPConstraintMgr::GetInstance(data_)->Refresh(data_);
  CSP_ListViewDisplayInfo::GetInstance(data_, 0)->ReadSummary(data_);
  return CDspTab::OnSetActive(record);
}

LRESULT CTabSepcialPage::OnKillActive(CMsgInfo* record) {
  CheckSpecialPageElements(data_);
  return CDspTab::OnKillActive(record);
}

}  // namespace Qvpf
