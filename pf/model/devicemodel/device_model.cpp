#include "model/devicemodel/device_model.h"

#include "model/devicemodel/device_model_core.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/devicemodel/device_model_public.h"

namespace Qvpf {

// ---- Base answers ----

HRESULT CDeviceModel::EnumFeatureNodes(std::vector<DxdNodeRef>*) { return S_OK; }
HRESULT CDeviceModel::ReservedEnum() { return S_OK; }
HRESULT CDeviceModel::EnumFeatures(OptionList*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::EnumNodeOptions(const DxdNodeRef*, OptionList*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::EnumOptions(const char*, OptionList*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::GetFontSubstitution(LPCWSTR, LPCWSTR*) { return S_OK; }
HRESULT CDeviceModel::GetBinaryOption(const char*, BYTE*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::GetOption(const char*, const char**) { return S_OK; }
HRESULT CDeviceModel::GetDevmodeOption(const DEVMODEW*, DWORD, const char*, const char**) { return S_OK; }
HRESULT CDeviceModel::SetFontSubstitution(LPCWSTR, LPCWSTR) { return S_OK; }
HRESULT CDeviceModel::SetBinaryOption(const char*, const BYTE*, DWORD) { return S_OK; }
HRESULT CDeviceModel::SetOption(const FeatureOptionPair*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::SetDevmodeOption(DEVMODEW*, DWORD, const FeatureOptionPair*, DWORD*) { return S_OK; }
HRESULT CDeviceModel::SetOptions(DEVMODEW*, DWORD, BOOL, const FeatureOptionPair*, DWORD, DWORD*, DWORD*) {
  return S_OK;
}
HRESULT CDeviceModel::GetNodeFeatureAttribute(const DxdNodeRef*, const char*, DWORD*, const BYTE**, DWORD*) {
  return S_OK;
}
HRESULT CDeviceModel::GetFeatureAttribute(const char*, const char*, DWORD*, const BYTE**, DWORD*) { return S_OK; }
HRESULT CDeviceModel::GetGlobalAttribute(const char*, DWORD*, const BYTE**, DWORD*) { return S_OK; }
HRESULT CDeviceModel::GetNodeOptionAttribute(const DxdNodeRef*, const char*, const char*, DWORD*, const BYTE**,
                                             DWORD*) {
  return S_OK;
}
HRESULT CDeviceModel::GetOptionAttribute(const char*, const char*, const char*, DWORD*, const BYTE**, DWORD*) {
  return S_OK;
}
HRESULT CDeviceModel::ReservedAttribute() { return S_OK; }
HRESULT CDeviceModel::GetGlobalAttributeObject(const char*, CDDAttribute*) { return E_FAIL; }
HRESULT CDeviceModel::GetNodeAttributeObject(const DxdNodeRef*, const char*, CDDAttribute*) { return E_FAIL; }
HRESULT CDeviceModel::GetFeatureAttributeObject(const char*, const char*, CDDAttribute*) { return E_FAIL; }
HRESULT CDeviceModel::GetNodeOptionAttributeObject(const DxdNodeRef*, const char*, const char*, CDDAttribute*) {
  return E_FAIL;
}
HRESULT CDeviceModel::GetOptionAttributeObject(const char*, const char*, const char*, CDDAttribute*) {
  return E_FAIL;
}
HRESULT CDeviceModel::SaveSettings(HANDLE, DWORD) { return S_OK; }
HRESULT CDeviceModel::LoadSettings(HANDLE, DWORD) { return S_OK; }
void CDeviceModel::BindPublicDevmode(DEVMODEW*) {}
void CDeviceModel::BindPrivateDevmode(void*, DWORD) {}
void CDeviceModel::BindPsHelper(IPrintCoreHelperPS*) {}
void CDeviceModel::BindUniHelper(IPrintCoreHelperUni*) {}
void CDeviceModel::SaveFavorite(HANDLE, std::u16string* name) {
  if (name) name->clear();
}
void CDeviceModel::LoadFavorite(HANDLE, std::u16string* name) {
  if (name) name->clear();
}
HRESULT CDeviceModel::EnumDeviceFonts(OptionList*, DWORD*) { return E_FAIL; }
HRESULT CDeviceModel::ReservedFont() { return E_FAIL; }
HRESULT CDeviceModel::GetDeviceFontAttribute(const char*, const char*, DWORD*, const BYTE**, DWORD*) {
  return E_FAIL;
}
HRESULT CDeviceModel::GetDeviceFontAttributeObject(const char*, const char*, CDDAttribute*) { return E_FAIL; }
DWORD CDeviceModel::GetStorageClass(DWORD, const char*) { return 3; }

// ---- Container ----

namespace {
CDeviceModel* MakeGpdModel(IPrintCoreHelperUni* helper) { return new CDeviceModel_Gpd(helper); }
CDeviceModel* MakePpdModel(IPrintCoreHelperPS* helper) { return new CDeviceModel_Ppd(helper); }
}  // namespace

CoreModelFactory& GetCoreModelFactory() {
  static CoreModelFactory factory{&MakeGpdModel, &MakePpdModel};
  return factory;
}

CDeviceModelContainer::~CDeviceModelContainer() { DeleteModels(); }

void CDeviceModelContainer::DeleteModels() { models_.clear(); }

void CDeviceModelContainer::CreateGpdModel(IPrintCoreHelperUni* helper) {
  if (GetModel(1)) return;
  const auto make = GetCoreModelFactory().makeGpd;
  if (!make) return;
  models_[1].reset(make(helper));
  gpd_ = 1;
}

void CDeviceModelContainer::CreatePpdModel(IPrintCoreHelperPS* helper) {
  if (GetModel(1)) return;
  const auto make = GetCoreModelFactory().makePpd;
  if (!make) return;
  models_[1].reset(make(helper));
  gpd_ = 0;
}

void CDeviceModelContainer::AttachPlugInModel(CDeviceDescription_PlugIn* description, void* privateDevmode,
                                              DWORD bytes, HANDLE printer, DWORD coreKind) {
  if (!GetModel(0))
    models_[0] = std::make_unique<CDeviceModel_PlugIn>(description, privateDevmode, bytes, printer, coreKind);
  models_[0]->BindPrivateDevmode(privateDevmode, bytes);
}

void CDeviceModelContainer::CreatePublicModel(DEVMODEW* devmode) {
  if (!GetModel(2)) models_[2] = std::make_unique<CDeviceModel_public>(devmode);
}

CDeviceModel* CDeviceModelContainer::GetModel(DWORD index) const {
  auto it = models_.find(index);
  return it == models_.end() ? nullptr : it->second.get();
}

void CDeviceModelContainer::SetModel(DWORD index, CDeviceModel* model) {
  if (!GetModel(index)) models_[index].reset(model);
}

bool CDeviceModelContainer::IsGpd() const { return gpd_ != 0; }

void CDeviceModelContainer::BindPublicDevmode(DEVMODEW* devmode) {
  if (CDeviceModel* m = GetModel(2)) {
    m->BindPublicDevmode(devmode);
  } else {
    CreatePublicModel(devmode);
  }
}

void CDeviceModelContainer::BindPrivateDevmode(void* privateDevmode, DWORD bytes) {
  if (CDeviceModel* m = GetModel(0)) m->BindPrivateDevmode(privateDevmode, bytes);
}

void CDeviceModelContainer::BindPsHelper(IPrintCoreHelperPS* helper) {
  if (CDeviceModel* m = GetModel(1)) {
    m->BindPsHelper(helper);
  } else {
    CreatePpdModel(helper);
  }
}

void CDeviceModelContainer::BindUniHelper(IPrintCoreHelperUni* helper) {
  if (CDeviceModel* m = GetModel(1)) {
    m->BindUniHelper(helper);
  } else {
    CreateGpdModel(helper);
  }
}

}  // namespace Qvpf
