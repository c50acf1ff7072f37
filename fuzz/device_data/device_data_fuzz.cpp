// The device-data reader over a pair of files from outside: the container,
// the header, the property block, the sections and every record kind the
// module reads, with the font metrics of each device font.
//
// Input: a 4-byte little-endian length n, then n bytes of the ".ddd" file,
// then the ".cdd" file.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "module/devicedata/device_data_records.h"
#include "module/devicedata/font_metrics.h"

namespace {

void ReadPair(DeviceDataFile* main, DeviceDataFile* companion) {
  for (int item = 0; item < kDdPropertyItems; ++item) {
    const uint32_t count = GetPropertyCount(main, item);
    for (uint32_t e = 0; e < count && e < 64; ++e) {
      GetPropertyInt(main, item, 2, e);
      GetPropertyString(main, item, e);
    }
  }
  for (uint16_t kind : {kDdSizeKind, kDdPaperKind, kDdSourceKind, kDdSecondSourceKind, kDdFontKind, kDdValueMapKind}) {
    for (uint16_t number = 1; number <= 256; ++number) {
      DeviceDataRecord* record = nullptr;
      const int result = LookupDeviceDataItem(true, main, companion, kind, number, &record);
      if (result == kDdNotFound) break;
      if (record == nullptr) continue;
      if (kind == kDdFontKind) {
        const auto* font = static_cast<const FontRecord*>(record);
        if (!font->fontData.empty()) {
          FontMetricsReader metrics;
          InitFontMetricsReader(font->fontData.data(), &metrics, static_cast<uint32_t>(font->fontData.size()));
          for (uint16_t code : {0, 32, 65, 255, 256, 0x3000, 0x8140, 0xFFFF}) GetGlyphWidth(&metrics, code);
        }
      }
      uint16_t value = 0;
      GetSourceKey(record, 1, &value);
      GetSourceValue(record, 1, &value);
      const SizePair *first = nullptr, *second = nullptr;
      GetPaperSizePairs(record, &first, &second);
      FreeDeviceDataRecord(&record, -1);
    }
    uint16_t id = 9;
    uint16_t kindOut = 0;
    DeviceDataRecord* record = nullptr;
    if (QueryDeviceDataValue(false, main, companion, kDdQueryPaper, &id, &kindOut, &record) == kDdOk)
      FreeDeviceDataRecord(&record, -1);
  }
  BuildFontSubstitutionList(main, companion);
  CountValueMapEntries(main);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  uint32_t mainSize = 0;
  std::memcpy(&mainSize, data, 4);
  data += 4;
  size -= 4;
  if (mainSize > size) return 0;
  const auto mainArea = FindDataArea(std::span(data, mainSize));
  const auto companionArea = FindDataArea(std::span(data + mainSize, size - mainSize));
  if (!mainArea || !companionArea) return 0;
  DeviceDataFile main, companion;
  AttachDeviceData(&main, *mainArea, nullptr);
  AttachDeviceData(&companion, *companionArea, &main);
  // Library names come from the input: no library is loaded here.
  main.shared->resourceUsable = false;
  if (CheckDeviceDataHeader(&main) != kDdOk || CheckDeviceDataHeader(&companion) != kDdOk) return 0;
  ReadPair(&main, &companion);
  return 0;
}
