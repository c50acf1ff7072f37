#include "pclxl/job/pages/page_paper.h"

#include <memory>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/device_data_set.h"
#include "velwin/devmode.h"

namespace {

constexpr uint8_t kCustomKind = 0xFF;
constexpr uint16_t kUserSizeEntry = 262;  // the custom size and "the input paper"
constexpr uint16_t kInputPaper = 256;
constexpr int kA4Code = 2;
constexpr int16_t kA4Width = 2100, kA4Height = 2970;

// The MediaSize enumeration of the papers PCL XL names, by their paper
// IDs. The device data's paper code is the device's own numbering (the
// one its page headers carry), not this enumeration.
struct XlMedia {
  uint16_t paperId;
  uint8_t mediaSize;
};
constexpr XlMedia kXlMedia[] = {
    {DMPAPER_LETTER, 0},       {DMPAPER_LEGAL, 1},       {DMPAPER_A4, 2},
    {DMPAPER_EXECUTIVE, 3},    {DMPAPER_TABLOID, 4},     {DMPAPER_11X17, 4},
    {DMPAPER_A3, 5},           {DMPAPER_ENV_10, 6},      {DMPAPER_ENV_MONARCH, 7},
    {DMPAPER_ENV_C5, 8},       {DMPAPER_ENV_DL, 9},      {DMPAPER_B4, 10},
    {DMPAPER_B5, 11},          {DMPAPER_ENV_B5, 12},     {DMPAPER_JAPANESE_POSTCARD, 14},
    {DMPAPER_DBL_JAPANESE_POSTCARD, 15}, {DMPAPER_A5, 16}, {DMPAPER_A6, 17},
    {DMPAPER_B6_JIS, 18},
};

// -1 for a paper PCL XL has no name for.
int XlMediaOfPaper(uint16_t paperId) {
  for (const XlMedia& m : kXlMedia)
    if (m.paperId == paperId) return m.mediaSize;
  return -1;
}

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
  const int media = XlMediaOfPaper(paper.paperCode);
  if (entry.keptByte != kCustomKind && recordSize && media >= 0) {
    *sizeCode = media;
    return 0;
  }
  if (!recordSize && paper.width == kA4Width && paper.height == kA4Height) {
    *sizeCode = kA4Code;
    return 0;
  }
  // A paper the device data has no record of its own for (an A5 document
  // kept on the default paper's record), or one PCL XL has no name for, is
  // sent as the size it is, not refused and not as the record's size.
  *sizeCode = kXlCustomMediaSize;
  *widthMm = static_cast<float>(paper.width) / 10.0f;
  *heightMm = static_cast<float>(paper.height) / 10.0f;
  return 0;
}
