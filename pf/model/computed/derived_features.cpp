// Features whose option is derived or kept elsewhere: the warning switch in
// the user's registry, the finishing function, the computed zoom and the
// scaling that the pre-configuration file may show.
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "description/driver/printer_data.h"
#include "description/preconfig/pre_config_info.h"
#include "description/userreg/current_user_reg.h"
#include "model/computed/computed_features.h"
#include "model/manager/device_model_mgr.h"
#include "model/name_equal.h"
#include "model/services/paper_info.h"
#include "storage/userreg/printer_user_keys.h"

namespace Qvpf {
namespace {

constexpr char16_t kDontShowKey[] =
    u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\DontShowMeThisDialogAgain";
constexpr char kShow[] = "Show";
constexpr char kNotShow[] = "NotShow";

// The feature reads and equals the value; a failed read equals nothing.
bool Holds(IDeviceModelMgr* manager, const char* feature, const char* value) {
  std::string current;
  return manager->GetOption(feature, &current) == S_OK && current == value;
}

// The feature reads and is not the value.
bool Differs(IDeviceModelMgr* manager, const char* feature, const char* value) {
  std::string current;
  return manager->GetOption(feature, &current) == S_OK && current != value;
}

}  // namespace

// ---- WarningDisplaying ----

HRESULT CFeature_WarningDisplaying::ReadCurrentOption(const char** option) {
  if (!option) return E_INVALIDARG;
  std::u16string id;
  if (!GetOrCreatePrinterId(manager_->GetPrinter(), &id)) return E_FAIL;
  CCurrentUserRegAccess access(kDontShowKey);
  std::u16string value;
  if (access.GetString(id + u"IsInitialized", &value)) {
    const char* current = access.GetString(id, &value) ? kNotShow : kShow;
    *option = current;
    CFeature::WriteCurrentOption(current, nullptr);
    return S_OK;
  }
  DWORD type = 0, size = 0;
  const BYTE* data = nullptr;
  if (QueryAttribute("DefaultOption", &type, &data, &size) == S_OK && data)
    *option = reinterpret_cast<const char*>(data);
  return S_OK;
}

HRESULT CFeature_WarningDisplaying::ReadDevmodeOption(const DEVMODEW*, DWORD, const char** option) {
  return ReadCurrentOption(option);
}

HRESULT CFeature_WarningDisplaying::WriteCurrentOption(const char* option, DWORD* result) {
  std::u16string id, printerKey;
  if (!GetOrCreatePrinterId(manager_->GetPrinter(), &id)) return E_FAIL;
  // Only a printer this user has settings for keeps the switch.
  if (GetPrinterUserKeyPath(manager_->GetPrinter(), &printerKey) && CCurrentUserRegAccess(printerKey).KeyExists()) {
    CCurrentUserRegAccess access(kDontShowKey);
    if (NamesEqual(option, kShow)) {
      access.DeleteValue(id);
    } else {
      access.SetString(id, u"no");
    }
    std::u16string initialized;
    if (!access.GetString(id + u"IsInitialized", &initialized) || initialized != u"On")
      access.SetString(id + u"IsInitialized", u"On");
  }
  return CFeature::WriteCurrentOption(option, result);
}

HRESULT CFeature_WarningDisplaying::WriteOptions(DEVMODEW*, DWORD, BOOL, const FeatureOptionPair* pairs, DWORD count,
                                                 DWORD*, DWORD* result) {
  if (!pairs || count == 0) return E_INVALIDARG;
  return WriteCurrentOption(pairs[0].pszOption, result);
}

// ---- FunctionSettings ----

HRESULT CFeature_FunctionSettings::ReadCurrentOption(const char** option) {
  IDeviceModelMgr* m = manager_;
  const auto holdsAny = [&](const char* feature, std::initializer_list<const char*> values) {
    for (const char* v : values)
      if (Holds(m, feature, v)) return true;
    return false;
  };
  const bool punch = Differs(m, "PunchHoleInMenu", "None");
  const char* answer = nullptr;
  if (Differs(m, "OffsetStacking", "None")) {
    answer = punch ? "FS_Punch_Offset" : "FS_Offset";
  } else if (punch) {
    answer = "FS_Punch";
  } else if (Differs(m, "StapleInMenu", "Off")) {
    answer = "FS_Staple";
  } else if (Holds(m, "FoldingType", "BiFoldAndStapleMultiple")) {
    answer = "FS_SaddleStaple";
  } else if (holdsAny("FoldingType", {"BiFoldSingleInside", "BiFoldSingleOutside", "BiFoldMutiple"})) {
    answer = "FS_BiFold";
  } else if (holdsAny("FoldingType", {"CTriFoldSingleInside", "CTriFoldSingleOutside"})) {
    answer = "FS_CFold";
  } else if (holdsAny("FoldingType", {"ZTriFoldSingleInside", "ZTriFoldSingleOutside"})) {
    answer = "FS_ZFold";
  } else if ((Holds(m, "AddFrontCover", "On") && Holds(m, "FrontCoverTray", "Interposer")) ||
             (Holds(m, "AddBackCover", "On") && Holds(m, "BackCoverTray", "Interposer")) ||
             (Holds(m, "InsertSeparators", "True") && Holds(m, "SeparatorTray", "Interposer"))) {
    answer = "FS_Interposer";
  } else if (Differs(m, "Stacker", "False")) {
    answer = "FS_HCStacker";
  } else {
    answer = "FS_Default";
  }
  if (option) *option = answer;
  return S_OK;
}

// ---- SpecifyZoomValue ----

HRESULT CFeature_SpecifyZoomValue::ComputeZoom(const char** option) {
  std::string document, output;
  if (manager_->GetOption("PaperSize", &document) != S_OK || manager_->GetOption("OutputPaperSize", &output) != S_OK)
    return E_FAIL;
  const bool dqz = Holds(manager_, "PDLKind", "DQZ");
  const bool fitOff = Holds(manager_, "FitToNewPage", "Off");
  const int zoom = CPaperInfo::GetFitZoomPercent(manager_, document, (dqz || !fitOff) ? output : document);
  // Four digits at most: larger zooms answer the largest that fits.
  std::snprintf(zoom_, sizeof(zoom_), "%d", zoom > 9999 ? 9999 : zoom);
  if (option) *option = zoom_;
  return S_OK;
}

HRESULT CFeature_SpecifyZoomValue::ReadCurrentOption(const char** option) {
  if (Holds(manager_, "ApplicationZoom", "Off")) return ComputeZoom(option);
  return CFeature_PlugIn::ReadCurrentOption(option);
}

HRESULT CFeature_SpecifyZoomValue::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  if (Holds(manager_, "ApplicationZoom", "Off")) return ComputeZoom(option);
  return CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
}

// ---- IndependentScaling ----

HRESULT CFeature_IndependentScaling::ReadDevmodeOption(const DEVMODEW* devmode, DWORD size, const char** option) {
  CPreConfigInfo info(manager_->GetPrinter(), nullptr);
  if (info.IsDisplayShow(keyword_)) return CFeature_PlugIn::ReadDevmodeOption(devmode, size, option);
  if (option) *option = "Off";
  return S_OK;
}

HRESULT CFeature_IndependentScaling::ReadCurrentOption(const char** option) {
  return ReadDevmodeOption(nullptr, 0, option);
}

}  // namespace Qvpf
