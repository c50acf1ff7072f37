#include "model/datamgr/cdata_mgr.h"

#include <array>
#include <cstring>

namespace Qvpf {
namespace {

constexpr char kPsMemoryFeature[] = "UsedPSMemory";
constexpr char kCorePsMemory[] = "%PSMemory";

bool IsPsMemory(const char* feature) { return feature != nullptr && std::strcmp(feature, kPsMemoryFeature) == 0; }

}  // namespace

HRESULT CDataMgr::SetOptionsRaw(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts, const FeatureOptionPair* pairs,
                                DWORD count, DWORD* written, DWORD* result) {
  if (pairs != nullptr && count > 0 && IsPsMemory(pairs[0].pszFeature))
    return SetPsMemory(pairs[0].pszOption != nullptr ? pairs[0].pszOption : "", result);
  return manager_->SetOptionsRaw(devmode, size, resolveConflicts, pairs, count, written, result);
}

HRESULT CDataMgr::SetOption(const std::string& feature, const std::string& option) {
  if (feature == kPsMemoryFeature) {
    DWORD result = 0;
    return SetPsMemory(option, &result);
  }
  return manager_->SetOption(feature, option);
}

HRESULT CDataMgr::SetOptionPair(const FeatureOptionPair* pair, DWORD* result) {
  if (pair != nullptr && IsPsMemory(pair->pszFeature))
    return SetPsMemory(pair->pszOption != nullptr ? pair->pszOption : "", result);
  return manager_->SetOptionPair(pair, result);
}

HRESULT CDataMgr::SetOptionRaw(const char* feature, const char* option, DWORD* result) {
  if (IsPsMemory(feature)) return SetPsMemory(option != nullptr ? option : "", result);
  return manager_->SetOptionRaw(feature, option, result);
}

HRESULT CDataMgr::SetPsMemory(const std::string& value, DWORD* result) {
  // "%PSMemory", NUL, the value, NUL and the closing NUL in 64 bytes: a
  // longer value would lose its terminators, so it is refused.
  std::array<char, 64> buffer{};
  constexpr size_t kValueAt = sizeof(kCorePsMemory);
  if (value.size() + kValueAt + 2 > buffer.size()) return E_INVALIDARG;
  if (coreUi_ == nullptr) return E_FAIL;
  std::memcpy(buffer.data(), kCorePsMemory, sizeof(kCorePsMemory));
  std::memcpy(buffer.data() + kValueAt, value.data(), value.size());
  DWORD unused = 0;
  return coreUi_->SetOptions(uiObject_, SETOPTIONS_FLAG_KEEP_CONFLICT, buffer.data(),
                             static_cast<DWORD>(value.size() + 12), result != nullptr ? result : &unused);
}

HRESULT CDataMgr::GetFeatureAttribute(const std::string& feature, const std::string& keyword,
                                      std::vector<std::string>* values) {
  if (keyword == "*Bitmap:" || keyword == "*Bitmap2:") return GetFeatureBitmap(feature, keyword, values);
  return manager_->GetFeatureAttribute(feature, keyword, values);
}

HRESULT CDataMgr::GetOptionAttribute(const std::string& feature, const std::string& option,
                                     const std::string& keyword, std::vector<std::string>* values) {
  if (keyword == "*Bitmap:" || keyword == "*Bitmap2:" || keyword == "*Icon:")
    return GetOptionBitmap(feature, option, keyword, values);
  return manager_->GetOptionAttribute(feature, option, keyword, values);
}

void CDataMgr::AppendBitmapParts(std::string name, std::string text, std::vector<std::string>* values) {
  if (!text.empty() && text[0] == '@') {
    std::vector<std::string> results;
    // A macro without result leaves its text as it stands.
    if (ExpandMacro(text, "", &results) && !results.empty()) text = results.front();
  }
  values->push_back(std::move(name));
  values->push_back(std::move(text));
}

HRESULT CDataMgr::GetFeatureBitmap(const std::string& feature, const std::string& keyword,
                                   std::vector<std::string>* values) {
  std::vector<std::string> found;
  HRESULT hr = manager_->GetFeatureAttribute(feature, keyword, &found);
  if (FAILED(hr)) return hr;
  // The manager answers the image name and the image text.
  if (found.size() < 2) return E_FAIL;
  AppendBitmapParts(std::move(found[0]), std::move(found[1]), values);
  return S_OK;
}

HRESULT CDataMgr::GetOptionBitmap(const std::string& feature, const std::string& option, const std::string& keyword,
                                  std::vector<std::string>* values) {
  std::vector<std::string> found;
  HRESULT hr = manager_->GetOptionAttribute(feature, option, keyword, &found);
  if (FAILED(hr)) return hr;
  if (found.size() != 1) return E_FAIL;
  const std::string& value = found.front();
  const size_t eq = value.find('=');
  if (eq == std::string::npos)
    AppendBitmapParts(value, value, values);
  else
    AppendBitmapParts(value.substr(0, eq), value.substr(eq + 1), values);
  return S_OK;
}

}  // namespace Qvpf
