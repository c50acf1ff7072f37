// The JPEG marker walk over any bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "pclxl/image/direct/jpeg_markers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A copy of exactly the bytes, so that reading past them is caught.
  std::vector<uint8_t> bytes(data, data + size);
  int components = 0;
  ParseJpegComponents(bytes.data(), &components, static_cast<uint32_t>(bytes.size()));
  return 0;
}
