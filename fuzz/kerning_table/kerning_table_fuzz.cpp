// Font files are outside input: any 'kern' table bytes must be counted
// without a fault, and never as more pairs than the bytes hold.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "ddi/text/font_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ULONG pairs = velwin::ddi::KerningPairCount(std::span<const BYTE>(data, size));
  if (pairs > 0 && size < 18 + 6 * size_t(pairs)) std::abort();
  return 0;
}
