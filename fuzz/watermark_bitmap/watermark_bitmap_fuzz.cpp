// Watermark bitmap files read for page drawing (the file a user's watermark
// names): refused unless whole, with a reason, and the packed block as long as
// its header says.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "watermark_bitmap_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  for (const bool mono : {false, true}) {
    std::vector<uint8_t> packed;
    std::string why;
    if (!Qvpf::ParseWatermarkBitmap(std::span(data, size), mono, 37, &packed, &why)) {
      // A refusal always says why: the watermark's add reports it.
      if (why.empty()) __builtin_trap();
      continue;
    }
    BITMAPINFOHEADER h;
    __builtin_memcpy(&h, packed.data(), sizeof h);
    if (h.biSize != 40 || h.biWidth < 1 || h.biHeight < 1 || h.biClrUsed > 256 ||
        packed.size() != 40 + 4 * size_t(h.biClrUsed) + h.biSizeImage)
      __builtin_trap();
  }
  return 0;
}
