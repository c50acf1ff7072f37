#include "model/feature/feature.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "description/crypt/string_crypt.h"
#include "constraint/macro/target_macro.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"

namespace Qvpf {
namespace {

void AnswerText(const char* text, DWORD* type, const BYTE** data, DWORD* size) {
  if (type) *type = kAttrText;
  if (data) *data = reinterpret_cast<const BYTE*>(text);
  if (size) *size = static_cast<DWORD>(std::strlen(text) + 1);
}

}  // namespace

template <typename Call>
HRESULT CFeature::AskModels(Call call) const {
  HRESULT last = E_FAIL;
  for (DWORD index = 0; index < 3; ++index) {
    CDeviceModel* model = container_->GetModel(index);
    if (!model) continue;
    last = call(model);
    if (last == S_OK) return S_OK;
  }
  return last;
}

CFeature::CFeature(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword, int ownModel,
                   BYTE needOptionUpdate)
    : container_(container), keyword_(keyword), ownModel_(ownModel), manager_(manager),
      needOptionUpdate_(needOptionUpdate) {
  ReadCustomization();
}

CFeature::~CFeature() = default;

void CFeature::ReadCustomization() {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (QueryAttribute("*CustomizeFlag:", &type, &data, &size) != S_OK || !data) return;
  customize_.flagText = reinterpret_cast<const char*>(data);
  CCustomizeState::ParseFlags(&customize_.state, customize_.flagText.c_str());
  if (!(customize_.state.flags & CCustomizeState::kDefault)) return;
  std::string text;
  if (QueryAttribute("*CustomizedDefault:", &type, &data, &size) == S_OK && data) {
    customize_.defaultType = type;
    text = reinterpret_cast<const char*>(data);
  }
  const BYTE* security = nullptr;
  if (GetFeatureAttributeValue("*Security:", &security) == S_OK && NamesEqual(reinterpret_cast<const char*>(security), "Encrypt")) {
    std::string plain;
    text = DecryptStringFromBase64(plain, text);
  }
  customize_.customDefault = text;
  customize_.defaultSize = static_cast<DWORD>(text.size() + 1);
}

HRESULT CFeature::GetOptionList(OptionList* list, DWORD* count, DWORD /*flags*/) {
  if (!list || !count) return E_FAIL;
  if (optionList_.empty()) {
    OptionList options = nullptr;
    DWORD n = 0;
    if (EnumOptions(&options, &n) != S_OK) return E_FAIL;
    if (FilterOptionsByMacro(options, n, &optionList_) != S_OK) return E_FAIL;
  }
  *list = optionList_.data();
  *count = static_cast<DWORD>(optionList_.size());
  return S_OK;
}

HRESULT CFeature::GetBinaryValue(BYTE* buffer, DWORD* size) { return ReadBinaryValue(buffer, size); }

HRESULT CFeature::GetCurrentOption(const char** option) {
  const HRESULT hr = ReadCurrentOption(option);
  if (hr != S_OK || !IsFixed()) return hr;
  *option = customize_.customDefault.c_str();
  return S_OK;
}

HRESULT CFeature::GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  const HRESULT hr = ReadDevmodeOption(devmode, size, option);
  if (hr != S_OK || !IsFixed()) return hr;
  *option = customize_.customDefault.c_str();
  return S_OK;
}

HRESULT CFeature::SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                             DWORD count, DWORD* written, DWORD* result) {
  if (IsFixed() && (!pairs || count == 0 || !NamesEqual(pairs[0].pszOption, customize_.customDefault.c_str()))) return S_FALSE;
  return WriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
}

HRESULT CFeature::SetBinaryValue(const BYTE* data, DWORD size) {
  if (IsFixed()) return E_FAIL;
  return WriteBinaryValue(data, size);
}

HRESULT CFeature::SetCurrentOption(const char* option, DWORD* result) {
  if (IsFixed() && !NamesEqual(option, customize_.customDefault.c_str())) return S_FALSE;
  return WriteCurrentOption(option, result);
}

HRESULT CFeature::QueryAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!attribute) return E_FAIL;
  const uint16_t flags = customize_.state.flags;
  if (NamesEqual(attribute, "DefaultOption") && (flags & CCustomizeState::kDefault)) {
    if (type) *type = customize_.defaultType;
    if (data) *data = reinterpret_cast<const BYTE*>(customize_.customDefault.c_str());
    if (size) *size = customize_.defaultSize;
    return S_OK;
  }
  const bool flagAttribute = NamesEqual(attribute, "*CustomizeFlag:");
  if (flagAttribute) {
    if (flags != 0) {
      AnswerText(customize_.flagText.c_str(), type, data, size);
      return S_OK;
    }
    if (!manager_ || !manager_->IsDriverCustomized()) {
      AnswerText(none_.c_str(), type, data, size);
      return S_OK;
    }
  }
  HRESULT hr = GetFeatureAttribute(NamesEqual(attribute, "*FactoryDefault:") ? "DefaultOption" : attribute, type, data, size);
  if (FAILED(hr) && flagAttribute) {
    AnswerText(none_.c_str(), type, data, size);
    return S_OK;
  }
  if (FAILED(hr) && NamesEqual(attribute, "*CustomizedDefault:")) return GetFeatureAttribute("DefaultOption", type, data, size);
  return hr;
}

