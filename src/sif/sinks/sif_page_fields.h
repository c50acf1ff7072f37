#pragma once
// The fields of the 52-byte page record (SIF_PageRecord) that the device
// sinks write into the command stream, read by their byte positions.
#include <cstdint>
#include <cstring>

#include "Imager/rq_types.h"

struct SIF_PageFields {
  uint16_t orientation;  // 1: page turned by a quarter
  uint16_t paperIndex;   // 255: a size given by the two custom values
  uint32_t customA;
  uint32_t customB;
  uint16_t attr[6];  // attr1 .. attr6 as attr[0] .. attr[5]
  uint16_t groupPages;
  uint8_t planeCodes[4];
};

inline SIF_PageFields SIF_PageFields_Read(const SIF_PageRecord& record) {
  const auto* p = reinterpret_cast<const uint8_t*>(&record);
  SIF_PageFields f{};
  std::memcpy(&f.orientation, p + 4, 2);
  std::memcpy(&f.paperIndex, p + 6, 2);
  std::memcpy(&f.customA, p + 16, 4);
  std::memcpy(&f.customB, p + 20, 4);
  std::memcpy(f.attr, p + 24, 12);
  std::memcpy(&f.groupPages, p + 44, 2);
  std::memcpy(f.planeCodes, p + 46, 4);
  return f;
}
