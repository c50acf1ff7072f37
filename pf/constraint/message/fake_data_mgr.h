/*
 * Answers a message's questions from public maps that a test fills beforehand, with no resources
 * or device model behind them. A missing entry leaves the output untouched and is reported as
 * false, as E_FAIL for a current option, or as E_INVALIDARG for an attribute or a description
 * string. The printer handle and the manager are passed through as set and not owned.
 */
#pragma once
// A data manager for message tests: texts, names and attributes from maps.
#include <map>
#include <string>
#include <vector>

#include "interface/message_data_mgr.h"
#include "velwin/win_error.h"

namespace Qvpf::testing {

// Texts by ID, display names and attributes as a description would give.
class FakeDataMgr : public IMessageDataMgr {
 public:
  bool LoadString(std::u16string_view modules, UINT id, std::u16string* text) override {
    // Noted even when the ID is unknown, so a test can check which module list was asked for.
    lastModule = std::u16string(modules);
    auto it = texts.find(id);
    if (it == texts.end()) return false;
    *text = it->second;
    return true;
  }
  bool GetFeatureDisplayName(const std::string& feature, std::u16string* text) override {
    auto it = features.find(feature);
    if (it == features.end()) return false;
    *text = it->second;
    return true;
  }
  bool GetOptionDisplayName(const std::string& feature, const std::string& option, std::u16string* text) override {
    // The key joins both names with a slash, as in "Duplex/Long".
    auto it = options.find(feature + "/" + option);
    if (it == options.end()) return false;
    *text = it->second;
    return true;
  }
  HRESULT GetOptionW(const std::string& feature, std::u16string* text) override {
    auto it = current.find(feature);
    if (it == current.end()) return E_FAIL;
    *text = it->second;
    return S_OK;
  }
  // Reads its own map: a value in `current` is not seen here, so a test that needs both forms
  // fills both.
  HRESULT GetOption(const std::string& feature, std::string* option) override {
    auto it = currentNarrow.find(feature);
    if (it == currentNarrow.end()) return E_FAIL;
    *option = it->second;
    return S_OK;
  }
  HRESULT GetFeatureAttribute(const std::string& feature, const std::string& keyword, std::vector<std::string>* values) override {
    // Feature and keyword are joined without a separator, as in "Copies*MaxLength:".
    auto it = attributes.find(feature + keyword);
    if (it == attributes.end()) return E_INVALIDARG;
    // Appended, not assigned, so a caller that reuses its vector for a second keyword has to clear
    // it.
    values->push_back(it->second);
    return S_OK;
  }
  bool ExpandMacro(const std::string& macro, const std::string&, std::vector<std::string>* names) override {
    // This one macro is known and the feature is ignored. With no hidden features set it still
    // succeeds, giving an empty list.
    if (macro != "@CM_NoConstraintMessageFeatures") return false;
    *names = hiddenFeatures;
    return true;
  }
  HRESULT GetDescriptionString(const char* keyword, std::string* text) override {
    auto it = description.find(keyword);
    if (it == description.end()) return E_INVALIDARG;
    *text = it->second;
    return S_OK;
  }
  HANDLE GetPrinter() override { return printer; }
  IDeviceModelMgr* GetDeviceModelMgr() override { return manager; }

  std::map<UINT, std::u16string> texts;
  std::map<std::string, std::u16string> features, options, current;
  std::map<std::string, std::string> currentNarrow, attributes, description;
  std::vector<std::string> hiddenFeatures;
  std::u16string lastModule;
  HANDLE printer = nullptr;
  IDeviceModelMgr* manager = nullptr;  // not owned
};

}  // namespace Qvpf::testing
