#include "pb_spin_boxes.h"

#include <cstdlib>
#include <vector>

#include "dsp_info.h"

namespace Qvpf {
namespace {

std::u16string Trimmed(const std::u16string& text) {
  const size_t first = text.find_first_not_of(u" \t");
  if (first == std::u16string::npos) return {};
  return text.substr(first, text.find_last_not_of(u" \t") - first + 1);
}

}  // namespace

int CSpinEditBox_PerfectBinding::GetUnitKind() {
  std::string units;
  return SUCCEEDED(data_->GetOption("PerfectBindingUnits", &units)) && units == "Inches" ? 1 : 0;
}

bool GetFinishingPaperDimension(IDataMgr* data, int* width, int* length) {
  std::string option;
  std::vector<std::string> values;
  if (FAILED(data->GetOption("FinishingSize", &option)) ||
      FAILED(data->GetOptionAttribute("FinishingSize", option, "PaperDimension", &values)) || values.size() < 2)
    return false;
  *width = int(std::strtod(values[0].c_str(), nullptr) / 100);
  *length = int(std::strtod(values[1].c_str(), nullptr) / 100);
  return true;
}

LRESULT CSpinEditBox_FinishingSize::RefreshFromPaper(const char* feature, bool length, CMsgInfo* record) {
  int width = 0, height = 0;
  if (GetFinishingPaperDimension(data_, &width, &height)) data_->SetOptionInt(feature, length ? height : width);
  return CSpinEditBox_PerfectBinding::Refresh(record);
}

LRESULT CSpinEditBox_FinishingSize::CommitValue(CMsgInfo* record) {
  const std::u16string text = GetText();
  if (info_ && IsValidText(text) && Trimmed(text) != ShowRoundedValueText(ToShownValue(info_->GetValue())))
    SwitchToSpecifiedSize();
  return CSpinEditBox_PerfectBinding::CommitValue(record);
}

LRESULT CSpinEditBox_FinishingSize::OnDeltaPos(CMsgInfo* record) {
  const int before = info_ ? info_->GetValue() : 0;
  const LRESULT answer = CSpinEditBox_PerfectBinding::OnDeltaPos(record);
  if (info_ && info_->GetValue() != before) SwitchToSpecifiedSize();
  return answer;
}

void CSpinEditBox_FinishingSize::SwitchToSpecifiedSize() {
  std::string size;
  if (FAILED(data_->GetOption("FinishingSize", &size)) || size != "SpecifySize")
    data_->SetOption("FinishingSize", "SpecifySize");
  data_->SetOption("CenterPaperSize", "FinishingSize");
}

}  // namespace Qvpf
