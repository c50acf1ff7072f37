#include "ddm/manager/simple_map.h"

#include <cstdlib>
#include <cstring>

#include "ddm/manager/ddm_feature.h"
#include "ddm/manager/ddm_manager.h"
#include "description/text/string_convert.h"

namespace Qvpf {

LOGFONTW LogFontAToW(const LOGFONTA& font) {
  LOGFONTW wide{};
  std::memcpy(&wide, &font, offsetof(LOGFONTA, lfFaceName));
  const std::u16string face = AnsiToWString(std::string_view(font.lfFaceName, strnlen(font.lfFaceName, 32)));
  std::memcpy(wide.lfFaceName, face.data(), std::min<size_t>(face.size(), 31) * sizeof(WCHAR));
  return wide;
}

LOGFONTA LogFontWToA(const LOGFONTW& font) {
  LOGFONTA narrow{};
  std::memcpy(&narrow, &font, offsetof(LOGFONTA, lfFaceName));
  size_t length = 0;
  while (length < 32 && font.lfFaceName[length]) ++length;
  const std::string face = WStringToAnsi(std::u16string_view(font.lfFaceName, length));
  std::memcpy(narrow.lfFaceName, face.data(), std::min<size_t>(face.size(), 31));
  return narrow;
}

CDdmAdapter_SimpleMap::CDdmAdapter_SimpleMap(CDeviceModelMgrDdm* owner, CDdmFeature* features)
    : CDdmAdapter(owner, kDdmOwnKind, 0), features_(features) {}

void CDdmAdapter_SimpleMap::GetIdList(DdmIdList* list) { features_->GetIdList(list, kDdmOwnKind); }

bool CDdmAdapter_SimpleMap::GetSettingInfo(WORD id, std::string* feature, int* kind, int* byteSize) {
  return features_->GetSettingInfo(id, feature, kind, byteSize);
}

unsigned CDdmAdapter_SimpleMap::GetDataType(WORD id, int* type) {
  std::string feature;
  int kind = kDdmPickOne, bytes = 4;
  if (!features_->GetSettingInfo(id, &feature, &kind, &bytes)) kind = kDdmPickOne;
  switch (kind) {
    case kDdmPickOne:
    case kDdmInteger:
      if (type) *type = kDdmTypeInteger;
      return 4;
    case kDdmText:
      if (type) *type = kDdmTypeText;
      return static_cast<unsigned>(bytes) / 2;
    case kDdmFont:
      if (type) *type = kDdmTypeFont;
      return sizeof(LOGFONTA);
    default:
      return 0;
  }
}

HRESULT CDdmAdapter_SimpleMap::GetValue(DEVMODEW* context, DWORD scope, WORD id, int* value) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!features_->GetSettingInfo(id, &feature, &kind, &bytes)) return E_FAIL;
  if ((kind != kDdmPickOne && kind != kDdmInteger) || bytes >= 5 || !value) return E_FAIL;
  const char* option = nullptr;
  const HRESULT hr = owner_->GetDevmodeOptionRaw(context, scope, feature.c_str(), &option);
  if (hr != S_OK) return hr;
  if (!option) return S_OK;
  if (kind == kDdmInteger) {
    *value = static_cast<int>(std::strtol(option, nullptr, 10));
    return S_OK;
  }
  LONG mapped = 0;
  if (!features_->ValueForOption(id, option, &mapped)) return E_FAIL;
  *value = mapped;
  return S_OK;
}

HRESULT CDdmAdapter_SimpleMap::SetValue(DEVMODEW* context, DWORD scope, WORD id, int value) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!features_->GetSettingInfo(id, &feature, &kind, &bytes)) return E_FAIL;
  std::string option;
  if (kind == kDdmPickOne) {
    if (!features_->OptionForValue(id, value, &option)) return E_FAIL;
  } else if (kind == kDdmInteger) {
    option = std::to_string(value);
  } else {
    return E_FAIL;
  }
  return WriteOption(context, scope, feature.c_str(), option);
}

HRESULT CDdmAdapter_SimpleMap::GetStringW(DEVMODEW* context, DWORD scope, WORD id, std::u16string* text) {
  std::string feature;
  if (!features_->GetSettingInfo(id, &feature, nullptr, nullptr) || !text) return E_FAIL;
  const char* option = nullptr;
  const HRESULT hr = owner_->GetDevmodeOptionRaw(context, scope, feature.c_str(), &option);
  if (hr == S_OK) *text = option ? Utf8ToWString(option) : std::u16string();
  return hr;
}

HRESULT CDdmAdapter_SimpleMap::SetStringW(DEVMODEW* context, DWORD scope, WORD id, const std::u16string& text) {
  std::string feature;
  if (!features_->GetSettingInfo(id, &feature, nullptr, nullptr)) return E_FAIL;
  return WriteOption(context, scope, feature.c_str(), WStringToUtf8(text));
}

HRESULT CDdmAdapter_SimpleMap::SetLogFontW(WORD id, const LOGFONTW* font) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!font || !features_->GetSettingInfo(id, &feature, &kind, &bytes) || kind != kDdmFont) return E_FAIL;
  // The store keeps the wide record whatever the description's size says;
  // more than the record holds is never read.
  const DWORD size = static_cast<DWORD>(std::min<size_t>(bytes > 0 ? bytes : sizeof(LOGFONTW), sizeof(LOGFONTW)));
  return owner_->SetBinaryValue(feature, reinterpret_cast<const BYTE*>(font), size);
}

HRESULT CDdmAdapter_SimpleMap::GetLogFontW(WORD id, LOGFONTW* font) {
  std::string feature;
  int kind = 0, bytes = 0;
  if (!font || !features_->GetSettingInfo(id, &feature, &kind, &bytes) || kind != kDdmFont) return E_FAIL;
  LOGFONTW read{};
  DWORD size = static_cast<DWORD>(std::min<size_t>(bytes > 0 ? bytes : sizeof(LOGFONTW), sizeof(LOGFONTW)));
  const HRESULT hr = owner_->GetBinaryValue(feature, reinterpret_cast<BYTE*>(&read), &size);
  if (hr != S_OK) return hr;
  *font = read;
  return S_OK;
}

HRESULT CDdmAdapter_SimpleMap::SetLogFontA(WORD id, const LOGFONTA* font) {
  if (!font) return E_FAIL;
  const LOGFONTW wide = LogFontAToW(*font);
  return SetLogFontW(id, &wide);
}

HRESULT CDdmAdapter_SimpleMap::GetLogFontA(WORD id, LOGFONTA* font) {
  LOGFONTW wide{};
  if (!font || GetLogFontW(id, &wide) != S_OK) return E_FAIL;
  *font = LogFontWToA(wide);
  return S_OK;
}

bool CDdmAdapter_SimpleMap::GetValueList(WORD id, DdmValueList* values) {
  return features_->GetValueList(id, values);
}

}  // namespace Qvpf
