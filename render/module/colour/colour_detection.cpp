#include "colour/colour_detection.h"

#include <algorithm>
#include <cstddef>

int IsNearGray(const uint8_t* p) {
  if (p[0] == p[1] && p[1] == p[2]) return 1;
  const double mean = (p[0] + p[1] + p[2]) / 3.0;
  // Light colours show a tint sooner.
  const double tolerance = (static_cast<int>(mean) >> 6) == 3 ? 2 : 5;
  const auto [low, high] = std::minmax({p[0], p[1], p[2]});
  return low >= mean - tolerance && high <= mean + tolerance ? 1 : 0;
}

int ClassifyRgbPixels(const uint8_t* pixels, uint32_t width, uint32_t height, int kind) {
  if (kind != kGrayExact && kind != kGrayNear) return kNotTested;
  const std::size_t count = std::size_t(width) * height;
  for (std::size_t i = 0; i < count; ++i, pixels += 3) {
    const bool gray = kind == kGrayExact ? pixels[0] == pixels[1] && pixels[1] == pixels[2] : IsNearGray(pixels) != 0;
    if (!gray) return kFoundColor;
  }
  return kind == kGrayExact ? kAllExactGray : kAllNearGray;
}
