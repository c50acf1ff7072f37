#include "ddm/manager/ddm_manager.h"

namespace Qvpf {

CDeviceModelMgrDdm::CDeviceModelMgrDdm() = default;

CDeviceModelMgrDdm::~CDeviceModelMgrDdm() {
  // The adapters read through the feature list and the manager: they go
  // before either.
  index_.clear();
  adapters_.clear();
  features_.reset();
}

void CDeviceModelMgrDdm::LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) {
  CDeviceModelMgr::LoadSettings(source, kind, markChanged, paperReset);
  BuildDdmAdapters();
}

void CDeviceModelMgrDdm::BuildDdmAdapters() {
  if (built_) return;
  if (!features_) features_ = std::make_unique<CDdmFeature>(this);
  RegisterDdmAdapters(this);
  built_ = true;
}

void CDeviceModelMgrDdm::Register(std::unique_ptr<CDdmAdapter> adapter) {
  if (!adapter) return;
  DdmIdList ids;
  adapter->GetIdList(&ids);
  for (WORD id : ids)
    if (id != 0) index_.emplace(id, adapter.get());
  adapters_.push_back(std::move(adapter));
}

CDdmAdapter* CDeviceModelMgrDdm::FindAdapter(WORD id) const {
  const auto it = index_.find(id);
  return it == index_.end() ? nullptr : it->second;
}

HRESULT CDeviceModelMgrDdm::SetValueById(DEVMODEW* context, DWORD scope, WORD id, int value) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->SetValue(context, scope, id, value) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::GetValueById(DEVMODEW* context, DWORD scope, WORD id, int* value) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetValue(context, scope, id, value) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::SetStringById(DEVMODEW* context, DWORD scope, WORD id, const char* text,
                                          unsigned length) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->SetString(context, scope, id, text, length) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::GetStringPtrById(DEVMODEW* context, DWORD scope, WORD id, LPCWSTR* text) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetStringPtr(context, scope, id, text) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::GetStringById(DEVMODEW* context, DWORD scope, WORD id, char* buffer, unsigned* length) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetString(context, scope, id, buffer, length) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::SetLogFontWById(WORD id, LOGFONTW font) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->SetLogFontW(id, &font) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::SetLogFontAById(WORD id, LOGFONTA font) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->SetLogFontA(id, &font) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::GetLogFontWById(WORD id, LOGFONTW* font) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetLogFontW(id, font) : E_FAIL;
}

HRESULT CDeviceModelMgrDdm::GetLogFontAById(WORD id, LOGFONTA* font) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetLogFontA(id, font) : E_FAIL;
}

void CDeviceModelMgrDdm::GetSupportedIds(DdmIdList* ids) {
  for (const auto& adapter : adapters_) adapter->GetIdList(ids);
}

unsigned CDeviceModelMgrDdm::GetDataTypeById(WORD id, int* type) {
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetDataType(id, type) : 0;
}

bool CDeviceModelMgrDdm::GetValueListById(WORD id, DdmValueList* values) {
  values->clear();
  CDdmAdapter* a = FindAdapter(id);
  return a ? a->GetValueList(id, values) : false;
}

}  // namespace Qvpf
