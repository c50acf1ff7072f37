#pragma once
// A numeric setting, 0 when it cannot be read (the placement and the PCL XL
// job options read their settings so).
#include <cstdint>

#include "module/context/devdata.h"
#include "module/settings/setting_helpers.h"

inline int64_t SettingOrZero(DEVDATA* devdata, uint16_t id) {
  int64_t value = 0;
  return ReadSettingNumber(devdata, id, &value) ? value : 0;
}
