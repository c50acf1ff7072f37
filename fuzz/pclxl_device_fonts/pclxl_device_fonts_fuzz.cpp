// A printer-resident font record from the device data, as the PCL XL
// module reads it: the fixed fields, the names, the metric block, the width
// and kerning tables and the font ID.
//
// Input: the record copy (its 6-byte frame, then the font data).
#include <cstddef>
#include <cstdint>
#include <span>

#include "text/device_font_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XlDeviceFontRecord record;
  if (ParseXlDeviceFontRecord(std::span<const uint8_t>(data, size), &record) == 0) {
    // What was read is whole: the width table spans the character range.
    if (!record.widths.empty() && record.widths.size() != size_t{record.lastChar} - record.firstChar + 1u)
      __builtin_trap();
  }
  return 0;
}
