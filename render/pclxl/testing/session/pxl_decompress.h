#pragma once
// The image data forms of ReadImage and ReadRastPattern: run-length
// (PackBits), delta row against a seed row, and JPEG through libjpeg.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pxl_testing {

// Appends the PackBits decoding of `in` to *out; false (with the reason)
// when the data ends inside a run or would pass `limit` output bytes.
bool UnpackBits(std::span<const uint8_t> in, size_t limit, std::vector<uint8_t>* out, std::string* why);

// Decodes `rows` delta-row coded rows of `row_bytes` each, every one against
// *seed (which each row replaces), appending them to *out; *used gets the
// bytes of `in` they took.
bool DeltaRowDecode(std::span<const uint8_t> in, size_t row_bytes, size_t rows, std::vector<uint8_t>* seed,
                    std::vector<uint8_t>* out, size_t* used, std::string* why);

struct JpegPicture {
  int width = 0, height = 0, components = 0;
  std::vector<uint8_t> pixels;  // rows of width x components bytes
};
// Decodes a baseline or progressive JPEG with libjpeg; false with libjpeg's
// message when it is not one, or when it is larger than `max_pixels`.
bool DecodeJpeg(std::span<const uint8_t> in, size_t max_pixels, JpegPicture* out, std::string* why);

}  // namespace pxl_testing
