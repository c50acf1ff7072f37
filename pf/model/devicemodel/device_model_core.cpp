#include "model/devicemodel/device_model_core.h"

#include <algorithm>
#include <cstring>

#include "description/text/string_convert.h"
#include "model/name_equal.h"
#include "storage/userreg/printer_user_keys.h"
#include "velwin/utf.h"

namespace Qvpf {
namespace {

static_assert(sizeof(FeatureOptionPair) == sizeof(PRINT_FEATURE_OPTION));

std::vector<PRINT_FEATURE_OPTION> CorePairs(const FeatureOptionPair* pairs, DWORD count) {
  std::vector<PRINT_FEATURE_OPTION> out;
  if (pairs)
    for (DWORD i = 0; i < count; ++i) out.push_back({pairs[i].pszFeature, pairs[i].pszOption});
  return out;
}

constexpr const char* kPublicKeywords[] = {
    "DMFields", "dmPaperSize", "PaperLength", "PaperWidth", "dmFormName", "InputBin",
    "AppZoomValue", "Copies", "ColorMode", "TTOption", "ICMMethod", "ICMIntent",
    "Orientation", "Duplex", "Collate", "PaperType", "PrintQuality", "YResolution",
};

}  // namespace

HRESULT CDeviceModel_GpdPpd::EnumFeatures(OptionList* list, DWORD* count) {
  if (!helper_) return E_FAIL;
  PCSTR* names = nullptr;
  const HRESULT hr = helper_->EnumFeatures(&names, count);
  if (hr == S_OK && list) *list = names;
  return hr;
}

HRESULT CDeviceModel_GpdPpd::EnumOptions(const char* feature, OptionList* list, DWORD* count) {
  if (!helper_) return E_FAIL;
  PCSTR* names = nullptr;
  const HRESULT hr = helper_->EnumOptions(feature, &names, count);
  if (hr == S_OK && list) *list = names;
  return hr;
}

HRESULT CDeviceModel_GpdPpd::GetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR* deviceName) {
  return helper_ ? helper_->GetFontSubstitution(trueTypeName, deviceName) : E_FAIL;
}

HRESULT CDeviceModel_GpdPpd::SetFontSubstitution(LPCWSTR trueTypeName, LPCWSTR deviceName) {
  return helper_ ? helper_->SetFontSubstitution(trueTypeName, deviceName) : E_FAIL;
}

HRESULT CDeviceModel_GpdPpd::GetOption(const char* feature, const char** option) {
  return helper_ ? helper_->GetOption(nullptr, 0, feature, option) : E_FAIL;
}

HRESULT CDeviceModel_GpdPpd::GetDevmodeOption(const DEVMODEW* devmode, DWORD size, const char* feature,
                                              const char** option) {
  return helper_ ? helper_->GetOption(devmode, size, feature, option) : E_FAIL;
}

HRESULT CDeviceModel_GpdPpd::SetOption(const FeatureOptionPair* pair, DWORD* result) {
  if (!helper_ || !pair) return E_FAIL;
  const PRINT_FEATURE_OPTION core{pair->pszFeature, pair->pszOption};
  DWORD written = 0;
  return helper_->SetOptions(nullptr, 0, TRUE, &core, 1, &written, result);
}

HRESULT CDeviceModel_GpdPpd::SetOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                        const FeatureOptionPair* pairs, DWORD count, DWORD* written,
                                        DWORD* result) {
  if (!helper_) return E_FAIL;
  const auto core = CorePairs(pairs, count);
  return helper_->SetOptions(devmode, size, resolveConflicts, core.empty() ? nullptr : core.data(), count, written,
                             result);
}

HRESULT CDeviceModel_GpdPpd::GetFeatureAttribute(const char*, const char*, DWORD*, const BYTE**, DWORD*) {
  return E_NOTIMPL;
}
HRESULT CDeviceModel_GpdPpd::GetGlobalAttribute(const char*, DWORD*, const BYTE**, DWORD*) { return E_NOTIMPL; }
HRESULT CDeviceModel_GpdPpd::GetOptionAttribute(const char*, const char*, const char*, DWORD*, const BYTE**,
                                                DWORD*) {
  return E_NOTIMPL;
}

