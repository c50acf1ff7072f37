#include "module/job/jobsettings/color_adjust_selection.h"

#include <algorithm>

#include "module/settings/setting_helpers.h"
#include "module/settings/setting_numbers.h"

namespace {

struct AdjustGroup {
  uint32_t flag;
  uint32_t bitOf273;                     // 0x07: any of the three
  std::array<uint16_t, 3> ids;
  std::array<int32_t, 3> ColorAdjustSelection::*values;
};

constexpr AdjustGroup kTableGroups[] = {
    {kAdjustSet1, 0x01, {275, 279, 283}, &ColorAdjustSelection::set1},
    {kAdjustSet2, 0x02, {276, 280, 284}, &ColorAdjustSelection::set2},
    {kAdjustSet3, 0x04, {277, 281, 285}, &ColorAdjustSelection::set3},
};
constexpr AdjustGroup kSimpleGroup = {kAdjustSimple, 0x07, {274, 278, 282}, &ColorAdjustSelection::simple};

// The group's three values; true when one of them is not 0.
bool ReadGroup(DEVDATA* devdata, const AdjustGroup& group, std::array<int32_t, 3>* values) {
  bool any = false;
  for (std::size_t i = 0; i < 3; ++i) {
    int64_t value = 0;
    ReadSettingNumber(devdata, group.ids[i], &value);
    (*values)[i] = static_cast<int32_t>(value);
    any = any || value != 0;
  }
  return any;
}

// A non-empty string setting copied into the buffer, cut to its size.
bool CopyString(DEVDATA* devdata, uint16_t id, std::array<WCHAR, kProfileNameChars>* out) {
  const WCHAR* text = nullptr;
  if (!ReadSettingString(devdata, id, &text) || text[0] == 0) return false;
  std::size_t n = 0;
  while (text[n] != 0 && n + 1 < out->size()) ++n;
  std::copy(text, text + n, out->begin());
  (*out)[n] = 0;
  return true;
}

bool HasString(DEVDATA* devdata, uint16_t id) {
  const WCHAR* text = nullptr;
  return ReadSettingString(devdata, id, &text) && text[0] != 0;
}

}  // namespace

int ReadColorAdjustSettings(DEVDATA* devdata, ColorAdjustSelection* selection) {
  if (selection == nullptr) return 0;
  *selection = ColorAdjustSelection();
  int64_t colorMode = 0, byTable = 0, bits = 0, matching = 0, colorSet1 = 0, colorSet2 = 0, outsideEngine = 0;
  if (!ReadSettingNumber(devdata, SettingId::kOutputColor, &colorMode) || !ReadSettingNumber(devdata, SettingId::kAdjustPerObject, &byTable) ||
      !ReadSettingNumber(devdata, SettingId::kAdjustObject, &bits) || !ReadSettingNumber(devdata, SettingId::kColorMatching, &matching) ||
      !ReadSettingNumber(devdata, SettingId::kColorSet1, &colorSet1) || !ReadSettingNumber(devdata, SettingId::kColorSet2, &colorSet2) ||
      !ReadSettingNumber(devdata, SettingId::kOutsideEngineColor, &outsideEngine))
    return 0;
  const bool color = colorMode != 1;
  uint32_t flags = 0;
  if (byTable == 1) {
    for (const AdjustGroup& group : kTableGroups)
      if ((bits & group.bitOf273) && ReadGroup(devdata, group, &(selection->*group.values))) flags |= group.flag;
    if ((flags & kAdjustSet1) && color && colorSet1 == 1) flags |= kAdjustSet1Color;
    if ((flags & kAdjustSet2) && color && colorSet2 == 1) flags |= kAdjustSet2Color;
  } else if ((bits & kSimpleGroup.bitOf273) && ReadGroup(devdata, kSimpleGroup, &(selection->*kSimpleGroup.values))) {
    flags |= kAdjustSimple;
    if (color && (colorSet1 == 1 || colorSet2 == 1)) flags |= kAdjustSimpleColor;
  }

  if (matching == 1) {
    static constexpr uint32_t kTemperatures[] = {5000, 6500, 9300};
    static constexpr uint32_t kGammas[] = {10, 14, 18, 22, 26};
    int64_t temperature = -1, gamma = -1;
    if (!ReadSettingNumber(devdata, SettingId::kColorTemperature, &temperature) || temperature < 0 || temperature > 2 ||
        !ReadSettingNumber(devdata, SettingId::kGammaCorrection, &gamma) || gamma < 0 || gamma > 4) {
      if (outsideEngine) flags |= kAdjustOutsideEngine;
      selection->flags = flags;
      return 0;
    }
    flags |= kAdjustTemperatureGamma;
    selection->colorTemperature = kTemperatures[temperature];
    selection->gammaTimes10 = kGammas[gamma];
  } else if (matching == 2) {
    int64_t first = 0, second = 0, secondKind = -1;
    ReadSettingNumber(devdata, SettingId::kProfileSelect, &first);
    ReadSettingNumber(devdata, SettingId::kProfileInputImage, &second);
    if (first == 1 && CopyString(devdata, SettingId::kProfileFirstName, &selection->profile)) flags |= kAdjustProfile;
    ReadSettingNumber(devdata, SettingId::kProfileMonitor, &secondKind);
    if (second == 1 && ((secondKind == 1 && HasString(devdata, SettingId::kProfileFirstName)) || (secondKind == 0 && HasString(devdata, SettingId::kProfileSecondName)))) {
      flags |= kAdjustSecondProfile;
      selection->secondProfileKind = static_cast<int32_t>(secondKind);
      CopyString(devdata, SettingId::kProfileSecondName, &selection->secondProfile);
    }
  }
  if (outsideEngine) flags |= kAdjustOutsideEngine;
  selection->flags = flags;
  return 0;
}
