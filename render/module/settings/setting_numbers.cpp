#include "module/settings/setting_numbers.h"

#include "module/settings/setting_access.h"
#include "module/settings/setting_helpers.h"

int32_t ReadSettingNumber(DEVDATA* devdata, uint16_t id, int32_t fallback) {
  int64_t value = 0;
  return ReadSettingNumber(devdata, id, &value) ? static_cast<int32_t>(value) : fallback;
}

bool IsEdgeToEdge(DEVDATA* devdata) {
  return GetEffectiveSettingValue(devdata, SettingId::kMargins, Qvpf::kSettingUShort, 2) == 1;
}
