// Features of the plug-in description, optionally mirrored onto a core
// feature by their keyword map.
#include <algorithm>
#include <cstring>

#include "model/devicemodel/device_model_plugin.h"
#include "model/feature/feature.h"
#include "model/name_equal.h"

namespace Qvpf {
namespace {

bool IsPlaceholder(DWORD type, const BYTE* data, DWORD size) {
  static constexpr char16_t kPlaceholder[] = u"unknown";
  return type == kAttrWide && data && size == sizeof(kPlaceholder) &&
         std::memcmp(data, kPlaceholder, sizeof(kPlaceholder)) == 0;
}

}  // namespace

CFeature_PlugIn::CFeature_PlugIn(IDeviceModelMgr* manager, CDeviceModelContainer* container, const char* keyword,
                                 const DxdNodeRef& node, BYTE needOptionUpdate)
    : CFeature(manager, container, keyword, 0, needOptionUpdate), node_(node) {
  CDeviceModel* model = container_->GetModel(0);
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (model && model->GetNodeFeatureAttribute(&node_, MapKeyword(), &type, &data, &size) == S_OK && data)
    coreKeyword_ = reinterpret_cast<const char*>(data);
  if (IsMirrored()) BuildOptionMap(container_);
}

const char* CFeature_PlugIn::MapKeyword() const {
  return container_->IsGpd() ? "*GPDKeywordMap:" : "*PPDKeywordMap:";
}

bool CFeature_PlugIn::MapOptionToCore(const char* option, std::string* out) {
  *out = option ? option : "";
  auto it = optionMap_.find(*out);
  if (it == optionMap_.end()) return false;
  *out = it->second;
  return true;
}

void CFeature_PlugIn::ReverseMap(const char** option) const {
  for (const auto& [plugIn, core] : optionMap_) {
    if (core == *option) {
      *option = plugIn.c_str();
      return;
    }
  }
}

HRESULT CFeature_PlugIn::BuildOptionMap(CDeviceModelContainer* container) {
  CDeviceModel* model = container->GetModel(0);
  if (!model) return E_FAIL;
  OptionList options = nullptr;
  DWORD count = 0;
  const HRESULT hr = model->EnumNodeOptions(&node_, &options, &count);
  if (hr != S_OK) return hr;
  for (DWORD i = 0; i < count; ++i) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    if (model->GetNodeOptionAttribute(&node_, options[i], MapKeyword(), &type, &data, &size) == S_OK && data)
      optionMap_.emplace(options[i], reinterpret_cast<const char*>(data));
  }
  return S_OK;
}

HRESULT CFeature_PlugIn::ReadCurrentOption(const char** option) {
  if (!IsMirrored()) return BaseReadCurrentOption(option);
  CDeviceModel* core = container_->GetModel(1);
  if (!core) return E_FAIL;
  const HRESULT hr = core->GetOption(coreKeyword_.c_str(), option);
  if (hr == S_OK) ReverseMap(option);
  return hr;
}

HRESULT CFeature_PlugIn::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  if (!IsMirrored()) return BaseReadDevmodeOption(devmode, size, option);
  CDeviceModel* core = container_->GetModel(1);
  if (!core) return E_FAIL;
  const HRESULT hr = core->GetDevmodeOption(devmode, size, coreKeyword_.c_str(), option);
  if (hr == S_OK) ReverseMap(option);
  return hr;
}

HRESULT CFeature_PlugIn::WriteCurrentOption(const char* option, DWORD* result) {
  if (IsMirrored()) {
    std::string coreOption;
    MapOptionToCore(option, &coreOption);
    const FeatureOptionPair pair{coreKeyword_.c_str(), coreOption.c_str()};
    CDeviceModel* core = container_->GetModel(1);
    const HRESULT hr = core ? core->SetOption(&pair, result) : E_FAIL;
    // Under PostScript the core alone holds a mirrored feature; under Unidrv
    // a refused core write falls back to the plug-in's stores.
    if (!container_->IsGpd() || hr == S_OK) return hr;
  }
  return BaseWriteCurrentOption(option, result);
}

HRESULT CFeature_PlugIn::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                      const FeatureOptionPair* pairs, DWORD count, DWORD* written, DWORD* result) {
  if (IsMirrored() && pairs && count > 0) {
    std::string coreOption;
    MapOptionToCore(pairs[0].pszOption, &coreOption);
    const FeatureOptionPair pair{coreKeyword_.c_str(), coreOption.c_str()};
    CDeviceModel* core = container_->GetModel(1);
    const HRESULT hr = core ? core->SetOptions(devmode, size, resolveConflicts, &pair, count, written, result) : E_FAIL;
    if (!container_->IsGpd() || hr == S_OK) return hr;
  }
  return BaseWriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
}

HRESULT CFeature_PlugIn::ReadBinaryValue(BYTE* buffer, DWORD* size) {
  CDeviceModel* model = container_->GetModel(0);
  return model ? model->GetBinaryOption(keyword_, buffer, size) : E_FAIL;
}

HRESULT CFeature_PlugIn::WriteBinaryValue(const BYTE* data, DWORD size) {
  CDeviceModel* model = container_->GetModel(0);
  return model ? model->SetBinaryOption(keyword_, data, size) : E_FAIL;
}

