#pragma once
// What the test decoders of the second-generation streams hand back: the
// lines of one image, with a tag plane where the stream carries tags, or the
// first thing that made the stream unreadable.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace es2_testing {

struct DecodedImage {
  int32_t width = 0;        // pixels (line units) per line
  int32_t height = 0;       // lines
  int32_t pixel_bytes = 0;  // bytes per pixel in `pixels`: 1, 3 (the three coded bytes) or 4
  std::vector<uint8_t> pixels;  // height lines of width * pixel_bytes bytes
  // height lines of width tag values, empty when the stream codes no tags.
  // A tag is kept as the device layer's value of it under the format's tag
  // mask (tag_values[tag] & mask), which is what the stream carries.
  std::vector<uint8_t> tags;

  std::span<const uint8_t> line(int32_t y) const {
    const size_t n = size_t(width) * size_t(pixel_bytes);
    return std::span<const uint8_t>(pixels).subspan(size_t(y) * n, n);
  }
  std::span<const uint8_t> tag_line(int32_t y) const {
    return std::span<const uint8_t>(tags).subspan(size_t(y) * size_t(width), size_t(width));
  }
};

struct Decoded {
  DecodedImage image;
  std::string error;  // empty when the stream was well formed and complete
  bool ok() const { return error.empty(); }
};

// The stream set of one image, one span per stream, in stream index order.
using StreamSpans = std::span<const std::span<const uint8_t>>;

// Spans over streams kept as byte vectors.
inline std::vector<std::span<const uint8_t>> Spans(const std::vector<std::vector<uint8_t>>& streams) {
  return {streams.begin(), streams.end()};
}

}  // namespace es2_testing
