#include "pclxl/entry/xl_guard.h"

#include "velwin/last_error.h"
#include "velwin/win_error.h"

XlDevData* ValidateXlDevDataPointer(void* devdata) {
  auto* dev = static_cast<XlDevData*>(static_cast<DEVDATA*>(devdata));
  // The core's two magics first: only then is the closing one inside the record.
  if (devdata == nullptr || !IsValidDevData(static_cast<DEVDATA*>(devdata)) || dev->magicClose != kDevDataMagic) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return dev;
}

XlDevData* ValidateXlDevData(void* deviceHandle) {
  DEVDATA* devdata = ValidateDevData(deviceHandle);
  return devdata != nullptr ? ValidateXlDevDataPointer(devdata) : nullptr;
}

XlDevData* GuardXlSurface(SURFOBJ* surface) {
  if (surface == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return ValidateXlDevData(surface->dhpdev);
}
