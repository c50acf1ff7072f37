#include "model/devicemodel/device_model_plugin.h"

#include <cstring>
#include <stdexcept>

namespace Qvpf {

CDeviceModel_PlugIn::CDeviceModel_PlugIn(CDeviceDescription_PlugIn* description, void* privateDevmode, DWORD bytes,
                                         HANDLE printer, DWORD coreKind)
    : description_(description) {
  if (!description_) throw std::invalid_argument("CDeviceModel_PlugIn");
  settings_ = std::make_unique<CPrinterDriverSettings>(description_, printer, privateDevmode, bytes, coreKind);
  resources_ = std::make_unique<CResourceHandler>(description_->GetFolder());
}

CDeviceModel_PlugIn::~CDeviceModel_PlugIn() = default;

bool CDeviceModel_PlugIn::FeatureNode(const char* feature, DxdNodeRef* out) {
  return feature && description_->FindNode(nullptr, out, "*Feature:", feature) == S_OK;
}

bool CDeviceModel_PlugIn::OptionNode(const DxdNodeRef* featureNode, const char* option, DxdNodeRef* out) {
  return option && description_->FindNode(featureNode, out, "*Option:", option) == S_OK;
}

HRESULT CDeviceModel_PlugIn::EnumFeatureNodes(std::vector<DxdNodeRef>* out) {
  if (!out) return E_INVALIDARG;
  out->clear();
  const HRESULT hr = description_->FindAllNodes(nullptr, "*Feature:", out);
  return hr == E_INVALIDARG ? S_OK : hr;  // a description without features has none to give
}

HRESULT CDeviceModel_PlugIn::EnumFeatures(OptionList* list, DWORD* count) {
  if (!list || !count) return E_INVALIDARG;
  return description_->GetValueArrayCached(nullptr, list, count, "*Feature:", false) == S_OK ? S_OK : E_FAIL;
}

HRESULT CDeviceModel_PlugIn::EnumNodeOptions(const DxdNodeRef* node, OptionList* list, DWORD* count) {
  if (!list || !count) return E_FAIL;
  return description_->GetValueArrayCached(node, list, count, "*Option:", false);
}

HRESULT CDeviceModel_PlugIn::EnumOptions(const char* feature, OptionList* list, DWORD* count) {
  DxdNodeRef node;
  if (!FeatureNode(feature, &node)) return E_FAIL;
  return EnumNodeOptions(&node, list, count);
}

HRESULT CDeviceModel_PlugIn::GetBinaryOption(const char* feature, BYTE* buffer, DWORD* size) {
  return settings_->GetBinaryValue(feature, buffer, size);
}

HRESULT CDeviceModel_PlugIn::GetOption(const char* feature, const char** option) {
  return GetDevmodeOption(nullptr, 0, feature, option);
}

HRESULT CDeviceModel_PlugIn::GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature,
                                              const char** option) {
  return settings_->GetValue(devmode, size, feature, option);
}

HRESULT CDeviceModel_PlugIn::SetBinaryOption(const char* feature, const BYTE* data, DWORD size) {
  return settings_->SetBinaryValue(feature, data, size);
}

HRESULT CDeviceModel_PlugIn::SetOption(const FeatureOptionPair* pair, DWORD* result) {
  return SetDevmodeOption(nullptr, 0, pair, result);
}

HRESULT CDeviceModel_PlugIn::SetDevmodeOption(DEVMODEW* devmode, DWORD size, const FeatureOptionPair* pair,
                                              DWORD* result) {
  if (!pair) return E_FAIL;
  const HRESULT hr = settings_->SetValue(devmode, size, pair->pszFeature, pair->pszOption);
  if (hr == S_OK && result) *result = 0;
  return hr;
}

HRESULT CDeviceModel_PlugIn::SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                        const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                        DWORD* result) {
  if (resolveConflicts && count != 1) return E_FAIL;
  if (count == 0 || !pairs) return E_FAIL;
  const HRESULT hr = settings_->SetValue(devmode, size, pairs[0].pszFeature, pairs[0].pszOption);
  if (hr == S_OK) {
    if (result) *result = 0;
    if (written) *written = 1;
  }
  return hr;
}

