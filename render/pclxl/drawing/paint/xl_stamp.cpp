/*
 * Decides whether a stamp gets a second pass. The setting is read only once device, stamp mode and
 * stamp kind allow it, and a value of 0 means no pass.
 */
#include "pclxl/drawing/paint/xl_stamp.h"

#include "pclxl/context/xl_devdata.h"
#include "module/entry/escapes/stamp_mode.h"
#include "module/settings/setting_numbers.h"

namespace {
constexpr uint16_t kSecondStampValue = 1287;
}  // namespace

int GetStampValue(XlDevData* dev) {
  if (dev == nullptr || !StampModeOn(dev)) return 0;
  if (!dev->jobSettings.stampKindA && !dev->jobSettings.stampKindB) return 0;
  return ReadSettingNumber(dev, kSecondStampValue, 0);
}

bool WantsSecondStampPass(XlDevData* dev) {
  return dev != nullptr && IsStampOrHeaderDrawing(dev) && GetStampValue(dev) != 0;
}
