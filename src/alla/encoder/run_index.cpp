#include "alla/encoder/run_index.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ALLA_RUN_INDEX_X86 1
#endif

namespace alla {

namespace {

// Bits of the units from i on, one word at a time, up to the index's end.
void index_tail(const uint8_t* line, const uint8_t* source, int32_t n, int32_t i, uint64_t* bits) {
  const int32_t words = run_index_words(n);
  for (int32_t w = i / 64; w < words; ++w) {
    uint64_t word = 0;
    for (int32_t j = 0; j < 64 && i < n; ++j, ++i) word |= uint64_t{line[i] == source[i]} << j;
    bits[w] = word;
  }
}

#if defined(ALLA_RUN_INDEX_X86)
// Whole words of 64 units, sixteen compared at once.
int32_t index_words_sse2(const uint8_t* line, const uint8_t* source, int32_t n, uint64_t* bits) {
  int32_t i = 0;
  for (; i + 64 <= n; i += 64) {
    uint64_t word = 0;
    for (int32_t j = 0; j < 64; j += 16) {
      __m128i a, b;
      std::memcpy(&a, line + i + j, sizeof a);
      std::memcpy(&b, source + i + j, sizeof b);
      word |= uint64_t{static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)))} << j;
    }
    bits[i / 64] = word;
  }
  return i;
}

// The same, 32 units at once where the processor has the wider compare.
__attribute__((target("avx2"))) int32_t index_words_avx2(const uint8_t* line, const uint8_t* source, int32_t n,
                                                         uint64_t* bits) {
  int32_t i = 0;
  for (; i + 64 <= n; i += 64) {
    __m256i a0, b0, a1, b1;
    std::memcpy(&a0, line + i, sizeof a0);
    std::memcpy(&b0, source + i, sizeof b0);
    std::memcpy(&a1, line + i + 32, sizeof a1);
    std::memcpy(&b1, source + i + 32, sizeof b1);
    const uint32_t low = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a0, b0)));
    const uint32_t high = static_cast<uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(a1, b1)));
    bits[i / 64] = uint64_t{low} | uint64_t{high} << 32;
  }
  return i;
}

// Asked once, on first use: the processor's features are known only once
// they have been read, which a static initialiser could come before.
bool has_avx2() {
  static const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return avx2;
}
#endif

}  // namespace

void index_equal_bytes(const uint8_t* line, const uint8_t* source, int32_t n, uint64_t* bits,
                       RunIndexCompare compare) {
  int32_t i = 0;
#if defined(ALLA_RUN_INDEX_X86)
  if (compare == RunIndexCompare::widest && has_avx2())
    i = index_words_avx2(line, source, n, bits);
  else if (compare != RunIndexCompare::single)
    i = index_words_sse2(line, source, n, bits);
#else
  (void)compare;
#endif
  index_tail(line, source, n, i, bits);
}

}  // namespace alla
