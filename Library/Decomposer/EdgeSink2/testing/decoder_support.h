#pragma once
// Pieces that both test decoders use: the failure they throw internally,
// the checks of the stream set against the streams a format fills, and the
// pixel lines with their background margins.
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "decoded_image.h"

namespace es2_testing::detail {

// Thrown on malformed input; the public functions turn it into the error.
struct Malformed : std::runtime_error {
  using std::runtime_error::runtime_error;
};

[[noreturn]] inline __attribute__((format(printf, 1, 2))) void Fail(const char* format, ...) {
  char text[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  throw Malformed(text);
}

inline uint32_t Be32(std::span<const uint8_t> b, size_t at) {
  return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The active streams of a set: the first `active` spans, the rest must be
// empty.
inline std::vector<std::span<const uint8_t>> ActiveStreams(StreamSpans streams, int32_t active) {
  if (streams.size() < size_t(active)) Fail("%d streams given, the format fills %d", int(streams.size()), active);
  for (size_t i = size_t(active); i < streams.size(); ++i)
    if (!streams[i].empty()) Fail("stream %d holds %zu bytes but the format fills only %d streams", int(i), streams[i].size(), active);
  return {streams.begin(), streams.begin() + active};
}

// Pixels as 32-bit slots (byte k of a pixel is bits 8k to 8k + 7) with a
// tag value each. Positions -32 to -1 and width to width + 2 always hold the
// background, so the references of both formats (at most 32 to the left,
// 2 to the right) need no bounds tests.
class PixelLines {
 public:
  static constexpr int32_t kLead = 32;
  static constexpr int32_t kTrail = 3;

  PixelLines(int32_t width, uint32_t background, uint8_t background_tag)
      : width_(width),
        current_(size_t(width) + kLead + kTrail, background),
        previous_(current_),
        current_tags_(current_.size(), background_tag),
        previous_tags_(current_tags_) {}

  uint32_t& Current(int32_t x) { return current_[size_t(x + kLead)]; }
  uint32_t Previous(int32_t x) const { return previous_[size_t(x + kLead)]; }
  uint8_t& CurrentTag(int32_t x) { return current_tags_[size_t(x + kLead)]; }
  uint8_t PreviousTag(int32_t x) const { return previous_tags_[size_t(x + kLead)]; }
  const uint32_t& PreviousSlot(int32_t x) const { return previous_[size_t(x + kLead)]; }
  const uint8_t& PreviousTagSlot(int32_t x) const { return previous_tags_[size_t(x + kLead)]; }

  // The finished current line becomes the line above. Positions inside the
  // line are all written again before they are read.
  void Advance() {
    std::swap(current_, previous_);
    std::swap(current_tags_, previous_tags_);
  }

  // Appends the line's pixels (the given bytes of each slot) and tags.
  // The image grows a line at a time: one size step a line, not one a byte.
  void Emit(DecodedImage& image, std::span<const int> bytes, bool tags) const {
    const size_t at = image.pixels.size();
    image.pixels.resize(at + size_t(width_) * bytes.size());
    uint8_t* out = image.pixels.data() + at;
    const uint32_t* in = current_.data() + kLead;
    if (bytes.size() == 1) {
      // One byte a pixel (black and grey planes): a loop the compiler widens.
      const int shift = 8 * bytes[0];
      for (int32_t x = 0; x < width_; ++x) out[x] = uint8_t(in[x] >> shift);
    } else {
      for (int32_t x = 0; x < width_; ++x) {
        const uint32_t v = in[x];
        for (int k : bytes) *out++ = uint8_t(v >> (8 * k));
      }
    }
    if (tags) {
      const auto first = current_tags_.begin() + kLead;
      image.tags.insert(image.tags.end(), first, first + width_);
    }
  }

 private:
  int32_t width_;
  std::vector<uint32_t> current_, previous_;
  std::vector<uint8_t> current_tags_, previous_tags_;
};

// Room for the whole image at once, so that a page's lines are not copied
// again as it grows; a height beyond any page's (a malformed stream's) gets
// no more than a large page's room and grows from there.
inline void ReserveImage(DecodedImage& image, bool tags) {
  constexpr size_t kMostReserved = size_t(1) << 28;
  const size_t lines = size_t(image.height) * size_t(image.width);
  image.pixels.reserve(std::min(lines * size_t(image.pixel_bytes), kMostReserved));
  if (tags) image.tags.reserve(std::min(lines, kMostReserved));
}

// The slot bytes a format carries, in the order the streams carry them.
inline std::vector<int> CodedBytes(int32_t colour_model, int32_t layout_code) {
  if (colour_model == 0 || colour_model == 1) return {0};
  if (colour_model == 4) return {0, 1, 2, 3};
  return layout_code == 1 ? std::vector<int>{1, 2, 3} : std::vector<int>{0, 1, 2};
}

// Checks the geometry both decoders accept: positions of a run line are
// 16-bit, so a line with its trail pixels must stay below 32768.
inline void CheckGeometry(int32_t width, int32_t height) {
  if (width < 1 || width > 32767 - PixelLines::kTrail) Fail("width %d outside 1 to 32764", width);
  if (height < 0) Fail("negative height %d", height);
}

}  // namespace es2_testing::detail