HRESULT CFeature::GetFeatureAttributeObject(const char*, CDDAttribute*) { return E_FAIL; }

HRESULT CFeature::GetOptionAttribute(const char* option, const char* attribute, DWORD* type, const BYTE** data,
                                     DWORD* size) {
  CDeviceModel* model = OwnModel();
  return model ? model->GetOptionAttribute(keyword_, option, attribute, type, data, size) : E_FAIL;
}

HRESULT CFeature::GetOptionAttributeObject(const char*, const char*, CDDAttribute*) { return E_FAIL; }
DWORD CFeature::GetFeatureType() { return 0; }
DWORD CFeature::GetInputType() { return 11; }

HRESULT CFeature::BaseGetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (NamesEqual(attribute, "NeedOptionUpdate")) return GetNeedOptionUpdate(type, data, size);
  CDeviceModel* model = OwnModel();
  return model ? model->GetFeatureAttribute(keyword_, attribute, type, data, size) : E_FAIL;
}

HRESULT CFeature::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  return BaseGetFeatureAttribute(attribute, type, data, size);
}

HRESULT CFeature::ReadBinaryValue(BYTE*, DWORD*) { return E_FAIL; }

HRESULT CFeature::BaseReadCurrentOption(const char** option) {
  return AskModels([&](CDeviceModel* m) { return m->GetOption(keyword_, option); });
}

HRESULT CFeature::BaseReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  return AskModels([&](CDeviceModel* m) { return m->GetDevmodeOption(devmode, size, keyword_, option); });
}

HRESULT CFeature::BaseWriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                   const FeatureOptionPair* pairs, DWORD count, DWORD* written, DWORD* result) {
  return AskModels(
      [&](CDeviceModel* m) { return m->SetOptions(devmode, size, resolveConflicts, pairs, count, written, result); });
}

HRESULT CFeature::BaseWriteCurrentOption(const char* option, DWORD* result) {
  const FeatureOptionPair pair{keyword_, option};
  return AskModels([&](CDeviceModel* m) { return m->SetOption(&pair, result); });
}

HRESULT CFeature::ReadCurrentOption(const char** option) { return BaseReadCurrentOption(option); }

HRESULT CFeature::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  return BaseReadDevmodeOption(devmode, size, option);
}

HRESULT CFeature::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                               DWORD count, DWORD* written, DWORD* result) {
  return BaseWriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
}

HRESULT CFeature::WriteBinaryValue(const BYTE*, DWORD) { return E_FAIL; }

HRESULT CFeature::WriteCurrentOption(const char* option, DWORD* result) {
  return BaseWriteCurrentOption(option, result);
}

HRESULT CFeature::GetNeedOptionUpdate(DWORD* type, const BYTE** data, DWORD* size) {
  if (type) *type = kAttrBool;
  if (data) *data = &needOptionUpdate_;
  if (size) *size = 1;
  return S_OK;
}

HRESULT CFeature::GetFeatureAttributeValue(const char* attribute, const BYTE** data) {
  DWORD type = 0, size = 0;
  return GetFeatureAttribute(attribute, &type, data, &size);
}

HRESULT CFeature::EnumOptions(OptionList* list, DWORD* count) {
  CDeviceModel* model = OwnModel();
  return model ? model->EnumOptions(keyword_, list, count) : E_FAIL;
}

HRESULT CFeature::FilterListByMacro(const char* name, std::vector<std::string>* list) {
  if (!name || !list) return S_OK;
  std::vector<std::string> allowed;
  if (!manager_ || !RunConstraintMacro(manager_->GetDescription(), manager_, std::string("@CM_") + name, "", &allowed))
    return S_OK;
  std::erase_if(*list, [&](const std::string& item) {
    return std::find(allowed.begin(), allowed.end(), item) == allowed.end();
  });
  return S_OK;
}

HRESULT CFeature::FilterOptionsByMacro(OptionList list, DWORD count, std::vector<const char*>* out) {
  out->clear();
  std::vector<std::string> allowed;
  const bool macro = manager_ && RunConstraintMacro(manager_->GetDescription(), manager_,
                                                    std::string("@CM_") + keyword_, "", &allowed);
  for (DWORD i = 0; i < count; ++i) {
    if (!list[i]) continue;
    if (!macro || std::find(allowed.begin(), allowed.end(), list[i]) != allowed.end()) out->push_back(list[i]);
  }
  return S_OK;
}

bool CFeature::IsDevmodeFieldSet(const DEVMODEW* devmode, DWORD size, DWORD mask) {
  CDeviceModel* model = container_->GetModel(2);
  const char* text = nullptr;
  if (!model || model->GetDevmodeOption(devmode, size, "DMFields", &text) != S_OK || !text) return false;
  return (mask & static_cast<DWORD>(std::strtoul(text, nullptr, 10))) != 0;
}

// ---- Core features ----

DWORD CFeature_GpdPpd::GetFeatureType() {
  const BYTE* value = nullptr;
  return GetFeatureAttributeValue("OpenGroupType", &value) == S_OK &&
                 NamesEqual(reinterpret_cast<const char*>(value), "InstallableOptions")
             ? 2
             : 1;
}

DWORD CFeature_GpdPpd::GetInputType() { return 6; }

}  // namespace Qvpf
