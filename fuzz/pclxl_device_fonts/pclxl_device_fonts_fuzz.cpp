// A printer-resident font record from the device data, as the PCL XL
// module reads it: the fixed fields, the names, the metric block, the width
// and kerning tables and the font ID; and the metrics the engine is told,
// made from what was read.
//
// Input: the record copy (its 6-byte frame, then the font data).
#include <cstddef>
#include <cstdint>
#include <span>

#include "pclxl/text/devicefonts/device_font_metrics.h"
#include "pclxl/text/devicefonts/device_font_record.h"
#include "pclxl/text/devicefonts/font_name_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  XlDeviceFontRecord record;
  if (ParseXlDeviceFontRecord(std::span<const uint8_t>(data, size), &record) == 0) {
    // What was read is whole: the width table spans the character range.
    if (!record.widths.empty() && record.widths.size() != size_t{record.lastChar} - record.firstChar + 1u)
      __builtin_trap();
    const auto metrics = BuildDeviceFontMetrics(record, std::span<const uint8_t>(data, size), XlFontNameConvTable());
    // The names and simulations lie inside the block the engine is handed.
    const IFIMETRICS* ifi = metrics->Ifi();
    if (ifi->cjThis != metrics->ifiBlock.size() * 8 || ifi->dpwszStyleName < ifi->dpwszFamilyName ||
        size_t(ifi->dpFontSim) + sizeof(FONTSIM) + 3 * sizeof(FONTDIFF) > ifi->cjThis)
      __builtin_trap();
  }
  return 0;
}
