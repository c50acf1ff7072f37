/*
 * Keeps the zoom value's option and its edit box in step for the second layout. Ticking the check
 * box resets both to 100, and activating the value box loads the stored value. A refresh may then
 * overwrite that value with a computed fit zoom, depending on the zoom switch and the printer
 * language.
 */
#include "app_zoom.h"

#include "description/query/feature_queries.h"
#include "model/services/paper_info.h"
#include "velwin/dialog.h"
#include "velwin/utf.h"

namespace Qvpf {

LRESULT CCheckBox_AppZoom::OnCommand(CMsgInfo* record) {
  const LRESULT answer = CCheckBox::OnCommand(record);
  // The state is read after the base class has handled the click; unticking leaves the value as it
  // is.
  if (IsDlgButtonChecked(dialog_, itemId_) != BST_CHECKED) return answer;
  std::u16string module;
  UINT id = 0;
  // A layout without the value item loses just the focus move; the reset below still happens.
  if (data_->GetResource("EDT_T020_SpecifyZoomValue", "Resource", &module, &id))
    if (HWND value = GetDlgItem(dialog_, int(id))) SetFocus(value);
  data_->SetOptionInt("AppZoomValue", 100);
  SetDlgItemTextW(dialog_, kValueItem, u"100");
  return answer;
}

LRESULT CEditBox_AppZoom::OnActivate(CMsgInfo* record) {
  checking_ = false;
  leaving_ = false;
  std::u16string text;
  // If the option cannot be read, the text accepted earlier stays in use.
  if (SUCCEEDED(data_->GetOptionW("AppZoomValue", &text))) accepted_ = text;
  int value = 0;
  if (ReadInteger(accepted_, &value)) SetValueText(value);
  return Refresh(record);
}

LRESULT CEditBox_AppZoom::Refresh(CMsgInfo*) {
  const unsigned flags = GetChangeFlags();
  if (flags & kChangeRebound) UpdateTitle();
  std::u16string fit;
  if (IsFeatureCurrentOption(data_, "ApplyZoomToApplication", "Off") && IsFeatureCurrentOption(data_, "PDLKind", "PS") &&
      ComputeFitZoomText(&fit)) {
    // The remembered, stored and shown texts change together, so a later activation finds the same
    // zoom.
    accepted_ = fit;
    data_->SetOptionW("AppZoomValue", fit);
    SetText(fit);
  }
  RefreshDisplayState();
  SubclassEditWindow();
  return 1;
}

bool CEditBox_AppZoom::ComputeFitZoomText(std::u16string* out) {
  out->clear();
  std::string paper, output;
  if (FAILED(data_->GetOption("PaperSize", &paper))) return false;
  // The output size option is not read here, since the paper itself is the output.
  if (IsFeatureCurrentOption(data_, "OutputPaperSize", "SameAsPaperSize")) {
    output = paper;
  } else if (FAILED(data_->GetOption("OutputPaperSize", &output))) {
    // The caller then keeps the present value; the output text is already empty.
    return false;
  }
  *out = velwin::ToUtf16(std::to_string(CPaperInfo::GetFitZoomPercent(data_->GetDeviceModelMgr(), paper, output)));
  return true;
}

}  // namespace Qvpf
