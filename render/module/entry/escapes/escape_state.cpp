#include "module/entry/escapes/escape_state.h"

#include <cstring>

#include "module/context/devdata.h"
#include "module/entry/common_exports.h"
#include "module/job/jobsettings/job_settings.h"
#include "module/settings/setting_access.h"
#include "module/settings/setting_numbers.h"

namespace {

constexpr PrivateEscapeFunction kFunctions[] = {
    {0x1101, 0x1071, 0x03000000, 0x0F, 0xFF00, 0xFF00}, {0x1102, 0x1072, 0x03000000, 0, 0, 0},
    {0x1103, 0x1073, 0x03010000, 0x1F, 0, 0},           {0x1104, 0x1074, 0x03000000, 0x31F, 0x8B, 0},
    {0x1105, 0x1075, 0x03000000, 0, 0, 0},              {0x1106, 0x1077, 0x03000000, 0, 0, 0},
    {0x1107, 0x1077, 0x03000000, 0, 0, 0},
};

uint16_t SaveSetting(DEVDATA* devdata, uint16_t id) { return static_cast<uint16_t>(ReadSettingNumber(devdata, id)); }

void WriteSetting(DEVDATA* devdata, uint16_t id, int16_t value) {
  const int32_t wide = value;
  SetSettingValue(id, devdata, &wide);
}

}  // namespace

bool CustomizeFlagIsNotChange(DEVDATA* devdata, const char* feature) {
  auto getAttribute = CommonExport<PFN_CwrapperGetFeatureAttribute>(kGetFeatureAttribute);
  if (getAttribute == nullptr) return false;
  char flag[64] = {};
  if (!getAttribute(devdata->pdev, feature, "*CustomizeFlag:", sizeof flag, flag)) return false;
  flag[sizeof flag - 1] = 0;
  return std::strcmp(flag, "NotChange") == 0;
}

void InitPrivateEscapeState(DEVDATA* devdata) {
  EscapeState& state = devdata->escape;
  state = EscapeState{};
  const uint32_t kind = devdata->colorDeviceKind;
  if (kind != kColorDeviceBW && kind != kColorDeviceColor && kind != kColorDeviceColorOnly) return;
  // A module with its own functions answers its own interface versions.
  const PrivateEscapeTable* table = devdata->privateEscapes;
  const uint32_t lowest = table != nullptr ? table->versionLowest : kEscapeVersionLowest;
  const uint32_t highest = table != nullptr ? table->versionHighest : kEscapeVersionHighest;
  const uint32_t version = table != nullptr ? table->pdlVersion(devdata) : GetPdlVersion(devdata);
  state.interfaceVersion =
      version >= lowest && version <= highest && ReadSettingNumber(devdata, SettingId::kEscapeVersionOn) != 0 ? version
                                                                                                          : lowest;
  state.layoutFlags = static_cast<uint32_t>(ReadSettingNumber(devdata, SettingId::kLayoutFlags));
  state.colourDevice = kind == kColorDeviceColor ? 1 : 0;
}

int LookupPrivateEscapeEntry(DEVDATA* devdata, uint16_t function, PrivateEscapeFunction* row) {
  if (devdata == nullptr) return -1;
  if (devdata->privateEscapes != nullptr) return devdata->privateEscapes->lookup(devdata, function, row);
  if (function == kFunctionDirectBlt && ReadSettingNumber(devdata, SettingId::kPlainGraphicsCaps) != 0) return -1;
  const uint32_t version = devdata->escape.interfaceVersion;
  const bool versionInRange = version >= kEscapeVersionLowest && version <= kEscapeVersionHighest;
  for (const PrivateEscapeFunction& entry : kFunctions) {
    if (entry.function != function || !versionInRange || version < entry.minimumVersion) continue;
    if (row != nullptr) {
      *row = entry;
      if (function == kFunctionLayout && devdata->escape.layoutFlags == 0) row->flags &= ~0x0Cu;
    }
    if (function != kFunctionPageColourMode) return 0;
    if (devdata->escape.colourDevice == 0 || ReadSettingNumber(devdata, SettingId::kColourLocked) == 1 ||
        CustomizeFlagIsNotChange(devdata, "OutputColor") || devdata->preConfigColorMode != 0)
      return -1;
    return 0;
  }
  return -1;
}

bool EscapeMayChangeFeature(DEVDATA* devdata, const char* feature) {
  return !(devdata->escape.gate != 0 && CustomizeFlagIsNotChange(devdata, feature));
}

void ApplyEscapeOverrides(DEVDATA* devdata) {
  EscapeState& state = devdata->escape;
  state.overridesApplied = 0;
  auto& saved = state.savedValues;
  saved[5] = SaveSetting(devdata, SettingId::kDuplex);
  if (state.duplexOverride != -1) WriteSetting(devdata, SettingId::kDuplex, state.duplexOverride);
  const struct {
    uint16_t id;
    int16_t value;
    const char* feature;
    size_t slot;
  } layout[] = {{SettingId::kNupPages, state.nupOverride, "MultipleUp", 0},
                {SettingId::kNupType, state.imageOrderOverride, "ImageOrder", 1},
                {SettingId::kSheetOrientation, state.orientationOverride, "NupOrientation", 2},
                {SettingId::kPageComposeType, state.layoutKindOverride, nullptr, 3},
                {SettingId::kPosterTiles, state.posterTilesOverride, nullptr, 4}};
  for (const auto& item : layout) {
    saved[item.slot] = SaveSetting(devdata, item.id);
    if (item.value == -1 || (item.feature != nullptr && !EscapeMayChangeFeature(devdata, item.feature))) continue;
    WriteSetting(devdata, item.id, item.value);
  }
  saved[6] = SaveSetting(devdata, SettingId::kOutputColor);
  if (state.pageColourActive && state.gate && LookupPrivateEscapeEntry(devdata, kFunctionPageColourMode, nullptr) == 0) {
    // The page colour decides page by page: the job itself runs automatic.
    auto setValue = CommonExport<PFN_CwrapperSetValue>(kSetValue);
    const int32_t automatic = 0;
    if (setValue != nullptr) setValue(devdata->pdev, SettingId::kOutputColor, &automatic);
  }
  state.overridesApplied = 1;
}

int EscapeColourMode(const DEVDATA* devdata) {
  const EscapeState& state = devdata->escape;
  return state.pageColourActive ? state.pageColourMode : 0;
}
