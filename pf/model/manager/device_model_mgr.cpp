#include "model/manager/device_model_mgr.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "constraint/handler/cst_handler.h"
#include "description/customize/customize.h"
#include "description/driver/driver_files.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/driver_customize_info.h"
#include "model/feature/feature.h"
#include "model/name_equal.h"
#include "storage/settings/operation_kind.h"
#include "storage/userreg/printer_user_keys.h"

namespace Qvpf {

CDeviceModelMgr::CDeviceModelMgr() = default;

CDeviceModelMgr::~CDeviceModelMgr() {
  // The handler's view reads the features, and features answer through the
  // models: they go first.
  cst_.reset();
  features_.clear();
  tmb_.reset();
  dme_.reset();
}

CFeature* CDeviceModelMgr::FindFeature(const char* feature) const {
  if (!feature) return nullptr;
  auto it = features_.find(feature);
  return it == features_.end() ? nullptr : it->second.get();
}

bool CDeviceModelMgr::PpdFallback() const { return initialized_ && container_.GetModel(1) && !container_.IsGpd(); }

// ---- Building and rebinding ----

HRESULT CDeviceModelMgr::Initialize(BYTE mode) {
  initialized_ = 0;
  mode_ = mode;
  if (!featureList_.empty()) {
    if (psHelper_) container_.BindPsHelper(psHelper_);
    if (uniHelper_) container_.BindUniHelper(uniHelper_);
    container_.BindPublicDevmode(publicDevmode_);
    container_.BindPrivateDevmode(privateDevmode_, privateBytes_);
    initialized_ = 1;
    return S_OK;
  }
  container_.DeleteModels();
  if (publicDevmode_) container_.CreatePublicModel(publicDevmode_);
  if (psHelper_) {
    container_.CreatePpdModel(psHelper_);
    coreKind_ = kCorePostScript;
  }
  if (uniHelper_) {
    container_.CreateGpdModel(uniHelper_);
    coreKind_ = kCoreUnidrv;
  }
  if (description_) container_.AttachPlugInModel(description_, privateDevmode_, privateBytes_, printer_, coreKind_);
  if (!customizedChecked_) {
    CDriverCustomizeInfo info(this, nullptr, printer_);
    customized_ = info.GetCustomizedDriverState() ? 1 : 0;
    customizedChecked_ = true;
  }
  if (!BuildFeatures()) {
    // A failed build leaves nothing half made: the next call builds again.
    features_.clear();
    featureList_.clear();
    coreNames_.clear();
    return E_FAIL;
  }
  if (!tmb_) tmb_ = std::make_unique<CTmbInfo>(*this);
  if (!dme_) {
    // Kept even without a table: the file is read once per manager.
    const std::u16string cfg = printer_ ? FindDependentFile(printer_, u".cfg") : std::u16string();
    dme_ = std::make_unique<DmeTableHolder>(DmeLoadConfig(cfg.c_str()));
  }
  initialized_ = 1;
  return S_OK;
}

// The emulation is active when the pre-configuration file has its section
// (the table's "enabled"): a missing file or section makes it inactive.
bool CDeviceModelMgr::IsDevmodeEmulationOn() {
  std::string option;
  const bool off = GetOption("DevmodeEmulation", &option) == S_OK && option == "Off";
  return !off && dme_ && dme_->table && dme_->table->enabled == 1;
}

HRESULT CDeviceModelMgr::Rebind(BYTE mode) {
  initialized_ = 0;
  mode_ = mode;
  if (featureList_.empty()) return E_FAIL;
  return Initialize(mode);
}

// ---- Options ----

HRESULT CDeviceModelMgr::GetBinaryValue(const std::string& feature, BYTE* buffer, DWORD* size) {
  CFeature* f = FindFeature(feature.c_str());
  return f ? f->GetBinaryValue(buffer, size) : E_FAIL;
}

HRESULT CDeviceModelMgr::GetOptionRaw(const char* feature, const char** option) {
  if (!feature || !option) return E_FAIL;
  if (CFeature* f = FindFeature(feature)) return f->GetCurrentOption(option);
  if (!PpdFallback()) return E_FAIL;
  return container_.GetModel(1)->GetOption(feature, option);
}

HRESULT CDeviceModelMgr::GetDevmodeOptionRaw(const DEVMODEW* devmode, DWORD size, const char* feature,
                                             const char** option) {
  if (!feature || !option) return E_FAIL;
  if (CFeature* f = FindFeature(feature)) return f->GetDevmodeOption(devmode, size, option);
  if (!PpdFallback()) return E_FAIL;
  return container_.GetModel(1)->GetDevmodeOption(devmode, size, feature, option);
}

HRESULT CDeviceModelMgr::GetOption(const std::string& feature, std::string* out) {
  const char* option = nullptr;
  if (GetOptionRaw(feature.c_str(), &option) != S_OK || !option) {
    if (out) out->clear();
    return E_FAIL;
  }
  if (out) *out = option;
  return S_OK;
}

HRESULT CDeviceModelMgr::GetOptionW(const std::string& feature, std::u16string* out) {
  const char* option = nullptr;
  if (GetOptionRaw(feature.c_str(), &option) != S_OK || !option) return E_FAIL;
  const std::u16string wide = Utf8ToWString(option);
  if (wide.empty() && *option) return E_FAIL;
  if (out) *out = wide;
  return S_OK;
}

HRESULT CDeviceModelMgr::GetOptionInt(const std::string& feature, int* out) {
  const char* option = nullptr;
  if (GetOptionRaw(feature.c_str(), &option) != S_OK || !option) {
    if (out) *out = 0;
    return E_FAIL;
  }
  if (out) *out = std::atoi(option);
  return S_OK;
}

HRESULT CDeviceModelMgr::SetOptionsRaw(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                       const FeatureOptionPair* pairs, DWORD count, DWORD* written, DWORD* result) {
  if (!pairs || count == 0) return E_FAIL;
  CFeature* f = FindFeature(pairs[0].pszFeature);
  return f ? f->SetOptions(devmode, size, resolveConflicts, pairs, count, written, result) : E_FAIL;
}

HRESULT CDeviceModelMgr::SetBinaryValue(const std::string& feature, const BYTE* data, DWORD size) {
  CFeature* f = FindFeature(feature.c_str());
  return f ? f->SetBinaryValue(data, size) : E_FAIL;
}

HRESULT CDeviceModelMgr::SetOptionW(const std::string& feature, const std::u16string& option) {
  // The empty text is a value (a cleared text box); only a text that does
  // not convert fails.
  const std::u16string_view text(option.c_str());
  const std::string narrow = WStringToUtf8(text);
  if (narrow.empty() && !text.empty()) return E_FAIL;
  DWORD result = 0;
  return SetOptionRaw(feature.c_str(), narrow.c_str(), &result);
}

HRESULT CDeviceModelMgr::SetOptionInt(const std::string& feature, int value) {
  DWORD result = 0;
  return SetOptionRaw(feature.c_str(), std::to_string(value).c_str(), &result);
}

HRESULT CDeviceModelMgr::SetOption(const std::string& feature, const std::string& option) {
  DWORD result = 0;
  return SetOptionRaw(feature.c_str(), option.c_str(), &result) == S_OK ? S_OK : E_FAIL;
}

HRESULT CDeviceModelMgr::SetOptionPair(const FeatureOptionPair* pair, DWORD* result) {
  if (!pair) return E_FAIL;
  if (CFeature* f = FindFeature(pair->pszFeature)) return f->SetCurrentOption(pair->pszOption, result);
  if (!PpdFallback()) return E_FAIL;
  return container_.GetModel(1)->SetOption(pair, result);
}

HRESULT CDeviceModelMgr::SetOptionRaw(const char* feature, const char* option, DWORD* result) {
  const FeatureOptionPair pair{feature, option};
  return SetOptionPair(&pair, result);
}

HRESULT CDeviceModelMgr::SetOneOption(DEVMODEW* devmode, DWORD size, const char* feature, const char* option) {
  const FeatureOptionPair pair{feature, option};
  DWORD written = 0, result = 0;
  return SetOptionsRaw(devmode, size, FALSE, &pair, 1, &written, &result);
}

// ---- Enumeration ----

HRESULT CDeviceModelMgr::EnumFeaturesRaw(OptionList* list, DWORD* count) {
  if (!list || !count) return E_INVALIDARG;
  *list = featureList_.data();
  *count = static_cast<DWORD>(featureList_.size());
  return S_OK;
}

HRESULT CDeviceModelMgr::EnumFeatures(std::vector<std::string>* out) {
  if (!out) return E_INVALIDARG;
  out->insert(out->end(), featureList_.begin(), featureList_.end());
  return S_OK;
}

HRESULT CDeviceModelMgr::EnumFeatureList(std::list<std::string>* out) {
  if (!out) return E_INVALIDARG;
  out->insert(out->end(), featureList_.begin(), featureList_.end());
  return S_OK;
}

HRESULT CDeviceModelMgr::EnumOptionsRaw(const char* feature, OptionList* list, DWORD* count, DWORD flags) {
  if (!feature || !list || !count) return E_INVALIDARG;
  CFeature* f = FindFeature(feature);
  return f ? f->GetOptionList(list, count, flags) : E_FAIL;
}

HRESULT CDeviceModelMgr::EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD flags) {
  OptionList list = nullptr;
  DWORD count = 0;
  const HRESULT hr = EnumOptionsRaw(feature.c_str(), &list, &count, flags);
  if (hr != S_OK || !out) return hr;
  out->insert(out->end(), list, list + count);
  return S_OK;
}

