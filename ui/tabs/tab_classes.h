#pragma once
// The tab classes that differ from the generic tab host in a few page
// notifications: the paper and output tab and the basic tab (the printer's
// status program at start-up, the settings kept as "Previous" on apply,
// the job-type entries checked before an apply), the configuration tab
// (the account display), the fax tab (known to the constraint rules while
// shown), the special-pages tab (its rules kept up on each visit) and the
// tray and output tab (tooltips always on).
#include <string>

#include "bidi_link.h"
#include "dsp_tab.h"

namespace Qvpf {

class CTabPaperOutput : public CDspTab {
 public:
  CTabPaperOutput(CSystemUIInfo* context, IDataMgr* data, std::string layoutName, bool permission)
      : CDspTab(context, data, std::move(layoutName), permission) {}
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnApply(CMsgInfo* record) override;
  // The controls first, then the job type's entries; a failed check
  // refreshes the page to show what its dialog changed.
  bool ValidateOnApply(CMsgInfo* record) override;
};

class CTabBasic : public CTabPaperOutput {
 public:
  using CTabPaperOutput::CTabPaperOutput;
  bool IsToolTipEnabled() override { return true; }
};

// The fax tab makes itself known to the constraint rules while it is the
// page in front ("IsOpenFaxTab").
class CTabFax : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnSetActive(CMsgInfo* record) override;
  // The pseudo-feature stays "True" while a control keeps the user here.
  LRESULT OnKillActive(CMsgInfo* record) override;
};

// The configuration tab: when an apply finds the account display changed,
// the user-details entries go back to their defaults and the stored
// per-user values are read again.
class CTabConfiguration : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnInitDialog(CMsgInfo* record) override;
  LRESULT OnApply(CMsgInfo* record) override;

 private:
  void ReadAccountDisplay(std::string* admin, std::string* user);

  std::string admin_;
  std::string user_;
};

// The special-pages tab: the rule store and the list are read again on
// each visit, and the list's elements are checked against the rules when
// the user leaves.
class CTabSepcialPage : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnSetActive(CMsgInfo* record) override;
  LRESULT OnKillActive(CMsgInfo* record) override;
};

class CTabTrayOutput : public CDspTab {
 public:
  using CDspTab::CDspTab;
  bool IsToolTipEnabled() override { return true; }
};

}  // namespace Qvpf
