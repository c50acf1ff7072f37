// The display info's base and the choice of its kind.
#include "dsp_info.h"

#include <cstdlib>
#include <new>

namespace Qvpf {

bool CDspInfo::SetFeature(const std::string& feature) {
  if (feature == feature_) return false;
  feature_ = feature;
  if (!data_->GetFeatureDisplayName(feature, &displayName_)) displayName_.clear();
  state_ = 0;
  return true;
}

bool CDspInfo::UpdateDisplayState() {
  ICstHandler* handler = GetCstHandler();
  const int code = handler ? handler->GetFeatureAction(feature_) : 0;
  const DisplayState next = FeatureDisplayState(code, state_);
  const bool changed = next != state_;
  state_ = next;
  return changed;
}

bool CDspInfo::Update(const std::string& feature) {
  const bool bound = SetFeature(feature);
  const bool state = UpdateDisplayState();
  const bool options = UpdateOptionStates();
  return bound || state || options;
}

bool CDspInfo::FirstNumber(const char* keyword, int* number, size_t* digits) {
  std::vector<std::string> values;
  if (FAILED(data_->GetFeatureAttribute(feature_, keyword, &values)) || values.empty()) return false;
  *number = int(std::strtol(values[0].c_str(), nullptr, 10));
  if (digits) *digits = values[0].size();
  return true;
}

void CDspInfo::ResetText(std::u16string* text, int* maxLength, int* minLength) {
  text->clear();
  *maxLength = *minLength = 0;
  FirstNumber("*MaxLength:", maxLength);
  FirstNumber("*MinLength:", minLength);
}

bool CDspInfo::CommitText(const std::u16string& text) {
  std::u16string current;
  data_->GetOptionW(feature_, &current);
  if (text == current) return false;
  return SUCCEEDED(data_->SetOptionW(feature_, text));
}

namespace {

bool HasKeyword(IDataMgr* data, const std::string& feature, const char* keyword) {
  std::vector<std::string> values;
  return SUCCEEDED(data->GetFeatureAttribute(feature, keyword, &values)) && !values.empty();
}

}  // namespace

std::unique_ptr<CDspInfo> CreateDspInfo(IDataMgr* data, const std::string& feature, ICstHandler* handler) {
  std::vector<std::string> options;
  CDspInfo* made = nullptr;
  if (SUCCEEDED(data->EnumOptions(feature, &options, 0)) && !options.empty()) {
    if (HasKeyword(data, feature, "*MaxLength:"))
      made = new (std::nothrow) CDspInfo_SelectText(data, handler);
    else
      made = new (std::nothrow) CDspInfo_Select(data, handler);
  } else if (HasKeyword(data, feature, "*MaxValue:")) {
    made = new (std::nothrow) CDspInfo_Value(data, handler);
  } else if (HasKeyword(data, feature, "*MaxLength:")) {
    made = new (std::nothrow) CDspInfo_Text(data, handler);
  } else {
    made = new (std::nothrow) CDspInfo(data, handler);
  }
  return std::unique_ptr<CDspInfo>(made);
}

}  // namespace Qvpf