HRESULT CDeviceModelMgr::EnumOptionList(const std::string& feature, std::list<std::string>* out, DWORD flags) {
  OptionList list = nullptr;
  DWORD count = 0;
  const HRESULT hr = EnumOptionsRaw(feature.c_str(), &list, &count, flags);
  if (hr != S_OK || !out) return hr;
  out->insert(out->end(), list, list + count);
  return S_OK;
}

// ---- Attributes ----

HRESULT CDeviceModelMgr::GetGlobalAttributeRaw(const char* keyword, DWORD* type, const BYTE** data, DWORD* size) {
  HRESULT last = E_FAIL;
  for (DWORD index = 0; index < 3; ++index) {
    CDeviceModel* model = container_.GetModel(index);
    if (!model) continue;
    last = model->GetGlobalAttribute(keyword, type, data, size);
    if (last == S_OK) return S_OK;
  }
  return last;
}

HRESULT CDeviceModelMgr::GetGlobalAttributeObject(const char* keyword, CDDAttribute* out) {
  CDeviceModel* model = container_.GetModel(0);
  return model ? model->GetGlobalAttributeObject(keyword, out) : E_FAIL;
}

HRESULT CDeviceModelMgr::GetFeatureAttributeRaw(const char* feature, const char* keyword, DWORD* type,
                                                const BYTE** data, DWORD* size) {
  if (CFeature* f = FindFeature(feature)) return f->QueryAttribute(keyword, type, data, size);
  CDeviceModel* core = container_.GetModel(1);
  return core ? core->GetFeatureAttribute(feature, keyword, type, data, size) : E_FAIL;
}

