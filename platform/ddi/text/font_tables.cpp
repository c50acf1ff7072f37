// Font tables read by the engine itself.
#include "ddi/text/font_tables.h"

#include <algorithm>

namespace velwin::ddi {

ULONG KerningPairCount(std::span<const BYTE> kern) {
  auto u16 = [&](size_t at) { return at + 2 <= kern.size() ? ULONG(kern[at] << 8 | kern[at + 1]) : 0u; };
  if (kern.size() < 4 || u16(0) != 0) return 0;
  const ULONG tables = u16(2);
  size_t at = 4;
  for (ULONG i = 0; i < tables && at + 14 <= kern.size(); ++i) {
    const size_t length = u16(at + 2);
    const ULONG coverage = u16(at + 4);
    if (length < 14) break;
    if ((coverage & 0xFF01) == 0x0001) {  // format 0, horizontal
      // Bounded by the table, not the subtable's length: large subtables
      // overflow that 16-bit field.
      return std::min<ULONG>(u16(at + 6), ULONG((kern.size() - at - 14) / 6));
    }
    at += length;
  }
  return 0;
}

}  // namespace velwin::ddi
