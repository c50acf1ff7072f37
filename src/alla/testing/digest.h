// A 64-bit FNV-1a digest, for tests that pin a coder's output bytes.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vel_testing {

inline uint64_t fnv1a(const uint8_t* bytes, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
  for (size_t i = 0; i < n; ++i) {
    h ^= bytes[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

}  // namespace vel_testing
