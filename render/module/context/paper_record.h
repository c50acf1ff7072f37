#pragma once
// The two paper descriptions of a device context: the document's form and
// the sheet the printer feeds. Lengths in 1/18432 inch.
#include <cstdint>

#include "velwin/win_types.h"

struct DeviceDataRecord;

struct PaperRecord {
  WCHAR formName[32];
  char optionName[32];
  uint32_t left, top, right, bottom;  // printable area from the top-left corner
  uint32_t width, height;
  uint32_t landscape;    // 1 once the document paper was turned
  uint32_t spoolerForm;  // 1: size taken from a default or matching record
  DeviceDataRecord* sizeRecord;  // the paper-size record, owned
};

// Unit conversions into 1/18432 inch (truncated).
inline uint32_t TenthMmToPaperUnits(uint32_t tenths) {
  return static_cast<uint32_t>(uint64_t{tenths} * 100 * 18432 / 25400);
}
inline uint32_t MicronsToPaperUnits(uint32_t microns) {
  return static_cast<uint32_t>(uint64_t{microns} * 18432 / 25400);
}
// Thousandths of a millimetre (the spooler's forms) rounded to 0.1 mm.
inline uint32_t ThousandthsMmToTenthMm(uint32_t thousandths) { return (thousandths + 50) / 100; }
// 1/18432 inch to 0.1 mm, rounded.
inline int32_t PaperUnitsToTenthMm(int64_t units) {
  return static_cast<int32_t>((units * 25400 / 18432 + 50) / 100);
}
