#include "jbig/sif_jbig_white_bytes.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define SIF_JBIG_SSE2 1
#else
#define SIF_JBIG_SSE2 0
#endif

namespace {

// The first store of a word replaces it, so only the line's words are
// written.
inline void Put(uint64_t* bits, uint32_t j, uint64_t some) {
  if (j % 64 == 0)
    bits[j / 64] = some;
  else
    bits[j / 64] |= some << (j % 64);
}

// Eight bytes from p, the byte at p in the low eight bits.
inline uint64_t Load8(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap64(v);
  return v;
}

// Bit i set where byte i of v is zero.
inline uint32_t ZeroBytes(uint64_t v) {
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
  // Bit 8i + 7 set where byte i is not zero.
  const uint64_t high = (v | ((v & kLow7) + kLow7)) & ~kLow7;
  // Bit 8i + 7 to bit 56 + i: the products' bits never meet.
  return ~static_cast<uint32_t>(((high >> 7) * 0x0102040810204080u) >> 56) & 0xffu;
}

template <bool kTwoLine>
void MarkEight(const uint8_t* y0, const uint8_t* y1, const uint8_t* y2, uint32_t full, uint64_t* bits) {
  for (uint32_t j = 0; j < full; j += 8) {
    uint64_t ink = Load8(y0 + int(j) - 1) | Load8(y0 + j) | Load8(y1 + int(j) - 1) | Load8(y1 + j) | Load8(y1 + j + 1);
    if constexpr (!kTwoLine) ink |= Load8(y2 + int(j) - 1) | Load8(y2 + j) | Load8(y2 + j + 1);
    Put(bits, j, ZeroBytes(ink));
  }
}

#if SIF_JBIG_SSE2
template <bool kTwoLine>
void MarkSixteen(const uint8_t* y0, const uint8_t* y1, const uint8_t* y2, uint32_t full, uint64_t* bits) {
  auto load16 = [](const uint8_t* q) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q)); };
  for (uint32_t j = 0; j < full; j += 16) {
    __m128i ink = _mm_or_si128(_mm_or_si128(load16(y0 + int(j) - 1), load16(y0 + j)),
                               _mm_or_si128(_mm_or_si128(load16(y1 + int(j) - 1), load16(y1 + j)), load16(y1 + j + 1)));
    if constexpr (!kTwoLine)
      ink = _mm_or_si128(ink, _mm_or_si128(_mm_or_si128(load16(y2 + int(j) - 1), load16(y2 + j)), load16(y2 + j + 1)));
    Put(bits, j, static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(ink, _mm_setzero_si128()))));
  }
}
#endif

}  // namespace

void SIF_JBIG_MarkWhiteBytes(const uint8_t* y0, const uint8_t* y1, const uint8_t* y2, uint32_t full, uint64_t* bits,
                             SIF_JBIG_WhiteScan scan) {
#if SIF_JBIG_SSE2
  if (scan == SIF_JBIG_SCAN_WIDEST) {
    if (y2)
      MarkSixteen<false>(y0, y1, y2, full, bits);
    else
      MarkSixteen<true>(y0, y1, y2, full, bits);
    return;
  }
#else
  (void)scan;
#endif
  if (y2)
    MarkEight<false>(y0, y1, y2, full, bits);
  else
    MarkEight<true>(y0, y1, y2, full, bits);
}
