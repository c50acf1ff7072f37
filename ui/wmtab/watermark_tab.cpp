/*
 * Keeps the tab's controls in step with the selected watermark, whose name is read from "wmName".
 * Activating the tab checks the selection, and the summary's Refresh shows the name or a default
 * text. The booklet button moves the focus on if its command leaves it hidden.
 */
#include "watermark_tab.h"

#include <vector>

#include "check_watermark.h"
#include "velwin/dialog.h"
#include "watermark/watermark_list.h"

namespace Qvpf {

LRESULT CTabLayoutWatermark::OnSetActive(CMsgInfo* record) {
  // The check can clear "wmName" or put stored values back, so it runs before the preview settings
  // and the base class.
  CheckSelectedWatermark(data_, window_);
  InitWatermarkPreviewSettings(data_);
  return CDspTab::OnSetActive(record);
}

LRESULT CEditBox_WatermarkSummary::Refresh(CMsgInfo*) {
  if (GetChangeFlags() & kChangeRebound) UpdateTitle();
  std::u16string name;
  if (data_->GetOptionW("wmName", &name) != S_OK) name.clear();
  if (!name.empty()) {
    // A watermark and the emphasis printing are never on together.
    std::string emphasis;
    if (data_->GetOption("Salientprint", &emphasis) == S_OK && emphasis != "None")
      data_->SetOption("Salientprint", "None");
  }
  std::u16string text = name;
  if (text.empty()) {
    std::vector<std::string> defaults;
    if (data_->GetFeatureAttribute("Watermark", "DefaultOption", &defaults) != S_OK || defaults.empty() ||
        !data_->GetOptionDisplayName("Watermark", defaults.front(), &text))
      text.clear();
  }
  // The extra character holds the terminator. A text longer than kMaxCompared is read cut off,
  // compares as different and is set again on each refresh.
  std::u16string shown(kMaxCompared + 1, u'\0');
  const int length = window_ ? GetWindowTextW(window_, shown.data(), kMaxCompared + 1) : 0;
  shown.resize(size_t(length > 0 ? length : 0));
  if (window_ && shown != text) SetWindowTextW(window_, text.c_str());
  RefreshDisplayState();
  return 1;
}

std::string CEditBox_WatermarkSummary::GetSummaryMenuName() {
  std::u16string module;
  UINT id = 0;
  if (!data_->GetResource("BTN_T006_Watermark", "Resource", &module, &id)) return "MN_SelectWatermark";
  HWND button = GetDlgItem(dialog_, int(id));
  if (!button || IsWindowEnabled(button)) return "MN_SelectWatermark";
  return std::string();
}

LRESULT CButton_OpenBookletFinishing::OnCommand(CMsgInfo* record) {
  const LRESULT result = CButton::OnCommand(record);
  // The dialog may have hidden the button: the focus goes to the control
  // before it.
  if (info_) info_->UpdateDisplayState();
  // The state is read only after UpdateDisplayState, so that it reflects what the command changed.
  if (GetState() == kDisplayHidden) {
    if (HWND previous = GetNextDlgTabItem(dialog_, window_, TRUE)) SetFocus(previous);
  }
  return result;
}

}  // namespace Qvpf
