#include "constraint/view/cst_dmm.h"

#include <cstring>

#include "interface/device_model_interface.h"
#include "velwin/utf.h"

namespace Qvpf {

bool CCstDMM::IsKnownFeature(const std::string& feature) {
  if (feature == "PageOrder") return true;
  if (!manager_) return false;
  OptionList list = nullptr;
  DWORD count = 0;
  if (manager_->EnumFeaturesRaw(&list, &count) != S_OK || !list) return false;
  for (DWORD i = 0; i < count; ++i)
    if (list[i] && feature == list[i]) return true;
  return false;
}

HRESULT CCstDMM::EnumFeatures(std::vector<std::string>* out) {
  return manager_ ? manager_->EnumFeatures(out) : E_FAIL;
}

HRESULT CCstDMM::EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) {
  return manager_ ? manager_->EnumOptionList(feature, out, flags) : E_FAIL;
}

HRESULT CCstDMM::EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) {
  return manager_ ? manager_->EnumOptions(feature, out, flags) : E_FAIL;
}

HRESULT CCstDMM::GetDescriptionString(const char* keyword, std::string* out) {
  return manager_ ? manager_->GetDescriptionString(keyword, out) : E_FAIL;
}

HRESULT CCstDMM::GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                     std::vector<std::string>* values) {
  return manager_ ? manager_->GetFeatureAttribute(feature, keyword, values) : E_FAIL;
}

HRESULT CCstDMM::GetOptionAttribute(const std::string& feature, const std::string& option,
                                    const std::string& keyword, std::vector<std::string>* values) {
  return manager_ ? manager_->GetOptionAttribute(feature, option, keyword, values) : E_FAIL;
}

HRESULT CCstDMM::GetOptionW(const std::string& feature, std::u16string* out) {
  if (auto it = options_.find(feature); it != options_.end()) {
    *out = velwin::ToUtf16(it->second);
    return S_OK;
  }
  return manager_ ? manager_->GetOptionW(feature, out) : E_FAIL;
}

HRESULT CCstDMM::GetOption(const std::string& feature, std::string* out) {
  if (auto it = options_.find(feature); it != options_.end()) {
    *out = it->second;
    return S_OK;
  }
  return GetCommittedOption(feature, out);
}

HRESULT CCstDMM::GetCommittedOption(const std::string& feature, std::string* out) {
  return manager_ ? manager_->GetOption(feature, out) : E_FAIL;
}

HRESULT CCstDMM::SetOptionW(const std::string& feature, const std::u16string& option) {
  // Keywords are UTF-8 throughout the model, so that is the 8-bit form here.
  std::string narrow;
  if (!velwin::ToUtf8Strict(option, &narrow)) return E_FAIL;
  return SetOption(feature, narrow);
}

HRESULT CCstDMM::SetOptionInt(const std::string& feature, int value) {
  return SetOption(feature, std::to_string(value));
}

HRESULT CCstDMM::SetOption(const std::string& feature, const std::string& option) {
  options_[feature] = option;
  return S_OK;
}

void CCstDMM::EraseOption(const std::string& feature) { options_.erase(feature); }

void CCstDMM::ClearOptions() { options_.clear(); }

void CCstDMM::SetDeviceModelMgr(IDeviceModelMgr* manager) {
  manager_ = manager;
  options_.clear();
}

}  // namespace Qvpf