HRESULT CDeviceModel_PlugIn::GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type,
                                                 const BYTE** data, DWORD* size) {
  DxdNodeRef node;
  if (!feature || !FeatureNode(feature, &node)) return E_FAIL;
  return GetNodeFeatureAttribute(&node, attribute, type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetOptionAttribute(const char* feature, const char* option, const char* attribute,
                                                DWORD* type, const BYTE** data, DWORD* size) {
  if (!feature || !option || !attribute || !type || !data || !size) return E_FAIL;
  DxdNodeRef node;
  if (!FeatureNode(feature, &node)) return E_FAIL;
  return GetNodeOptionAttribute(&node, option, attribute, type, data, size);
}

HRESULT CDeviceModel_PlugIn::GetAttributeObject(const DxdNodeRef* node, const char* keyword, CDDAttribute* out) {
  if (!keyword || !out) return E_FAIL;
  if (!*keyword) return E_INVALIDARG;
  DxdNodeRef child;
  const HRESULT hr = description_->FindNthNode(node, &child, keyword, 0);
  if (hr != S_OK) return hr;
  out->Bind(description_, child);
  return S_OK;
}

HRESULT CDeviceModel_PlugIn::GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) {
  if (!keyword) return E_FAIL;
  return GetAttributeObject(nullptr, keyword, out);
}

HRESULT CDeviceModel_PlugIn::GetNodeAttributeObject(const DxdNodeRef* node, const char* keyword,
                                                    CDDAttribute* out) {
  if (!keyword) return E_FAIL;
  return GetAttributeObject(node, keyword, out);
}

HRESULT CDeviceModel_PlugIn::GetFeatureAttributeObject(const char* feature, const char* keyword,
                                                       CDDAttribute* out) {
  if (!feature) return E_FAIL;
  DxdNodeRef node;
  const HRESULT hr = description_->FindNode(nullptr, &node, "*Feature:", feature);
  if (hr != S_OK) return hr;
  return GetNodeAttributeObject(&node, keyword, out);
}

HRESULT CDeviceModel_PlugIn::GetNodeOptionAttributeObject(const DxdNodeRef* node, const char* option,
                                                          const char* keyword, CDDAttribute* out) {
  if (!option) return E_FAIL;
  DxdNodeRef optionNode;
  const HRESULT hr = description_->FindNode(node, &optionNode, "*Option:", option);
  if (hr != S_OK) return hr;
  return GetNodeAttributeObject(&optionNode, keyword, out);
}

HRESULT CDeviceModel_PlugIn::GetOptionAttributeObject(const char* feature, const char* option,
                                                      const char* keyword, CDDAttribute* out) {
  if (!feature) return E_FAIL;
  DxdNodeRef node;
  const HRESULT hr = description_->FindNode(nullptr, &node, "*Feature:", feature);
  if (hr != S_OK) return hr;
  return GetNodeOptionAttributeObject(&node, option, keyword, out);
}

HRESULT CDeviceModel_PlugIn::SaveSettings(HANDLE target, DWORD kind) {
  return settings_->SaveSettings(target, kind) ? S_OK : E_FAIL;
}

HRESULT CDeviceModel_PlugIn::LoadSettings(HANDLE source, DWORD kind) {
  return settings_->LoadSettings(source, kind) ? S_OK : E_FAIL;
}

void CDeviceModel_PlugIn::BindPrivateDevmode(void* privateDevmode, DWORD bytes) {
  settings_->AttachDevmode(privateDevmode, bytes);
}

HRESULT CDeviceModel_PlugIn::EnumDeviceFonts(OptionList* list, DWORD* count) {
  if (!list || !count) return E_INVALIDARG;
  return description_->GetValueArrayCached(nullptr, list, count, "*DeviceFont:", false) == S_OK ? S_OK : E_FAIL;
}

DWORD CDeviceModel_PlugIn::GetStorageClass(DWORD index, const char* keyword) {
  return settings_->GetFeatureState(index, keyword);
}

FeatureResourceRef::FeatureResourceRef(CDeviceDescription_PlugIn* d, DWORD id)
    : resources(std::make_unique<CResourceHandler>(d ? d->GetFolder() : std::u16string())),
      description(d),
      stringId(id) {}

}  // namespace Qvpf