HRESULT CDeviceModelMgr::GetOptionAttributeRaw(const char* feature, const char* option, const char* keyword,
                                               DWORD* type, const BYTE** data, DWORD* size) {
  if (CFeature* f = FindFeature(feature)) return f->GetOptionAttribute(option, keyword, type, data, size);
  CDeviceModel* core = container_.GetModel(1);
  return core ? core->GetOptionAttribute(feature, option, keyword, type, data, size) : E_FAIL;
}

DWORD CDeviceModelMgr::GetFeatureType(const std::string& feature) { return GetFeatureTypeRaw(feature.c_str()); }

DWORD CDeviceModelMgr::GetFeatureTypeRaw(const char* feature) {
  CFeature* f = FindFeature(feature);
  return f ? f->GetFeatureType() : 0;
}

DWORD CDeviceModelMgr::GetInputType(const std::string& feature) { return GetInputTypeRaw(feature.c_str()); }

DWORD CDeviceModelMgr::GetInputTypeRaw(const char* feature) {
  CFeature* f = FindFeature(feature);
  return f ? f->GetInputType() : 11;
}

DWORD CDeviceModelMgr::GetOptionIndex(const std::string& feature, const std::string& option) {
  return GetOptionIndexRaw(feature.c_str(), option.c_str());
}

DWORD CDeviceModelMgr::GetOptionIndexRaw(const char* feature, const char* option) {
  CFeature* f = FindFeature(feature);
  OptionList list = nullptr;
  DWORD count = 0;
  if (!f || f->GetOptionList(&list, &count) != S_OK || count == 0) return 0;
  for (DWORD i = 0; i < count; ++i)
    if (NamesEqual(list[i], option)) return i;
  return count;
}

HRESULT CDeviceModelMgr::GetFeatureDisplayNameRaw(const char* feature, LPCWSTR* out) {
  if (!feature || !out) return E_INVALIDARG;
  CFeature* f = FindFeature(feature);
  if (!f) return E_FAIL;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  const HRESULT hr = f->QueryAttribute("DisplayName", &type, &data, &size);
  if (hr != S_OK) return hr;
  if (type != kAttrWide || !data) return E_FAIL;
  *out = reinterpret_cast<LPCWSTR>(data);
  return S_OK;
}

