/*
 * Keeps "CreepSize" in step with the paper type and widens the margin field's limits. Initialize
 * reads both sizes once; they are written back after a selection and before each base refresh, so
 * a refresh can change the data too.
 */
#include "creep_controls.h"

#include "dsp_info.h"

namespace Qvpf {

bool CComboBox_CreepPaperType::Initialize(CToolTip* tooltip) {
  hasNormal_ = SUCCEEDED(data_->GetOptionInt("NormalPaperCreepSize", &normalSize_));
  hasThick_ = SUCCEEDED(data_->GetOptionInt("ThickPaperCreepSize", &thickSize_));
  return CComboBox::Initialize(tooltip);
}

void CComboBox_CreepPaperType::ApplyCreepSize() {
  if (!info_ || info_->GetOptionCount() == 0) return;
  const std::string type = info_->GetOptionKeyword(info_->GetCurrentIndex());
  // A size that could not be read leaves "CreepSize" as it is.
  if (type == "Normal" && hasNormal_)
    data_->SetOptionInt("CreepSize", normalSize_);
  else if (type == "Thick" && hasThick_)
    data_->SetOptionInt("CreepSize", thickSize_);
}

void CComboBox_CreepPaperType::RefreshDisplayState() {
  ApplyCreepSize();
  CComboBox::RefreshDisplayState();
}

LRESULT CComboBox_CreepPaperType::CommitSelection(CMsgInfo* record) {
  const LRESULT answer = CComboBox::CommitSelection(record);
  // Runs after the base commit because it takes the type from the current index.
  ApplyCreepSize();
  return answer;
}

int RoundLimitAwayFromZero(int limit, int scale, int shownDigits) {
  int power = 0;
  for (int s = scale; s >= 10; s /= 10) ++power;
  if (shownDigits >= power || limit == 0) return limit;
  // Half a shown digit: scale 100 gives power 2, so with no digits shown half becomes 50 and a
  // limit of 1 becomes 51.
  int half = 5;
  for (int i = 0; i < power - shownDigits - 1; ++i) half *= 10;
  return limit > 0 ? limit + half : limit - half;
}

void CSpinEditBox_CreepMarginSize::GetDisplayRange(int* maximum, int* minimum) {
  CSpinEditBox_Decimal::GetDisplayRange(maximum, minimum);
  *maximum = RoundLimitAwayFromZero(*maximum, GetDisplayScale(), GetShownDigits());
  *minimum = RoundLimitAwayFromZero(*minimum, GetDisplayScale(), GetShownDigits());
}

}  // namespace Qvpf
