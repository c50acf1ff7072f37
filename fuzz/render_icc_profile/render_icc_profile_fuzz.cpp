// The render module's colour profiles: any bytes read as a profile file,
// then a few pixels converted through what was built. Every tag, curve
// and table must stay inside the bytes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "module/colour/icc_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ColorTransform transform;
  ParseIccProfile(&transform, std::span<const uint8_t>(data, size));
  uint8_t pixels[15] = {0, 0, 0, 255, 255, 255, 17, 128, 250, 1, 2, 3, 250, 251, 252};
  ConvertColorsLut(&transform, pixels, pixels, 5);
  FreeColorTransform(&transform);
  return 0;
}
