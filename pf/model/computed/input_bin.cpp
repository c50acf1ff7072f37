// "InputBin" in step with the PostScript "InputSlot", and "DefaultSource"
// with the public DEVMODE's form source.
#include <algorithm>
#include <cstring>
#include <vector>

#include "constraint/macro/target_macro.h"
#include "model/manager/device_model_mgr.h"
#include "model/computed/computed_features.h"

namespace Qvpf {

void CFeature_InputBin::SyncInputSlot(const char* option) {
  std::string slot;
  if (MapOptionToCore(option, &slot)) manager_->SetOption("InputSlot", slot);
}

void CFeature_InputBin::SyncInputSlotInDevmode(DEVMODEW* devmode, DWORD size, const char* option) {
  std::string slot;
  if (MapOptionToCore(option, &slot)) manager_->SetOneOption(devmode, size, "InputSlot", slot.c_str());
}

const char* CFeature_InputBin::FindInStepOption(const std::string& slot) {
  // Trays the high-capacity feeder rules out are never chosen to match.
  std::vector<std::string> excluded;
  RunConstraintMacro(manager_->GetDescription(), manager_, "@CM_InputBin_CannotSelectWhen_HCFTray", "InputBin",
                     &excluded);
  for (const auto& [plugIn, core] : optionMap_) {
    if (core == slot && std::find(excluded.begin(), excluded.end(), plugIn) == excluded.end()) return plugIn.c_str();
  }
  return nullptr;
}

HRESULT CFeature_InputBin::ReadCurrentOption(const char** option) {
  const HRESULT hr = CFeature_PlugIn::ReadCurrentOption(option);
  if (container_->IsGpd() || FAILED(hr)) return hr;
  const char* slot = nullptr;
  std::string mapped;
  if (manager_->GetOptionRaw("InputSlot", &slot) != S_OK || !slot) return S_OK;
  const std::string current = slot;
  if (!MapOptionToCore(*option, &mapped) || mapped == current) return S_OK;
  if (const char* winner = FindInStepOption(current)) {
    *option = winner;
    WriteCurrentOption(winner, nullptr);
  } else {
    SyncInputSlot(*option);
  }
  return S_OK;
}

HRESULT CFeature_InputBin::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  const HRESULT hr = CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
  if (container_->IsGpd() || FAILED(hr)) return hr;
  const char* slot = nullptr;
  std::string mapped;
  if (manager_->GetDevmodeOptionRaw(devmode, size, "InputSlot", &slot) != S_OK || !slot) return S_OK;
  const std::string current = slot;
  if (!MapOptionToCore(*option, &mapped) || mapped == current) return S_OK;
  // The DEVMODE is the caller's to change: this read keeps it consistent.
  DEVMODEW* target = const_cast<DEVMODEW*>(devmode);
  if (const char* winner = FindInStepOption(current)) {
    const FeatureOptionPair pair{keyword_, winner};
    DWORD written = 0, result = 0;
    WriteOptions(target, size, FALSE, &pair, 1, &written, &result);
  } else {
    SyncInputSlotInDevmode(target, size, *option);
  }
  return S_OK;
}

HRESULT CFeature_InputBin::WriteCurrentOption(const char* option, DWORD* result) {
  const HRESULT hr = CFeature_PlugIn::WriteCurrentOption(option, result);
  if (container_->IsGpd() || FAILED(hr)) return hr;
  SyncInputSlot(option);
  return S_OK;
}

HRESULT CFeature_InputBin::WriteOptions(DEVMODEW* devmode, DWORD size, BOOL resolveConflicts,
                                        const FeatureOptionPair* pairs, DWORD count, DWORD* written, DWORD* result) {
  const HRESULT hr = CFeature_PlugIn::WriteOptions(devmode, size, resolveConflicts, pairs, count, written, result);
  if (container_->IsGpd() || FAILED(hr)) return hr;
  if (pairs && count > 0) SyncInputSlotInDevmode(devmode, size, pairs[0].pszOption);
  return S_OK;
}

HRESULT CFeature_DefaultSource::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  const DEVMODEW* dm = devmode ? devmode : manager_->GetPublicDevmode();
  if (dm && option && dm->dmDefaultSource == DMBIN_FORMSOURCE) {
    *option = formSource_;
    return S_OK;
  }
  return CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
}

HRESULT CFeature_DefaultSource::ReadCurrentOption(const char** option) {
  const DEVMODEW* dm = manager_->GetPublicDevmode();
  if (dm && option && dm->dmDefaultSource == DMBIN_FORMSOURCE) {
    *option = formSource_;
    return S_OK;
  }
  return CFeature_PlugIn::ReadCurrentOption(option);
}

}  // namespace Qvpf
