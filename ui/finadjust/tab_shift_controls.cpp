#include "tab_shift_controls.h"

#include "dsp_info.h"
#include "msg_info.h"
#include "velwin/window.h"

namespace Qvpf {

std::optional<int> TabShiftTemplateValue(const std::string& option) {
  if (option == "LetterTemplate" || option == "A4Template") return 127;
  if (option == "NoShift") return 0;
  return std::nullopt;
}

void ApplyTabShiftTemplate(IDataMgr* data, const std::string& option) {
  if (const std::optional<int> value = TabShiftTemplateValue(option)) data->SetOptionInt("TabMarginShiftValue", *value);
}

unsigned CRadioButtons_TabMarginShiftUnits::GetChangeFlags() {
  const unsigned flags = TUnitsControl::GetChangeFlags();
  std::string shift;
  if (info_ && SUCCEEDED(data_->GetOption("TabMarginShift", &shift))) {
    const char* unit = shift == "LetterTemplate" ? "Inches" : shift == "A4Template" ? "Millimeter" : nullptr;
    for (unsigned i = 0; unit && i < info_->GetOptionCount(); ++i)
      if (info_->GetOptionKeyword(i) == unit) {
        if (info_->GetCurrentIndex() == i) break;
        info_->SetCurrentIndex(i);
        info_->Commit();
        // The value box may have been shown in the old unit already: the
        // page shows everything again, else OK would read its text in the
        // new unit.
        PostMessageW(dialog_, UIM_REFRESH, 0, 0);
        break;
      }
  }
  return flags | kChangeRebound;
}

LRESULT CSpinEditBox_TabMarginShiftValue::Refresh(CMsgInfo* record) {
  std::string shift;
  if (SUCCEEDED(data_->GetOption("TabMarginShift", &shift))) ApplyTabShiftTemplate(data_, shift);
  return TUnitsControl::Refresh(record);
}

LRESULT CComboBox_TabMarginShift::CommitSelection(CMsgInfo* record) {
  const LRESULT sel = SendDlgItemMessageW(dialog_, itemId_, CB_GETCURSEL, 0, 0);
  const bool chosen = sel >= 0 && info_;
  const unsigned option = chosen ? info_->ListIndexToOptionIndex(unsigned(sel)) : 0;
  const LRESULT answer = CComboBox::CommitSelection(record);
  // Taken (or already set): the template's value; refused: nothing.
  if (chosen && info_->GetCurrentIndex() == option) ApplyTabShiftTemplate(data_, info_->GetOptionKeyword(option));
  return answer;
}

}  // namespace Qvpf
