#pragma once
// Setting dialogs and pages that the description's rules know about while
// they are open, and the body-finishing page that checks its sizes on apply.
#include <string>

#include "dsp_tab.h"
#include "open_flag_dialog.h"

namespace Qvpf {

class CDlgAdvancedTraySelection : public CDspDlg_OpenFlag {
 public:
  CDlgAdvancedTraySelection(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspDlg_OpenFlag(context, data, std::move(layoutName), permission, "IsOpenAdvancedTraySelection") {}
};

// "IsOpenEdgeErasePropPage" is "True" while the page is the active one;
// a cancelled sheet, which leaves its page without a kill-active, sets it
// back too.
class CPropPageEdgeErase : public CDspPropPage {
 public:
  using CDspPropPage::CDspPropPage;
  LRESULT OnSetActive(CMsgInfo* record) override;
  LRESULT OnKillActive(CMsgInfo* record) override;
  LRESULT OnReset(CMsgInfo* record) override;
};

// The body, cover and finished sizes: reset to their defaults when they
// open unusable, refused on apply while one is forbidden, the finished
// length never below its width.
class CDlgBodyFinishingSettings : public CDspPropPage {
 public:
  using CDspPropPage::CDspPropPage;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnApply(CMsgInfo* record) override;
};

}  // namespace Qvpf
