#pragma once
// Word-wise scans of the pixel modes' work lines.
#include <cstdint>

// Leading pixels of B bytes that a and b have alike, where a difference is
// known to lie ahead (the guard at a work line's end): eight bytes are
// compared at a time with no limit checked, so up to seven bytes past the
// first difference are read. Two words a step.
template <int B>
inline int32_t ES_SQ21_PixelsToDifference(const uint8_t* a, const uint8_t* b) {
  constexpr int32_t kPerWord = 8 / B;
  for (int32_t n = 0;; n += 2 * kPerWord) {
    uint64_t u, v;
    __builtin_memcpy(&u, a + B * n, 8);
    __builtin_memcpy(&v, b + B * n, 8);
    if (const uint64_t x = u ^ v) return n + int32_t(__builtin_ctzll(x)) / (8 * B);
    __builtin_memcpy(&u, a + B * n + 8, 8);
    __builtin_memcpy(&v, b + B * n + 8, 8);
    if (const uint64_t x = u ^ v) return n + kPerWord + int32_t(__builtin_ctzll(x)) / (8 * B);
  }
}
