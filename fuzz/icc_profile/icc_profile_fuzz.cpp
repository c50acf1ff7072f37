// ICC profiles named by the colour parameters: any bytes, read as the
// profile conversion reads a file, then a few pixels converted. Every tag
// count, offset, size, curve and grid must stay inside the bytes.
#include <cstdint>
#include <memory>
#include <span>

#include "Imager/src/colour/cst_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto profile = std::make_unique<CST_ProfileObject>();
  CST_Profile_BuildFromBytes(profile.get(), std::span<const uint8_t>(data, size));
  uint8_t pixels[12] = {0, 0, 0, 255, 255, 255, 17, 128, 250, 1, 2, 3};
  CST_Profile_ConvertPixels(profile.get(), pixels, pixels, 4);
  return 0;
}
