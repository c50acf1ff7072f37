// Directions of integer vectors from a 256-entry arctangent table.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "Imager/RopReduction/smoothing/img_scaler.h"

namespace {

struct AtanTable {
  uint16_t t[256];
  AtanTable() {
    for (int i = 0; i < 256; ++i) t[i] = static_cast<uint16_t>(std::floor(std::atan(i / 256.0) * 32768.0 / std::numbers::pi));
  }
};

const AtanTable& Table() {
  static const AtanTable table;
  return table;
}

}  // namespace

uint16_t IMG_Geometry_VectorAngle(int32_t u32, int32_t v32) {
  // Wide enough that no component can overflow; the quotients below stay
  // under 256 in every branch.
  int64_t u = u32, v = v32;
  if (u < 0) {
    u = -u;
    v = -v;
  }
  const uint16_t* t = Table().t;
  if (v <= 0) {
    const int64_t nv = -v;
    if (nv == u) return 0x2000;
    if (nv < u) return static_cast<uint16_t>(0x4000 - t[nv * 256 / u]);
    return t[u * 256 / nv];
  }
  if (u == v) return 0x6000;
  if (u < v) return static_cast<uint16_t>(0x8000 - t[u * 256 / v]);
  return static_cast<uint16_t>(0x4000 + t[v * 256 / u]);
}
