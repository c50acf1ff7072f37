#pragma once
// The pixel-coverage rules. Every real coordinate is rounded to single
// precision first; the result is clamped to a little beyond 0 .. limit so
// that huge or invalid values never reach the integer conversion (where they
// would be undefined) and still fall off the page.
#include <cmath>
#include <cstdint>

inline int32_t PM_ClampToInt(double v, int32_t limit) {
  const double lo = -2.0;
  const double hi = static_cast<double>(limit) + 1.0;
  if (!(v >= lo)) return -2;  // also NaN
  if (v > hi) return limit + 1;
  return static_cast<int32_t>(std::floor(v));
}

// Floor rule: floor(single(v)).
inline int32_t PM_FloorCover(double v, int32_t limit) {
  return PM_ClampToInt(static_cast<double>(static_cast<float>(v)), limit);
}

// Pixel-centre rule: floor(single(v) + 0.5); a range's last pixel is this
// value of its right end minus one.
inline int32_t PM_CentreCover(double v, int32_t limit) {
  return PM_ClampToInt(static_cast<double>(static_cast<float>(v)) + 0.5, limit);
}

// Truncation toward zero, for hairline rows.
inline int32_t PM_TruncCover(double v, int32_t limit) {
  if (!(v >= -2.0)) return -2;
  if (v > static_cast<double>(limit) + 1.0) return limit + 1;
  return static_cast<int32_t>(v);
}
