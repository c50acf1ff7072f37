#include "settings/setting_numbers.h"

#include <cstring>

#include "settings/setting_access.h"
#include "settings/setting_helpers.h"

int32_t ReadSettingNumber(DEVDATA* devdata, uint16_t id, int32_t fallback) {
  uint16_t type = 0;
  uint32_t size = 0;
  uint8_t slot[8] = {};
  if (GetSettingValue(id, devdata, &type, &size, slot) != 0) return fallback;
  switch (type) {
    case Qvpf::kSettingShort: {
      int16_t v;
      std::memcpy(&v, slot, 2);
      return v;
    }
    case Qvpf::kSettingUShort: {
      uint16_t v;
      std::memcpy(&v, slot, 2);
      return v;
    }
    case Qvpf::kSettingByte:
      return slot[0];
    case Qvpf::kSettingFlag:
    case Qvpf::kSettingLong:
    case Qvpf::kSettingBits:
    case Qvpf::kSettingCoord: {
      int32_t v;
      std::memcpy(&v, slot, 4);
      return v;
    }
    default:
      return fallback;
  }
}

bool IsEdgeToEdge(DEVDATA* devdata) {
  return GetEffectiveSettingValue(devdata, SettingId::kEdgeToEdge, Qvpf::kSettingUShort, 2) == 1;
}