HRESULT CFeature_PlugIn::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (NamesEqual(attribute, "NeedOptionUpdate")) return GetNeedOptionUpdate(type, data, size);
  CDeviceModel* model = container_->GetModel(0);
  if (!model) return E_FAIL;
  const HRESULT hr = model->GetNodeFeatureAttribute(&node_, attribute, type, data, size);
  if (hr == S_OK && IsMirrored() && NamesEqual(attribute, "DisplayName") && IsPlaceholder(*type, *data, *size)) {
    if (CDeviceModel* core = container_->GetModel(1))
      return core->GetFeatureAttribute(coreKeyword_.c_str(), "DisplayName", type, data, size);
  }
  return hr;
}

HRESULT CFeature_PlugIn::GetOptionAttribute(const char* option, const char* attribute, DWORD* type,
                                            const BYTE** data, DWORD* size) {
  CDeviceModel* model = container_->GetModel(0);
  const HRESULT hr = model ? model->GetNodeOptionAttribute(&node_, option, attribute, type, data, size) : E_FAIL;
  if (hr == S_OK || !IsMirrored()) return hr;
  CDeviceModel* core = container_->GetModel(1);
  if (!core) return hr;
  // The core option as the map holds it (MapOptionToCore's text would not
  // outlive this call).
  auto it = optionMap_.find(option ? option : "");
  const char* mapped = it != optionMap_.end() ? it->second.c_str() : option;
  return core->GetOptionAttribute(coreKeyword_.c_str(), mapped, attribute, type, data, size);
}

HRESULT CFeature_PlugIn::GetFeatureAttributeObject(const char* keyword, CDDAttribute* out) {
  CDeviceModel* model = container_->GetModel(0);
  return model ? model->GetNodeAttributeObject(&node_, keyword, out) : E_FAIL;
}

HRESULT CFeature_PlugIn::GetOptionAttributeObject(const char* option, const char* keyword, CDDAttribute* out) {
  CDeviceModel* model = container_->GetModel(0);
  return model ? model->GetNodeOptionAttributeObject(&node_, option, keyword, out) : E_FAIL;
}

DWORD CFeature_PlugIn::GetFeatureType() {
  const BYTE* value = nullptr;
  return GetFeatureAttributeValue("*Featuretype:", &value) == S_OK &&
                 NamesEqual(reinterpret_cast<const char*>(value), "PRINTER_PROPERTY")
             ? 2
             : 1;
}

DWORD CFeature_PlugIn::GetInputType() {
  const BYTE* value = nullptr;
  if (GetFeatureAttributeValue("*InputType:", &value) == S_OK) {
    const char* text = reinterpret_cast<const char*>(value);
    if (NamesEqual(text, "Integer")) return 2;
    if (NamesEqual(text, "Text")) return 7;
    return 6;
  }
  return GetFeatureAttributeValue("*Action:", &value) == S_OK ? 8 : 6;
}

HRESULT CFeature_PlugIn::EnumOptions(OptionList* list, DWORD* count) {
  return IsMirrored() ? EnumMappedOptions(list, count) : EnumDescriptionOptions(list, count);
}

HRESULT CFeature_PlugIn::EnumDescriptionOptions(OptionList* list, DWORD* count) {
  if (enumCache_.empty()) {
    CDeviceModel* model = container_->GetModel(0);
    OptionList options = nullptr;
    DWORD n = 0;
    if (!model || model->EnumNodeOptions(&node_, &options, &n) != S_OK) return E_FAIL;
    enumCache_.assign(options, options + n);
  }
  *list = enumCache_.data();
  *count = static_cast<DWORD>(enumCache_.size());
  return S_OK;
}

HRESULT CFeature_PlugIn::EnumMappedOptions(OptionList* list, DWORD* count) {
  if (enumCache_.empty()) {
    CDeviceModel* plugIn = container_->GetModel(0);
    CDeviceModel* core = container_->GetModel(1);
    if (!plugIn || !core) return E_FAIL;
    OptionList coreOptions = nullptr;
    DWORD coreCount = 0;
    if (core->EnumOptions(coreKeyword_.c_str(), &coreOptions, &coreCount) != S_OK) return E_FAIL;
    OptionList options = nullptr;
    DWORD n = 0;
    if (plugIn->EnumNodeOptions(&node_, &options, &n) != S_OK || n == 0) {
      enumCache_.assign(coreOptions, coreOptions + coreCount);
    } else {
      for (DWORD i = 0; i < n; ++i) {
        DWORD type = 0, size = 0;
        const BYTE* data = nullptr;
        const char* mapped = GetOptionAttribute(options[i], MapKeyword(), &type, &data, &size) == S_OK && data
                                 ? reinterpret_cast<const char*>(data)
                                 : options[i];
        for (DWORD c = 0; c < coreCount; ++c) {
          if (NamesEqual(coreOptions[c], mapped)) {
            enumCache_.push_back(options[i]);
            break;
          }
        }
      }
    }
  }
  *list = enumCache_.data();
  *count = static_cast<DWORD>(enumCache_.size());
  return S_OK;
}

}  // namespace Qvpf
