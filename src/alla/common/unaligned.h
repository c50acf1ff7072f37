// Loads and stores of words at any byte address (through memcpy, which the
// compiler turns into one move), shared by the encoder's run comparisons
// and the decoder's run and literal writes.
#pragma once

#include <cstdint>
#include <cstring>

namespace alla {

template <class U>
inline U load_unit(const uint8_t* p) {
  U u;
  std::memcpy(&u, p, sizeof u);
  return u;
}

template <class U>
inline void store_unit(uint8_t* p, U u) {
  std::memcpy(p, &u, sizeof u);
}

// n bytes (1 to 8, a unit) from src to dst. The unit size stays the same
// for a whole page, so the switch predicts well, where memcpy with a size
// known only at run time is a library call that branches on the size.
inline void copy_unit(uint8_t* dst, const uint8_t* src, int32_t n) {
  switch (n) {
    case 1: *dst = *src; break;
    case 2: store_unit(dst, load_unit<uint16_t>(src)); break;
    case 4: store_unit(dst, load_unit<uint32_t>(src)); break;
    case 8: store_unit(dst, load_unit<uint64_t>(src)); break;
    default: std::memmove(dst, src, static_cast<size_t>(n)); break;
  }
}

}  // namespace alla
