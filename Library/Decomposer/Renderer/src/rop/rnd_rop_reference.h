#pragma once
// Raster operations taken bit by bit from their truth tables, independent of
// the painters' loops: the reference the rop tests compare with.
#include <cstdint>

namespace rnd_test {

// d destination, s source, p pattern: bit i of code is the result for the
// three bits read as the number i.
template <typename T>
T TernaryByBits(uint8_t code, T d, T s, T p) {
  T r = 0;
  for (unsigned bit = 0; bit < sizeof(T) * 8; ++bit) {
    unsigned index = ((p >> bit) & 1) * 4 + ((s >> bit) & 1) * 2 + ((d >> bit) & 1);
    r |= static_cast<T>(T((code >> index) & 1) << bit);
  }
  return r;
}

// The two-operand codes (0 to 15); any other code leaves d as it is.
template <typename T>
T BinaryByBits(uint8_t code, T d, T s) {
  if (code > 15) return d;
  T r = 0;
  for (unsigned bit = 0; bit < sizeof(T) * 8; ++bit) {
    unsigned index = ((s >> bit) & 1) * 2 + ((d >> bit) & 1);
    r |= static_cast<T>(T((code >> index) & 1) << bit);
  }
  return r;
}

}  // namespace rnd_test
