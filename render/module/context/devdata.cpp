/*
 * Both guards pass a record on only when IsValidDevData accepts it; otherwise they return null
 * with the last error set.
 */
#include "module/context/devdata.h"

#include "module/entry/common_exports.h"
#include "velwin/last_error.h"
#include "velwin/win_error.h"

DEVDATA* ValidateDevDataPointer(void* pointer) {
  auto* devdata = static_cast<DEVDATA*>(pointer);
  if (!IsValidDevData(devdata)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return devdata;
}

DEVDATA* ValidateDevData(void* deviceHandle) {
  auto getDevData = CommonExport<PFN_Get_DEVDATA>(kGetDevData);
  // A missing export or null handle fails like a bad record.
  return ValidateDevDataPointer(getDevData != nullptr && deviceHandle != nullptr ? getDevData(deviceHandle) : nullptr);
}
