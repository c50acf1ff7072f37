/*
 * Answers what the page flow asks before a side starts. The two lookups query the main and
 * companion device data and give -1 when there is none or the query fails; a record they get is
 * freed before they return. The rotation and paper-change answers are constants.
 */
#include "job/placement_answers.h"

#include "devicedata/device_data_records.h"
#include "devicedata/device_data_set.h"

namespace {

constexpr uint8_t kCustomPaperByte = 0xFF;

}  // namespace

int QueryDeviceDataByte(DEVDATA* devdata, uint16_t paperSource) {
  if (devdata == nullptr || devdata->deviceData == nullptr) return -1;
  DeviceDataRecord* record = nullptr;
  if (QueryDeviceDataValue(false, &devdata->deviceData->main, &devdata->deviceData->companion, kDdQuerySource,
                           &paperSource, nullptr, &record) != kDdOk)
    return -1;
  const auto* source = static_cast<const PaperSourceRecord*>(record);
  // The attribute is optional, so a source without one gives -1 too. It is copied out before the
  // record is freed.
  const int value = source->attribute ? *source->attribute : -1;
  FreeDeviceDataRecord(&record, -1);
  return value;
}

// The outputs are zeroed before any check, so they must not be null. Sizes stay 0 for a paper that
// is not custom; a custom width of 2105 gives 210, the division dropping the rest.
int GetPaperDimensionsMm(DEVDATA* devdata, const LayoutPaperRecord& paper, uint8_t* kind, uint16_t* widthMm,
                         uint16_t* heightMm) {
  *kind = 0;
  *widthMm = *heightMm = 0;
  if (devdata == nullptr || devdata->deviceData == nullptr) return -1;
  DeviceDataRecord* record = nullptr;
  const uint16_t id = paper.paperCode;
  if (QueryDeviceDataValue(false, &devdata->deviceData->main, &devdata->deviceData->companion, kDdQueryPaper, &id,
                           nullptr, &record) != kDdOk)
    return -1;
  *kind = static_cast<const PaperSizeRecord*>(record)->keptByte;
  if (*kind == kCustomPaperByte) {
    *widthMm = static_cast<uint16_t>(paper.width / 10);
    *heightMm = static_cast<uint16_t>(paper.height / 10);
  }
  FreeDeviceDataRecord(&record, -1);
  return 0;
}

void SelectPageRotation(DEVDATA*, const PageLayout&, uint16_t, int* orientationFlag, int* rotationCode) {
  *orientationFlag = 0;
  *rotationCode = 1;
}

int DetectPaperChange(DEVDATA*) { return 0; }