HRESULT CDeviceModel_GpdPpd::KeepWide(const char* text, DWORD* type, const BYTE** data, DWORD* size) {
  std::u16string wide;
  if (!text || !velwin::ToUtf16Strict(text, &wide)) return E_FAIL;
  auto buffer = std::make_unique<char16_t[]>(wide.size() + 1);
  std::memcpy(buffer.get(), wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  if (type) *type = kAttrWide;
  if (data) *data = reinterpret_cast<const BYTE*>(buffer.get());
  if (size) *size = static_cast<DWORD>(2 * wide.size() + 2);
  names_.push_back(std::move(buffer));
  return S_OK;
}

bool CDeviceModel_GpdPpd::GetSaveableFeatures(std::vector<std::string>* out) {
  out->clear();
  OptionList names = nullptr;
  DWORD count = 0;
  if (EnumFeatures(&names, &count) != S_OK || !names) return false;
  out->assign(names, names + count);
  for (const char* keyword : kPublicKeywords) {
    auto it = std::find(out->begin(), out->end(), keyword);
    if (it != out->end()) out->erase(it);
  }
  std::erase_if(*out, [&](const std::string& feature) {
    DWORD type = 0, size = 0;
    const BYTE* data = nullptr;
    return GetFeatureAttribute(feature.c_str(), "OpenGroupType", &type, &data, &size) == S_OK && data &&
           NamesEqual(reinterpret_cast<const char*>(data), "InstallableOptions");
  });
  return true;
}

void CDeviceModel_GpdPpd::SaveFavorite(HANDLE printer, std::u16string* name) {
  if (!name) return;
  std::vector<std::string> features;
  if (printer && !name->empty() && GetSaveableFeatures(&features)) {
    const std::u16string key = MakeFavoriteSubKey(*name);
    for (const std::string& feature : features) {
      const char* option = nullptr;
      if (GetOption(feature.c_str(), &option) != S_OK || !option) continue;
      WritePrinterUserString(printer, key, Utf8ToWString(feature), Utf8ToWString(option));
    }
  }
  name->clear();
}

void CDeviceModel_GpdPpd::LoadFavorite(HANDLE printer, std::u16string* name) {
  if (!name) return;
  std::vector<std::string> features;
  if (printer && !name->empty() && GetSaveableFeatures(&features)) {
    const std::u16string key = MakeFavoriteSubKey(*name);
    for (const std::string& feature : features) {
      std::u16string value;
      if (!ReadPrinterUserString(printer, key, Utf8ToWString(feature), &value)) continue;
      const std::string option = WStringToUtf8(value);
      const FeatureOptionPair pair{feature.c_str(), option.c_str()};
      DWORD result = 0;
      SetOption(&pair, &result);
    }
  }
  name->clear();
}

// ---- PostScript core ----

HRESULT CDeviceModel_Ppd::GetGlobalAttribute(const char* attribute, DWORD* type, const BYTE** data, DWORD* size) {
  if (!ps_) return E_FAIL;
  PBYTE bytes = nullptr;
  const HRESULT hr = ps_->GetGlobalAttribute(attribute, type, &bytes, size);
  if (data) *data = bytes;
  return hr;
}

HRESULT CDeviceModel_Ppd::GetFeatureAttribute(const char* feature, const char* attribute, DWORD* type,
                                              const BYTE** data, DWORD* size) {
  // Core features named with "%" have no display name of their own.
  if (feature && feature[0] == '%' && NamesEqual(attribute, "DisplayName") && KeepWide(feature, type, data, size) == S_OK)
    return S_OK;
  if (!ps_) return E_FAIL;
  PBYTE bytes = nullptr;
  const HRESULT hr = ps_->GetFeatureAttribute(feature, attribute, type, &bytes, size);
  if (data) *data = bytes;
  return hr;
}

HRESULT CDeviceModel_Ppd::GetOptionAttribute(const char* feature, const char* option, const char* attribute,
                                             DWORD* type, const BYTE** data, DWORD* size) {
  if (feature && feature[0] == '%' && NamesEqual(attribute, "DisplayName") && KeepWide(option, type, data, size) == S_OK)
    return S_OK;
  if (!ps_) return E_FAIL;
  PBYTE bytes = nullptr;
  const HRESULT hr = ps_->GetOptionAttribute(feature, option, attribute, type, &bytes, size);
  if (data) *data = bytes;
  return hr;
}

}  // namespace Qvpf
