// The check box: its state from the current option, a click selects the
// option of the new state through the constraint handler.
#include "check_box.h"

#include "constraint/message/message.h"
#include "velwin/dialog.h"

namespace Qvpf {

unsigned CCheckBox::FindCheckStateOption(bool checked) {
  if (!info_) return 0;
  for (unsigned i = 0; i < info_->GetOptionCount(); ++i) {
    const std::string keyword = info_->GetOptionKeyword(i);
    if (keyword == (checked ? "On" : "Off") || keyword == (checked ? "True" : "False")) return i;
  }
  return 0;
}

LRESULT CCheckBox::OnCommand(CMsgInfo* record) {
  if (info_) {
    std::u16string strings;
    data_->GetDefaultResourceDlls("String", &strings);
    CCstMessageCreator creator(data_, strings, dialog_);
    const bool checked = IsDlgButtonChecked(dialog_, itemId_) == BST_CHECKED;
    info_->SelectByListIndex(&creator, FindCheckStateOption(checked));
  }
  if (record) record->PostRefreshRequest();
  return 1;
}

void CCheckBox::UpdateValue() {
  if (info_) CheckDlgButton(dialog_, itemId_, info_->GetCurrentIndex() == FindCheckStateOption(true) ? BST_CHECKED : BST_UNCHECKED);
  RefreshDisplayState();
}

}  // namespace Qvpf
