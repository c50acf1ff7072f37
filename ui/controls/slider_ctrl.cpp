// The slider: range and step from the feature, thumb and page steps.
#include "slider_ctrl.h"

#include <algorithm>
#include <cstdlib>

#include "constraint/message/message.h"
#include "velwin/commctrl.h"
#include "velwin/dialog.h"

namespace Qvpf {

// Links a trackbar to a numeric feature in both directions. UpdateTitle sets range and step and
// UpdateValue the thumb, while scroll codes come back as a thumb move, which goes through
// ChangeValue, or as a page step, which goes through SetValue and Commit. A page up lowers the
// value, because a trackbar counts up towards its right or lower end.
LRESULT CSliderCtrl::OnHScroll(CMsgInfo* record) {
  if (!record || (record->message != WM_HSCROLL && record->message != WM_VSCROLL)) return 0;
  switch (LOWORD(record->wParam)) {
    case TB_PAGEUP: return StepDown(record);
    case TB_PAGEDOWN: return StepUp(record);
    case TB_THUMBPOSITION:
    case TB_THUMBTRACK:
    case TB_ENDTRACK: return OnThumbPosition(record);
    default: return 0;
  }
}

void CSliderCtrl::ReadStep() {
  std::vector<std::string> values;
  // Without the attribute step_ keeps its earlier value, which is 1 at the start.
  if (SUCCEEDED(data_->GetFeatureAttribute(GetFeatureName(), "*Frequency:", &values)) && !values.empty())
    step_ = std::atoi(values[0].c_str());
}

void CSliderCtrl::UpdateTitle() {
  if (titleId_) SetDlgItemTextW(dialog_, titleId_, BuildTitleText().c_str());
  ReadStep();
  if (!info_) return;
  SendMessageW(window_, TBM_SETRANGEMAX, TRUE, ValueToPosition(info_->GetMaxValue()));
  SendMessageW(window_, TBM_SETRANGEMIN, TRUE, ValueToPosition(info_->GetMinValue()));
  SendMessageW(window_, TBM_SETPAGESIZE, 0, step_);
  SendMessageW(window_, TBM_SETTICFREQ, WPARAM(step_), 0);
}

void CSliderCtrl::UpdateValue() {
  if (info_) SendMessageW(window_, TBM_SETPOS, TRUE, ValueToPosition(info_->GetValue()));
  RefreshDisplayState();
}

LRESULT CSliderCtrl::OnThumbPosition(CMsgInfo* record) {
  if (!info_) return 0;
  // The position is asked of the trackbar, so the one carried in the message isn't needed.
  const int value = PositionToValue(int(SendMessageW(window_, TBM_GETPOS, 0, 0)));
  std::u16string strings;
  data_->GetDefaultResourceDlls("String", &strings);
  CCstMessageCreator creator(data_, strings, dialog_);
  // A change that isn't made returns 0 and posts no refresh.
  if (!info_->ChangeValue(&creator, value)) return 0;
  record->PostRefreshRequest();
  return 1;
}

LRESULT CSliderCtrl::Step(CMsgInfo* record, int delta) {
  if (!info_) return 0;
  const int position = int(SendMessageW(window_, TBM_GETPOS, 0, 0));
  // Kept within the range; a range the wrong way round keeps the maximum.
  const int value = std::min(std::max(info_->GetValue() + delta, info_->GetMinValue()), info_->GetMaxValue());
  // With a range of 25 to 400, 390 plus a step of 25 gives 415, which is cut to 400.
  info_->SetValue(value);
  if (value != position) SendMessageW(window_, TBM_SETPOS, TRUE, value);
  if (!info_->Commit()) return 0;
  record->PostRefreshRequest();
  return 1;
}

LRESULT CSliderCtrl::StepUp(CMsgInfo* record) { return Step(record, step_); }

LRESULT CSliderCtrl::StepDown(CMsgInfo* record) { return Step(record, -step_); }

}  // namespace Qvpf
