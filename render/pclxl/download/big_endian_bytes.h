#pragma once
// Appending big-endian numbers to the bytes of a download.
#include <cstdint>
#include <vector>

#include "velwin/win_types.h"

inline void PutBigEndian16(std::vector<BYTE>& out, uint16_t v) {
  out.push_back(BYTE(v >> 8));
  out.push_back(BYTE(v));
}
