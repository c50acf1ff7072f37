#pragma once
// The watermark and form tab: the check of the selected watermark when it
// comes to the front, the flag the watermark dialog's rules read while it
// is in front, and its Defaults, which also reset the watermark dialog and
// the pages nested in it.
#include <string>
#include <vector>

#include "button.h"
#include "default_command.h"
#include "dsp_tab.h"

namespace Qvpf {

class CTabWatermarkForm : public CDspTab {
 public:
  using CDspTab::CDspTab;
  LRESULT OnSetActive(CMsgInfo* record) override;
  LRESULT OnKillActive(CMsgInfo* record) override;
};

// The Defaults of one layout and of every layout nested in it.
class CUICmd_Default_T014 : public CUICmd_Default {
 public:
  using CUICmd_Default::CUICmd_Default;
  void CollectLayoutNames(const std::string& layout, std::vector<std::string>* names) override;
};

class CButton_DefaultT014 : public CButton {
 public:
  using CButton::CButton;
  int RestoreDefault() override;
};

}  // namespace Qvpf
