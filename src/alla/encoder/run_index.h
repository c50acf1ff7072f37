// A line's equal units against one reference as a bit string, built once a
// line, so that the search reads a run's length from a few words instead of
// comparing the units for each token.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

namespace alla {

// Words of the index of a line of n units: one bit a unit, and a zero word
// after the last unit so that every run ends inside the index.
inline int32_t run_index_words(int32_t n) { return n / 64 + 2; }
// The bytes of the encoder's five indexes.
inline size_t run_index_bytes(int32_t n) { return 5 * sizeof(uint64_t) * static_cast<size_t>(run_index_words(n)); }

// How the index compares units: the widest way the processor has, or (for
// the tests of the others) sixteen at a time, or one at a time.
enum class RunIndexCompare { widest, sixteen, single };

// Bit i of bits is set where line[i] equals source[i], for i below n; every
// bit from n on is clear.
void index_equal_bytes(const uint8_t* line, const uint8_t* source, int32_t n, uint64_t* bits,
                       RunIndexCompare compare = RunIndexCompare::widest);

// Whether unit p equals its reference.
inline bool run_index_has(const uint64_t* bits, int32_t p) { return (bits[p >> 6] >> (p & 63)) & 1; }

// The equal units from p on (0 when unit p differs).
inline int32_t run_index_length(const uint64_t* bits, int32_t p) {
  const int32_t w = p >> 6;
  const int32_t b = p & 63;
  // Inverted, the bits shifted in from the top are set: the count stops at
  // the word's end at the latest.
  const int32_t first = std::countr_zero(~(bits[w] >> b));
  if (first < 64 - b) return first;
  int32_t r = 64 - b;
  const uint64_t* word = bits + w + 1;
  while (*word == ~uint64_t{0}) {
    r += 64;
    ++word;
  }
  return r + std::countr_one(*word);
}

}  // namespace alla