HRESULT CDeviceModelMgr::GetOptionDisplayNameRaw(const char* feature, const char* option, LPCWSTR* out) {
  if (!feature || !option || !out) return E_INVALIDARG;
  CFeature* f = FindFeature(feature);
  if (!f) return E_FAIL;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  const HRESULT hr = f->GetOptionAttribute(option, "DisplayName", &type, &data, &size);
  if (hr != S_OK) return hr;
  if (type != kAttrWide || !data) return E_FAIL;
  *out = reinterpret_cast<LPCWSTR>(data);
  return S_OK;
}

bool CDeviceModelMgr::GetFeatureDisplayName(const std::string& feature, std::u16string* out) {
  LPCWSTR text = nullptr;
  if (GetFeatureDisplayNameRaw(feature.c_str(), &text) != S_OK) return false;
  if (out) *out = text;
  return true;
}

bool CDeviceModelMgr::GetOptionDisplayName(const std::string& feature, const std::string& option,
                                           std::u16string* out) {
  LPCWSTR text = nullptr;
  if (GetOptionDisplayNameRaw(feature.c_str(), option.c_str(), &text) != S_OK) return false;
  if (out) *out = text;
  return true;
}

// ---- Snapshot, storage and resets ----

std::unique_ptr<OptionSnapshot> CDeviceModelMgr::TakeSnapshot() {
  auto snapshot = std::make_unique<OptionSnapshot>();
  for (const char* feature : featureList_) {
    const char* option = nullptr;
    if (GetOptionRaw(feature, &option) == S_OK && option) (*snapshot)[feature] = option;
  }
  return snapshot;
}

void CDeviceModelMgr::RestoreSnapshot(const OptionSnapshot& snapshot) {
  for (const auto& [feature, option] : snapshot) {
    std::string current;
    // The zoom value is set again even when unchanged: setting it updates
    // what depends on it.
    if (GetOption(feature, &current) != S_OK || current != option || feature == "SpecifyZoomValue")
      SetOption(feature, option);
  }
}

HRESULT CDeviceModelMgr::SaveSettings(HANDLE target, DWORD kind) {
  std::u16string name;
  if (kind == kOpFavorite && GetOptionW("SettingName", &name) == S_OK) {
    // A favourite the list could never show is not made.
    if (!IsListableFavoriteName(name)) return E_INVALIDARG;
    if (CDeviceModel* m = container_.GetModel(2)) m->SaveFavorite(target, &name);
    if (GetOptionW("SettingName", &name) == S_OK)
      if (CDeviceModel* m = container_.GetModel(1)) m->SaveFavorite(target, &name);
  }
  CDeviceModel* plugIn = container_.GetModel(0);
  return plugIn ? plugIn->SaveSettings(target, kind) : E_FAIL;
}

void CDeviceModelMgr::LoadSettings(HANDLE source, DWORD kind, bool markChanged, bool paperReset) {
  std::u16string name;
  if (kind == kOpFavorite && GetOptionW("SettingName", &name) == S_OK) {
    if (CDeviceModel* m = container_.GetModel(2)) m->LoadFavorite(source, &name);
    if (GetOptionW("SettingName", &name) == S_OK)
      if (CDeviceModel* m = container_.GetModel(1)) m->LoadFavorite(source, &name);
  }
  if (CDeviceModel* plugIn = container_.GetModel(0)) plugIn->LoadSettings(source, kind);
  ResetSettings(kind, paperReset);
  if (markChanged) changed_ = 1;
  storageIndex_ = static_cast<int>(kind);
}

void CDeviceModelMgr::ResetToDefault(const std::string& feature) {
  CFeature* f = FindFeature(feature.c_str());
  if (!f) return;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  // Without a readable default the current option stays.
  if (f->QueryAttribute("DefaultOption", &type, &data, &size) != S_OK || !data) return;
  // A binary default (the watermark font) is a value, not an option text.
  if (type == kAttrBinary) {
    SetBinaryValue(feature, data, size);
    return;
  }
  if (type != kAttrText) return;
  const std::string option = reinterpret_cast<const char*>(data);
  SetOption(feature, option);
}

void CDeviceModelMgr::ResetIfCustomized(const std::string& feature) {
  CCustomizeInfo info(this);
  if (info.HasCustomDefault(feature.c_str())) ResetToDefault(feature);
}

void CDeviceModelMgr::ResetCustomizedFeatures() {
  std::vector<std::string> keywords;
  for (const auto& entry : features_) keywords.push_back(entry.first);
  for (const auto& keyword : keywords) ResetIfCustomized(keyword);
}

