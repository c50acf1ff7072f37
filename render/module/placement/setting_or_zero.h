#pragma once
// A numeric setting as the placement reads it: 0 when it cannot be read.
#include <cstdint>

#include "context/devdata.h"
#include "settings/setting_helpers.h"

inline int64_t SettingOrZero(DEVDATA* devdata, uint16_t id) {
  int64_t value = 0;
  return ReadSettingNumber(devdata, id, &value) ? value : 0;
}
