// Spin steps and typing of the number fields with spin buttons.
#include "spin_edit_box.h"

#include <algorithm>

#include "velwin/commctrl.h"
#include "velwin/controls.h"
#include "velwin/dialog.h"

namespace Qvpf {

// Turns spin steps and typing into feature values for a whole-number field and a decimal field. A
// step starts from the typed text if it is acceptable, else from the last value held, moves it by
// the notification's delta, keeps it within the range and commits it at once. The up-down control
// gets its range in shown units, while the feature keeps stored ones.
void CSpinEditBox::UpdateTitle() {
  CEditBox_Value::UpdateTitle();
  if (info_)
    SendDlgItemMessageW(dialog_, spinId_, UDM_SETRANGE32, WPARAM(ToShownValue(info_->GetMinValue())),
                        LPARAM(ToShownValue(info_->GetMaxValue())));
}

LRESULT CSpinEditBox::OnDeltaPos(CMsgInfo* record) {
  // Steps count only while the focus is in one of this field's own windows.
  if (!info_ || !record || !IsMyWindow(GetFocus())) return 0;
  auto* step = reinterpret_cast<NMUPDOWN*>(record->lParam);
  if (!step) return 0;
  const std::u16string text = GetText();
  int v = 0;
  if (IsValidText(text) && ReadInteger(text, &v))
    v = ToStoredValue(v);
  else
    v = info_->GetValue();
  step->iPos = v;
  SendDlgItemMessageW(dialog_, spinId_, UDM_SETPOS32, 0, LPARAM(v));
  const int64_t moved = int64_t(v) + step->iDelta;
  // The sum is made in 64 bits so that a large delta can't overflow before the clamp: 98 plus 5
  // with a maximum of 100 gives 100. The upper bound is never below the minimum, since std::clamp
  // is undefined for reversed bounds.
  v = int(std::clamp<int64_t>(moved, info_->GetMinValue(), std::max(info_->GetMinValue(), info_->GetMaxValue())));
  info_->SetValue(v);
  if (info_->Commit()) record->PostRefreshRequest();
  return 1;
}

// Tests the text without its commas, so "1,200" is judged and put back as "1200"; a text that
// fails is undone in the edit control.
LRESULT CSpinEditBox::CommitText(CMsgInfo*) {
  const std::u16string text = GetText();
  std::u16string cleaned;
  for (char16_t c : text)
    if (c != u',') cleaned += c;
  if (IsInRange(cleaned)) {
    // Written only if a comma was removed, so ordinary typing doesn't reset the field.
    if (cleaned != text) SetText(cleaned);
  } else {
    SendDlgItemMessageW(dialog_, itemId_, EM_UNDO, 0, 0);
  }
  // The next undo takes back only the next keystroke.
  SendDlgItemMessageW(dialog_, itemId_, EM_EMPTYUNDOBUFFER, 0, 0);
  return 1;
}

void CSpinEditBox_Decimal::UpdateTitle() {
  CEditBox_Decimal::UpdateTitle();
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  SendDlgItemMessageW(dialog_, spinId_, UDM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
}

int CSpinEditBox_Decimal::GetSteppedValue(CMsgInfo* record) {
  IsValidText(GetText());  // an acceptable text becomes the parsed value
  int unit = 1;
  for (int d = GetShownDigits(); d > 0; --d) unit *= 10;
  // With a scale of 100 and one shown digit, unit is 10 and a step moves parsed_ by 10, which is
  // 0.1. The lower bound of 1 keeps a step from vanishing when more digits are shown than the
  // scale holds.
  const int step = std::max(1, GetDisplayScale() / unit);
  const auto* updown = record ? reinterpret_cast<const NMUPDOWN*>(record->lParam) : nullptr;
  const int64_t n = int64_t(parsed_) + int64_t(step) * (updown ? updown->iDelta : 0);
  int maximum = 0, minimum = 0;
  GetDisplayRange(&maximum, &minimum);
  if (n > maximum) return maximum;
  if (n < minimum) return minimum;
  return int(n);
}

LRESULT CSpinEditBox_Decimal::OnDeltaPos(CMsgInfo* record) {
  if (!info_ || !record || !record->lParam || !IsMyWindow(GetFocus())) return 0;
  parsed_ = GetSteppedValue(record);
  info_->SetValue(StoredWithinRange(parsed_));
  info_->Commit();
  record->PostRefreshRequest();
  return 1;
}

bool CSpinEditBox_Decimal::Validate() {
  if (!info_) return true;
  // Untouched, the rounded text would change the stored value.
  if (ShowsStoredText()) return true;
  if (!IsValidText(GetText())) {
    // The stored value is put back before the message appears, so the field doesn't keep the
    // refused text.
    SetDlgItemTextW(dialog_, itemId_, FormatValue(ToShownValue(info_->GetValue())).c_str());
    ShowInvalidMessage();
    SetFocus(window_);
    return false;
  }
  info_->SetValue(StoredWithinRange(parsed_));
  info_->Commit();
  shownText_ = GetText();
  return true;
}

}  // namespace Qvpf
