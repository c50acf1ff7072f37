// The direct-image escape over inputs from an application: each input is
// a run of escape calls on one page, each call a 2-byte little-endian
// length (cjIn) and that many bytes, passed as the escape's input.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "../drawing_device.h"
#include "module/drawing/images/image_output.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzDrawingDevice device;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = static_cast<size_t>(data[at] | data[at + 1] << 8);
    at += 2;
    const size_t take = length < size - at ? length : size - at;
    // A copy of exactly the bytes that arrived, so that reading past them
    // is caught.
    std::vector<uint8_t> call(data + at, data + at + take);
    DrawEscapeImage(device.devdata(), call.data(), static_cast<uint32_t>(call.size()));
    at += take;
  }
  return 0;
}
