#pragma once
// A tentative view over settings held in memory, for the engine's tests.
#include <map>
#include <string>
#include <vector>

#include "constraint/view/cst_dmm.h"

namespace Qvpf::testing {

class FakeView : public CCstDMM {
 public:
  FakeView() : CCstDMM(nullptr) {}

  struct Feature {
    std::vector<std::string> options;
    std::string committed;
    std::vector<std::string> factoryDefault;
    std::map<std::string, std::vector<std::string>> dims;  // option -> "PaperDimension"
  };
  std::map<std::string, Feature> features;
  std::map<std::string, std::string> strings;  // description values by keyword
  std::vector<std::string> userPapers;

  bool IsKnownFeature(const std::string& f) override { return f == "PageOrder" || features.count(f); }
  HRESULT EnumOptions(const std::string& f, std::vector<std::string>* out, DWORD flags) override {
    if (flags == 28 && f == "PaperSize") {
      out->insert(out->end(), userPapers.begin(), userPapers.end());
      return S_OK;
    }
    auto it = features.find(f);
    if (it == features.end()) return E_FAIL;
    out->insert(out->end(), it->second.options.begin(), it->second.options.end());
    return S_OK;
  }
  HRESULT GetDescriptionString(const char* keyword, std::string* out) override {
    auto it = strings.find(keyword);
    if (it == strings.end()) return E_INVALIDARG;
    *out = it->second;
    return S_OK;
  }
  HRESULT GetFeatureAttribute(const std::string& f, const std::string& keyword,
                              std::vector<std::string>* values) override {
    auto it = features.find(f);
    if (it == features.end() || keyword != "*FactoryDefault:" || it->second.factoryDefault.empty()) return E_FAIL;
    *values = it->second.factoryDefault;
    return S_OK;
  }
  HRESULT GetOptionAttribute(const std::string& f, const std::string& option, const std::string& keyword,
                             std::vector<std::string>* values) override {
    auto it = features.find(f);
    if (it == features.end() || keyword != "PaperDimension") return E_FAIL;
    auto d = it->second.dims.find(option);
    if (d == it->second.dims.end()) return E_FAIL;
    *values = d->second;
    return S_OK;
  }
  HRESULT GetCommittedOption(const std::string& f, std::string* out) override {
    auto it = features.find(f);
    if (it == features.end()) return E_FAIL;
    *out = it->second.committed;
    return S_OK;
  }
  HRESULT GetOptionW(const std::string& f, std::u16string* out) override {
    std::string o;
    if (GetOption(f, &o) != S_OK) return E_FAIL;
    *out = std::u16string(o.begin(), o.end());
    return S_OK;
  }
};

// Paper sizes in tenths of a millimetre, as the sample gives them.
inline void AddPapers(FakeView* v, const std::string& feature = "PaperSize") {
  auto& f = v->features[feature];
  const std::vector<std::pair<std::string, std::vector<std::string>>> papers = {
      {"A4", {"2100", "2970"}}, {"A3", {"2970", "4200"}}, {"A5", {"1480", "2100"}},
      {"Letter", {"2159", "2794"}}, {"Rot", {"2970", "2100"}}, {"Wide", {"1000", "1500"}},
      {"Narrow", {"1000", "1400"}}, {"Odd", {"2199", "3000"}}};
  for (const auto& [name, dims] : papers) {
    f.options.push_back(name);
    f.dims[name] = dims;
  }
  f.committed = "A4";
  f.factoryDefault = {"A4"};
}

}  // namespace Qvpf::testing
