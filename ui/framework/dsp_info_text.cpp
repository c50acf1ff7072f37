// Display infos of text and number features: their limits from the
// description, the held text or value, and writing it back.
#include <algorithm>

#include "dsp_info.h"

namespace Qvpf {

bool CDspInfo_Text::SetFeature(const std::string& feature) {
  if (!CDspInfo::SetFeature(feature)) return false;
  ResetText(&text_, &maxLength_, &minLength_);
  return true;
}

bool CDspInfo_Text::UpdateCurrentIndex() {
  std::u16string text;
  // A text that cannot be read leaves the held one.
  if (FAILED(data_->GetOptionW(feature_, &text)) || text == text_) return false;
  text_ = text;
  return true;
}

bool CDspInfo_Text::Commit() {
  return CommitText(text_);
}

bool CDspInfo_Value::SetFeature(const std::string& feature) {
  if (!CDspInfo::SetFeature(feature)) return false;
  maxValue_ = minValue_ = 0;
  maxLength_ = minLength_ = 1;
  size_t digits = 0;
  if (FirstNumber("*MaxValue:", &maxValue_, &digits)) maxLength_ = int(digits);
  if (FirstNumber("*MinValue:", &minValue_, &digits)) maxLength_ = std::max(maxLength_, int(digits));
  return true;
}

bool CDspInfo_Value::UpdateCurrentIndex() {
  int value = 0;
  if (FAILED(data_->GetOptionInt(feature_, &value)) || value == value_) return false;
  value_ = value;
  return true;
}

bool CDspInfo_Value::Commit() {
  int current = 0;
  const bool known = SUCCEEDED(data_->GetOptionInt(feature_, &current));
  if (known && value_ == current) return false;
  return SUCCEEDED(data_->SetOptionInt(feature_, value_));
}

bool CDspInfo_Value::ChangeValue(CCstMessageCreator* creator, int value) {
  if (value == value_) return false;
  value_ = value;
  return data_->ApplyOptionIntWith(feature_, value, GetCstHandler(), creator);
}

}  // namespace Qvpf
