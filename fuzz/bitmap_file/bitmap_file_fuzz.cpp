// Windows bitmap files (watermark pictures a user names): the reader must
// refuse whatever does not fit, and what it takes must be self-consistent.
// The same bytes as a caller's packed picture go through the decoder the
// drawing calls use.
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "gdi/dib/dib_decode.h"
#include "gdi/dib/dib_file.h"

namespace {

void CheckPicture(const velwin::gdi::Dib& dib, size_t size, bool from_file) {
  const BITMAPINFOHEADER& h = dib.header;
  const uint16_t bits = h.biBitCount;
  const uint64_t stride = (uint64_t(h.biWidth) * bits + 31) / 32 * 4;
  if (h.biWidth < 1 || h.biHeight == 0 || dib.stride != stride || dib.bits.size() != stride * uint64_t(dib.Rows()) ||
      dib.palette.size() > 256 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) ||
      h.biCompression != 0 || (bits > 8 && !dib.palette.empty()))
    __builtin_trap();
  // Uncompressed 24 bits are never larger than the file; decoded ones may be.
  if (from_file && bits == 24 && dib.bits.size() > size) __builtin_trap();
  // Every row can be read whole.
  uint32_t sum = 0;
  for (int32_t r = 0; r < dib.Rows(); ++r) sum += const_cast<velwin::gdi::Dib&>(dib).Row(r)[stride - 1];
  (void)sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  velwin::gdi::Dib dib;
  if (velwin::gdi::ReadBitmapFile(std::span(data, size), &dib)) CheckPicture(dib, size, true);
  // Past the file header: a packed picture, its bits right after the table.
  if (size > 14) {
    const std::span<const uint8_t> packed(data + 14, size - 14);
    velwin::gdi::DibLayout layout;
    if (velwin::gdi::ReadDibLayout(packed, &layout)) {
      velwin::gdi::Dib decoded;
      if (velwin::gdi::DecodeDibPixels(layout, packed, packed.subspan(size_t(layout.infoSize)), &decoded))
        CheckPicture(decoded, size, false);
    }
  }
  return 0;
}
