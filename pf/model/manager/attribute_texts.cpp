// Attribute texts of the device-model manager: description attributes of
// features and options as texts, with actions, bitmap pairs, paper numbers,
// code ranges, byte-array defaults and macro references shaped on the way.
#include <cstring>

#include "description/text/string_convert.h"
#include "constraint/macro/target_macro.h"
#include "model/feature/feature.h"
#include "model/manager/device_model_mgr.h"

namespace Qvpf {
namespace {

constexpr const char* kCodeRangeKeywords[] = {"*MinMaxSb:",       "*MinMaxDb:",      "*InhibitCharsSb:",
                                              "*InhibitCharsDb:", "*MinMaxUnicode:", "*ErrMsgID:"};

std::string AsText(DWORD type, const BYTE* data, DWORD size) {
  if (!data) return {};
  if (type == kAttrWide) return WStringToUtf8(reinterpret_cast<const char16_t*>(data));
  if (type == kAttrDword && size >= 4) {
    DWORD value = 0;
    std::memcpy(&value, data, 4);
    return std::to_string(value);
  }
  return reinterpret_cast<const char*>(data);
}

// Every value of the keyword under the object's node, as written.
void AppendValues(CDeviceDescription_PlugIn* description, const CDDAttribute& object, const std::string& keyword,
                  std::vector<std::string>* values) {
  const char* const* list = nullptr;
  DWORD count = 0;
  if (!description || description->GetValueArrayCached(&object.Node(), &list, &count, keyword.c_str(), false) != S_OK)
    return;
  for (DWORD i = 0; i < count; ++i) values->emplace_back(list[i]);
}

}  // namespace

bool CDeviceModelMgr::IsCodeRangeKeyword(const std::string& keyword) {
  for (const char* k : kCodeRangeKeywords)
    if (keyword == k) return true;
  return false;
}

bool CDeviceModelMgr::ResolveMacro(std::string* value) {
  if (!value || value->empty() || (*value)[0] != '@') return true;
  std::vector<std::string> results;
  if (!RunConstraintMacro(description_, this, *value, "", &results)) return false;
  // A macro that yields no option leaves the text as it was.
  if (!results.empty()) *value = results.front();
  return true;
}

HRESULT CDeviceModelMgr::GetDescriptionString(const char* keyword, std::string* out) {
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  const HRESULT hr = GetGlobalAttributeRaw(keyword, &type, &data, &size);
  if (hr != S_OK) return hr;
  if (type != kAttrText || !data) return E_INVALIDARG;
  std::string text = reinterpret_cast<const char*>(data);
  ResolveMacro(&text);
  if (out) *out = text;
  return S_OK;
}

HRESULT CDeviceModelMgr::GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                             std::vector<std::string>* values) {
  if (!values) return E_FAIL;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  CFeature* f = FindFeature(feature.c_str());
  if (!f) {
    CDeviceModel* core = container_.GetModel(1);
    if (!core) return E_FAIL;
    const HRESULT hr = core->GetFeatureAttribute(feature.c_str(), keyword.c_str(), &type, &data, &size);
    if (hr != S_OK) return hr;
    values->push_back(AsText(type, data, size));
    return S_OK;
  }
  if (IsCodeRangeKeyword(keyword)) {
    CDDAttribute range;
    if (f->GetFeatureAttributeObject("*CodeRange:", &range) == S_OK) {
      AppendValues(description_, range, keyword, values);
      return S_OK;
    }
  }
  HRESULT hr = f->QueryAttribute(keyword.c_str(), &type, &data, &size);
  if (hr != S_OK) return hr;
  std::string value = AsText(type, data, size);
  if (keyword == "*Action:") {
    if (value != "OpenMenu" && value != "OpenDialog") {
      values->push_back(value);
      return S_OK;
    }
    CDDAttribute action;
    hr = f->GetFeatureAttributeObject("*Action:", &action);
    if (hr != S_OK) return hr;
    std::string target, page;
    action.GetValue("*Target:", &target);
    action.GetValue("*ActivePage:", &page);
    ResolveMacro(&target);
    ResolveMacro(&page);
    values->push_back(value);
    values->push_back(target);
    if (!page.empty()) values->push_back(page);
    return S_OK;
  }
  if (keyword == "*Bitmap:" || keyword == "*Bitmap2:") {
    const size_t eq = value.find('=');
    values->push_back(value.substr(0, eq));
    values->push_back(eq == std::string::npos ? value : value.substr(eq + 1));
    return S_OK;
  }
  if (keyword == "DefaultOption") {
    DWORD dtType = 0, dtSize = 0;
    const BYTE* dt = nullptr;
    std::vector<std::string> items;
    if (GetFeatureAttributeRaw(feature.c_str(), "*DataType:", &dtType, &dt, &dtSize) == S_OK && dt &&
        description_ && description_->SplitList(reinterpret_cast<const char*>(dt), &items) && items.size() > 1 &&
        items.front() == "BYTE")
      value = BytesToHex(data, size);
  }
  ResolveMacro(&value);
  values->push_back(value);
  return S_OK;
}

HRESULT CDeviceModelMgr::GetOptionAttribute(const std::string& feature, const std::string& option,
                                            const std::string& keyword, std::vector<std::string>* values) {
  if (!values) return E_FAIL;
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (keyword == "PaperDimension" || keyword == "ImageableArea") {
    if (GetOptionAttributeRaw(feature.c_str(), option.c_str(), keyword.c_str(), &type, &data, &size) != S_OK || !data)
      return E_FAIL;
    if (keyword == "PaperDimension") {
      if (type != kAttrSize || size < 8) return E_FAIL;
      int32_t dims[2];
      std::memcpy(dims, data, 8);
      values->push_back(std::to_string(dims[0]));
      values->push_back(std::to_string(dims[1]));
    } else {
      if (type != kAttrRect || size < 16) return E_FAIL;
      int32_t rect[4];  // left, top, right, bottom
      std::memcpy(rect, data, 16);
      for (int i : {1, 3, 2, 0}) values->push_back(std::to_string(rect[i]));
    }
    return S_OK;
  }
  CFeature* f = FindFeature(feature.c_str());
  if (keyword == "*Action:") {
    if (!f) return S_OK;
    HRESULT hr = f->GetOptionAttribute(option.c_str(), "*Action:", &type, &data, &size);
    if (hr != S_OK) return hr;
    const std::string value = AsText(type, data, size);
    if (value != "OpenDialog" && value != "OpenMenu") {
      values->push_back(value);
      return S_OK;
    }
    CDDAttribute action, target;
    hr = f->GetOptionAttributeObject(option.c_str(), "*Action:", &action);
    if (hr != S_OK) return hr;
    std::string text;
    hr = action.GetValue("*Target:", &text);
    if (hr != S_OK) return hr;
    ResolveMacro(&text);
    values->push_back(value);
    values->push_back(text);
    return S_OK;
  }
  if (IsCodeRangeKeyword(keyword)) {
    if (!f) return S_OK;
    CDDAttribute range;
    const HRESULT hr = f->GetOptionAttributeObject(option.c_str(), "*CodeRange:", &range);
    if (hr != S_OK) return hr;
    AppendValues(description_, range, keyword, values);
    return S_OK;
  }
  if (GetOptionAttributeRaw(feature.c_str(), option.c_str(), keyword.c_str(), &type, &data, &size) != S_OK)
    return E_FAIL;
  std::string value = AsText(type, data, size);
  ResolveMacro(&value);
  values->push_back(value);
  return S_OK;
}

}  // namespace Qvpf
