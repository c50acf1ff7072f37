// Windows bitmap files (watermark pictures a user names): the reader must
// refuse whatever does not fit, and what it takes must be self-consistent.
#include <cstdint>
#include <span>

#include "gdi/dib_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velwin::gdi::Dib dib;
  if (!velwin::gdi::ReadBitmapFile(std::span(data, size), &dib)) return 0;
  const BITMAPINFOHEADER& h = dib.header;
  const uint64_t stride = (uint64_t(h.biWidth) * h.biBitCount + 31) / 32 * 4;
  if (h.biWidth < 1 || h.biHeight < 1 || dib.stride != stride || dib.bits.size() != stride * uint64_t(h.biHeight) ||
      dib.bits.size() > size || dib.palette.size() > 256)
    __builtin_trap();
  // Every row can be read whole.
  uint32_t sum = 0;
  for (int32_t r = 0; r < dib.Rows(); ++r) sum += dib.Row(r)[stride - 1];
  return int(sum & 0);
}
