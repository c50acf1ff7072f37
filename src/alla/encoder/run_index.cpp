#include "alla/encoder/run_index.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace alla {

void index_equal_bytes(const uint8_t* line, const uint8_t* source, int32_t n, uint64_t* bits) {
  const int32_t words = run_index_words(n);
  int32_t i = 0;
  int32_t w = 0;
#if defined(__SSE2__)
  // Whole words of 64 units, sixteen compared at once.
  for (; i + 64 <= n; i += 64, ++w) {
    uint64_t word = 0;
    for (int32_t j = 0; j < 64; j += 16) {
      __m128i a, b;
      std::memcpy(&a, line + i + j, sizeof a);
      std::memcpy(&b, source + i + j, sizeof b);
      const uint32_t m = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
      word |= uint64_t{m} << j;
    }
    bits[w] = word;
  }
#endif
  for (; w < words; ++w) {
    uint64_t word = 0;
    for (int32_t j = 0; j < 64 && i < n; ++j, ++i) word |= uint64_t{line[i] == source[i]} << j;
    bits[w] = word;
  }
}

}  // namespace alla
