#include "description/dxd/lookup/dd_attribute.h"

#include <string_view>

#include "description/dxd/lookup/dxd_access.h"
#include "description/resource/resource_handler.h"
#include "description/text/string_convert.h"

namespace Qvpf {

namespace {

// "RESDLL.<option>.<id>" anywhere in the text: the "*Name:" of that option
// of the feature RESDLL names the libraries, the digits the string (0 when
// they are not all digits). False when the marker, the dot, the feature or
// the option is missing.
bool ResolveStringReference(CDeviceDescription_PlugIn* description, std::string_view text, std::u16string* libraries,
                            UINT* id) {
  constexpr std::string_view kMarker = "RESDLL.";
  const size_t marker = text.find(kMarker);
  if (marker == std::string_view::npos) return false;
  const size_t begin = marker + kMarker.size();
  const size_t dot = text.find('.', begin);
  if (dot == std::string_view::npos) return false;
  const std::string option(text.substr(begin, dot - begin));
  const std::string digits(text.substr(dot + 1));
  DWORD number = 0;
  *id = ParseUnsignedDecimal(digits.c_str(), &number) ? number : 0;

  CDXDAccess access(description);
  DxdNodeRef feature, choice;
  if (!access.FindNodeByValue(nullptr, "*Feature:", "RESDLL", &feature)) return false;
  if (!access.FindNodeByValue(&feature, "*Option:", option.c_str(), &choice)) return false;
  std::string names;
  libraries->clear();
  if (access.GetNthText(&choice, "*Name:", 0, &names)) *libraries = Utf8ToWString(names);
  return true;
}

}  // namespace

CDDAttribute::CDDAttribute() = default;
CDDAttribute::~CDDAttribute() = default;

void CDDAttribute::Bind(CDeviceDescription_PlugIn* description, const DxdNodeRef& node) {
  description_ = description;
  node_ = node;
  resources_ = description ? std::make_unique<CResourceHandler>(description->GetFolder()) : nullptr;
}

HRESULT CDDAttribute::GetChild(const char* keyword, CDDAttribute* out) {
  if (!keyword || !description_ || !out) return E_FAIL;
  DxdNodeRef found;
  const HRESULT hr = description_->FindNthNode(&node_, &found, keyword, 0);
  if (hr == S_OK) out->Bind(description_, found);
  return hr;
}

HRESULT CDDAttribute::GetValue(const char* keyword, std::string* out) {
  if (!keyword || !description_ || !out) return E_FAIL;
  const char* text = nullptr;
  const HRESULT hr = description_->GetNthValue(&node_, &text, nullptr, keyword, 0);
  if (hr == S_OK && text) *out = text;
  return hr;
}

HRESULT CDDAttribute::GetWideValueList(const char* keyword, std::vector<std::u16string>* out) {
  if (!keyword || !description_ || !out) return E_FAIL;
  const char* const* values = nullptr;
  DWORD count = 0;
  const HRESULT hr = description_->GetValueArrayCached(&node_, &values, &count, keyword, false);
  if (hr != S_OK) return hr;
  for (DWORD i = 0; i < count; ++i) {
    std::u16string libraries, text;
    UINT id = 0;
    if (ResolveStringReference(description_, values[i], &libraries, &id) && resources_ &&
        resources_->LoadString(libraries, id, &text))
      out->push_back(std::move(text));
  }
  return S_OK;
}

HRESULT CDDAttribute::GetValueList(const char* keyword, std::vector<std::string>* out) {
  if (!out) return E_FAIL;
  std::vector<std::u16string> wide;
  const HRESULT hr = GetWideValueList(keyword, &wide);
  for (const auto& text : wide) out->push_back(WStringToUtf8(text));
  return hr;
}

}  // namespace Qvpf
