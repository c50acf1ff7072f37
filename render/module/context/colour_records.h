#pragma once
// The device context's records for automatic colour: the counter of the
// distinct colours drawn on a page being counted, and the scratch buffer of
// quarter-turned images.
#include <array>
#include <cstdint>
#include <memory>

struct DistinctColorCounter {
  int32_t active = 0;  // 0: stopped
  uint16_t count = 0;
  uint16_t maximum = 0;  // below 16
  int32_t mode = 0;      // 0 ignores white; 1 white and black; 2 white, greys counted as black
  std::array<int32_t, 16> colours{};
};

struct RotationBuffer {
  uint32_t size = 0;
  std::unique_ptr<uint8_t[]> buffer;
};
