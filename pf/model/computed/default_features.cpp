// Features whose default the description alone does not decide: accounting,
// form folder, TrueType handling, preview colour, units, regional paper and
// the page-description language.
#include <cstring>

#include "description/preconfig/pre_config_info.h"
#include "description/text/string_convert.h"
#include "model/devicemodel/device_model_plugin.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"
#include "model/services/default_file_folder.h"
#include "model/services/paper_info.h"
#include "model/computed/computed_features.h"
#include "velwin/com.h"
#include "velwin/locale.h"

namespace Qvpf {
namespace {

// {F2A5AEC9-686E-4C95-BD6D-DD58DD40E3A7}
constexpr CLSID kHelperClass = {0xF2A5AEC9, 0x686E, 0x4C95, {0xBD, 0x6D, 0xDD, 0x58, 0xDD, 0x40, 0xE3, 0xA7}};
// {F8CEAD2F-BF3E-4DA0-A961-297414CFCA4C}
constexpr IID kHelperInterface = {0xF8CEAD2F, 0xBF3E, 0x4DA0, {0xA9, 0x61, 0x29, 0x74, 0x14, 0xCF, 0xCA, 0x4C}};

bool IsOption(IDeviceModelMgr* manager, const char* feature, const char* option) {
  std::string current;
  return manager->GetOption(feature, &current) == S_OK && current == option;
}

HRESULT AnswerText(const std::string& text, DWORD* type, const BYTE** data, DWORD* size) {
  if (type) *type = kAttrText;
  if (data) *data = reinterpret_cast<const BYTE*>(text.c_str());
  if (size) *size = static_cast<DWORD>(text.size() + 1);
  return S_OK;
}

HRESULT AnswerConstant(const char* text, DWORD* type, const BYTE** data, DWORD* size) {
  if (type) *type = kAttrText;
  if (data) *data = reinterpret_cast<const BYTE*>(text);
  if (size) *size = static_cast<DWORD>(std::strlen(text) + 1);
  return S_OK;
}

// The file's default for the key, else its enforced value.
bool PreConfigured(HANDLE printer, const char* key, std::string* value) {
  CPreConfigInfo info(printer, nullptr);
  return (info.GetDefaultValue(key, value) && !value->empty()) ||
         (info.GetEnforcedValue(key, value) && !value->empty());
}

void MakeRegionalDefault(IDeviceModelMgr* manager, const char* key, bool second, const char* fallback,
                         std::string* kept) {
  if (!kept->empty()) return;
  if (PreConfigured(manager->GetPrinter(), key, kept)) return;
  const RegionalDefaults* row = GetRegionalDefaults();
  *kept = row ? (second ? row->switchPaperSize : row->regionalPaperSetting) : fallback;
}

}  // namespace

bool IsHelperComServerInstalled() {
  if (FAILED(CoInitialize(nullptr))) return false;
  void* object = nullptr;
  bool installed = false;
  if (SUCCEEDED(CoCreateInstance(kHelperClass, nullptr, CLSCTX_INPROC_SERVER, kHelperInterface, &object)) && object) {
    static_cast<IUnknown*>(object)->Release();
    installed = true;
  }
  CoUninitialize();
  return installed;
}

HRESULT CFeature_AccountingSystem::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                       DWORD* size) {
  const HRESULT hr = CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  const char* featureSet = nullptr;
  if (!NamesEqual(attribute, "DefaultOption") || manager_->GetOptionRaw("pfsst_FeatureSet", &featureSet) != S_OK || !featureSet)
    return hr;
  if (NamesEqual(featureSet, "QV") && IsHelperComServerInstalled()) return hr;
  if (data) *data = reinterpret_cast<const BYTE*>(standard_.c_str());
  if (size) *size = static_cast<DWORD>(standard_.size() + 1);
  return hr;
}

HRESULT CFeature_FormFolder::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  if (folder_.empty())
    folder_ = WStringToUtf8(GetDefaultFileFolder(FeatureResourceRef(manager_->GetDescription(), 26105)));
  // Callers read the folder as text; saying so lets a reset store it.
  return AnswerText(folder_, type, data, size);
}

HRESULT CFeature_TrueTypeFont::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption") || !IsOption(manager_, "PDLKind", "PCL"))
    return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  // One key for "TrueTypeFont" and "TTOption" alike.
  if (default_.empty() && !PreConfigured(manager_->GetPrinter(), "TrueTypeFont", &default_))
    default_ = "UseTrueTypeFontReplacePrinterFont";
  return AnswerText(default_, type, data, size);
}

const char* CFeature_TrueTypeFont::GetLocaleDefaultOption() {
  DWORD country = 0;
  const bool tt = NamesEqual(keyword_, "TTOption");
  if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_ICOUNTRY | LOCALE_RETURN_NUMBER, reinterpret_cast<LPWSTR>(&country),
                     sizeof(country) / sizeof(WCHAR)) != 0 &&
      (country == 7 || country == 30 || country == 359))
    return tt ? "Bitmap" : "UseTrueTypeFont";
  return tt ? "SubDev" : "UseTrueTypeFontReplacePrinterFont";
}

HRESULT CFeature_PreviewInColor::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                     DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  const bool mono = IsOption(manager_, "ColorSwitch", "Mono") || IsOption(manager_, "OutputColor", "Gray");
  return AnswerConstant(mono ? "Off" : "On", type, data, size);
}

HRESULT CFeature_Units::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  if (default_.empty()) {
    WCHAR measure[2] = {};
    const bool metric = GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IMEASURE, measure, 2) != 0 && measure[0] == u'0';
    default_ = metric ? "Millimeter" : "Inches";
  }
  return AnswerText(default_, type, data, size);
}

HRESULT CFeature_RegionalPaperSetting::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                           DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  MakeRegionalDefault(manager_, "RegionalPaperSetting", false, "Legal13", &default_);
  return AnswerText(default_, type, data, size);
}

HRESULT CFeature_SwitchPaperSize::GetFeatureAttribute(const char* attribute, DWORD* type, const BYTE** data,
                                                      DWORD* size) {
  if (!NamesEqual(attribute, "DefaultOption")) return CFeature_PlugIn::GetFeatureAttribute(attribute, type, data, size);
  MakeRegionalDefault(manager_, "SwitchPaperSize", true, "Taiwan", &default_);
  return AnswerText(default_, type, data, size);
}

HRESULT CFeature_PDLKind::GetCurrentOption(const char** option) {
  const HRESULT hr = CFeature_PlugIn::GetCurrentOption(option);
  if (!FAILED(hr)) return hr;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  const HRESULT fallback = manager_->GetFeatureAttributeRaw("PDLKind", "*DefaultOption:", &type, &data, &size);
  if (!FAILED(fallback) && option) *option = reinterpret_cast<const char*>(data);
  return fallback;
}

}  // namespace Qvpf
