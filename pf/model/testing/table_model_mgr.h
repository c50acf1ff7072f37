/*
 * Stands in for a real model by looking every question up in public maps that a test fills
 * beforehand. The getters share one pattern: a missing key gives E_INVALIDARG, or false for
 * display names, and leaves the output untouched. SetOption writes into the same map the option
 * getters read, so a later read sees the new value, and it also logs the write.
 */
#pragma once
// A device-model manager that answers options and attributes from tables,
// for the tests of the services that only ask questions of a model.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/manager/device_model_mgr.h"
#include "velwin/utf.h"

namespace Qvpf::testing {

// Calls that are not overridden here still run the base class's code, which knows nothing of these
// tables.
class TableModelMgr : public CDeviceModelMgr {
 public:
  std::map<std::string, std::string> options;
  // (feature, keyword) and (feature "/" option, keyword) to values.
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> attributes;
  // Description strings by keyword, read by GetDescriptionString alone.
  std::map<std::string, std::string> globals;
  // The options EnumOptions reports for a feature. They are independent of the options map:
  // SetOption neither consults nor extends them.
  std::map<std::string, std::vector<std::string>> lists;
  // Display names by "feature" and "feature/option".
  std::map<std::string, std::u16string> displayNames;
  // Every SetOption as "feature=option", in order.
  std::vector<std::string> written;

  HRESULT GetOption(const std::string& feature, std::string* out) override {
    auto it = options.find(feature);
    if (it == options.end()) return E_INVALIDARG;
    *out = it->second;
    return S_OK;
  }
  HRESULT GetOptionW(const std::string& feature, std::u16string* out) override {
    auto it = options.find(feature);
    if (it == options.end()) return E_INVALIDARG;
    *out = velwin::ToUtf16(it->second);
    return S_OK;
  }
  // The pointer refers to the string inside the map, so it lasts until that feature is set again
  // or erased. Adding other features does not move it.
  HRESULT GetOptionRaw(const char* feature, const char** option) override {
    auto it = options.find(feature);
    if (it == options.end()) return E_INVALIDARG;
    *option = it->second.c_str();
    return S_OK;
  }
  // Accepts any pair, even a feature the map has not seen, and logs repeated writes of the same
  // value too.
  HRESULT SetOption(const std::string& feature, const std::string& option) override {
    options[feature] = option;
    written.push_back(feature + "=" + option);
    return S_OK;
  }
  HRESULT EnumOptions(const std::string& feature, std::vector<std::string>* out, DWORD) override {
    auto it = lists.find(feature);
    if (it == lists.end()) return E_INVALIDARG;
    *out = it->second;
    return S_OK;
  }
  HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                              std::vector<std::string>* values) override {
    return Find(feature, keyword, values);
  }
  HRESULT GetOptionAttribute(const std::string& feature, const std::string& option, const std::string& keyword,
                             std::vector<std::string>* values) override {
    return Find(feature + "/" + option, keyword, values);
  }
  // Hands out the first value only, again as a pointer into the table. The size counts the closing
  // null, so "A4" gives 3. An empty value list fails here, while Find would return it with S_OK.
  HRESULT GetFeatureAttributeRaw(const char* feature, const char* keyword, DWORD* type, const BYTE** data,
                                 DWORD* size) override {
    auto it = attributes.find({feature, keyword});
    if (it == attributes.end() || it->second.empty()) return E_INVALIDARG;
    *type = 5;
    *data = reinterpret_cast<const BYTE*>(it->second.front().c_str());
    *size = static_cast<DWORD>(it->second.front().size() + 1);
    return S_OK;
  }
  bool GetFeatureDisplayName(const std::string& feature, std::u16string* out) override {
    return Name(feature, out);
  }
  bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* out) override {
    return Name(feature + "/" + option, out);
  }
  HRESULT GetDescriptionString(const char* keyword, std::string* out) override {
    auto it = globals.find(keyword);
    if (it == globals.end()) return E_INVALIDARG;
    *out = it->second;
    return S_OK;
  }

 private:
  bool Name(const std::string& key, std::u16string* out) {
    auto it = displayNames.find(key);
    if (it == displayNames.end()) return false;
    *out = it->second;
    return true;
  }
  HRESULT Find(const std::string& owner, const std::string& keyword, std::vector<std::string>* values) {
    auto it = attributes.find({owner, keyword});
    if (it == attributes.end()) return E_INVALIDARG;
    *values = it->second;
    return S_OK;
  }
};

}  // namespace Qvpf::testing
