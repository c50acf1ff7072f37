#include "job/page_paper.h"

#include <memory>

#include "devicedata/device_data_records.h"
#include "devicedata/device_data_set.h"

namespace {

constexpr uint8_t kCustomKind = 0xFF;
constexpr uint16_t kUserSizeEntry = 262;  // the custom size and "the input paper"
constexpr uint16_t kInputPaper = 256;
constexpr int kA4Code = 2;
constexpr int16_t kA4Width = 2100, kA4Height = 2970;

struct RecordFree {
  void operator()(DeviceDataRecord* record) const { FreeDeviceDataRecord(&record, kDdPaperKind); }
};

}  // namespace

int GetXlPaperDimensionsMm(XlDevData* dev, const LayoutPaperRecord& paper, int* sizeCode, float* widthMm,
                           float* heightMm) {
  if (dev == nullptr || dev->deviceData == nullptr || sizeCode == nullptr || widthMm == nullptr ||
      heightMm == nullptr)
    return -1;
  uint16_t id = paper.paperCode;
  if (id == kCustomPaperCode || id == kInputPaper) id = kUserSizeEntry;
  DeviceDataRecord* found = nullptr;
  if (QueryDeviceDataValue(false, &dev->deviceData->main, &dev->deviceData->companion, kDdQueryPaper, &id, nullptr,
                           &found) != kDdOk)
    return -1;
  const std::unique_ptr<DeviceDataRecord, RecordFree> record(found);
  const auto& entry = static_cast<const PaperSizeRecord&>(*record);
  const SizePair& low = entry.pairs[0][0];
  const SizePair& high = entry.pairs[0][1];
  const bool recordSize = low.a == high.a && low.b == high.b && low.a == paper.width && low.b == paper.height;
  *widthMm = *heightMm = 0.0f;
  if (entry.keptByte != kCustomKind && recordSize) {
    *sizeCode = entry.keptByte;
    return 0;
  }
  if (!recordSize && paper.width == kA4Width && paper.height == kA4Height) {
    *sizeCode = kA4Code;
    return 0;
  }
  // A paper the device data has no record of its own for (an A5 document
  // kept on the default paper's record) is sent as the size it is, not
  // refused and not as the record's size.
  *sizeCode = kXlCustomMediaSize;
  *widthMm = static_cast<float>(paper.width) / 10.0f;
  *heightMm = static_cast<float>(paper.height) / 10.0f;
  return 0;
}