void CDeviceModelMgr::ResetTemporaryCustomizedFeatures() {
  std::vector<std::string> keywords;
  for (const auto& entry : features_) keywords.push_back(entry.first);
  for (const auto& keyword : keywords) {
    std::vector<std::string> values;
    if (GetFeatureAttribute(keyword, "*OEMDataType:", &values) == S_OK && !values.empty() &&
        values.front() == "TEMPORARY")
      ResetIfCustomized(keyword);
  }
}

void CDeviceModelMgr::ResetFeaturesOfKind(DWORD kind, bool paperReset) {
  static constexpr const char* kKindFeatures[] = {"AccountingSystem", "Oskel_IF_Version", "JobMon_IF_Version",
                                                  "wmLogfont",        "FormFolder",       "RegionalPaperSetting",
                                                  "SwitchPaperSize"};
  static constexpr DWORD kKindIndexes[] = {1, 1, 1, 5, 5, 7, 7};
  if (kind == kOpDefaults) {
    for (const char* feature : kKindFeatures) ResetToDefault(feature);
    return;
  }
  if (kind == kOpPrinterData) {
    CDeviceModel* plugIn = container_.GetModel(0);
    for (size_t i = 0; i < std::size(kKindFeatures); ++i) {
      const char* feature = kKindFeatures[i];
      const bool always = NamesEqual(feature, "Oskel_IF_Version") || NamesEqual(feature, "JobMon_IF_Version");
      const DWORD state = plugIn ? plugIn->GetStorageClass(kKindIndexes[i], feature) : 3;
      if (always || state == 0 || state == 3) ResetToDefault(feature);
    }
    return;
  }
  if (paperReset || kind == kOpPrinterDefaults || kind == kOpPreferences || kind == kOpDocumentProperties) {
    for (const char* feature : {"SPPaperSize", "SPPaperSize2nd", "wmPreviewPaperSize", "Units"})
      ResetToDefault(feature);
  }
}

void CDeviceModelMgr::ResetSettings(DWORD kind, bool paperReset) {
  ResetFeaturesOfKind(kind, paperReset);
  if (!customized_) return;
  if (kind == kOpDefaults || kind == kOpPrinterData) {
    ResetCustomizedFeatures();
  } else {
    ResetTemporaryCustomizedFeatures();
  }
}

// ---- Fonts ----

HRESULT CDeviceModelMgr::GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) {
  CDeviceModel* core = container_.GetModel(1);
  return core ? core->GetFontSubstitution(trueTypeName, deviceName) : E_FAIL;
}

HRESULT CDeviceModelMgr::SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) {
  CDeviceModel* core = container_.GetModel(1);
  return core ? core->SetFontSubstitution(trueTypeName, deviceName) : E_FAIL;
}

HRESULT CDeviceModelMgr::EnumDeviceFonts(std::vector<std::string>* out) {
  CDeviceModel* plugIn = container_.GetModel(0);
  OptionList list = nullptr;
  DWORD count = 0;
  if (!plugIn || plugIn->EnumDeviceFonts(&list, &count) != S_OK) return E_FAIL;
  if (out && list) out->insert(out->end(), list, list + count);
  return S_OK;
}

HRESULT CDeviceModelMgr::GetDeviceFontNameId(const std::string& font, DWORD* id) {
  CDeviceModel* plugIn = container_.GetModel(0);
  CDDAttribute attribute;
  if (!plugIn || plugIn->GetDeviceFontAttributeObject(font.c_str(), "*SubstFont:", &attribute) != S_OK)
    return E_FAIL;
  std::string text;
  if (attribute.GetValue("*rcNameID:", &text) != S_OK) return E_FAIL;
  if (id) *id = static_cast<DWORD>(std::strtoul(text.c_str(), nullptr, 10));
  return S_OK;
}

HRESULT CDeviceModelMgr::GetDeviceFontAttributeRaw(const char* font, const char* keyword, DWORD* type,
                                                   const BYTE** data, DWORD* size) {
  CDeviceModel* plugIn = container_.GetModel(0);
  return plugIn ? plugIn->GetDeviceFontAttribute(font, keyword, type, data, size) : E_FAIL;
}

HRESULT CDeviceModelMgr::GetDeviceFontAttribute(const std::string& font, const std::string& keyword,
                                                std::vector<std::string>* values) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  const HRESULT hr = GetDeviceFontAttributeRaw(font.c_str(), keyword.c_str(), &type, &data, &size);
  if (hr != S_OK) return hr;
  if (values && data) {
    if (type == kAttrWide) {
      values->push_back(WStringToUtf8(reinterpret_cast<const char16_t*>(data)));
    } else {
      values->emplace_back(reinterpret_cast<const char*>(data));
    }
  }
  return S_OK;
}

}  // namespace Qvpf
