// The JPEG and PNG decoding of escape images over any bytes: the first
// byte picks the format and the next four the sizes the header claims.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "module/graphics/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 5) return 0;
  const uint8_t compression = (data[0] & 1) != 0 ? kImageDataPng : kImageDataJpeg;
  const uint32_t width = static_cast<uint32_t>(data[1] | data[2] << 8);
  const uint32_t height = static_cast<uint32_t>(data[3] | data[4] << 8);
  // A copy of exactly the file's bytes, so that reading past them is caught.
  std::vector<uint8_t> file(data + 5, data + size);
  std::vector<uint8_t> pixels;
  DecodeImageData(compression, file.data(), file.size(), width, height, &pixels);
  return 0;
}
