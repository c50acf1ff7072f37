#pragma once
// Whole numbers typed on a command line.
#include <cstdint>
#include <string_view>

namespace velcli {

// Decimal, or hexadecimal after "0x": digits only, no sign, no blanks, no
// trailing text, at most `max`. Throws UsageError naming `what` otherwise.
uint64_t ParseWhole(std::string_view text, uint64_t max, std::string_view what);

// A decimal number with at most `decimals` digits after the point, above 0
// and at most `max`, in units of 10^-decimals (90.5 with 3 decimals: 90500).
int64_t ParseDecimal(std::string_view text, int decimals, int64_t max, std::string_view what);

}  // namespace velcli
